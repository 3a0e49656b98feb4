#include "frontend/renderer.h"

#include <algorithm>
#include <cmath>

namespace horde::frontend {
namespace {

constexpr Rgba kTrack{27, 34, 48, 255};
constexpr Rgba kFill{95, 168, 232, 255};
constexpr Rgba kHandle{232, 238, 244, 255};
constexpr Rgba kFieldFill{242, 244, 247, 255};
constexpr Rgba kFieldBorder{107, 122, 138, 255};
constexpr Rgba kFieldFocus{61, 143, 224, 255};
constexpr Rgba kFieldText{21, 24, 28, 255};
constexpr Rgba kPlaceholder{138, 147, 156, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr float kUiPixel = 3;  // logical pixels per picture pixel in control borders

void setColor(SDL_Renderer* r, Rgba c) { SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a); }

void tint(SDL_Texture* t, Rgba c) {
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
}

int alignOf(const std::string& align) { return align == "left" ? 0 : align == "right" ? 2 : 1; }

}  // namespace

SDL_FRect toSdl(const LogicalRect& r) { return {r.x, kLogicalHeight - r.y - r.h, r.w, r.h}; }

Renderer::Renderer(SDL_Renderer* renderer, SpriteBank& sprites, Fonts& fonts)
    : r_(renderer),
      sprites_(sprites),
      fonts_(fonts),
      text_([this](const std::string& text,
                   const TextStyle& style) { return fonts_.render(r_, text, style); },
            [](TextTexture& t) {
              if (t.texture) SDL_DestroyTexture(t.texture);
              t = {};
            }) {}

void Renderer::fill(const LogicalRect& r, Rgba c) {
  SDL_FRect d = toSdl(r);
  setColor(r_, c);
  SDL_RenderFillRectF(r_, &d);
}

void Renderer::outline(const LogicalRect& r, Rgba c, float t) {
  fill({r.x, r.y, r.w, t}, c);
  fill({r.x, r.y + r.h - t, r.w, t}, c);
  fill({r.x, r.y, t, r.h}, c);
  fill({r.x + r.w - t, r.y, t, r.h}, c);
}

void Renderer::copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst) {
  // Edges on whole pixels, so slices and tiles that meet leave no seam.
  float left = std::round(dst.x), top = std::round(dst.y);
  SDL_FRect snapped{left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
  SDL_RenderCopyF(r_, t, src, &snapped);
}

void Renderer::draw(World& world) {
  view_ = WorldView::of(world);
  Rgba background{30, 36, 48, 255};
  for (SceneObject* o : world.objects())
    if (o->activeInHierarchy())
      if (const Camera* c = o->get<Camera>()) {
        background = colorOr(c->background, background);
        break;
      }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  setColor(r_, background);
  SDL_RenderClear(r_);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  drawSprites(world);
  for (const UiElement& e : uiElements(world, view_)) drawElement(e, world);
}

void Renderer::drawSprites(World& world) {
  struct Item {
    SpriteRenderer* sprite;
    SceneObject* object;
  };
  std::vector<Item> items;
  for (SceneObject* o : world.objects())
    if (o->activeInHierarchy())
      if (auto* s = o->get<SpriteRenderer>(); s && !s->picture.empty()) items.push_back({s, o});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.sprite->sortingOrder < b.sprite->sortingOrder;
  });
  float ppu = view_.pixelsPerUnit();
  for (const Item& item : items) {
    const SpriteTexture* tex = sprites_.find(item.sprite->picture.name);
    if (!tex) continue;
    Vec3 scale = item.object->scale();
    float w = std::fabs(item.sprite->size.x * scale.x) * ppu;
    float h = std::fabs(item.sprite->size.y * scale.y) * ppu;
    Vec2 c = view_.toLogical(item.object->position().xy());
    float reach = (w + h) / 2;
    if (c.x + reach < 0 || c.x - reach > kLogicalWidth || c.y + reach < 0 ||
        c.y - reach > kLogicalHeight)
      continue;  // off screen
    tint(tex->texture, colorOr(item.sprite->color, kWhite));
    if (tex->tile.x > 0 && tex->tile.y > 0) {
      // Repeated over the renderer's area from its bottom-left corner.
      float tw = tex->tile.x * ppu, th = tex->tile.y * ppu;
      float left = c.x - w / 2, bottom = c.y - h / 2;
      for (float y = 0; y < h - 0.01f; y += th)
        for (float x = 0; x < w - 0.01f; x += tw) {
          float cw = std::min(tw, w - x), ch = std::min(th, h - y);
          SDL_Rect src{0, tex->height - static_cast<int>(std::ceil(tex->height * ch / th)),
                       static_cast<int>(std::ceil(tex->width * cw / tw)),
                       static_cast<int>(std::ceil(tex->height * ch / th))};
          copy(tex->texture, &src, toSdl({left + x, bottom + y, cw, ch}));
        }
      continue;
    }
    SDL_FRect dst = toSdl({c.x - w / 2, c.y - h / 2, w, h});
    int flip = SDL_FLIP_NONE;
    if (item.sprite->flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
    if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
    SDL_RenderCopyExF(r_, tex->texture, nullptr, &dst, -item.object->rotation(), nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

void Renderer::drawPicture(const SpriteTexture& s, const LogicalRect& r, Rgba t) {
  tint(s.texture, t);
  if (s.border <= 0) {
    copy(s.texture, nullptr, toSdl(r));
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
      SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      LogicalRect d{xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]};
      if (src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0) copy(s.texture, &src, toSdl(d));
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
  Rgba c = colorOr(image.color, kWhite);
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
  Rgba base = shade(colorOr(b.color, Rgba{58, 74, 90, 255}), factor);
  base.a = std::min(base.a, alpha);
  fill(r, base);
  Rgba edge = shade(base, 0.6f);
  outline(r, edge, std::max(2.0f, std::min(r.w, r.h) * 0.05f));
}

void Renderer::drawSlider(const Slider& s, const LogicalRect& r) {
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
  TextTexture& t = text_.get(f, f.revision(), shown, style);
  float pad = std::min(10.0f, r.w / 8);
  float inner = std::max(0.0f, r.w - 2 * pad);
  float textRight = r.x + pad;
  if (t.texture) {
    // Too long to fit: the end of the text shows, where typing goes on.
    float w = std::min(static_cast<float>(t.width), inner);
    SDL_Rect src{t.width - static_cast<int>(w), 0, static_cast<int>(w), t.height};
    float y = r.y + (r.h - t.height) / 2;
    copy(t.texture, &src,
         toSdl({r.x + pad, y, static_cast<float>(src.w), static_cast<float>(t.height)}));
    if (!empty) textRight = r.x + pad + src.w;
  }
  if (f.focused && (frame / 30) % 2 == 0) {
    float ch = style.size * 1.1f;
    fill({textRight + 1, r.y + (r.h - ch) / 2, 2, ch}, kFieldText);
  }
}

void Renderer::drawLabel(const Label& l, const LogicalRect& r) {
  TextStyle style;
  style.size = static_cast<int>(std::lround(std::clamp(l.fontSize, 4.0f, 400.0f)));
  style.color = colorOr(l.color, kWhite);
  style.wrapWidth = r.w >= 1 ? static_cast<int>(r.w) : 0;
  style.align = alignOf(l.align);
  TextTexture& t = text_.get(l, l.revision(), l.text, style);
  if (!t.texture) return;
  float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  float x = style.align == 0 ? r.x : style.align == 2 ? r.x + r.w - w : r.x + (r.w - w) / 2;
  copy(t.texture, nullptr, toSdl({x, r.y + (r.h - h) / 2, w, h}));
}

}  // namespace horde::frontend
