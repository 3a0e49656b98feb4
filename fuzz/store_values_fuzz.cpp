// The progress store read back from a file another program may have written: the input is
// either a whole file (when it starts as an SQLite file does) or the rows of a prefs table,
// each cell of any SQLite type, under any layout version. Whatever the file holds, a tool that
// only reads changes no byte and makes no file; the game always gets a store, whose values read
// back as listed, are those a tool reads, and are kept with what it writes next.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/pref_store.h"
#include "engine/text_format.h"

namespace {

namespace fs = std::filesystem;
using horde::PrefEntry;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "store values fuzz: %s\n", what);
  std::abort();
}

const fs::path& scratch() {
  static const fs::path dir = [] {
    // In memory where there is a place for it: each write of the store is synced.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "horde-fuzz-store-XXXXXX").string();
    fs::path made = mkdtemp(pattern.data());
    std::atexit([] { fs::remove_all(scratch()); });
    return made;
  }();
  return dir;
}

// Every file of the scratch folder with its bytes.
std::map<std::string, std::string> folder() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(scratch())) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = std::move(bytes).str();
  }
  return files;
}

void emptyFolder() {
  for (const auto& entry : fs::directory_iterator(scratch())) fs::remove_all(entry.path());
}

const char* const kTypes[] = {"int", "float", "Int", "", "real", "int\0"};

