#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/prefs/StoreSync.h"
#include "platform/text/FloatText.h"

namespace engine {
namespace {

// The type column holds these words, so the file reads well in the sqlite3 shell. The
// value column has no declared type: SQLite keeps each value as it was bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

enum Statement { kSelect, kUpsert, kDelete, kDeleteAll, kList, kStatementCount };

constexpr std::array<const char*, kStatementCount> kStatementSql = {
    "SELECT type, value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, type, value FROM prefs ORDER BY key",
};

// A store waiting for a busy lock (the prefs command run beside the game holds it for a few
// milliseconds) waits this long; a longer lock (another program) does not stall start or play:
// the write is kept in memory and made with a later one.
constexpr int kBusyTimeoutMs = 100;
// At Close, what is still kept in memory gets this long for its last try.
constexpr int kCloseTimeoutMs = 1000;

// A value set or deleted while the store could not take it.
struct Value {
  PlayerPrefs::Type type = PlayerPrefs::Type::Int;
  long long i = 0;
  double f = 0;
  std::string s;
};

struct Store {
  sqlite3* db = nullptr;
  std::array<sqlite3_stmt*, kStatementCount> statements{};
  std::filesystem::path file;  // empty for the in-memory store
  bool readOnly = false;       // writes are skipped: said once, when it opened
  std::filesystem::path copy;  // the private copy a read-only store is read from, if any
  // Writes the store could not take when they were made (locked by another program, a full disk,
  // a file-size limit): read back by the getters, written with the next write or at Close. A key
  // mapped to none was deleted; pendingClear: everything was deleted before them.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool pendingClear = false;
  bool reopen = false;     // db reads the stored values only; the file is opened again to write
  std::string waitReason;  // why writes wait, said once when they start to
  // A store that did not take them is not asked again before this, so that a long lock costs a
  // game at most one short wait a second.
  std::chrono::steady_clock::time_point retryAt{};
};

// Made on first use and never destroyed, so calls from other statics' constructors or
// destructors still find it.
Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

const char* TypeTag(PlayerPrefs::Type type) {
  switch (type) {
    case PlayerPrefs::Type::Int: return "int";
    case PlayerPrefs::Type::Float: return "float";
    case PlayerPrefs::Type::String: return "string";
  }
  return "?";
}

std::optional<PlayerPrefs::Type> TypeFromTag(const unsigned char* tag) {
  if (!tag) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(tag));
  if (text == "int") return PlayerPrefs::Type::Int;
  if (text == "float") return PlayerPrefs::Type::Float;
  if (text == "string") return PlayerPrefs::Type::String;
  return std::nullopt;
}

std::string Quoted(std::string_view text) {
  std::string out;  // built by appends: GCC 12 misreports "\"" + string as an overlapping copy
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

// SQLite's integrity report spans lines; a log line must not.
std::string OneLine(std::string text) {
  for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, "; ");
  return text;
}

std::string ColumnTextOf(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

void CloseStore(Store& store) {
  for (sqlite3_stmt*& statement : store.statements) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  if (store.db && sqlite3_close(store.db) != SQLITE_OK) {
    Log::Error("prefs: closing the store failed: " + std::string(sqlite3_errmsg(store.db)));
  }
  std::error_code ec;
  if (!store.copy.empty()) std::filesystem::remove_all(store.copy, ec);
  store = Store{};
}

// Runs one statement that returns at most one row of text (a pragma); fills `text` with
// its first column. Returns SQLite's result code of the failing step, or SQLITE_OK.
int RunPragma(sqlite3* db, const char* sql, std::string* text) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const unsigned char* first = sqlite3_column_text(statement, 0);
      if (text) *text = first ? reinterpret_cast<const char*>(first) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

// What a failure means to a player, for the messages: locked, full and read-only by name,
// anything else by SQLite's words and the system's.
std::string Why(sqlite3* db, int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "it is locked by another program";
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "it is read-only";
    default: break;
  }
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (db && sqlite3_system_errno(db) != 0) {
    why += std::string(" (") + std::strerror(sqlite3_system_errno(db)) + ")";
  } else if ((rc & 0xff) == SQLITE_IOERR) {
    // SQLite keeps no reason for a failed write; a file-size limit is the likely one when set.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      why += " (a file-size limit of " + std::to_string(static_cast<unsigned long long>(limit.rlim_cur)) + " bytes is set)";
  }
  return why;
}

// A failure that may pass (the lock is let go, room is made): the write waits in memory.
bool Passes(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class OpenOutcome { Ok, Damaged, Failed };

// How a file is opened: as usual, or read-only when its folder or the file cannot be written.
enum class OpenMode { ReadWrite, ReadOnly };

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Failed;
  std::string reason;  // why it is damaged or failed
  int code = SQLITE_OK;  // SQLite's code of the failure
};

// A file name as an SQLite URI: "%", "?" and "#" would otherwise be read as URI syntax.
std::string FileUri(const std::string& file, const char* query) {
  std::string uri = "file:";
  for (const char c : file) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[c & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

// A `prefs` that is not the table the statements need (written by another version or by hand:
// no primary key, a view, a typed value column) but whose rows read whole is rewritten as that
// table, row by row, in one transaction. Only rows that cannot be read (no key or type column)
// make it SQLITE_CORRUPT, so that the store is moved aside. Returns SQLite's code; why is set on
// failure.
int MigrateIfNeeded(sqlite3* db, std::string& why) {
  sqlite3_stmt* statement = nullptr;
  std::string kind;
  if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    kind = ColumnTextOf(statement, 0);
  }
  sqlite3_finalize(statement);
  bool fits = kind == "table";
  if (fits) {
    // key the one primary key; type and value there; value of no declared type, so that an int
    // stays an int.
    int columns = 0, keys = 0;
    bool keyIsKey = false, valueUntyped = false, hasType = false;
    if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string name = ColumnTextOf(statement, 0), declared = ColumnTextOf(statement, 1);
        const int pk = sqlite3_column_int(statement, 2);
        ++columns;
        if (pk > 0) ++keys;
        if (name == "key") keyIsKey = pk == 1;
        if (name == "type") hasType = true;
        if (name == "value") valueUntyped = declared.empty();
      }
    }
    sqlite3_finalize(statement);
    fits = columns == 3 && keys == 1 && keyIsKey && hasType && valueUntyped;
  }
  if (fits) return SQLITE_OK;
  // Later rows of a key win, as they would have been its later writes; ints and floats that a
  // typed column turned into text are numbers again.
  const std::string order = kind == "table" ? " ORDER BY rowid" : "";
  const std::string sql =
      "BEGIN IMMEDIATE;"
      "DROP TABLE IF EXISTS prefs_migrated;"
      "CREATE TABLE prefs_migrated (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
      "INSERT OR REPLACE INTO prefs_migrated (key, type, value) SELECT key, type, CASE"
      " WHEN type = 'int' AND typeof(value) IN ('text', 'real') AND CAST(CAST(value AS INTEGER) AS TEXT) = CAST(value AS TEXT)"
      "  THEN CAST(value AS INTEGER)"
      " WHEN type = 'float' AND typeof(value) = 'text' AND value <> '' AND value NOT GLOB '*[^0-9eE.+-]*'"
      "  THEN CAST(value AS REAL)"
      " ELSE value END FROM prefs WHERE key IS NOT NULL AND type IS NOT NULL" +
      order +
      ";"
      "DROP " + (kind == "view" ? std::string("VIEW") : std::string("TABLE")) + " prefs;"
      "ALTER TABLE prefs_migrated RENAME TO prefs;"
      "COMMIT;";
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  if (rc == SQLITE_OK) {
    Log::Warning("prefs: the store's table was of another form; its rows are kept in the form this game writes");
    return SQLITE_OK;
  }
  why = OneLine(message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  const bool unreadable = (rc & 0xff) == SQLITE_ERROR;
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (unreadable) {
    why = "not a preference store: its rows cannot be read: " + why;
    return SQLITE_CORRUPT;
  }
  why = Why(db, rc);
  return rc;
}

// Opens `file` (":memory:" for the in-memory store) into `store`, checks it and sets it
// up. On anything but Ok the store is left closed.
OpenResult OpenInto(Store& store, const std::string& file, bool inMemory, OpenMode mode = OpenMode::ReadWrite) {
  OpenResult result;
  sqlite3* db = nullptr;
  int rc = mode == OpenMode::ReadWrite
               ? sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
               : sqlite3_open_v2(FileUri(file, "mode=ro").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const bool readOnly = mode != OpenMode::ReadWrite;
  auto fail = [&](OpenOutcome outcome, std::string reason) {
    result.outcome = outcome;
    result.reason = OneLine(std::move(reason));
    result.code = rc;
    for (sqlite3_stmt*& statement : store.statements) {
      sqlite3_finalize(statement);
      statement = nullptr;
    }
    // A damaged store is moved aside as found: closing must not checkpoint its
    // write-ahead log into it, nor delete the log.
    if (db && outcome == OpenOutcome::Damaged) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    return result;
  };
  if (rc != SQLITE_OK) return fail(OpenOutcome::Failed, Why(db, rc));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Any step may be the first to read the file, and so the one to find it damaged.
  auto failStep = [&](int code) {
    return fail(IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Failed, Why(db, code));
  };
  if (!inMemory) {
    std::string check;
    rc = RunPragma(db, "PRAGMA integrity_check(1)", &check);
    if (rc != SQLITE_OK) return failStep(rc);
    if (check != "ok") return fail(OpenOutcome::Damaged, check);
  }
  if (!readOnly) {
    rc = RunPragma(db, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) return failStep(rc);
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failStep(rc);
    if (!inMemory) {
      std::string why;
      rc = MigrateIfNeeded(db, why);
      if (rc != SQLITE_OK) return fail(IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed, why);
    }
  }
  for (int i = 0; i < kStatementCount; ++i) {
    // Read-only, the writing statements are never used: a store that reads is enough.
    if (readOnly && i != kSelect && i != kList) continue;
    rc = sqlite3_prepare_v3(db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &store.statements[i], nullptr);
    if (rc != SQLITE_OK) {
      // A table of that name with other columns: a database, but not a preference store. Read-only,
      // a missing table is no damage either: there is just nothing stored.
      const bool damaged = IsDamage(rc) || (!readOnly && (rc & 0xff) == SQLITE_ERROR);
      return fail(damaged ? OpenOutcome::Damaged : OpenOutcome::Failed,
                  "not a preference store: " + std::string(sqlite3_errmsg(db)));
    }
  }

  if (!inMemory && !readOnly && sqlite3_db_readonly(db, "main") != 1) {
    std::string journal;
    rc = RunPragma(db, "PRAGMA journal_mode=WAL", &journal);
    if (rc != SQLITE_OK) return failStep(rc);
    if (journal != "wal") {
      // Still durable with a rollback journal and a full sync; only slower.
      Log::Warning("prefs: store " + file + " could not switch to WAL mode; it uses \"" + journal + "\"");
    }
  }
  store.db = db;
  store.readOnly = readOnly || sqlite3_db_readonly(db, "main") == 1;
  result.outcome = OpenOutcome::Ok;
  return result;
}

// A store whose write-ahead log SQLite cannot read in place (its shared-memory index is gone and
// cannot be made in the read-only folder): the file and its log are copied into a private
// folder, where opening replays the log, so the last writes before a kill are still read.
OpenResult OpenCopy(Store& store, const std::filesystem::path& file) {
  OpenResult result;
  std::string folder = (std::filesystem::temp_directory_path() / "charmwalk-prefs-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    result.reason = "no private folder for a copy";
    return result;
  }
  const std::filesystem::path copy = std::filesystem::path(folder) / file.filename();
  std::error_code ec;
  std::filesystem::copy_file(file, copy, ec);
  const std::filesystem::path log = file.string() + "-wal";
  std::error_code none;
  if (!ec && std::filesystem::is_regular_file(log, none)) std::filesystem::copy_file(log, copy.string() + "-wal", ec);
  if (!ec) result = OpenInto(store, copy.string(), false);
  else result.reason = "cannot copy it: " + ec.message();
  if (result.outcome != OpenOutcome::Ok) {
    std::filesystem::remove_all(folder, ec);
    return result;
  }
  store.copy = folder;
  store.readOnly = true;
  return result;
}

// The store to work on: the open file, or the in-memory store, opened on first use.
// Null only when not even an in-memory database could be had.
Store* Current() {
  Store& store = TheStore();
  if (store.db) return &store;
  const OpenResult result = OpenInto(store, ":memory:", true);
  if (result.outcome != OpenOutcome::Ok) {
    Log::Error("prefs: the in-memory store could not be opened: " + result.reason);
    return nullptr;
  }
  return &store;
}

// Binds text, never as NULL: an empty view may carry a null pointer.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return {};
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  return std::string(reinterpret_cast<const char*>(text), size);
}

// Leaves a cached statement ready for its next use.
struct StatementUse {
  sqlite3_stmt* statement;
  ~StatementUse() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// One line naming the operation, the key and SQLite's message; never the value.
void LogFailure(const char* operation, std::string_view key, sqlite3* db) {
  Log::Error("prefs: " + std::string(operation) + " " + Quoted(key) + " failed: " + sqlite3_errmsg(db));
}

void LogStoreFailure(const char* operation, sqlite3* db) {
  Log::Error("prefs: " + std::string(operation) + " failed: " + sqlite3_errmsg(db));
}

// Keys longer than SQLite can bind are refused here rather than truncated.
bool KeyFits(const char* operation, std::string_view key) {
  if (key.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())) return true;
  Log::Error("prefs: " + std::string(operation) + " failed: key too long");
  return false;
}

// A value read from the select statement, as the row stores it.
struct Stored {
  PlayerPrefs::Type type;
  sqlite3_stmt* row;  // positioned on the row while the StatementUse lives
};

// Looks `key` up and calls `read` with the row when there is one of a known type.
// Returns what `read` returns, or `fallback`.
template <class T, class Read>
T Lookup(const char* operation, std::string_view key, T fallback, Read read) {
  Store* store = Current();
  if (!store || !KeyFits(operation, key)) return fallback;
  sqlite3_stmt* statement = store->statements[kSelect];
  StatementUse use{statement};
  if (BindText(statement, 1, key) != SQLITE_OK) {
    LogFailure(operation, key, store->db);
    return fallback;
  }
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return fallback;
  if (rc != SQLITE_ROW) {
    LogFailure(operation, key, store->db);
    return fallback;
  }
  const std::optional<PlayerPrefs::Type> type = TypeFromTag(sqlite3_column_text(statement, 0));
  if (!type) return fallback;
  return read(Stored{*type, statement});
}

// Binds and steps the statement that writes (or, for none, deletes) one key. Returns SQLite's
// code of the step, SQLITE_DONE when it was written.
int Apply(Store& store, std::string_view key, const std::optional<Value>& value) {
  sqlite3_stmt* statement = store.statements[value ? kUpsert : kDelete];
  StatementUse use{statement};
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK && value) {
    rc = sqlite3_bind_text(statement, 2, TypeTag(value->type), -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) {
      switch (value->type) {
        case PlayerPrefs::Type::Int: rc = sqlite3_bind_int64(statement, 3, value->i); break;
        // A NaN binds as NULL (SQLite has no NaN); FloatOf reads it back as NaN.
        case PlayerPrefs::Type::Float: rc = sqlite3_bind_double(statement, 3, value->f); break;
        case PlayerPrefs::Type::String: rc = BindText(statement, 3, value->s); break;
      }
    }
  }
  return rc == SQLITE_OK ? sqlite3_step(statement) : rc;
}

