#pragma once
// The player's progress on disk: one SQLite file, one row per key.
//
// Every write is its own committed transaction with a full sync, so a value is
// on disk when the setter returns; a crash or kill right after loses nothing.
// A file that is not one of our stores (garbage, another program's database,
// a damaged file) is never deleted: it is renamed aside, an error line names
// both paths, and an empty store starts in its place.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rh {

class SqlitePreferences final : public Preferences {
 public:
  // Opens or creates the store at `path` (creating its directory). Null, with an
  // error line, when no store can be opened there at all (no permission, a
  // directory in the way); the caller decides what to run with instead.
  static std::unique_ptr<SqlitePreferences> open(const std::string& path);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  bool hasKey(const std::string& key) const override;
  // A key holding a string reads as the fallback through getInt, and the other
  // way round, as in the memory store.
  int getInt(const std::string& key, int fallback = 0) const override;
  std::string getString(const std::string& key, const std::string& fallback = "") const override;
  void setInt(const std::string& key, int value) override;
  void setString(const std::string& key, const std::string& value) override;
  void deleteKey(const std::string& key) override;
  std::vector<std::string> keys() const override;

  const std::string& path() const { return path_; }
  // Where an unreadable file found at open time was moved; empty if none was.
  const std::string& movedAsidePath() const { return movedAside_; }

 private:
  SqlitePreferences(std::string path, sqlite3* db);
  bool prepareStatements();
  // Runs a prepared write; logs a failure (the value then is not stored).
  void runWrite(sqlite3_stmt* stmt, const std::string& key) const;
  // Steps a read; a failure reads as an absent key, and the first one is logged.
  bool readRow(sqlite3_stmt* stmt) const;

  std::string path_;
  std::string movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* keys_ = nullptr;
  mutable bool readFailureLogged_ = false;
};

}  // namespace rh
