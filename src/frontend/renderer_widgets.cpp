// The controls drawn over the world: images, buttons, sliders (health bars
// among them), text fields and labels, with nine-sliced pictures for their
// frames; what ui_elements.h finds, in its order.
#include <algorithm>
#include <cmath>

#include "frontend/lettering.h"
#include "frontend/renderer.h"
#include "game/combat/health_bars.h"

namespace horde::frontend {
namespace {

constexpr Rgba kTrack{27, 34, 48, 255};
constexpr Rgba kFill{95, 168, 232, 255};
constexpr Rgba kHandle{232, 238, 244, 255};
constexpr Rgba kFieldFill{242, 244, 247, 255};
constexpr Rgba kFieldBorder{107, 122, 138, 255};
constexpr Rgba kFieldFocus{61, 143, 224, 255};
constexpr Rgba kFieldText{21, 24, 28, 255};
constexpr int kSmallestFieldText = 14;  // still easy to read
constexpr Rgba kPlaceholder{138, 147, 156, 255};
constexpr Rgba kTextShadow{0, 0, 0, 150};
constexpr float kUiPixel = 3;  // logical pixels per picture pixel in control borders

int alignOf(const std::string& align) { return align == "left" ? 0 : align == "right" ? 2 : 1; }

// A health bar: a slider that follows a health pool, shown as a bar.
bool isHealthBar(const Slider& s) {
  for (const auto& c : s.object().components())
    if (dynamic_cast<const HealthBar*>(c.get())) return true;
  return false;
}

}  // namespace

void Renderer::drawPicture(const SpriteTexture& s, const LogicalRect& r, Rgba t) {
  const SpriteFrame& frame = s.frames[0];
  bool blend = !frame.opaque || t.a < 255;
  if (s.border <= 0) {
    batch_.quad(s.texture, blend, frame.rect, toSdl(r), t);
    return;
  }
  // Nine slices: corners keep their shape, edges and middle stretch. Every
  // control shows picture pixels at the same size, so borders match; a
  // control too small for that gets thinner borders.
  float b = std::min(s.border * kUiPixel, std::min(r.w, r.h) / 2);
  int pb = s.border;
  float xs[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
  float ys[4] = {r.y + r.h, r.y + r.h - b, r.y + b, r.y};  // top to bottom
  int sx[4] = {0, pb, s.width - pb, s.width};
  int sy[4] = {0, pb, s.height - pb, s.height};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      SDL_Rect src{frame.rect.x + sx[i], frame.rect.y + sy[j], sx[i + 1] - sx[i],
                   sy[j + 1] - sy[j]};
      LogicalRect d{xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]};
      if (src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0)
        batch_.quad(s.texture, blend, src, toSdl(d), t);
    }
}

void Renderer::drawElement(const UiElement& e, World& world) {
  switch (e.kind) {
    case UiKind::Image:
      drawImage(*static_cast<Image*>(e.component), e.rect);
      break;
    case UiKind::Button:
      drawButton(*static_cast<Button*>(e.component), e.rect);
      break;
    case UiKind::Slider:
      drawSlider(*static_cast<Slider*>(e.component), e.rect);
      break;
    case UiKind::TextField:
      drawTextField(*static_cast<TextField*>(e.component), e.rect, world.frame());
      break;
    case UiKind::Label:
      drawLabel(*static_cast<Label*>(e.component), e.rect);
      break;
  }
}

void Renderer::drawImage(const Image& image, const LogicalRect& r) {
  Rgba c = rgbaOf(image.color);
  const Look* look = image.picture.empty() ? nullptr : watch_.lookFor(image.object());
  if (look && !look->picture.empty())
    if (const SpriteTexture* s = sprites_.find(look->picture)) {
      drawPicture(*s, r, look->color.value_or(kWhite));
      return;
    }
  if (!image.picture.empty())
    if (const SpriteTexture* s = sprites_.find(image.picture.name)) {
      drawPicture(*s, r, c);
      return;
    }
  fill(r, c);
}

void Renderer::drawButton(const Button& b, const LogicalRect& r) {
  float factor = !b.interactable ? 0.6f : b.pressed() ? 0.7f : b.hovered() ? 1.2f : 1.0f;
  uint8_t alpha = b.interactable ? 255 : 160;
  if (!b.picture.empty())
    if (const SpriteTexture* s = sprites_.find(b.picture.name)) {
      Rgba t = shade(kWhite, factor);
      t.a = alpha;
      drawPicture(*s, r, t);
      return;
    }
  Rgba base = shade(rgbaOf(b.color), factor);
  base.a = std::min(base.a, alpha);
  fill(r, base);
  Rgba edge = shade(base, 0.6f);
  outline(r, edge, std::max(2.0f, std::min(r.w, r.h) * 0.05f));
}

