// Text that enters the world from a file must be well-formed UTF-8: no
// overlong forms, no surrogates, nothing above U+10FFFF, nothing cut short.
// The JSON reader checks the text it parses; this is for text that arrives
// any other way (documents built by programs, line-based files).
#pragma once

#include <string>
#include <string_view>

namespace horde {

// Empty when `text` is well-formed UTF-8; otherwise what is wrong and at
// which byte ("not UTF-8 at byte 3 (an overlong form)").
std::string utf8Problem(std::string_view text);

}  // namespace horde
