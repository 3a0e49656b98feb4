/*
 * Holds the preference store to its promises, in memory and in a SQLite file: values come back bit
 * for bit, and acknowledged writes outlive kills, locks, full disks and older or damaged files.
 * The first group runs its cases on both backends, and on the file again after reopening. The
 * second goes behind the store's back with plain SQL, forked children, resource limits and file
 * permissions. Limits are set in a child process, so they end with it. What the store prints on
 * stderr is part of the contract and is often compared. The last test covers the default location
 * of the file.
 */
#include "engine/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>

namespace horde {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    // The name is qualified because inside this class a plain TempDir means the class itself.
    std::string pattern = ::testing::TempDir() + "horde-prefs-XXXXXX";
    // mkdtemp fills in the six X's in place, so it needs a writable buffer, and creates the folder
    // in the same step.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // With an error code remove_all reports failure without throwing, as a destructor must not
    // throw.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Gives the bytes unchanged. A file that is missing or cannot be opened reads as an empty string,
// the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  // Replaces the whole content. The temporary stream closes at the end of the statement, so the
  // file is complete when this returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the file directly, as another tool would.
void runSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // The assertion leaves just this helper; the calling test continues, marked as failed.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  // The message is allocated by SQLite and has to go back to it; freeing null does nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

// One column of the first row of a query on the file.
std::string querySql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  // Remains the result when the statement does not compile or yields no row, so the caller's
  // comparison fails with a visible text.
  std::string result = "<error>";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    // The text belongs to the statement and is copied here, before finalize releases it.
    result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  // The statement goes first, because a connection with an unfinished statement refuses to close.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

struct ChildResult {
  int status = 0;      // as waitpid gives it
  std::string errors;  // what the child wrote to stderr
};

// Runs `child` in a forked process; its stderr goes through a pipe, which no file size limit
// of the child can block.
ChildResult runInChild(const std::function<void()>& child) {
  // The child's stderr becomes the write end of this pipe and the parent collects it until the
  // end. Exit code 0 means the child returned normally and 2 that it threw; the tests use other
  // codes for their own findings.
  int pipeEnds[2];
  // -1 is not the status of a normal exit, so callers that check WIFEXITED fail and print the
  // text.
  if (pipe(pipeEnds) != 0) return {-1, "pipe failed"};
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    dup2(pipeEnds[1], STDERR_FILENO);
    try {
      child();
    } catch (...) {
      _exit(2);
    }
    // _exit ends the child without running the parent's exit handlers or destructors, and without
    // returning into the test framework, where the rest of the tests would run twice.
    _exit(0);
  }
  // While the parent still held a write end, the loop below would never see the end of the pipe.
  close(pipeEnds[1]);
  ChildResult result;
  char buffer[512];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.errors.append(buffer, n);
  close(pipeEnds[0]);
  // Waits after reading, not before: a child with more output than the pipe holds would block on
  // writing while the parent waited for it.
  waitpid(pid, &result.status, 0);
  return result;
}

// Keeps the order of the entries, so comparing the result also checks how the store sorts them.
std::vector<std::string> keysOf(const std::vector<PrefEntry>& entries) {
  std::vector<std::string> keys;
  for (const PrefEntry& entry : entries) keys.push_back(entry.key);
  return keys;
}

// ---- Behaviour shared by every backend ------------------------------------------------------

struct Backend {
  const char* name;
  // Decides which store the fixture opens and whether the checks are repeated after reopening.
  bool persistent;
};

// Runs the same expectations on both backends, so the memory store can stand in for the file store
// in behaviour.
class PrefStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { store_ = open(); }

  // Called for each opening in a test: the file store gets the same path every time and finds its
  // earlier values, while a memory store starts empty.
  std::unique_ptr<PrefStore> open() {
    return GetParam().persistent ? openSqlitePrefStore(path_) : makeMemoryPrefStore();
  }

  // Runs `check` on the store, and for a file store once more after closing and reopening it,
  // so both the copy in memory and the file are tested.
  void checkNowAndAfterReopen(const std::function<void(const PrefStore&)>& check) {
    {
      SCOPED_TRACE("before reopening");
      check(*store_);
    }
    // A new memory store would know nothing of the values written, so its check ends here.
    if (!GetParam().persistent) return;
    // Closes the old store before the new one opens. Assigning directly would open the second
    // while the first still held the file.
    store_.reset();
    store_ = open();
    SCOPED_TRACE("after reopening");
    check(*store_);
  }

  // The order of these members matters: path_ is built from dir_, and store_ is destroyed first,
  // which closes the database before its folder is deleted.
  TempDir dir_;
  std::string path_ = dir_.path() + "/prefs.sqlite";
  std::unique_ptr<PrefStore> store_;
};

TEST_P(PrefStoreTest, IntsRoundTrip) {
  const std::vector<int32_t> values = {
      0, 1, -1, 42, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  for (size_t i = 0; i < values.size(); ++i) store_->writeInt("int" + std::to_string(i), values[i]);

  checkNowAndAfterReopen([&](const PrefStore& store) {
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(store.readInt("int" + std::to_string(i)), values[i]) << "index " << i;
      // A default that differs from the stored value must be ignored, also when the stored value
      // is 0.
      EXPECT_EQ(store.readInt("int" + std::to_string(i), 99), values[i]) << "index " << i;
    }
  });
}

