// The SDL side of a play session: the window, its renderer and screen
// texture, fonts, pictures and sound opened in order (each step timed for
// --startup-times), and all of it closed again in reverse.
#include "frontend/play_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "content/build_order.h"
#include "engine/text_format.h"
#include "frontend/render_choice.h"
#include "frontend/window_identity.h"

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

PlaySession::PlaySession(const PlayOptions& options, WorldSetUp setUp)
    : options_(options),
      offscreen_(!options.screenshot.empty()),
      text_([this](InputEvent e) { emit(std::move(e)); },
            [this](bool on, const LogicalRect& where) { setTextInput(on, where); }),
      pointer_([this](InputEvent e) { emit(std::move(e)); }, text_),
      focus_([this](InputEvent e) { emit(std::move(e)); }),
      keys_([this](InputEvent e) { emit(std::move(e)); }, focus_),
      pads_(keys_, focus_, [this] { return pressBack(); }) {
  if (options_.world.dataDir.empty()) options_.world.dataDir = defaultDataDir();
  setUp_ = std::move(setUp);
  // Each finger is its own pointer; touches must not also click, nor clicks touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  nameWindowClass();
  // A picture is drawn by the software renderer: SDL's dummy driver serves
  // it without setting up a display's GL stack (unless a driver is asked for).
  if (offscreen_ && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  times_.mark("session");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::string why = SDL_GetError();
    bool retried = false;
    if (offscreen_) {  // a picture needs no display
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      retried = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!retried) throw PlayError(noDisplay(why));
  }
  times_.mark("video");
  try {
    open();
    startWorld();
  } catch (...) {
    close();
    throw;
  }
}

void PlaySession::open() {
  if (!offscreen_ && headlessDriver(SDL_GetCurrentVideoDriver()))
    throw PlayError(noDisplay(std::string("SDL found only its \"") + SDL_GetCurrentVideoDriver() +
                              "\" video driver"));
  int w = kLogicalWidth, h = kLogicalHeight;
  if (offscreen_ && options_.windowWidth > 0) w = options_.windowWidth, h = options_.windowHeight;
  SDL_DisplayMode mode;
  if (!offscreen_ && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    float k = std::min({1.0f, 0.9f * mode.w / kLogicalWidth, 0.9f * mode.h / kLogicalHeight});
    w = static_cast<int>(kLogicalWidth * k);
    h = static_cast<int>(kLogicalHeight * k);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(windowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, flags);
  if (!window_) throw PlayError(noDisplay(std::string("no window: ") + SDL_GetError()));
  setWindowIcon(window_, options_.world.dataDir);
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
#ifdef __EMSCRIPTEN__
  if (!sdlRenderer_)
    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!sdlRenderer_) throw PlayError(std::string("no renderer: ") + SDL_GetError());
#else
  if (!sdlRenderer_) makeSoftwareFrame();
#endif
  // In a window, the frame is drawn in the window's own format: its copy
  // onto the window each frame converts nothing.
  if (!output_) output_ = std::make_unique<ScreenOutput>(sdlRenderer_, frameFormat());
  times_.mark("renderer");
  SDL_StopTextInput();  // on only while a text field has focus

  try {
    fonts_ = std::make_unique<Fonts>();
  } catch (const std::exception& e) {
    throw PlayError(e.what());
  }
  times_.mark("fonts");
  openPictures();
  times_.mark("sprites");
  if (!offscreen_) {
    // Rendered in the background once the first frame is shown (not on the
    // page, which has no threads: there each sound is rendered when first
    // played), so the first frame does not wait for the sounds nor share
    // the machine with their rendering.
    sounds_ = std::make_unique<SoundBank>(options_.world.dataDir / "sounds", false);
    times_.mark("sounds");
    // The device is opened once the first frame is shown (openSound): the
    // scene's first sounds wait for that frame anyway.
    mixer_ = std::make_unique<MixerSink>(*sounds_, true);
  }
  hints_ = std::make_unique<ControlHints>(sdlRenderer_, *fonts_);
  makeDrawers();
}

Uint32 PlaySession::frameFormat() const {
  return offscreen_ ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888)
                    : SDL_GetWindowPixelFormat(window_);
}

