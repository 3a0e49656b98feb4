// PrefStore kept in one SQLite table. Reads come from an in-memory copy loaded at open; every
// write goes to the file at once, each in its own transaction. Writes that fail stay waiting in
// memory and go out with the next write, or at close.
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <variant>

#include "engine/pref_store.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";

// Layout 0 kept a float's 32-bit pattern in an INTEGER column. Layout 1's value column has no
// type of its own, so a REAL stays REAL and an INTEGER stays INTEGER, whatever a client writes.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";
constexpr const char* kSetVersion = "PRAGMA user_version = 1";
static_assert(kPrefStoreVersion == 1, "kSetVersion and the migration name the layout");
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr int kBusyTimeoutMs = 2000;

// A NaN's text: SQLite stores a NaN REAL as NULL, so its bits are kept in words.
constexpr const char* kNanFormat = "nan 0x%08" PRIx32;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why a file could not be opened as a store; `code` is SQLite's primary result code.
class OpenError : public std::runtime_error {
 public:
  OpenError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Only these say the bytes of the file are bad; any other failure (I/O, a full disk, too few
// file handles, permissions) says nothing about the file and must never get it set aside.
bool isCorruptionVerdict(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// SQLite's words for a failure, with the system's reason when a system call failed.
std::string reason(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  int primary = rc & 0xff;
  bool systemCall = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                    primary == SQLITE_READONLY || primary == SQLITE_PERM ||
                    primary == SQLITE_FULL || primary == SQLITE_AUTH;
  if (db && systemCall && sqlite3_system_errno(db) != 0)
    text += std::string(" (") + std::strerror(sqlite3_system_errno(db)) + ")";
  return text;
}

[[noreturn]] void failWith(sqlite3* db, int rc, const char* doing) {
  throw OpenError(rc & 0xff, std::string(doing) + ": " + reason(db, rc));
}

void exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) failWith(db, rc, sql);
}

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) failWith(db, rc, sql);
  return statement;
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

void checkIntegrity(sqlite3* db) {
  Statement check = prepare(db, "PRAGMA quick_check");
  int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) failWith(db, rc, "PRAGMA quick_check");
  std::string result = columnText(check.get(), 0);
  if (result != "ok") throw OpenError(SQLITE_CORRUPT, "integrity check failed: " + result);
}

int readVersion(sqlite3* db) {
  Statement version = prepare(db, "PRAGMA user_version");
  int rc = sqlite3_step(version.get());
  if (rc != SQLITE_ROW) failWith(db, rc, "reading the layout version");
  return sqlite3_column_int(version.get(), 0);
}

// The layout of the file: its version, or -1 when it holds no tables at all (a new file).
// Anything else is somebody else's database and is not written into.
int checkSchema(sqlite3* db) {
  Statement columns = prepare(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
  std::vector<std::pair<std::string, int>> found;
  int rc;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    found.emplace_back(columnText(columns.get(), 0), sqlite3_column_int(columns.get(), 1));
  }
  if (rc != SQLITE_DONE) failWith(db, rc, "reading the table layout");
  if (found.empty()) {
    Statement count = prepare(db, "SELECT count(*) FROM sqlite_master");
    rc = sqlite3_step(count.get());
    if (rc != SQLITE_ROW) failWith(db, rc, "reading the schema");
    if (sqlite3_column_int(count.get(), 0) != 0) {
      throw OpenError(SQLITE_CORRUPT, "not a prefs store: it has no prefs table");
    }
    return -1;
  }
  const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"type", 0}, {"value", 0}};
  if (found != expected) throw OpenError(SQLITE_CORRUPT, "the prefs table has unexpected columns");
  return readVersion(db);
}

// Everything an open, checked file gives the store.
struct OpenedFile {
  Db db;
  Statement upsert;
  Statement deleteAll;
  std::unique_ptr<PrefStore> values;
  int skippedRows = 0;
};

