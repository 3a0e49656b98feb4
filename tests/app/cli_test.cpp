// The command line as a person types it: what it refuses and how, --help on
// every command, and what reaches the window program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "app/sim.h"
#include "app_fixture.h"
#include "content/input_script.h"
#include "content/state_dump.h"
#include "frontend/play.h"

namespace horde::test {
namespace {

// One refused command line and the text its error must contain. The arguments may hold the
// placeholders DATA and STORE, which the test body replaces, because the store's path is known
// only while a test runs.
struct Refused {
  const char* name;
  std::vector<std::string> args;  // after `horde`; the data folder is the game's
  const char* says;               // part of the message on the error output
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of the bytes of the struct.
void PrintTo(const Refused& row, std::ostream* os) { *os << row.name; }

// Every line here is refused with exit code 2 and a message, prints nothing
// on the standard output and leaves no store file behind.
class RefusedLine : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedLine, SaysWhyAndTouchesNothing) {
  DataDir d;
  // The store lies in the test's own fresh folder, so a file found there afterwards comes from
  // this command.
  const std::string store = (d.root / "p.sqlite").string();
  std::vector<std::string> args;
  // An argument is replaced only when it equals a placeholder as a whole; the others go through
  // unchanged.
  for (const std::string& a : GetParam().args)
    args.push_back(a == "DATA" ? HORDE_SOURCE_DATA : a == "STORE" ? store : a);
  Outcome r = cli(args);
  EXPECT_EQ(r.code, 2) << r.err;
  // Code 2 stands for several kinds of refusal, so the message is what shows that the row failed
  // for its own reason.
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  // For the rows that name STORE, this shows that the refusal came before a store file was made.
  EXPECT_FALSE(fs::exists(store));
}

// The rows cover bad values, options that need each other, and unknown or missing commands. Some
// give a long stretch of the message, others just the offending word. With 17 scenes the highest
// index is 16, so 17 is the first scene number refused. A change to the build order therefore
// changes the expected texts too.
const Refused kRefused[] = {
    {"SceneBeyondTheOrder",
     {"sim", "--data", "DATA", "--scene", "99"},
     "horde sim: no scene 99: the build order build.json has 17 scenes (0-16)"},
    {"PlaySceneBeyondTheOrder",
     {"play", "--data", "DATA", "--prefs", "STORE", "--scene", "17"},
     "no scene 17: the build order build.json has 17 scenes (0-16)"},
    {"NegativeFrames",
     {"sim", "--data", "DATA", "--frames", "-5"},
     "--frames: expects a whole number 0 or more, got \"-5\""},
    {"WordForFrames", {"sim", "--frames", "abc"}, "got \"abc\""},
    {"FractionForFrames", {"sim", "--frames", "1.5"}, "got \"1.5\""},
    {"NegativeScreenshotFrames", {"play", "--frames", "-1"}, "got \"-1\""},
    {"WindowWithoutAPicture", {"play", "--window", "844x390"}, "--window requires --screenshot"},
    {"WindowNotASize",
     {"play", "--screenshot", "a.png", "--window", "844"},
     "--window: \"844\" is not WIDTHxHEIGHT from 160x90 to 8192x8192"},
    {"WindowTooSmall", {"play", "--screenshot", "a.png", "--window", "84x39"}, "\"84x39\""},
    {"NegativeScene", {"sim", "--scene", "-1"}, "got \"-1\""},
    {"NegativeSeed", {"sim", "--seed", "-1"}, "got \"-1\""},
    {"ZeroFps", {"sim", "--fps", "0"}, "--fps: expects a number above 0 and at most 10000"},
    {"NanFps", {"sim", "--fps", "nan"}, "got \"nan\""},
    {"ExtraArgument", {"sim", "--data", "DATA", "extra"}, "extra"},
    {"UnknownOption", {"check", "--bogus"}, "--bogus"},
    {"ValueMissing", {"sim", "--scene"}, "--scene"},
    {"UnknownCommand", {"frob"}, "unknown command \"frob\""},
    {"HelpForNoCommand", {"help", "frob"}, "unknown command \"frob\""},
    {"UnknownPrefsCommand", {"prefs", "--prefs", "STORE", "frob"}, "unknown command \"frob\""},
    {"PrefsWithoutCommand", {"prefs", "--prefs", "STORE"}, "a command is needed"},
    {"ExtraAfterPrefsList", {"prefs", "--prefs", "STORE", "list", "frob"}, "\"frob\""},
    {"FractionForAWholeNumber",
     {"prefs", "--prefs", "STORE", "set", "coins", "1.5"},
     "\"1.5\" is not a 32-bit whole number (use set-float for floats)"},
    {"WordForAFloat", {"prefs", "--prefs", "STORE", "set-float", "m", "loud"}, "\"loud\""},
    {"FloatOutOfRange",
     {"prefs", "--prefs", "STORE", "set-float", "m", "1e40"},
     "\"1e40\" is out of float range"},
    {"TwoClasses", {"classes", "Body", "Shot"}, "Shot"},
};

// The row's name becomes the end of the test's name, so names have to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cli, RefusedLine, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A change that does not reach the file fails the command; reading a bad file
// fails and leaves it for the game to set aside.
TEST(Cli, PrefsSaysWhenItCouldNotStore) {
  DataDir d;
  const std::string store = (d.root / "p.sqlite").string();
  // Stores a known value first, so that the failed write below has something to leave unchanged.
  ASSERT_EQ(cli({"prefs", "--prefs", store, "set", "coins", "5"}).code, 0);
  {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and holds it
    // until the ROLLBACK below; another connection cannot write in the meantime.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ::testing::internal::CaptureStderr();
    Outcome locked = cli({"prefs", "--prefs", store, "set", "coins", "6"});
    // The outcome has to be told in two places: "not stored" in the command's own error stream,
    // and the cause, "locked", on the standard error of the process, which is why that is captured
    // as well.
    const std::string why = ::testing::internal::GetCapturedStderr();
    // The code is 1, not the 2 of a refused command line: the arguments were fine and the storing
    // failed.
    EXPECT_EQ(locked.code, 1);
    EXPECT_NE(locked.err.find("not stored"), std::string::npos) << locked.err;
    EXPECT_NE(why.find("locked"), std::string::npos) << why;
    // Ends the transaction and closes the connection before the store is read again, so the lock
    // cannot affect the next command.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  // The first value is still there, so the failed write of 6 changed nothing.
  EXPECT_EQ(cli({"prefs", "--prefs", store, "get", "coins"}).out, "5\n");

  // Plain text under the store's name is not an SQLite database. Both a read and a write have to
  // fail on it without replacing it.
  d.write("p.sqlite", "coins=100\n");
  for (const char* command : {"list", "set"}) {
    std::vector<std::string> args = {"prefs", "--prefs", store, command};
    // set needs a key and a value; without them it would fail for its arguments and not for the
    // bad file.
    if (std::string(command) == "set") args.insert(args.end(), {"coins", "1"});
    Outcome r = cli(args);
    EXPECT_NE(r.code, 0) << command;
    EXPECT_NE(r.err.find("left as it is"), std::string::npos) << r.err;
  }
  // The full listing shows that neither command renamed the file or left another beside it;
  // "scenes" comes from the DataDir constructor. The names are sorted because directory_iterator
  // promises no order.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(d.root)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p.sqlite", "scenes"}));
}

// A bare call counts as a failure, so the list is looked for on the error output; when help is
// asked for, the text is expected on the standard output with code 0.
TEST(Cli, NoCommandPrintsTheCommandsAndFails) {
  Outcome r = cli({});
  EXPECT_EQ(r.code, 2);
  // The newline and two spaces match a name at the start of a list entry, so the same word inside
  // a sentence does not count.
  for (const char* command : {"play", "sim", "check", "prefs", "classes"})
    EXPECT_NE(r.err.find(std::string("\n  ") + command), std::string::npos) << r.err;
}

// One request for help and a fragment of its answer, which may stand anywhere in the output.
struct HelpCase {
  const char* name;
  std::vector<std::string> args;
  const char* usage;  // the first words of its usage line
};

void PrintTo(const HelpCase& row, std::ostream* os) { *os << row.name; }

class Help : public ::testing::TestWithParam<HelpCase> {};

TEST_P(Help, AnswersWithItsUsageAndSucceeds) {
  Outcome r = cli(GetParam().args);
  EXPECT_EQ(r.code, 0) << r.err;
  // Requested help must leave the error output empty, unlike the list printed for a bare call.
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find(GetParam().usage), std::string::npos) << r.out;
}

// Help can be asked for as "help NAME" or with an option after the command; the rows take both
// forms and reach down to the commands nested in prefs. The version row joins HORDE_VERSION into
// the text at compile time, so it follows the build.
const HelpCase kHelp[] = {
    {"Horde", {"--help"}, "Usage: horde [OPTIONS] SUBCOMMAND"},
    {"HelpCommand", {"help"}, "Usage: horde [OPTIONS] SUBCOMMAND"},
    {"HelpForACommand", {"help", "sim"}, "Usage: horde sim [OPTIONS]"},
    {"HelpForASubcommand", {"help", "prefs", "set"}, "Usage: horde prefs set [OPTIONS] KEY VALUE"},
    {"Version", {"--version"}, "horde " HORDE_VERSION "\n"},
    {"Play", {"play", "--help"}, "Usage: horde play [OPTIONS]"},
    {"Sim", {"sim", "--help"}, "Usage: horde sim [OPTIONS]"},
    {"Check", {"check", "-h"}, "Usage: horde check [OPTIONS]"},
    {"Prefs", {"prefs", "--help"}, "Usage: horde prefs [OPTIONS] [SUBCOMMAND]"},
    {"PrefsList", {"prefs", "list", "--help"}, "Usage: horde prefs list"},
    {"PrefsGet", {"prefs", "get", "--help"}, "Usage: horde prefs get [OPTIONS] KEY"},
    {"PrefsSet", {"prefs", "set", "--help"}, "Usage: horde prefs set [OPTIONS] KEY VALUE"},
    {"PrefsSetFloat", {"prefs", "set-float", "--help"}, "Usage: horde prefs set-float"},
    {"PrefsClear", {"prefs", "clear", "--help"}, "Usage: horde prefs clear"},
    {"Classes", {"classes", "--help"}, "Usage: horde classes [OPTIONS] [NAME]"},
};

INSTANTIATE_TEST_SUITE_P(Cli, Help, ::testing::ValuesIn(kHelp),
                         [](const auto& info) { return std::string(info.param.name); });

// Written by recordPlay and read after cli returns. It outlives a single test, so the tests that
// use it reset it first; an empty value then means that the window program was not called.
std::optional<PlayOptions> played;
WorldSetUp playedSetUp;
// Takes the place of the window program: it keeps what it is given, opens nothing and reports
// success.
int recordPlay(const PlayOptions& options, WorldSetUp setUp) {
  played = options;
  playedSetUp = std::move(setUp);
  return 0;
}

// The window program gets the set-up sim uses: a scene the order lacks is
// refused before the window would run, with sim's message, and the world
// it is handed plays to the same end state as sim's with the same options.
TEST(Cli, TheWindowGetsTheWorldSetUpThatSimUses) {
  played.reset();
  Outcome bad = cli({"play", "--data", HORDE_SOURCE_DATA, "--prefs", ":memory:", "--scene", "17"},
                    PlayHost{&recordPlay});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("17 scenes (0-16)"), std::string::npos) << bad.err;
  EXPECT_FALSE(played) << "refused before the window runs";
  bad = cli({"play", "--data", HORDE_SOURCE_DATA, "--prefs", ":memory:", "--input", "no.json"},
            PlayHost{&recordPlay});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("no.json: cannot be read"), std::string::npos) << bad.err;
  EXPECT_FALSE(played) << "a script that does not read is told before the window runs";

