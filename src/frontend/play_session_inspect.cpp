// The F3 inspector in the session: with the overlay shown, a click or a tap
// selects the object drawn there (and goes no further), the arrows walk the
// tree, PgUp/PgDn scroll the panel, and F5/F6/F7 pause the game, step one
// frame, step to the next physics step. A paused session runs no frame but
// those: the game time stands still as it would between two frames.
#include "frontend/play_session.h"

namespace horde::frontend {

bool PlaySession::inspectorEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3) {
    if (!e.key.repeat) inspector_.setShown(!inspector_.shown());
    return true;
  }
  if (!inspector_.shown()) return false;
  World& world = *world_;
  auto select = [&](Letterbox::Mapped at) {
    if (at.inside) inspector_.select(renderer_->objectAt(world, at.point));
    return true;
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      return select(windowLetterbox().toLogical(static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y)));
    case SDL_MOUSEBUTTONUP:
      return e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT;
    case SDL_FINGERDOWN: {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      return select(windowLetterbox().toLogical(e.tfinger.x * w, e.tfinger.y * h));
    }
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;
    case SDL_MOUSEWHEEL:
      inspector_.scrollBy(-3 * e.wheel.y);
      return true;
    case SDL_KEYDOWN:
      break;
    default:
      return false;
  }
  std::string name = SDL_GetScancodeName(e.key.keysym.scancode);
  if (name == "Up")
    inspector_.walk(world, Inspector::Walk::Up);
  else if (name == "Down")
    inspector_.walk(world, Inspector::Walk::Down);
  else if (name == "Left")
    inspector_.walk(world, Inspector::Walk::Left);
  else if (name == "Right")
    inspector_.walk(world, Inspector::Walk::Right);
  else if (name == "PageUp")
    inspector_.scrollBy(-10);
  else if (name == "PageDown")
    inspector_.scrollBy(10);
  else if (name == Inspector::kPauseKey && !e.key.repeat)
    inspector_.setPaused(!inspector_.paused());
  else if (name == Inspector::kFrameKey)
    inspector_.askStep(Inspector::Step::Frame);
  else if (name == Inspector::kPhysicsStepKey)
    inspector_.askStep(Inspector::Step::PhysicsStep);
  else
    return false;
  return true;
}

int PlaySession::stepPaused() {
  return runStep(inspector_.takeStep(), *world_, [this] { step(); });
}

}  // namespace horde::frontend
