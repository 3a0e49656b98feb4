// The loot-case reel. Cases fills a reel with 40 items drawn from six
// rarity tiers, slows the reel down to a stop and shows the item under the
// marker line x = 0; ScrollCases moves the reel container at the reel's
// speed; SpriteCases holds the pictures each tier may show.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/field_types.h"
#include "engine/handles.h"
#include "engine/ui.h"

namespace horde {

template <class T>
class ClassBuilder;

// Rarity tier (0..5) of a draw r in 0..999: up to 600, 870, 930, 985, 995,
// then the rest.
int caseTier(int32_t r);

// Picture lists of the six tiers, in tier order. Data only.
class SpriteCases : public Component {
 public:
  static constexpr const char* kClassLabel = "SpriteCases";
  std::vector<Picture> blueW;
  std::vector<Picture> purpleW;
  std::vector<Picture> pinkW;
  std::vector<Picture> redW;
  std::vector<Picture> yellowW;
  std::vector<Picture> knifeW;

  // The list of tier k (0..5).
  const std::vector<Picture>& tier(int k) const;
  static void describe(ClassBuilder<SpriteCases>& b);
};

class Cases : public Behaviour {
 public:
  static constexpr const char* kClassLabel = "Cases";
  static constexpr int kItems = 40;

  bool openCase = false;
  std::vector<ObjectRef> drops;  // item template per tier
  ObjectRef reel;                // the container the items are created under
  float scrollSpeed = -20;
  float velocity = 3;                                   // deceleration, drawn anew at each opening
  std::vector<ComponentRef<SpriteCases>> tierPictures;  // only the first is used
  std::vector<ComponentRef<Image>> dropPictures;        // image of template k
  ComponentRef<Image> finalDrop;
  ObjectRef dropPan;
  ObjectRef black;
  ObjectRef blue;
  ObjectRef purple;
  ObjectRef red;
  ObjectRef yellow;
  ObjectRef knife;
  ComponentRef<AudioSource> audioSource;
  std::vector<SoundClip> clips;  // clips[0]: the tick
  bool wasPlayed = false;

  void onFirstFrame() override;
  void onFrame() override;
  // Opens a case; the argument is not used.
  void caseButton(int32_t caseInt);

  static void describe(ClassBuilder<Cases>& b);

 private:
  void simulateCases();
  void showDrop(SceneObject& item);
};

// Moves its own object along its own x axis at the reel's speed.
class ScrollCases : public Behaviour {
 public:
  ComponentRef<Cases> cases;

  void onFrame() override;
  static void describe(ClassBuilder<ScrollCases>& b);
};

}  // namespace horde
