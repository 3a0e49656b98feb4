/*
 * Turns the state of the world into textured quads, once per frame. The draw method first brings
 * the watcher and effects up to date, then fixes a view that includes the camera shake, and the
 * later steps share that view. Quads are queued in a batch in painting order, from the sky through
 * sprites and effects to the controls. Code that draws straight to the SDL renderer must flush the
 * batch first, or its output would land beneath quads queued earlier. Positions have y pointing up
 * until toSdl flips them.
 */
#include "frontend/renderer.h"

#include <algorithm>
#include <cmath>

#include "frontend/animator.h"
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
constexpr Rgba kPlaceholder{138, 147, 156, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kTextShadow{0, 0, 0, 150};
constexpr float kUiPixel = 3;  // logical pixels per picture pixel in control borders

// An unknown alignment word counts as centred, the same as 1.
int alignOf(const std::string& align) { return align == "left" ? 0 : align == "right" ? 2 : 1; }

// A health bar: a slider that follows a health pool, shown as a bar.
bool isHealthBar(const Slider& s) {
  for (const auto& c : s.object().components())
    if (dynamic_cast<const HealthBar*>(c.get())) return true;
  return false;
}

// Blends each channel and rounds it: 100 towards 200 at t = 0.25 gives 125. Keep t within 0 to 1,
// or a channel may leave the range of a byte.
Rgba mix(Rgba a, Rgba b, float t) {
  auto m = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

// The SDL rectangle starts at the top edge, so the height is subtracted too: y = 100 with h = 50
// becomes 720 - 100 - 50 = 570.
SDL_FRect toSdl(const LogicalRect& r) { return {r.x, kLogicalHeight - r.y - r.h, r.w, r.h}; }

Renderer::Renderer(SDL_Renderer* renderer, SpriteBank& sprites, Fonts& fonts)
    : r_(renderer),
      sprites_(sprites),
      fonts_(fonts),
      text_(textTextures(renderer, fonts)),
      watch_(sprites.dressing()),
      effects_(sprites),
      batch_(renderer),
      white_(sprites.lookup("fx_dot")) {
  for (const auto& [texture, pixels] : sprites.pagePixels()) batch_.addPage(texture, pixels);
}

void Renderer::fill(const LogicalRect& r, Rgba c) {
  // A plain rectangle is the white picture tinted, so it joins the batch.
  if (white_) {
    batch_.quad(white_->texture, c.a < 255, white_->frames[0].rect, toSdl(r), c);
    return;
  }
  // Without the white picture the rectangle is drawn directly, so quads queued earlier must reach
  // the screen before it.
  batch_.flush();
  SDL_FRect d = toSdl(r);
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r_, &d);
}

// The four strips lie inside the rectangle, so an outline never makes a control larger.
void Renderer::outline(const LogicalRect& r, Rgba c, float t) {
  fill({r.x, r.y, r.w, t}, c);
  fill({r.x, r.y + r.h - t, r.w, t}, c);
  fill({r.x, r.y, t, r.h}, c);
  fill({r.x + r.w - t, r.y, t, r.h}, c);
}

void Renderer::copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst) {
  SDL_Rect whole{0, 0, 0, 0};
  // The batch needs a source rectangle, so a null one is replaced by the full size of the texture.
  if (!src) {
    SDL_QueryTexture(t, nullptr, nullptr, &whole.w, &whole.h);
    src = &whole;
  }
  batch_.quad(t, true, *src, dst, kWhite);
}

void Renderer::observe(World& world) {
  // The count is read before the watcher runs, so a change shows that a new scene began during
  // this call. Clearing comes after the events are taken, which drops those collected in the same
  // call as well.
  int scenes = watch_.scenesSeen();
  watch_.observe(world, [&](const WatchEvent& e) { effects_.take(e, watch_.now()); });
  if (watch_.scenesSeen() != scenes) effects_.clear();  // nothing flies on into a new scene
  effects_.advance(watch_.now());
  if (SceneObject* fx = world.findByName("Effects"))
    if (auto* source = fx->get<AudioSource>()) effects_.volume = source->volume;
}

