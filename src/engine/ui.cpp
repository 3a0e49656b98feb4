/*
 * Changes the values behind the controls and signals each change: label and text field edits bump
 * a revision, while a moved slider runs its bindings through the world. Text field edits work on
 * whole code points.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/text_format.h"
#include "engine/world.h"

namespace horde {

void Label::setText(std::string t) {
  if (t == text) return;
  text = std::move(t);
  ++revision_;
}

void Slider::setValue(float v) {
  // Sorted because std::clamp needs lo <= hi, and minValue may be the larger.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float clamped = std::clamp(v, lo, hi);
  if (clamped == value) return;
  // Stored before the bindings run, so an operation that sets the same value again stops at the
  // check above.
  value = clamped;
  world().runBindings(onChange);
}

float Slider::fill() const {
  if (maxValue == minValue) return 1;
  // Halved, the differences stay finite over the widest float ranges; halving is
  // exact, so an ordinary range fills exactly as the plain quotient would.
  float f = (value / 2 - minValue / 2) / (maxValue / 2 - minValue / 2);
  return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

void TextField::setText(std::string t) {
  text = utf8Sanitize(t);
  ++revision_;
}

void TextField::insert(const std::string& utf8) {
  std::string clean = utf8Sanitize(utf8);
  size_t have = utf8Length(text);
  size_t i = 0;
  while (i < clean.size()) {
    if (characterLimit > 0 && have >= static_cast<size_t>(characterLimit)) break;
    unsigned char c = static_cast<unsigned char>(clean[i]);
    // Sanitized text holds whole characters only, so the lead byte alone gives the length.
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    text.append(clean, i, n);
    i += n;
    ++have;
  }
  ++revision_;
}

void TextField::backspace() {
  utf8PopBack(text);
  ++revision_;
}

size_t TextField::length() const { return utf8Length(text); }

size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void utf8PopBack(std::string& s) {
  while (!s.empty()) {
    // Continuation bytes are popped until the lead byte has gone too.
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace horde