bool isInt32(sqlite3_int64 value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

// A float row's value as the given layout keeps it; nothing when it is not one.
std::optional<float> floatOfColumn(sqlite3_stmt* row, int column, int version) {
  const int type = sqlite3_column_type(row, column);
  if (version == 0) {
    sqlite3_int64 bits = sqlite3_column_int64(row, column);
    if (type != SQLITE_INTEGER || !isInt32(bits)) return std::nullopt;
    return std::bit_cast<float>(static_cast<int32_t>(bits));
  }
  if (type == SQLITE_FLOAT) return static_cast<float>(sqlite3_column_double(row, column));
  // A whole number a client wrote into a float row.
  if (type == SQLITE_INTEGER) return static_cast<float>(sqlite3_column_int64(row, column));
  uint32_t bits = 0;
  char end = 0;
  if (type == SQLITE_TEXT &&
      std::sscanf(columnText(row, column).c_str(), "nan 0x%8" SCNx32 "%c", &bits, &end) == 1) {
    float value = std::bit_cast<float>(bits);
    if (std::isnan(value)) return value;
  }
  return std::nullopt;
}

// Loads the rows into `values`; rows this version does not understand are skipped, not fatal,
// so one odd row does not hide the rest of the player's progress.
int loadRows(sqlite3* db, PrefStore& values, int version) {
  Statement select = prepare(db, kSelectAll);
  int skipped = 0;
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    bool named =
        sqlite3_column_type(row, 0) == SQLITE_TEXT && sqlite3_column_type(row, 1) == SQLITE_TEXT;
    std::string type = columnText(row, 1);
    sqlite3_int64 value = sqlite3_column_int64(row, 2);
    if (named && type == kIntType && sqlite3_column_type(row, 2) == SQLITE_INTEGER &&
        isInt32(value)) {
      values.writeInt(columnText(row, 0), static_cast<int32_t>(value));
    } else if (std::optional<float> f = floatOfColumn(row, 2, version);
               named && type == kFloatType && f) {
      values.writeFloat(columnText(row, 0), *f);
    } else {
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) failWith(db, rc, "reading the stored values");
  return skipped;
}

// Binds a float as layout 1 keeps it.
void bindFloat(sqlite3_stmt* statement, int index, float value) {
  if (std::isnan(value)) {
    char text[32];
    std::snprintf(text, sizeof text, kNanFormat, std::bit_cast<uint32_t>(value));
    sqlite3_bind_text(statement, index, text, -1, SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_double(statement, index, value);  // a double holds every float exactly
  }
}

// The type a layout 0 float row that layout 0 does not read is kept under in layout 1, where a
// REAL, a whole number or a NaN's text would otherwise be read as a value it never had.
constexpr const char* kUnreadLayout0Float = "float, unread in layout 0";

// Brings a layout 0 file to layout 1 in one transaction: every row is copied as it is, and the
// float rows' 32-bit patterns become the numbers they stand for. Rows that are not understood
// are copied too, so nothing of the file is lost, and stay not understood.
void migrateFromLayout0(sqlite3* db) {
  exec(db, kBegin);
  try {
    exec(db,
         "CREATE TABLE prefs_1 (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
         " value NOT NULL)");
    // A key or type that is not text (another client's table may hold any) is not read; the
    // new table would turn a number there into text, so it goes over as its bytes.
    exec(db,
         "INSERT INTO prefs_1 SELECT"
         " CASE typeof(key) WHEN 'text' THEN key ELSE CAST(key AS BLOB) END,"
         " CASE typeof(type) WHEN 'text' THEN type ELSE CAST(type AS BLOB) END, value FROM prefs");
    Statement floats = prepare(db, "SELECT key, type, value FROM prefs WHERE type = 'float'");
    Statement update = prepare(db, "UPDATE prefs_1 SET value = ?2 WHERE key = ?1");
    Statement unread = prepare(db, "UPDATE prefs_1 SET type = ?2 WHERE key = ?1");
    int rc;
    while ((rc = sqlite3_step(floats.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(floats.get(), 0) != SQLITE_TEXT) continue;  // read by neither
      std::optional<float> f = floatOfColumn(floats.get(), 2, 0);
      sqlite3_stmt* change = f ? update.get() : unread.get();
      sqlite3_bind_value(change, 1, sqlite3_column_value(floats.get(), 0));
      if (f)
        bindFloat(change, 2, *f);
      else
        sqlite3_bind_text(change, 2, kUnreadLayout0Float, -1, SQLITE_STATIC);
      rc = sqlite3_step(change);
      sqlite3_reset(change);
      if (rc != SQLITE_DONE) failWith(db, rc, "bringing the store up to date");
    }
    if (rc != SQLITE_DONE) failWith(db, rc, "bringing the store up to date");
    exec(db, "DROP TABLE prefs");
    exec(db, "ALTER TABLE prefs_1 RENAME TO prefs");
    exec(db, kSetVersion);
    exec(db, kCommit);
  } catch (...) {
    sqlite3_exec(db, kRollback, nullptr, nullptr, nullptr);
    throw;
  }
}

OpenedFile openChecked(const std::string& path, SqliteJournal journal) {
  OpenedFile file;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  file.db.reset(raw);
  if (rc != SQLITE_OK) failWith(raw, rc, "opening");
  sqlite3* db = file.db.get();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Check before anything writes, so a file that is moved aside keeps its bytes.
  checkIntegrity(db);
  int version = checkSchema(db);
  // SQLite opens a file it may not write read-only without saying so.
  if (sqlite3_db_readonly(db, "main") == 1)
    throw OpenError(SQLITE_READONLY, "the file is read-only");
  if (version > kPrefStoreVersion) {
    throw OpenError(SQLITE_READONLY,
                    "it was written by a newer Horde (layout " + std::to_string(version) + ")");
  }
  // Leaving WAL folds the -wal into the file and removes both companions.
  exec(db, journal == SqliteJournal::Wal ? "PRAGMA journal_mode = WAL"
                                         : "PRAGMA journal_mode = DELETE");
  exec(db, "PRAGMA synchronous = FULL");
  if (version < 0) {
    exec(db, kBegin);
    exec(db, kCreateTable);
    exec(db, kSetVersion);
    exec(db, kCommit);
  } else if (version == 0) {
    migrateFromLayout0(db);
  }
  file.values = makeMemoryPrefStore();
  file.skippedRows = loadRows(db, *file.values, kPrefStoreVersion);
  file.upsert = prepare(db, kUpsert);
  file.deleteAll = prepare(db, kDeleteAll);
  return file;
}

// "file:" URI of a path, for SQLite's URI parameters.
std::string fileUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

// The values of a file, read without changing a byte of it or making a file beside it: with a
// -wal beside it (a program has it open) through SQLite's read-only locking, else as a file
// nobody changes while it is read, which needs no -shm index (none can be made in a read-only
// folder). Throws OpenError when it cannot be read; empty when it holds no tables.
struct ReadValues {
  std::unique_ptr<PrefStore> values;
  int skippedRows = 0;
};
ReadValues readWithoutChanging(const std::string& path) {
  ReadValues read{makeMemoryPrefStore()};
  const bool live = fs::exists(path + "-wal");
  const std::string name = live ? path : fileUri(path) + "?immutable=1";
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) failWith(raw, rc, "opening");
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  checkIntegrity(raw);
  int version = checkSchema(raw);
  if (version >= 0) read.skippedRows = loadRows(raw, *read.values, version);
  return read;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool pathTaken(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Renames the file (with its WAL companions, so the kept copy stays whole) to a free
// "<path>.corrupt-<time>[-N]" name and returns that name.
std::string moveAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + timestamp();
  std::string aside = base;
  for (int n = 1; pathTaken(aside) || pathTaken(aside + "-wal") || pathTaken(aside + "-shm"); ++n) {
    if (n > 1000) throw std::runtime_error("no free name to move \"" + path + "\" aside");
    aside = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) throw std::runtime_error("cannot move \"" + path + "\" aside: " + ec.message());
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!pathTaken(path + suffix)) continue;
    fs::rename(path + suffix, aside + suffix, ec);
    if (ec)
      throw std::runtime_error("cannot move \"" + path + suffix + "\" aside: " + ec.message());
  }
  return aside;
}

class SqlitePrefStore final : public PrefStore {
 public:
  SqlitePrefStore(std::string path, OpenedFile file)
      : path_(std::move(path)), file_(std::move(file)) {
    begin_ = prepare(file_.db.get(), kBegin);
    commit_ = prepare(file_.db.get(), kCommit);
    rollback_ = prepare(file_.db.get(), kRollback);
  }

  using PrefStore::readInt;

  int32_t readInt(const std::string& key, int32_t fallback) const override {
    return file_.values->readInt(key, fallback);
  }

  void writeInt(const std::string& key, int32_t value) override {
    file_.values->writeInt(key, value);
    waiting_[key] = value;
    flush("saving \"" + key + "\"");
  }

  float readFloat(const std::string& key) const override { return file_.values->readFloat(key); }

  void writeFloat(const std::string& key, float value) override {
    file_.values->writeFloat(key, value);
    waiting_[key] = value;
    flush("saving \"" + key + "\"");
  }

  void clearAll() override {
    file_.values->clearAll();
    waiting_.clear();
    clearWaiting_ = true;
    flush("clearing the store");
  }

  std::vector<PrefEntry> entries() const override { return file_.values->entries(); }

  bool flush() override {
    if (waiting_.empty() && !clearWaiting_) return true;
    return flush("saving what was waiting");
  }

  // What could not be written before goes out now, the last chance of this run.
  ~SqlitePrefStore() override {
    if (!waiting_.empty() || clearWaiting_) flush("saving at close");
  }

 private:
  // Writes everything waiting in one transaction. Another process holding the file is waited
  // for up to the busy timeout; a write that still fails (locked, disk full, file gone
  // read-only) must not stop the game: it is reported and stays waiting for the next write.
  bool flush(const std::string& doing) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    int rc;
    while (isBusy(rc = writeWaiting()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (rc == SQLITE_OK) {
      waiting_.clear();
      clearWaiting_ = false;
      return true;
    }
    std::cerr << "horde: prefs file \"" << path_ << "\": " << doing
              << " failed: " << reason(file_.db.get(), rc) << "; "
              << waiting_.size() + clearWaiting_
              << " change(s) kept in memory and written with the next write or at close\n";
    return false;
  }

  // SQLITE_OK when every waiting change is in the file; otherwise nothing of it is.
  int writeWaiting() {
    int rc = step(begin_.get());
    if (rc != SQLITE_OK) return rc;
    if (clearWaiting_) rc = step(file_.deleteAll.get());
    for (auto it = waiting_.begin(); rc == SQLITE_OK && it != waiting_.end(); ++it) {
      rc = upsert(it->first, it->second);
    }
    if (rc == SQLITE_OK) rc = step(commit_.get());
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(file_.db.get())) step(rollback_.get());
    return rc;
  }

  int upsert(const std::string& key, const std::variant<int32_t, float>& value) {
    const bool isInt = std::holds_alternative<int32_t>(value);
    const std::string_view type = isInt ? kIntType : kFloatType;
    sqlite3_stmt* statement = file_.upsert.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(statement, 2, type.data(), type.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (isInt) {
      sqlite3_bind_int64(statement, 3, std::get<int32_t>(value));
    } else {
      bindFloat(statement, 3, std::get<float>(value));
    }
    int rc = step(statement);
    sqlite3_clear_bindings(statement);
    return rc;
  }

  // Runs a statement that returns no rows; SQLITE_OK or the failure's code.
  static int step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  std::string path_;
  OpenedFile file_;
  Statement begin_, commit_, rollback_;
  // Changes not yet in the file, by key; a clear goes out before them.
  std::map<std::string, std::variant<int32_t, float>> waiting_;
  bool clearWaiting_ = false;
};

// The values of a file that cannot be written, kept in memory for this run; Flush says that a
// change made here is not stored.
class UnsavedPrefStore final : public PrefStore {
 public:
  explicit UnsavedPrefStore(std::unique_ptr<PrefStore> values) : values_(std::move(values)) {}
  using PrefStore::readInt;
  int32_t readInt(const std::string& key, int32_t fallback) const override {
    return values_->readInt(key, fallback);
  }
  void writeInt(const std::string& key, int32_t value) override {
    values_->writeInt(key, value);
    changed_ = true;
  }
  float readFloat(const std::string& key) const override { return values_->readFloat(key); }
  void writeFloat(const std::string& key, float value) override {
    values_->writeFloat(key, value);
    changed_ = true;
  }
  void clearAll() override {
    values_->clearAll();
    changed_ = true;
  }
  std::vector<PrefEntry> entries() const override { return values_->entries(); }
  bool flush() override { return !changed_; }

 private:
  std::unique_ptr<PrefStore> values_;
  bool changed_ = false;
};

// A file that is there but cannot be opened for writing (a full disk, missing permissions, a
// read-only folder, too few file handles) is left exactly as it is: the program goes on with
// what can be read from it, kept in memory for this run, and is told so once.
std::unique_ptr<PrefStore> openUnsaved(const std::string& path, const OpenError& error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    throw std::runtime_error("cannot open prefs file \"" + path + "\": it is a folder");
  }
  std::unique_ptr<PrefStore> values = makeMemoryPrefStore();
  std::string unreadable;
  if (fs::exists(path, ec)) {
    try {
      values = readWithoutChanging(path).values;
    } catch (const OpenError& readError) {
      unreadable = readError.what();
    }
  }
  std::cerr << "horde: prefs file \"" << path << "\" cannot be written (" << error.what() << "); ";
  if (unreadable.empty()) {
    std::cerr << "its " << values->entries().size()
              << " value(s) are read, and progress will not be saved: changes are kept in memory"
                 " for this run only\n";
  } else {
    std::cerr << "it cannot be read either (" << unreadable
              << "); starting with an empty store, and progress will not be saved\n";
  }
  return std::make_unique<UnsavedPrefStore>(std::move(values));
}

// A symbolic link to nothing would have the store made wherever it points.
void refuseDanglingLink(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec)) || fs::exists(path, ec)) return;
  std::string target = fs::read_symlink(path, ec).string();
  throw std::runtime_error("prefs file \"" + path + "\" is a symbolic link to \"" + target +
                           "\", which does not exist; not making a store there");
}