// Bit patterns are compared instead of floats: NaN never equals itself, and -0.0 equals 0.0, so a
// plain comparison would fail on the one and miss a lost sign on the other.
TEST_P(PrefStoreTest, FloatsRoundTripBitExact) {
  const std::vector<uint32_t> patterns = {
      0x00000000,  // 0.0
      0x80000000,  // -0.0
      0x3e800000,  // 0.25
      0x00000001,  // smallest denormal
      0x807fffff,  // largest negative denormal
      0x7f7fffff,  // largest finite
      0x7f800000,  // +infinity
      0xff800000,  // -infinity
      0x7fc00000,  // quiet NaN
      0xffc12345,  // negative NaN with a payload
  };
  for (size_t i = 0; i < patterns.size(); ++i) {
    store_->writeFloat("float" + std::to_string(i), std::bit_cast<float>(patterns[i]));
  }

  checkNowAndAfterReopen([&](const PrefStore& store) {
    for (size_t i = 0; i < patterns.size(); ++i) {
      EXPECT_EQ(std::bit_cast<uint32_t>(store.readFloat("float" + std::to_string(i))), patterns[i])
          << "index " << i;
    }
  });
}

TEST_P(PrefStoreTest, AbsentKeysReadAsDefaults) {
  EXPECT_EQ(store_->readInt("coins"), 0);
  EXPECT_EQ(store_->readInt("language", 2), 2);
  // Compared as bits so that a default of -0.0 would not pass for 0.0.
  EXPECT_EQ(std::bit_cast<uint32_t>(store_->readFloat("MusicPref")), 0u);
  EXPECT_TRUE(store_->entries().empty());
}

// A key holds one value of one type. Writing the other type replaces it, and reading with the old
// type then gives the default, not a converted number.
TEST_P(PrefStoreTest, WritingTheOtherTypeReplacesTheValue) {
  store_->writeInt("toFloat", 5);
  store_->writeFloat("toFloat", 0.75f);
  store_->writeFloat("toInt", 0.5f);
  store_->writeInt("toInt", -3);

  checkNowAndAfterReopen([](const PrefStore& store) {
    EXPECT_EQ(store.readInt("toFloat"), 0);
    EXPECT_EQ(store.readInt("toFloat", 7), 7);
    EXPECT_EQ(store.readFloat("toFloat"), 0.75f);
    EXPECT_EQ(store.readInt("toInt"), -3);
    EXPECT_EQ(store.readFloat("toInt"), 0.0f);
    std::vector<PrefEntry> entries = store.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "toFloat");
    // Variants are equal only if they hold the same type as well as the same value, so this checks
    // both.
    EXPECT_EQ(entries[0].value, (std::variant<int32_t, float>(0.75f)));
    EXPECT_EQ(entries[1].key, "toInt");
    EXPECT_EQ(entries[1].value, (std::variant<int32_t, float>(int32_t{-3})));
  });
}

// The keys include an empty one, non-ASCII text and one with a zero byte inside, which is built
// with its length because a plain literal would end at the zero.
TEST_P(PrefStoreTest, KeysAreExactAndEntriesSorted) {
  // Written out of order; each key differs from another only by case, length or bytes.
  const std::vector<std::string> keys = {
      "Armorr", "Armor", "armor", "", "Язык", "🧟 zombie", std::string("a\0b", 3), "a", "Access",
  };
  for (size_t i = 0; i < keys.size(); ++i) store_->writeInt(keys[i], static_cast<int32_t>(i + 1));
  // "Armor" is at index 1 and first got 2. The loop below expects 100 for it and index + 1 for the
  // others.
  store_->writeInt("Armor", 100);  // replaces, does not add

  std::vector<std::string> sorted = keys;
  // std::string compares by unsigned bytes, so the empty key comes first, capitals precede small
  // letters and the non-ASCII keys come last. The store must return this order, whatever the
  // locale.
  std::sort(sorted.begin(), sorted.end());
  checkNowAndAfterReopen([&](const PrefStore& store) {
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(store.readInt(keys[i]), keys[i] == "Armor" ? 100 : static_cast<int32_t>(i + 1))
          << "key \"" << keys[i] << "\"";
    }
    EXPECT_EQ(store.readInt("ARMOR", -1), -1);
    EXPECT_EQ(keysOf(store.entries()), sorted);
  });
}

