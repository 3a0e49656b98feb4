/*
 * Watches the world for scene changes and draws a timed effect over its frames: a held picture
 * fading under red, or a sliding banner. observe() compares the active scene and last load with
 * those it saw before, picks the moment and notes its start frame; draw(), deathBeat(), banner()
 * and playing() then derive everything from the world frames passed since. draw() also records
 * which scene reached the screen, and observe() needs that to know whether the frame it is given
 * still shows the scene just left.
 */
#include "frontend/moments.h"

#include <algorithm>
#include <cmath>

#include "frontend/logical_scale.h"
#include "game/progress/progress_keys.h"

namespace horde::frontend {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// The death beat: the level's last frame held under a rising red flash,
// then faded into the defeat scene.
constexpr double kHoldSeconds = 0.35;
// With the hold before it the beat lasts 0.35 + 0.75 = 1.1 seconds, or 66 world frames.
constexpr double kFadeSeconds = 0.75;
constexpr Rgba kDeathRed{150, 0, 0, 255};
constexpr uint8_t kDeathRedMost = 120;
// The banner: in, held, out.
constexpr double kBannerIn = 0.3, kBannerHeld = 2.2, kBannerOut = 0.6;
constexpr int kBannerSize = 54;
constexpr Rgba kBannerText{255, 214, 90, 255};
constexpr Rgba kBannerBand{14, 12, 20, 210};
constexpr Rgba kBannerEdge{255, 196, 60, 255};
constexpr float kBannerHeight = 110;
constexpr float kBannerCentre = 420;  // logical pixels from the top: under a room's instructions

bool listed(const std::vector<std::string>& scenes, const std::string& name) {
  return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

// Blends only because draw() sets the renderer's blend mode first; the colour's alpha counts for
// nothing without it.
void fill(SDL_Renderer* r, const SDL_FRect& rect, Rgba c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r, &rect);
}

}  // namespace

// Fonts and the dressing's moments are kept by reference, so both must outlive this object.
Moments::Moments(SDL_Renderer* renderer, Fonts& fonts, const Dressing& dressing)
    : r_(renderer), fonts_(fonts), data_(dressing.moments()) {}

// Must run while the renderer still exists: SDL frees a renderer's textures along with it, which
// would leave these pointers dangling.
Moments::~Moments() {
  if (held_) SDL_DestroyTexture(held_);
  if (bannerTexture_.texture) SDL_DestroyTexture(bannerTexture_.texture);
}

// Time is counted in world frames, not by the clock: 30 frames after the start gives 0.5. The
// subtraction is unsigned, so the world's frame must not be below startFrame_.
double Moments::since(const World& world) const {
  return static_cast<double>(world.frame() - startFrame_) * kFrameSeconds;
}

void Moments::observe(World& world, const ScreenOutput& frame) {
  const std::string& now = world.scenes().activeName();
  const auto& loads = world.log().loads;
  uint64_t loadFrame = 0;  // of the last load that happened (a refused one changes nothing)
  for (auto it = loads.rbegin(); it != loads.rend(); ++it)
    if (!it->ignored) {
      loadFrame = it->frame;
      break;
    }
  // The load's frame is compared as well as the name, so reloading the same scene counts as a
  // change. The first scene seen never does.
  bool changed = seen_ && (now != scene_ || loadFrame != loadFrame_);
  std::string before = scene_;
  scene_ = now;
  loadFrame_ = loadFrame;
  bool first = !seen_;
  seen_ = true;
  if (first || !changed) {
    if (kind_ == Kind::Complete && !sounded_ && world.frame() > startFrame_) {
      // A frame into the room: its effects volume is set by now.
      sounded_ = true;
      // sounded_ is set by now, so without a callback or a clip the fanfare is skipped for good,
      // not tried again.
      if (playSound && !data_.completeSound.empty()) playSound(data_.completeSound);
    }
    return;
  }
  // Has to be read before scenes_ goes up: equal values mean draw() ran since the last change.
  bool screenShowsOld = drawnScene_ == scenes_;
  ++scenes_;
  // Every change ends the moment under way, so a banner does not follow the player into the next
  // scene.
  kind_ = Kind::None;
  startFrame_ = world.frame();
  if (listed(data_.defeatScenes, now) && !listed(data_.defeatScenes, before) && screenShowsOld &&
      (frame.frame() || frame.pixels())) {
    if (hold(frame)) kind_ = Kind::Death;
  } else if (listed(data_.completeScenes, now) && !listed(data_.completeScenes, before) &&
             data_.completeText.size() == 3) {
    kind_ = Kind::Complete;
    sounded_ = false;
    // Clamped to 0..2 because it indexes the three texts checked for above; a stored 7 picks the
    // last.
    int language = std::clamp(world.prefs().readInt(keys::kLanguage, 0), 0, 2);
    bannerText_ = data_.completeText[static_cast<size_t>(language)];
  }
}

