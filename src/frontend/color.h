// Colours as the level data writes them: "#rrggbb" or "#rrggbbaa".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/field_types.h"

namespace horde::frontend {

// A designer colour field's channels (checked when the scene was read).
inline Rgba rgbaOf(const Color& c) { return c.rgba(); }

// nullopt when the text is not a colour of that form.
std::optional<Rgba> parseColor(std::string_view text);
// The colour, or `fallback` when the text is not one.
Rgba colorOr(std::string_view text, Rgba fallback);
// Each channel times `factor` (clamped), alpha kept.
Rgba shade(Rgba c, float factor);
// Channel-wise product (tinting).
Rgba multiply(Rgba a, Rgba b);
// From `a` (t = 0) to `b` (t = 1), channel by channel, rounded.
Rgba mix(Rgba a, Rgba b, float t);
// Relative luminance of the colour (alpha ignored): 0 black .. 1 white.
float luminance(Rgba c);
// How far apart two colours read: (lighter + 0.05) / (darker + 0.05), from
// 1 (the same) to 21 (black on white); 3 is the least for large text.
float contrast(Rgba a, Rgba b);

constexpr Rgba kWhite{255, 255, 255, 255};

}  // namespace horde::frontend