std::unique_ptr<PrefStore> openForReading(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return makeMemoryPrefStore();
  if (ec) throw std::runtime_error("cannot read prefs file \"" + path + "\": " + ec.message());
  if (fs::is_directory(status)) {
    throw std::runtime_error("cannot read prefs file \"" + path + "\": it is a folder");
  }
  ReadValues read;
  try {
    read = readWithoutChanging(path);
  } catch (const OpenError& error) {
    std::string left = isCorruptionVerdict(error.code())
                           ? "; it is left as it is (the game sets it aside when it starts)"
                           : "";
    throw std::runtime_error("cannot read prefs file \"" + path + "\": " + error.what() + left);
  }
  if (read.skippedRows > 0) {
    std::cerr << "horde: prefs file \"" << path << "\": ignored " << read.skippedRows
              << " unreadable row(s)\n";
  }
  return std::move(read.values);
}

}  // namespace

std::unique_ptr<PrefStore> openSqlitePrefStore(const std::string& path, SqliteJournal journal,
                                               PrefStoreAccess access) {
  refuseDanglingLink(path);
  if (access == PrefStoreAccess::Reader) return openForReading(path);
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    throw std::runtime_error("cannot create the folder of prefs file \"" + path +
                             "\": " + ec.message());
  }

  OpenedFile file;
  try {
    file = openChecked(path, journal);
  } catch (const OpenError& error) {
    if (!isCorruptionVerdict(error.code()) || !fs::is_regular_file(path, ec)) {
      return openUnsaved(path, error);
    }
    if (access != PrefStoreAccess::Game) {
      throw std::runtime_error("prefs file \"" + path + "\" could not be read as a store (" +
                               error.what() +
                               "); it is left as it is (the game sets it aside when it starts)");
    }
    const std::string aside = moveAside(path);
    std::cerr << "horde: prefs file \"" << path << "\" could not be read as a store ("
              << error.what() << "); moved it to \"" << aside << "\" and started an empty store\n";
    try {
      file = openChecked(path, journal);
    } catch (const OpenError& retry) {
      throw std::runtime_error("cannot create prefs file \"" + path + "\": " + retry.what());
    }
  }
  if (file.skippedRows > 0) {
    std::cerr << "horde: prefs file \"" << path << "\": ignored " << file.skippedRows
              << " unreadable row(s)\n";
  }
  return std::make_unique<SqlitePrefStore>(path, std::move(file));
}

std::string defaultPrefStorePath() {
  // Relative values are invalid for XDG variables and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "horde" / "prefs.sqlite").string();
  const char* home = std::getenv("HOME");
  if (!home || home[0] == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  fs::path base = home && home[0] != '\0' ? fs::path(home) / ".local" / "share" : fs::path(".");
  return (base / "horde" / "prefs.sqlite").string();
}

}  // namespace horde
