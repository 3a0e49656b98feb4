// Scene-file errors name the file, the path inside it and what was expected;
// a broken scene never starts any of its behaviours.
#include "content/scene_reader.h"

#include <gtest/gtest.h>

#include "../engine/engine_fixture.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

// One faulty scene and the two pieces its error must contain. Both are matched as substrings, so a
// row need not repeat the whole message.
struct BrokenScene {
  const char* name;
  const char* text;
  const char* path;    // expected path in the message
  const char* phrase;  // expected words
};

class SceneErrors : public ::testing::TestWithParam<BrokenScene> {};

// Loads each scene into a fresh world and checks the error first, then what is left behind. The
// second half matters as much: a fault late in the file must undo the objects before it, not just
// stop.
TEST_P(SceneErrors, NameFilePathAndExpectation) {
  const BrokenScene& c = GetParam();
  resetProcessState();
  // The journal is shared between tests, so it is emptied first; whatever it holds at the end must
  // come from this load.
  journal().clear();
  auto prefs = makeMemoryPrefStore();
  World world(*prefs, engineTestRegistry());
  try {
    loadSceneText(world, c.text, "level.json");
    FAIL() << "accepted: " << c.text;
  } catch (const SceneError& e) {
    std::string what = e.what();
    // Only the start of the file is compared, because a syntax error adds a line and column after
    // the name.
    EXPECT_EQ(e.file().rfind("level.json", 0), 0u) << what;
    EXPECT_NE(what.find(c.path), std::string::npos) << what;
    EXPECT_NE(what.find(c.phrase), std::string::npos) << what;
  }
  // In the first row object A has a valid Recorder and only B is broken, yet A's hooks must not
  // have run either.
  EXPECT_TRUE(journal().empty()) << "a hook of a broken scene ran";
  EXPECT_TRUE(world.objects().empty());
}

// Paths from the scene reader put an object's name after its index, as in /objects/1 ("B"), so a
// person can find it without counting. The repeated key is caught earlier, while the JSON itself
// is read, and its path therefore has plain indexes. Rows with a misspelt word, such as "cuont" or
// "Statik", also expect the nearest known one to be suggested.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrors,
    ::testing::Values(
        BrokenScene{"UnknownClassNamesTheNearest",
                    R"({"objects":[{"name":"A","components":[{"class":"Recorder"}]},
                      {"name":"B","components":[{"class":"Recordr"}]}]})",
                    "/objects/1 (\"B\")/components/0/class", "nearest known: Recorder"},
        BrokenScene{"FractionForAWholeNumber",
                    R"({"objects":[{"name":"A","components":[{"class":"Holder","count":1.5}]}]})",
                    "/objects/0 (\"A\")/components/0/count", "expected a whole number"},
        BrokenScene{"ChildNamedInThePath",
                    R"({"objects":[{"name":"Ground","children":[{"name":"Hole"},
                      {"name":"Spike","components":[{"class":"Holder","count":"x"}]}]}]})",
                    "/objects/0 (\"Ground\")/children/1 (\"Spike\")/components/0/count",
                    "expected a whole number"},
        BrokenScene{"MisspeltFieldNamesTheNearest",
                    R"({"objects":[{"name":"A","components":[{"class":"Holder","cuont":1}]}]})",
                    "/objects/0 (\"A\")/components/0/cuont", "nearest: count"},
        BrokenScene{
            "ReferenceToAMissingObject",
            R"({"objects":[{"name":"A","components":[{"class":"Holder","outside":"Nobody"}]}]})",
            "/objects/0 (\"A\")/components/0/outside", "no object \"Nobody\""},
        BrokenScene{"ReferenceToAnObjectWithoutTheComponent",
                    R"({"objects":[{"name":"A","components":[{"class":"Holder","label":"A"}]}]})",
                    "/objects/0 (\"A\")/components/0/label", "has no Label"},
        BrokenScene{"UnknownLayer", R"({"objects":[{"name":"A","layer":"Sky"}]})",
                    "/objects/0 (\"A\")/layer", "unknown layer \"Sky\""},
        BrokenScene{"UnknownOperation", R"({"objects":[{"name":"A","components":[{"class":"Button",
                      "onPress":[{"target":"A","call":"Recorder.Nope"}]}]}]})",
                    "/objects/0 (\"A\")/components/0/onPress/0/call", "no operation \"Nope\""},
        BrokenScene{"RunTimeStateIsNotSettable",
                    R"({"objects":[{"name":"A","components":[{"class":"Pusher","contacts":3}]}]})",
                    "/objects/0 (\"A\")/components/0/contacts", "run-time state"},
        BrokenScene{"UnknownTopLevelKey", R"({"objects":[{"name":"A"}], "extra": 1})", "/extra",
                    "unknown key"},
        BrokenScene{
            "UnknownBodyTypeNamesTheNearest",
            R"({"objects":[{"name":"A","components":[{"class":"Body","bodyType":"Statik"}]}]})",
            "/objects/0 (\"A\")/components/0/bodyType",
            "one of dynamic, kinematic, static, got the string \"Statik\"; nearest: static"},
        BrokenScene{
            "UnknownAlign",
            R"({"objects":[{"name":"A","components":[{"class":"Label","align":"middle"}]}]})",
            "/objects/0 (\"A\")/components/0/align", "one of left, center, right"},
        BrokenScene{
            "UnknownAnchor",
            R"({"objects":[{"name":"A","components":[{"class":"Image","anchor":"top-lef"}]}]})",
            "/objects/0 (\"A\")/components/0/anchor", "nearest: top-left"},
        BrokenScene{
            "ColourByName",
            R"({"objects":[{"name":"A","components":[{"class":"Label","color":"reddish"}]}]})",
            "/objects/0 (\"A\")/components/0/color", "expected a colour \"#rrggbb\""},
        BrokenScene{
            "ColourWithABadDigit",
            R"({"objects":[{"name":"A","components":[{"class":"Camera","background":"#12345g"}]}]})",
            "/objects/0 (\"A\")/components/0/background", "expected a colour"},
        BrokenScene{"RepeatedKeyInAnObject", "{\"objects\":[{\"name\":\"A\",\n\"name\":\"B\"}]}",
                    "/objects/0/name", "given twice"},
        BrokenScene{"InvalidJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "",
                    "not valid JSON"}),
    RowName());

