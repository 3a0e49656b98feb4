// Numbers to text and back as std::to_chars and std::from_chars do for
// floating point, for a standard library without them (the browser build's).
#pragma once

#include <charconv>

namespace horde::web {

// The shortest text that reads back as `value` (as a float when `single`),
// fixed or scientific, whichever is shorter: 0.1, 1e+06, -2.5e-07, 100.
std::to_chars_result shortestChars(char* first, char* last, double value, bool single);

// Reads the longest number at `first` (no leading blanks or plus sign), as a
// float when `single`; invalid_argument when there is none, and
// result_out_of_range when it is too large.
std::from_chars_result readNumber(const char* first, const char* last, double& value, bool single);

}  // namespace horde::web
