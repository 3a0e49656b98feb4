// One seeded generator for the whole game. Ranges are mapped by our own code
// (the standard distributions differ between library implementations), so a
// seed gives the same game everywhere.
#pragma once

#include <cstdint>

namespace horde {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint32_t next();  // 32 uniform bits
  // Uniform integer in [lo, hi); lo when hi <= lo.
  int32_t rangeInt(int32_t lo, int32_t hiExclusive);
  // Uniform float in [lo, hi], both ends reachable.
  float rangeFloat(float lo, float hi);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace horde
