/*
 * Runs one game from SDL start-up to shutdown: window events become queued input, real time
 * becomes world frames of fixed length, and the world is drawn into a logical-size texture that is
 * then scaled into the window. Input from the device handlers, from window changes and from a
 * script passes through emit, which records it and queues it for the next world frame. The driving
 * loop pumps events, advances the clock, renders, and calls finish once the run is over. Several
 * parts are built from references to earlier ones, so construction goes from the window up to the
 * world, and close works back through them. The suspended state ties these together: a hidden game
 * stops only after a frame has taken the notices that say so.
 */
#include "frontend/play_session.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/process_state.h"
#include "frontend/png_file.h"
#include "frontend/render_choice.h"
#include "frontend/ui_navigation.h"
#include "game/classes.h"

namespace horde::frontend {
namespace {

// The reason goes in front of the headless alternatives, so the player reads both what SDL
// reported and what to run instead.
std::string noDisplay(const std::string& why) {
  return "no display to open a window on (" + why +
         ").\n  Run the game headless with `horde sim`, or render frames to a picture with "
         "`horde play --screenshot FILE.png` (works with SDL_VIDEODRIVER=offscreen and under "
         "xvfb-run).";
}

// A null name, which SDL gives when no video driver is running, counts as not headless.
bool headlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

}  // namespace

// Members are initialised in the order the class declares them, so text_ exists before pointer_
// takes it, and keys_ before pads_. The callbacks capture this, and emit and pressBack use world_,
// which stays null until open creates it: no handler may fire them earlier.
PlaySession::PlaySession(const PlayOptions& options)
    : options_(options),
      offscreen_(!options.screenshot.empty()),
      text_([this](InputEvent e) { emit(std::move(e)); },
            [this](bool on, const LogicalRect& where) { setTextInput(on, where); }),
      pointer_([this](InputEvent e) { emit(std::move(e)); }, text_),
      keys_([this](InputEvent e) { emit(std::move(e)); }),
      pads_([this](InputEvent e) { emit(std::move(e)); }, keys_, [this] { return pressBack(); }) {
  // Filled in on the session's own copy; the caller's options stay as they were.
  if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
  resetProcessState();  // a run starts from the state a fresh process has
  // Each finger is its own pointer; touches must not also click, nor clicks touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A picture is drawn by the software renderer: SDL's dummy driver serves
  // it without setting up a display's GL stack (unless a driver is asked for).
  if (offscreen_ && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  times_.mark("session");
  // SDL picks its video driver inside this call, so the driver hint has to be set by now.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // Copied before the retry below, because a second failure would replace SDL's error text and
    // hide the first cause.
    std::string why = SDL_GetError();
    bool retried = false;
    if (offscreen_) {  // a picture needs no display
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      retried = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!retried) throw PlayError(noDisplay(why));
  }
  times_.mark("video");
  // The destructor does not run for an object whose constructor throws, so close is called here;
  // the raw SDL pointers would not be released otherwise.
  try {
    open();
  } catch (...) {
    close();
    throw;
  }
}

// Each stage needs the ones before it: window, SDL renderer, logical screen, fonts and sprites,
// sound, progress store, build order, and last the world. A throw at any point leaves a partly
// built session, which the constructor hands to close.
void PlaySession::open() {
  // SDL_Init can succeed on a driver that shows nothing. A run meant for a player is refused then
  // instead of going on unseen.
  if (!offscreen_ && headlessDriver(SDL_GetCurrentVideoDriver()))
    throw PlayError(noDisplay(std::string("SDL found only its \"") + SDL_GetCurrentVideoDriver() +
                              "\" video driver"));
  int w = kLogicalWidth, h = kLogicalHeight;
  SDL_DisplayMode mode;
  if (!offscreen_ && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    // The window keeps the logical shape, takes at most nine tenths of the desktop each way, and
    // is never enlarged. With a 1280x720 logical screen, a 1366x768 desktop gives k = 0.96 and a
    // 1228x691 window; a 1920x1080 desktop would give 1.35, so k stays 1.
    float k = std::min({1.0f, 0.9f * mode.w / kLogicalWidth, 0.9f * mode.h / kLogicalHeight});
    w = static_cast<int>(kLogicalWidth * k);
    h = static_cast<int>(kLogicalHeight * k);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Horde", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) throw PlayError(noDisplay(std::string("no window: ") + SDL_GetError()));
  SDL_SetWindowMinimumSize(window_, 320, 180);
  times_.mark("window");
  // Pictures to save and machines without a GPU are drawn by SDL's own
  // software renderer (render_choice.h).
  bool software = offscreen_ || !haveGpu();
  if (software) preferSoftwarePresentation();
  if (!software)
    sdlRenderer_ = SDL_CreateRenderer(
        window_, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  // Reached when software drawing was chosen and also when the accelerated renderer could not be
  // created. Both kinds must support target textures, because the game is drawn into screen_
  // first.
  if (!sdlRenderer_)
    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!sdlRenderer_) throw PlayError(std::string("no renderer: ") + SDL_GetError());
  // The size is fixed at the logical one, so resizing the window changes only the final copy and
  // not how the world is drawn.
  screen_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              kLogicalWidth, kLogicalHeight);
  if (!screen_) throw PlayError(std::string("no screen texture: ") + SDL_GetError());
  SDL_SetTextureScaleMode(screen_, SDL_ScaleModeLinear);
  times_.mark("renderer");
  SDL_StopTextInput();  // on only while a text field has focus

  // Turned into PlayError, the type that carries messages for the player.
  try {
    fonts_ = std::make_unique<Fonts>();
  } catch (const std::exception& e) {
    throw PlayError(e.what());
  }
  times_.mark("fonts");
  sprites_ = std::make_unique<SpriteBank>(sdlRenderer_, options_.dataDir / "sprites");
  times_.mark("sprites");
  if (!offscreen_) {
#ifdef __EMSCRIPTEN__
    // The page has no threads: each sound is rendered when first played.
    sounds_ = std::make_unique<SoundBank>(options_.dataDir / "sounds", false);
#else
    sounds_ = std::make_unique<SoundBank>(options_.dataDir / "sounds");
#endif
    times_.mark("sounds");
    // Missing audio does not end the run: mixer_ stays null, and so it does off screen. Every use
    // of mixer_ therefore tests it first.
    try {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
      mixer_ = std::make_unique<MixerSink>(*sounds_);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "horde: playing without sound: %s\n", e.what());
    }
  }
  times_.mark("mixer");
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, *sprites_, *fonts_);
  hints_ = std::make_unique<ControlHints>(sdlRenderer_, *fonts_);
  // Feedback sounds of the effects (deaths, hits, pickups) at the effects volume.
  renderer_->effects().playSound = [this](const std::string& clip, float volume) {
    if (mixer_) mixer_->playFeedback(clip, volume);
  };

  // A path given in the options wins even for a screenshot run. An empty path means the default
  // store in normal play and a memory store when a screenshot is asked for.
  try {
    // A screenshot run leaves the player's progress alone unless told otherwise.
    if (options_.prefsPath == ":memory:" ||
        (options_.prefsPath.empty() && !options_.screenshot.empty()))
      prefs_ = makeMemoryPrefStore();
    else
      prefs_ = openSqlitePrefStore(
          options_.prefsPath.empty() ? defaultPrefStorePath() : options_.prefsPath,
#ifdef __EMSCRIPTEN__
          // The page copies the store to IndexedDB file by file between frames.
          SqliteJournal::Rollback
#else
          SqliteJournal::Wal
#endif
      );
  } catch (const std::exception& e) {
    throw PlayError(std::string("cannot open the progress store: ") + e.what());
  }
  order_ = std::make_unique<BuildOrder>(options_.dataDir, options_.orderFile);
  // Checked before the world exists. With three scenes, number 3 is refused and the message offers
  // 0 to 2.
  if (options_.scene < 0 || options_.scene >= order_->sceneCount())
    throw PlayError("no scene " + std::to_string(options_.scene) + ": the build order " +
                    options_.orderFile + " has " + std::to_string(order_->sceneCount()) +
                    " (0 to " + std::to_string(order_->sceneCount() - 1) + ")");
  if (!options_.inputScript.empty()) script_.emplace(readInputScript(options_.inputScript));
  // The world is built on *prefs_, so the store has to outlive it; close resets them in that
  // order.
  world_ = std::make_unique<World>(*prefs_, gameClasses());
  // Hours of play keep no more of the log than the debug overlay and a crash report need.
  world_->log().recentLimit = 256;
  order_->configure(*world_);
  // Seeded before start, so random numbers drawn while the first scene starts already follow
  // options_.seed.
  world_->random().reseed(options_.seed);
  if (mixer_) world_->setAudioSink(mixer_.get());
  if (!offscreen_)
    world_->app().openLinkHook = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
  times_.mark("store and build order");
  if (mixer_) mixer_->hold();  // the scene's sounds wait for its first frame
  world_->start(options_.scene);
  times_.mark("scene started");
}

