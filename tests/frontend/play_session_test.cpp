// The window frontend end to end, on SDL's offscreen video driver: real SDL
// events (fingers, mouse, keys, text, window) into the sample scene, what
// the world does with them, what gets drawn, and the recording replayed
// headless.
#include "frontend/play_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/play_world.h"
#include "app/sim.h"
#include "content/state_dump.h"
#include "support/offscreen_window.h"

namespace horde::frontend {
namespace {

namespace fs = std::filesystem;

class Session : public OffscreenWindowTest {
 protected:
  void open(bool record = false) {
    options.world.dataDir = HORDE_SOURCE_DATA;
    if (!game) options.world.orderFile = "samples/frontend.order.json";
    options.prefsPath = (dir / "prefs.sqlite").string();
    options.screenshot = (dir / "shot.png").string();
    if (record) options.recordScript = (dir / "recording.json").string();
    s = std::make_unique<PlaySession>(options, playWorldSetUp(options, SqliteJournal::Wal));
    s->step();  // the first frame: the player's Phone switches multi-touch on
  }
  World& w() { return s->world(); }
  // The session's recording played again headless to this frame, as horde sim plays it.
  auto replayedBySim() {
    SimOptions sim;
    sim.dataDir = HORDE_SOURCE_DATA;
    sim.orderFile = options.world.orderFile;
    sim.inputScript = options.recordScript;
    sim.frames = static_cast<long long>(w().frame());
    sim.shutdown = true;
    return runSim(sim);
  }
  SceneObject& object(const char* name) {
    SceneObject* o = w().findByPath(name);
    if (!o) o = w().findByName(name);
    if (!o) throw std::runtime_error(std::string("no object ") + name);
    return *o;
  }
  LogicalRect rectOf(const char* name) {
    SceneObject& o = object(name);
    const ScreenRect& r = o.get<Button>()   ? o.get<Button>()->rect
                          : o.get<Slider>() ? o.get<Slider>()->rect
                                            : o.get<TextField>()->rect;
    return controlRect(r, o, WorldView::of(w()));
  }
  // The game itself, from scene `index` of the build order.
  void openGame(int index) {
    game = true;
    options.world.scene = index;
    open();
  }
  bool pressed(const char* name) { return object(name).get<Button>()->pressed(); }
  bool shown(const char* path) {
    SceneObject* o = w().findByPath(path, false);
    return o && o->activeInHierarchy();
  }
  void tap(const char* path) {
    Vec2 at = rectOf(path).centre();
    finger(SDL_FINGERDOWN, 1, at);
    finger(SDL_FINGERUP, 1, at);
    frames(2);
  }
  void padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 3;
    e.cbutton.button = static_cast<Uint8>(b);
    SDL_PushEvent(&e);
  }
  // Pixels of the last frame in a logical rectangle that `test` accepts.
  template <class Test>
  int pixels(const LogicalRect& r, Test test) {
    s->render();
    return drawnPixels(r, test);
  }
  float playerSpeed() { return object("Player").get<Body>()->velocity().x; }

  // SDL events at logical points, through the window's letterbox.
  Vec2 windowPoint(Vec2 logical) { return s->windowLetterbox().toWindow(logical); }
  void finger(Uint32 type, SDL_FingerID id, Vec2 logical) {
    Vec2 p = windowPoint(logical);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s->window(), &ww, &wh);
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / ww;
    e.tfinger.y = p.y / wh;
    SDL_PushEvent(&e);
  }
  void mouse(Uint32 type, Vec2 logical) {
    Vec2 p = windowPoint(logical);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(p.x);
      e.motion.y = static_cast<int>(p.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(p.x);
      e.button.y = static_cast<int>(p.y);
    }
    SDL_PushEvent(&e);
  }
  void typed(const std::string& bytes) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", bytes.c_str());
    SDL_PushEvent(&e);
  }
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      s->pump();
      s->step();
    }
  }
  // Mean brightness of a logical rectangle in the last rendered frame.
  double brightness(const LogicalRect& r) {
    s->render();
    SDL_Surface* shot = s->capture();
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(kLogicalHeight - r.y - r.h); y < kLogicalHeight - r.y; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x, ++n) {
        Uint32 p = static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x];
        sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
      }
    SDL_FreeSurface(shot);
    return sum / n;
  }

  PlayOptions options;
  bool game = false;  // the game's own build order instead of the sample scene's
};