// The default of -1 tells a removed key from one stored as 0. The write after clearing must be the
// one entry left after reopening too, so the clear has to reach the file before it.
TEST_P(PrefStoreTest, ClearAllRemovesEveryKey) {
  store_->writeInt("coins", 500);
  store_->writeFloat("MusicPref", 0.25f);
  store_->clearAll();
  EXPECT_EQ(store_->readInt("coins", -1), -1);
  store_->writeInt("FirstPlay", -1);  // the store keeps working after a clear

  checkNowAndAfterReopen([](const PrefStore& store) {
    EXPECT_EQ(store.readInt("coins", -1), -1);
    EXPECT_EQ(store.readFloat("MusicPref"), 0.0f);
    EXPECT_EQ(store.readInt("FirstPlay"), -1);
    EXPECT_EQ(keysOf(store.entries()), std::vector<std::string>{"FirstPlay"});
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefStoreTest,
                         ::testing::Values(Backend{"Memory", false}, Backend{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The SQLite file ------------------------------------------------------------------------

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_.path() + "/prefs.sqlite";
};

TEST_F(SqlitePrefStoreTest, KeepsOneRowPerKeyInAWalFile) {
  {
    auto store = openSqlitePrefStore(path_);
    store->writeInt("coins", 12);
    store->writeFloat("MusicPref", 0.25f);
    // Asked through a second connection while the store is open. The WAL mode is recorded in the
    // file, so any connection sees it.
    EXPECT_EQ(querySql(path_, "PRAGMA journal_mode"), "wal");
  }
  // As any SQLite client reads it: numbers of their own SQL types, and the layout's version.
  EXPECT_EQ(querySql(path_,
                     "SELECT group_concat(key || ':' || type || ':' || typeof(value) || ':' ||"
                     " value, ' ') FROM (SELECT * FROM prefs ORDER BY key)"),
            "MusicPref:float:real:0.25 coins:int:integer:12");
  // The store is closed by now; the version must be in the file for the next opening to recognise
  // the layout.
  EXPECT_EQ(querySql(path_, "PRAGMA user_version"), std::to_string(kPrefStoreVersion));
}

// The layout stores had before floats were REAL: a float's 32-bit pattern in an INTEGER column,
// no version. Written here with its own SQL, as that code wrote it.
void writeLayout0Store(const std::string& path) {
  runSql(path,
         "PRAGMA journal_mode = WAL;"
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
         " value INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES ('coins', 'int', 300), ('FirstPlay', 'int', -1),"
         " ('MusicPref', 'float', 1048576000),"  // 0.25
         " ('SoundPref', 'float', 1065353216),"  // 1.0
         " ('negZero', 'float', -2147483648),"   // -0.0
         " ('nan', 'float', -4119739),"          // 0xffc12345, a NaN with a payload
         " ('inf', 'float', 2139095040),"        // +infinity
         " ('future', 'double', 7);");           // not understood, and kept
}

// Shared by the three openings in the next test, which must give the same values before, during
// and after the change of layout.
void expectLayout0Values(const PrefStore& store) {
  EXPECT_EQ(store.readInt("coins"), 300);
  EXPECT_EQ(store.readInt("FirstPlay"), -1);
  EXPECT_EQ(store.readFloat("MusicPref"), 0.25f);
  EXPECT_EQ(store.readFloat("SoundPref"), 1.0f);
  // Compared as bits, because -0.0 == 0.0 would hide a lost sign; the next line does the same for
  // NaN.
  EXPECT_EQ(std::bit_cast<uint32_t>(store.readFloat("negZero")), 0x80000000u);
  EXPECT_EQ(std::bit_cast<uint32_t>(store.readFloat("nan")), 0xffc12345u);
  EXPECT_EQ(store.readFloat("inf"), std::numeric_limits<float>::infinity());
  // Eight rows were written; the one of type 'double' is not understood and is left out, which
  // leaves 7.
  EXPECT_EQ(store.entries().size(), 7u);
}

// The same file is opened three times: by a reader, which must not touch it, by the game, which
// converts it, and once more in the new layout.
TEST_F(SqlitePrefStoreTest, OlderLayoutIsReadUnchangedAndBroughtUpToDate) {
  writeLayout0Store(path_);
  const std::string original = readFile(path_);
  {
    SCOPED_TRACE("read by a tool, which leaves it as it is");
    ::testing::internal::CaptureStderr();
    expectLayout0Values(*openSqlitePrefStore(path_, SqliteJournal::Wal, PrefStoreAccess::Reader));
    ::testing::internal::GetCapturedStderr();
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(readFile(path_) == original);
  }
  {
    SCOPED_TRACE("opened by the game");
    ::testing::internal::CaptureStderr();
    auto store = openSqlitePrefStore(path_);
    ::testing::internal::GetCapturedStderr();
    expectLayout0Values(*store);
  }
  EXPECT_EQ(querySql(path_, "PRAGMA user_version"), "1");
  // Floats have become REAL numbers, ints are as before and the row not understood is untouched.
  // SQLite turns a NaN bound as REAL into NULL, so a NaN is kept as text with its bit pattern, and
  // the payload survives.
  EXPECT_EQ(querySql(path_,
                     "SELECT group_concat(key || ':' || typeof(value) || ':' || value, ' ') FROM "
                     "(SELECT * FROM prefs WHERE key IN ('MusicPref', 'coins', 'nan', 'future')"
                     " ORDER BY key)"),
            "MusicPref:real:0.25 coins:integer:300 future:integer:7 nan:text:nan 0xffc12345");
  SCOPED_TRACE("reopened in the new layout");
  ::testing::internal::CaptureStderr();
  expectLayout0Values(*openSqlitePrefStore(path_));
  ::testing::internal::GetCapturedStderr();
}

// A row of the old layout a tool does not read (a float row holding another client's REAL, a
// number wider than 32 bits or text; a key that is a number, in a table with no column types)
// stays unread when the file is brought up to date, and is kept.
TEST_F(SqlitePrefStoreTest, AnOldRowNotReadStaysUnreadWhenTheFileIsBroughtUpToDate) {
  runSql(path_,
         "CREATE TABLE prefs (key PRIMARY KEY, type, value);"
         "INSERT INTO prefs VALUES ('MusicPref', 'float', 1048576000), ('real', 'float', 2.5),"
         " ('wide', 'float', 5000000000), ('word', 'float', 'nan 0x7fc00000'),"
         " (2.5, 'float', 1065353216), (7, 'int', 3);");
  // Returns the keys a store opened with this access can read. The store is a temporary, closed
  // again before the next call.
  auto values = [&](PrefStoreAccess access) {
    ::testing::internal::CaptureStderr();
    std::vector<std::string> keys =
        keysOf(openSqlitePrefStore(path_, SqliteJournal::Wal, access)->entries());
    ::testing::internal::GetCapturedStderr();
    return keys;
  };
  const std::vector<std::string> read = {"MusicPref"};
  EXPECT_EQ(values(PrefStoreAccess::Reader), read);
  EXPECT_EQ(values(PrefStoreAccess::Game), read);
  EXPECT_EQ(querySql(path_, "PRAGMA user_version"), "1");
  // The decisive opening: in the new layout 2.5 is a proper float and 'nan 0x7fc00000' a proper
  // NaN, so without care these two old rows would suddenly become readable.
  EXPECT_EQ(values(PrefStoreAccess::Game), read);
  // All six rows are still there, though just one of them is read.
  EXPECT_EQ(querySql(path_, "SELECT count(*) FROM prefs"), "6");
}

TEST_F(SqlitePrefStoreTest, AClientsOwnNumbersAreRead) {
  // The store is a temporary and closes at the end of the statement, so the SQL below works on a
  // closed file.
  openSqlitePrefStore(path_)->writeInt("coins", 1);
  runSql(path_,
         "UPDATE prefs SET value = 50 WHERE key = 'coins';"
         "INSERT INTO prefs VALUES ('MusicPref', 'float', 0.5), ('SoundPref', 'float', 1);");
  auto store = openSqlitePrefStore(path_);
  EXPECT_EQ(store->readInt("coins"), 50);
  EXPECT_EQ(store->readFloat("MusicPref"), 0.5f);
  // The client wrote the integer 1 into a float row; it reads as 1.0.
  EXPECT_EQ(store->readFloat("SoundPref"), 1.0f);
}

// What a tool that only reads finds, and that the folder is byte for byte as it was after.
TEST_F(SqlitePrefStoreTest, ReadingChangesNothing) {
  // Maps file names to contents, so a file left behind, such as a -wal, shows up as well as a
  // changed byte.
  auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      files[entry.path().filename().string()] = readFile(entry.path());
    return files;
  };
  auto reader = [&] {
    return openSqlitePrefStore(path_, SqliteJournal::Wal, PrefStoreAccess::Reader);
  };
  {
    SCOPED_TRACE("no file");
    EXPECT_TRUE(reader()->entries().empty());
    // Reading a store that does not exist must not create one.
    EXPECT_TRUE(snapshot().empty());
  }
  {
    SCOPED_TRACE("a store closed by the game");
    openSqlitePrefStore(path_)->writeInt("coins", 3);
    auto before = snapshot();
    EXPECT_EQ(reader()->readInt("coins"), 3);
    EXPECT_EQ(snapshot(), before);
  }
  {
    SCOPED_TRACE("a store the game has open");
    auto game = openSqlitePrefStore(path_);
    game->writeInt("coins", 4);
    // The game's connection is still open here, so its newest value need not be in the main file
    // yet; the reader has to find it all the same.
    EXPECT_EQ(reader()->readInt("coins"), 4);
  }
  {
    SCOPED_TRACE("a bad file: refused, and left for the game to set aside");
    writeFile(path_, "coins=100\n");
    auto before = snapshot();
    try {
      reader();
      // Reached only if the opening did not throw.
      ADD_FAILURE() << "a bad file was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("left as it is"), std::string::npos) << e.what();
    }
    // A writer refuses as well. Setting a bad file aside is left to the game, so the folder must
    // look the same after both attempts.
    EXPECT_THROW(openSqlitePrefStore(path_, SqliteJournal::Wal, PrefStoreAccess::Writer),
                 std::runtime_error);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(SqlitePrefStoreTest, SymbolicLinkToNothingIsRefused) {
  // The folder of the target does not exist either, so an opening that created missing folders
  // through the link would leave a trace, which is looked for after the loop.
  const std::string target = dir_.path() + "/elsewhere/prefs.sqlite";
  fs::create_symlink(target, path_);
  for (PrefStoreAccess access :
       {PrefStoreAccess::Game, PrefStoreAccess::Writer, PrefStoreAccess::Reader}) {
    try {
      openSqlitePrefStore(path_, SqliteJournal::Wal, access);
      ADD_FAILURE() << "opened through a link to nothing";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("symbolic link to \"" + target + "\""),
                std::string::npos)
          << e.what();
    }
  }
  EXPECT_FALSE(fs::exists(dir_.path() + "/elsewhere"));
  // A link to a store is followed as ever.
  fs::create_directories(dir_.path() + "/elsewhere");
  openSqlitePrefStore(target)->writeInt("coins", 1);
  openSqlitePrefStore(path_)->writeInt("coins", 2);
  // Written through the link and read through the real path: both lead to the same file, and the
  // link was not replaced by a file of its own.
  EXPECT_EQ(openSqlitePrefStore(target)->readInt("coins"), 2);
}

// Runs `child` as a user who may not write the test's files (root may write anything).
ChildResult runWithoutWriteRights(const std::function<void()>& child) {
  return runInChild([&] {
    // The group is changed first, because after setuid the process no longer has the right to
    // change it. A test run by an ordinary user skips this and relies on the file permissions.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(4);
    child();
  });
}

TEST_F(SqlitePrefStoreTest, StoreInAReadOnlyFolderIsReadAndSaysProgressIsNotSaved) {
  {
    auto store = openSqlitePrefStore(path_);
    store->writeInt("coins", 300);
    store->writeFloat("MusicPref", 0.5f);
  }
  // Taken after the store has closed, so it is the complete file to compare with later.
  const std::string original = readFile(path_);
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Read-only for everyone, the test's own user included (when it is not root).
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  ChildResult child = runWithoutWriteRights([&] {
    auto store = openSqlitePrefStore(path_);
    bool read = store->readInt("coins") == 300 && store->readFloat("MusicPref") == 0.5f;
    store->writeInt("coins", 301);
    store->writeInt("gems", 2);
    // The new value is there for this run, while flush admits that it is not stored.
    bool kept = store->readInt("coins") == 301 && store->flush() == false;
    // Separate codes tell the two failures apart: 3 for values not read, 5 for values not kept.
    _exit(read ? (kept ? 0 : 5) : 3);
  });
  ASSERT_TRUE(WIFEXITED(child.status)) << child.status << " " << child.errors;
  EXPECT_EQ(WEXITSTATUS(child.status), 0) << "3: not read, 5: not kept; " << child.errors;
  EXPECT_NE(child.errors.find("progress will not be saved"), std::string::npos) << child.errors;
  // One line in total, although two values were written: the warning comes once, not with each
  // write.
  EXPECT_EQ(std::count(child.errors.begin(), child.errors.end(), '\n'), 1) << child.errors;
  EXPECT_TRUE(readFile(path_) == original);
  // The folder holds the store alone, with no journal and no copy set aside.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
  // Gives back the right to delete inside the folder, which the TempDir destructor needs.
  fs::permissions(dir_.path(), fs::perms::owner_all);
}

TEST_F(SqlitePrefStoreTest, AFileThatCannotBeReadSaysTheSystemsReason) {
  openSqlitePrefStore(path_)->writeInt("coins", 1);
  fs::permissions(path_, fs::perms::owner_write);  // nobody reads it, the owner included
  // Others may pass through the folder, so the refusal comes from the file's own permissions and
  // not from the path leading to it.
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::others_exec);
  ChildResult child = runWithoutWriteRights([&] {
    try {
      openSqlitePrefStore(path_, SqliteJournal::Wal, PrefStoreAccess::Reader);
    } catch (const std::runtime_error& e) {
      // The exception's text goes to stderr because that is what runInChild brings back to the
      // parent.
      std::cerr << e.what() << "\n";
      _exit(0);
    }
    // Reached when the store opened although it could not be read.
    _exit(3);
  });
  ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.errors;
  EXPECT_NE(child.errors.find("Permission denied"), std::string::npos) << child.errors;
}

TEST_F(SqlitePrefStoreTest, ValueSurvivesAKillRightAfterTheWrite) {
  ChildResult child = runInChild([&] {
    auto store = openSqlitePrefStore(path_);
    store->writeInt("coins", 250);
    store->writeFloat("MusicPref", 0.5f);
    // SIGKILL cannot be caught, so no destructor runs and nothing is saved on closing. The values
    // must have left the process when the write calls returned. This shows that they survive the
    // death of the process, not a loss of power.
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGKILL)
      << "status " << child.status << " " << child.errors;

  auto store = openSqlitePrefStore(path_);
  EXPECT_EQ(store->readInt("coins"), 250);
  EXPECT_EQ(store->readFloat("MusicPref"), 0.5f);
}

// A host that copies the store file by file between writes (the browser page
// to IndexedDB) needs the lone main file to hold every value written.
TEST_F(SqlitePrefStoreTest, RollbackJournalLeavesOneWholeFileBetweenWrites) {
  const std::string copy = dir_.path() + "/copy.sqlite";
  {
    auto store = openSqlitePrefStore(path_, SqliteJournal::Rollback);
    for (int i = 0; i < 300; ++i) store->writeInt("k" + std::to_string(i), i);
    store->writeFloat("MusicPref", 0.5f);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(fs::exists(path_ + suffix)) << suffix << " beside the open store";
    // Copied while the store is still open, since the host does the same between two writes.
    fs::copy_file(path_, copy);
  }
  auto copied = openSqlitePrefStore(copy);
  // 300 ints and one float.
  EXPECT_EQ(copied->entries().size(), 301u);
  EXPECT_EQ(copied->readInt("k299"), 299);
  EXPECT_EQ(copied->readFloat("MusicPref"), 0.5f);
}

// A store a killed process left in WAL mode, its last values still in the -wal,
// is read whole by a host that keeps a rollback journal, and left as one file.
TEST_F(SqlitePrefStoreTest, RollbackJournalTakesOverAWalStoreWithItsWal) {
  ChildResult child = runInChild([&] {
    auto store = openSqlitePrefStore(path_);
    store->writeInt("coins", 250);
    // The kill prevents the orderly close that would move the -wal into the main file.
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(child.status)) << child.errors;
  // The precondition of the test: without a -wal left over, the opening below would have nothing
  // to take in.
  ASSERT_TRUE(fs::exists(path_ + "-wal"));
  {
    auto store = openSqlitePrefStore(path_, SqliteJournal::Rollback);
    EXPECT_EQ(store->readInt("coins"), 250);
    EXPECT_FALSE(fs::exists(path_ + "-wal"));
    // "delete" is SQLite's own name for its usual rollback journal, whose file is removed after
    // each transaction.
    EXPECT_EQ(querySql(path_, "PRAGMA journal_mode"), "delete");
  }
  EXPECT_EQ(openSqlitePrefStore(path_, SqliteJournal::Rollback)->readInt("coins"), 250);
}

TEST_F(SqlitePrefStoreTest, ProcessesWritingInTurnSeeEachOthersKeys) {
  for (const char* key : {"whyLog", "whyLog30"}) {
    // The temporary store closes at the end of the statement, before the child exits, so the
    // processes take turns and do not overlap.
    ChildResult child = runInChild([&] { openSqlitePrefStore(path_)->writeInt(key, 1); });
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
        << key << ": " << child.errors;
  }
  auto store = openSqlitePrefStore(path_);
  EXPECT_EQ(keysOf(store->entries()), (std::vector<std::string>{"whyLog", "whyLog30"}));
}

TEST_F(SqlitePrefStoreTest, CreatesMissingFolders) {
  // Two levels are missing, so creating just the last folder would not be enough.
  const std::string nested = dir_.path() + "/data/horde/prefs.sqlite";
  openSqlitePrefStore(nested)->writeInt("ker", 3);
  EXPECT_EQ(openSqlitePrefStore(nested)->readInt("ker"), 3);
}

TEST_F(SqlitePrefStoreTest, ThrowsOnlyWhenNoStoreCanBeMade) {
  // A plain file stands where the path needs a folder, so neither the folder nor the store can be
  // created.
  writeFile(dir_.path() + "/file", "x");
  EXPECT_THROW(openSqlitePrefStore(dir_.path() + "/file/prefs.sqlite"), std::runtime_error);
  fs::create_directory(path_);  // a folder where the file should be is not moved aside
  EXPECT_THROW(openSqlitePrefStore(path_), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(path_));
}

struct BadFile {
  const char* name;
  // Creates the bad file at the path given, in a folder that is otherwise empty.
  std::function<void(const std::string& path)> make;
};

const BadFile kBadFiles[] = {
    {"garbage",
     [](const std::string& path) {
       std::string bytes(5000, '\0');
       // Mixed bytes from a fixed formula, the same in every run. They begin with 0 and 138, which
       // is not how a SQLite file starts.
       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
       writeFile(path, bytes);
     }},
    {"text", [](const std::string& path) { writeFile(path, "coins=100\n"); }},
    {"truncated",
     [](const std::string& path) {
       // Starts from a proper store, and the 400 rows make it long enough to span several pages.
       openSqlitePrefStore(path);
       runSql(path,
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
              " INSERT INTO prefs SELECT 'a fairly long key number ' || i, 'int', i FROM n;");
       // The start of the file, with its valid header, stays. The extra 100 bytes put the cut
       // inside a page, so the damage is found only by looking further than the header.
       fs::resize_file(path, fs::file_size(path) / 2 + 100);
     }},
    {"other database",
     [](const std::string& path) {
       // A sound SQLite database, but without the table the store uses. Being readable is not
       // enough to be accepted.
       runSql(path,
              "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES "
              "('me', 3);");
     }},
    {"wrong columns",
     [](const std::string& path) { runSql(path, "CREATE TABLE prefs (k TEXT, v INTEGER);"); }},
};

TEST_F(SqlitePrefStoreTest, BadFileIsMovedAsideKeptAndReplaced) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    // A fresh folder for each kind of bad file, so the count of files set aside starts at zero.
    TempDir dir;
    const std::string path = dir.path() + "/prefs.sqlite";
    bad.make(path);
    const std::string original = readFile(path);

    ::testing::internal::CaptureStderr();
    std::unique_ptr<PrefStore> store;
    ASSERT_NO_THROW(store = openSqlitePrefStore(path));
    const std::string message = ::testing::internal::GetCapturedStderr();

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) {
        aside.push_back(entry.path());
      }
    }
    // Exactly one: the bad file is moved once and nothing else is set aside.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(aside[0]) == original) << "the kept copy differs from the bad file";
    EXPECT_NE(message.find(path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(aside[0].string()), std::string::npos) << message;
    // The player gets a single line that names both the old path and the place the file went to.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

    EXPECT_TRUE(store->entries().empty());
    store->writeInt("coins", 9);
    // Closes the store before it is opened again, so the value is read back from the file that
    // replaced the bad one.
    store.reset();
    EXPECT_EQ(openSqlitePrefStore(path)->readInt("coins"), 9);
  }
}

TEST_F(SqlitePrefStoreTest, EveryBadCopyIsKept) {
  ::testing::internal::CaptureStderr();
  writeFile(path_, "first bad file");
  // Leaves a good, empty store at the path, which the next write overwrites with the second bad
  // file.
  openSqlitePrefStore(path_);
  writeFile(path_, "second bad file");  // mostly within the same second: needs a counter
  openSqlitePrefStore(path_);
  ::testing::internal::GetCapturedStderr();

  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    if (entry.path().string().find(".corrupt-") != std::string::npos) {
      kept.push_back(readFile(entry.path()));
    }
  }
  // A folder is listed in no particular order, so the contents are sorted before they are
  // compared.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first bad file", "second bad file"}));
}

// Three reasons to skip a row: an unknown type, a number beyond 32 bits (5000000000 against a
// maximum of 2147483647) and text where an int belongs. None of them makes the whole file count as
// bad.
TEST_F(SqlitePrefStoreTest, UnknownRowsAreSkippedAndTheRestKept) {
  openSqlitePrefStore(path_)->writeInt("coins", 40);
  runSql(path_,
         "INSERT INTO prefs VALUES ('future', 'double', 1), ('big', 'int', 5000000000),"
         " ('text', 'int', 'abc');");

  ::testing::internal::CaptureStderr();
  auto store = openSqlitePrefStore(path_);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("3 unreadable"), std::string::npos) << message;
  EXPECT_EQ(keysOf(store->entries()), std::vector<std::string>{"coins"});
  EXPECT_EQ(store->readInt("coins"), 40);
}