  // The shop's loot case spins by the seed.
  ASSERT_EQ(cli({"play", "--data", HORDE_SOURCE_DATA, "--prefs", ":memory:", "--scene", "3",
                 "--seed", "7", "--input", HORDE_SOURCE_DATA "/samples/shop3.input.json"},
                PlayHost{&recordPlay})
                .code,
            0);
  // The next line calls the set-up, so the test stops here if none arrived.
  ASSERT_TRUE(playedSetUp);
  RunWorld run = playedSetUp();
  World& world = *run.world;
  // Reads the script from the path that the window was handed, so a path lost on the way would
  // fail here.
  ScriptPlayer script(readInputScript(played->world.inputScript));
  world.start(played->world.scene);
  // Plays the window's part by hand: input is queued before the frame that uses it, and frames
  // count from 1. 600 frames of 1/60 s make ten seconds. The sim options below name no frame rate,
  // so the comparison rests on their default giving the same step.
  for (uint64_t f = 1; f <= 600; ++f) {
    script.queueFrame(f, world.input());
    world.runFrame(static_cast<float>(1.0 / 60));
  }
  const std::string windowDump = dumpWorld(world).dump();
  // The dump is already text, so this world can be dropped before sim builds its own.
  run = {};

  SimOptions sim;
  sim.dataDir = HORDE_SOURCE_DATA;
  sim.scene = 3;
  sim.seed = 7;
  sim.inputScript = played->world.inputScript;
  sim.frames = 600;
  // A seed lost on the way to the window would show here, because the loot case depends on it.
  EXPECT_EQ(windowDump, runSim(sim).dump());
}

