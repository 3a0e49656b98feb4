// The world's side of a frame: the sky or the camera's background, the
// backdrop layers, the sprites by sorting order (animated, tiled, flashed when
// hit, blinking before they expire) and the effects over them, batched by
// atlas page, then the controls.
#include "frontend/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontend/animator.h"
#include "frontend/lettering.h"
#include "frontend/logical_scale.h"

namespace horde::frontend {
namespace {

// Logical pixels of a strip of the band under a backdrop layer.
constexpr float kBandStrip = 16;

}  // namespace

// The SDL rectangle starts at the top edge, so the height is subtracted too: y = 100 with h = 50
// becomes 720 - 100 - 50 = 570.
SDL_FRect toSdl(const LogicalRect& r) { return {r.x, kLogicalHeight - r.y - r.h, r.w, r.h}; }

Renderer::Renderer(SDL_Renderer* renderer, SpriteBank& sprites, Fonts& fonts)
    : r_(renderer),
      sprites_(sprites),
      fonts_(fonts),
      text_(
          [this](const std::string& text, const TextStyle& style) {
            TextTexture t = fonts_.render(r_, text, style, batch_.software());
            if (t.pixels) batch_.addPage(t.texture, t.pixels);
            return t;
          },
          [this](TextTexture& t) {
            if (t.texture) {
              batch_.removePage(t.texture);
              SDL_DestroyTexture(t.texture);
            }
            if (t.pixels) SDL_FreeSurface(t.pixels);
            t = {};
          }),
      lettering_(letteringTextures(renderer, fonts)),
      watch_(sprites.dressing()),
      effects_(sprites),
      batch_(renderer),
      white_(sprites.lookup("fx_dot")) {
  for (const auto& [texture, pixels] : sprites.pagePixels()) batch_.addPage(texture, pixels);
  pageListener_ =
      sprites.listen({[this](SDL_Texture* t, SDL_Surface* pixels) { batch_.addPage(t, pixels); },
                      [this](SDL_Texture* t) { batch_.removePage(t); }});
}

Renderer::~Renderer() {
  sprites_.unlisten(pageListener_);
  text_.clear();  // while the batch that knows their pixels lives
}

void Renderer::fill(const LogicalRect& r, Rgba c) {
  // A plain rectangle is the white picture tinted, so it joins the batch.
  if (white_) {
    batch_.quad(white_->texture, c.a < 255, white_->frames[0].rect, toSdl(r), c);
    return;
  }
  batch_.flush();
  LogicalScale scaled(r_, batch_.screen());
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

void Renderer::draw(World& world, const Letterbox& screen, SDL_Surface* pixels) {
  observe(world);
  batch_.setScreen(screen, pixels);
  ScreenClip clip(r_, screen);
  WorldView base = WorldView::of(world);
  // What travels with the camera (the backdrop behind it) stays with the
  // view where the view is kept from following the camera.
  WorldView own = WorldView::camera(world, &camera_);
  cameraShift_ = {base.centre().x - own.centre().x, base.centre().y - own.centre().y};
  Vec2 push = effects_.shake(watch_.now());
  view_ = WorldView({base.centre().x + push.x, base.centre().y + push.y},
                    kLogicalHeight / 2.0f / base.pixelsPerUnit());
  batch_.resetCounts();
  drawSky(world);
  drawLayers();
  drawSprites(world);
  effects_.drawWorld(batch_, view_, watch_.now());
  if (sprites_.dressing().sceneOf(watch_.sceneName()).weather == "snow")
    effects_.drawSnow(batch_, watch_.now());
  batch_.flush();
  batchCalls_ = batch_.calls();
  batchQuads_ = batch_.quads();
  {
    LogicalScale scaled(r_, screen);
    effects_.drawHurt(r_, watch_.now());
  }
  for (const UiElement& e : uiElements(world, view_)) drawElement(e, world);
  batch_.flush();
}

void Renderer::drawSky(World& world) {
  const SceneDressing& scene = sprites_.dressing().sceneOf(watch_.sceneName());
  if (!backdropKept_ || backdropScene_ != watch_.sceneName()) {
    // A new scene: the backdrop pages of the last one go, its own are made.
    std::vector<std::string> shown{scene.sky};
    for (const BackdropLayer& layer : scene.layers) shown.push_back(layer.picture);
    sprites_.keepOnly(shown);
    backdropScene_ = watch_.sceneName();
    backdropKept_ = true;
  }
  const SpriteTexture* sky = scene.sky.empty() ? nullptr : sprites_.lookup(scene.sky);
  if (!sky) {
    Rgba background{30, 36, 48, 255};
    for (SceneObject* o : world.objects())
      if (o->activeInHierarchy())
        if (const Camera* c = o->get<Camera>()) {
          background = rgbaOf(c->background);
          break;
        }
    // The logical screen only: the bars beside it are the window's.
    batch_.flush();
    LogicalScale scaled(r_, batch_.screen());
    SDL_FRect whole{0, 0, kLogicalWidth, kLogicalHeight};
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, background.r, background.g, background.b, background.a);
    SDL_RenderFillRectF(r_, &whole);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    return;
  }
  // Opaque, so nothing is blended; it drifts slowly as the camera moves and
  // repeats sideways.
  const SpriteFrame& f = sky->frames[0];
  float w = kLogicalWidth;
  float shift = std::fmod(view_.centre().x * view_.pixelsPerUnit() * kSkyRate, w);
  if (shift < 0) shift += w;
  batch_.quad(sky->texture, !f.opaque, f.rect, {-shift, 0, w, kLogicalHeight}, kWhite);
  if (shift > 0)
    batch_.quad(sky->texture, !f.opaque, f.rect, {w - shift, 0, w, kLogicalHeight}, kWhite);
}

void Renderer::drawLayers() {
  // Each layer repeats sideways every picture width and moves its rate of the
  // view's move; the whole picture is drawn each time (the screen clips it),
  // so a layer keeps one scaled copy however far the view has gone.
  const float ppu = view_.pixelsPerUnit();
  for (const BackdropLayer& layer : sprites_.dressing().sceneOf(watch_.sceneName()).layers) {
    const SpriteTexture* tex = sprites_.lookup(layer.picture);
    if (!tex) continue;
    const SpriteFrame& f = tex->frames[0];
    float w = static_cast<float>(tex->width) * kLayerPixel,
          h = static_cast<float>(tex->height) * kLayerPixel;
    float shift = std::fmod(view_.centre().x * ppu * layer.rate, w);
    if (shift < 0) shift += w;
    // The lowest row reaches down to the screen's bottom: unblended where it
    // is solid (it mostly lies behind the ground), not at all where it is clear.
    RowCover below = layer.bottom > 0 ? lowestRow(*tex) : RowCover::Clear;
    SDL_Rect row{f.rect.x, f.rect.y + f.rect.h - 1, f.rect.w, 1};
    for (float x = -shift; x < kLogicalWidth; x += w) {
      batch_.quad(tex->texture, !f.opaque, f.rect, toSdl({x, layer.bottom, w, h}), kWhite);
      // In strips of one height, so the software renderer keeps one small
      // ready copy of the drawn-out row rather than one the band's size.
      if (below != RowCover::Clear)
        for (float y = 0; y < layer.bottom; y += kBandStrip)
          batch_.quad(tex->texture, below == RowCover::Partly, row,
                      toSdl({x, y, w, std::min(kBandStrip, layer.bottom - y)}), kWhite);
    }
  }
}

Renderer::RowCover Renderer::lowestRow(const SpriteTexture& tex) {
  auto known = lowestRows_.find(&tex);
  if (known != lowestRows_.end()) return known->second;
  RowCover cover = RowCover::Partly;
  const SDL_Rect& r = tex.frames[0].rect;
  for (const auto& [texture, page] : sprites_.pagePixels()) {
    if (texture != tex.texture) continue;
    const auto* line = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(page->pixels) +
                                                       (r.y + r.h - 1) * page->pitch);
    int clear = 0, solid = 0;
    for (int x = r.x; x < r.x + r.w; ++x) {
      clear += line[x] >> 24 == 0;
      solid += line[x] >> 24 == 255;
    }
    cover = clear == r.w ? RowCover::Clear : solid == r.w ? RowCover::Solid : RowCover::Partly;
  }
  lowestRows_.emplace(&tex, cover);
  return cover;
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
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.sprite->sortingOrder < b.sprite->sortingOrder;
  });
  for (const Item& item : items) {
    const Look* look = item.watched->look;
    if (look && look->hidden) continue;
    if (!Effects::shownWhileExpiring(*item.watched, watch_.now())) continue;
    const std::string& name =
        look && !look->picture.empty() ? look->picture : item.sprite->picture.name;
    const SpriteTexture* tex = sprites_.find(name);
    if (!tex) continue;
    Rgba tint =
        look && !look->picture.empty() ? look->color.value_or(kWhite) : rgbaOf(item.sprite->color);
    float flash = effects_.hitFlash(*item.watched, watch_.now());
    if (flash > 0) tint = mix(tint, {255, 140, 140, tint.a}, flash);
    drawSprite(*tex, *item.object, *item.sprite, item.watched, tint);
  }
}