TEST_F(Session, TwoFingersHoldTwoButtonsAndReleaseCallsTheReleaseBinding) {
  open();
  LogicalRect left = rectOf("Left"), jump = rectOf("Jump");
  double leftUp = brightness(left), jumpUp = brightness(jump);
  finger(SDL_FINGERDOWN, 11, left.centre());
  finger(SDL_FINGERDOWN, 12, jump.centre());
  frames(2);
  EXPECT_TRUE(pressed("Left"));
  EXPECT_TRUE(pressed("Jump"));
  EXPECT_FLOAT_EQ(playerSpeed(), -3);  // running left while the jump is held
  // Both show their pressed look.
  EXPECT_LT(brightness(left), leftUp * 0.85);
  EXPECT_LT(brightness(jump), jumpUp * 0.85);
  // Lifting the running finger stops the run (its release binding) and
  // leaves the other finger's button held.
  finger(SDL_FINGERUP, 11, left.centre());
  frames(2);
  EXPECT_FALSE(pressed("Left"));
  EXPECT_TRUE(pressed("Jump"));
  EXPECT_FLOAT_EQ(playerSpeed(), 0);
  // Focus lost: every held finger lets go.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(1);
  EXPECT_FALSE(pressed("Jump"));
  EXPECT_NEAR(brightness(jump), jumpUp, jumpUp * 0.02);
}

TEST_F(Session, FingersAndClicksInTheBarsPressNothing) {
  open();
  SDL_SetWindowSize(s->window(), 1600, 720);  // bars of 160 at each side
  ASSERT_FLOAT_EQ(s->windowLetterbox().left(), 160);
  // The Left button's left edge is at logical x 30: just left of it, in the bar.
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 3;
  e.tfinger.x = 100.0f / 1600;
  e.tfinger.y = windowPoint(rectOf("Left").centre()).y / 720;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 1550;
  e.button.y = static_cast<int>(windowPoint(rectOf("Jump").centre()).y);
  SDL_PushEvent(&e);
  frames(1);
  EXPECT_FALSE(pressed("Left"));
  EXPECT_FALSE(pressed("Jump"));
  // Inside the screen the same window holds fine.
  finger(SDL_FINGERDOWN, 4, rectOf("Left").centre());
  frames(1);
  EXPECT_TRUE(pressed("Left"));
}

// A level's health bar only shows the player's health: the mouse dragged
// across it and a finger tapping it move nothing (no slider event reaches
// the world, none is recorded); the settings' volume slider still follows
// both.
TEST_F(Session, AHealthBarIsNoControlAndAVolumeSliderIs) {
  auto sliderEvents = [&] {
    s->pump();
    int n = 0;
    for (const InputEvent& e : w().input().takeQueued())
      n += e.type == InputEvent::Type::SliderValue ? 1 : 0;
    return n;
  };
  openGame(1);
  LogicalRect bar = rectOf("HP");
  Vec2 fifth{bar.x + bar.w * 0.2f, bar.centre().y}, end{bar.x + 2, bar.centre().y};
  mouse(SDL_MOUSEBUTTONDOWN, fifth);
  mouse(SDL_MOUSEMOTION, end);
  mouse(SDL_MOUSEBUTTONUP, end);
  finger(SDL_FINGERDOWN, 5, fifth);
  finger(SDL_FINGERUP, 5, fifth);
  EXPECT_EQ(sliderEvents(), 0);
  frames(1);
  EXPECT_FLOAT_EQ(object("HP").get<Slider>()->value, 100);

  s.reset();
  openGame(0);
  tap("Main/Settings");
  ASSERT_TRUE(shown("Settings"));
  LogicalRect music = rectOf("MusicSlider");
  mouse(SDL_MOUSEBUTTONDOWN, {music.x + music.w * 0.25f, music.centre().y});
  mouse(SDL_MOUSEBUTTONUP, {music.x + music.w * 0.25f, music.centre().y});
  frames(1);
  EXPECT_NEAR(object("MusicSlider").get<Slider>()->value, 0.25f, 0.01f);
  finger(SDL_FINGERDOWN, 6, {music.x + music.w * 0.75f, music.centre().y});
  finger(SDL_FINGERUP, 6, {music.x + music.w * 0.75f, music.centre().y});
  EXPECT_EQ(sliderEvents(), 1);
}