// The largest double is about 1.8e308, so 1e999 is well-formed JSON that cannot be stored. It must
// surface as a SceneError quoting the number, not as an exception of the JSON library.
TEST(SceneReader, ANumberBeyondAnyDoubleIsASceneError) {
  try {
    parseJsonFile(R"({"objects":[{"name":"A","position":[1e999,0]}]})", "huge.json");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_EQ(e.file(), "huge.json");
    EXPECT_NE(std::string(e.what()).find("1e999"), std::string::npos) << e.what();
  }
}

// The value is missing on the third line of the text, hence the 3. The column follows the last
// colon but is not pinned to a number.
TEST(SceneReader, SyntaxErrorsGiveLineAndColumn) {
  try {
    parseJsonFile("{\n  \"objects\": [\n    {\"name\": }\n  ]\n}", "menu.json");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_EQ(e.file().rfind("menu.json:3:", 0), 0u) << e.what();
  }
}

// One scene sets each placement field on its first object and leaves them out on the second, so
// both reading and defaults are seen.
TEST(SceneReader, CommentsTagsLayersAndPlacementAreRead) {
  resetProcessState();
  auto prefs = makeMemoryPrefStore();
  World world(*prefs, engineTestRegistry());
  // The text opens with a line comment, so the load fails at once if comments are not accepted. No
  // file name is passed; the parameter has a default.
  loadSceneText(world, R"(// a level
    {"objects":[{"name":"P","tag":"Player","layer":"Ground","position":[1,2,3],"rotation":90,
                 "children":[{"name":"Feet","active":false}]},
                {"name":"Plain"}]})");
  SceneObject& p = *world.findByPath("P");
  EXPECT_EQ(p.tag(), "Player");
  // An object stores its layer as a value that the world's layer table turns back into the name.
  EXPECT_EQ(world.layers().name(p.layer()), "Ground");
  EXPECT_EQ(p.position(), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(p.rotation(), 90);
  // An object given no tag reads as "Untagged", not as an empty string.
  EXPECT_EQ(world.findByPath("Plain")->tag(), "Untagged");
  // Lookup by path skips inactive objects unless false is passed as the second argument. The pair
  // of checks shows that Feet was created and is merely hidden from the default search.
  EXPECT_EQ(world.findByPath("P/Feet"), nullptr) << "inactive";
  EXPECT_NE(world.findByPath("P/Feet", false), nullptr);
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// The included file refers to "Player", which only the main file defines, and to "#Shot", a
// template of its own. References must therefore be looked up across the whole document, not
// within the file that holds them.
TEST(SceneReader, IncludedFilesBringTemplatesAndObjectsThatReferToTheScene) {
  resetProcessState();
  auto prefs = makeMemoryPrefStore();
  World world(*prefs, engineTestRegistry());
  // The document is put together by hand from its name, its parsed tree and an empty list of
  // includes, so no files on disk are needed.
  SceneDocument doc{
      "level.json", parseJsonFile(R"({"objects":[{"name":"Player"}]})", "level.json"), {}};
  doc.includes.emplace_back("hud.json", parseJsonFile(R"({
    "objects":[{"name":"Hud","components":[{"class":"Holder","outside":"Player","inside":"#Shot"}]}],
    "templates":[{"name":"Shot"}]})",
                                                      "hud.json"));
  // Building and starting are separate calls here, and the references are checked only after both.
  buildScene(doc, world);
  world.startStaged();
  Holder& h = *world.findByPath("Hud")->get<Holder>();
  // Pointers are compared, so the reference must lead to the very object in the world and not to
  // another of the same name.
  EXPECT_EQ(h.outside.get(), world.findByPath("Player"));
  EXPECT_EQ(h.inside.get(), world.findByPath("#Shot"));
  // Hud comes from the include yet stands before Player from the main file, so the order of
  // objects is part of what is promised.
  EXPECT_EQ(world.objects().front()->name(), "Hud") << "included objects come first";
}

}  // namespace
}  // namespace horde::test
