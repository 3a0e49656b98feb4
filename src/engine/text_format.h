// Number-to-text forms the game shows on labels, and the checks and escapes
// of text that comes from outside (files, the store, settings).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace horde {

// The shortest decimal text that reads back as the same float, without a
// trailing ".0": 2.5, 59, 0.1, -3, 1e+20.
std::string formatFloat(float value);
// Decimal digits with a leading minus sign when negative.
std::string formatInt(int32_t value);

// Bytes of the well-formed UTF-8 character at `text[i]` (1 to 4), or 0 when the bytes there
// are not one: an overlong form, a surrogate, a code point above U+10FFFF, a byte no character
// starts with, or a character cut short. The one definition of UTF-8 the game holds text to.
size_t utf8CharLength(std::string_view text, size_t i);

// `text` with every byte that does not belong to a well-formed character dropped, and the
// control characters but the tab with it: what a text field keeps of what is typed into it.
std::string utf8Sanitize(std::string_view text);

// Empty when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF, nothing cut short); otherwise what is wrong and at
// which byte ("not UTF-8 at byte 3 (an overlong form)"). Text that enters the
// world from a file must pass it.
std::string utf8Problem(std::string_view text);

// `text` as it may be shown on a person's terminal: control characters (C0,
// DEL and C1, tabs, line breaks and NUL among them) and bytes that are not
// UTF-8 as \xNN, characters that turn the direction of text or break lines
// (U+202E, U+2066, U+2028 ...) as \u{NNNN}. Everything printed for a person
// that holds outside text goes through it, so no file can move the cursor,
// forge a line or hide a part of a message.
std::string forTerminal(std::string_view text);

}  // namespace horde