bool Moments::hold(const ScreenOutput& out) {
  heldArea_ = out.screenArea();
  if (SDL_Surface* pixels = out.pixels()) {  // the software frame: a texture made of it
    if (held_) SDL_DestroyTexture(held_);
    held_ = SDL_CreateTextureFromSurface(r_, pixels);
    heldW_ = pixels->w;
    heldH_ = pixels->h;
    if (held_) SDL_SetTextureBlendMode(held_, SDL_BLENDMODE_BLEND);
    return held_ != nullptr;
  }
  SDL_Texture* frame = out.frame();
  int w = 0, h = 0;
  SDL_QueryTexture(frame, nullptr, nullptr, &w, &h);
  // The texture is reused from one death to the next and made anew only when the frame's size
  // differs.
  if (held_ && (w != heldW_ || h != heldH_)) {
    SDL_DestroyTexture(held_);
    held_ = nullptr;
  }
  if (!held_) {
    held_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    heldW_ = w;
    heldH_ = h;
  }
  if (!held_) return false;
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, held_);
  SDL_BlendMode mode;
  SDL_GetTextureBlendMode(frame, &mode);
  // Blending off copies the pixels as they are, instead of mixing them with what the reused
  // texture held. The frame's own mode and the render target are put back afterwards.
  SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r_, frame, nullptr, nullptr);
  SDL_SetTextureBlendMode(frame, mode);
  SDL_SetRenderTarget(r_, target);
  SDL_SetTextureBlendMode(held_, SDL_BLENDMODE_BLEND);
  return true;
}

// Stays at 1 through the hold, then falls in a straight line: at 0.6 seconds it is 1 - 0.25 /
// 0.75, about 0.67.
float Moments::deathBeat(const World& world) const {
  if (kind_ != Kind::Death) return 0;
  double t = since(world);
  if (t < kHoldSeconds) return 1;
  return static_cast<float>(std::max(0.0, 1 - (t - kHoldSeconds) / kFadeSeconds));
}

std::string Moments::banner(const World& world) const {
  if (kind_ != Kind::Complete || since(world) > kBannerIn + kBannerHeld + kBannerOut) return "";
  return bannerText_;
}

bool Moments::playing(const World& world) const {
  return deathBeat(world) > 0 || !banner(world).empty();
}

void Moments::draw(World& world, const Letterbox& screen) {
  // Set before the early return below, since a draw that shows no moment counts too.
  drawnScene_ = scenes_;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  double t = since(world);
  if (float left = deathBeat(world); left > 0 && held_) {
    // In the window's pixels: the held frame's screen over this one's (the
    // same area unless the window changed size since).
    SDL_Rect area = pixelArea(screen);
    SDL_SetTextureAlphaMod(held_, static_cast<uint8_t>(std::lround(255 * left)));
    SDL_RenderCopy(r_, held_, &heldArea_, &area);
    // The red rises over the held frame, then goes with it.
    float red = t < kHoldSeconds ? static_cast<float>(t / kHoldSeconds) : left;
    // Halfway through the hold red is 0.5 and the alpha 60; it peaks at 120 and from there shrinks
    // with the picture.
    Rgba c = kDeathRed;
    c.a = static_cast<uint8_t>(std::lround(kDeathRedMost * red));
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r_, &area);
  }
  std::string words = banner(world);
  if (words.empty()) return;
  LogicalScale scaled(r_, screen);
  // Text is rendered only when the words change, not on every frame of the banner.
  if (!bannerTexture_.texture || words != bannerShown_) {
    if (bannerTexture_.texture) SDL_DestroyTexture(bannerTexture_.texture);
    TextStyle style;
    style.size = kBannerSize;
    style.color = kBannerText;
    bannerTexture_ = fonts_.render(r_, words, style);
    bannerShown_ = words;
  }
  // Slides down into place while it fades in, fades out where it is.
  double shown = t < kBannerIn                 ? t / kBannerIn
                 : t < kBannerIn + kBannerHeld ? 1
                                               : 1 - (t - kBannerIn - kBannerHeld) / kBannerOut;
  shown = std::clamp(shown, 0.0, 1.0);
  float drop = t < kBannerIn ? static_cast<float>((1 - shown) * 40) : 0;
  auto alpha = [&](uint8_t a) { return static_cast<uint8_t>(std::lround(a * shown)); };
  // At 0.15 seconds shown is 0.5 and drop 20, so the band's top is at 345; it comes to rest at
  // 365.
  float y = kBannerCentre - kBannerHeight / 2 - drop;
  Rgba band = kBannerBand, edge = kBannerEdge;
  band.a = alpha(band.a);
  edge.a = alpha(edge.a);
  float w = static_cast<float>(kLogicalWidth);
  fill(r_, {0, y, w, kBannerHeight}, band);
  fill(r_, {0, y, w, 4}, edge);
  fill(r_, {0, y + kBannerHeight - 4, w, 4}, edge);
  if (!bannerTexture_.texture) return;
  float tw = static_cast<float>(bannerTexture_.width),
        th = static_cast<float>(bannerTexture_.height);
  SDL_FRect d{(w - tw) / 2, y + (kBannerHeight - th) / 2, tw, th};
  SDL_SetTextureAlphaMod(bannerTexture_.texture, alpha(255));
  SDL_RenderCopyF(r_, bannerTexture_.texture, nullptr, &d);
}

}  // namespace horde::frontend
