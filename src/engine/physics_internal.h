// Helpers shared by the physics files: conversions to and from Box2D, the
// bounds values are checked against, and layer categories.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/physics.h"
#include "engine/scene_object.h"

namespace horde::physics_internal {

inline constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

inline Vec2 rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

inline std::string show(Vec2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
  return buf;
}

// The bounds as the warnings state them.
inline constexpr const char* kExtentRange = "finite, within -1e6..1e6";
inline constexpr const char* kRateRange = "finite, within -1e6..1e6";
inline constexpr const char* kShapeRange = "finite, sizes within 1e6, offsets within 1e3";

inline bool extentOk(Vec2 v) { return PhysicsLimits::extent(v.x) && PhysicsLimits::extent(v.y); }

// A placement Box2D can take: finite, within the extent bound.
inline bool placementOk(Vec3 p, float degrees) {
  return extentOk(p.xy()) && std::isfinite(degrees) && std::fabs(degrees) <= 1e9f;
}

inline uint16_t categoryOf(const SceneObject& o) {
  int layer = o.layer();
  return static_cast<uint16_t>(1u << (layer >= 0 && layer < 16 ? layer : 0));
}

}  // namespace horde::physics_internal