void Renderer::drawHealthBar(const Slider& s, const LogicalRect& r) {
  // A frame, a dark track and a fill that turns from green to red as it empties.
  float f = std::clamp(s.fill(), 0.0f, 1.0f);
  fill(r, {16, 18, 24, 255});
  LogicalRect in{r.x + 3, r.y + 3, std::max(0.0f, r.w - 6), std::max(0.0f, r.h - 6)};
  fill(in, {58, 26, 30, 255});
  Rgba red{214, 48, 40, 255}, yellow{236, 200, 52, 255}, green{86, 200, 72, 255};
  Rgba c = f < 0.5f ? mix(red, yellow, f * 2) : mix(yellow, green, (f - 0.5f) * 2);
  float w = in.w * f;
  if (w > 0) {
    fill({in.x, in.y, w, in.h}, c);
    fill({in.x, in.y + in.h * 0.6f, w, in.h * 0.25f}, shade(c, 1.25f));  // a shine
    fill({in.x, in.y, w, std::max(1.0f, in.h * 0.15f)}, shade(c, 0.7f));
  }
}

void Renderer::drawSlider(const Slider& s, const LogicalRect& r) {
  if (isHealthBar(s)) {
    drawHealthBar(s, r);
    return;
  }
  float th = std::max(6.0f, r.h * 0.25f);
  LogicalRect track{r.x, r.y + (r.h - th) / 2, r.w, th};
  fill(track, kTrack);
  float x = r.x + r.w * s.fill();
  fill({track.x, track.y, x - r.x, th}, kFill);
  float hw = std::max(12.0f, r.h * 0.45f), hh = r.h * 0.9f;
  LogicalRect handle{x - hw / 2, r.y + (r.h - hh) / 2, hw, hh};
  fill(handle, kHandle);
  outline(handle, kTrack, 2);
}

void Renderer::drawTextField(const TextField& f, const LogicalRect& r, uint64_t frame) {
  fill(r, kFieldFill);
  outline(r, f.focused ? kFieldFocus : kFieldBorder, f.focused ? 3.0f : 2.0f);
  bool empty = f.text.empty();
  TextStyle style;
  style.size = static_cast<int>(std::clamp(r.h * 0.5f, 10.0f, 64.0f));
  style.color = empty ? kPlaceholder : kFieldText;
  const std::string& shown = empty ? f.placeholder : f.text;
  float pad = std::min(10.0f, r.w / 8);
  float inner = std::max(0.0f, r.w - 2 * pad);
  // Text that is not being typed, such as the answer a panel puts in the
  // field, is shown whole in smaller letters rather than cut.
  if (!f.focused) style.size = fonts_.fittingSize(shown, style.size, inner, kSmallestFieldText);
  float k = textScale();
  style.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.size) * k)));
  TextTexture& t = text_.get(f, f.revision(), shown, style);
  float textRight = r.x + pad;
  if (t.texture) {
    // Too long to fit: the end of the text shows, where typing goes on.
    int shownW = std::min(t.width, static_cast<int>(inner * k));
    SDL_Rect src{t.width - shownW, 0, shownW, t.height};
    float w = static_cast<float>(shownW) / k, h = static_cast<float>(t.height) / k;
    float y = r.y + (r.h - h) / 2;
    copy(t.texture, &src, toSdl({r.x + pad, y, w, h}));
    if (!empty) textRight = r.x + pad + w;
  }
  if (f.focused && (frame / 30) % 2 == 0) {
    float ch = style.size * 1.1f;
    fill({textRight + 1, r.y + (r.h - ch) / 2, 2, ch}, kFieldText);
  }
}

void Renderer::drawLabel(const Label& l, const LogicalRect& r) {
  if (const Look* look = watch_.lookFor(l.object()); look && look->lettering) {
    drawLettering(l, r);
    return;
  }
  float k = textScale();
  TextStyle style;
  style.size = std::max(
      1, static_cast<int>(std::lround(std::lround(std::clamp(l.fontSize, 4.0f, 400.0f)) * k)));
  style.color = rgbaOf(l.color);
  style.wrapWidth = r.w >= 1 ? static_cast<int>(r.w * k) : 0;
  style.align = alignOf(l.align);
  TextTexture& t = text_.get(l, l.revision(), l.text, style);
  if (!t.texture) return;
  float w = static_cast<float>(t.width) / k, h = static_cast<float>(t.height) / k;
  float x = style.align == 0 ? r.x : style.align == 2 ? r.x + r.w - w : r.x + (r.w - w) / 2;
  float y = r.y + (r.h - h) / 2;
  // A soft dark shadow keeps light text readable over a light sky or snow.
  SDL_Rect whole{0, 0, t.width, t.height};
  batch_.quad(t.texture, true, whole, toSdl({x + 2, y + 2, w, h}), kTextShadow);
  copy(t.texture, nullptr, toSdl({x, y, w, h}));
}

void Renderer::drawLettering(const Label& l, const LogicalRect& r) {
  TextStyle style;
  style.size = static_cast<int>(std::lround(std::clamp(l.fontSize, 4.0f, 400.0f)));
  TextTexture& t = lettering_.get(l, l.revision(), l.text, style);
  if (!t.texture) return;
  float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  SDL_Rect whole{0, 0, t.width / kLetteringPixel, t.height / kLetteringPixel};
  batch_.quad(t.texture, true, whole, toSdl({r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h}),
              kWhite);
}

}  // namespace horde::frontend