TEST_F(Session, MouseIsOneFingerAndKeysReachTheWorld) {
  open();
  LogicalRect jump = rectOf("Jump");
  mouse(SDL_MOUSEMOTION, jump.centre());
  frames(1);
  EXPECT_TRUE(object("Jump").get<Button>()->hovered());
  mouse(SDL_MOUSEBUTTONDOWN, jump.centre());
  frames(1);
  EXPECT_TRUE(pressed("Jump"));
  mouse(SDL_MOUSEBUTTONUP, jump.centre());
  frames(1);
  EXPECT_FALSE(pressed("Jump"));
  // A/D and the arrows drive the axis; Space presses the button that
  // declares it, and reaches behaviours as a key.
  key(SDL_KEYDOWN, SDL_SCANCODE_A);
  frames(1);
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), -1);
  key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
  frames(1);
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), 0);
  key(SDL_KEYUP, SDL_SCANCODE_A);
  key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  s->pump();
  s->step();
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), 1);
  EXPECT_TRUE(pressed("Jump"));
  EXPECT_TRUE(w().input().keyHeld("Space"));
  key(SDL_KEYUP, SDL_SCANCODE_SPACE);
  key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);  // the Left button declares the arrow key
  frames(1);
  EXPECT_FALSE(pressed("Jump"));
  EXPECT_TRUE(pressed("Left"));
  EXPECT_FLOAT_EQ(playerSpeed(), -3);
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // held keys go up too
  frames(1);
  EXPECT_FALSE(pressed("Left"));
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), 0);
}

TEST_F(Session, TypingRunsTextInputOnlyWhileTheFieldHasFocus) {
  open();
  // A host that raises its own keyboard hears of each switch, with the field's place.
  std::vector<std::pair<bool, SDL_Rect>> told;
  s->textInputChanged = [&](bool on, const SDL_Rect& r) { told.emplace_back(on, r); };
  EXPECT_FALSE(SDL_IsTextInputActive());
  typed("x");  // no field has focus: dropped
  LogicalRect field = rectOf("Promo");
  finger(SDL_FINGERDOWN, 1, field.centre());
  finger(SDL_FINGERUP, 1, field.centre());
  frames(1);
  EXPECT_TRUE(SDL_IsTextInputActive());
  ASSERT_EQ(told.size(), 1u);
  Letterbox box = s->windowLetterbox();
  Vec2 topLeft = box.toWindow({field.x, field.y + field.h});
  EXPECT_TRUE(told[0].first);
  EXPECT_EQ(told[0].second.x, static_cast<int>(topLeft.x));
  EXPECT_EQ(told[0].second.y, static_cast<int>(topLeft.y));
  EXPECT_EQ(told[0].second.w, static_cast<int>(field.w * box.scale()));
  typed("Пр\xD0");  // the last letter split over two events
  typed(
      "\xBE"
      "мо");
  key(SDL_KEYDOWN, SDL_SCANCODE_D);  // typing does not also move the player
  frames(1);
  TextField& f = *object("Promo").get<TextField>();
  EXPECT_EQ(f.text, "Промо");
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), 0);
  key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
  frames(1);
  EXPECT_EQ(f.text, "Пром");
  typed("код-1234567890123");  // cut at the field's limit of 16
  frames(1);
  EXPECT_EQ(f.length(), 16u);
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  frames(1);
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_FALSE(f.focused);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_FALSE(told[1].first);
}

