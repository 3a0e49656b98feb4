// The floating-point std::to_chars and std::from_chars of web/include/charconv,
// over double-conversion: its shortest digits, laid out as the standard's
// plain to_chars does (fixed or scientific, whichever is shorter; fixed on a
// tie), so a number reads the same in the page as on the desktop.
#include <double-conversion/double-conversion.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "compat/shortest_number.h"

namespace horde::web {

namespace {

using double_conversion::DoubleToStringConverter;
using double_conversion::StringToDoubleConverter;

// Copies `text` into [first, last) when it fits.
std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size()))
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result shortestChars(char* first, char* last, double value, bool single) {
  if (std::isnan(value)) return put(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return put(first, last, value < 0 ? "-inf" : "inf");
  char digits[DoubleToStringConverter::kBase10MaximalLength + 1];
  bool negative = false;
  int length = 0, point = 0;  // value = 0.digits * 10^point
  DoubleToStringConverter::DoubleToAscii(
      value, single ? DoubleToStringConverter::SHORTEST_SINGLE : DoubleToStringConverter::SHORTEST,
      0, digits, sizeof digits, &negative, &length, &point);
  std::string d(digits, length);

  std::string fixed;
  if (point <= 0)
    fixed = "0." + std::string(-point, '0') + d;
  else if (point < length)
    fixed = d.substr(0, point) + "." + d.substr(point);
  else
    fixed = d + std::string(point - length, '0');

  int exponent = point - 1;
  std::string scientific = d.substr(0, 1);
  if (length > 1) scientific += "." + d.substr(1);
  std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
  if (e.size() < 2) e = "0" + e;
  scientific += (exponent < 0 ? "e-" : "e+") + e;

  std::string sign = negative ? "-" : "";
  if (fixed.size() > scientific.size()) return put(first, last, sign + scientific);
  // A whole number in fixed notation is written out exactly (123456792, not
  // the 123456790 its shortest digits would give), as the standard's is.
  if (point > length) {
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.0f", std::fabs(value));
    fixed = exact;
  }
  return put(first, last, sign + fixed);
}

std::from_chars_result readNumber(const char* first, const char* last, double& value, bool single) {
  // from_chars takes no plus sign; the converter would.
  if (first == last || *first == '+') return {first, std::errc::invalid_argument};
  StringToDoubleConverter reader(StringToDoubleConverter::ALLOW_TRAILING_JUNK, 0.0, NAN, "inf",
                                 "nan");
  int used = 0;
  int length = static_cast<int>(last - first);
  double read = single ? reader.StringToFloat(first, length, &used)
                       : reader.StringToDouble(first, length, &used);
  if (used == 0) return {first, std::errc::invalid_argument};
  if (std::isinf(read) && std::memchr(first, 'i', used) == nullptr &&
      std::memchr(first, 'I', used) == nullptr)
    return {first + used, std::errc::result_out_of_range};
  value = read;
  return {first + used, std::errc()};
}

}  // namespace horde::web

#ifndef __cpp_lib_to_chars
namespace std {

to_chars_result to_chars(char* first, char* last, float value) {
  return horde::web::shortestChars(first, last, value, true);
}
to_chars_result to_chars(char* first, char* last, double value) {
  return horde::web::shortestChars(first, last, value, false);
}
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
  double read = 0;
  from_chars_result r = horde::web::readNumber(first, last, read, true);
  if (r.ec == errc()) value = static_cast<float>(read);
  return r;
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
  return horde::web::readNumber(first, last, value, false);
}

}  // namespace std
#endif