TEST_F(SqlitePrefStoreTest, FailedWriteIsReportedAndKeptInMemory) {
  // The fault comes after a successful opening here, so each failed write is reported by its key.
  // A store that cannot be written from the start gives one message in all, as tested further
  // down.
  ChildResult child = runInChild([&] {
    auto store = openSqlitePrefStore(path_);
    store->writeInt("coins", 1);
    // From here on no file may grow, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write that would make a file grow returns an error instead of
    // ending the process.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    store->writeInt("diamonds", 7);
    store->writeFloat("MusicPref", 0.5f);
    // The three entries are coins, which reached the file, and the two that did not.
    bool kept = store->readInt("diamonds") == 7 && store->readFloat("MusicPref") == 0.5f &&
                store->entries().size() == 3;
    _exit(kept ? 0 : 3);
  });
  ASSERT_TRUE(WIFEXITED(child.status)) << "status " << child.status;
  EXPECT_EQ(WEXITSTATUS(child.status), 0) << "values were not kept in memory";
  EXPECT_NE(child.errors.find("saving \"diamonds\" failed"), std::string::npos) << child.errors;
  EXPECT_NE(child.errors.find("saving \"MusicPref\" failed"), std::string::npos) << child.errors;

  EXPECT_EQ(openSqlitePrefStore(path_)->readInt("coins"), 1);  // the file is still sound
}

