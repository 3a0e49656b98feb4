// How the window dresses a world it draws, read from data/sprites/dressing.json:
// pictures shown in place of the ones scene objects name (a cactus, not the
// crate its collider borrowed), each scene's sky and weather, and what a
// vanishing object leaves behind (a burst, a sparkle, a sound, a shake), the
// stored totals a scene shows, and the moments between scenes. None of it
// changes the world: it is presentation only.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/field_types.h"
#include "engine/scene_object.h"

namespace horde {

class DressingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What an object leaves behind when it goes, other than at a scene change.
struct Vanish {
  std::optional<Rgba> burst;  // particles of this colour fly apart
  bool sparkle = false;       // a ring of gold stars (a pickup taken)
  std::string animation;      // the picture's animation played where it stood
  std::string sound;          // a clip played once
  float shake = 0;            // camera shake, in world units
};

// A rule: which objects it dresses (every selector given must hold) and how.
struct Look {
  std::string name;           // the object's name; a trailing '*' matches any ending
  std::string tag;            // the object's tag
  std::string scene;          // the active scene's name
  std::string parent;         // its parent's name
  std::string component;      // a component of this registered class
  std::string picture;        // shown instead of the object's own
  std::optional<Rgba> color;  // tint instead of the object's (default: white)
  std::string hitSound;       // played when its health drops
  bool hidden = false;        // not drawn (a level's own backdrop, drawn by layers instead)
  Vanish vanish;
  bool lettering = false;  // a label drawn as painted lettering (a title), not plain text
  bool matches(const SceneObject& object, const std::string& sceneName) const;
};

// A stored total shown in a corner of the screen: the integer under `key`
// beside its picture.
struct WalletItem {
  std::string key;
  std::string picture;
};

inline constexpr float kLayerPixel = 4;  // logical pixels to a layer's pixel

// A picture behind the world, repeating sideways, drawn kLayerPixel logical
// pixels to its pixel with its bottom edge `bottom` logical pixels over the
// screen's bottom (its lowest row reaches down from there). As the view moves
// it moves `rate` as far (0: with the screen, 1: with the world); nearer
// layers have higher rates, so the setting has depth.
struct BackdropLayer {
  std::string picture;
  float rate = 0;
  float bottom = 0;
};

// The share of the view's move a scene's sky moves: it drifts slowly.
inline constexpr float kSkyRate = 0.15f;

struct SceneDressing {
  std::string sky;                    // a picture filling the screen behind everything
  std::vector<BackdropLayer> layers;  // over the sky, farthest first
  std::string weather;                // "snow" or empty
  std::vector<WalletItem> wallet;     // totals shown in the top-right corner
};

// What the window shows as one scene replaces another: a death beat fading
// into a defeat scene, a banner and a sound as a reward room opens.
struct MomentsDressing {
  std::vector<std::string> defeatScenes;
  std::vector<std::string> completeScenes;
  std::vector<std::string> completeText;  // Russian, English, Ukrainian
  std::string completeSound;
};

class Dressing {
 public:
  Dressing() = default;
  // Throws DressingError naming the file and the place in it.
  static Dressing read(const std::filesystem::path& file);
  static Dressing parse(const std::string& text, const std::string& fileName);

  // The first rule that holds for the object, or nullptr.
  const Look* lookOf(const SceneObject& object, const std::string& sceneName) const;
  // The scene's sky and weather (none for a scene not listed).
  const SceneDressing& sceneOf(const std::string& sceneName) const;
  const std::vector<Look>& looks() const { return looks_; }
  const std::vector<std::pair<std::string, SceneDressing>>& scenes() const { return scenes_; }
  const MomentsDressing& moments() const { return moments_; }

 private:
  std::vector<Look> looks_;
  std::vector<std::pair<std::string, SceneDressing>> scenes_;
  MomentsDressing moments_;
};

}  // namespace horde