void bindCell(FuzzedDataProvider& in, sqlite3_stmt* statement, int index, bool text) {
  switch (in.ConsumeIntegralInRange(0, text ? 5 : 4)) {
    case 0:
      sqlite3_bind_int64(statement, index, in.ConsumeIntegral<int64_t>());
      break;
    case 1:
      sqlite3_bind_double(statement, index, in.ConsumeFloatingPoint<double>());
      break;
    case 2: {
      const std::string s = in.ConsumeRandomLengthString(32);
      sqlite3_bind_blob(statement, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      break;
    }
    case 3: {  // a NaN as the store writes one, with any bits
      char nan[32];
      std::snprintf(nan, sizeof nan, "nan 0x%08x", in.ConsumeIntegral<uint32_t>());
      sqlite3_bind_text(statement, index, nan, -1, SQLITE_TRANSIENT);
      break;
    }
    case 4:
      sqlite3_bind_int(statement, index, in.ConsumeIntegral<int32_t>());
      break;
    default: {
      const std::string s = in.ConsumeRandomLengthString(32);
      sqlite3_bind_text(statement, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
  }
}

// A prefs table of fuzzed rows in a file of its own.
void writeRows(FuzzedDataProvider& in, const std::string& path) {
  sqlite3* db = nullptr;
  require(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "cannot make a scratch database");
  const int version =
      in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 2) : in.ConsumeIntegral<int>();
  const std::string schema =
      std::string(in.ConsumeBool() ? "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                                     "type TEXT NOT NULL, value NOT NULL);"
                                   : "CREATE TABLE prefs (key PRIMARY KEY, type, value);") +
      "PRAGMA user_version = " + std::to_string(version) + ";";
  require(sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK,
          "cannot make the scratch table");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO prefs VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  for (int rows = in.ConsumeIntegralInRange(0, 40); rows > 0 && in.remaining_bytes() > 0; --rows) {
    if (in.ConsumeBool()) {
      const std::string key = in.ConsumeRandomLengthString(24);
      sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    } else {
      bindCell(in, insert, 1, true);
    }
    if (in.ConsumeBool()) {
      const char* type = in.PickValueInArray(kTypes);
      sqlite3_bind_text(insert, 2, type, type[0] == 'i' && std::strlen(type) == 3 ? 3 : -1,
                        SQLITE_STATIC);
    } else {
      bindCell(in, insert, 2, true);
    }
    bindCell(in, insert, 3, true);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

bool sameValue(const PrefEntry& a, const PrefEntry& b) {
  if (a.key != b.key || a.value.index() != b.value.index()) return false;
  if (a.value.index() == 0) return std::get<0>(a.value) == std::get<0>(b.value);
  return std::bit_cast<uint32_t>(std::get<1>(a.value)) ==
         std::bit_cast<uint32_t>(std::get<1>(b.value));
}

bool sameEntries(const std::vector<PrefEntry>& a, const std::vector<PrefEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameValue);
}

std::string describe(const std::vector<PrefEntry>& entries) {
  std::string text;
  for (const PrefEntry& e : entries) {
    text += "  \"" + horde::forTerminal(e.key) + "\" ";
    text += e.value.index() == 0
                ? "int " + std::to_string(std::get<0>(e.value))
                : "float bits " + std::to_string(std::bit_cast<uint32_t>(std::get<1>(e.value)));
    text += "\n";
  }
  return text;
}

// Both lists, when they differ.
bool same(const std::vector<PrefEntry>& a, const std::vector<PrefEntry>& b) {
  if (sameEntries(a, b)) return true;
  std::fprintf(stderr, "one has:\n%sthe other:\n%s", describe(a).c_str(), describe(b).c_str());
  return false;
}

// Every listed key reads back as listed, sorted and once each.
void checkReads(const horde::PrefStore& store) {
  const std::vector<PrefEntry> entries = store.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const PrefEntry& e = entries[i];
    if (i > 0) require(entries[i - 1].key < e.key, "entries not sorted by key, or a key twice");
    if (const auto* value = std::get_if<int32_t>(&e.value)) {
      require(store.readInt(e.key, 7) == *value, "an int key reads back another value");
      require(store.readFloat(e.key) == 0, "an int key reads as a float");
    } else {
      const float f = std::get<float>(e.value);
      require(std::bit_cast<uint32_t>(store.readFloat(e.key)) == std::bit_cast<uint32_t>(f),
              "a float key reads back another value");
      require(store.readInt(e.key, 7) == 7, "a float key reads as an int");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  // What the store tells a person (a file set aside, rows skipped) is not a finding.
  static std::ostringstream quiet;
  std::cerr.rdbuf(quiet.rdbuf());
  quiet.str({});
  emptyFolder();
  const std::string path = (scratch() / "prefs.sqlite").string();
  static const char kHeader[] = "SQLite format 3";
  FuzzedDataProvider in(data, size);
  if (size >= sizeof kHeader && std::memcmp(data, kHeader, sizeof kHeader) == 0) {
    std::ofstream(path, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);
  } else {
    writeRows(in, path);
  }
  const auto before = folder();
  std::vector<PrefEntry> listed;
  bool readable = false;
  try {
    auto reader = openSqlitePrefStore(path, SqliteJournal::Wal, PrefStoreAccess::Reader);
    checkReads(*reader);
    listed = reader->entries();
    readable = true;
  } catch (const std::runtime_error&) {
  }
  require(folder() == before, "a reading tool changed the store's folder");

  const SqliteJournal journal = size % 2 ? SqliteJournal::Wal : SqliteJournal::Rollback;
  std::vector<PrefEntry> kept;
  bool saved = false;
  {
    std::unique_ptr<PrefStore> game;
    try {
      game = openSqlitePrefStore(path, journal, PrefStoreAccess::Game);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      require(false, "the game got no store");
    }
    checkReads(*game);
    if (readable) require(same(game->entries(), listed), "the game reads other values");
    game->writeInt("fuzz.int", -5);
    game->writeFloat("fuzz.float", -0.0f);
    game->writeFloat(listed.empty() ? "fuzz.nan" : listed.front().key,
                     std::bit_cast<float>(0xffc00001u));
    saved = game->flush();
    checkReads(*game);
    kept = game->entries();
  }
  if (!saved) return 0;  // a file the game may not write (a newer layout): said, and kept
  auto again = openSqlitePrefStore(path, journal, PrefStoreAccess::Game);
  require(same(again->entries(), kept), "what the game wrote did not come back");
  return 0;
}
