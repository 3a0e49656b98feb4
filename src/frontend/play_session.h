// One run of the game in a window: SDL set up, the world the host set up
// started in it, and the parts that turn window events into input and the
// world into pictures and sound. runPlay and the page drive it by tick();
// tests drive it directly with synthetic SDL events on the offscreen video
// driver.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/input_script.h"
#include "content/live_reload.h"
#include "content/run_world.h"
#include "engine/pref_store.h"
#include "engine/world.h"
#include "frontend/control_hints.h"
#include "frontend/focus_ring.h"
#include "frontend/fonts.h"
#include "frontend/gamepad_input.h"
#include "frontend/inspector.h"
#include "frontend/keyboard_input.h"
#include "frontend/letterbox.h"
#include "frontend/mixer_sink.h"
#include "frontend/moments.h"
#include "frontend/play.h"
#include "frontend/pointer_input.h"
#include "frontend/recorder.h"
#include "frontend/renderer.h"
#include "frontend/replay.h"
#include "frontend/screen_output.h"
#include "frontend/share_overlay.h"
#include "frontend/sprite_bank.h"
#include "frontend/startup_times.h"
#include "frontend/text_editing.h"
#include "frontend/wallet.h"

namespace horde::frontend {

// The frame time of every world frame, as in `horde sim`, so that a
// recording replays headless to the same state.
constexpr float kFrameTime = static_cast<float>(1.0 / 60);

class PlayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PlaySession {
 public:
  // Off screen (software renderer, hidden window, no sound) when
  // options.screenshot is set; the world is `setUp`'s, made once the window
  // and sound are open. Throws PlayError (or what `setUp` throws) with a
  // message for the player.
  PlaySession(const PlayOptions& options, WorldSetUp setUp);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  World& world() { return *world_; }
  SDL_Window* window() { return window_; }
  // nullptr when playing without sound.
  MixerSink* mixer() { return mixer_.get(); }
  // Minimised, hidden or in the background (suspended() or not).
  bool hidden() const { return hidden_; }
  // Told when the platform's text input goes on (with the field's rectangle
  // in window units) or off, after SDL has been; a host whose SDL raises no
  // on-screen keyboard of its own (the browser page) raises one here.
  std::function<void(bool on, const SDL_Rect& where)> textInputChanged;

  // Takes every waiting SDL event.
  void pump();
  void handle(const SDL_Event& event);
  // One world frame of kFrameTime, with the script's input for it.
  void step();
  // `seconds` of real time have passed: runs the world frames they owe (at
  // most 5, so a slow machine slows the game rather than falling behind),
  // none while suspended. Returns the frames run.
  int advance(double seconds);
  double owedTime() const { return owed_; }
  // What a pass of the host's loop left to do.
  enum class Tick {
    Drawn,   // a frame was shown (or the one shown still stands); call again
    Asleep,  // suspended: nothing ran or was drawn; wait for an event
    Over,    // the game quit, was closed or failed: finish()
  };
  // One pass of the host's loop, `seconds` of real time after the last: takes
  // the events, runs the world frames owed (or the one that takes the quit
  // once the window was closed) and draws. Notes its own time for the debug
  // overlay.
  Tick tick(double seconds);
  // The fixed frames of a picture or a timing: world frames at kFrameTime,
  // one after another whatever the clock says, `frames` in all. Runs one (and
  // draws it) when `drawEach`, else all that are left; the last is drawn.
  // True once no more are left to run.
  bool stepStill(int frames, bool drawEach);
  // Minimised or hidden, with nothing left for the world to hear: the world
  // stands still and nothing is drawn. The frame that delivers the focus
  // and pause notices still runs, so behaviours mute the sound.
  bool suspended() const { return hidden_ && !options_.runInBackground && !inputWaiting_; }
  // Draws the world into the logical screen and shows it in the window.
  void render();
  // Whether a render would show anything new: not while nothing drawn
  // moved, turned, changed its picture, frame or text since the last render
  // and no event came, so a paused game or a still menu costs next to
  // nothing. A focused text field (its cursor blinks), the F3 overlay (its
  // numbers) and a moment between scenes always redraw.
  bool needsRender();
  // Frames drawn so far.
  uint64_t framesDrawn() const { return framesDrawn_; }
  // The last rendered logical screen as a 1280x720 ARGB surface (caller
  // frees): the window's frame, scaled when the window is another size.
  SDL_Surface* capture();
  // The last frame as the window shows it, at its size, bars and all
  // (caller frees).
  SDL_Surface* captureWindow();
  // The picture of the last frame: the logical screen, or the window of
  // the options' window size.
  bool savePng(const std::string& path, std::string& error);
  // Closed by the player, the game quit, or a data error ended the run.
  bool finished() const { return closing_ || world_->app().quitRequested || !failure_.empty(); }
  // The data error that ended the run (a broken sound recipe); empty if none.
  const std::string& failure() const { return failure_; }
  // The window was closed: one more frame takes the quit, then finish().
  bool closing() const { return closing_; }
  // Normal shutdown (behaviours disabled, totals stored), recording written.
  // Returns false with `error` set when the recording could not be written.
  bool finish(std::string& error);