// Writes what waits in memory, in one transaction; true when nothing waits any more. A store read
// from a stand-in (locked or full when it opened) is opened again first.
bool Flush(Store& store, int busyMs, bool force = false) {
  if (!store.reopen && store.pending.empty() && !store.pendingClear) return true;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now < store.retryAt) return false;
  store.retryAt = now + std::chrono::seconds(1);
  if (store.reopen) {
    Store fresh;
    if (OpenInto(fresh, store.file.string(), false).outcome != OpenOutcome::Ok) return false;
    fresh.file = store.file;
    fresh.pending = std::move(store.pending);
    fresh.pendingClear = store.pendingClear;
    fresh.waitReason = std::move(store.waitReason);
    CloseStore(store);
    store = std::move(fresh);
    store.retryAt = now + std::chrono::seconds(1);
    if (store.readOnly) return false;  // opened, but it takes no writes after all
  }
  if (store.pending.empty() && !store.pendingClear) return true;
  sqlite3_busy_timeout(store.db, busyMs);
  bool ok = sqlite3_exec(store.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok && store.pendingClear) {
    StatementUse use{store.statements[kDeleteAll]};
    ok = sqlite3_step(store.statements[kDeleteAll]) == SQLITE_DONE;
  }
  for (auto it = store.pending.begin(); ok && it != store.pending.end(); ++it) ok = Apply(store, it->first, it->second) == SQLITE_DONE;
  ok = ok && sqlite3_exec(store.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok && sqlite3_get_autocommit(store.db) == 0) sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(store.db, kBusyTimeoutMs);
  if (!ok) return false;
  Log::Info("prefs: store " + store.file.string() + " takes writes again; " + std::to_string(store.pending.size()) +
            " value(s) kept in memory are written");
  store.pending.clear();
  store.pendingClear = false;
  store.waitReason.clear();
  StoreSync::Written();
  return true;
}

