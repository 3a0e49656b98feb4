#include "engine/portable_math.h"

#include <cmath>
#include <cstdint>

namespace horde::portable_math {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kSixthPi = 0.5235987755982989;
// pi/2 as three parts: the first two have 33 significant bits, so n times
// either is exact in double for |n| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
// Beyond this the reduction goes through fmod first (exact in IEEE).
constexpr double kDirectReduction = 1048576.0;  // 2^20

constexpr double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }

// Series coefficients, highest power first: +-1/k! for sin (k = 13, 11, ...,
// 3) and cos (k = 14, 12, ..., 2), +-1/k for atan (k = 21, 19, ..., 3). The
// first term left out is below 1e-13 of the result in each: a float result
// is the true value rounded, but for one in millions that lies that close
// to halfway between two floats, and then it is the other of the two.
template <int N>
struct Series {
  double c[N];
};

// N coefficients, term(k) for k = top, top - 2, ...
template <int N, class Term>
constexpr Series<N> series(int top, Term term) {
  Series<N> s{};
  for (int i = 0; i < N; ++i) s.c[i] = term(top - 2 * i);
  return s;
}

// +1 where k % 4 is `plusAt`, -1 otherwise: the series' alternating signs.
constexpr double sign(int k, int plusAt) { return k % 4 == plusAt ? 1.0 : -1.0; }

constexpr auto kSin = series<6>(13, [](int k) { return sign(k, 1) / factorial(k); });
constexpr auto kCos = series<7>(14, [](int k) { return sign(k, 0) / factorial(k); });
constexpr auto kAtan = series<10>(21, [](int k) { return sign(k, 1) / k; });

// p(z) by Horner's rule over coefficients, highest power first.
template <int N>
double horner(const Series<N>& t, double z) {
  double p = 0;
  for (double c : t.c) p = c + z * p;
  return p;
}

// sin r and cos r for |r| <= pi/4 + a little, by their series to r^13 and
// r^14.
double sinKernel(double r) {
  double z = r * r;
  return r + r * z * horner(kSin, z);
}

double cosKernel(double r) { return 1 + r * r * horner(kCos, r * r); }

// x = n * pi/2 + r, |r| <= pi/4 (a little more at the edges); returns n mod 4.
int reduce(double x, double& r) {
  if (std::fabs(x) <= kPi / 4) {
    r = x;
    return 0;
  }
  if (std::fabs(x) >= kDirectReduction) x = std::fmod(x, kTwoPi);
  // Rounded to the nearest whole number by adding and taking away 1.5 * 2^52
  // (plain IEEE additions; |x * 2/pi| is far below 2^51 here).
  double n = (x * kTwoOverPi + 0x1.8p52) - 0x1.8p52;
  r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
  auto quadrant = static_cast<std::int64_t>(n) % 4;
  return static_cast<int>(quadrant < 0 ? quadrant + 4 : quadrant);
}

// atan t for 0 <= t <= 1: near 0 by its series; above tan(pi/12) through
// atan t = pi/6 + atan((t*sqrt3 - 1) / (sqrt3 + t)), which brings the
// argument back below tan(pi/12) (0.268), where the series to t^21 is enough.
double atanUnit(double t) {
  const double sqrt3 = std::sqrt(3.0);
  double base = 0;
  if (t > 2 - sqrt3) {
    t = (t * sqrt3 - 1) / (sqrt3 + t);
    base = kSixthPi;
  }
  double z = t * t;
  return base + (t + t * z * horner(kAtan, z));
}

}  // namespace

void sincos(float x, float* s, float* c) {
  if (!std::isfinite(x)) {
    *s = *c = x - x;  // NaN for NaN and for the infinities
    return;
  }
  if (x == 0) {  // the series would turn -0 into +0
    *s = x;
    *c = 1;
    return;
  }
  double r;
  int q = reduce(x, r);
  double sr = sinKernel(r), cr = cosKernel(r);
  // Quadrant q: (sin, cos) is (s, c), (c, -s), (-s, -c) or (-c, s).
  double sx = q & 1 ? cr : sr, cx = q & 1 ? sr : cr;
  *s = static_cast<float>(q & 2 ? -sx : sx);
  *c = static_cast<float>((q + 1) & 2 ? -cx : cx);
}

namespace {

// sin x for `quarterTurns` 0, cos x (sin a quarter turn on) for 1: only the
// one series needed.
float onCircle(float x, int quarterTurns) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0) return quarterTurns == 0 ? x : 1.0f;
  double r;
  int q = (reduce(x, r) + quarterTurns) & 3;
  double v = q & 1 ? cosKernel(r) : sinKernel(r);
  return static_cast<float>(q & 2 ? -v : v);
}

}  // namespace

float sin(float x) { return onCircle(x, 0); }

float cos(float x) { return onCircle(x, 1); }

float atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  double a;
  if (y == 0) {
    a = std::signbit(x) ? kPi : 0;  // atan2(+-0, -0) is +-pi, atan2(+-0, +0) is +-0
  } else if (x == 0 || (std::isinf(y) && !std::isinf(x))) {
    a = kHalfPi;
  } else if (std::isinf(x)) {
    a = std::isinf(y) ? (x > 0 ? kPi / 4 : 3 * kPi / 4) : (x > 0 ? 0 : kPi);
  } else {
    double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
    a = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
    if (x < 0) a = kPi - a;
  }
  return static_cast<float>(std::copysign(a, static_cast<double>(y)));
}

float hypot(float x, float y) {
  if (std::isinf(x) || std::isinf(y)) return INFINITY;
  double dx = x, dy = y;  // squares of floats are exact in double
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace horde::portable_math
