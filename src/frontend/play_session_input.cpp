// Window events to world input: keys, mouse, fingers and pads go to their
// input parts, focus, hiding and closing become the world's notices, and the
// text field's input switches the platform's text entry.
#include "frontend/play_session.h"
#include "frontend/share_button.h"
#include "frontend/ui_navigation.h"

namespace horde::frontend {

// The session's own notices (quit, focus, pause, a back press) come through here; deliver makes no
// such check, so input a replay must not see may not go to it directly.
void PlaySession::emit(InputEvent e) {
  // A replay's world takes only its script until the run's end, and nothing while it stands; a
  // closed window still ends it.
  if (replayHoldsWorld() && e.type != InputEvent::Type::Quit) return;
  deliver(std::move(e));
}

void PlaySession::deliver(InputEvent e) {
  // Input belongs to the next frame to run: with the world at frame 120 it is recorded for 121,
  // and savedRun leaves it out until that frame has run. The recorder must take it before the next
  // line moves it away.
  recorder_.add(world_->frame() + 1, e);  // every run can be saved
  world_->input().queue(std::move(e));
  inputWaiting_ = true;
}

// Fitted afresh from the window's present size on each call, so a resize needs no bookkeeping. The
// size is in window units, the same as SDL's mouse positions.
Letterbox PlaySession::windowLetterbox() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Letterbox::fit(w, h);
}

void PlaySession::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void PlaySession::handle(const SDL_Event& e) {
  World& world = *world_;
  changed_ = true;  // a hover, a press, an uncovered window: draw again
  // While shown, the inspector may take the event; what it takes reaches neither the replay
  // controls nor the world.
  if (inspectorEvent(e)) return;
  auto mouseAt = [&](int x, int y) {
    return windowLetterbox().toLogical(static_cast<float>(x), static_cast<float>(y));
  };
  // SDL gives a finger's place as a fraction of the window, so it is scaled up first: 0.5 across a
  // window 1280 wide is 640. Mouse positions need no such step.
  auto fingerAt = [&](float x, float y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return windowLetterbox().toLogical(x * w, y * h);
  };
  // The sign bit is cleared so that a finger's id is never negative and cannot equal the -2 that
  // marks the share button and the scrubber as held by nobody.
  auto finger = [](SDL_FingerID id) { return static_cast<int64_t>(id & 0x7fffffffffffffffLL); };
  switch (e.type) {
    case SDL_QUIT:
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
    // The order decides who gets a key: fullscreen and saving work even while a text field is
    // active, then come the field, the replay, the back button, the share button, and last the
    // game.
    case SDL_KEYDOWN: {
      std::string name = SDL_GetScancodeName(e.key.keysym.scancode);
      if (name == "F11") {
        if (!e.key.repeat) toggleFullscreen();
        break;
      }
      if (name == kSaveRunKey) {
        if (!e.key.repeat) saveRun();
        break;
      }
      // Asked before repeats are dropped, so a key held down can go on acting in the text field.
      if (text_.active() && text_.key(world, name)) break;
      if (e.key.repeat) break;
      // Takes keys only while a replay holds the world; otherwise Space and the arrows go on to
      // the game.
      if (replayKey(name)) break;
      if (name == "Escape" && pressBack()) break;  // back out of a panel or the shop
      if (shareKey(name, (e.key.keysym.mod & KMOD_SHIFT) != 0)) break;
      keys_.key(name, true, (e.key.keysym.mod & KMOD_SHIFT) != 0, world, WorldView::of(world));
      break;
    }
    // A release comes here even if its press was taken by one of the steps above, so keys_ has to
    // bear a release whose press it never saw.
    case SDL_KEYUP:
      keys_.key(SDL_GetScancodeName(e.key.keysym.scancode), false, false, world,
                WorldView::of(world));
      break;
    case SDL_TEXTINPUT:
      text_.text(world, e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A press of the pointer ends keyboard and pad focus, both in the scene and on the share
      // button, which keeps its own flag.
      focus_.clear();
      shareFocused_ = false;
      // SDL can also report a touch as a mouse event. Those are skipped, as the finger cases
      // handle touches and one tap would otherwise press twice. The last argument of sharePointer
      // is the phase: 0 down, 1 moved, 2 up.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
          !sharePointer(PointerInput::kMouse, mouseAt(e.button.x, e.button.y).point, 0))
        pointer_.down(PointerInput::kMouse, mouseAt(e.button.x, e.button.y), world,
                      WorldView::of(world));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
          !sharePointer(PointerInput::kMouse, mouseAt(e.button.x, e.button.y).point, 2))
        pointer_.up(PointerInput::kMouse, world);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (sharePointer(PointerInput::kMouse, mouseAt(e.motion.x, e.motion.y).point, 1)) break;
      if (pointer_.holding(PointerInput::kMouse))
        pointer_.move(PointerInput::kMouse, mouseAt(e.motion.x, e.motion.y), world,
                      WorldView::of(world));
      else
        pointer_.hover(mouseAt(e.motion.x, e.motion.y), world, WorldView::of(world));
      break;
    case SDL_FINGERDOWN:
      focus_.clear();
      shareFocused_ = false;
      if (sharePointer(finger(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y).point, 0))
        break;
      pointer_.down(finger(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y), world,
                    WorldView::of(world));
      break;
    case SDL_FINGERMOTION:
      if (sharePointer(finger(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y).point, 1))
        break;
      pointer_.move(finger(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y), world,
                    WorldView::of(world));
      break;
    case SDL_FINGERUP:
      if (sharePointer(finger(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y).point, 2))
        break;
      pointer_.up(finger(e.tfinger.fingerId), world);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // The added event carries a device index, while removal, button and axis events carry an
      // instance id. The map is keyed by instance id so that removal finds the pad to close.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      pads_.removed(e.cdevice.which, world);
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The share button is asked first, so the pad button that moves onto it or presses it does
      // not also act in the scene.
      if (sharePad(static_cast<SDL_GameControllerButton>(e.cbutton.button),
                   e.type == SDL_CONTROLLERBUTTONDOWN))
        break;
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

void PlaySession::windowEvent(const SDL_WindowEvent& w) {
  World& world = *world_;
  InputEvent focus;
  focus.type = InputEvent::Type::Focus;
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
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
      // A point marked as outside the picture ends the hover, since no motion event need follow
      // once the mouse has left.
      pointer_.hover({{-1, -1}, false}, world, WorldView::of(world));
      break;
    default:
      break;
  }
}

