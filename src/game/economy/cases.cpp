#include "game/economy/cases.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/class_registry.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace horde {
namespace {

// Highest draw of tiers 0..4; tier 5 takes the rest.
constexpr std::array<int32_t, 5> kTierTop{600, 870, 930, 985, 995};
// Drop kinds by the tag of the item's template, in the order they are tested.
constexpr std::array<const char*, 6> kDropTags{"Black", "Blue", "Purple", "Red", "Yellow", "Knife"};
// The marker: a ray from below the reel straight up, as long as needed.
constexpr Vec2 kMarkerOrigin{0, -1};
constexpr Vec2 kMarkerDirection{0, 1};
constexpr float kMarkerLength = 1.0e6f;

// `current` moved toward `target` by at most `maxStep`, landing exactly on it.
float moveTowards(float current, float target, float maxStep) {
  if (std::fabs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

}  // namespace

int caseTier(int32_t r) {
  for (size_t k = 0; k < kTierTop.size(); ++k)
    if (r <= kTierTop[k]) return static_cast<int>(k);
  return static_cast<int>(kTierTop.size());
}

const std::vector<Picture>& SpriteCases::tier(int k) const {
  const std::array<const std::vector<Picture>*, 6> lists{&blueW, &purpleW, &pinkW,
                                                         &redW,  &yellowW, &knifeW};
  return *lists.at(static_cast<size_t>(k));
}

void SpriteCases::describe(ClassBuilder<SpriteCases>& b) {
  b.summary("picture lists of the six loot-case tiers")
      .field("blueW", &SpriteCases::blueW)
      .field("purpleW", &SpriteCases::purpleW)
      .field("pinkW", &SpriteCases::pinkW)
      .field("redW", &SpriteCases::redW)
      .field("yellowW", &SpriteCases::yellowW)
      .field("knifeW", &SpriteCases::knifeW);
}

void Cases::onFirstFrame() { audioSource = ComponentRef<AudioSource>(find<AudioSource>()); }

void Cases::caseButton(int32_t /*caseInt*/) {
  simulateCases();
  openCase = true;
  object().setActive(true);
  velocity = world().random().rangeFloat(3.0f, 3.5f);
}

void Cases::simulateCases() {
  Random& random = world().random();
  const SpriteCases* pictures = tierPictures.empty() ? nullptr : tierPictures[0].get();
  for (int i = 0; i < kItems; ++i) {
    const int k = caseTier(random.rangeInt(0, 1000));
    const size_t tier = static_cast<size_t>(k);
    // A tier without pictures, or without an image, keeps the picture it had.
    if (pictures && !pictures->tier(k).empty()) {
      const std::vector<Picture>& list = pictures->tier(k);
      const int32_t j = random.rangeInt(0, static_cast<int32_t>(list.size()));
      if (tier < dropPictures.size())
        if (Image* image = dropPictures[tier].get()) image->picture = list[static_cast<size_t>(j)];
    }
    // A tier without a template adds no item.
    if (tier >= drops.size()) continue;
    SceneObject* item = world().copyUnder(drops[tier], Vec3{0, 0, 0}, reel.get());
    if (!item) continue;
    item->setLocalScale({1, 1, 0});
    item->setName(item->name() + std::to_string(i));
  }
}

void Cases::onFrame() {
  if (!openCase) return;
  const float step = velocity * world().deltaTime();
  scrollSpeed = moveTowards(scrollSpeed, 0, step);
  RayHit hit = world().physics().raycast(kMarkerOrigin, kMarkerDirection, kMarkerLength,
                                         world().layers().defaultQueryMask());
  if (hit) {
    if (scrollSpeed == 0) {
      // Stopped on this item; the small push keeps the reel creeping, so
      // this repeats on every frame in which the speed is back at 0.
      scrollSpeed = moveTowards(scrollSpeed, -5, step);
      showDrop(hit.collider->object());
    }
    wasPlayed = false;
    return;
  }
  // The marker is in a gap between two items: one tick per gap.
  if (!wasPlayed) {
    AudioSource* source = audioSource.get();
    if (source && !clips.empty()) source->playOnce(clips[0]);
    wasPlayed = true;
  }
}

void Cases::showDrop(SceneObject& item) {
  setActive(dropPan, true);
  if (Image* shown = finalDrop.get())
    if (Image* own = item.get<Image>()) shown->picture = own->picture;
  const std::array<const ObjectRef*, 6> drops{&black, &blue, &purple, &red, &yellow, &knife};
  for (size_t i = 0; i < kDropTags.size(); ++i)
    if (item.tag() == kDropTags[i]) setActive(*drops[i], true);
}

void Cases::describe(ClassBuilder<Cases>& b) {
  b.summary("loot-case reel: fills, slows down, stops on a drop, ticks per gap")
      .field("openCase", &Cases::openCase)
      .templateField("drops", &Cases::drops)
      .field("sp", &Cases::reel)
      .field("scrollSpeed", &Cases::scrollSpeed)
      .state("velocity", &Cases::velocity)
      .field("ws", &Cases::tierPictures)
      .field("dropPictures", &Cases::dropPictures)
      .field("finalDrop", &Cases::finalDrop)
      .field("dropPan", &Cases::dropPan)
      .field("black", &Cases::black)
      .field("blue", &Cases::blue)
      .field("purple", &Cases::purple)
      .field("red", &Cases::red)
      .field("yellow", &Cases::yellow)
      .field("knife", &Cases::knife)
      .state("_as", &Cases::audioSource)
      .field("ac", &Cases::clips)
      .state("wasPlayed", &Cases::wasPlayed)
      .operation("caseButton", &Cases::caseButton);
}

void ScrollCases::onFrame() {
  if (Cases* reel = cases.get())
    object().translateLocal({reel->scrollSpeed * world().deltaTime(), 0, 0});
}

void ScrollCases::describe(ClassBuilder<ScrollCases>& b) {
  b.summary("moves the reel container at its Cases' speed").field("cs", &ScrollCases::cases);
}

}  // namespace horde
