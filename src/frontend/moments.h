// The moments between scenes, drawn over the world's frames and never
// changing them: when the world opens a defeat scene (the player died), the
// last frame of the level holds for a beat under a red flash and fades into
// it; when it opens a reward room from a level, a "level complete" banner
// comes up with a fanfare. Which scenes are which, the banner's words in the
// three languages and the sound are the dressing's (dressing.json's
// "moments"); the words follow the stored language.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "content/dressing.h"
#include "engine/world.h"
#include "frontend/fonts.h"
#include "frontend/letterbox.h"
#include "frontend/screen_output.h"

namespace horde::frontend {

class Moments {
 public:
  Moments(SDL_Renderer* renderer, Fonts& fonts, const Dressing& dressing);
  ~Moments();
  Moments(const Moments&) = delete;
  Moments& operator=(const Moments&) = delete;

  // After each world frame. `frame` holds the last frame drawn (at the
  // window's size); the death beat fades from it when it shows the scene the
  // world just left (a run drawn only at its end has no such frame, and no
  // beat).
  void observe(World& world, const ScreenOutput& frame);
  // Over the world drawn into the current target, the logical screen where
  // `screen` puts it there.
  void draw(World& world, const Letterbox& screen);
  // Whether a moment is under way: each frame looks different.
  bool playing(const World& world) const;
  // What is shown now: the death beat's share left (1 at its start, 0 when
  // over) and the banner's words (empty when none).
  float deathBeat(const World& world) const;
  std::string banner(const World& world) const;

  std::function<void(const std::string& clip)> playSound;

 private:
  double since(const World& world) const;
  // The level's last frame kept to fade from; false when it could not be.
  bool hold(const ScreenOutput& frame);
  SDL_Renderer* r_;
  Fonts& fonts_;
  const MomentsDressing& data_;
  SDL_Texture* held_ = nullptr;  // the last frame of the level, for the death beat
  int heldW_ = 0, heldH_ = 0;    // its size
  SDL_Rect heldArea_{};          // the logical screen's area on it
  std::string scene_;            // the scene seen at the last observe
  uint64_t loadFrame_ = 0;       // the frame of the last load seen
  bool seen_ = false;
  int scenes_ = 0;       // scene changes seen
  int drawnScene_ = -1;  // the value of scenes_ at the last draw
  enum class Kind { None, Death, Complete } kind_ = Kind::None;
  uint64_t startFrame_ = 0;  // the world frame the moment's scene opened
  bool sounded_ = false;
  std::string bannerText_;
  std::string bannerShown_;  // what bannerTexture_ says
  TextTexture bannerTexture_;
};

}  // namespace horde::frontend