TEST_F(Session, ARecordingReplaysHeadlessToTheSameEndState) {
  open(true);
  LogicalRect left = rectOf("Left"), jump = rectOf("Jump"), slider = rectOf("Volume");
  frames(10);
  finger(SDL_FINGERDOWN, 1, left.centre());
  frames(20);
  finger(SDL_FINGERDOWN, 2, jump.centre());
  frames(3);
  finger(SDL_FINGERUP, 2, jump.centre());
  frames(30);
  finger(SDL_FINGERUP, 1, left.centre());
  mouse(SDL_MOUSEBUTTONDOWN, slider.centre());
  mouse(SDL_MOUSEMOTION, {slider.x + slider.w * 0.3f, slider.centre().y});
  mouse(SDL_MOUSEBUTTONUP, {slider.x + slider.w * 0.3f, slider.centre().y});
  frames(5);
  mouse(SDL_MOUSEBUTTONDOWN, rectOf("Promo").centre());
  mouse(SDL_MOUSEBUTTONUP, rectOf("Promo").centre());
  typed("Орда");
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  frames(5);
  key(SDL_KEYDOWN, SDL_SCANCODE_D);
  frames(15);
  key(SDL_KEYUP, SDL_SCANCODE_D);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  s->pump();
  ASSERT_TRUE(s->closing());
  s->step();  // the frame that takes the quit
  std::string error;
  ASSERT_TRUE(s->finish(error)) << error;
  EXPECT_FALSE(dynamic_cast<Behaviour*>(object("Player").findComponent("Phone"))->isLive());
  EXPECT_EQ(object("Promo").get<TextField>()->text, "Орда");
  EXPECT_LT(object("Player").position().x, -3.5f);
  EXPECT_EQ(replayedBySim().dump(2), dumpWorld(w()).dump(2));
}

// Bytes that are no character (an overlong "/", a surrogate) typed into a field: the field keeps
// the rest, and the recording holds the text as the field took it, so it is written and replays.
TEST_F(Session, TextTypedWithMalformedCharactersIsRecordedAsTheFieldTookIt) {
  open(true);
  mouse(SDL_MOUSEBUTTONDOWN, rectOf("Promo").centre());
  mouse(SDL_MOUSEBUTTONUP, rectOf("Promo").centre());
  typed("Ор\xc0\xaf");
  typed("\xed\xa0\x80да");
  frames(3);
  EXPECT_EQ(object("Promo").get<TextField>()->text, "Орда");
  std::string error;
  ASSERT_TRUE(s->finish(error)) << error;
  std::vector<ScriptEntry> recorded = readInputScript(options.recordScript);
  std::string typedText;
  for (const ScriptEntry& e : recorded)
    if (e.event.type == InputEvent::Type::Type) typedText += e.event.text;
  EXPECT_EQ(typedText, "Орда");
  EXPECT_EQ(replayedBySim().dump(2), dumpWorld(w()).dump(2));
}

}  // namespace
}  // namespace horde::frontend

namespace horde::frontend {
namespace {

TEST_F(Session, TheDebugOverlayOutlinesCollidersAndShowsTheNumbers) {
  open();
  frames(5);
  // The ground's top edge, y = -3 in the world, on the screen.
  WorldView view = WorldView::of(w());
  float groundTop = kLogicalHeight - view.toLogical({0, -3}).y;
  auto greenOnTheEdge = [&] {
    s->render();
    SDL_Surface* shot = s->capture();
    int n = 0;
    for (int y = static_cast<int>(groundTop) - 1; y <= static_cast<int>(groundTop) + 1; ++y)
      for (int x = 300; x < 1000; ++x)
        n += static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x] == 0xFF60FF60u;
    SDL_FreeSurface(shot);
    return n;
  };
  EXPECT_EQ(greenOnTheEdge(), 0);
  s->setDebug(true);
  EXPECT_GT(greenOnTheEdge(), 600);
}

}  // namespace
}  // namespace horde::frontend

