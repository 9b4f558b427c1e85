#include "platform/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <chrono>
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
};

bool isNotAStoreCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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
  return fail(std::move(a), isNotAStoreCode(rc) ? Opened::NotAStore : Opened::Failed, std::move(why));
}

// Opens the file and checks that it is one of our stores, creating the table
// in a new or empty file.
OpenAttempt tryOpen(const std::string& path) {
  OpenAttempt a;
  int rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return classify(std::move(a), rc, "cannot open");
  sqlite3_extended_result_codes(a.db, 1);
  // Another copy of the game may hold the file for a moment.
  sqlite3_busy_timeout(a.db, 2000);

  long long appId = 0, version = 0, objects = 0;
  if ((rc = queryOne(a.db, "PRAGMA application_id", nullptr, &appId)) != SQLITE_OK ||
      (rc = queryOne(a.db, "PRAGMA user_version", nullptr, &version)) != SQLITE_OK ||
      (rc = queryOne(a.db, "SELECT count(*) FROM sqlite_schema", nullptr, &objects)) != SQLITE_OK)
    return classify(std::move(a), rc, "cannot read");
  if (sqlite3_db_readonly(a.db, "main") == 1) return fail(std::move(a), Opened::Failed, "the file is read-only");

  if (appId == 0 && version == 0 && objects == 0) {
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

  // WAL with a full sync: each commit is on disk when it returns, at one sync
  // a write. Where WAL is not available the rollback journal does the same job.
  exec(a.db, "PRAGMA journal_mode = WAL");
  if ((rc = exec(a.db, "PRAGMA synchronous = FULL")) != SQLITE_OK)
    return classify(std::move(a), rc, "cannot set synchronous writes");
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

}  // namespace

std::unique_ptr<SqlitePreferences> SqlitePreferences::open(const std::string& path) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    Log::error("Cannot create the preferences directory " + parent.string() + ": " + ec.message());
    return nullptr;
  }

  OpenAttempt a = tryOpen(path);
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
    a = tryOpen(path);
  }
  if (a.result != Opened::Ok) {
    Log::error("Cannot open the preferences file " + path + ": " + a.why);
    return nullptr;
  }

  std::unique_ptr<SqlitePreferences> prefs(new SqlitePreferences(path, a.db));
  prefs->movedAside_ = movedTo;
  if (!prefs->prepareStatements()) {
    Log::error("Cannot use the preferences file " + path + ": " + sqlite3_errmsg(a.db));
    return nullptr;
  }
  return prefs;
}

SqlitePreferences::SqlitePreferences(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqlitePreferences::~SqlitePreferences() {
  for (sqlite3_stmt* s : {select_, upsert_, delete_, keys_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

bool SqlitePreferences::prepareStatements() {
  auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prep("SELECT value FROM prefs WHERE key = ?1", &select_) &&
         prep("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
              &upsert_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &delete_) && prep("SELECT key FROM prefs ORDER BY key", &keys_);
}

bool SqlitePreferences::hasKey(const std::string& key) const {
  StatementUse use{select_};
  bindKey(select_, key);
  return readRow(select_);
}

int SqlitePreferences::getInt(const std::string& key, int fallback) const {
  StatementUse use{select_};
  bindKey(select_, key);
  if (!readRow(select_) || sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return fallback;
  return sqlite3_column_int(select_, 0);
}

std::string SqlitePreferences::getString(const std::string& key, const std::string& fallback) const {
  StatementUse use{select_};
  bindKey(select_, key);
  if (!readRow(select_) || sqlite3_column_type(select_, 0) != SQLITE_TEXT) return fallback;
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
  return std::string(p, static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
}

void SqlitePreferences::setInt(const std::string& key, int value) {
  StatementUse use{upsert_};
  bindKey(upsert_, key);
  sqlite3_bind_int(upsert_, 2, value);
  runWrite(upsert_, key);
}

void SqlitePreferences::setString(const std::string& key, const std::string& value) {
  StatementUse use{upsert_};
  bindKey(upsert_, key);
  sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  runWrite(upsert_, key);
}

void SqlitePreferences::deleteKey(const std::string& key) {
  StatementUse use{delete_};
  bindKey(delete_, key);
  runWrite(delete_, key);
}

std::vector<std::string> SqlitePreferences::keys() const {
  StatementUse use{keys_};
  std::vector<std::string> out;
  while (readRow(keys_)) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0));
    out.emplace_back(p, static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
  }
  return out;
}

bool SqlitePreferences::readRow(sqlite3_stmt* stmt) const {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE && !readFailureLogged_) {
    readFailureLogged_ = true;
    Log::error("Could not read the preferences file " + path_ + ": " + sqlite3_errmsg(db_));
  }
  return false;
}

void SqlitePreferences::runWrite(sqlite3_stmt* stmt, const std::string& key) const {
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) Log::error("Could not save preference '" + key + "' to " + path_ + ": " + sqlite3_errmsg(db_));
}

}  // namespace rh