// A write the store cannot take now: kept in memory, said once until it is written.
void Keep(Store& store, std::string_view key, const std::optional<Value>& value, const std::string& why) {
  if (store.waitReason.empty()) {
    store.waitReason = why;
    Log::Warning("prefs: store " + store.file.string() + ": " + why +
                 "; what the game saves is kept in memory and written when the store takes it");
  }
  if (key.data()) store.pending[std::string(key)] = value;
}

// Writes (or deletes) one key: at once when the store takes it, each statement its own
// transaction and so committed (and synced) when the step returns; else kept in memory.
void Write(const char* operation, std::string_view key, const std::optional<Value>& value) {
  Store* store = Current();
  if (!store || store->readOnly || !KeyFits(operation, key)) return;
  // Earlier writes go first, so that the store never holds a later value under an older one.
  if (!Flush(*store, kBusyTimeoutMs)) {
    Keep(*store, key, value, store->waitReason.empty() ? "it cannot be written now" : store->waitReason);
    return;
  }
  const int rc = Apply(*store, key, value);
  if (rc == SQLITE_DONE) {
    StoreSync::Written();
    return;
  }
  if (Passes(rc) && !store->file.empty()) {
    Keep(*store, key, value, Why(store->db, rc));
    return;
  }
  Log::Error("prefs: " + std::string(operation) + " " + Quoted(key) + " failed: " + Why(store->db, rc));
}