namespace horde::frontend {
namespace {

TEST_F(Session, FocusMinimisingAndHoverReachTheBehaviours) {
  open();
  struct Step {
    Uint8 event;
    bool silent;  // what the scene's WebApp makes of it
  } steps[] = {
      {SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT_RESTORED, false},
      {SDL_WINDOWEVENT_FOCUS_LOST, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, false},
  };
  for (const Step& step : steps) {
    windowEvent(step.event);
    frames(1);
    EXPECT_EQ(w().listener().paused, step.silent) << int(step.event);
    EXPECT_FLOAT_EQ(w().listener().volume, step.silent ? 0 : 1) << int(step.event);
  }
  // The pointer over the jump button and a click: its hover and click sounds.
  mouse(SDL_MOUSEMOTION, rectOf("Jump").centre());
  mouse(SDL_MOUSEBUTTONDOWN, rectOf("Jump").centre());
  frames(1);
  std::vector<std::string> clips;
  for (const WorldLog::Sound& sound : w().log().sounds)
    if (sound.object == "Jump") clips.push_back(sound.clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"hover", "click"}));
}

}  // namespace
}  // namespace horde::frontend

namespace horde::frontend {
namespace {

// A minimised window is a suspended app: the frame that tells the
// behaviours (sound muted) runs, then the world stands still until the
// window is back. --run-in-background keeps it running.
TEST_F(Session, AMinimisedWindowStopsTheWorldAfterTellingIt) {
  for (bool background : {false, true}) {
    options.runInBackground = background;
    open();
    s->advance(0.05);
    uint64_t before = w().frame();
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    s->pump();
    s->advance(0.25);
    EXPECT_TRUE(w().listener().paused);  // the notice reached the behaviours
    uint64_t hidden = w().frame();
    s->advance(0.25);
    s->advance(0.25);
    if (background) {
      EXPECT_FALSE(s->suspended());
      EXPECT_GE(w().frame(), hidden + 10);
    } else {
      EXPECT_TRUE(s->suspended());
      EXPECT_EQ(hidden, before + 1);
      EXPECT_EQ(w().frame(), hidden);
    }
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    s->pump();
    EXPECT_FALSE(s->suspended());
    uint64_t back = w().frame();
    EXPECT_EQ(s->advance(3 * kFrameTime + 0.001), 3);  // no time away made up
    EXPECT_EQ(w().frame(), back + 3);
    EXPECT_FALSE(w().listener().paused);
    s.reset();
  }
}

}  // namespace
}  // namespace horde::frontend

