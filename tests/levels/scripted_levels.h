// Each level of the game with the sample script `horde sim` plays it by, for
// as many frames as tools/scene-dumps runs it, for suites that follow a
// level through the whole of its scripted run.
#pragma once

namespace horde::test {

struct ScriptedLevel {
  const char* name;
  int scene;
  const char* script;  // in data/samples
  int frames;
};

inline constexpr ScriptedLevel kScriptedLevels[] = {
    {"Level", 1, "level1.input.json", 1230},
    {"Desert", 4, "desert.input.json", 1230},
    {"Speed", 5, "speed.input.json", 1230},
    {"Oreshek", 7, "oreshek.input.json", 1230},
    {"Community", 8, "community.input.json", 1230},
    {"Knife", 11, "knife.input.json", 1100},
    {"Small", 12, "small.input.json", 630},
    {"Winter", 13, "winter.input.json", 2150},
    {"Poni", 15, "poni.input.json", 2100},
    {"YouZombie", 16, "you_zombie.input.json", 1350},
};

}  // namespace horde::test