void PlaySession::openPictures() {
#ifdef __EMSCRIPTEN__
  std::filesystem::path cache;  // the page's files are gone when it closes
#else
  std::filesystem::path cache = defaultCacheDir();
#endif
  sprites_ = std::make_unique<SpriteBank>(sdlRenderer_, options_.world.dataDir / "sprites", cache);
}

void PlaySession::makeSoftwareFrame() {
  // SDL's software renderer draws on a surface of the window's size that the
  // session owns, so the sprite batch can blit onto its pixels directly
  // (screen_output.h); the frame is then copied onto the window's surface.
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  Uint32 format = frameFormat();
  frame_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1),
                                          SDL_BITSPERPIXEL(format), format);
  if (!frame_)  // a format no surface is made in
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (!frame_) throw PlayError(std::string("no frame: ") + SDL_GetError());
  sdlRenderer_ = SDL_CreateSoftwareRenderer(frame_);
  if (!sdlRenderer_) throw PlayError(std::string("no renderer: ") + SDL_GetError());
  output_ = std::make_unique<ScreenOutput>(sdlRenderer_, frame_, offscreen_ ? nullptr : window_);
}

void PlaySession::followWindowSize() {
  if (!frame_) return;  // a texture frame follows the window by itself
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  if (w == frame_->w && h == frame_->h) return;
  // The software renderer is bound to its surface: it, and what holds
  // textures it made, are made again at the new size (the atlas from its
  // cache). Effects under way and a death beat start over.
  moments_.reset();
  wallet_.reset();
  overlay_.reset();
  renderer_.reset();
  hints_.reset();
  sprites_.reset();
  output_.reset();
  SDL_DestroyRenderer(sdlRenderer_);
  sdlRenderer_ = nullptr;
  SDL_FreeSurface(frame_);
  frame_ = nullptr;
  makeSoftwareFrame();
  openPictures();
  hints_ = std::make_unique<ControlHints>(sdlRenderer_, *fonts_);
  makeDrawers();
}

// What draws from the pictures and keeps memory of the world's objects,
// made again when either is replaced (--watch).
void PlaySession::makeDrawers() {
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, *sprites_, *fonts_);
  wallet_ = std::make_unique<Wallet>(sdlRenderer_, *sprites_, *fonts_);
  moments_ = std::make_unique<Moments>(sdlRenderer_, *fonts_, sprites_->dressing());
  moments_->playSound = [this](const std::string& clip) {
    if (mixer_) mixer_->playFeedback(clip, renderer_->effects().volume);
  };
  overlay_ = std::make_unique<ShareOverlay>(sdlRenderer_, *fonts_);
  // Feedback sounds of the effects (deaths, hits, pickups) at the effects volume.
  renderer_->effects().playSound = [this](const std::string& clip, float volume) {
    if (mixer_) mixer_->playFeedback(clip, volume);
  };
}

PlaySession::~PlaySession() {
  // Ended by an error: what was recorded so far is the way to reproduce it.
  if (!finished_ && world_ && !options_.recordScript.empty()) {
    std::string error;
    if (recorder_.write(options_.recordScript, error))
      std::fprintf(stderr, "horde play: the recording so far is in %s\n",
                   options_.recordScript.c_str());
    else
      std::fprintf(stderr, "horde play: %s\n", forTerminal(error).c_str());
  }
  close();
}

void PlaySession::close() {
  reload_.reset();
  if (world_) world_->setAudioSink(nullptr);
  world_.reset();
  prefs_.reset();
  scenes_.reset();
  moments_.reset();
  wallet_.reset();
  overlay_.reset();
  hints_.reset();
  renderer_.reset();
  mixer_.reset();
  sounds_.reset();
  sprites_.reset();
  fonts_.reset();
  output_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (frame_) SDL_FreeSurface(frame_);
  frame_ = nullptr;
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
  controllers_.clear();
  if (window_) SDL_DestroyWindow(window_);
  sdlRenderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void PlaySession::openSound() {
  if (!mixer_ || mixer_->open()) return;
  std::fprintf(stderr, "horde: playing without sound: %s\n",
               forTerminal(mixer_->failure()).c_str());
  if (world_) world_->setAudioSink(nullptr);
  mixer_.reset();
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

}  // namespace horde::frontend
