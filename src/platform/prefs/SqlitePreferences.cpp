#include "platform/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace rh {
namespace {

namespace fs = std::filesystem;

// Marks a file as one of our stores, so another program's database at the
// path is recognised and kept apart rather than written into.
constexpr int kApplicationId = 0x52484450;  // "RHDP"
constexpr int kSchemaVersion = 1;

enum class Opened { Ok, NotAStore, Failed };

struct OpenAttempt {
  Opened result = Opened::Failed;
  sqlite3* db = nullptr;
  std::string why;
  int rc = SQLITE_OK;
  bool readOnly = false;
  bool empty = false;  // a new or empty file: no table yet
};

bool isNotAStoreCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Failures that mean the file cannot be written here, though it may be read.
bool isNoWriteCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM ||
         primary == SQLITE_AUTH || primary == SQLITE_IOERR;
}

// Runs a statement that yields at most one row and returns its first column.
// Returns the SQLite result code of the failure, or SQLITE_OK.
int queryOne(sqlite3* db, const char* sql, std::string* text, long long* number) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (text) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      *text = p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))) : std::string();
    }
    if (number) *number = sqlite3_column_int64(stmt, 0);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

OpenAttempt fail(OpenAttempt a, Opened result, std::string why) {
  a.why = std::move(why);
  a.result = result;
  sqlite3_close_v2(a.db);
  a.db = nullptr;
  return a;
}

OpenAttempt classify(OpenAttempt a, int rc, const char* what) {
  std::string why = std::string(what) + ": " + sqlite3_errstr(rc);
  a.rc = rc;
  return fail(std::move(a), isNotAStoreCode(rc) ? Opened::NotAStore : Opened::Failed, std::move(why));
}

// A path as the file name of an SQLite URI.
std::string uriPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Opens the file and checks that it is one of our stores, creating the table
// in a new or empty file. `readOnly` reads a file this process cannot write:
// it takes no lock and leaves nothing beside the file, which is read once.
OpenAttempt tryOpen(const std::string& path, bool readOnly) {
  OpenAttempt a;
  const std::string name = readOnly ? uriPath(path) + "?mode=ro&immutable=1" : path;
  const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(name.c_str(), &a.db, flags, nullptr);
  if (rc != SQLITE_OK) return classify(std::move(a), rc, "cannot open");
  sqlite3_extended_result_codes(a.db, 1);
  // Another copy of the game may hold the file for a moment. Only opening
  // waits this long; a write during play waits kWriteWaitMs.
  sqlite3_busy_timeout(a.db, 2000);

  long long appId = 0, version = 0, objects = 0;
  if ((rc = queryOne(a.db, "PRAGMA application_id", nullptr, &appId)) != SQLITE_OK ||
      (rc = queryOne(a.db, "PRAGMA user_version", nullptr, &version)) != SQLITE_OK ||
      (rc = queryOne(a.db, "SELECT count(*) FROM sqlite_schema", nullptr, &objects)) != SQLITE_OK)
    return classify(std::move(a), rc, "cannot read");
  a.readOnly = readOnly || sqlite3_db_readonly(a.db, "main") == 1;

  if (appId == 0 && version == 0 && objects == 0) {
    a.empty = true;
    if (!a.readOnly) {
      const std::string create =
          "BEGIN;"
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
          "PRAGMA application_id = " +
          std::to_string(kApplicationId) +
          ";"
          "PRAGMA user_version = " +
          std::to_string(kSchemaVersion) +
          ";"
          "COMMIT;";
      rc = exec(a.db, create.c_str());
      if (rc != SQLITE_OK) return classify(std::move(a), rc, "cannot create the table");
      a.empty = false;
    }
  } else if (appId != kApplicationId) {
    return fail(std::move(a), Opened::NotAStore, "it is not a preferences store");
  } else if (version != kSchemaVersion) {
    return fail(std::move(a), Opened::NotAStore, "unknown store version " + std::to_string(version));
  }

  std::string check;
  rc = queryOne(a.db, "PRAGMA quick_check(1)", &check, nullptr);
  if (rc != SQLITE_OK) return classify(std::move(a), rc, "cannot check");
  if (check != "ok") {
    for (char& c : check)
      if (c == '\n') c = ' ';
    return fail(std::move(a), Opened::NotAStore, "damaged: " + check);
  }

  if (!a.readOnly) {
    // WAL with a full sync: each commit is on disk when it returns, at one sync
    // a write. Where WAL is not available the rollback journal does the same job.
    exec(a.db, "PRAGMA journal_mode = WAL");
    if ((rc = exec(a.db, "PRAGMA synchronous = FULL")) != SQLITE_OK)
      return classify(std::move(a), rc, "cannot set synchronous writes");
  }
  a.result = Opened::Ok;
  return a;
}

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames the file (and any journal files beside it) to a free name; returns
// the new path, or empty with `error` set.
std::string moveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".corrupt-" + timestamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    if (!fs::exists(path + side, ec)) continue;
    fs::rename(path + side, target + side, ec);
    if (ec) Log::error("Could not move " + path + side + " to " + target + side + ": " + ec.message());
  }
  return target;
}

