#include "engine/random.h"

namespace horde {

// PCG32 (O'Neill): small, fast, and the same numbers on every platform.
void Random::reseed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  next();
  state_ += seed;
  next();
}

uint32_t Random::next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int32_t Random::rangeInt(int32_t lo, int32_t hiExclusive) {
  if (hiExclusive <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
  // Rejection keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do {
    r = next();
  } while (r >= limit);
  return static_cast<int32_t>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float Random::rangeFloat(float lo, float hi) {
  // 24 random bits spread over [0, 1] with both ends reachable.
  uint32_t r = next() >> 8;
  double t = static_cast<double>(r) / 16777215.0;
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
}

}  // namespace horde
