// The C library's names for the functions of portable_math.h, so that every
// caller gets them: Box2D (natively a shared library, whose calls bind to the
// program's own definitions first; in the page a static one), and the C++
// standard library's float overloads. No C header is included here: this
// file only defines the symbols.
#include "engine/portable_math.h"

namespace pm = horde::portable_math;

extern "C" {
float sinf(float x) { return pm::sin(x); }
float cosf(float x) { return pm::cos(x); }
void sincosf(float x, float* s, float* c) { pm::sincos(x, s, c); }
float atan2f(float y, float x) { return pm::atan2(y, x); }
float hypotf(float x, float y) { return pm::hypot(x, y); }
}