// What waits in memory for a key: null when nothing does; else a value, or none when the key was
// deleted.
const std::optional<Value>* Waiting(const Store& store, std::string_view key) {
  static const std::optional<Value> deleted;
  if (auto it = store.pending.find(key); it != store.pending.end()) return &it->second;
  return store.pendingClear ? &deleted : nullptr;
}

std::string TextOf(const Value& v) {
  switch (v.type) {
    case PlayerPrefs::Type::Int: return std::to_string(v.i);
    case PlayerPrefs::Type::Float: return engine::FloatText(static_cast<float>(v.f));
    case PlayerPrefs::Type::String: return v.s;
  }
  return {};
}

// SQLite stores a NaN as NULL; a float row holding NULL therefore reads back as NaN.
// Float rows hold a number (or the NULL of a NaN); anything else (hand edits) is not a float.
std::optional<float> FloatOf(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: return static_cast<float>(sqlite3_column_double(row, column));
    default: return std::nullopt;
  }
}

// String rows hold text; a number or a blob put there by hand is not a string.
std::optional<std::string> StringOf(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_TEXT) return std::nullopt;
  return ColumnText(row, column);
}

// Int rows hold a 64-bit integer column; anything else (hand edits) is not an int.
std::optional<int> IntOf(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 value = sqlite3_column_int64(row, column);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// The value of a row in the text form of Entry, as the getters read it; nothing when the row's
// value is not of its type.
std::optional<std::string> ValueText(PlayerPrefs::Type type, sqlite3_stmt* row, int column) {
  switch (type) {
    case PlayerPrefs::Type::Int:
      if (const std::optional<int> value = IntOf(row, column)) return std::to_string(*value);
      return std::nullopt;
    case PlayerPrefs::Type::Float:
      if (const std::optional<float> value = FloatOf(row, column)) return engine::FloatText(*value);
      return std::nullopt;
    case PlayerPrefs::Type::String: return StringOf(row, column);
  }
  return std::nullopt;
}

std::string MoveAsideName(const std::filesystem::path& file) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string base = file.string() + ".corrupt-" + std::to_string(seconds);
  // Two damaged stores within one second must not overwrite each other's evidence.
  std::string name = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec); ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

