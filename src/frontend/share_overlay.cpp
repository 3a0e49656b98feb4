/*
 * Paints the save button, the replay bar and the notice, in that order, over whatever the current
 * render target holds. Each piece is built from filled rectangles and from text textures cached by
 * string and size. Drawing a text marks its cache entry as used, and the end of draw() destroys
 * the entries left unmarked, so the helpers rely on being called from within draw().
 */
#include "frontend/share_overlay.h"

#include <algorithm>
#include <cstdio>

#include "frontend/renderer.h"
#include "frontend/share_button.h"

namespace horde::frontend {
namespace {

constexpr SDL_Color kBarBack{16, 20, 28, 210};
constexpr SDL_Color kPart{52, 62, 80, 255};
constexpr SDL_Color kTrack{27, 34, 48, 255};
constexpr SDL_Color kPlayed{95, 168, 232, 255};
constexpr SDL_Color kHandle{232, 238, 244, 255};
constexpr SDL_Color kButton{200, 160, 64, 255};
constexpr SDL_Color kButtonHeld{160, 124, 44, 255};
constexpr SDL_Color kFocusRing{255, 214, 10, 255};
constexpr SDL_Color kNoticeBack{16, 20, 28, 220};

std::string speedText(float factor) {
  char s[16];
  // Below 1 two significant digits are kept, so 0.25 reads "0.25x"; from 1 up no decimals are
  // shown, so 2 reads "2x".
  std::snprintf(s, sizeof s, factor < 1 ? "%.2gx" : "%.0fx", static_cast<double>(factor));
  return s;
}

}  // namespace

ShareOverlay::~ShareOverlay() {
  for (auto& [key, c] : texts_)
    if (c.texture.texture) SDL_DestroyTexture(c.texture.texture);
}

void ShareOverlay::fill(const LogicalRect& r, SDL_Color c) {
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  SDL_FRect d = toSdl(r);
  SDL_RenderFillRectF(r_, &d);
}

void ShareOverlay::text(const std::string& s, int size, const LogicalRect& r, bool left) {
  // The text is rendered only when its entry is new. An entry that got no texture stays cached
  // too, so a failed text is not tried again while it keeps being drawn.
  auto [it, made] = texts_.try_emplace({s, size});
  Cached& c = it->second;
  if (made) {
    TextStyle style;
    style.size = size;
    style.color = {255, 255, 255, 255};
    c.texture = fonts_.render(r_, s, style);
  }
  c.used = true;
  if (!c.texture.texture) return;
  float w = static_cast<float>(c.texture.width), h = static_cast<float>(c.texture.height);
  float x = left ? r.x : r.x + (r.w - w) / 2;
  SDL_FRect d = toSdl({x, r.y + (r.h - h) / 2, w, h});
  SDL_RenderCopyF(r_, c.texture.texture, nullptr, &d);
}

void ShareOverlay::drawBar(const Replay& replay, uint64_t frame) {
  ReplayBarLayout l;
  fill(l.bar, kBarBack);
  fill(l.playPause, kPart);
  LogicalRect p = l.playPause;
  if (replay.playing) {  // two bars: pause
    fill({p.x + 13, p.y + 9, 5, 18}, kHandle);
    fill({p.x + 22, p.y + 9, 5, 18}, kHandle);
  } else {  // a triangle of steps: play
    // Each step is 2 shorter and starts 1 further along y, so all stay centred on p.y + 18: the
    // first spans 9 to 27, the last 17 to 19.
    for (int i = 0; i < 9; ++i)
      fill({p.x + 14 + i * 1.6f, p.y + 9 + i, 1.6f, 18 - 2.0f * i}, kHandle);
  }
  fill(l.slower, kPart);
  text("-", 22, l.slower);
  text(speedText(replay.factor()), 16, l.speedText);
  fill(l.faster, kPart);
  text("+", 22, l.faster);
  LogicalRect t = l.track;
  LogicalRect line{t.x, t.y + t.h / 2 - 3, t.w, 6};
  fill(line, kTrack);
  // The played share: frame 150 of 600 gives 0.25. An empty replay counts as fully played, which
  // avoids dividing by zero, and a frame past the end stays at 1.
  float k = replay.end == 0
                ? 1.0f
                : std::min(1.0f, static_cast<float>(frame) / static_cast<float>(replay.end));
  fill({line.x, line.y, line.w * k, line.h}, kPlayed);
  fill({t.x + t.w * k - 4, t.y + 6, 8, t.h - 12}, kHandle);
  char at[48];
  std::snprintf(at, sizeof at, "%llu/%llu", static_cast<unsigned long long>(frame),
                static_cast<unsigned long long>(replay.end));
  text(at, 14, l.frameText, true);
}

void ShareOverlay::drawButton(const ShareView& v) {
  const LogicalRect& r = *v.button;
  // The ring is a larger filled rectangle, so it has to come before the button, which leaves a rim
  // of 5 showing.
  if (v.buttonFocused) fill({r.x - 5, r.y - 5, r.w + 10, r.h + 10}, kFocusRing);
  fill(r, v.buttonHeld ? kButtonHeld : kButton);
  text(shareButtonCaption(v.language), 20, r);
  if (!v.keyHints) return;
  LogicalRect badge{r.x + r.w - 31, r.y + r.h - 19, 28, 16};
  fill(badge, kBarBack);
  text(kSaveRunKey, 12, badge);
}

void ShareOverlay::draw(const ShareView& v) {
  // The translucent backs need blending; without it their alpha would not let the game show
  // through.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  if (v.button) drawButton(v);
  if (v.replay) drawBar(*v.replay, v.frame);
  if (!v.notice.empty()) {
    LogicalRect n{40, 640, 1200, 34};
    fill(n, kNoticeBack);
    text(v.notice, 16, n);
  }
  // The replay's frame counter makes a new string whenever the frame changes, so without this
  // sweep the textures would pile up. Clearing the mark makes each survivor prove its use again in
  // the next draw.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (!it->second.used) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = texts_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace horde::frontend
