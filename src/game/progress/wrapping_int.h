// 32-bit integer arithmetic that wraps around on overflow instead of being
// undefined, for the game's totals, pools and clocks.
#pragma once

#include <cstdint>

namespace horde {

inline int32_t wrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrappingSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace horde