// Moves the damaged file, with its journals, out of the way. A write-ahead log is kept
// beside the moved file (it belongs to it and would be replayed into the fresh store);
// the shared-memory index is rebuilt by SQLite and is just removed.
bool MoveAside(const std::filesystem::path& file, const std::string& aside, std::string& error) {
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::filesystem::path journal = file.string() + suffix;
    if (!std::filesystem::exists(journal, ec)) continue;
    // An empty log holds nothing of the old store; it would only clutter the folder.
    if (std::filesystem::file_size(journal, ec) == 0 && !ec && std::filesystem::remove(journal, ec)) continue;
    std::filesystem::rename(journal, aside + suffix, ec);
    if (ec && !std::filesystem::remove(journal, ec)) {
      error = "cannot move or remove " + journal.string();
      return false;
    }
  }
  std::filesystem::remove(file.string() + "-shm", ec);
  return true;
}

int CountRows(Store& store) {
  sqlite3_stmt* statement = nullptr;
  int count = 0;
  if (sqlite3_prepare_v2(store.db, "SELECT count(*) FROM prefs", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    count = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  return count;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
  Store& store = TheStore();
  if (store.db && store.file.empty()) {
    const int dropped = CountRows(store);
    if (dropped > 0) {
      Log::Warning("prefs: " + std::to_string(dropped) +
                   " value(s) set before the store was opened are dropped");
    }
  }
  Close();
  const std::string name = file.string();
  auto fallBack = [&](const std::string& why) {
    Log::Error("prefs: cannot open store " + name + ": " + why + "; using an in-memory store, nothing will be kept");
    return false;
  };
  if (file.empty()) return fallBack("no file given");

  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fallBack("cannot create its folder: " + ec.message());
  // Nothing is written through a link planted in the data folder, over whatever it points at.
  // A folder where one of its files belongs is named, rather than left to SQLite's words.
  std::string folderPart;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::filesystem::path part = name + suffix;
    if (std::filesystem::is_symlink(part, ec))
      return fallBack(part.filename().string() + " is a symbolic link, which the game does not write through");
    if (folderPart.empty() && std::filesystem::is_directory(part, ec)) folderPart = part.filename().string();
  }
  if (folderPart == file.filename().string()) return fallBack("a folder, not a file");

  OpenResult result;
  if (folderPart.empty()) {
    result = OpenInto(store, name, false);
  } else {
    result.code = SQLITE_CANTOPEN;
    result.reason = folderPart + " is a folder, not a file";
  }
  // A store that is there but cannot be written now: keep playing with what it holds. Locked by
  // another program or on a full disk, what the game saves waits in memory for it; read-only (the
  // file, its folder or the file system), nothing of the run is saved.
  std::string unwritable;
  if (result.outcome == OpenOutcome::Failed && std::filesystem::is_regular_file(file, ec)) {
    const OpenResult first = result;
    result = OpenInto(store, name, false, OpenMode::ReadOnly);
    if (result.outcome == OpenOutcome::Failed) result = OpenCopy(store, file);
    // Not to be moved aside on the word of a read it could not lock.
    if (result.outcome == OpenOutcome::Damaged && Passes(first.code)) result.outcome = OpenOutcome::Failed;
    if (result.outcome == OpenOutcome::Failed) {
      result.reason = first.reason + "; read-only: " + result.reason;
    } else if (result.outcome == OpenOutcome::Ok && Passes(first.code)) {
      store.readOnly = false;
      store.reopen = true;
    } else {
      const int primary = first.code & 0xff;
      unwritable = folderPart.empty() && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM)
                       ? "read-only file or folder"
                       : first.reason;
    }
    if (store.reopen) {
      store.file = file;
      Keep(store, {}, std::nullopt, first.reason);
    }
  }
  if (result.outcome == OpenOutcome::Damaged) {
    const std::string aside = MoveAsideName(file);
    std::string moveError;
    if (!MoveAside(file, aside, moveError)) {
      return fallBack("it is damaged (" + result.reason + ") and cannot be moved aside: " + moveError);
    }
    Log::Warning("prefs: store " + name + " is damaged (" + result.reason + "); moved it aside to " + aside +
                 " and started a fresh store");
    result = OpenInto(store, name, false);
  }
  if (result.outcome != OpenOutcome::Ok) return fallBack(result.reason);
  store.file = file;
  if (store.readOnly) {
    Log::Warning("prefs: store " + name + " cannot be written (" + (unwritable.empty() ? "read-only file or folder" : unwritable) +
                 "); the stored progress is used, but nothing from this run will be saved");
  }
  return true;
}

