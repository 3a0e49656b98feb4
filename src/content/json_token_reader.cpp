#include "content/json_token_reader.h"

#include <rapidjson/reader.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "content/json_tree_builder.h"

namespace horde {

namespace {

// Deeper than this the reader's recursion could run out of stack; the
// reference reader keeps its own stack and reads any depth.
constexpr size_t kMaxNesting = 512;

// Whether `s` is well-formed UTF-8 as the reference reader takes it: no
// overlong forms, no surrogates (a lone \uDC00 decodes to one), nothing
// beyond U+10FFFF.
bool wellFormedUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const unsigned char* end = p + s.size();
  while (p < end) {
    // Plain ASCII, eight bytes at a time.
    uint64_t word = 0;
    if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080u) == 0)) {
      p += 8;
      continue;
    }
    if (*p < 0x80) {
      ++p;
      continue;
    }
    auto cont = [&](ptrdiff_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
      return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    unsigned char c = *p;
    if (c >= 0xC2 && c <= 0xDF) {
      if (!cont(1)) return false;
      p += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
      if (!cont(1, lo, hi) || !cont(2)) return false;
      p += 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      if (!cont(1, lo, hi) || !cont(2) || !cont(3)) return false;
      p += 4;
    } else {
      return false;
    }
  }
  return true;
}

// Text whose reading could differ between the two readers: RapidJSON ends
// the text at a NUL, and a line comment at a line feed only, where the
// reference reader refuses a NUL and ends a comment at a carriage return too.
bool readsAlike(const std::string& text) {
  if (std::memchr(text.data(), '\0', text.size())) return false;
  for (size_t i = text.find('\r'); i != std::string::npos; i = text.find('\r', i + 1))
    if (i + 1 == text.size() || text[i + 1] != '\n') return false;
  return true;
}

// RapidJSON's events, passed on to the builder. Numbers come as their text
// and are converted here as the reference reader converts them: a whole
// number that fits is whole (unsigned unless negative), anything else a
// double, correctly rounded.
class Events {
 public:
  explicit Events(JsonTreeBuilder& builder) : b_(builder) {}

  bool Null() {
    b_.null();
    return true;
  }
  bool Bool(bool v) {
    b_.boolean(v);
    return true;
  }
  // Not called: every number comes through RawNumber.
  bool Int(int) { return false; }
  bool Uint(unsigned) { return false; }
  bool Int64(int64_t) { return false; }
  bool Uint64(uint64_t) { return false; }
  bool Double(double) { return false; }

  bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
    std::string_view t(s, length);
    bool negative = t[0] == '-';
    if (t.find_first_of(".eE") == std::string_view::npos) {
      uint64_t magnitude = 0;
      auto [end, error] = std::from_chars(t.data() + negative, t.data() + t.size(), magnitude);
      if (error == std::errc() && end == t.data() + t.size()) {
        if (!negative) {
          b_.number_unsigned(magnitude);
          return true;
        }
        if (magnitude <= uint64_t{1} << 63) {
          b_.number_integer(static_cast<int64_t>(0 - magnitude));
          return true;
        }
      }
    }
    double v = 0;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Out of range (beyond a double, or below its least): the reference
    // reader decides.
    if (error != std::errc() || end != t.data() + t.size()) return false;
    b_.number_float(v, {});
    return true;
  }

  bool String(const char* s, rapidjson::SizeType length, bool) {
    std::string_view t(s, length);
    if (!wellFormedUtf8(t)) return false;
    b_.string(t);
    return true;
  }
  bool Key(const char* s, rapidjson::SizeType length, bool) {
    std::string_view t(s, length);
    if (!wellFormedUtf8(t)) return false;
    b_.key(t);
    return true;
  }
  bool StartObject() { return b_.depth() < kMaxNesting && b_.start_object(0); }
  bool EndObject(rapidjson::SizeType) { return b_.end_object(); }
  bool StartArray() { return b_.depth() < kMaxNesting && b_.start_array(0); }
  bool EndArray(rapidjson::SizeType) { return b_.end_array(); }

 private:
  JsonTreeBuilder& b_;
};

}  // namespace

bool readJsonTokens(const std::string& text, JsonTreeBuilder& builder) {
  if (!readsAlike(text)) return false;
  Events events(builder);
  rapidjson::Reader reader;
  // Read in place, from a copy: strings are decoded where they stand and
  // numbers handed over as their text, so the reader needs no stack of its
  // own (whose first use does arithmetic on a null pointer).
  std::string copy = text;
  rapidjson::InsituStringStream in(copy.data());
  constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseCommentsFlag |
                              rapidjson::kParseNumbersAsStringsFlag;
  return !reader.Parse<kFlags>(in, events).IsError();
}

}  // namespace horde
