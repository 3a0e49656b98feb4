/*
 * Walks the text one character at a time: the lead byte gives the length and the first bits, each
 * following byte adds six more, and the finished code point is checked. The first fault ends the
 * walk.
 */
#include "content/strict_utf8.h"

namespace horde {

std::string utf8Problem(std::string_view text) {
  size_t i = 0;
  // i moves on only after a whole character passes, so the message names the character's first
  // byte.
  auto problem = [&](const char* what) {
    return "not UTF-8 at byte " + std::to_string(i) + " (" + what + ")";
  };
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      cp = c & 0x07;
    } else if (c == 0xC0 || c == 0xC1) {
      return problem("an overlong form");
    } else {
      return problem("a byte no character starts with");
    }
    if (text.size() - i < n) return problem("a character cut short");
    for (size_t k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return problem("a character cut short");
      cp = (cp << 6) | (d & 0x3F);
    }
    // Only the decoded value shows this: E0 80 80 passes the byte checks yet gives 0, below 0x800.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return problem("an overlong form");
    if (cp >= 0xD800 && cp <= 0xDFFF) return problem("a surrogate");
    if (cp > 0x10FFFF) return problem("a code point above U+10FFFF");
    i += n;
  }
  return {};
}

}  // namespace horde
