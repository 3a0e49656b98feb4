// One implementation of the trigonometry the physics depends on, the same in
// every build. Box2D turns body angles into rotations with sinf/cosf (or
// sincosf) and back with atan2f; glibc and the page's C library round some of
// those results differently in the last bit, and a tumbling body then ends a
// run somewhere else. portable_math_symbols.cpp defines the C functions
// themselves with these, so Box2D's calls (in its shared library too) and
// ours all land here: a scene plays to the same dump natively and in the page.
//
// Each is computed in double from plain IEEE operations (no fused
// multiply-add, no long double), so the result is the same bit for bit on
// every host, and within one unit in the last place of the float result.
#pragma once

namespace horde::portable_math {

float sin(float x);
float cos(float x);
void sincos(float x, float* s, float* c);
float atan2(float y, float x);
float hypot(float x, float y);

}  // namespace horde::portable_math
