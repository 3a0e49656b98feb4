// The F3 inspector on the window frontend's sample scene (SDL's offscreen
// driver): a click selects what is drawn there, the panel lists what the
// dump reads of it, the arrows walk the tree, and the steps run exactly one
// frame or up to exactly one physics step.
#include "frontend/inspector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/play_world.h"
#include "content/state_dump.h"
#include "frontend/play_session.h"
#include "support/offscreen_window.h"

namespace horde::frontend {
namespace {

namespace fs = std::filesystem;

class InspectorTest : public OffscreenWindowTest {
 protected:
  void SetUp() override {
    OffscreenWindowTest::SetUp();
    options.world.dataDir = HORDE_SOURCE_DATA;
    options.world.orderFile = "samples/frontend.order.json";
    options.prefsPath = ":memory:";
    options.screenshot = (dir / "shot.png").string();
    s = std::make_unique<PlaySession>(options, playWorldSetUp(options, SqliteJournal::Wal));
  }
  World& w() { return s->world(); }
  SceneObject& object(const char* path) {
    SceneObject* o = w().findByPath(path);
    if (!o) throw std::runtime_error(std::string("no object ") + path);
    return *o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      s->pump();
      s->step();
    }
  }
  void key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    s->pump();
  }
  void click(Vec2 logical, bool letGo = true) {
    Vec2 p = s->windowLetterbox().toWindow(logical);
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    e.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    if (letGo) SDL_PushEvent(&e);
    s->pump();
  }
  Vec2 onScreen(const char* path) {
    return WorldView::of(w()).toLogical(object(path).position().xy());
  }
  std::string selected() {
    SceneObject* o = s->inspector().selected(w());
    return o ? o->path() : "(none)";
  }

  PlayOptions options;
};

TEST_F(InspectorTest, AClickSelectsTheObjectDrawnThereAndPressesNothing) {
  frames(2);
  key(SDL_SCANCODE_F3);
  ASSERT_TRUE(s->inspector().shown());
  s->render();
  // The crate's sprite over the sky, the zombie's over the ground's, the player's.
  for (const char* path : {"Crate", "Zombie", "Player", "Giant"}) {
    click(onScreen(path));
    EXPECT_EQ(selected(), path);
  }
  // A control on the screen: selected, not pressed.
  SceneObject& jump = object("Jump");
  LogicalRect r = controlRect(jump.get<Button>()->rect, jump, WorldView::of(w()));
  click(r.centre(), false);  // held down: were it the game's, the button would be held
  EXPECT_EQ(selected(), "Jump");
  frames(1);
  EXPECT_FALSE(jump.get<Button>()->pressed());
  // Closed, a click is the game's again.
  key(SDL_SCANCODE_F3);
  click(onScreen("Crate"));
  EXPECT_EQ(selected(), "Jump") << "the selection stays as it was";
}

TEST_F(InspectorTest, ThePanelListsTheDumpsFieldsChildrenAndContacts) {
  frames(150);  // the crate has fallen onto the ground
  Inspector& in = s->inspector();
  in.setShown(true);
  in.select(&object("Crate"));
  std::vector<std::string> lines = in.lines(w());
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Crate");
  // Every component and field as the dump writes it, in its order.
  nlohmann::ordered_json entry, dump = dumpWorld(w());
  for (auto& o : dump["objects"])
    if (o["path"] == "Crate") entry = o;
  std::vector<std::string> expected;
  for (auto& c : entry["components"]) {
    expected.push_back(c["class"]);
    for (auto& [name, value] : c["fields"].items())
      expected.push_back("    " + name + ": " + value.dump());
  }
  expected.push_back("no children");
  expected.push_back("contacts:");
  expected.push_back("    Ground");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), expected);
  EXPECT_NE(lines[2].find("position " + entry["position"].dump()), std::string::npos) << lines[2];

  in.select(&object("Player"));
  lines = in.lines(w());
  auto children = std::find(lines.begin(), lines.end(), "children (1):");
  ASSERT_NE(children, lines.end());
  EXPECT_EQ(*(children + 1), "    Feet");
}

// A phone-sized window: the text grows to stay readable, the panel stays on
// the screen and says how many lines follow, and scrolls to them.
TEST_F(InspectorTest, ThePanelFitsASmallWindowAndScrolls) {
  frames(2);
  SDL_SetWindowSize(s->window(), 844, 390);
  key(SDL_SCANCODE_F3);
  s->inspector().select(&object("Player"));
  // In the window's own pixels: the frame is drawn at its size.
  auto yellowAtTheBottom = [&] {
    s->render();
    SDL_Surface* shot = s->captureWindow();
    Letterbox box = Letterbox::fit(shot->w, shot->h);
    Vec2 from = box.toWindow({kLogicalWidth - 566, 36}), to = box.toWindow({kLogicalWidth, 0});
    int n = 0;
    for (auto y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
      for (auto x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
        Uint32 p = static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x];
        n += ((p >> 16) & 255) > 230 && ((p >> 8) & 255) > 210 && (p & 255) < 110;
      }
    SDL_FreeSurface(shot);
    return n;
  };
  EXPECT_GT(yellowAtTheBottom(), 60) << "\"... lines below (PgDn)\"";
  for (int i = 0; i < 6; ++i) key(SDL_SCANCODE_PAGEDOWN);
  EXPECT_EQ(yellowAtTheBottom(), 0) << "scrolled to the end";
}

TEST_F(InspectorTest, TheArrowsWalkTheTree) {
  frames(1);
  key(SDL_SCANCODE_F3);
  s->inspector().select(&object("Player"));
  struct Move {
    SDL_Scancode key;
    const char* then;
  } moves[] = {{SDL_SCANCODE_RIGHT, "Player/Feet"}, {SDL_SCANCODE_DOWN, "Player/Feet"},
               {SDL_SCANCODE_LEFT, "Player"},       {SDL_SCANCODE_DOWN, "Bullet"},
               {SDL_SCANCODE_UP, "Player"},         {SDL_SCANCODE_UP, "Giant"}};
  for (const Move& m : moves) {
    key(m.key);
    EXPECT_EQ(selected(), m.then) << SDL_GetScancodeName(m.key);
  }
  EXPECT_FALSE(object("Player").get<Body>()->velocity().x < 0) << "the arrows moved no one";
}

TEST_F(InspectorTest, StepsRunExactlyOneFrameOrOnePhysicsStep) {
  frames(3);
  key(SDL_SCANCODE_F3);
  key(SDL_SCANCODE_F5);  // paused
  uint64_t frame = w().frame();
  s->tick(0.5);
  EXPECT_EQ(w().frame(), frame) << "paused: half a second runs nothing";
  key(SDL_SCANCODE_F6);
  s->tick(0.5);
  EXPECT_EQ(w().frame(), frame + 1);
  s->tick(0.5);
  EXPECT_EQ(w().frame(), frame + 1) << "one frame a press";
  for (int i = 0; i < 4; ++i) {
    uint64_t steps = w().physicsSteps();
    frame = w().frame();
    key(SDL_SCANCODE_F7);
    s->tick(0.5);
    EXPECT_EQ(w().physicsSteps(), steps + 1);
    EXPECT_GE(w().frame(), frame + 1);
    EXPECT_LE(w().frame(), frame + 2) << "a physics step is 0.02 s, a frame 1/60 s";
  }
  key(SDL_SCANCODE_F3);  // closed: the game runs on
  frame = w().frame();
  s->tick(0.1);
  EXPECT_GT(w().frame(), frame);
}

}  // namespace
}  // namespace horde::frontend
