// What lies behind each level and reward room as the window dresses it: every
// level has a setting of its own in layers that move at different rates as
// the camera goes, every reward room a room of its own, no two of them
// share a picture of their backdrop, and no layer reaches up behind the HUD.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/picture_folder.h"
#include "engine/ui.h"
#include "support/game_level.h"

#ifdef HORDE_HAS_FRONTEND
#include "frontend/screen_layout.h"
#include "frontend/ui_elements.h"
#endif

namespace horde::test {
namespace {

// One picture behind the play and the share of the view's move it follows.
struct Layer {
  std::string picture;
  float rate;
};

// The level data's own backdrops stand behind everything else.
constexpr int kBackdropOrder = -10;

// The scene's backdrop as the window draws it: its sky, its layers, then the
// level's own backdrop sprites under the dressing's looks (a sprite under
// the camera stays with the screen, any other moves with the world).
std::vector<Layer> backdropOf(World& world, const Dressing& dressing) {
  const std::string scene = world.scenes().activeName();
  std::vector<Layer> out;
  const SceneDressing& dressed = dressing.sceneOf(scene);
  if (!dressed.sky.empty()) out.push_back({dressed.sky, kSkyRate});
  for (const BackdropLayer& l : dressed.layers) out.push_back({l.picture, l.rate});
  for (SceneObject* o : world.objects()) {
    const SpriteRenderer* sprite = o->get<SpriteRenderer>();
    if (!sprite || !o->activeInHierarchy() || sprite->sortingOrder > kBackdropOrder) continue;
    const Look* look = dressing.lookOf(*o, scene);
    if (look && look->hidden) continue;
    std::string picture = look && !look->picture.empty() ? look->picture : sprite->picture.name;
    bool withCamera = false;
    for (const SceneObject* up = o->parent(); up; up = up->parent())
      withCamera = withCamera || up->get<Camera>();
    out.push_back({picture, withCamera ? 0.0f : 1.0f});
  }
  return out;
}

struct Room {
  const char* name;
  int scene;
};
constexpr Room kRewardRooms[] = {
    {"MissionsReward", 6}, {"KrepkiyReward", 9}, {"TimerReward", 10}, {"BonusReward", 14}};

TEST(Backdrops, NoTwoLevelsOrRewardRoomsShareAPictureAndEachLevelHasDepth) {
  PictureFolder folder = readPictureFolder(std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
  std::map<std::string, std::string> ownerOf;  // picture -> the scene that shows it
  auto claim = [&](const std::string& scene, const std::vector<Layer>& backdrop) {
    EXPECT_FALSE(backdrop.empty()) << scene << " has nothing behind it";
    std::set<std::string> pictures;
    for (const Layer& l : backdrop) pictures.insert(l.picture);
    for (const std::string& picture : pictures) {
      auto [it, fresh] = ownerOf.emplace(picture, scene);
      if (!fresh)
        ADD_FAILURE() << scene << " and " << it->second << " both show \"" << picture << "\"";
    }
  };
  for (const LevelScene& level : kLevelScenes) {
    GameLevel g(level.scene);
    std::vector<Layer> backdrop = backdropOf(g.world(), folder.dressing);
    claim(level.name, backdrop);
    std::set<float> rates;
    for (const Layer& l : backdrop) rates.insert(l.rate);
    EXPECT_GE(rates.size(), 2u) << level.name << ": its backdrop has no layers at different rates";
  }
  for (const Room& room : kRewardRooms) {
    GameLevel g(room.scene);
    ASSERT_EQ(g.world().scenes().activeName(), room.name);
    claim(room.name, backdropOf(g.world(), folder.dressing));
  }
}

// A reward room is an interior: a picture of its own that lets nothing show
// through covers the whole screen behind the floor (no sky, no city).
TEST(Backdrops, EachRewardRoomIsWalledAllRound) {
  PictureFolder folder = readPictureFolder(std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
  auto image = [&](const std::string& name) -> const SpriteImage* {
    for (const auto& [n, i] : folder.images)
      if (n == name) return &i;
    return nullptr;
  };
  auto opaque = [](const SpriteImage& i) {
    for (size_t p = 0; p < static_cast<size_t>(i.width) * i.height; ++p)
      if (i.pixels[p].a < 255) return false;
    return true;
  };
  for (const Room& room : kRewardRooms) {
    const SceneDressing& dressed = folder.dressing.sceneOf(room.name);
    bool walled = false;
    if (const SpriteImage* sky = image(dressed.sky)) walled = opaque(*sky);
    for (const BackdropLayer& l : dressed.layers)
      if (const SpriteImage* i = image(l.picture))
        walled =
            walled || (opaque(*i) && l.bottom + static_cast<float>(i->height) * kLayerPixel >= 720);
    EXPECT_TRUE(walled) << room.name << ": no picture of its own covers the screen behind it";
  }
}

#ifdef HORDE_HAS_FRONTEND
// The layers stay under the HUD: however far a layer has slid, no pixel of
// it reaches up behind a HUD element (the sky alone lies behind those; the
// touch controls along the bottom edge stand over the ground by design).
TEST(Backdrops, NoLayerReachesUpBehindTheHud) {
  PictureFolder folder = readPictureFolder(std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
  for (const LevelScene& level : kLevelScenes) {
    GameLevel g(level.scene);
    float hudBottom = frontend::kLogicalHeight;  // the lowest HUD edge, logical pixels up
    std::string lowest;
    frontend::WorldView view = frontend::WorldView::of(g.world());
    for (const frontend::UiElement& e : frontend::uiElements(g.world(), view)) {
      if (!e.object->activeInHierarchy()) continue;
      const ScreenRect* rect = nullptr;
      if (auto* l = dynamic_cast<Label*>(e.component)) rect = l->text.empty() ? nullptr : &l->rect;
      if (auto* i = dynamic_cast<Image*>(e.component)) rect = &i->rect;
      if (auto* b = dynamic_cast<Button*>(e.component)) rect = &b->rect;
      if (auto* s = dynamic_cast<Slider*>(e.component)) rect = &s->rect;
      if (!rect || !rect->screenSpace || rect->anchor.rfind("bottom", 0) == 0) continue;
      if (e.rect.y < hudBottom) {
        hudBottom = e.rect.y;
        lowest = e.object->path();
      }
    }
    for (const BackdropLayer& layer : folder.dressing.sceneOf(level.name).layers) {
      const SpriteImage* image = nullptr;
      for (const auto& [n, i] : folder.images)
        if (n == layer.picture) image = &i;
      ASSERT_NE(image, nullptr) << layer.picture;
      int top = image->height;  // the highest row with a pixel that shows
      for (int y = 0; y < image->height && top == image->height; ++y)
        for (int x = 0; x < image->width; ++x)
          if (image->at(x, y).a > 0) top = y;
      float reach = layer.bottom + static_cast<float>(image->height - top) * kLayerPixel;
      EXPECT_LE(reach, hudBottom) << level.name << ": \"" << layer.picture << "\" reaches up to "
                                  << reach << " px, behind " << lowest << " (its bottom at "
                                  << hudBottom << ")";
    }
  }
}
#endif

}  // namespace
}  // namespace horde::test