Vec2 Renderer::drawnCentre(const SceneObject& o) const {
  Vec2 at = o.position().xy();
  for (const SceneObject* up = o.parent(); up && camera_; up = up->parent())
    if (up == camera_) {
      at = at + cameraShift_;
      break;
    }
  return view_.toLogical(at);
}

void Renderer::drawSprite(const SpriteTexture& tex, const SceneObject& o, const SpriteRenderer& s,
                          const Watched* w, Rgba tint) {
  float ppu = view_.pixelsPerUnit();
  Vec3 scale = o.scale();
  float ww = std::fabs(s.size.x * scale.x), wh = std::fabs(s.size.y * scale.y);
  float pw = ww * ppu, ph = wh * ppu;
  Vec2 c = drawnCentre(o);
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
    float angle = -o.rotation();
    float cs = 1, sn = 0, cx = 0, cy = 0;
    if (angle != 0) {
      float a = angle * 0.017453292f;
      cs = std::cos(a);
      sn = std::sin(a);
      SDL_FRect whole = toSdl({left, bottom, pw, ph});
      cx = whole.x + whole.w / 2;
      cy = whole.y + whole.h / 2;
    }
    // Only the tiles on screen, however large the area and however it is
    // turned: the screen's corners turned back about the area's centre give
    // the part of the unturned area that can show (screen coordinates, y down).
    float qx0 = 0, qy0 = 0, qx1 = static_cast<float>(kLogicalWidth),
          qy1 = static_cast<float>(kLogicalHeight);
    if (angle != 0) {
      qx0 = qy0 = std::numeric_limits<float>::max();
      qx1 = qy1 = -std::numeric_limits<float>::max();
      for (float px : {0.0f, static_cast<float>(kLogicalWidth)})
        for (float py : {0.0f, static_cast<float>(kLogicalHeight)}) {
          float dx = px - cx, dy = py - cy;
          float qx = cx + dx * cs + dy * sn, qy = cy - dx * sn + dy * cs;
          qx0 = std::min(qx0, qx), qx1 = std::max(qx1, qx);
          qy0 = std::min(qy0, qy), qy1 = std::max(qy1, qy);
        }
    }
    // Tile i spans [i * tw, (i + 1) * tw) from the left (rows: from the bottom).
    auto tiles = [](double lo, double hi, float step, float length) {
      double count = std::ceil((static_cast<double>(length) - 0.01) / step);
      double first = std::max(0.0, std::floor(lo / step));
      double last = std::min(count - 1, std::floor(hi / step));
      return std::pair<int64_t, int64_t>{
          static_cast<int64_t>(first),
          last < first ? static_cast<int64_t>(first) - 1 : static_cast<int64_t>(last)};
    };
    auto [i0, i1] = tiles(qx0 - left - tw, qx1 - left, tw, pw);
    float top = kLogicalHeight - bottom;  // the area's bottom edge, in screen coordinates
    auto [j0, j1] = tiles(top - qy1 - th, top - qy0, th, ph);
    for (int64_t j = j0; j <= j1; ++j)
      for (int64_t i = i0; i <= i1; ++i) {
        float x = static_cast<float>(i) * tw, y = static_cast<float>(j) * th;
        float cw = std::min(tw, pw - x), ch = std::min(th, ph - y);
        int sh = static_cast<int>(std::ceil(tex.height * ch / th));
        SDL_Rect src{frame.x, frame.y + tex.height - sh,
                     static_cast<int>(std::ceil(tex.width * cw / tw)), sh};
        SDL_FRect dst = toSdl({left + x, bottom + y, cw, ch});
        if (angle != 0) {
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
  bool mirror = pose.mirrored != (s.flipX != (scale.x < 0));
  const SDL_Rect& src = mirror ? pose.frame->mirrored : pose.frame->rect;
  SDL_FRect dst = toSdl({c.x - pw / 2, c.y - ph / 2 + pose.lift * ppu, pw, ph});
  if (scale.y < 0) {  // upside down: the rows read bottom first
    SDL_Rect flipped = src;
    flipped.y += flipped.h;
    flipped.h = -flipped.h;
    batch_.quad(tex.texture, true, flipped, dst, tint, -o.rotation());
    return;
  }
  bool blend = !pose.frame->opaque || tint.a < 255;
  batch_.quad(tex.texture, blend, src, dst, tint, -o.rotation());
}

}  // namespace horde::frontend
