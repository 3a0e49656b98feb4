// The level data and the dump see each class's fields in its declared
// order, with run-time state not settable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/class_registry.h"
#include "game/classes.h"

namespace horde::test {
namespace {

struct FieldOrder {
  // Serves both as the registry key and as the test name, so it must be unique in the table and
  // hold just letters, digits or underscores.
  const char* cls;
  std::vector<std::string> fields;    // in order, "enabled" left out
  // A subsequence of the list above, in the same relative order, because both are collected in one
  // pass over the class's fields.
  std::vector<std::string> settable;  // the designer fields among them
};

class ZombieSideFields : public ::testing::TestWithParam<FieldOrder> {};

TEST_P(ZombieSideFields, AreDeclaredInOrder) {
  const FieldOrder& c = GetParam();
  const ClassInfo* info = gameClasses().find(c.cls);
  // Stops the test here for an unregistered class, since the loop below dereferences the pointer.
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names, settable;
  for (const FieldInfo& f : info->fields) {
    // Left out here so that the rows need not repeat it.
    if (f.name == "enabled") continue;
    names.push_back(f.name);
    if (f.designer) settable.push_back(f.name);
  }
  // Vector equality checks order as well as content, so moving a registration fails the test even
  // when no field is added or lost.
  EXPECT_EQ(names, c.fields);
  EXPECT_EQ(settable, c.settable);
}

// The spellings are the keys that level data uses, so they must match letter for letter, odd ones
// such as "spawnPoin" and "spawnPoi" included. The same field name can differ between classes:
// "damage" is settable on Shot but not on RockFour, and "health" is settable on ZombieHealth but
// not on ZombieStarsh. An empty second list, as for GiantHp, means that level data can set none of
// the listed fields.
INSTANTIATE_TEST_SUITE_P(
    Table, ZombieSideFields,
    ::testing::Values(
        FieldOrder{"ZombieHealth",
                   {"health", "damage", "spawnPoint", "objToSpawn", "spawnPoin", "objToSpaw",
                    "spawnPoi", "objToSpa"},
                   {"health", "spawnPoint", "objToSpawn", "spawnPoin", "objToSpaw", "spawnPoi",
                    "objToSpa"}},
        FieldOrder{"ZombieStarsh",
                   {"health", "damage", "spawnPoint", "objToSpawn", "spawnPoin", "objToSpaw"},
                   {"spawnPoint", "objToSpawn", "spawnPoin", "objToSpaw"}},
        FieldOrder{"ZombieHealthTwo", {"health", "damage"}, {}},
        FieldOrder{"GiantHp", {"health"}, {}}, FieldOrder{"PlayerHealth", {"health"}, {"health"}},
        FieldOrder{
            "Shot", {"force", "damage", "phys", "isRotated"}, {"force", "damage", "isRotated"}},
        FieldOrder{"RockFour", {"force", "damage", "phys", "isRotated"}, {"force", "isRotated"}},
        FieldOrder{"GiantSeven",
                   {"force", "damage", "spawnPoint", "objToSpawn", "phys", "isRotated"},
                   {"force", "spawnPoint", "objToSpawn", "isRotated"}},
        FieldOrder{
            "ShotSeven",
            {"force", "damage", "spawnPoint", "objToSpawn", "spawnPoin", "objToSpaw", "phys",
             "isRotated"},
            {"force", "damage", "spawnPoint", "objToSpawn", "spawnPoin", "objToSpaw", "isRotated"}},
        FieldOrder{
            "Yaderka",
            {"damage", "spawnPoint", "objToSpawn", "spawnPoin", "objToSpaw", "phys", "isRotated"},
            {"damage", "spawnPoint", "objToSpawn", "spawnPoin", "objToSpaw", "isRotated"}},
        FieldOrder{"ZombieController",
                   {"physic", "player", "speed", "agroDistance"},
                   {"player", "speed", "agroDistance"}},
        FieldOrder{"MoveSystem", {"speed", "Target", "Obj"}, {"speed", "Obj"}},
        FieldOrder{"emoji", {"rb", "moveVector", "speed"}, {"rb", "moveVector", "speed"}}),
    [](const auto& info) { return std::string(info.param.cls); });

}  // namespace
}  // namespace horde::test