  // The mapping of window points to the logical screen, right now.
  Letterbox windowLetterbox() const;
  const Renderer& renderer() const { return *renderer_; }
  const Moments& moments() const { return *moments_; }
  const Wallet& wallet() const { return *wallet_; }
  // The F3 overlay and inspector (play_session_inspect.cpp).
  void setDebug(bool on) { inspector_.setShown(on); }
  Inspector& inspector() { return inspector_; }
  // With --watch: the reload of what changes on disk (nullptr without).
  LiveReload* liveReload() { return reload_.get(); }
  // With --watch: looks for changed files and reloads them (tick does it).
  void reloadChanged() { followFiles(); }
  void noteFrameTime(double ms);

  // Saving and replaying runs (docs/input-script.md, "Saved runs").
  // The run so far as a saved run's text: the scene, seed and store it
  // started from, the frames run and the input the world took in them.
  std::string savedRun() const;
  // The name a saved run's file gets: the scene shown's name and the local time.
  std::string savedRunName() const;
  // The save key and the pause panel's button: hands the run to `runSaved`
  // where the host set it (the page makes a link of it), else writes it into
  // options.runsDir and says where, on stderr and on screen. Returns the
  // file written (empty for the host's hook, or when it failed, which is said).
  std::string saveRun();
  std::function<void(const std::string& text, const std::string& fileName)> runSaved;
  // The replay of --input's script; nullptr without one.
  const Replay* replay() const { return replay_ ? &*replay_ : nullptr; }
  void setReplayPlaying(bool playing);
  // Whether the world stands or plays the script alone now (a replay paused, or
  // before its end): the player's input and notices are not its.
  bool replayHoldsWorld() const;
  void setReplaySpeed(int index);  // into kReplaySpeeds, clamped
  // The world after `frame` frames of the replay: on from here when ahead,
  // else played again from its start, without sound or pictures on the way.
  void seek(uint64_t frame);
  // Whether the focus ring is on the pause panel's save button.
  bool shareButtonFocused() const { return shareFocused_; }
  // What the window says on screen for a moment (a run saved); empty when nothing.
  const std::string& notice() const { return notice_; }

