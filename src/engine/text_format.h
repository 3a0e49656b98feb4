// Number-to-text forms the game shows on labels, and the checks and escapes
// of text that comes from outside (files, the store, settings).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace horde {

// The shortest decimal text that reads back as the same float, without a
// trailing ".0": 2.5, 59, 0.1, -3, 1e+20.
std::string formatFloat(float value);
// Decimal digits with a leading minus sign when negative.
std::string formatInt(int32_t value);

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