void PlaySession::setPaused(bool paused) {
  // One change can bring several window events, such as minimized and then hidden; only the first
  // makes a notice.
  if (paused == paused_) return;
  paused_ = paused;
  InputEvent e;
  e.type = InputEvent::Type::Pause;
  e.value = paused ? 1 : 0;
  emit(e);
}

// hidden_ is set first because replaySound reads it to decide on silence. Outside a replay that
// last call does nothing.
void PlaySession::setHidden(bool hidden) {
  hidden_ = hidden;
  if (hidden) letGoOfEverything();  // nor while the player cannot see the game
  setPaused(hidden);
  replaySound();  // a replay's world does not hear that notice
}

// rebuildWorld calls this too, before it drops the old world, because the pointer, pad and focus
// releases need a world to act on.
void PlaySession::letGoOfEverything() {
  pointer_.releaseAll(*world_);
  pads_.releaseAll(*world_);
  focus_.release(KeyboardInput::kKeyboard, *world_);
  keys_.releaseAll();
}

// Presses the scene's back button as a pointer would, with a press and a release, both recorded
// for the same frame. With no back button it returns false, and Escape goes on to the later key
// handlers.
bool PlaySession::pressBack() {
  World& world = *world_;
  SceneObject* back = backButton(world, uiElements(world, WorldView::of(world)));
  if (!back) return false;
  focus_.clear();
  for (InputEvent::Type type : {InputEvent::Type::Press, InputEvent::Type::Release}) {
    InputEvent e;
    e.type = type;
    e.target = back->path();
    e.targetId = back->id();
    emit(std::move(e));
  }
  return true;
}

// Switches the platform's text entry and tells textInputChanged, if set; turning it off ignores
// the rectangle.
void PlaySession::setTextInput(bool on, const LogicalRect& where) {
  if (!on) {
    SDL_StopTextInput();
    if (textInputChanged) textInputChanged(false, {});
    return;
  }
  Letterbox box = windowLetterbox();
  // Logical y grows upward and window y downward, so the top edge is y + h: a field at y 100 with
  // height 40 has its window corner at logical 140. Sizes only need the scale: at scale 2, a width
  // of 200 becomes 400.
  Vec2 topLeft = box.toWindow({where.x, where.y + where.h});
  SDL_Rect r{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
             static_cast<int>(where.w * box.scale()), static_cast<int>(where.h * box.scale())};
  // Set before text entry starts, so the platform knows the field's place when it opens its
  // keyboard or candidate list.
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
  if (textInputChanged) textInputChanged(true, r);
}

}  // namespace horde::frontend