// Clears a prepared statement for its next use when a call leaves.
struct StatementUse {
  sqlite3_stmt* stmt;
  ~StatementUse() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void bindKey(sqlite3_stmt* stmt, const std::string& key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// A value as a log line shows it: short, printable.
std::string describe(int type, int64_t integer, double real, const std::string& bytes) {
  switch (type) {
    case SQLITE_INTEGER: return std::to_string(integer);
    case SQLITE_FLOAT: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "the real number %.17g", real);
      return buf;
    }
    case SQLITE_TEXT: {
      std::string shown;
      for (unsigned char c : bytes.substr(0, 40)) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
          shown += static_cast<char>(c);
        } else {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          shown += buf;
        }
      }
      return "the text '" + shown + (bytes.size() > 40 ? "...'" : "'");
    }
    case SQLITE_BLOB: return "binary data of " + std::to_string(bytes.size()) + " bytes";
    default: return "no value (NULL)";
  }
}

// SQLite's own reading of a stored value as a whole number: a real is cut
// towards zero, a text or blob is read for the whole number it starts with.
// Empty when the value holds none.
std::optional<int64_t> wholeNumberIn(int type, int64_t integer, double real, const std::string& bytes) {
  switch (type) {
    case SQLITE_INTEGER: return integer;
    case SQLITE_FLOAT:
      if (!std::isfinite(real)) return std::nullopt;
      if (real >= 9.2e18) return INT64_MAX;
      if (real <= -9.2e18) return INT64_MIN;
      return static_cast<int64_t>(real);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      size_t i = 0;
      while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i]))) ++i;
      bool negative = false;
      if (i < bytes.size() && (bytes[i] == '-' || bytes[i] == '+')) negative = bytes[i++] == '-';
      if (i >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[i]))) return std::nullopt;
      // Accumulated as a negative number, whose range is the larger one.
      int64_t n = 0;
      bool over = false;
      for (; i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])); ++i) {
        const int d = bytes[i] - '0';
        if (n < (INT64_MIN + d) / 10) over = true;
        if (!over) n = n * 10 - d;
      }
      if (over) return negative ? INT64_MIN : INT64_MAX;
      if (!negative) return n == INT64_MIN ? INT64_MAX : -n;
      return n;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::unique_ptr<SqlitePreferences> SqlitePreferences::open(const std::string& path) {
  std::error_code ec;
  // A device or a pipe would take SQLite's writes, and a journal file would
  // appear beside it.
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    Log::error("Cannot use " + path + " as the preferences file: it is not a regular file");
    return nullptr;
  }
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    Log::error("Cannot create the preferences directory " + parent.string() + ": " + ec.message());
    return nullptr;
  }

  OpenAttempt a = tryOpen(path, false);
  std::string movedTo;
  if (a.result == Opened::NotAStore) {
    std::string error;
    movedTo = moveAside(path, error);
    if (movedTo.empty()) {
      Log::error("Preferences file " + path + " is not a readable store (" + a.why +
                 ") and could not be moved aside: " + error);
      return nullptr;
    }
    Log::error("Preferences file " + path + " is not a readable store (" + a.why + "); moved it to " + movedTo +
               " and started a fresh store");
    a = tryOpen(path, false);
  } else if (a.result == Opened::Failed && isNoWriteCode(a.rc) && fs::is_regular_file(path, ec)) {
    // A file this process may read but not write (or whose directory it
    // cannot write): the player's progress is still shown.
    OpenAttempt ro = tryOpen(path, true);
    if (ro.result == Opened::Ok) a = std::move(ro);
  }
  if (a.result != Opened::Ok) {
    Log::error("Cannot open the preferences file " + path + ": " + a.why);
    return nullptr;
  }

  std::unique_ptr<SqlitePreferences> prefs(new SqlitePreferences(path, a.db, a.readOnly));
  prefs->movedAside_ = movedTo;
  if ((!a.empty && !prefs->loadValues()) || (!a.readOnly && !prefs->prepareStatements())) {
    Log::error("Cannot use the preferences file " + path + ": " + sqlite3_errmsg(a.db));
    return nullptr;
  }
  if (a.readOnly) {
    Log::warning("Preferences file " + path +
                 " is read-only: the progress in it is shown, but nothing this run changes will be saved");
  } else {
    // Another program holding the write lock now is said once, here; writes
    // wait in memory until it lets go.
    sqlite3_busy_timeout(a.db, kWriteWaitMs);
    if (exec(a.db, "BEGIN IMMEDIATE") == SQLITE_OK) {
      exec(a.db, "ROLLBACK");
    } else {
      prefs->refusing_ = true;
      Log::warning("Preferences file " + path +
                   " is in use by another program: the progress in it is shown, and changes are kept and saved once it "
                   "is free");
    }
  }
  return prefs;
}

