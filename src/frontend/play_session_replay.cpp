// Saving the run so far and steering a replay: the saved run's text and
// file, the replay's play, pause, speed and seek, and the pause panel's
// save button and replay bar under the pointer, the keys and the pad.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>

#include "content/saved_run.h"
#include "engine/text_format.h"
#include "frontend/play_session.h"
#include "frontend/share_button.h"
#include "frontend/ui_navigation.h"
#include "game/progress/progress_keys.h"

namespace horde::frontend {
namespace {

constexpr Uint32 kNoticeMs = 6000;
// World frames a pass of the loop runs on the way to a seek's frame.
constexpr uint64_t kSeekFramesPerPass = 2000;

// A scene's name as a file name's part: letters, digits, '-' and '_' only.
std::string fileWord(const std::string& name) {
  std::string out;
  for (unsigned char c : name)
    out += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  return out.empty() ? "scene" : out;
}

}  // namespace

std::string PlaySession::savedRun() const {
  RunStart start;
  start.scene = options_.world.scene;
  start.sceneName = scenes_->sceneName(options_.world.scene);
  start.seed = options_.world.seed;
  start.frames = world_->frame();
  start.prefs = startPrefs_;
  // Input taken after the last frame ran waits for the next one: not part of the run yet.
  std::vector<ScriptEntry> entries;
  for (const ScriptEntry& e : recorder_.entries())
    if (e.frame <= start.frames) entries.push_back(e);
  return savedRunText(start, entries);
}

std::string PlaySession::savedRunName() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
  return fileWord(world_->scenes().activeName()) + "-" + when + ".json";
}

