#include "frontend/page_bridge.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/state_dump.h"
#include "frontend/screen_layout.h"
#include "frontend/ui_navigation.h"
#include "game/progress/progress_keys.h"

namespace horde::frontend {
namespace {

PlaySession* connected = nullptr;

// SDL events of a key pressed and let go, as SDL's own keyboard sends them.
void pushKey(SDL_Scancode code) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    if (SDL_Window* w = connected->window()) e.key.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
  }
}

// Text as SDL_TEXTINPUT events; a chunk may end inside a character, the
// game's text editing puts characters together again.
void pushText(const std::string& text) {
  constexpr size_t kChunk = sizeof(SDL_TextInputEvent::text) - 1;
  for (size_t at = 0; at < text.size(); at += kChunk) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    text.copy(e.text.text, kChunk, at);
    if (SDL_Window* w = connected->window()) e.text.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
  }
}

bool soundRunning() {
  return EM_ASM_INT({
    const sdl = Module['SDL2'];
    return sdl && sdl.audioContext && sdl.audioContext.state == 'running' ? 1 : 0;
  });
}

nlohmann::ordered_json windowRect(const Letterbox& box, const LogicalRect& r) {
  Vec2 topLeft = box.toWindow({r.x, r.y + r.h});
  return {{"x", topLeft.x}, {"y", topLeft.y}, {"w", r.w * box.scale()}, {"h", r.h * box.scale()}};
}

}  // namespace

void connectPage(PlaySession& session) {
  connected = &session;
  session.textInputChanged = [](bool on, const SDL_Rect& r) {
    EM_ASM(
        {
          if (Module.onTextInput) Module.onTextInput(!!$0, $1, $2, $3, $4);
        },
        on, r.x, r.y, r.w, r.h);
  };
  if (MixerSink* mixer = session.mixer()) mixer->deviceRunning = soundRunning;
  // A saved run becomes a link (or a file) in the page: Module.onRunSaved(text, fileName).
  session.runSaved = [](const std::string& text, const std::string& name) {
    EM_ASM(
        {
          if (Module.onRunSaved) Module.onRunSaved(UTF8ToString($0), UTF8ToString($1));
        },
        text.c_str(), name.c_str());
  };
}

void disconnectPage() {
  if (connected) {
    connected->textInputChanged = nullptr;
    connected->runSaved = nullptr;
    if (MixerSink* mixer = connected->mixer()) mixer->deviceRunning = nullptr;
  }
  connected = nullptr;
}

}  // namespace horde::frontend

using namespace horde::frontend;

extern "C" {

// What the page's text field took since the last call: `erased` characters
// taken back, then Module.hordeTyped (UTF-8 text) added, then Enter if
// `enter`; all of it reaches the game as keys and text from SDL would.
EMSCRIPTEN_KEEPALIVE void horde_page_typed(int erased, int enter) {
  if (!connected) return;
  for (int i = 0; i < erased; ++i) pushKey(SDL_SCANCODE_BACKSPACE);
  int size = EM_ASM_INT({ return lengthBytesUTF8(Module.hordeTyped || ""); });
  if (size > 0) {
    std::string text(static_cast<size_t>(size) + 1, '\0');
    EM_ASM({ stringToUTF8(Module.hordeTyped, $0, $1); }, text.data(), size + 1);
    text.resize(static_cast<size_t>(size));
    pushText(text);
  }
  if (enter) pushKey(SDL_SCANCODE_RETURN);
}

// The stored interface language (0 Russian, 1 English, 2 Ukrainian), -1
// when none is stored or no game runs: the page's own texts follow it.
EMSCRIPTEN_KEEPALIVE int horde_page_language() {
  return connected ? connected->world().prefs().readInt(horde::keys::kLanguage, -1) : -1;
}

// Sets Module.hordeLastState to the game as a player would check it, as
// JSON: the world's frame, hidden or not, the stored language, the listener,
// the sound (running or held back by the browser, effects sounding and
// dropped), the buttons a finger could press, every control a finger could
// work with the span through its centre that reaches it, and the game's
// screen (in page pixels), the replay of an input script (its end, playing or
// not, speed), and with `withWorld` the whole world as `horde sim` dumps it.
EMSCRIPTEN_KEEPALIVE void horde_page_state(int withWorld) {
  nlohmann::ordered_json out;
  if (connected) {
    PlaySession& s = *connected;
    horde::World& world = s.world();
    out["frame"] = world.frame();
    out["hidden"] = s.hidden();
    out["suspended"] = s.suspended();
    out["textInput"] = SDL_IsTextInputActive() == SDL_TRUE;
    out["language"] = world.prefs().readInt(horde::keys::kLanguage, -1);  // -1: none stored
    out["listener"] = {{"volume", world.listener().volume}, {"paused", world.listener().paused}};
    if (MixerSink* mixer = s.mixer())
      out["sound"] = {{"running", soundRunning()},
                      {"effectsPlaying", mixer->effectsPlaying()},
                      {"droppedWhileSilent", mixer->droppedWhileSilent()},
                      {"music", Mix_PlayingMusic() != 0},
                      {"musicPaused", Mix_PausedMusic() != 0}};
    Letterbox box = s.windowLetterbox();
    std::vector<UiElement> elements = uiElements(world, WorldView::of(world));
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const UiHit& hit : reachableButtons(elements)) {
      nlohmann::ordered_json b = windowRect(box, hit.rect);
      b["name"] = hit.object->name();
      b["path"] = hit.object->path();
      buttons.push_back(std::move(b));
    }
    out["buttons"] = std::move(buttons);
    nlohmann::ordered_json targets = nlohmann::ordered_json::array();
    for (const TouchTarget& t : touchTargets(elements)) {
      nlohmann::ordered_json b = windowRect(box, t.rect);
      b["path"] = t.object->path();
      b["kind"] = t.kind == UiKind::Button   ? "button"
                  : t.kind == UiKind::Slider ? "slider"
                                             : "field";
      horde::Vec2 centre = t.rect.centre();
      b["pressTop"] = box.toWindow({centre.x, t.pressTop}).y;
      b["pressBottom"] = box.toWindow({centre.x, t.pressBottom}).y;
      targets.push_back(std::move(b));
    }
    out["targets"] = std::move(targets);
    out["screen"] = windowRect(box, {0, 0, kLogicalWidth, kLogicalHeight});
    if (const Replay* r = s.replay())
      out["replay"] = {
          {"end", r->end}, {"saved", r->saved}, {"playing", r->playing}, {"speed", r->factor()}};
    if (withWorld) out["world"] = horde::dumpWorld(world);
  }
  std::string text = out.dump();
  EM_ASM({ Module.hordeLastState = UTF8ToString($0); }, text.c_str());
}
}

#endif