namespace horde::frontend {
namespace {

// Escape goes back: out of the menu's settings panel, out of a shop panel,
// then from the shop to the menu.
TEST_F(Session, EscapePressesTheBackButtonOfWhatIsShown) {
  openGame(0);
  tap("Main/Settings");
  ASSERT_TRUE(shown("Settings"));
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
  frames(2);
  EXPECT_FALSE(shown("Settings"));           // closed by its Close button
  EXPECT_EQ(w().scenes().activeIndex(), 0);  // the menu has no way further back
  s.reset();

  openGame(3);
  tap("ShopUI/PromoOpen");
  ASSERT_TRUE(shown("PromoPanel"));
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
  frames(2);
  EXPECT_FALSE(shown("PromoPanel"));
  EXPECT_TRUE(shown("ShopUI"));
  EXPECT_EQ(w().scenes().activeIndex(), 3);
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  frames(2);
  EXPECT_EQ(w().scenes().activeIndex(), 0);
}

// In a level Escape stays the pause key, and the pad's Start is Escape; a
// pad unplugged while running lets go.
TEST_F(Session, InALevelEscapeAndStartPause) {
  openGame(1);
  padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  frames(2);
  EXPECT_TRUE(pressed("Controls/Right"));
  SDL_Event unplugged{};
  unplugged.type = SDL_CONTROLLERDEVICEREMOVED;
  unplugged.cdevice.which = 3;
  SDL_PushEvent(&unplugged);
  frames(2);
  EXPECT_FALSE(pressed("Controls/Right"));
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
  frames(2);
  EXPECT_TRUE(shown("PausePanel"));
  padButton(SDL_CONTROLLER_BUTTON_START, true);
  padButton(SDL_CONTROLLER_BUTTON_START, false);
  frames(2);
  EXPECT_FALSE(shown("PausePanel"));
}

// The menu's title banner (in the picture behind the menu) stays clear of
// the Levels panel: with the panel hidden, none of the banner's reds are
// drawn where the panel and a margin of 4 logical pixels would be.
TEST_F(Session, TheMenusBannerClearsTheLevelsPanel) {
  openGame(0);
  SceneObject& levels = object("Levels");
  LogicalRect r = controlRect(levels.get<Image>()->rect, levels, WorldView::of(w()));
  r = {r.x - 4, r.y - 4, r.w + 8, r.h + 8};
  levels.setActive(false);
  auto red = [](Uint32 p) {
    int cr = static_cast<int>((p >> 16) & 255), g = static_cast<int>((p >> 8) & 255),
        b = static_cast<int>(p & 255);
    return cr > 40 && cr > 2 * g && cr > 2 * b;
  };
  EXPECT_EQ(pixels(r, red), 0);
  EXPECT_GT(pixels({r.x + r.w, r.y + r.h - 120, 400, 120}, red), 1000);  // the banner is there
}

// A phone on its side (844x390): the bars beside the game carry on the
// screen's edges as a soft run of colour, with no stripe where a picture
// that the edge cuts (You Zombie's yellow warning signs, some 24 logical
// pixels high, at frame 400 of its script) would be drawn out across the
// bar. No row of a bar is warmer (red and green over blue) than both rows
// 40 pixels above and below it by more than 30 of 255: averaged over 32
// logical pixels of the edge the signs made 55; over the 32 window pixels
// (59 logical) of a frame drawn at the phone's size, 24.
TEST_F(Session, APhonesBarsDrawNoStripeFromAPictureAtTheEdge) {
  options.world.inputScript = std::string(HORDE_SOURCE_DATA) + "/samples/you_zombie.input.json";
  options.windowWidth = 844;
  options.windowHeight = 390;
  openGame(16);
  frames(399);
  s->render();
  SDL_Surface* phone = s->captureWindow();
  ASSERT_TRUE(phone);
  Letterbox box = Letterbox::fit(844, 390);
  ASSERT_GT(box.left(), 50);
  for (int x : {static_cast<int>(box.left() / 2), 843 - static_cast<int>(box.left() / 2)}) {
    SCOPED_TRACE("column " + std::to_string(x));
    std::vector<int> warm;
    for (int y = 0; y < phone->h; ++y) {
      Uint32 p = static_cast<Uint32*>(phone->pixels)[y * phone->pitch / 4 + x];
      int r = static_cast<int>((p >> 16) & 255), g = static_cast<int>((p >> 8) & 255),
          b = static_cast<int>(p & 255);
      warm.push_back((r + g) / 2 - b);
    }
    int most = 0;
    for (size_t y = 40; y + 40 < warm.size(); ++y)
      most = std::max(most, warm[y] - std::min(warm[y - 40], warm[y + 40]));
    EXPECT_LE(most, 30);
  }
  SDL_FreeSurface(phone);
}

// A reward room's pause panel lies over the room's own text box and texts
// (the scene's, which come after the panel its template brings): inside
// the panel they show at most through its picture (232 of 255 opaque), as
// the rest of the room does, and a finger there lands on the panel.
TEST_F(Session, APausePanelLiesOverEverythingOfTheRoom) {
  openGame(14);  // BonusReward
  tap("Pause");
  ASSERT_TRUE(shown("PausePanel"));
  SceneObject& panel = object("PausePanel");
  LogicalRect r = controlRect(panel.get<Image>()->rect, panel, WorldView::of(w()));
  r = {r.x + 16, r.y + 16, r.w - 32, r.h - 32};  // clear of the picture's rounded corners
  auto inside = [&] {
    s->render();
    SDL_Surface* shot = s->capture();
    std::vector<Uint32> out;
    for (int y = static_cast<int>(kLogicalHeight - r.y - r.h); y < kLogicalHeight - r.y; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x)
        out.push_back(static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x]);
    SDL_FreeSurface(shot);
    return out;
  };
  std::vector<Uint32> withTexts = inside();
  EXPECT_EQ(pick(uiElements(w(), WorldView::of(w())), {r.x + 8, r.y + r.h - 8}).object, &panel);
  for (const char* room : {"TextBack", "Explain", "Hint", "Title"}) object(room).setActive(false);
  std::vector<Uint32> without = inside();
  ASSERT_EQ(withTexts.size(), without.size());
  int most = 0;  // the largest difference of a channel the texts make inside the panel
  for (size_t i = 0; i < without.size(); ++i)
    for (int shift : {0, 8, 16}) {
      int a = static_cast<int>((withTexts[i] >> shift) & 255);
      int b = static_cast<int>((without[i] >> shift) & 255);
      most = std::max(most, std::abs(a - b));
    }
  EXPECT_LE(most, 255 - 232 + 2);
  tap("PausePanel/Resume");
  EXPECT_FALSE(shown("PausePanel"));
}

// The pad in the menu: a yellow ring shows the focus, A presses.
TEST_F(Session, ThePadsFocusIsDrawnAndAPressesIt) {
  openGame(0);
  auto yellow = [](Uint32 p) { return p == 0xFFFFD60Au; };
  LogicalRect all{0, 0, kLogicalWidth, kLogicalHeight};
  EXPECT_EQ(pixels(all, yellow), 0);
  padButton(SDL_CONTROLLER_BUTTON_A, true);  // shows the focus: the button in the middle
  padButton(SDL_CONTROLLER_BUTTON_A, false);
  frames(1);
  LogicalRect settings = rectOf("Main/Settings");
  LogicalRect ring{settings.x - 6, settings.y - 6, settings.w + 12, settings.h + 12};
  EXPECT_GT(pixels(ring, yellow), 2 * static_cast<int>(settings.w + settings.h));
  EXPECT_EQ(pixels(all, yellow), pixels(ring, yellow));
  padButton(SDL_CONTROLLER_BUTTON_A, true);
  frames(1);
  padButton(SDL_CONTROLLER_BUTTON_A, false);
  frames(1);
  EXPECT_TRUE(shown("Settings"));  // the settings panel opened
  // A click takes the focus ring away.
  mouse(SDL_MOUSEBUTTONDOWN, {5, 5});
  mouse(SDL_MOUSEBUTTONUP, {5, 5});
  frames(1);
  EXPECT_EQ(pixels(all, yellow), 0);
}

// The keyboard in the menu moves the same ring: Shift+Tab from none to the
// last button, the arrows as the d-pad, Enter presses the one in focus.
TEST_F(Session, ArrowsAndTabMoveTheFocusRingAndEnterPressesIt) {
  openGame(0);
  auto yellow = [](Uint32 p) { return p == 0xFFFFD60Au; };
  LogicalRect all{0, 0, kLogicalWidth, kLogicalHeight};
  key(SDL_KEYDOWN, SDL_SCANCODE_DOWN);  // from none: the button in the middle
  key(SDL_KEYUP, SDL_SCANCODE_DOWN);
  frames(1);
  LogicalRect settings = rectOf("Main/Settings");
  LogicalRect ring{settings.x - 6, settings.y - 6, settings.w + 12, settings.h + 12};
  EXPECT_GT(pixels(ring, yellow), 2 * static_cast<int>(settings.w + settings.h));
  key(SDL_KEYDOWN, SDL_SCANCODE_TAB);
  key(SDL_KEYUP, SDL_SCANCODE_TAB);
  key(SDL_KEYDOWN, SDL_SCANCODE_TAB, KMOD_LSHIFT);  // and back
  key(SDL_KEYUP, SDL_SCANCODE_TAB, KMOD_LSHIFT);
  frames(1);
  EXPECT_EQ(pixels(all, yellow), pixels(ring, yellow));
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  frames(1);
  key(SDL_KEYUP, SDL_SCANCODE_RETURN);
  frames(1);
  EXPECT_TRUE(shown("Settings"));  // the settings panel opened, not the game
  EXPECT_EQ(w().scenes().activeIndex(), 0);
}

// Key hints: a level's fire button shows its key in its corner, unless
// they are turned off (a touch screen).
TEST_F(Session, ButtonsShowTheirKeys) {
  std::vector<std::vector<Uint32>> corners;
  for (bool hints : {true, false}) {
    options.keyHints = hints;
    openGame(1);
    LogicalRect fire = rectOf("Guns/Fire");
    LogicalRect corner{fire.x + fire.w - 30, fire.y + fire.h - 26, 28, 24};
    corners.emplace_back();
    pixels(corner, [&](Uint32 p) { return corners.back().push_back(p), true; });
    s.reset();
  }
  int differ = 0;
  for (size_t i = 0; i < corners[0].size(); ++i) differ += corners[0][i] != corners[1][i];
  EXPECT_GT(differ, 150);  // the badge with the key's letter
}

}  // namespace
}  // namespace horde::frontend