SqlitePreferences::SqlitePreferences(std::string path, sqlite3* db, bool readOnly)
    : path_(std::move(path)), db_(db), readOnly_(readOnly) {}

SqlitePreferences::~SqlitePreferences() {
  if (!pending_.empty() && !commitPending(kCloseWaitMs)) {
    std::string keys;
    for (const Write& w : pending_) keys += (keys.empty() ? "'" : ", '") + w.key + "'";
    Log::error("Progress could not be saved to " + path_ + " before closing; lost the changes of " + keys);
  }
  for (sqlite3_stmt* s : {upsert_, delete_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

bool SqlitePreferences::prepareStatements() {
  auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prep("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
              &upsert_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &delete_);
}

bool SqlitePreferences::loadValues() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    Value v;
    v.type = sqlite3_column_type(stmt, 1);
    if (v.type == SQLITE_INTEGER) v.integer = sqlite3_column_int64(stmt, 1);
    if (v.type == SQLITE_FLOAT) v.real = sqlite3_column_double(stmt, 1);
    if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
      const void* p = v.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, 1))
                                            : sqlite3_column_blob(stmt, 1);
      if (p) v.bytes.assign(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    }
    values_[std::move(key)] = std::move(v);
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

bool SqlitePreferences::hasKey(const std::string& key) const { return values_.count(key) > 0; }

int SqlitePreferences::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const Value& v = it->second;
  const std::optional<int64_t> n = wholeNumberIn(v.type, v.integer, v.real, v.bytes);
  const int out = n ? static_cast<int>(std::clamp<int64_t>(*n, INT_MIN, INT_MAX)) : fallback;
  if (n && (v.type != SQLITE_INTEGER || out != *n) && warnedKeys_.insert(key).second)
    Log::warning("Preference '" + key + "' in " + path_ + " holds " + describe(v.type, v.integer, v.real, v.bytes) +
                 " where a whole number belongs; read as " + std::to_string(out));
  return out;
}

std::string SqlitePreferences::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.type != SQLITE_TEXT) return fallback;
  return it->second.bytes;
}

void SqlitePreferences::setInt(const std::string& key, int value) {
  Value v;
  v.type = SQLITE_INTEGER;
  v.integer = value;
  record(key, std::move(v));
}

void SqlitePreferences::setString(const std::string& key, const std::string& value) {
  Value v;
  v.type = SQLITE_TEXT;
  v.bytes = value;
  record(key, std::move(v));
}

void SqlitePreferences::deleteKey(const std::string& key) { record(key, std::nullopt); }

std::vector<std::string> SqlitePreferences::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back(key);
  return out;
}

void SqlitePreferences::writeTogether(const std::function<void()>& writes) {
  ++batchDepth_;
  writes();
  if (--batchDepth_ == 0 && !refusing_) commitPending(kWriteWaitMs);
}

void SqlitePreferences::retryPendingWrites() {
  if (pending_.empty() || batchDepth_ > 0 || std::chrono::steady_clock::now() < nextRetry_) return;
  commitPending(kWriteWaitMs);
}

void SqlitePreferences::record(const std::string& key, std::optional<Value> value) {
  warnedKeys_.erase(key);
  if (value)
    values_[key] = *value;
  else
    values_.erase(key);
  if (readOnly_) return;  // said once, at open
  std::erase_if(pending_, [&](const Write& w) { return w.key == key; });
  pending_.push_back({key, std::move(value)});
  // While the file refuses, the frame's retry tries again: a write now would
  // only wait for the same lock once more.
  if (batchDepth_ == 0 && !refusing_) commitPending(kWriteWaitMs);
}

bool SqlitePreferences::commitPending(int waitMs) {
  if (pending_.empty()) return true;
  sqlite3_busy_timeout(db_, waitMs);
  int rc = exec(db_, "BEGIN IMMEDIATE");
  for (size_t i = 0; rc == SQLITE_OK && i < pending_.size(); ++i) {
    const Write& w = pending_[i];
    sqlite3_stmt* stmt = w.value ? upsert_ : delete_;
    StatementUse use{stmt};
    bindKey(stmt, w.key);
    if (w.value) {
      const Value& v = *w.value;
      if (v.type == SQLITE_INTEGER)
        sqlite3_bind_int64(stmt, 2, v.integer);
      else if (v.type == SQLITE_FLOAT)
        sqlite3_bind_double(stmt, 2, v.real);
      else if (v.type == SQLITE_TEXT)
        sqlite3_bind_text(stmt, 2, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
      else if (v.type == SQLITE_BLOB)
        sqlite3_bind_blob(stmt, 2, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(stmt, 2);
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    const std::string why = sqlite3_errstr(rc);
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    nextRetry_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    if (!refusing_)
      Log::warning("Could not save progress to " + path_ + " (" + why +
                   "); the changes are kept and saved as soon as the file takes them");
    refusing_ = true;
    return false;
  }
  if (refusing_) Log::info("Saved the progress kept while " + path_ + " was busy");
  refusing_ = false;
  pending_.clear();
  return true;
}

}  // namespace rh
