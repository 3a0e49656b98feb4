// The fast way to read JSON text into a JsonTree: RapidJSON's tokenizer, with
// comments. It reads what the reference reader (nlohmann's, whose messages
// the data's errors are written in) reads to the same values, and declines
// everything else, for that reader to read or refuse in its own words.
#pragma once

#include <string>

namespace horde {

class JsonTreeBuilder;

// Reads `text` through `builder`; false when it declines: a syntax error, or
// text it might read otherwise than the reference reader (a NUL, a carriage
// return alone, a string that is not UTF-8, a number beyond a double, very
// deep nesting). A repeated key throws RepeatedJsonKey, as the reference
// reader's builder does at the same place.
bool readJsonTokens(const std::string& text, JsonTreeBuilder& builder);

}  // namespace horde