namespace horde::frontend {
namespace {

// The one pass of the window's and the page's loop: owed frames run and are
// drawn, a hidden window runs the frame that tells the world and then sleeps,
// and a closed window runs the frame that takes the quit and is over.
TEST_F(Session, ALoopPassRunsWhatIsOwedSleepsWhenHiddenAndEndsOnTheQuitFrame) {
  open();
  uint64_t start = w().frame();
  EXPECT_EQ(s->tick(3 * kFrameTime + 0.001), PlaySession::Tick::Drawn);
  EXPECT_EQ(w().frame(), start + 3);
  EXPECT_GT(s->renderer().lastSprites(), 0) << "the pass drew the world";

  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_EQ(s->tick(0.25), PlaySession::Tick::Asleep);
  EXPECT_EQ(w().frame(), start + 4) << "the frame with the pause notice ran";
  EXPECT_TRUE(w().listener().paused);
  EXPECT_EQ(s->tick(0.25), PlaySession::Tick::Asleep);
  EXPECT_EQ(w().frame(), start + 4);

  windowEvent(SDL_WINDOWEVENT_RESTORED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(s->tick(10), PlaySession::Tick::Over);
  EXPECT_TRUE(s->closing());
  EXPECT_EQ(w().frame(), start + 5) << "only the frame that takes the quit, no owed time";
  std::string error;
  EXPECT_TRUE(s->finish(error)) << error;
}

// Fixed frames for a picture: all at once, or one a pass (each drawn) for a
// timing; either way the count is exact and the last is drawn.
TEST_F(Session, StillFramesRunTheirCountAtOnceOrOneAPass) {
  for (bool each : {false, true}) {
    open();
    uint64_t start = w().frame();
    int passes = 1;
    while (!s->stepStill(6, each)) ++passes;
    EXPECT_EQ(passes, each ? 6 : 1);
    EXPECT_EQ(w().frame(), start + 6);
    EXPECT_GT(s->renderer().lastSprites(), 0);
    EXPECT_TRUE(s->stepStill(6, each)) << "no more frames once the count is reached";
    EXPECT_EQ(w().frame(), start + 6);
    s.reset();
  }
}

// Paused, the window draws only when something changed: an event, or the
// game running again.
TEST_F(Session, APausedGameIsNotRedrawnUntilSomethingChanges) {
  openGame(1);
  frames(2);
  s->render();
  frames(1);
  EXPECT_TRUE(s->needsRender()) << "a running level moves every frame";
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
  frames(2);
  ASSERT_TRUE(shown("PausePanel"));
  s->render();
  frames(30);
  EXPECT_FALSE(s->needsRender()) << "half a second paused: the same picture";
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 10;
  SDL_PushEvent(&motion);
  frames(1);
  EXPECT_TRUE(s->needsRender()) << "the pointer moved: a hover may show";
  s->render();
  frames(1);
  EXPECT_FALSE(s->needsRender());
  s->setDebug(true);
  EXPECT_TRUE(s->needsRender()) << "the overlay's numbers change";
}

}  // namespace
}  // namespace horde::frontend
