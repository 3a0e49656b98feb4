/*
 * Turns numbers into label text and holds outside text to UTF-8. One decoder, utf8At, judges a
 * single character, and the functions below walk a string with it: one drops what fails, one
 * reports the first failure, one escapes it. No state is kept between calls.
 */
#include "engine/text_format.h"

#include <charconv>
#include <cstdio>

namespace horde {

std::string formatFloat(float value) {
  char buf[64];
  // to_chars ignores the locale and writes no terminating zero, so the string is built from the
  // range it filled.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  if (s == "-0") return "-0";
  return s;
}

std::string formatInt(int32_t value) { return std::to_string(value); }

}  // namespace horde

namespace horde {
namespace {

// The character at `i`: its length and code point, or 0 and what is wrong.
size_t utf8At(std::string_view text, size_t i, char32_t& cp, const char*& problem) {
  // Read before any bounds check, so `i` must be less than text.size().
  unsigned char c = static_cast<unsigned char>(text[i]);
  cp = c;
  if (c < 0x80) return 1;
  size_t n = 0;
  // C0 and C1 could only start overlong two-byte forms, so the range begins at C2.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    problem = c == 0xC0 || c == 0xC1 ? "an overlong form" : "a byte no character starts with";
    return 0;
  }
  if (text.size() - i < n) {
    problem = "a character cut short";
    return 0;
  }
  for (size_t k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(text[i + k]);
    if ((d & 0xC0) != 0x80) {
      problem = "a character cut short";
      return 0;
    }
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (d & 0x3F);
  }
  // A valid lead byte does not make the value valid: E0 80 80 gets this far and is caught as
  // U+0000 in three bytes.
  problem = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) ? "an overlong form"
            : cp >= 0xD800 && cp <= 0xDFFF                     ? "a surrogate"
            : cp > 0x10FFFF                                    ? "a code point above U+10FFFF"
                                                               : nullptr;
  return problem ? 0 : n;
}

// Characters that change how the text around them is shown.
bool turnsOrBreaks(char32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

size_t utf8CharLength(std::string_view text, size_t i) {
  char32_t cp = 0;
  const char* problem = nullptr;
  return utf8At(text, i, cp, problem);
}

std::string utf8Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = utf8CharLength(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    if (n > 1 || (n == 1 && (c >= 0x20 || c == '\t'))) out.append(text, i, n);
    // A bad byte is skipped alone, so the search resumes at the very next byte.
    i += n > 0 ? n : 1;
  }
  return out;
}

std::string utf8Problem(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const char* problem = nullptr;
    size_t n = utf8At(text, i, cp, problem);
    if (n == 0) return "not UTF-8 at byte " + std::to_string(i) + " (" + problem + ")";
    i += n;
  }
  return {};
}

std::string forTerminal(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const char* problem = nullptr;
    size_t n = utf8At(text, i, cp, problem);
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (n == 0 || b < 0x20 || b == 0x7F) {
      // Only this one byte is escaped, so a good character right after a broken one is still
      // shown.
      out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
      ++i;
    } else if (turnsOrBreaks(cp)) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%04x}", static_cast<unsigned>(cp));
      out += buf;
      i += n;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace horde