void Renderer::draw(World& world) {
  observe(world);
  WorldView base = WorldView::of(world);
  Vec2 push = effects_.shake(watch_.now());
  // The second argument is half the screen height in world units: at 72 pixels per unit it is 360
  // / 72 = 5. The shake therefore moves the view without changing its zoom, and the controls below
  // are laid out from the same moved view.
  view_ = WorldView({base.centre().x + push.x, base.centre().y + push.y},
                    kLogicalHeight / 2.0f / base.pixelsPerUnit());
  batch_.resetCounts();
  drawSky(world);
  drawSprites(world);
  effects_.drawWorld(batch_, view_, watch_.now());
  if (sprites_.dressing().sceneOf(watch_.sceneName()).weather == "snow")
    effects_.drawSnow(batch_, watch_.now());
  batch_.flush();
  // The counts are read before the controls are queued, so they cover the world alone.
  batchCalls_ = batch_.calls();
  batchQuads_ = batch_.quads();
  effects_.drawHurt(r_, watch_.now());
  for (const UiElement& e : uiElements(world, view_)) drawElement(e, world);
  batch_.flush();
}

void Renderer::drawSky(World& world) {
  const SceneDressing& scene = sprites_.dressing().sceneOf(watch_.sceneName());
  const SpriteTexture* sky = scene.sky.empty() ? nullptr : sprites_.lookup(scene.sky);
  if (!sky) {
    Rgba background{30, 36, 48, 255};
    for (SceneObject* o : world.objects())
      if (o->activeInHierarchy())
        if (const Camera* c = o->get<Camera>()) {
          background = colorOr(c->background, background);
          break;
        }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(r_);
    // Blending is switched back on because the direct path in fill sets a colour but no blend
    // mode.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    return;
  }
  // Opaque, so nothing is blended; it drifts slowly as the camera moves and
  // repeats sideways.
  const SpriteFrame& f = sky->frames[0];
  float w = kLogicalWidth;
  // The sky moves at 15 percent of the camera's speed. With the centre at 10 units and 72 pixels
  // per unit the shift is 108, so one copy covers -108 to 1172 and the second continues from 1172
  // to 1280. The remainder keeps the sign of its input, so -108 is raised to 1172 to leave no gap
  // on the left.
  float shift = std::fmod(view_.centre().x * view_.pixelsPerUnit() * 0.15f, w);
  if (shift < 0) shift += w;
  batch_.quad(sky->texture, !f.opaque, f.rect, {-shift, 0, w, kLogicalHeight}, kWhite);
  if (shift > 0)
    batch_.quad(sky->texture, !f.opaque, f.rect, {w - shift, 0, w, kLogicalHeight}, kWhite);
}

void Renderer::drawSprites(World& world) {
  struct Item {
    const SpriteRenderer* sprite;
    const SceneObject* object;
    const Watched* watched;
  };
  std::vector<Item> items;
  for (SceneObject* o : world.objects()) {
    const Watched* w = watch_.find(*o);
    if (w && w->sprite && !w->sprite->picture.empty() && o->activeInHierarchy())
      items.push_back({w->sprite, o, w});
  }
  // The sort is stable, so sprites of equal order keep the world's object order and don't swap
  // places between frames.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.sprite->sortingOrder < b.sprite->sortingOrder;
  });
  for (const Item& item : items) {
    // A look with a picture replaces both the sprite's picture and its colour; a look without one
    // changes neither.
    const Look* look = item.watched->look;
    const std::string& name =
        look && !look->picture.empty() ? look->picture : item.sprite->picture.name;
    const SpriteTexture* tex = sprites_.find(name);
    if (!tex) continue;
    Rgba tint = look && !look->picture.empty() ? look->color.value_or(kWhite)
                                               : colorOr(item.sprite->color, kWhite);
    float flash = effects_.hitFlash(*item.watched, watch_.now());
    // The flash colour takes the tint's own alpha, so a faded sprite stays as faded while it
    // flashes.
    if (flash > 0) tint = mix(tint, {255, 140, 140, tint.a}, flash);
    drawSprite(*tex, *item.object, *item.sprite, item.watched, tint);
  }
}

