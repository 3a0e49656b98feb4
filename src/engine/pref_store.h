// The one persistent key-value store of the game: 32-bit integers and
// single-precision floats under exact, case-sensitive keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace horde {

// One stored value, as listed by tools (`horde prefs list`, the state dump).
struct PrefEntry {
  std::string key;
  std::variant<int32_t, float> value;
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  // 0 (or `fallback`) when the key is absent or holds a float.
  virtual int32_t readInt(const std::string& key) const { return readInt(key, 0); }
  virtual int32_t readInt(const std::string& key, int32_t fallback) const = 0;
  // Creates or replaces the key; visible to every later read at once.
  virtual void writeInt(const std::string& key, int32_t value) = 0;
  // 0.0 when the key is absent or holds an integer.
  virtual float readFloat(const std::string& key) const = 0;
  virtual void writeFloat(const std::string& key, float value) = 0;
  // Every key becomes absent.
  virtual void clearAll() = 0;

  // For tools and the dump: every entry, sorted by key.
  virtual std::vector<PrefEntry> entries() const = 0;

  // Writes whatever is still waiting to be stored; false when some change is not in the file
  // (said on stderr). A tool calls it before saying a change was made.
  virtual bool flush() { return true; }
};

// Keeps values in memory only; the store of tests and of `horde sim` by default.
std::unique_ptr<PrefStore> makeMemoryPrefStore();

// How a program uses the store file.
enum class PrefStoreAccess {
  // The game: reads and writes, and sets a corrupt file aside for an empty store.
  Game,
  // A tool that changes values (`horde prefs set`): reads and writes a sound file; a corrupt
  // one is refused and left as it is.
  Writer,
  // A tool that only reads (`horde prefs list`): changes no byte and creates no file; a file
  // that is not there reads as an empty store.
  Reader,
};

// SQLite file at `path`, as any SQLite client reads it: table `prefs` (key, type, value) with
// `type` "int" (an INTEGER value) or "float" (a REAL value; a NaN, which SQLite cannot hold as
// REAL, is the text "nan 0x" and its 32-bit pattern in hex), and `PRAGMA user_version` the
// layout's version. Files of older layouts are read unchanged in meaning and brought up to
// date by the first program that writes.
//
// Each write is its own transaction (WAL, full sync), so a killed process keeps every value
// written before it. A write that meets another process holding the file is retried for a
// while; one that still fails is reported and kept in memory, and goes out with the next write
// or at close (Flush says whether it went). A file that SQLite finds corrupt (or that is not a
// prefs store) is, for the game, renamed aside (kept), reported on stderr and replaced by an
// empty store. A file that cannot be opened for writing for any other reason (full disk,
// permissions, read-only folder, no file handles) is left untouched: its values are read,
// changes are kept in memory for this run, and it is said once on stderr that progress will not
// be saved. Throws std::runtime_error when no store can be made (the path is a folder, its
// folder cannot be made, it is a symbolic link to nothing) or, for the tools, when the file is
// not a readable store.
//
// `journal` says how a write reaches the file. Wal: through the -wal file
// beside it (with its -shm index), the fastest and the desktop's way.
// Rollback: through a -journal that is gone again when the write returns,
// so between writes the store is its one file alone: for a host that copies
// the store elsewhere file by file between writes, where a -wal copied at
// another moment than the main file would be read back as valid with
// older values in it.
enum class SqliteJournal { Wal, Rollback };
std::unique_ptr<PrefStore> openSqlitePrefStore(const std::string& path,
                                               SqliteJournal journal = SqliteJournal::Wal,
                                               PrefStoreAccess access = PrefStoreAccess::Game);

// The layout version a store file is written with (its `PRAGMA user_version`).
constexpr int kPrefStoreVersion = 1;

// The user's data folder file: $XDG_DATA_HOME/horde/prefs.sqlite, or
// ~/.local/share/horde/prefs.sqlite.
std::string defaultPrefStorePath();

}  // namespace horde
