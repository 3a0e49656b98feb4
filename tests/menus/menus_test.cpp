// The menu-side scenes of the game's data played as `horde sim` plays them,
// each with its input script from data/samples, stopped at the moments a
// player would look: what is shown, what is stored, which scene is active.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/dump.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

// Runs a table of scripted simulator scenarios through a single parameterised test body. A row
// gives a start scene, an input script and a frame limit; the body plays it once, gets the state
// at the stop as a dump and compares it with the expectations the row lists, so an expectation
// left empty checks nothing. Rows that share a script do not build on one another: each one plays
// it again from the start scene and stops at its own frame. Changing an early entry of a shared
// script can therefore shift the results of many rows.
struct LabelSeen {
  std::string path;
  std::string text;
  bool shown;
};

// Compared only by active state, with no text, which is how covers, panels and backdrops are
// tested.
struct ObjectSeen {
  std::string path;
  bool active;
};

// A component field reached in three steps: object path, class name, field name. The value is a
// Dump so that one type holds both text, as in the promo code field, and a boolean, as in
// openCase.
struct FieldSeen {
  std::string path, className, field;
  Dump value;
};

// One scenario: where to start, what to play, when to stop and what must then hold. The members
// after activeScene have defaults, so a row names only those it checks. Designated initialisers
// must follow the declaration order, so moving a member here breaks the rows that name it.
struct Row {
  const char* name;
  int scene;
  const char* script;  // in data/samples
  long long frames;    // -1: past the script's last entry
  int activeScene;
  // A key listed here must exist even when its value is 0: the bonus row expects coins to be
  // stored as 0, which is not the same as coins being absent.
  std::vector<std::pair<std::string, int>> stored = {};  // keys that must hold these values
  std::vector<std::string> absent = {};                  // keys that must not be stored
  std::vector<LabelSeen> labels = {};
  std::vector<ObjectSeen> objects = {};
  std::vector<FieldSeen> fields = {};
  // Unset skips the count, while 0 is a real expectation: the row that stops during the spin
  // requires that no drop is shown yet.
  std::optional<int> shownDrops = std::nullopt;  // drop kinds shown on the case panel
};

// Children of CasePanel/Drop that shownDrops counts. A drop object whose name is not in this list
// goes uncounted, so the check for exactly one drop depends on the list being complete.
const char* const kDrops[] = {"Black", "Blue", "Purple", "Red", "Yellow", "Knife"};
const char* const kCoinsPage = "ShopUI/Pages/Coins";

// Shortens paths on the coins page: coins("Iron/Buy") gives "ShopUI/Pages/Coins/Iron/Buy".
std::string coins(const std::string& rest) { return std::string(kCoinsPage) + "/" + rest; }

