// The browser build's floating-point to_chars/from_chars (web/compat), built
// natively here and held to the standard library's: labels and dumps must
// read the same in the page as on the desktop.
#include "compat/shortest_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace horde::test {
namespace {

// The text has no terminating zero, so its end comes from r.ptr. The check is an EXPECT because an
// ASSERT cannot be used in a function that returns a value.
std::string ours(double value, bool single) {
  char buf[512];
  auto r = web::shortestChars(buf, buf + sizeof buf, value, single);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// The cast picks the float overload, which writes the fewest digits that identify the float. As a
// double, 0.1f would come out as 0.10000000149011612 instead of 0.1.
std::string standard(double value, bool single) {
  char buf[512];
  auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                  : std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// The value is kept as a double even for float rows; a double holds every float exactly, so
// nothing is lost.
struct Case {
  const char* name;
  double value;
  bool single;
  const char* text;
};

class ShortestChars : public testing::TestWithParam<Case> {};

TEST_P(ShortestChars, WritesTheStandardText) {
  const Case& c = GetParam();
  // The written-out text pins the expected form, and the second check holds the same value to the
  // library this test is built with.
  EXPECT_EQ(ours(c.value, c.single), c.text);
  EXPECT_EQ(ours(c.value, c.single), standard(c.value, c.single));
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// The shorter of fixed and scientific form wins, and fixed wins a tie: 1e+06 beats 1000000, but
// 0.001 is as short as 1e-03 and stays fixed. In fixed form a large whole number keeps its exact
// digits, hence 123456792.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ShortestChars,
    testing::Values(
        Case{"Zero", 0.0, true, "0"}, Case{"NegativeZero", -0.0, true, "-0"},
        Case{"Tenth", 0.1f, true, "0.1"}, Case{"Hundred", 100.0f, true, "100"},
        Case{"Million", 1e6f, true, "1e+06"},
        Case{"WholeWrittenOutExactly", 123456792.0f, true, "123456792"},
        Case{"SmallScientific", 1e-5f, true, "1e-05"}, Case{"SmallFixed", 0.001f, true, "0.001"},
        Case{"LargestFloat", 3.4028234663852886e38, true, "3.4028235e+38"},
        Case{"SmallestFloat", 1.401298464324817e-45, true, "1e-45"},
        Case{"NegativeFraction", -2.5f, true, "-2.5"}, Case{"DoubleTenth", 0.1, false, "0.1"},
        Case{"DoubleThird", 1.0 / 3, false, "0.3333333333333333"},
        Case{"DoubleLarge", 1e21, false, "1e+21"}, Case{"NotANumber", std::nan(""), true, "nan"},
        Case{"NegativeInfinity", -kInf, true, "-inf"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every kind of value, by random bit patterns, as float and as double.
TEST(ShortestCharsSweep, MatchesTheStandardLibraryOnRandomValues) {
  // The fixed seed gives the same values in each run, so a difference can be reproduced. The loop
  // stops after about five differences to keep the output readable.
  std::mt19937_64 rng(7);
  int differ = 0;
  for (int i = 0; i < 200000 && differ < 5; ++i) {
    uint32_t fbits = static_cast<uint32_t>(rng());
    float f = 0;
    std::memcpy(&f, &fbits, sizeof f);
    uint64_t dbits = rng();
    double d = 0;
    std::memcpy(&d, &dbits, sizeof d);
    // Random bits can also form infinities and NaNs; they are skipped here and have rows in the
    // table above.
    if (std::isfinite(f) && ours(f, true) != standard(f, true)) {
      ADD_FAILURE() << "float " << std::hexfloat << f << ": " << ours(f, true) << " vs "
                    << standard(f, true);
      ++differ;
    }
    if (std::isfinite(d) && ours(d, false) != standard(d, false)) {
      ADD_FAILURE() << "double " << std::hexfloat << d << ": " << ours(d, false) << " vs "
                    << standard(d, false);
      ++differ;
    }
  }
}

TEST(ShortestChars, ABufferTooSmallIsToldAndLeftAlone) {
  // The text 0.125 needs five characters and the buffer has four. The x marks would show a partial
  // write.
  char buf[4] = {'x', 'x', 'x', 'x'};
  auto r = web::shortestChars(buf, buf + sizeof buf, 0.125, true);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(std::string(buf, 4), "xxxx");
}

struct Reading {
  const char* name;
  const char* text;
  bool single;
  std::errc ec;
  // Characters read from the start of the text, compared only when the reading succeeds.
  size_t used;
};

class ReadNumber : public testing::TestWithParam<Reading> {};

TEST_P(ReadNumber, ReadsAsTheStandardLibrary) {
  const Reading& c = GetParam();
  const char* end = c.text + std::strlen(c.text);
  // None of the texts reads as -1, so finding it afterwards shows that nothing was stored.
  double value = -1;
  auto r = web::readNumber(c.text, end, value, c.single);
  EXPECT_EQ(r.ec, c.ec);
  if (c.ec == std::errc()) {
    EXPECT_EQ(static_cast<size_t>(r.ptr - c.text), c.used);
    if (c.single) {
      float expected = 0;
      // Reading straight into a float rounds the text once, to float precision, which is what the
      // single reading has to match.
      std::from_chars(c.text, end, expected);
      EXPECT_EQ(static_cast<float>(value), expected);
    } else {
      double expected = 0;
      std::from_chars(c.text, end, expected);
      EXPECT_EQ(value, expected);
    }
  } else {
    EXPECT_EQ(value, -1) << "nothing is stored on an error";
  }
}

// As with std::from_chars, a leading plus is refused, reading stops at the first character that
// does not fit (2.5x uses 3), and 1e999 is a well-formed number beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumber,
    testing::Values(Reading{"Plain", "1.5", false, std::errc(), 3},
                    Reading{"FloatRounding", "0.1", true, std::errc(), 3},
                    Reading{"Exponent", "-2e-3", false, std::errc(), 5},
                    Reading{"StopsAtJunk", "2.5x", false, std::errc(), 3},
                    Reading{"PlusSign", "+1", false, std::errc::invalid_argument, 0},
                    Reading{"Empty", "", false, std::errc::invalid_argument, 0},
                    Reading{"Word", "abc", false, std::errc::invalid_argument, 0},
                    Reading{"TooLarge", "1e999", false, std::errc::result_out_of_range, 0}),
    [](const testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horde::test
