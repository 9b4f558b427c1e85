#pragma once
// The player's progress on disk: one SQLite file, one row per key.
//
// The whole store is read when it opens and kept in memory, so a read never
// touches the disk and never waits for it. Every write is committed at once,
// in a transaction of its own with a full sync, so a value is on disk when the
// setter returns and a crash or kill right after loses nothing. When the file
// is busy (another program holds its lock) or cannot take the write, the write
// is kept in memory, reads see it, and it is written at the next chance: the
// runner retries once a frame without waiting more than a few milliseconds,
// and closing the store waits a little longer for it.
//
// A file that is not one of our stores (garbage, another program's database,
// a damaged file) is never deleted: it is renamed aside, an error line names
// both paths, and an empty store starts in its place. A read-only file is
// read for its values; one warning says that nothing will be saved.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
  // directory or a device in the way); the caller decides what to run with.
  static std::unique_ptr<SqlitePreferences> open(const std::string& path);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  bool hasKey(const std::string& key) const override;
  // Ints are read as SQLite converts the stored value (a text "-1" or a real
  // -1.0 reads as -1) and pinned to the int range; a value that holds no
  // number (NULL, a text such as "1#0#0") reads as the fallback. A number
  // that needed converting or pinning is warned about once.
  int getInt(const std::string& key, int fallback = 0) const override;
  // Only a text value reads as a string; any other reads as the fallback.
  std::string getString(const std::string& key, const std::string& fallback = "") const override;
  void setInt(const std::string& key, int value) override;
  void setString(const std::string& key, const std::string& value) override;
  void deleteKey(const std::string& key) override;
  std::vector<std::string> keys() const override;
  void writeTogether(const std::function<void()>& writes) override;
  void retryPendingWrites() override;

  const std::string& path() const { return path_; }
  // Where an unreadable file found at open time was moved; empty if none was.
  const std::string& movedAsidePath() const { return movedAside_; }
  // False for a file opened read-only: its values are read, nothing is saved.
  bool canSave() const { return !readOnly_; }
  // Writes kept in memory because the file could not take them yet.
  size_t pendingWrites() const { return pending_.size(); }

  // How long one attempt to write waits for another program's lock, during a
  // frame and when the store closes.
  static constexpr int kWriteWaitMs = 10;
  static constexpr int kCloseWaitMs = 3000;

 private:
  // One stored value, with SQLite's type of it.
  struct Value {
    int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    int64_t integer = 0;
    double real = 0;
    std::string bytes;  // text and blob values
  };
  struct Write {
    std::string key;
    std::optional<Value> value;  // empty: the key is deleted
  };

  SqlitePreferences(std::string path, sqlite3* db, bool readOnly);
  bool prepareStatements();
  bool loadValues();
  void record(const std::string& key, std::optional<Value> value);
  // Writes every pending write in one transaction; false when the file refused.
  bool commitPending(int waitMs);

  std::string path_;
  std::string movedAside_;
  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;

  std::map<std::string, Value> values_;  // the whole store as this run sees it
  std::vector<Write> pending_;           // not yet on disk, oldest first, one per key
  int batchDepth_ = 0;
  bool refusing_ = false;  // the file refused the last attempt; warned once until it takes them
  std::chrono::steady_clock::time_point nextRetry_{};
  mutable std::set<std::string> warnedKeys_;
};

}  // namespace rh