// The shop3 rows follow one play-through at rising frames, so their numbers depend on each other.
// The codes leave 80 coins, the armour for 60 leaves 20, and the drop's 30 makes 50. Labels and
// store may differ in between: at frame 72 the case panel already shows 140 diamonds while 150 is
// still stored, and the store reaches 140 only in the row at frame 521.
const Row kRows[] = {
    {.name = "MenuSettingsPanelOpensInTheChosenLanguage",
     .scene = 0,
     .script = "menu.input.json",
     .frames = 16,
     .activeScene = 0,
     .labels = {{"Settings/Heading", "Settings", true}, {"Settings/MusicLabel", "Music", true}},
     .objects = {{"Settings", true}}},
    {.name = "MenuSettingsPanelClosesFromItsButton",
     .scene = 0,
     .script = "menu.input.json",
     .frames = 32,
     .activeScene = 0,
     .stored = {{"language", 1}},
     .labels = {{"Settings/Heading", "Settings", false}, {"Main/Settings", "Settings", true}},
     .objects = {{"Settings", false}}},
    {.name = "ShopPromoPanelAnswersAWrongCodeInTheField",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 41,
     .activeScene = 3,
     .fields = {{"PromoPanel/Code", "TextField", "text", "Неверный код!"}}},
    {.name = "ShopPromoCodesPayIntoThePanelsDisplays",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 44,
     .activeScene = 3,
     .stored = {{"whyLog", 1},
                {"whyLog2", 1},
                {"whyLog16", 1},
                {"whyLog30", 1},
                {"whyLog31", 1},
                {"whyLog32", 1},
                {"SecretAccess", 1}},
     // Held by the panel's displays until it closes.
     .absent = {"coins", "diamonds"},
     .labels = {{"PromoPanel/Coins", "80", true},
                {"PromoPanel/Diamonds", "150", true},
                {"PromoPanel/AWP", "1", true},
                {"PromoPanel/Eggs", "200", true},
                {"PromoPanel/Earned", "230", true}},
     .objects = {{"ShopUI", false}, {"PromoPanel", true}},
     // A used code changes nothing and shows nothing: the typed code stays.
     .fields = {{"PromoPanel/Code", "TextField", "text", "MONETY-50"}}},
    {.name = "ShopPromoPanelClosingStoresTheBalancesTheShopThenShows",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 47,
     .activeScene = 3,
     .stored = {{"coins", 80}, {"diamonds", 150}, {"AWP", 1}, {"eggs", 200}, {"stata", 230}},
     .labels = {{coins("Wallet"), "80", true}},
     .objects = {{"ShopUI", true}, {"PromoPanel", false}}},
    {.name = "ShopArmourBoughtForCoinsIsUncoveredAndChosen",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 53,
     .activeScene = 3,
     .stored = {{"coins", 20}, {"IronArmorAccess", 1}, {"Armor", 1}},
     .absent = {"ScoutAccess"},
     .labels = {{coins("Wallet"), "20", true},
                {coins("Purchases"), "1", true},
                {coins("Iron/Buy"), "Купить: 60 монет", false},
                {coins("Iron/Bought"), "Куплено", true},
                {coins("Iron/Chosen"), "Выбрано", true},
                {coins("Scout/Buy"), "Купить: 150 монет", true}},
     .objects = {{coins("Iron/Cover"), false}, {coins("Scout/Cover"), true}}},
    {.name = "ShopTokenItemIsBoughtWithItsOwnCurrency",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 59,
     .activeScene = 3,
     .stored = {{"AWP", 0}, {"VeteranAccess", 1}, {"character", 2}},
     .absent = {"GoldArmorAccess"},
     .labels = {{"ShopUI/Pages/Tokens/AWP", "0", true},
                {"ShopUI/Pages/Tokens/Veteran/Chosen", "Выбрано", true}},
     .objects = {{"ShopUI/Pages/Tokens/Veteran/Cover", false},
                 {"ShopUI/Pages/Tokens/Gold/Cover", true}}},
    {.name = "ShopLightBackgroundIsBoughtWithEggsAndShown",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 64,
     .activeScene = 3,
     .stored = {{"eggs", 0}, {"LightBackgroundAccess", 1}, {"BackgroundAccess", 2}},
     .labels = {{"ShopUI/Pages/Loadout/Eggs", "0", true}},
     .objects = {{"ShopUI/Pages/Loadout/Background/Cover", false},
                 {"Backdrop/Light", true},
                 {"Backdrop/Dark", false}}},
    {.name = "ShopCaseHidesTheShopAndTheSpinTakesTenDiamonds",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 72,
     .activeScene = 3,
     .stored = {{"diamonds", 150}},
     .labels = {{"CasePanel/Diamonds", "140", true}, {"CasePanel/Coins", "20", true}},
     .objects = {{"ShopUI", false},
                 {"CasePanel", true},
                 {"CasePanel/Drop", false},
                 {"CasePanel/Spin", false}},
     .fields = {{"CasePanel/Case", "Cases", "openCase", true}},
     .shownDrops = 0},
    {.name = "ShopReelStopsOnOneDrop",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 519,
     .activeScene = 3,
     .objects = {{"CasePanel/Drop", true}, {"CasePanel/Drop/Blue", true}},
     .shownDrops = 1},
    // Five seconds between opening the case and Spin: the reel stood still
    // meanwhile, so its items still pass the marker and one is the drop.
    {.name = "ShopReelSpunAfterAWaitStillStopsOnADrop",
     .scene = 3,
     .script = "case_wait.input.json",
     .frames = 900,
     .activeScene = 3,
     .labels = {{"CasePanel/Diamonds", "140", true}},
     .objects = {{"CasePanel/Drop", true}},
     .shownDrops = 1},
    // Seed 1 stops on a blue drop: +30 coins.
    {.name = "ShopDropRewardIsPaidAndTheShopReloads",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 521,
     .activeScene = 3,
     .stored = {{"coins", 50}, {"diamonds", 140}, {"ker", 0}, {"buy", 1}},
     .labels = {{coins("Wallet"), "50", true}},
     .objects = {{"ShopUI", true}, {"CasePanel", false}}},
    {.name = "ShopAchievementsShowTheSecretAndTheEarnings",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 535,
     .activeScene = 3,
     .labels = {{"ShopUI/Pages/Achievements/Rich/Total", "230", true},
                {"ShopUI/Pages/Achievements/Deaths/Total", "0", true}},
     .objects = {{"ShopUI/Pages/Achievements/Secret/Cover", false},
                 {"ShopUI/Pages/Achievements/Survivor/Cover", true},
                 {"ShopUI/Pages/Achievements/Rich/Cover1", true}}},
    {.name = "ShopResetClearsTheStoreAndReloadsAtZero",
     .scene = 3,
     .script = "shop3.input.json",
     .frames = 550,
     .activeScene = 3,
     .absent = {"coins", "diamonds", "IronArmorAccess", "SecretAccess", "whyLog", "character",
                "buy", "BackgroundAccess"},
     .labels = {{coins("Wallet"), "0", true}, {coins("Iron/Buy"), "Купить: 60 монет", true}},
     .objects = {{coins("Iron/Cover"), true}, {"ResetPanel", false}}},
    {.name = "MissionsRewardPaysFiftyAndLeadsToTheMenu",
     .scene = 6,
     .script = "missions_reward.input.json",
     .frames = -1,
     .activeScene = 0,
     .stored = {{"coins", 50}, {"stata", 50}, {"miss", 1}}},
    {.name = "KrepkiyRewardPaysAHundredAndLeadsToTheMenu",
     .scene = 9,
     .script = "krepkiy_reward.input.json",
     .frames = -1,
     .activeScene = 0,
     .stored = {{"coins", 100}, {"stata", 100}, {"miss", 1}}},
    {.name = "TimerRewardPaysEightyAndLeadsToTheMenu",
     .scene = 10,
     .script = "timer_reward.input.json",
     .frames = -1,
     .activeScene = 0,
     .stored = {{"coins", 80}, {"stata", 80}, {"miss", 1}}},
    {.name = "BonusRewardPaysNothingAndLeadsToTheMenu",
     .scene = 14,
     .script = "bonus_reward.input.json",
     .frames = -1,
     .activeScene = 0,
     .stored = {{"coins", 0}, {"stata", 0}, {"miss", 0}}},
};

// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Row. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class MenuScenes : public ::testing::TestWithParam<Row> {};

// Checks go from the whole run to single values. EXPECT lets one run report several mismatches;
// ASSERT is kept for places where the next line would use a null pointer or a missing entry, and
// it ends the row there.
TEST_P(MenuScenes, PlayedByItsScript) {
  const Row& row = GetParam();
  // The whole play happens in this call. The lines below only read the dump, so a state that came
  // and went before the stop frame cannot be seen.
  const Dump dump = runSim(sampleRun(row.scene, row.script, row.frames));

  // A warning fails the row even if every listed value matches, and the message prints the
  // warnings themselves.
  EXPECT_TRUE(dump["warnings"].empty()) << dump["warnings"].dump();
  EXPECT_EQ(dump["scene"]["index"], row.activeScene);
  if (row.activeScene != row.scene) {
    // A row that changes scene needs at least two loads, the start and the switch. The assert also
    // keeps back() from being called on an empty list.
    ASSERT_GE(dump["loads"].size(), 2u);
    EXPECT_EQ(dump["loads"].back()["index"], row.activeScene);
  }

  for (const auto& [key, value] : row.stored) {
    // A null result means the key was never stored, which tells it apart from a key holding 0. The
    // assert below must come before the dereference.
    const Dump* v = storedValue(dump, key);
    ASSERT_NE(v, nullptr) << "not stored: " << key;
    EXPECT_EQ(*v, value) << key;
  }
  for (const std::string& key : row.absent) EXPECT_EQ(storedValue(dump, key), nullptr) << key;

  // Text and visibility are compared separately because a hidden label keeps its text: after the
  // purchase Iron/Buy still holds its price but must no longer be shown.
  for (const LabelSeen& l : row.labels) {
    EXPECT_EQ(label(dump, l.path), l.text) << l.path;
    EXPECT_EQ(labelShown(dump, l.path), l.shown) << l.path;
  }

  for (const ObjectSeen& s : row.objects) EXPECT_EQ(objectActive(dump, s.path), s.active) << s.path;
  for (const FieldSeen& f : row.fields) {
    // The object, its component and the field are each looked up under an assert, so the message
    // names the step that failed. A failure here also skips the remaining fields and the drop
    // count.
    const Dump* o = object(dump, f.path);
    ASSERT_NE(o, nullptr) << "no object " << f.path;
    const Dump* found = fields(*o, f.className);
    ASSERT_NE(found, nullptr) << f.path << " has no " << f.className;
    // Tested before indexing, so a misspelt field name is reported as missing rather than as a
    // wrong value.
    ASSERT_TRUE(found->contains(f.field)) << f.className << " has no field " << f.field;
    EXPECT_EQ((*found)[f.field], f.value) << f.path << " " << f.className << "." << f.field;
  }
  // Asks whether the optional is set, not whether its value is nonzero, so an expected count of 0
  // is still checked.
  if (row.shownDrops) {
    int shown = 0;
    // Each active kind adds 1 through the conversion from bool, so Blue alone gives 1 and two
    // kinds shown together give 2, which fails a row expecting one.
    for (const char* kind : kDrops)
      shown += objectActive(dump, std::string("CasePanel/Drop/") + kind);
    EXPECT_EQ(shown, *row.shownDrops);
  }
}

// Makes a separate test of each row. googletest requires the resulting names to be unique and made
// of letters, digits and underscores, which limits what a row's name may contain.
INSTANTIATE_TEST_SUITE_P(Data, MenuScenes, ::testing::ValuesIn(kRows), RowName());

}  // namespace
}  // namespace horde::test