void PlayerPrefs::Close() {
  Store& store = TheStore();
  if (!store.db) return;
  const std::size_t waiting = store.pending.size() + (store.pendingClear ? 1 : 0);
  if (waiting > 0 && !store.file.empty() && !Flush(store, kCloseTimeoutMs, true)) {
    Log::Error("prefs: store " + store.file.string() + ": " + store.waitReason + "; " + std::to_string(waiting) +
               " value(s) kept in memory could not be written and are lost");
  }
  CloseStore(store);
}

bool PlayerPrefs::IsReadOnly() {
  const Store& store = TheStore();
  return store.db && store.readOnly;
}

bool PlayerPrefs::IsOpen() {
  const Store& store = TheStore();
  return store.db && !store.file.empty();
}

std::filesystem::path PlayerPrefs::FilePath() { return IsOpen() ? TheStore().file : std::filesystem::path(); }

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Value v;
  v.type = Type::Int;
  v.i = value;
  Write("SetInt", key, v);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Value v;
  v.type = Type::Float;
  v.f = static_cast<double>(value);
  Write("SetFloat", key, v);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (value.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error("prefs: SetString " + Quoted(key) + " failed: value too long");
    return;
  }
  Value v;
  v.type = Type::String;
  v.s = std::string(value);
  Write("SetString", key, v);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  if (const Store* store = Current())
    if (const auto* w = Waiting(*store, key)) return *w && (*w)->type == Type::Int ? static_cast<int>((*w)->i) : defaultValue;
  return Lookup("GetInt", key, defaultValue, [&](const Stored& stored) {
    if (stored.type != Type::Int) return defaultValue;
    return IntOf(stored.row, 1).value_or(defaultValue);
  });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  if (const Store* store = Current())
    if (const auto* w = Waiting(*store, key))
      return *w && (*w)->type == Type::Float ? static_cast<float>((*w)->f) : defaultValue;
  return Lookup("GetFloat", key, defaultValue, [&](const Stored& stored) {
    return stored.type == Type::Float ? FloatOf(stored.row, 1).value_or(defaultValue) : defaultValue;
  });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  if (const Store* store = Current())
    if (const auto* w = Waiting(*store, key))
      return *w && (*w)->type == Type::String ? (*w)->s : std::string(defaultValue);
  return Lookup("GetString", key, std::string(defaultValue), [&](const Stored& stored) {
    return stored.type == Type::String ? StringOf(stored.row, 1).value_or(std::string(defaultValue))
                                       : std::string(defaultValue);
  });
}