std::string PlaySession::saveRun() {
  int language = world_->prefs().readInt(keys::kLanguage, 0);
  std::string text = savedRun(), name = savedRunName();
  if (runSaved) {
    runSaved(text, name);
    return {};
  }
  namespace fs = std::filesystem;
  fs::path dir = options_.runsDir.empty() ? fs::path(defaultPrefStorePath()).parent_path() / "runs"
                                          : fs::path(options_.runsDir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path file = dir / name;
  // Two saves in one second get files of their own.
  for (int n = 2; fs::exists(file, ec) && n < 100; ++n)
    file = dir / (name.substr(0, name.size() - 5) + "-" + std::to_string(n) + ".json");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (!out.flush()) {
    std::string error = "cannot save the run in " + file.string() + ": " + std::strerror(errno);
    std::fprintf(stderr, "horde play: %s\n", forTerminal(error).c_str());
    say(error);
    return {};
  }
  std::printf("horde play: the run so far is in %s (replay it: horde play --input FILE)\n",
              forTerminal(file.string()).c_str());
  std::fflush(stdout);
  say(std::string(runSavedNotice(language)) + ": " + file.string());
  return file.string();
}

void PlaySession::drawShare() {
  if (offscreen_) return;
  if (!notice_.empty() && SDL_TICKS_PASSED(SDL_GetTicks(), noticeUntil_)) notice_.clear();
  ShareView view;
  view.replay = replay();
  view.frame = world_->frame();
  view.button = shareButton();
  if (!view.button) shareFocused_ = false;
  view.buttonFocused = shareFocused_;
  view.buttonHeld = shareHeld_ != -2;
  view.keyHints = options_.keyHints;
  view.language = world_->prefs().readInt(keys::kLanguage, 0);
  view.notice = notice_;
  overlay_->draw(view);
}

void PlaySession::say(const std::string& notice) {
  notice_ = notice;
  noticeUntil_ = SDL_GetTicks() + kNoticeMs;
  changed_ = true;
}

void PlaySession::setReplayPlaying(bool playing) {
  if (!replay_) return;
  // Play at the end of a saved run: from its start again.
  if (playing && replay_->saved && world_->frame() >= replay_->end) seek(0);
  replay_->playing = playing;
  owed_ = 0;
  changed_ = true;
  replaySound();
}

bool PlaySession::replayHoldsWorld() const {
  return replay_ && (!replay_->playing || replay_->holdsInput(world_->frame() + 1));
}

void PlaySession::replaySound() {
  if (!mixer_ || !replay_) return;
  // Paused or out of sight, a replay is silent; the world's own notices of it are held back.
  bool quiet = hidden_ || !replay_->playing || seekTo_;
  const AudioListener& l = world_->listener();
  mixer_->listenerChanged(quiet ? 0 : l.volume, quiet || l.paused);
}

void PlaySession::setReplaySpeed(int index) {
  if (!replay_) return;
  replay_->speed = std::clamp(index, 0, static_cast<int>(kReplaySpeeds.size()) - 1);
  changed_ = true;
}

void PlaySession::rebuildWorld() {
  letGoOfEverything();
  focus_.clear();
  shareFocused_ = false;
  SceneObject* selected = inspector_.selected(*world_);
  std::string selectedPath = selected ? selected->path() : "";
  // The old world goes with the sink still set, so its sounds stop with it.
  world_.reset();
  RunWorld run;
  if (remake_) {
    // --watch: on the scenes as last reloaded, and on the same store.
    auto files = std::dynamic_pointer_cast<const SceneFiles>(scenes_);
    if (!files) throw PlayError("a replay's scenes are not the watched files");
    run = remake_.makeWorld(files, std::move(prefs_));
  } else {
    prefs_.reset();
    run = setUp_();
  }
  remake_ = std::move(run.remake);
  scenes_ = std::move(run.scenes);
  prefs_ = std::move(run.prefs);
  world_ = std::move(run.world);
  restorePrefs(startPrefs_, *prefs_);
  joinWorld();
  world_->setAudioSink(nullptr);  // a seek runs silent; continueSeek joins the sound again
  script_.emplace(scriptEntries_);
  recorder_ = Recorder{};
  makeDrawers();  // effects and animations follow objects by id: a new world starts them afresh
  world_->start(options_.world.scene);
  inspector_.select(selectedPath.empty() ? nullptr : world_->findByPath(selectedPath, false));
}

void PlaySession::seek(uint64_t frame) {
  beginSeek(frame);
  continueSeek(std::numeric_limits<uint64_t>::max());
}

void PlaySession::beginSeek(uint64_t frame) {
  if (!replay_) return;
  // The start is the one state a seek can trust; the new world has no sound until it is there.
  rebuildWorld();
  seekTo_ = std::min(frame, replay_->end);
  changed_ = true;
}

bool PlaySession::continueSeek(uint64_t most) {
  if (!seekTo_) return true;
  for (uint64_t n = 0; n < most && world_->frame() < *seekTo_ && !finished(); ++n)
    runWorldFrame(false);
  changed_ = true;
  if (world_->frame() < *seekTo_ && !finished()) return false;
  seekTo_.reset();
  if (mixer_) {
    world_->setAudioSink(mixer_.get());
    // The mixer heard nothing on the way: the looping music the scene started sounds again.
    for (SceneObject* o : world_->objects())
      if (auto* a = o->get<AudioSource>(); a && a->music && a->loop && o->activeInHierarchy())
        if (!a->clip.empty()) mixer_->play(*a, a->clip, false);
  }
  replaySound();
  owed_ = 0;
  return true;
}

void PlaySession::applyPendingSeek() {
  if (pendingSeek_) {
    uint64_t frame = *pendingSeek_;
    pendingSeek_.reset();
    if (frame != world_->frame() || seekTo_) beginSeek(frame);
  }
  // A long seek goes on over several passes, the world shown on its way.
  continueSeek(kSeekFramesPerPass);
}

bool PlaySession::replayKey(const std::string& name) {
  if (!replayHoldsWorld()) return false;
  constexpr uint64_t kSecond = 60;
  uint64_t at = seekTo_ ? *seekTo_ : world_->frame();
  if (name == "Space") {
    setReplayPlaying(!replay_->playing);
  } else if (name == "Left") {
    pendingSeek_ = at > kSecond ? at - kSecond : 0;
  } else if (name == "Right") {
    pendingSeek_ = std::min(at + kSecond, replay_->end);
  } else if (name == "Home") {
    pendingSeek_ = 0;
  } else if (name == "End") {
    pendingSeek_ = replay_->end;
  } else if (name == "-" || name == "Keypad -") {
    setReplaySpeed(replay_->speed - 1);
  } else if (name == "=" || name == "Keypad +") {
    setReplaySpeed(replay_->speed + 1);
  } else {
    return false;
  }
  return true;
}

std::optional<LogicalRect> PlaySession::shareButton() {
  return shareButtonRect(*world_, WorldView::of(*world_));
}

bool PlaySession::sharePointer(int64_t pointer, Vec2 at, int phase) {
  if (phase == 0) {
    if (replay_ && ReplayBarLayout{}.bar.contains(at)) {
      ReplayBarHit hit = hitReplayBar(at, replay_->end);
      switch (hit.part) {
        case ReplayBarHit::Part::PlayPause:
          setReplayPlaying(!replay_->playing);
          break;
        case ReplayBarHit::Part::Slower:
          setReplaySpeed(replay_->speed - 1);
          break;
        case ReplayBarHit::Part::Faster:
          setReplaySpeed(replay_->speed + 1);
          break;
        case ReplayBarHit::Part::Track:
          pendingSeek_ = hit.frame;
          scrubbing_ = pointer;
          break;
        case ReplayBarHit::Part::None:
          break;
      }
      return true;
    }
    if (std::optional<LogicalRect> b = shareButton(); b && b->contains(at)) {
      shareHeld_ = pointer;
      changed_ = true;
      return true;
    }
    return false;
  }
  if (phase == 1) {
    if (scrubbing_ == pointer && replay_) {
      pendingSeek_ = scrubberFrame(at.x, replay_->end);
      return true;
    }
    return shareHeld_ == pointer;
  }
  if (scrubbing_ == pointer) {
    scrubbing_ = -2;
    return true;
  }
  if (shareHeld_ != pointer) return false;
  shareHeld_ = -2;
  changed_ = true;
  // A press lifted off the button is no press, as with the scene's own buttons.
  if (std::optional<LogicalRect> b = shareButton(); b && b->contains(at)) saveRun();
  return true;
}

bool PlaySession::shareKey(const std::string& name, bool shift) {
  std::optional<LogicalRect> button = shareButton();
  if (!button) {
    shareFocused_ = false;
    return false;
  }
  World& world = *world_;
  WorldView view = WorldView::of(world);
  const bool enter = name == "Return" || name == "Keypad Enter";
  if (shareFocused_) {
    if (enter) {
      saveRun();
      return true;
    }
    if (name == "Up" || name == "Tab") {
      shareFocused_ = false;
      std::vector<UiHit> buttons = reachableButtons(uiElements(world, view));
      if (name == "Tab") {
        focus_.step(!shift, world, view);  // from none: the first, or with Shift the last
      } else {
        // The button nearest above it.
        const UiHit* best = nullptr;
        float bestDistance = 0;
        Vec2 from = button->centre();
        for (const UiHit& b : buttons) {
          Vec2 c = b.rect.centre();
          if (c.y <= from.y) continue;
          float d = std::hypot(c.x - from.x, c.y - from.y);
          if (!best || d < bestDistance) best = &b, bestDistance = d;
        }
        if (best) focus_.set(best->object->id());
      }
      changed_ = true;
      return true;
    }
    return name == "Down" || name == "Left" || name == "Right";  // it stays
  }
  // Onto the button: down from the lowest button, or Tab past the last (Shift+Tab before the
  // first).
  SceneObject* at = focus_.focused(world, view);
  std::vector<UiHit> buttons = reachableButtons(uiElements(world, view));
  bool onto = false;
  if (name == "Down" && at) onto = nextFocus(buttons, at, {0, -1}) == nullptr;
  if (name == "Tab" && at) {
    std::vector<UiHit> order = readingOrder(buttons);
    onto = !order.empty() && (shift ? order.front().object : order.back().object) == at;
  }
  if (!onto) return false;
  focus_.clear();
  shareFocused_ = true;
  changed_ = true;
  return true;
}

bool PlaySession::sharePad(SDL_GameControllerButton b, bool down) {
  const char* key = b == SDL_CONTROLLER_BUTTON_DPAD_UP     ? "Up"
                    : b == SDL_CONTROLLER_BUTTON_DPAD_DOWN ? "Down"
                    : b == SDL_CONTROLLER_BUTTON_A         ? "Return"
                                                           : nullptr;
  if (!key) return false;
  if (!down) return shareFocused_ && b == SDL_CONTROLLER_BUTTON_A;
  return shareKey(key, false);
}

}  // namespace horde::frontend
