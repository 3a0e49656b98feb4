/*
 * Turns numbers into label text; to_chars ignores the locale, so a float's decimal separator is
 * always a point.
 */
#include "engine/text_format.h"

#include <charconv>

namespace horde {

std::string formatFloat(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  if (s == "-0") return "-0";
  return s;
}

std::string formatInt(int32_t value) { return std::to_string(value); }

}  // namespace horde