bool PlayerPrefs::HasKey(std::string_view key) { return KeyType(key).has_value(); }

std::optional<PlayerPrefs::Type> PlayerPrefs::KeyType(std::string_view key) {
  if (const Store* store = Current())
    if (const auto* w = Waiting(*store, key)) return *w ? std::optional<Type>((*w)->type) : std::nullopt;
  return Lookup("KeyType", key, std::optional<Type>(),
                [](const Stored& stored) { return std::optional<Type>(stored.type); });
}

void PlayerPrefs::DeleteKey(std::string_view key) { Write("DeleteKey", key, std::nullopt); }

void PlayerPrefs::DeleteAll() {
  Store* store = Current();
  if (!store || store->readOnly) return;
  if (Flush(*store, kBusyTimeoutMs)) {
    sqlite3_stmt* statement = store->statements[kDeleteAll];
    StatementUse use{statement};
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
      StoreSync::Written();
      return;
    }
    if (!Passes(rc) || store->file.empty()) {
      LogStoreFailure("DeleteAll", store->db);
      return;
    }
    Keep(*store, {}, std::nullopt, Why(store->db, rc));
  } else {
    Keep(*store, {}, std::nullopt, store->waitReason.empty() ? "it cannot be written now" : store->waitReason);
  }
  store->pending.clear();
  store->pendingClear = true;
}