// Values such as 10 frames against the default 120, or key hints off against on, differ from the
// defaults checked further down, so an option lost on the way would be noticed.
TEST(Cli, PlayHandsEveryOptionToTheWindow) {
  played.reset();
  Outcome r = cli({"play",
                   "--data",
                   HORDE_SOURCE_DATA,
                   "--order",
                   "samples/frontend.order.json",
                   "--scene",
                   "0",
                   "--prefs",
                   ":memory:",
                   "--screenshot",
                   "shot.png",
                   "--frames",
                   "010",
                   "--input",
                   HORDE_SOURCE_DATA "/samples/level1.input.json",
                   "--record",
                   "out.json",
                   "--seed",
                   "7",
                   "--fullscreen",
                   "--run-in-background",
                   "--no-key-hints",
                   "--still",
                   "--draw-every-frame",
                   "--window",
                   "844x390"},
                  PlayHost{&recordPlay});
  ASSERT_EQ(r.code, 0) << r.err;
  // The checks below dereference the options, so the test stops here if none were recorded.
  ASSERT_TRUE(played);
  EXPECT_EQ(played->world.dataDir, HORDE_SOURCE_DATA);
  EXPECT_EQ(played->world.orderFile, "samples/frontend.order.json");
  EXPECT_EQ(played->prefsPath, ":memory:");
  EXPECT_EQ(played->screenshot, "shot.png");
  // Read as octal, "010" would give 8.
  EXPECT_EQ(played->frames, 10) << "decimal, not octal";
  EXPECT_EQ(played->windowWidth, 844);
  EXPECT_EQ(played->windowHeight, 390);
  EXPECT_EQ(played->world.inputScript, HORDE_SOURCE_DATA "/samples/level1.input.json");
  EXPECT_EQ(played->recordScript, "out.json");
  EXPECT_EQ(played->world.seed, 7u);
  EXPECT_TRUE(played->fullscreen);
  EXPECT_TRUE(played->runInBackground);
  EXPECT_FALSE(played->keyHints);
  EXPECT_TRUE(played->still);
  EXPECT_TRUE(played->drawEveryFrame);

  // Clears the options of the first run, so the defaults are not checked against old values.
  played.reset();
  ASSERT_EQ(cli({"play", "--data", HORDE_SOURCE_DATA}, PlayHost{&recordPlay}).code, 0);
  EXPECT_EQ(played->prefsPath, "") << "the player's own store";
  EXPECT_EQ(played->frames, 120);
  EXPECT_EQ(played->world.scene, 0);
  EXPECT_FALSE(played->fullscreen);
  EXPECT_FALSE(played->runInBackground) << "a minimised window stands still";
  EXPECT_TRUE(played->keyHints);
  EXPECT_FALSE(played->still);
  EXPECT_FALSE(played->drawEveryFrame);

  // The option was accepted above together with --still, so the refusal here comes from the
  // absence of --still.
  Outcome alone =
      cli({"play", "--data", HORDE_SOURCE_DATA, "--draw-every-frame"}, PlayHost{&recordPlay});
  EXPECT_EQ(alone.code, 2) << "only a still run draws frames on its way";
  EXPECT_NE(alone.err.find("--still"), std::string::npos) << alone.err;
}