// The sanitizers' runtime needs file handles of its own to check memory; with none left it
// reports faults that are not there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// A limit the child process sets on itself before opening a good store.
struct StartUpFault {
  const char* name;
  // Runs in the child just before the store is opened. The limits apply to a whole process, so
  // they must not be set in the test itself.
  std::function<void()> impose;
  // False for a fault that would also disturb the sanitizer's runtime; such a case is skipped in
  // those builds.
  bool underSanitizers = true;
};

void lowerLimit(int resource, rlim_t value) {
  rlimit limit{};
  getrlimit(resource, &limit);
  // Changes the soft limit and leaves the hard one as it is. This is the limit the system
  // enforces.
  limit.rlim_cur = value;
  setrlimit(resource, &limit);
}

const StartUpFault kStartUpFaults[] = {
    {"full disk",
     [] {
       signal(SIGXFSZ, SIG_IGN);
       lowerLimit(RLIMIT_FSIZE, 0);
     }},
    {"one file handle left",
     [] {
       // dup returns the lowest free number and closing it frees it again. If that is 5, the limit
       // becomes 6 and 5 is the one number left to open: enough for the main file, but not for a
       // second file beside it.
       int lowestFree = dup(STDIN_FILENO);
       close(lowestFree);
       lowerLimit(RLIMIT_NOFILE, static_cast<rlim_t>(lowestFree) + 1);
     },
     /*underSanitizers=*/false},
};