 private:
  void open();        // SDL: window, renderer, fonts, pictures, sound
  void startWorld();  // the store, the build order and the started world
  void joinWorld();   // the world joined to the window's sound and links
  void makeDrawers();
  void openPictures();
  Uint32 frameFormat() const;  // the frame's pixel format
  // SDL's software renderer on a surface of the window's size (frame_).
  void makeSoftwareFrame();
  // The software frame made again when the window changed size.
  void followWindowSize();
  // --watch (play_session_reload.cpp): what changed on disk, reloaded.
  class LentRun;
  void startWatching();
  void followFiles();
  void swapPictures();
  void swapSounds();
  void close();
  // Input of the player's, held back while a replay plays its script.
  void emit(InputEvent e);
  // Into the world's next frame, and into the recording.
  void deliver(InputEvent e);
  // One world frame with the script's input; `present`: with sound, effects and failures.
  void runWorldFrame(bool present);
  void rebuildWorld();  // the world as the host set it up, on the store as it started
  void say(const std::string& notice);
  // The replay bar and the pause panel's button under a pointer going down
  // or moving (`down`), or lifted; true when they take it.
  bool sharePointer(int64_t pointer, Vec2 at, int phase);
  // Keys that move the focus ring onto the pause panel's button or press it; true when taken.
  bool shareKey(const std::string& name, bool shift);
  bool sharePad(SDL_GameControllerButton b, bool down);
  // The replay bar's keys while the replay holds the world: Space plays and pauses, Left and
  // Right seek a second back and on, Home and End to the ends, - and + change the speed.
  bool replayKey(const std::string& name);
  std::optional<LogicalRect> shareButton();
  void applyPendingSeek();  // and the seek under way, a few thousand frames a pass
  void beginSeek(uint64_t frame);
  bool continueSeek(uint64_t most);  // true once at the frame
  void drawShare();
  void replaySound();  // the mixer silent while a replay is paused, seeking or hidden  // the
                       // overlay of share_overlay.h, in the window (not on pictures)
  void toggleFullscreen();
  void setTextInput(bool on, const LogicalRect& where);
  void windowEvent(const SDL_WindowEvent& w);
  void setPaused(bool paused);
  void setHidden(bool hidden);
  // Presses the back button of what is shown (Escape, the pad's B); false when there is none.
  bool pressBack();
  // The sound device, once the first frame is shown; without one the
  // session plays on silent (said once).
  void openSound();
  void openControllers();
  void letGoOfEverything();
  // The renderer's digest with what the window draws over it (the totals shown).
  uint64_t pictureDigest();
  std::vector<std::string> debugLines();
  // The inspector's share of window events: true when it took the event.
  bool inspectorEvent(const SDL_Event& e);
  // While the inspector pauses the game: the step asked for; the frames run.
  int stepPaused();

  StartupTimes times_;
  bool shownOnce_ = false;
  PlayOptions options_;
  bool offscreen_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Surface* frame_ = nullptr;          // the software renderer's frame (none on a GPU)
  std::unique_ptr<ScreenOutput> output_;  // the frame, drawn at the window's size
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<SpriteBank> sprites_;
  std::unique_ptr<SoundBank> sounds_;
  std::unique_ptr<MixerSink> mixer_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<ControlHints> hints_;
  std::unique_ptr<Wallet> wallet_;
  std::unique_ptr<Moments> moments_;
  WorldSetUp setUp_;
  WorldRemake remake_;
  std::unique_ptr<LiveReload> reload_;
  std::shared_ptr<const SceneSource> scenes_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<World> world_;
  TextEditing text_;
  PointerInput pointer_;
  FocusRing focus_;  // the pad's and the keyboard's
  KeyboardInput keys_;
  GamepadInput pads_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  bool controllersOpen_ = false;
  Recorder recorder_;
  std::optional<ScriptPlayer> script_;
  Inspector inspector_;
  std::vector<ScriptEntry> scriptEntries_;  // for playing it again from the start
  std::optional<Replay> replay_;
  std::vector<PrefEntry> startPrefs_;  // the store as the run started
  std::unique_ptr<ShareOverlay> overlay_;
  std::string notice_;
  Uint32 noticeUntil_ = 0;  // SDL ticks
  bool shareFocused_ = false;
  int64_t shareHeld_ = -2;               // the pointer holding the pause panel's button (-2: none)
  int64_t scrubbing_ = -2;               // the pointer dragging the scrubber (-2: none)
  std::optional<uint64_t> pendingSeek_;  // asked for by the bar, taken by the next pass
  std::optional<uint64_t> seekTo_;       // the frame a seek under way runs to
  bool closing_ = false;
  bool paused_ = false;
  bool hidden_ = false;        // minimised, hidden, or the app in the background
  bool inputWaiting_ = false;  // events emitted since the last world frame
  bool changed_ = true;        // window events handled since the last render
  uint64_t framesDrawn_ = 0;
  uint64_t renderedDigest_ = 0;  // what the last render showed (Renderer::digest)
  double owed_ = 0;              // real time not yet run as world frames
  bool finished_ = false;
  std::string failure_;
  double frameMs_ = 0;
  int stillFrames_ = 0;  // the fixed frames run so far (stepStill)
};

}  // namespace horde::frontend