TEST(Cli, TheHeadlessProgramLoadsNoWindowLibrary) {
  // ldd also lists libraries that are needed indirectly, so a window library pulled in by another
  // library would be found too.
  ShellOutcome r = shell("ldd " HORDE_BINARY);
  ASSERT_EQ(r.code, 0) << r.out;
  // Finding a library that must be there shows that the listing is real; an empty output would
  // otherwise pass the loop below.
  EXPECT_NE(r.out.find("libbox2d"), std::string::npos) << r.out;
  for (const char* library : {"libSDL2", "libX11", "libasound", "libfreetype", "libGL"})
    EXPECT_EQ(r.out.find(library), std::string::npos) << library << " in\n" << r.out;
}

TEST(Cli, PlayWithoutTheWindowProgramSaysWhatToUseInstead) {
  DataDir d;
  // The copy stands in a folder with nothing beside it but an empty "scenes", so it finds no
  // neighbouring program there.
  fs::copy_file(HORDE_BINARY, d.root / "horde");
  // The error output is joined to the standard output because the checks below search r.out.
  ShellOutcome r = shell((d.root / "horde").string() + " play --data " HORDE_SOURCE_DATA " 2>&1");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("this build has no window program"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("horde sim"), std::string::npos) << r.out;
}

// One malformed scene file and the start of the report expected for it; the expected text begins
// with line and column.
struct BrokenJson {
  const char* name;
  const char* text;
  const char* says;  // after the file's name
};