// Sizes are taken as absolute values here, and negative scales come back later as mirroring. A
// texture with a tile size is repeated over the area and returns early; the rest is drawn as one
// posed quad.
void Renderer::drawSprite(const SpriteTexture& tex, const SceneObject& o, const SpriteRenderer& s,
                          const Watched* w, Rgba tint) {
  float ppu = view_.pixelsPerUnit();
  Vec3 scale = o.scale();
  float ww = std::fabs(s.size.x * scale.x), wh = std::fabs(s.size.y * scale.y);
  float pw = ww * ppu, ph = wh * ppu;
  Vec2 c = view_.toLogical(o.position().xy());
  // Half the diagonal of a box is at most 0.707 times its longer side, so 0.75 leaves a small
  // margin at every angle.
  float reach = std::max(pw, ph) * 0.75f;  // covers any turn of the sprite
  if (c.x + reach < 0 || c.x - reach > kLogicalWidth || c.y + reach < 0 ||
      c.y - reach > kLogicalHeight)
    return;  // off screen
  if (tex.tile.x > 0 && tex.tile.y > 0) {
    // Repeated over the renderer's area from its bottom-left corner.
    const SDL_Rect& frame = tex.frames[0].rect;
    bool blend = !tex.frames[0].opaque || tint.a < 255;
    float tw = tex.tile.x * ppu, th = tex.tile.y * ppu;
    float left = c.x - pw / 2, bottom = c.y - ph / 2;
    // The angle is negated because flipping the y axis reverses the direction of a turn.
    float angle = -o.rotation();
    // Only the tiles on screen (a turned area: all of them, each turned about
    // the area's centre).
    float x0 = 0, y0 = 0, xEnd = kLogicalWidth, yEnd = kLogicalHeight;
    if (angle == 0) {
      // Skips whole tiles left of the screen. With left = -250 and tiles 100 wide, x0 is 200, so
      // the first tile drawn starts at -50 and the pattern stays aligned with the area's corner.
      x0 = std::max(0.0f, std::floor((0 - left) / tw) * tw);
      y0 = std::max(0.0f, std::floor((0 - bottom) / th) * th);
    } else {
      // With the end moved to the area's own edge, the screen limits no longer cut the loops
      // short.
      xEnd = left + pw;
      yEnd = bottom + ph;
    }
    float cs = 1, sn = 0, cx = 0, cy = 0;
    if (angle != 0) {
      float a = angle * 0.017453292f;
      cs = std::cos(a);
      sn = std::sin(a);
      SDL_FRect whole = toSdl({left, bottom, pw, ph});
      cx = whole.x + whole.w / 2;
      cy = whole.y + whole.h / 2;
    }
    // The 0.01 margin keeps rounding from adding a sliver of a tile at the far edge.
    for (float y = y0; y < ph - 0.01f && bottom + y < yEnd; y += th)
      for (float x = x0; x < pw - 0.01f && left + x < xEnd; x += tw) {
        // The last tile is cut to what remains: an area 250 wide with tiles of 100 ends in one of
        // 50, which uses half the picture's width.
        float cw = std::min(tw, pw - x), ch = std::min(th, ph - y);
        int sh = static_cast<int>(std::ceil(tex.height * ch / th));
        // Tiles grow upwards but picture rows run downwards, so a tile cut in height keeps its
        // bottom rows. Half of a 64-row picture starts at row 32.
        SDL_Rect src{frame.x, frame.y + tex.height - sh,
                     static_cast<int>(std::ceil(tex.width * cw / tw)), sh};
        SDL_FRect dst = toSdl({left + x, bottom + y, cw, ch});
        if (angle != 0) {
          // Moves the tile's centre around the area's centre, while the quad call turns the tile
          // itself. At 90 degrees a tile 100 to the right ends up 100 below the centre, as y
          // points down here.
          float dx = dst.x + dst.w / 2 - cx, dy = dst.y + dst.h / 2 - cy;
          dst.x = cx + dx * cs - dy * sn - dst.w / 2;
          dst.y = cy + dx * sn + dy * cs - dst.h / 2;
        }
        batch_.quad(tex.texture, blend, src, dst, tint, angle);
      }
    return;
  }
  Pose pose;
  if (w) {
    pose = poseOf(tex, *w, watch_.now());
  } else {
    pose.frame = &tex.frames[0];
  }
  // Two flips cancel out: flipX together with a negative x scale leaves the sprite as its pose has
  // it, and either one alone reverses it.
  bool mirror = pose.mirrored != (s.flipX != (scale.x < 0));
  const SDL_Rect& src = mirror ? pose.frame->mirrored : pose.frame->rect;
  SDL_FRect dst = toSdl({c.x - pw / 2, c.y - ph / 2 + pose.lift * ppu, pw, ph});
  if (scale.y < 0) {  // upside down: the rows read bottom first
    SDL_Rect flipped = src;
    // The source starts past its last row and has a negative height: y = 10 with h = 32 becomes y
    // = 42 with h = -32.
    flipped.y += flipped.h;
    flipped.h = -flipped.h;
    batch_.quad(tex.texture, true, flipped, dst, tint, -o.rotation());
    return;
  }
  bool blend = !pose.frame->opaque || tint.a < 255;
  batch_.quad(tex.texture, blend, src, dst, tint, -o.rotation());
}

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
  // A border of 4 picture pixels is 12 logical pixels wide. In a control only 16 high it is
  // limited to 8, so the two borders meet and don't overlap.
  float xs[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
  float ys[4] = {r.y + r.h, r.y + r.h - b, r.y + b, r.y};  // top to bottom
  int sx[4] = {0, pb, s.width - pb, s.width};
  int sy[4] = {0, pb, s.height - pb, s.height};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      SDL_Rect src{frame.rect.x + sx[i], frame.rect.y + sy[j], sx[i + 1] - sx[i],
                   sy[j + 1] - sy[j]};
      // Since ys runs from top to bottom while y points up, the next entry is the lower edge of
      // this slice.
      LogicalRect d{xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]};
      // Middle slices can shrink to nothing when the borders meet, and these are skipped.
      if (src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0)
        batch_.quad(s.texture, blend, src, toSdl(d), t);
    }
}