// Not being able to write is no sign of a damaged file. The store must run from memory, warn once,
// and neither move nor change the good file.
TEST_F(SqlitePrefStoreTest, GoodFileIsLeftAsItIsWhenItCannotBeOpened) {
  for (const StartUpFault& fault : kStartUpFaults) {
    if (kSanitized && !fault.underSanitizers) continue;
    SCOPED_TRACE(fault.name);
    TempDir dir;
    const std::string path = dir.path() + "/prefs.sqlite";
    {
      auto store = openSqlitePrefStore(path);
      store->writeInt("coins", 300);
      store->writeFloat("MusicPref", 0.5f);
    }
    // Read after the store has closed, so no journal is pending and the bytes can be compared
    // exactly.
    const std::string original = readFile(path);

    ChildResult child = runInChild([&] {
      fault.impose();
      auto store = openSqlitePrefStore(path);
      store->writeInt("coins", 301);  // kept for this run, without a message per write
      store->writeInt("gems", 2);
      _exit(store->readInt("coins") == 301 && store->readInt("gems") == 2 ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(child.status)) << "status " << child.status << " " << child.errors;
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << child.errors;
    EXPECT_NE(child.errors.find(path + "\" cannot be written"), std::string::npos) << child.errors;
    // Two writes follow the opening, yet there is one line altogether.
    EXPECT_EQ(std::count(child.errors.begin(), child.errors.end(), '\n'), 1) << child.errors;

    for (const auto& entry : fs::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
    EXPECT_TRUE(readFile(path) == original) << "the file was changed";
    auto store = openSqlitePrefStore(path);
    // 300 and not 301: the child's value lived in its memory only.
    EXPECT_EQ(store->readInt("coins"), 300);
    EXPECT_EQ(store->readFloat("MusicPref"), 0.5f);
  }
}

// Holds the file's write lock from another process for `holdMs`; returns once the lock is held.
class LockHolder {
 public:
  LockHolder(const std::string& path, int holdMs) {
    int ready[2];
    // With no pipe there is no child: locked() stays false and release() does nothing.
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      sqlite3* db = nullptr;
      sqlite3_open(path.c_str(), &db);
      // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write to do
      // so.
      int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      char byte = rc == SQLITE_OK ? 'y' : 'n';
      (void)!write(ready[1], &byte, 1);
      usleep(static_cast<useconds_t>(holdMs) * 1000);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    // Without this, a child that died before reporting would leave the read below waiting forever
    // instead of ending it.
    close(ready[1]);
    char byte = 'n';
    // Blocks until the child has reported, so the constructor does not return before the outcome
    // is known.
    locked_ = read(ready[0], &byte, 1) == 1 && byte == 'y';
    close(ready[0]);
  }
  ~LockHolder() { release(); }
  bool locked() const { return locked_; }
  void release() {
    // Waits for the child to finish its time; it does not cut the lock short.
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    // Makes a second call harmless, such as the destructor's after an explicit release.
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

TEST_F(SqlitePrefStoreTest, WriteWaitsForAnotherWriter) {
  auto store = openSqlitePrefStore(path_);
  // 300 ms is shorter than the store is ready to wait, so the write below succeeds late and
  // without a message.
  LockHolder other(path_, 300);
  ASSERT_TRUE(other.locked());
  ::testing::internal::CaptureStderr();
  store->writeInt("coins", 5);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  other.release();
  store.reset();
  EXPECT_EQ(openSqlitePrefStore(path_)->readInt("coins"), 5);
}

TEST_F(SqlitePrefStoreTest, WriteLockedPastTheTimeoutGoesOutAtClose) {
  auto store = openSqlitePrefStore(path_);
  LockHolder other(path_, 5000);  // longer than the store waits, twice
  ASSERT_TRUE(other.locked());
  ::testing::internal::CaptureStderr();
  store->writeFloat("MusicPref", 0.75f);
  // Both the write and this flush run into the lock and give up in turn, hence the long hold
  // above.
  EXPECT_FALSE(store->flush()) << "said stored while the file was locked";
  ::testing::internal::GetCapturedStderr();
  // The lock is gone once this returns, so closing the store next gets its chance to write the
  // pending value.
  other.release();
  store.reset();  // the last write of a game that quits now
  EXPECT_EQ(openSqlitePrefStore(path_)->readFloat("MusicPref"), 0.75f);
}

TEST_F(SqlitePrefStoreTest, WriteLockedPastTheTimeoutGoesOutWithTheNextWrite) {
  auto store = openSqlitePrefStore(path_);
  store->writeInt("coins", 1);
  {
    LockHolder other(path_, 3000);  // longer than the store waits
    ASSERT_TRUE(other.locked());
    ::testing::internal::CaptureStderr();
    store->writeInt("coins", 2);
    // The clear is pending like the writes around it. It must take coins along, the value already
    // in the file included, but not gems, which came after it.
    store->clearAll();
    store->writeInt("gems", 7);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("saving \"coins\" failed"), std::string::npos) << message;
    EXPECT_NE(message.find("kept in memory"), std::string::npos) << message;
    EXPECT_EQ(store->readInt("gems"), 7);
  }
  // The lock ended with the block above, as its destructor waits for the child. This write takes
  // the earlier ones along.
  store->writeInt("kills", 3);
  store.reset();
  auto reopened = openSqlitePrefStore(path_);
  // No coins: the pending changes arrived with the effect of their order, clear included.
  EXPECT_EQ(keysOf(reopened->entries()), (std::vector<std::string>{"gems", "kills"}));
  EXPECT_EQ(reopened->readInt("gems"), 7);
}

// A child writes increasing values and reports each one the store has acknowledged; it is
// killed at a random moment, and the next child goes on from what the file holds. Every round
// the file must open without being set aside and hold at least the last acknowledged value.
// HORDE_KILL_STORM sets the number of kills (`./run fuzz` asks for 1 000).
TEST_F(SqlitePrefStoreTest, KillStormLosesNoAcknowledgedWrite) {
  const char* asked = getenv("HORDE_KILL_STORM");
  const int kills = asked ? std::atoi(asked) : 200;
  // A fixed seed repeats the same delays in each run, though where exactly a kill lands still
  // depends on the machine.
  std::mt19937 random(20261224);
  // Carried over from round to round, so a value lost in a later round is noticed even if that
  // child reported nothing.
  int32_t acknowledged = 0;
  int lost = 0;
  for (int round = 0; round < kills; ++round) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    // Forks by itself instead of using runInChild, because the parent has to kill the child while
    // it runs.
    pid_t pid = fork();
    if (pid == 0) {
      close(acks[0]);
      auto store = openSqlitePrefStore(path_);
      // Continues from what the file holds. The loop has no end of its own; the kill stops it.
      for (int32_t value = store->readInt("counter") + 1;; ++value) {
        store->writeInt("counter", value);
        store->writeFloat("slot" + std::to_string(value % 16), static_cast<float>(value));
        // Reported only after both writes have returned. So few bytes go through a pipe in one
        // piece, so the parent never reads half a number.
        if (write(acks[1], &value, sizeof value) != sizeof value) _exit(1);
      }
    }
    // The parent's write end must be closed for the reading below to end once the child is dead.
    close(acks[1]);
    // Kill anywhere from during the open to a few dozen writes in.
    usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
    kill(pid, SIGKILL);
    // What the child reported before its death is still in the pipe; the last number read is the
    // newest acknowledged one.
    int32_t value;
    while (read(acks[0], &value, sizeof value) == sizeof value) acknowledged = value;
    close(acks[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";

    ::testing::internal::CaptureStderr();
    auto store = openSqlitePrefStore(path_);
    const std::string message = ::testing::internal::GetCapturedStderr();
    // Silence means that nothing was set aside and no row was unreadable.
    ASSERT_EQ(message, "") << "round " << round;
    const int32_t stored = store->readInt("counter");
    if (stored < acknowledged) ++lost;
    // More than was acknowledged is fine: a child killed between storing 42 and reporting it
    // leaves 42 in the file against an acknowledged 41.
    EXPECT_GE(stored, acknowledged) << "round " << round;
    // Skipped until a first value has been reported. Value 35, for example, goes to slot 35 % 16 =
    // 3; a later 51 would replace it there, which is why at least the value is asked for.
    if (acknowledged > 0) {
      // Both writes of an acknowledged value are in (or later ones in the same slot).
      EXPECT_GE(store->readFloat("slot" + std::to_string(acknowledged % 16)),
                static_cast<float>(acknowledged))
          << "round " << round;
    }
  }
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
  RecordProperty("kills", kills);
  RecordProperty("lost", lost);
  RecordProperty("acknowledged", acknowledged);
  std::cout << "kill storm: " << kills << " kills, " << acknowledged << " acknowledged writes, "
            << lost << " lost\n";
}

// ---- Where the file lives -------------------------------------------------------------------

class ScopedEnv {
 public:
  // A null value removes the variable for the lifetime of the object. The name is kept as a
  // pointer, so it must outlive the object, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer getenv returns may no longer hold the old value
    // after setenv.
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that was not set before is removed again, not left empty.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// XDG_DATA_HOME counts only when it holds an absolute path; unset, empty or relative, it gives way
// to the folder under HOME.
TEST(DefaultPrefStorePath, FollowsTheUsersDataFolder) {
  struct Case {
    const char* xdgDataHome;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/me", "/data/me/horde/prefs.sqlite"},
      {nullptr, "/home/me/.local/share/horde/prefs.sqlite"},
      {"", "/home/me/.local/share/horde/prefs.sqlite"},
      {"relative/dir", "/home/me/.local/share/horde/prefs.sqlite"},
  };
  ScopedEnv home("HOME", "/home/me");
  for (const Case& c : cases) {
    // Made anew in each pass, so every case starts from the environment the test began with.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(defaultPrefStorePath(), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
}

}  // namespace
}  // namespace horde