void PrintTo(const BrokenJson& row, std::ostream* os) { *os << row.name; }

class JsonSyntax : public ::testing::TestWithParam<BrokenJson> {};

// A syntax error names one place, line:column in characters as an editor
// counts them, and what was found there.
TEST_P(JsonSyntax, NamesOnePlace) {
  DataDir d;
  // The order file is valid and names a single scene, so an error can come only from the broken
  // scene file.
  d.write("build.json", R"({"scenes":[{"name":"A","file":"scenes/a.json"}]})");
  d.write("scenes/a.json", GetParam().text);
  Outcome r = cli({"check", "--data", d.root.string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(std::string("scenes/a.json:") + GetParam().says), std::string::npos)
      << r.err;
  // The word "line" would show that a second place, spelled out in words, had slipped into the
  // message.
  EXPECT_EQ(r.err.find("line"), std::string::npos) << r.err;
}

const BrokenJson kBrokenJson[] = {
    {"CommaBeforeBrace", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "2:16: not valid JSON (syntax error while parsing object key - unexpected '}'; expected "
     "string literal)"},
    {"AfterCyrillic", "{\"objects\": [\n  {\"name\": \"Щит\",}\n]}", "2:18: not valid JSON"},
    {"FirstCharacter", "x", "1:1: not valid JSON"},
    {"EndOfFile", "{\"objects\": [\n", "2:1: not valid JSON"},
};

INSTANTIATE_TEST_SUITE_P(Check, JsonSyntax, ::testing::ValuesIn(kBrokenJson),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// horde check reads the window's pictures, dressing and sounds as the window
// does: a broken one once passed the check and stopped horde play at start.
TEST(CheckCommand, FailsOnEveryBrokenPictureDressingAndRecipeWithFileAndPlace) {
  DataDir d;
  d.write("build.json", R"({"scenes":[{"name":"A","file":"scenes/a.json"}]})");
  d.write("scenes/a.json", R"({"objects":[{"name":"A"}]})");
  // One picture is good from the start. The five files after it, flag, wall, dressing, shot and
  // coin, carry one error each, which gives the 5 in the expected summary.
  d.write("sprites/good.txt", "palette\nk #000000\npixels\nk\n");
  // The stray pixel stands on the fourth line, hence flag.txt:4 in the message.
  d.write("sprites/flag.txt", "palette\nk #000000\npixels\nkx\n");
  d.write("sprites/wall.txt", "border nan\npalette\nk #000000\npixels\nk\n");
  d.write("sprites/dressing.json", "{\"looks\": [\n  {\"tag\": \"Z\", \"color\": \"red\"}]}");
  d.write("sounds/shot.json", R"({"tracks": [{"notes": "C4 X4"}]})");
  d.write("sounds/coin.json", "{\"notes\": [],\n \"notes\": []}");
  Outcome r = cli({"check", "--data", d.root.string()});
  EXPECT_EQ(r.code, 2);
  // All the messages must come from one run, so the check may not stop at the first broken file.
  for (const char* says : {"sprites/flag.txt:4: pixel 'x' is not in the palette",
                           "sprites/wall.txt:1: expected \"border PIXELS\"",
                           "sprites/dressing.json: $.looks[0].color: \"red\" is not #rrggbb",
                           "sounds/shot.json: /tracks/0/notes: note \"X4\"",
                           "sounds/coin.json:2: /notes: the key \"notes\" is given twice",
                           "5 picture, dressing or sound files have errors"})
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
  // Repairs the same five files in place and checks again. The dressing now names the picture
  // flag, which has become valid as well.
  d.write("sprites/flag.txt", "palette\nk #000000\npixels\nkk\n");
  d.write("sprites/wall.txt", "palette\nk #000000\npixels\nk\n");
  d.write("sprites/dressing.json", R"({"looks": [{"tag": "Z", "picture": "flag"}]})");
  d.write("sounds/shot.json", R"({"tracks": [{"notes": "C4 E4"}]})");
  d.write("sounds/coin.json", R"({"notes": [{"freq": "A5"}]})");
  r = cli({"check", "--data", d.root.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  // The three pictures are good, flag and wall, and the two sounds are shot and coin; the dressing
  // file is in neither count.
  EXPECT_NE(r.out.find(", 3 pictures and 2 sounds are valid"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// Text from level files and the store reached the terminal raw: a scene could
// colour or clear it, a store key forge a line of `horde prefs list`.
TEST(TerminalOutput, OutsideTextIsEscapedInErrorsAndListings) {
  DataDir d;
  d.write("build.json", R"({"scenes":[{"name":"A","file":"scenes/a.json"}]})");
  d.write("scenes/a.json",
          R"({"objects":[{"name":"A","components":[{"class":"No\u001b[2J\u202eClass"}]}]})");
  Outcome r = cli({"check", "--data", d.root.string()});
  EXPECT_EQ(r.code, 2);
  // The raw ESC must be gone and, in the next check, both characters must appear in a visible
  // form.
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No\\x1b[2J\\u{202e}Class"), std::string::npos) << r.err;

  std::string store = (d.root / "store.db").string();
  // Printed raw, this key would look like two entries of the listing: coins with 999999 and lives
  // with 3.
  EXPECT_EQ(cli({"prefs", "--prefs", store, "set", "coins\tint\t999999\nlives", "3"}).code, 0);
  r = cli({"prefs", "--prefs", store, "list"});
  // A single line comes back: the key's tabs show as \x09 and its newline as \x0a, while the two
  // real tabs separate key, type and value.
  EXPECT_EQ(r.out, "coins\\x09int\\x09999999\\x0alives\tint\t3\n");
}

}  // namespace
}  // namespace horde::test
