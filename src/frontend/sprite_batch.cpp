#include "frontend/sprite_batch.h"

#include <cmath>
#include <utility>

namespace horde::frontend {
namespace {

constexpr uint64_t kKeepFrames = 180;  // a ready copy unused this long is freed
// Ready copies up to a screen and a quarter (a sky, a backdrop layer, a
// pixel wider than the screen where it is cut); a larger one would cost
// more memory than its blit saves, and is scaled as drawn.
constexpr float kMaxReadyScreens = 1.25f;

}  // namespace

size_t SpriteBatch::KeyHash::operator()(const Key& k) const {
  uint64_t h = reinterpret_cast<uintptr_t>(k.page);
  for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.w, k.h, static_cast<int>(k.tint),
                static_cast<int>(k.blend) | static_cast<int>(k.direct) << 1})
    h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
  return static_cast<size_t>(h);
}

SpriteBatch::SpriteBatch(SDL_Renderer* renderer) : r_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SpriteBatch::~SpriteBatch() {
  for (auto& [key, r] : ready_) release(r);
}

void SpriteBatch::release(const Ready& r) {
  if (r.texture) SDL_DestroyTexture(r.texture);
  if (r.surface) SDL_FreeSurface(r.surface);
}

const SpriteBatch::Ready* SpriteBatch::ready(const Key& key) {
  auto it = ready_.find(key);
  if (it != ready_.end()) {
    it->second.used = frame_;
    return &it->second;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_Surface* page = key.page;
  SDL_SetSurfaceBlendMode(page, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(page, key.tint >> 24, (key.tint >> 16) & 255, (key.tint >> 8) & 255);
  SDL_SetSurfaceAlphaMod(page, key.tint & 255);
  SDL_Rect src = key.src, whole{0, 0, key.w, key.h};
  SDL_BlitScaled(page, &src, out, &whole);
  if (key.direct) {
    SDL_Surface* made = out;
    if (!key.blend) {  // in the output's own format: its rows copied as they are
      made = SDL_ConvertSurface(out, pixels_->format, 0);
      SDL_FreeSurface(out);
      if (!made) return nullptr;
      SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_NONE);
    } else {
      SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceRLE(made, 1);
    }
    return &(ready_[key] = {nullptr, made, frame_});
  }
  SDL_Texture* t = nullptr;
  if (!key.blend && outputFormat_ != SDL_PIXELFORMAT_ARGB8888) {
    // Opaque, in the output's own format: each frame copies its rows as they are.
    if (SDL_Surface* same = SDL_ConvertSurfaceFormat(out, outputFormat_, 0)) {
      t = SDL_CreateTexture(r_, outputFormat_, SDL_TEXTUREACCESS_STATIC, key.w, key.h);
      if (t && SDL_UpdateTexture(t, nullptr, same->pixels, same->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
      }
      SDL_FreeSurface(same);
    }
  }
  if (!t) t = SDL_CreateTextureFromSurface(r_, out);
  SDL_FreeSurface(out);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, key.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return &(ready_[key] = {t, nullptr, frame_});
}

void SpriteBatch::syncPixels() {
  if (!indices_.empty()) flush();
  if (synced_) return;
  SDL_RenderFlush(r_);
  SDL_Rect clip;
  if (SDL_RenderIsClipEnabled(r_) == SDL_TRUE) {
    SDL_RenderGetClipRect(r_, &clip);
    SDL_SetClipRect(pixels_, &clip);
  } else {
    SDL_SetClipRect(pixels_, nullptr);
  }
  synced_ = true;
}

void SpriteBatch::removePage(SDL_Texture* texture) {
  if (texture_ == texture) flush();
  auto page = pages_.find(texture);
  if (page == pages_.end()) return;
  std::erase_if(ready_, [&](auto& entry) {
    if (entry.first.page != page->second) return false;
    release(entry.second);
    return true;
  });
  pages_.erase(page);
}

void SpriteBatch::setScreen(const Letterbox& screen, SDL_Surface* pixels) {
  flush();
  screen_ = screen;
  pixels_ = software_ ? pixels : nullptr;
  if (SDL_GetRendererOutputSize(r_, &outputW_, &outputH_) != 0) outputW_ = outputH_ = 0;
  outputFormat_ = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Texture* target = SDL_GetRenderTarget(r_))
    SDL_QueryTexture(target, &outputFormat_, nullptr, nullptr, nullptr);
}

namespace {

// The part [from, from + count) of `length` source pixels, drawn over
// [at, at + size) output pixels, that reaches [0, limit): whole source
// pixels, and the output span they cover. False when none does.
bool clipSpan(int& from, int& count, int& at, int& size, int limit) {
  if (at >= 0 && at + size <= limit) return true;
  double per = static_cast<double>(size) / count;  // output pixels a source pixel
  int first = std::max(0, static_cast<int>(std::floor(-at / per)));
  int last = std::min(count, static_cast<int>(std::ceil((limit - at) / per)));
  if (last <= first) return false;
  int start = at + static_cast<int>(std::lround(first * per));
  int end = at + static_cast<int>(std::lround(last * per));
  from += first;
  count = last - first;
  at = start;
  size = end - start;
  return size > 0;
}

}  // namespace

bool SpriteBatch::clipToOutput(SDL_Rect& from, SDL_Rect& at) const {
  if (outputW_ <= 0 || outputH_ <= 0) return true;
  return clipSpan(from.x, from.w, at.x, at.w, outputW_) &&
         clipSpan(from.y, from.h, at.y, at.h, outputH_);
}

void SpriteBatch::quad(SDL_Texture* texture, bool blend, const SDL_Rect& src,
                       const SDL_FRect& logical, Rgba tint, float angle) {
  ++quads_;
  float k = screen_.scale();
  SDL_FRect dst{screen_.left() + logical.x * k, screen_.top() + logical.y * k, logical.w * k,
                logical.h * k};
  // Drawn at its own size (text made at the output's scale): copied, not scaled.
  if (std::fabs(dst.w - static_cast<float>(src.w)) < 0.01f) dst.w = static_cast<float>(src.w);
  if (std::fabs(dst.h - static_cast<float>(src.h)) < 0.01f) dst.h = static_cast<float>(src.h);
  if (software_ && angle == 0 && src.h > 0) {
    auto page = pages_.find(texture);
    if (page != pages_.end()) {
      int l = static_cast<int>(std::lround(dst.x)), t = static_cast<int>(std::lround(dst.y));
      int w = static_cast<int>(std::lround(dst.x + dst.w)) - l;
      int h = static_cast<int>(std::lround(dst.y + dst.h)) - t;
      if (w <= 0 || h <= 0) return;
      if (static_cast<float>(w) * static_cast<float>(h) <=
          kMaxReadyScreens * screen_.width() * screen_.height()) {
        uint32_t packed = static_cast<uint32_t>(tint.r) << 24 |
                          static_cast<uint32_t>(tint.g) << 16 | static_cast<uint32_t>(tint.b) << 8 |
                          tint.a;
        if (const Ready* copy =
                ready({page->second, src, w, h, packed, blend, pixels_ != nullptr})) {
          SDL_Rect at{l, t, w, h};
          if (copy->surface) {
            syncPixels();
            SDL_BlitSurface(copy->surface, nullptr, pixels_, &at);
          } else {
            flush();
            SDL_RenderCopy(r_, copy->texture, nullptr, &at);
          }
          ++calls_;
          return;
        }
      }
      // Too large to keep ready: one scaled, tinted blit from the atlas,
      // not two triangles rasterised.
      flush();
      SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(texture, tint.a);
      SDL_Rect from = src, at{l, t, w, h};
      // Only the source columns and rows that reach the output: SDL scales
      // a picture that crosses the output's edge into a whole temporary copy.
      if (clipToOutput(from, at)) SDL_RenderCopy(r_, texture, &from, &at);
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      ++calls_;
      return;
    }
  }
  if (texture != texture_ || blend != blend_) {
    flush();
    texture_ = texture;
    blend_ = blend;
    int w = 1, h = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    invW_ = 1.0f / static_cast<float>(w);
    invH_ = 1.0f / static_cast<float>(h);
  }
  SDL_Color c{tint.r, tint.g, tint.b, tint.a};
  float u0 = static_cast<float>(src.x) * invW_, u1 = static_cast<float>(src.x + src.w) * invW_;
  float v0 = static_cast<float>(src.y) * invH_, v1 = static_cast<float>(src.y + src.h) * invH_;
  int base = static_cast<int>(vertices_.size());
  if (angle == 0) {
    // Edges on whole pixels, so tiles and slices that meet leave no seam.
    float l = std::round(dst.x), t = std::round(dst.y);
    float r = std::round(dst.x + dst.w), b = std::round(dst.y + dst.h);
    vertices_.push_back({{l, t}, c, {u0, v0}});
    vertices_.push_back({{r, t}, c, {u1, v0}});
    vertices_.push_back({{r, b}, c, {u1, v1}});
    vertices_.push_back({{l, b}, c, {u0, v1}});
  } else {
    float a = angle * 0.017453292f, cs = std::cos(a), sn = std::sin(a);
    float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2, hw = dst.w / 2, hh = dst.h / 2;
    auto at = [&](float x, float y) {
      return SDL_FPoint{cx + x * cs - y * sn, cy + x * sn + y * cs};
    };
    vertices_.push_back({at(-hw, -hh), c, {u0, v0}});
    vertices_.push_back({at(hw, -hh), c, {u1, v0}});
    vertices_.push_back({at(hw, hh), c, {u1, v1}});
    vertices_.push_back({at(-hw, hh), c, {u0, v1}});
  }
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SpriteBatch::flush() {
  // Drawn, the texture may go: one made later at the same address must not be
  // taken for it (its size gives the texture coordinates of every quad).
  SDL_Texture* texture = std::exchange(texture_, nullptr);
  synced_ = false;  // whatever is drawn next may come before a blit onto the pixels
  if (indices_.empty()) return;
  SDL_BlendMode mode = blend_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  SDL_BlendMode now;
  if (SDL_GetTextureBlendMode(texture, &now) == 0 && now != mode)
    SDL_SetTextureBlendMode(texture, mode);
  SDL_RenderGeometry(r_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++calls_;
  vertices_.clear();
  indices_.clear();
}

void SpriteBatch::endFrame() {
  ++frame_;
  std::erase_if(ready_, [&](auto& entry) {
    if (frame_ - entry.second.used <= kKeepFrames) return false;
    release(entry.second);
    return true;
  });
}

}  // namespace horde::frontend
