// Sprites drawn in as few calls and as little pixel work as the renderer
// allows. On a GPU renderer, quads that share a texture and blend mode go to
// SDL_RenderGeometry together, each carrying its tint in its vertices (no
// colour-mod call per sprite). SDL's software renderer turns such quads back
// into scaled, tinted blits, which cost most of a frame; there an upright
// sprite is drawn from a copy already scaled to its size and tinted (made
// once, kept while it is used), so each frame only blends it unscaled.
// Quads are given on the logical screen and drawn where the letterbox puts
// it on the output, at the output's own size: nothing is scaled twice.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "frontend/color.h"
#include "frontend/letterbox.h"

namespace horde::frontend {

class SpriteBatch {
 public:
  explicit SpriteBatch(SDL_Renderer* renderer);
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Whether the output is drawn by SDL's software renderer (which the ready
  // copies are for).
  bool software() const { return software_; }
  // The pixels of an atlas page (or a text's), for the software renderer's
  // ready copies.
  void addPage(SDL_Texture* texture, SDL_Surface* pixels) { pages_[texture] = pixels; }
  // The page is going: what was gathered is drawn, its ready copies freed.
  void removePage(SDL_Texture* texture);

  // Where the logical screen lies on the output (default: the output is the
  // logical screen). Flushes what was gathered. `pixels`: the output's own
  // surface, where the software renderer draws on one the caller owns; then
  // ready copies are blitted straight onto it, those with transparent parts
  // run-length encoded (clear runs skipped, solid ones copied).
  void setScreen(const Letterbox& screen, SDL_Surface* pixels = nullptr);
  const Letterbox& screen() const { return screen_; }

  // `src` in texture pixels over `dst` on the logical screen (y down); with
  // `angle` (degrees, clockwise on screen) turned about the centre of `dst`.
  void quad(SDL_Texture* texture, bool blend, const SDL_Rect& src, const SDL_FRect& dst, Rgba tint,
            float angle = 0);
  // Draws what was gathered; needed before anything else is drawn.
  void flush();
  // After a frame: ready copies not used for a while are freed.
  void endFrame();

  // Draw calls and quads since the last resetCounts.
  int calls() const { return calls_; }
  int quads() const { return quads_; }
  void resetCounts() { calls_ = quads_ = 0; }

 private:
  struct Key {
    SDL_Surface* page;
    SDL_Rect src;
    int w, h;
    uint32_t tint;
    bool blend;
    bool direct;  // a surface to blit onto the output's pixels, else a texture
    friend bool operator==(const Key& a, const Key& b) {
      return a.page == b.page && a.src.x == b.src.x && a.src.y == b.src.y && a.src.w == b.src.w &&
             a.src.h == b.src.h && a.w == b.w && a.h == b.h && a.tint == b.tint &&
             a.blend == b.blend && a.direct == b.direct;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Ready {
    SDL_Texture* texture;
    SDL_Surface* surface;
    uint64_t used;
  };
  const Ready* ready(const Key& key);
  static void release(const Ready& r);
  // Before blitting onto the output's pixels: what SDL has queued drawn,
  // and its clip taken.
  void syncPixels();
  bool clipToOutput(SDL_Rect& from, SDL_Rect& at) const;

  SDL_Renderer* r_;
  Letterbox screen_;
  int outputW_ = 0, outputH_ = 0;                   // the output's size, in its pixels
  Uint32 outputFormat_ = SDL_PIXELFORMAT_ARGB8888;  // the render target's, where known
  SDL_Surface* pixels_ = nullptr;                   // the output's, drawn on directly
  bool synced_ = false;                             // nothing queued since the last sync
  bool software_ = false;
  SDL_Texture* texture_ = nullptr;
  bool blend_ = true;
  float invW_ = 1, invH_ = 1;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::map<SDL_Texture*, SDL_Surface*> pages_;
  std::unordered_map<Key, Ready, KeyHash> ready_;
  uint64_t frame_ = 0;
  int calls_ = 0, quads_ = 0;
};

}  // namespace horde::frontend
