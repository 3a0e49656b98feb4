// What the player sees of each level through the camera as the window draws
// it, in the first frame and then sampled through the whole of the level's
// sample script: no HUD element lies over the level's walls, crates or
// ground, and every HUD label reads against what is drawn behind it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#ifdef HORDE_HAS_FRONTEND

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/input_script.h"
#include "engine/physics.h"
#include "frontend/fonts.h"
#include "frontend/renderer.h"
#include "frontend/screen_layout.h"
#include "frontend/sprite_bank.h"
#include "frontend/ui_elements.h"
#include "scripted_levels.h"
#include "support/game_level.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

using frontend::LogicalRect;
using frontend::WorldView;

// The level's geometry: solid boxes of the "Ground" layer that no body moves,
// as the screen shows them (the larger of the collider and its picture).
std::vector<LogicalRect> geometry(World& world, const WorldView& view) {
  const int ground = world.layers().index("Ground");
  std::vector<LogicalRect> rects;
  for (SceneObject* o : world.objects()) {
    if (!o->activeInHierarchy() || o->layer() != ground || o->get<Body>()) continue;
    const BoxCollider* box = o->get<BoxCollider>();
    if (!box || box->isTrigger) continue;
    Vec2 size = box->size;
    if (const SpriteRenderer* sprite = o->get<SpriteRenderer>())
      size = {std::max(size.x, sprite->size.x), std::max(size.y, sprite->size.y)};
    Vec3 scale = o->scale();
    Vec2 half{size.x * std::abs(scale.x) / 2, size.y * std::abs(scale.y) / 2};
    Vec2 c = o->position().xy() + box->offset;
    Vec2 low = view.toLogical(c - half), high = view.toLogical(c + half);
    rects.push_back({low.x, low.y, high.x - low.x, high.y - low.y});
  }
  return rects;
}

