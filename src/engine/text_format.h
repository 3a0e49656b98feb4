// Number-to-text forms the game shows on labels.
#pragma once

#include <cstdint>
#include <string>

namespace horde {

// The shortest decimal text that reads back as the same float, without a
// trailing ".0": 2.5, 59, 0.1, -3, 1e+20.
std::string formatFloat(float value);
// Decimal digits with a leading minus sign when negative.
std::string formatInt(int32_t value);

}  // namespace horde
