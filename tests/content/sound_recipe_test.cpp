// A recipe's mistakes are named with the file and the place in it, and what
// a recipe may ask for is capped.
#include "content/sound_recipe.h"

#include <gtest/gtest.h>

#include "content/json_file.h"

namespace horde {
namespace {

TEST(SoundRecipe, NamesEveryMistakeWhereItIs) {
  struct Case {
    const char* recipe;
    const char* where;
  } cases[] = {
      {R"({"notes":[{"wave":"kazoo"}]})", "/notes/0/wave"},
      {R"({"notes":[{"duration":-1}]})", "/notes/0/duration"},
      {R"({"notes":[{"freq":"Z9"}]})", "/notes/0/freq"},
      {R"({"notes":[{"sustain":2}]})", "/notes/0/sustain"},
      {R"({"notes":[{"lenght":1}]})", "/notes/0/lenght"},
      {R"({"tracks":[{"notes":"C4 X4"}]})", "/tracks/0/notes"},
      {R"({"tracks":[{"notes":"C4:0"}]})", "/tracks/0/notes"},
      {R"({"tracks":[]})", "/tracks"},
      {R"({"rate":100,"notes":[]})", "/rate"},
      {R"({"wave":"sine"})", "expected \"notes\" or \"tracks\""},
      {R"({"notes":"C4:1000","beat":10})", "at most 60 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    try {
      parseRecipe(c.recipe, "sounds/bad.json");
      ADD_FAILURE() << "no error";
    } catch (const SceneError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("sounds/bad.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.where), std::string::npos) << what;
    }
  }
}

// A 6 KB recipe once asked for 200 tracks of a minute each and took seconds
// to render at every start; what a recipe may ask for is capped.
TEST(SoundRecipe, WhatARecipeMayAskForIsCapped) {
  auto tracks = [](int count, const char* track) {
    std::string s = R"({"tracks":[)";
    for (int i = 0; i < count; ++i) s += std::string(i ? "," : "") + track;
    return s + "]}";
  };
  const char* minute = R"({"notes":[{"duration":60}]})";
  struct Case {
    std::string recipe;
    const char* message;
  } cases[] = {
      {tracks(200, minute), "/tracks: a recipe has at most 16 tracks"},
      {tracks(16, minute), "/tracks/4: a recipe holds at most 240 seconds of notes"},
      {R"({"notes":[{"duration":1}],"repeat":256})", "at most 60 seconds"},
  };
  for (const Case& c : cases) {
    try {
      parseRecipe(c.recipe, "sounds/big.json");
      ADD_FAILURE() << "accepted " << c.recipe.substr(0, 80);
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(parseRecipe(tracks(4, minute), "sounds/four.json"));
}

}  // namespace
}  // namespace horde