bool overlap(const LogicalRect& a, const LogicalRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool onScreen(const LogicalRect& r) {
  return overlap(r, {0, 0, frontend::kLogicalWidth, frontend::kLogicalHeight});
}

// The touch controls (run, jump, fire, the second weapons) stand in a row
// along the bottom edge, over the road by design, where the thumbs are;
// everything else on the screen is the HUD.
bool playControl(const ScreenRect& rect) { return rect.anchor.rfind("bottom", 0) == 0; }

// The rectangle of a screen-space HUD element (not a touch control), or nullptr.
const ScreenRect* hudRect(const frontend::UiElement& e) {
  if (!e.object->activeInHierarchy() || !onScreen(e.rect)) return nullptr;
  const ScreenRect* rect = nullptr;
  if (auto* c = dynamic_cast<Label*>(e.component)) rect = &c->rect;
  if (auto* c = dynamic_cast<Image*>(e.component)) rect = &c->rect;
  if (auto* c = dynamic_cast<Button*>(e.component)) rect = &c->rect;
  if (auto* c = dynamic_cast<Slider*>(e.component)) rect = &c->rect;
  if (auto* c = dynamic_cast<TextField*>(e.component)) rect = &c->rect;
  if (!rect || !rect->screenSpace || playControl(*rect)) return nullptr;
  return rect;
}

// The HUD elements lying over the level's geometry now, one line each; the
// count of HUD elements seen goes to `hud`.
std::vector<std::string> hudOverGeometry(World& world, int& hud) {
  WorldView view = WorldView::of(world);
  std::vector<LogicalRect> walls = geometry(world, view);
  std::vector<std::string> faults;
  hud = 0;
  for (const frontend::UiElement& e : frontend::uiElements(world, view)) {
    if (!hudRect(e)) continue;
    ++hud;
    for (const LogicalRect& w : walls)
      if (overlap(e.rect, w))
        faults.push_back(e.object->path() + " (" + std::to_string(e.rect.x) + ", " +
                         std::to_string(e.rect.y) + ", " + std::to_string(e.rect.w) + " x " +
                         std::to_string(e.rect.h) + ") lies over geometry at (" +
                         std::to_string(w.x) + ", " + std::to_string(w.y) + ", " +
                         std::to_string(w.w) + " x " + std::to_string(w.h) + ")");
  }
  return faults;
}

class FirstFrame : public ::testing::TestWithParam<LevelScene> {};

TEST_P(FirstFrame, NoHudElementLiesOverTheLevelGeometry) {
  GameLevel g(GetParam().scene);
  ASSERT_FALSE(geometry(g.world(), WorldView::of(g.world())).empty());
  int hud = 0;
  for (const std::string& fault : hudOverGeometry(g.world(), hud)) ADD_FAILURE() << fault;
  EXPECT_GT(hud, 0);
}

// The window's renderer drawing into a 1280x720 surface with SDL's software
// renderer, read back pixel by pixel.
class Screen {
 public:
  Screen() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, frontend::kLogicalWidth, frontend::kLogicalHeight,
                                              32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    sprites_ = std::make_unique<frontend::SpriteBank>(
        sdl_, std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
    fonts_ = std::make_unique<frontend::Fonts>();
    renderer_ = std::make_unique<frontend::Renderer>(sdl_, *sprites_, *fonts_);
  }
  ~Screen() {
    renderer_.reset();
    fonts_.reset();
    sprites_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The frame as the window shows it, top row first.
  std::vector<Rgba> draw(World& world) {
    renderer_->draw(world);
    SDL_RenderFlush(sdl_);
    renderer_->endFrame();
    std::vector<Rgba> pixels(static_cast<size_t>(surface_->w) * surface_->h);
    for (int y = 0; y < surface_->h; ++y)
      for (int x = 0; x < surface_->w; ++x) {
        Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
        pixels[static_cast<size_t>(y) * surface_->w + x] = {static_cast<uint8_t>(p >> 16),
                                                            static_cast<uint8_t>(p >> 8),
                                                            static_cast<uint8_t>(p), 255};
      }
    return pixels;
  }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<frontend::SpriteBank> sprites_;
  std::unique_ptr<frontend::Fonts> fonts_;
  std::unique_ptr<frontend::Renderer> renderer_;
};

// One HUD label's letters against what is drawn around them.
struct Legibility {
  int edges = 0;     // places where a letter meets what is around it
  int readable = 0;  // of those, the ones that differ from the letters enough to read
};

constexpr float kLeastContrast = 3.0f;   // large text
constexpr float kReadableShare = 0.85f;  // of the letters' edges

// Draws the frame twice, the second time with every HUD label's letters in
// a key colour (its green turned round), so that the letters are the pixels
// that changed and what surrounds them is what the player sees beside them.
// From each letter pixel it looks right, left, up and down for the first
// pixel that is not the letter and measures its contrast with the letters.
std::vector<std::pair<std::string, Legibility>> legibility(World& world, Screen& screen) {
  struct Shown {
    Label* label;
    Rgba color;
    LogicalRect rect;
    Color original;
  };
  std::vector<Shown> shown;
  WorldView view = WorldView::of(world);
  for (const frontend::UiElement& e : frontend::uiElements(world, view))
    if (auto* l = dynamic_cast<Label*>(e.component); l && hudRect(e) && !l->text.empty())
      shown.push_back({l, frontend::rgbaOf(l->color), e.rect, l->color});
  std::vector<Rgba> seen = screen.draw(world);
  for (Shown& s : shown) {
    Rgba key{s.color.r, static_cast<uint8_t>(255 - s.color.g), s.color.b, 255};
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", key.r, key.g, key.b);
    s.label->color = Color::of(text);
  }
  std::vector<Rgba> keyed = screen.draw(world);
  for (Shown& s : shown) s.label->color = s.original;
  const int w = screen.width(), h = screen.height();
  std::vector<std::pair<std::string, Legibility>> out;
  for (const Shown& s : shown) {
    int span = std::abs(s.color.g - (255 - s.color.g));
    if (span < 64) continue;  // a mid-grey label: its key cannot be told from it
    auto letter = [&](int x, int y, float share) {
      size_t i = static_cast<size_t>(y) * w + x;
      return std::abs(seen[i].g - keyed[i].g) >= share * span;
    };
    Legibility l;
    // The label's rectangle with room for letters that spill out of it, top row first.
    int x0 = std::max(0, static_cast<int>(s.rect.x) - 8);
    int x1 = std::min(w - 1, static_cast<int>(s.rect.x + s.rect.w) + 8);
    int y0 = std::max(0, static_cast<int>(h - s.rect.y - s.rect.h) - 8);
    int y1 = std::min(h - 1, static_cast<int>(h - s.rect.y) + 8);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (!letter(x, y, 0.8f)) continue;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
          int px = x, py = y;
          for (int n = 0; n < 10; ++n) {
            px += step[0];
            py += step[1];
            if (px < 0 || py < 0 || px >= w || py >= h) break;
            if (letter(px, py, 0.1f)) continue;
            ++l.edges;
            if (frontend::contrast(s.color, seen[static_cast<size_t>(py) * w + px]) >=
                kLeastContrast)
              ++l.readable;
            break;
          }
        }
      }
    if (l.edges > 0) out.emplace_back(s.label->object().path() + " \"" + s.label->text + "\"", l);
  }
  return out;
}