// finish sets finished_, so a recording it has dealt with is not written again here. A destructor
// has no caller to return an error to, so both outcomes go to stderr.
PlaySession::~PlaySession() {
  // Ended by an error: what was recorded so far is the way to reproduce it.
  if (!finished_ && world_ && !options_.recordScript.empty()) {
    std::string error;
    if (recorder_.write(options_.recordScript, error))
      std::fprintf(stderr, "horde play: the recording so far is in %s\n",
                   options_.recordScript.c_str());
    else
      std::fprintf(stderr, "horde play: %s\n", error.c_str());
  }
  close();
}

// Also runs on a half-built session, so every step must accept a part that was never made. The
// world goes first, with its audio sink detached while the mixer still exists. After that each
// part goes before what it was built on: renderer_ before sprites_ and fonts_, mixer_ before
// sounds_, and all of them before the SDL renderer and window.
void PlaySession::close() {
  if (world_) world_->setAudioSink(nullptr);
  world_.reset();
  order_.reset();
  prefs_.reset();
  hints_.reset();
  renderer_.reset();
  mixer_.reset();
  sounds_.reset();
  sprites_.reset();
  fonts_.reset();
  if (screen_) SDL_DestroyTexture(screen_);
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  // Pads are closed while their subsystem is still up; SDL_Quit below shuts it down.
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
  controllers_.clear();
  if (window_) SDL_DestroyWindow(window_);
  screen_ = nullptr;
  sdlRenderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

// The event is stamped with the frame that will take it: after world frame 10 it is recorded for
// frame 11, the same numbering step uses to ask the script for input. Recording comes first
// because queue is given the event by move. Setting inputWaiting_ keeps suspended() false until a
// step has run.
void PlaySession::emit(InputEvent e) {
  if (!options_.recordScript.empty()) recorder_.add(world_->frame() + 1, e);
  world_->input().queue(std::move(e));
  inputWaiting_ = true;
}

// Asks for the size on each call, so a resize needs no bookkeeping. These are window units, as in
// SDL's mouse events; render fits its own box in output pixels, which can differ on high-density
// displays.
Letterbox PlaySession::windowLetterbox() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Letterbox::fit(w, h);
}

