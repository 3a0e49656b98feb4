/*
 * Turns colour text into 8-bit channels and does the arithmetic drawing needs on them: scaling,
 * tinting, blending and measuring contrast. Every function works from its arguments alone, so they
 * can be called in any order; colorOr() rests on parseColor(), and contrast() on luminance().
 */
#include "frontend/color.h"

#include <algorithm>
#include <cmath>

namespace horde::frontend {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Rgba> parseColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Alpha starts at 255, so the seven-character form, which fills three channels only, comes out
  // opaque.
  uint8_t channels[4] = {0, 0, 0, 255};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[k] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

Rgba colorOr(std::string_view text, Rgba fallback) { return parseColor(text).value_or(fallback); }

Rgba shade(Rgba c, float factor) {
  auto f = [factor](uint8_t v) {
    return static_cast<uint8_t>(std::clamp(static_cast<float>(v) * factor, 0.0f, 255.0f));
  };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

Rgba multiply(Rgba a, Rgba b) {
  // Adding 127 rounds to the nearest value, so white leaves a channel unchanged: (200 * 255 + 127)
  // / 255 is 200.
  auto m = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba mix(Rgba a, Rgba b, float t) {
  auto m = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

float luminance(Rgba c) {
  auto linear = [](uint8_t v) {
    float x = static_cast<float>(v) / 255.0f;
    // Undoes the sRGB curve, because the weights below hold for linear light.
    return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast(Rgba a, Rgba b) {
  float x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

}  // namespace horde::frontend
