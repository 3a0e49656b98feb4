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
  virtual int32_t ReadInt(const std::string& key) const { return ReadInt(key, 0); }
  virtual int32_t ReadInt(const std::string& key, int32_t fallback) const = 0;
  // Creates or replaces the key; visible to every later read at once.
  virtual void WriteInt(const std::string& key, int32_t value) = 0;
  // 0.0 when the key is absent or holds an integer.
  virtual float ReadFloat(const std::string& key) const = 0;
  virtual void WriteFloat(const std::string& key, float value) = 0;
  // Every key becomes absent.
  virtual void ClearAll() = 0;

  // For tools and the dump: every entry, sorted by key.
  virtual std::vector<PrefEntry> Entries() const = 0;
};

// Keeps values in memory only; the store of tests and of `horde sim` by default.
std::unique_ptr<PrefStore> makeMemoryPrefStore();

// SQLite file at `path`. Each write is its own transaction (WAL, full sync),
// so a killed process keeps every value written before it. A corrupt or
// unreadable file is renamed aside (kept), reported on stderr, and replaced
// by an empty store. Never throws for a bad file; throws std::runtime_error
// only when no store can be opened at all (e.g. the folder is not writable).
std::unique_ptr<PrefStore> openSqlitePrefStore(const std::string& path);

// The user's data folder file: $XDG_DATA_HOME/horde/prefs.sqlite, or
// ~/.local/share/horde/prefs.sqlite.
std::string defaultPrefStorePath();

}  // namespace horde