// The casts are unchecked, so the kind must match the real type of the component.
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
  const Look* look = image.picture.empty() ? nullptr : watch_.lookFor(image.object());
  // A look whose picture can't be found falls through to the image's own picture, and after that
  // to a plain rectangle.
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
  // The first match wins: a disabled button ignores press and hover, and a pressed one ignores
  // hover.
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
  // Disabling can lower the alpha but not raise it, so a colour with alpha 100 stays at 100 and
  // doesn't become 160.
  base.a = std::min(base.a, alpha);
  fill(r, base);
  Rgba edge = shade(base, 0.6f);
  // The edge is 5 percent of the shorter side and at least 2: a button of 200 by 60 gets 3.
  outline(r, edge, std::max(2.0f, std::min(r.w, r.h) * 0.05f));
}

void Renderer::drawHealthBar(const Slider& s, const LogicalRect& r) {
  // A frame, a dark track and a fill that turns from green to red as it empties.
  float f = std::clamp(s.fill(), 0.0f, 1.0f);
  fill(r, {16, 18, 24, 255});
  // The inset size stops at zero, so a bar smaller than its frame never gets a negative track.
  LogicalRect in{r.x + 3, r.y + 3, std::max(0.0f, r.w - 6), std::max(0.0f, r.h - 6)};
  fill(in, {58, 26, 30, 255});
  Rgba red{214, 48, 40, 255}, yellow{236, 200, 52, 255}, green{86, 200, 72, 255};
  // Each half of the range has its own blend. A fill of 0.25 lies midway between red and yellow,
  // and 0.75 midway between yellow and green.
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
  // The minimum sizes keep a low slider visible. At a height of 40 the track is 10 high and the
  // handle 18 by 36.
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
    // Text 300 wide in 180 of room starts its source at 120, so the first 120 pixels are cut off.
    SDL_Rect src{t.width - static_cast<int>(w), 0, static_cast<int>(w), t.height};
    float y = r.y + (r.h - t.height) / 2;
    copy(t.texture, &src,
         toSdl({r.x + pad, y, static_cast<float>(src.w), static_cast<float>(t.height)}));
    // With a placeholder showing, the cursor stays at the left padding, where the first typed
    // letter will go.
    if (!empty) textRight = r.x + pad + src.w;
  }
  // Counted in world frames, the cursor shows for 30 and hides for 30.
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
  // Centred text wider than its rectangle sticks out equally on both sides: 300 in 200 starts 50
  // to the left of it.
  float x = style.align == 0 ? r.x : style.align == 2 ? r.x + r.w - w : r.x + (r.w - w) / 2;
  float y = r.y + (r.h - h) / 2;
  // A soft dark shadow keeps light text readable over a light sky or snow.
  SDL_Rect whole{0, 0, t.width, t.height};
  batch_.quad(t.texture, true, whole, toSdl({x + 2, y + 2, w, h}), kTextShadow);
  copy(t.texture, nullptr, toSdl({x, y, w, h}));
}

}  // namespace horde::frontend