// What stands on the ground and is on screen but has its feet behind the
// touch controls along the bottom edge, one line each: the ground itself
// under the middle of the view, and whatever has a picture and a collider
// (the player, zombies, chests, drops), shots and flyers aside.
std::vector<std::string> behindTheControls(World& world) {
  WorldView view = WorldView::of(world);
  float top = 0;
  for (const frontend::UiElement& e : frontend::uiElements(world, view))
    if (auto* b = dynamic_cast<Button*>(e.component);
        b && e.object->activeInHierarchy() && b->rect.screenSpace && playControl(b->rect))
      top = std::max(top, e.rect.y + e.rect.h);
  constexpr float kSink = 12;  // feet may sink into the grass a little
  std::vector<std::string> faults;
  float floor = frontend::kLogicalHeight;  // the lowest ground top under the middle
  for (const LogicalRect& r : geometry(world, view))
    if (r.x <= frontend::kLogicalWidth / 2.0f && frontend::kLogicalWidth / 2.0f <= r.x + r.w &&
        r.y + r.h < frontend::kLogicalHeight / 2.0f)
      floor = std::min(floor, r.y + r.h);
  if (floor < top - kSink)
    faults.push_back("the ground's top is at " + std::to_string(floor) +
                     ", behind the controls, whose top is at " + std::to_string(top));
  const int ground = world.layers().index("Ground");
  for (SceneObject* o : world.objects()) {
    const SpriteRenderer* sprite = o->get<SpriteRenderer>();
    if (!sprite || !o->activeInHierarchy() || o->layer() == ground || !o->get<Collider>()) continue;
    if (const Body* body = o->get<Body>(); body && body->gravityScale == 0) continue;
    Vec2 feet = view.toLogical(o->position().xy() - Vec2{0, sprite->size.y * o->scale().y / 2});
    if (feet.x < 0 || feet.x > frontend::kLogicalWidth || feet.y > frontend::kLogicalHeight)
      continue;
    if (feet.y < top - kSink)
      faults.push_back(o->path() + " stands at " + std::to_string(feet.y) +
                       ", behind the controls, whose top is at " + std::to_string(top));
  }
  return faults;
}

class ScriptedRun : public ::testing::TestWithParam<ScriptedLevel> {};

// Sampled six times a second of the run (the readability check every other
// second): the camera follows the player over the whole level. Nothing on the
// ground goes behind the touch controls either.
TEST_P(ScriptedRun, TheHudAndControlsStayClearOfTheLevelAndTheHudReads) {
  const ScriptedLevel& level = GetParam();
  GameLevel g(level.scene);
  ScriptPlayer script(
      readInputScript(std::filesystem::path(HORDE_SOURCE_DATA) / "samples" / level.script));
  Screen screen;
  int overlaps = 0, hidden = 0, unreadable = 0, checked = 0;
  // The level has run its first frame; the script's entries start with the next.
  for (int frame = 1; frame <= level.frames && g.active() == level.scene; ++frame) {
    script.queueFrame(frame, g.world().input());
    g.frame();
    if (frame % 10 != 0) continue;
    int hud = 0;
    for (const std::string& fault : hudOverGeometry(g.world(), hud))
      if (++overlaps <= 5) ADD_FAILURE() << "frame " << frame << ": " << fault;
    for (const std::string& fault : behindTheControls(g.world()))
      if (++hidden <= 5) ADD_FAILURE() << "frame " << frame << ": " << fault;
    if (frame % 120 != 0) continue;
    for (const auto& [label, l] : legibility(g.world(), screen)) {
      ++checked;
      if (l.readable < kReadableShare * l.edges && ++unreadable <= 8)
        ADD_FAILURE() << "frame " << frame << ": " << label << " reads against its background at "
                      << l.readable << " of " << l.edges << " letter edges";
    }
  }
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(unreadable, 0);
  EXPECT_GT(checked, 0) << "no HUD label was measured";
}

INSTANTIATE_TEST_SUITE_P(Game, ScriptedRun, ::testing::ValuesIn(kScriptedLevels), RowName());

INSTANTIATE_TEST_SUITE_P(Game, FirstFrame, ::testing::ValuesIn(kLevelScenes), RowName());

}  // namespace
}  // namespace horde::test

#endif  // HORDE_HAS_FRONTEND
