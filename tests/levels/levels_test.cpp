// The game's levels played headless, each by its sample script, as `horde sim
// --scene N --input data/samples/<level>.input.json --frames 1230 --shutdown`
// plays them: the player moves, fires and kills, picks up the drops, and is
// still in the level with the clock running when the run ends.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/sim.h"

namespace horde::test {
namespace {

struct LevelRun {
  int scene;
  const char* name;
  const char* script;
  int kills;                 // basic zombies the script kills (the "zomb" statistic)
  const char* placedZombie;  // a zombie of the scene the script kills, or nullptr
  int health;                // the player's at the end: packs, first aid, cacti
};

const LevelRun kLevels[] = {
    {1, "Level", "level1.input.json", 5, nullptr, 140},       // two health packs
    {4, "Desert", "desert.input.json", 0, "RockZombie", 65},  // one cactus
    {5, "Speed", "speed.input.json", 2, nullptr, 100},
    {7, "Oreshek", "oreshek.input.json", 0, "RockZombie", 120},       // the giant's pack
    {8, "Community", "community.input.json", 2, "BloxaZombie", 150},  // a first-aid kit
};

TEST(Levels, EachLevelIsPlayedByItsScript) {
  for (const LevelRun& level : kLevels) {
    SCOPED_TRACE(level.name);
    SimOptions o;
    o.dataDir = HORDE_SOURCE_DATA;
    o.scene = level.scene;
    o.inputScript = std::string(HORDE_SOURCE_DATA) + "/samples/" + level.script;
    o.frames = 1230;  // 20.5 s
    o.shutdown = true;
    nlohmann::ordered_json dump = runSim(o);

    EXPECT_TRUE(dump["warnings"].empty()) << dump["warnings"].dump();
    // Still alive in the level: no defeat, no countdown over yet.
    EXPECT_EQ(dump["scene"]["index"], level.scene);
    ASSERT_EQ(dump["loads"].size(), 1u) << dump["loads"].dump();

    std::map<std::string, std::string> labels;
    for (auto& l : dump["labels"]) labels[l["path"]] = l["text"];
    std::map<std::string, int> store;
    for (auto& e : dump["store"])
      if (e["type"] == "int") store[e["key"]] = e["value"];
    int players = 0, placed = 0, health = 0;
    for (auto& obj : dump["objects"]) {
      if (obj["path"] == "Player") {
        ++players;
        for (auto& c : obj["components"])
          if (c["class"] == "Health") health = c["fields"]["health"];
      }
      if (level.placedZombie) placed += obj["path"] == level.placedZombie;
    }

    // The clock shows one second ahead of the 20.5 s played.
    EXPECT_EQ(labels["TimerText"], "00 : 21");
    EXPECT_EQ(players, 1);
    EXPECT_EQ(health, level.health);
    // Kills reach the statistic on screen and the store at the end.
    EXPECT_EQ(store["zomb"], level.kills);
    EXPECT_EQ(labels["HUD/Kills"], std::to_string(level.kills));
    if (level.placedZombie) {
      EXPECT_EQ(placed, 0) << level.placedZombie << " survived";
    }
    // The drops were picked up: coins counted on screen and stored.
    EXPECT_GT(store["coins"], 0);
    EXPECT_EQ(labels["HUD/Coins"], std::to_string(store["coins"]));
    EXPECT_EQ(store["stata"], store["coins"]);
  }
}

}  // namespace
}  // namespace horde::test