bool PlayerPrefs::Save(int waitMs) {
  Store* store = Current();
  return !store || Flush(*store, waitMs, true);
}

void PlayerPrefs::DropUnsaved() {
  Store& store = TheStore();
  store.pending.clear();
  store.pendingClear = false;
}

std::size_t PlayerPrefs::UnsavedCount() {
  const Store& store = TheStore();
  return store.db ? store.pending.size() + (store.pendingClear ? 1 : 0) : 0;
}

std::optional<PlayerPrefs::Entry> PlayerPrefs::Read(std::string_view key) {
  if (const Store* store = Current())
    if (const auto* w = Waiting(*store, key))
      return *w ? std::optional<Entry>(Entry{std::string(key), (*w)->type, TextOf(**w)}) : std::nullopt;
  return Lookup("Read", key, std::optional<Entry>(), [&](const Stored& stored) -> std::optional<Entry> {
    std::optional<std::string> text = ValueText(stored.type, stored.row, 1);
    if (!text) return std::nullopt;
    return Entry{std::string(key), stored.type, std::move(*text)};
  });
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::List() {
  std::vector<Entry> entries;
  Store* store = Current();
  if (!store) return entries;
  if (!store->pendingClear) {
    sqlite3_stmt* statement = store->statements[kList];
    StatementUse use{statement};
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      std::string key = ColumnText(statement, 0);
      const std::optional<Type> type = TypeFromTag(sqlite3_column_text(statement, 1));
      std::optional<std::string> text = type ? ValueText(*type, statement, 2) : std::nullopt;
      // Only a hand-edited file holds such rows; the getters treat them as absent too.
      if (!text) {
        Log::Warning("prefs: key " + Quoted(key) + " holds no valid value; skipped");
        continue;
      }
      entries.push_back(Entry{std::move(key), *type, std::move(*text)});
    }
    if (rc != SQLITE_DONE) {
      LogStoreFailure("List", store->db);
      entries.clear();
    }
  }
  if (store->pending.empty()) return entries;
  // What waits in memory stands over what is stored, in the same key order.
  std::map<std::string, Entry> merged;
  for (Entry& e : entries) merged.emplace(e.key, std::move(e));
  for (const auto& [key, value] : store->pending) {
    if (value) merged.insert_or_assign(key, Entry{key, value->type, TextOf(*value)});
    else merged.erase(key);
  }
  entries.clear();
  for (auto& [key, e] : merged) entries.push_back(std::move(e));
  return entries;
}

}  // namespace engine