void PlaySession::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

// The central switch for SDL events. Most cases pass the event to a device handler along with the
// world and its current view; the game's answer comes later, when step runs a frame.
void PlaySession::handle(const SDL_Event& e) {
  World& world = *world_;
  auto mouseAt = [&](int x, int y) {
    return windowLetterbox().toLogical(static_cast<float>(x), static_cast<float>(y));
  };
  // SDL reports fingers as fractions of the window, so 0.5, 0.5 in an 800x600 window becomes 400,
  // 300 before the letterbox maps it.
  auto fingerAt = [&](float x, float y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return windowLetterbox().toLogical(x * w, y * h);
  };
  // Clears the sign bit, so a finger's pointer id is zero or above whatever id SDL hands out.
  auto finger = [](SDL_FingerID id) { return static_cast<int64_t>(id & 0x7fffffffffffffffLL); };
  switch (e.type) {
    case SDL_QUIT:
      // A repeated close request queues no second quit. Setting closing_ makes finished() true at
      // once, and advance then runs nothing, so the caller must call step itself for the world to
      // take the quit.
      if (!closing_) {
        closing_ = true;
        InputEvent quit;
        quit.type = InputEvent::Type::Quit;
        emit(quit);
      }
      break;
    case SDL_WINDOWEVENT:
      windowEvent(e.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      setHidden(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setHidden(false);
      break;
    case SDL_KEYDOWN: {
      // The name comes from the scancode, the key's physical position, and so does not change with
      // the keyboard layout. F11 and F3 are dealt with before anything is emitted and never reach
      // a recording.
      std::string name = SDL_GetScancodeName(e.key.keysym.scancode);
      if (name == "F11") {
        if (!e.key.repeat) toggleFullscreen();
        break;
      }
      if (name == "F3") {
        if (!e.key.repeat) debug_ = !debug_;
        break;
      }
      // The text field is asked before key repeats are dropped, so a held key can go on acting in
      // it. Elsewhere only the first press counts.
      if (text_.active() && text_.key(world, name)) break;
      if (e.key.repeat) break;
      if (name == "Escape" && pressBack()) break;  // back out of a panel or the shop
      keys_.down(name);
      break;
    }
    case SDL_KEYUP:
      // Sent for every key, including those whose press was consumed above, such as F3, so keys_
      // also hears releases without a matching press.
      keys_.up(SDL_GetScancodeName(e.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      text_.text(world, e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Any mouse button drops the pad's focus, though only the left one acts as a pointer.
      pads_.clearFocus();
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointer_.down(PointerInput::kMouse, mouseAt(e.button.x, e.button.y), world,
                      WorldView::of(world));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointer_.up(PointerInput::kMouse, world);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // While the button is held, motion drags that pointer; otherwise it only moves the hover.
      if (pointer_.holding(PointerInput::kMouse))
        pointer_.move(PointerInput::kMouse, mouseAt(e.motion.x, e.motion.y), world,
                      WorldView::of(world));
      else
        pointer_.hover(mouseAt(e.motion.x, e.motion.y), world, WorldView::of(world));
      break;
    case SDL_FINGERDOWN:
      pads_.clearFocus();
      pointer_.down(finger(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y), world,
                    WorldView::of(world));
      break;
    case SDL_FINGERMOTION:
      pointer_.move(finger(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y), world,
                    WorldView::of(world));
      break;
    case SDL_FINGERUP:
      pointer_.up(finger(e.tfinger.fingerId), world);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // In this event which is a device index, while the later pad events carry an instance id.
      // The map is keyed by the instance id so that removal can find the pad. One that fails to
      // open is skipped.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // pads_ is told even when the pad is not in the map; closing and erasing follow only for one
      // that was opened.
      pads_.removed(e.cdevice.which, world);
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      pads_.button(e.cbutton.which, static_cast<SDL_GameControllerButton>(e.cbutton.button),
                   e.type == SDL_CONTROLLERBUTTONDOWN, world, WorldView::of(world));
      break;
    case SDL_CONTROLLERAXISMOTION:
      pads_.axis(e.caxis.which, static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value,
                 world, WorldView::of(world));
      break;
    default:
      break;
  }
}

// Losing focus and being hidden are separate: focus changes only notify the world, while hiding
// also pauses it and lets the session suspend.
void PlaySession::windowEvent(const SDL_WindowEvent& w) {
  World& world = *world_;
  InputEvent focus;
  focus.type = InputEvent::Type::Focus;
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Done before the notice is emitted, so any releases stand ahead of the focus loss in the
      // queue.
      letGoOfEverything();  // nothing stays held while the player is elsewhere
      focus.value = 0;
      emit(focus);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focus.value = 1;
      emit(focus);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      setHidden(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      setHidden(false);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      pointer_.hover({{-1, -1}, false}, world, WorldView::of(world));
      break;
    default:
      break;
  }
}

// One hiding can arrive as several SDL events, for example minimised and then hidden. Only a real
// change is emitted; a duplicate would set inputWaiting_ again and wake a suspended world for
// another frame.
void PlaySession::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  InputEvent e;
  e.type = InputEvent::Type::Pause;
  e.value = paused ? 1 : 0;
  emit(e);
}

// Releases are queued before the pause notice, so the world hears both in the same frame. Since
// emit marks input as waiting, the session is not yet suspended when this returns.
void PlaySession::setHidden(bool hidden) {
  hidden_ = hidden;
  if (hidden) letGoOfEverything();  // nor while the player cannot see the game
  setPaused(hidden);
}

void PlaySession::letGoOfEverything() {
  pointer_.releaseAll(*world_);
  pads_.releaseAll(*world_);
  keys_.releaseAll();
}

// Queues a press and a release on the back button, both for the next world frame and both recorded
// like other input. False tells the caller that nothing was emitted and the key keeps its ordinary
// meaning.
bool PlaySession::pressBack() {
  World& world = *world_;
  SceneObject* back = backButton(world, uiElements(world, WorldView::of(world)));
  if (!back) return false;
  pads_.clearFocus();
  for (InputEvent::Type type : {InputEvent::Type::Press, InputEvent::Type::Release}) {
    InputEvent e;
    e.type = type;
    e.target = back->path();
    e.targetId = back->id();
    emit(std::move(e));
  }
  return true;
}

void PlaySession::openControllers() {
  // After the first frame is shown: finding the pads is not on the way to it.
  // Pads already plugged in arrive as device-added events.
  controllersOpen_ = true;
  // controllersOpen_ is already set, so a failure is reported once and not tried again after each
  // render.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "horde: playing without game pads: %s\n", SDL_GetError());
}

void PlaySession::toggleFullscreen() {
  // SDL's desktop fullscreen flag contains the plain fullscreen bit, so a nonzero result covers
  // either kind.
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void PlaySession::setTextInput(bool on, const LogicalRect& where) {
  if (!on) {
    SDL_StopTextInput();
    if (textInputChanged) textInputChanged(false, {});
    return;
  }
  Letterbox box = windowLetterbox();
  // Logical y grows upward, so y + h is the field's top edge, while the window rectangle extends
  // downward from it. At scale 0.5 a 200x40 field becomes 100x20 in the window.
  Vec2 topLeft = box.toWindow({where.x, where.y + where.h});
  SDL_Rect r{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
             static_cast<int>(where.w * box.scale()), static_cast<int>(where.h * box.scale())};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
  if (textInputChanged) textInputChanged(true, r);
}

void PlaySession::step() {
  World& world = *world_;
  text_.validate(world);
  if (script_) {
    // Scripted events are gathered apart and then sent through emit, so they are recorded and
    // queued just as live ones are.
    Input scratch;
    script_->queueFrame(world.frame() + 1, scratch);
    for (InputEvent& e : scratch.takeQueued()) emit(std::move(e));
  }
  // Cleared before the frame runs, so anything emitted during it still counts as waiting for the
  // next.
  inputWaiting_ = false;
  // open has already held the mixer before starting the scene, so the first release comes here,
  // after the first world frame.
  if (mixer_) mixer_->hold();
  world.runFrame(kFrameTime);
  if (mixer_) mixer_->release();
  renderer_->observe(world);  // effects and animations follow every world frame
  // A broken recipe ends the run as a closed window does (progress kept), with its error.
  if (sounds_ && failure_.empty()) failure_ = sounds_->error();
  if (world.frame() == 1) times_.mark("first world frame");
}

int PlaySession::advance(double seconds) {
  if (suspended()) {
    owed_ = 0;  // the time away is not made up afterwards
    return 0;
  }
  // Time is paid out in whole frames and the rest is carried over: 0.04 s runs two frames and
  // leaves about 0.0067 s owed. A long gap counts as 0.25 s at most, of which five frames run.
  owed_ += std::min(seconds, 0.25);
  int ran = 0;
  while (owed_ >= kFrameTime && ran < 5 && !finished()) {
    step();
    owed_ -= kFrameTime;
    ++ran;
    // A step may take the last waiting notice of a hidden game and so suspend it; clearing the
    // debt ends the loop there.
    if (suspended()) owed_ = 0;
  }
  // At the limit of five the remainder is dropped, even if it is less than a frame, so no backlog
  // builds up.
  if (ran == 5) owed_ = 0;
  return ran;
}

void PlaySession::noteFrameTime(double ms) {
  // A running average in which each new time weighs one tenth; zero means no sample yet, so the
  // first is taken whole. After 10 ms, a 20 ms frame moves it to 11.
  frameMs_ = frameMs_ == 0 ? ms : frameMs_ * 0.9 + ms * 0.1;
}

std::vector<std::string> PlaySession::debugLines() {
  World& w = *world_;
  int bodies = w.physics().native().GetBodyCount();
  // Reused for each line, since push_back makes a string of it. snprintf cuts longer text, such as
  // a long scene name, to fit.
  char line[160];
  std::vector<std::string> out;
  std::snprintf(line, sizeof line, "frame %.2f ms, world frame %llu", frameMs_,
                static_cast<unsigned long long>(w.frame()));
  out.push_back(line);
  std::snprintf(line, sizeof line, "objects %zu, bodies %d", w.objects().size(), bodies);
  out.push_back(line);
  std::snprintf(line, sizeof line, "scene %d \"%s\", game time %.2f s", w.scenes().ActiveIndex(),
                w.scenes().ActiveName().c_str(), w.gameTime());
  out.push_back(line);
  // Zeroed first, so a failed query leaves the name null and the line shows a question mark.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer_, &info);
  std::snprintf(line, sizeof line, "renderer %s, video %s", info.name ? info.name : "?",
                SDL_GetCurrentVideoDriver());
  out.push_back(line);
  out.push_back("F3: hide");
  return out;
}

// Draws in two passes: the world, hints and debug text into screen_, then that texture into the
// window. Off screen the second pass is skipped and the picture stays in screen_ for capture.
void PlaySession::render() {
  SDL_SetRenderTarget(sdlRenderer_, screen_);
  renderer_->draw(*world_);
  hints_->draw(*world_, WorldView::of(*world_), pads_.focused(*world_, WorldView::of(*world_)),
               options_.keyHints);
  if (debug_) renderer_->drawDebug(*world_, debugLines());
  SDL_SetRenderTarget(sdlRenderer_, nullptr);
  if (!offscreen_) {
    // Black fills the bars left around the picture when the window's shape differs from the
    // logical one.
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    int w = 0, h = 0;
    // Output pixels, not window units: a 1280x720 window on a double-density display has 2560x1440
    // to fill.
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    Letterbox box = Letterbox::fit(w, h);
    SDL_FRect dst{box.left(), box.top(), box.width(), box.height()};
    SDL_RenderCopyF(sdlRenderer_, screen_, nullptr, &dst);
    SDL_RenderPresent(sdlRenderer_);
  }
  renderer_->endFrame();
  if (times_.enabled() && !shownOnce_) {
    shownOnce_ = true;
    times_.mark("first frame shown");
  }
  if (!offscreen_ && !controllersOpen_) openControllers();
}

// Reads screen_ and not the window, so the picture has the logical size whatever the window's.
SDL_Surface* PlaySession::capture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_SetRenderTarget(sdlRenderer_, screen_);
  int rc =
      SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  // Set back to the window before the result is looked at, so a failed read does not leave later
  // drawing aimed at screen_.
  SDL_SetRenderTarget(sdlRenderer_, nullptr);
  if (rc != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool PlaySession::savePng(const std::string& path, std::string& error) {
  SDL_Surface* s = capture();
  if (!s) {
    error = std::string("cannot read the frame: ") + SDL_GetError();
    return false;
  }
  bool ok = writePng(s, path, error);
  // The surface belongs to this call and is freed whether or not the file was written.
  SDL_FreeSurface(s);
  return ok;
}

bool PlaySession::finish(std::string& error) {
  // finished_ records that this method has run, unlike finished(), which says the run ought to
  // end. A second call does nothing and returns true, even if the first could not write the
  // recording.
  if (finished_) return true;
  finished_ = true;
  world_->shutdown();
  if (!options_.recordScript.empty()) return recorder_.write(options_.recordScript, error);
  return true;
}

}  // namespace horde::frontend
