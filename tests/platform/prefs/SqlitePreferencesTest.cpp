// The progress file on disk: values, durability and files that are not stores.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/PreferencesFile.h"
#include "platform/prefs/SqlitePreferences.h"
#include "support/TempDir.h"

using namespace rh;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as it is, so whole files can be compared. A file that can't be
// opened reads as an empty string, which is why NotAStore's test first asserts that the original
// is not empty.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream dies at the end of the statement, and that flushes and closes the file
// before the caller opens it again.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Files left in the directory other than the store itself.
std::vector<std::string> asideFiles(const fs::path& dir) {
  std::vector<std::string> out;
  // A journal or other side file doesn't count here. The order is whatever the directory gives, so
  // a caller that needs one sorts.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

// Another process that holds the store's write lock until it is let go.
class LockHolder {
 public:
  // Two pipes join the processes: `ready` tells the parent that the lock is held, `release_` tells
  // the child to let it go. The constructor waits for the first, so a test must check locked()
  // before relying on the lock.
  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The child must drop its own copy of the release end for writing; with it open, its read
      // below would not see end of file when the parent dies.
      close(ready[0]);
      close(release_[1]);
      sqlite3* db = nullptr;
      // BEGIN IMMEDIATE takes the write lock at once. The insert needs the prefs table, so the
      // store must have been created before a LockHolder is made.
      if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
          sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES('other', 1)", nullptr, nullptr,
                       nullptr) != SQLITE_OK)
        _exit(2);
      const char yes = 'y';
      if (write(ready[1], &yes, 1) != 1) _exit(3);
      char any;
      if (read(release_[0], &any, 1) < 0) _exit(4);  // until told, or until the test goes
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      // _exit skips the exit handlers and stream buffers inherited from the test program, which
      // belong to the parent.
      _exit(0);
    }
    // Without this close, a child that gave up before writing its byte would leave the read below
    // waiting forever. With it, the read returns 0 and locked_ stays false.
    close(ready[1]);
    close(release_[0]);
    char got = 0;
    locked_ = read(ready[0], &got, 1) == 1;
    close(ready[0]);
  }
  ~LockHolder() { release(); }
  bool locked() const { return locked_; }
  // Calling this twice is harmless: pid_ is -1 after the first call, so the destructor then does
  // nothing.
  void release() {
    if (pid_ <= 0) return;
    const char go = 'g';
    if (write(release_[1], &go, 1) != 1) kill(pid_, SIGKILL);
    close(release_[1]);
    // The child rolls back and closes before it exits, so once this wait returns the lock is gone.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool locked_ = false;
};

// A player's store: 99999 coins and the trains record given.
void storeProgress(const std::string& path, const std::string& trains) {
  // The store closes when `p` goes out of scope, so callers may lock the file or change its mode
  // straight afterwards.
  auto p = SqlitePreferences::open(path);
  p->setInt("sTotalCoinsAvaliable", 99999);
  p->setString("TRAINS", trains);
}

size_t countLevel(const LogCapture& log, LogLevel level) {
  size_t n = 0;
  for (const auto& l : log.lines()) n += l.level == level;
  return n;
}

// The first store is closed by its block before the second opens, so the later checks read what
// reached the file and not values kept in memory.
TEST(SqlitePreferences, ValuesRoundTripAndSurviveReopening) {
  testing_support::TempDir dir;
  const std::string path = dir.file("prefs.db");
  // Keys that would break a statement pieced together from text.
  const std::string quoteKey = "it's'; DROP TABLE prefs; --";
  {
    auto p = SqlitePreferences::open(path);
    ASSERT_TRUE(p);
    p->setInt("coins", 2500);
    p->setInt("min", INT_MIN);
    p->setInt("max", INT_MAX);
    p->setString("TRAINS", "1#0#0#0#0");
    p->setString("empty", "");
    p->setString(quoteKey, "zug \xC3\xBC\n\"x\"");
    // The length is given because a string built from the bare literal would stop at the zero byte
    // and hold just "a".
    p->setString("nul", std::string("a\0b", 3));
    p->setInt("changes", 1);
    p->setString("changes", "now a string");
    p->setInt("coins", 5000);  // overwrite
    p->setInt("gone", 7);
    p->deleteKey("gone");
    EXPECT_EQ(p->getInt("coins"), 5000);  // visible at once
  }
  auto p = SqlitePreferences::open(path);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getInt("coins"), 5000);
  EXPECT_EQ(p->getInt("min"), INT_MIN);
  EXPECT_EQ(p->getInt("max"), INT_MAX);
  EXPECT_EQ(p->getString("TRAINS"), "1#0#0#0#0");
  EXPECT_TRUE(p->hasKey("empty"));
  // An empty string is a value: a store that took it for an absent key would return "fallback"
  // here.
  EXPECT_EQ(p->getString("empty", "fallback"), "");
  EXPECT_EQ(p->getString(quoteKey), "zug \xC3\xBC\n\"x\"");
  EXPECT_EQ(p->getString("nul"), std::string("a\0b", 3));
  // A key holds one value of one kind, as in the memory store.
  EXPECT_EQ(p->getString("changes"), "now a string");
  // The later string replaced the integer 1, so asking for an integer gives the fallback -3, just
  // as asking for a string under the integer key "coins" gives "none".
  EXPECT_EQ(p->getInt("changes", -3), -3);
  EXPECT_EQ(p->getString("coins", "none"), "none");
  EXPECT_FALSE(p->hasKey("gone"));
  // The expected order is by byte value: capitals come before small letters, and the quoted key,
  // starting with "i", falls between "empty" and "max".
  EXPECT_EQ(p->keys(),
            (std::vector<std::string>{"TRAINS", "changes", "coins", "empty", quoteKey, "max", "min", "nul"}));
  EXPECT_TRUE(asideFiles(dir.path()).empty());
}

TEST(SqlitePreferences, AbsentKeysReadAsZeroEmptyOrTheFallback) {
  testing_support::TempDir dir;
  auto p = SqlitePreferences::open(dir.file("prefs.db"));
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->hasKey("NextLevelToUnlock"));
  EXPECT_EQ(p->getInt("NextLevelToUnlock"), 0);
  EXPECT_EQ(p->getInt("NextLevelToUnlock", 9), 9);
  EXPECT_EQ(p->getString("RateMe"), "");
  EXPECT_EQ(p->getString("RateMe", "false"), "false");
  // Reading with a fallback must not create the key.
  EXPECT_TRUE(p->keys().empty());
}

TEST(SqlitePreferences, AWriteIsOnDiskWhenTheProcessIsKilledRightAfter) {
  testing_support::TempDir dir;
  const std::string path = dir.file("prefs.db");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // The child opens the store itself, since an SQLite connection must not be carried across a
    // fork.
    auto p = SqlitePreferences::open(path);
    if (!p) _exit(2);
    p->setInt("sTotalCoinsAvaliable", 4321);
    p->setString("TRAINS", "1#1#0#0#0");
    const char done = 'w';
    // The byte goes out after both setters have returned, so the parent can't kill the child in
    // the middle of a write. No destructor runs, so nothing saved on closing can help the test
    // pass.
    if (write(ready[1], &done, 1) != 1) _exit(3);
    for (;;) pause();  // killed here, with the store still open
  }
  // With the parent's write end closed, a child that exits early makes the read return 0 and the
  // test fails instead of hanging.
  close(ready[1]);
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Proves that the kill ended the child, and not an exit of its own.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto p = SqlitePreferences::open(path);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getInt("sTotalCoinsAvaliable"), 4321);
  EXPECT_EQ(p->getString("TRAINS"), "1#1#0#0#0");
  EXPECT_TRUE(asideFiles(dir.path()).empty());
}

TEST(SqlitePreferences, ABusyFileLosesNoWriteAndHoldsUpNoFrame) {
  testing_support::TempDir dir;
  const std::string path = dir.file("prefs.db");
  auto p = SqlitePreferences::open(path);
  ASSERT_TRUE(p);
  p->setInt("sTotalCoinsAvaliable", 100);

  LogCapture log;
  auto holder = std::make_unique<LockHolder>(path);
  ASSERT_TRUE(holder->locked());
  using Clock = std::chrono::steady_clock;
  // The frames while the lock is held against the same frames once it is gone,
  // which write straight to disk: a busy machine slows both alike, while a write
  // that waited out the lock would stand out by the lock's whole time.
  double slowestLockedMs = 0;
  double slowestFreeMs = 0;
  // The lock is held through frame 80. Frames 1 to 79 are timed as locked and 91 to 120 as free;
  // those between count for neither, which leaves room for the kept writes to catch up.
  for (int frame = 1; frame <= 120; ++frame) {
    const auto begin = Clock::now();
    p->setInt("sTotalCoinsAvaliable", 100 + frame);
    p->setString("TRAINS", frame % 2 ? "1#1#0#0#0" : "1#0#1#0#0");
    if (frame == 60) p->deleteKey("RateUs");
    p->retryPendingWrites();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    if (frame < 80)
      slowestLockedMs = std::max(slowestLockedMs, ms);
    else if (frame > 90)
      slowestFreeMs = std::max(slowestFreeMs, ms);
    EXPECT_EQ(p->getInt("sTotalCoinsAvaliable"), 100 + frame);  // reads see what waits
    if (frame == 80) holder.reset();                             // the other program lets go
    if (frame < 80) {
      EXPECT_GT(p->pendingWrites(), 0u);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
  // Eighty frames with a sleep of 8 ms each keep the lock for at least 640 ms, far beyond the 50
  // ms allowed over the slowest free frame.
  EXPECT_LT(slowestLockedMs, 50.0 + slowestFreeMs);
  EXPECT_EQ(p->pendingWrites(), 0u);  // written at a retry soon after the lock went
  // One warning covers the whole locked stretch, however many frames had writes waiting.
  EXPECT_EQ(countLevel(log, LogLevel::Warning), 1u);
  EXPECT_EQ(countLevel(log, LogLevel::Error), 0u);

  // A second connection shows what is in the file, while `p` could answer from writes it still
  // keeps. The last frame wrote 100 + 120 = 220 and, being even, the second TRAINS value.
  auto disk = SqlitePreferences::open(path);
  EXPECT_EQ(disk->getInt("sTotalCoinsAvaliable"), 220);
  EXPECT_EQ(disk->getString("TRAINS"), "1#0#1#0#0");
  EXPECT_FALSE(disk->hasKey("other"));  // the other program's write was rolled back
}

TEST(SqlitePreferences, WritesKeptWhileTheFileIsBusyAreSavedWhenTheStoreCloses) {
  testing_support::TempDir dir;
  const std::string path = dir.file("prefs.db");
  auto p = SqlitePreferences::open(path);
  ASSERT_TRUE(p);
  LockHolder holder(path);
  ASSERT_TRUE(holder.locked());
  p->writeTogether([&] {
    p->setInt("PlayerPref", -1);
    p->setString("TRAINS", "1#0#0#0#0");
  });
  EXPECT_EQ(p->pendingWrites(), 2u);
  // The lock has to be let go from another thread, because closing the store below blocks this
  // one.
  std::thread letGo([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.release();
  });
  p.reset();  // waits for the lock, up to a few seconds
  // Joining first also keeps the holder's destructor from running release() at the same time as
  // the thread.
  letGo.join();
  auto disk = SqlitePreferences::open(path);
  EXPECT_EQ(disk->getInt("PlayerPref"), -1);
  EXPECT_EQ(disk->getString("TRAINS"), "1#0#0#0#0");
}

TEST(SqlitePreferences, AStoreLockedAtStartIsReadForItsValuesWithOneWarning) {
  testing_support::TempDir dir;
  const std::string path = dir.file("prefs.db");
  storeProgress(path, "1#1#1#0#0");
  LockHolder holder(path);
  ASSERT_TRUE(holder.locked());
  // Capture starts after the store is set up, so the count covers the locked open and the write
  // made under the lock, which together may warn once.
  LogCapture log;
  auto p = SqlitePreferences::open(path);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getInt("sTotalCoinsAvaliable"), 99999);
  EXPECT_EQ(p->getString("TRAINS"), "1#1#1#0#0");
  p->setInt("sTotalCoinsAvaliable", 100000);
  EXPECT_EQ(countLevel(log, LogLevel::Warning), 1u);
  holder.release();
  p.reset();
  EXPECT_EQ(SqlitePreferences::open(path)->getInt("sTotalCoinsAvaliable"), 100000);
}

// Runs `check` in a child process that cannot write the store or its folder
// (as an ordinary user: root writes any file), returning its exit code.
int asReader(const testing_support::TempDir& dir, const std::function<int()>& check) {
  // Others may enter and list the folder but not create files in it, so no journal can appear
  // beside the store.
  chmod(dir.path().c_str(), 0755);
  for (const auto& e : fs::directory_iterator(dir.path())) chmod(e.path().c_str(), 0444);
  const pid_t child = fork();
  if (child == 0) {
    // The group is changed first: once the user is no longer root, the process may not change it.
    // Exit code 90 means that this switch failed, apart from the codes of the check itself.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(SqlitePreferences, AReadOnlyStoreIsReadForItsValuesAndLeavesNothingBeside) {
  testing_support::TempDir dir;
  const std::string path = dir.file("prefs.db");
  storeProgress(path, "1#1#0#0#0");
  const std::string before = readAll(path);
  // A failed EXPECT in the child would be lost with that process, so each failure has its own
  // return code, which the parent compares with 0.
  const int code = asReader(dir, [&] {
    LogCapture log;
    auto p = openPreferences(path);
    auto* store = dynamic_cast<SqlitePreferences*>(p.get());
    if (!store) return 1;
    if (store->canSave()) return 2;
    if (p->getInt("sTotalCoinsAvaliable") != 99999 || p->getString("TRAINS") != "1#1#0#0#0") return 3;
    p->setInt("sTotalCoinsAvaliable", 5);  // kept for the run, never written
    if (p->getInt("sTotalCoinsAvaliable") != 5) return 4;
    // Closing comes before the count, so that lines logged while closing are included.
    p.reset();
    if (countLevel(log, LogLevel::Warning) != 1 || countLevel(log, LogLevel::Error) != 0) return 5;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readAll(path), before);
  // One entry means the store alone: no side file and nothing moved aside.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SqlitePreferences, APathThatIsNotARegularFileIsRefusedAndLeftAlone) {
  testing_support::TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir.path() / "folder");
  for (const std::string& path : {std::string("/dev/null"), std::string("/dev/full"), fifo, dir.file("folder")}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_FALSE(SqlitePreferences::open(path));
    EXPECT_TRUE(log.containsPrefix("Cannot use " + path + " as the preferences file: it is not a regular file"));
    // SQLite names its side files by adding these endings to the database path, so a leftover
    // would show that it had begun to work there.
    for (const char* side : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(path + side));
  }
}

// Each of these leaves a file at the path that is not a store of ours.
struct BadFile {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything; the path is all
  // they get.
  void (*make)(const std::string& path);
};

const BadFile kBadFiles[] = {
    {"garbage bytes",
     [](const std::string& path) {
       writeAll(path, std::string("\x01\xffnot a database at all\n", 24) + std::string(5000, 'x'));
     }},
    {"another program's database",
     [](const std::string& path) {
       // SQLite opens this file without complaint, so the store must also be told apart by its
       // tables.
       sqlite3* db = nullptr;
       sqlite3_open(path.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 3);", nullptr,
                    nullptr, nullptr);
       sqlite3_close(db);
     }},
    {"a damaged store",
     [](const std::string& path) {
       {
         // 200 values of 100 characters take more than 20,000 bytes, so the file reaches well past
         // offset 4096, where the damage starts. The block closes the store before its bytes are
         // read.
         auto p = SqlitePreferences::open(path);
         for (int i = 0; i < 200; ++i) p->setString("key" + std::to_string(i), std::string(100, 'v'));
       }
       // Scribble over the table's pages, leaving the header intact.
       std::string bytes = readAll(path);
       // The cast keeps the low eight bits: offset 4096 gives 0, offset 4097 gives 7.
       for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
       writeAll(path, bytes);
     }},
};

class NotAStore : public testing::TestWithParam<BadFile> {};

TEST_P(NotAStore, IsMovedAsideWithAnErrorLineAndAFreshStoreStarts) {
  testing_support::TempDir dir;
  const std::string path = dir.file("prefs.db");
  GetParam().make(path);
  // Read before opening, because open() moves this file away.
  const std::string original = readAll(path);
  ASSERT_FALSE(original.empty());

  LogCapture log;
  auto p = SqlitePreferences::open(path);
  ASSERT_TRUE(p);
  const auto aside = asideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(p->movedAsidePath(), aside[0]);
  EXPECT_EQ(readAll(aside[0]), original);  // kept byte for byte
  size_t errors = 0;
  for (const auto& l : log.lines())
    if (l.level == LogLevel::Error && l.text.find(path) != std::string::npos &&
        l.text.find(aside[0]) != std::string::npos)
      ++errors;
  EXPECT_EQ(errors, 1u);

  EXPECT_TRUE(p->keys().empty());
  p->setInt("PlayerPref", -1);
  // The second open must find a sound store: the value is there, no further file is moved and not
  // one line is logged.
  p.reset();
  LogCapture again;
  p = SqlitePreferences::open(path);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getInt("PlayerPref"), -1);
  EXPECT_EQ(asideFiles(dir.path()).size(), 1u);
  EXPECT_TRUE(again.lines().empty());
}

// Test names may hold letters, digits and underscores, so "a damaged store" becomes
// "a_damaged_store". Names in the table must still differ after this.
INSTANTIATE_TEST_SUITE_P(Files, NotAStore, testing::ValuesIn(kBadFiles), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST(SqlitePreferences, TwoBadFilesInTheSameSecondAreBothKept) {
  testing_support::TempDir dir;
  const std::string path = dir.file("prefs.db");
  writeAll(path, std::string(2000, 'a'));
  // The returned store closes at the end of the statement, so the next writeAll replaces a fresh
  // store that nobody has open.
  ASSERT_TRUE(SqlitePreferences::open(path));
  writeAll(path, std::string(2000, 'b'));
  ASSERT_TRUE(SqlitePreferences::open(path));
  auto aside = asideFiles(dir.path());
  ASSERT_EQ(aside.size(), 2u);
  std::sort(aside.begin(), aside.end());
  EXPECT_NE(readAll(aside[0]), readAll(aside[1]));
}

// The tests change the environment of the whole process, so each one starts by saving both
// variables and ends by restoring them. An unset variable is kept as an empty optional and unset
// again, which differs from setting it to "".
class PreferencesFile : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = getenv("XDG_DATA_HOME")) savedXdg_ = v;
    if (const char* v = getenv("HOME")) savedHome_ = v;
  }
  void TearDown() override {
    restore("XDG_DATA_HOME", savedXdg_);
    restore("HOME", savedHome_);
  }
  static void restore(const char* name, const std::optional<std::string>& v) {
    if (v)
      setenv(name, v->c_str(), 1);
    else
      unsetenv(name);
  }
  testing_support::TempDir dir_;

 private:
  std::optional<std::string> savedXdg_, savedHome_;
};

TEST_F(PreferencesFile, TheDefaultPathIsInThePlayersDataDirectory) {
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/player", 1);
  EXPECT_EQ(defaultPreferencesPath(), "/data/player/railhead/prefs.db");
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // not valid for XDG: ignored
  EXPECT_EQ(defaultPreferencesPath(), "/home/player/.local/share/railhead/prefs.db");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultPreferencesPath(), "/home/player/.local/share/railhead/prefs.db");
}

TEST_F(PreferencesFile, OpeningWithoutAPathCreatesTheStoreInTheDataDirectory) {
  // The "railhead" folder doesn't exist yet, so opening has to create it as well as the file.
  setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
  {
    auto p = openPreferences("");
    ASSERT_TRUE(dynamic_cast<SqlitePreferences*>(p.get()));
    p->setInt("RateUs", 8);
  }
  EXPECT_TRUE(fs::exists(dir_.path() / "railhead" / "prefs.db"));
  EXPECT_EQ(openPreferences(dir_.file("railhead/prefs.db"))->getInt("RateUs"), 8);
}

TEST_F(PreferencesFile, AnUnusablePathRunsOnAMemoryStoreWithAnError) {
  // A directory where the file should be: nothing to open and nothing to move.
  fs::create_directories(dir_.path() / "prefs.db" / "inside");
  LogCapture log;
  // Where SqlitePreferences::open returns null for a directory, openPreferences still has to give
  // the game a store it can use.
  auto p = openPreferences(dir_.file("prefs.db"));
  ASSERT_TRUE(p);
  EXPECT_TRUE(dynamic_cast<MemoryPreferences*>(p.get()));
  EXPECT_TRUE(fs::exists(dir_.path() / "prefs.db" / "inside"));
  bool named = false;
  for (const auto& l : log.lines())
    named |= l.level == LogLevel::Error && l.text.find(dir_.file("prefs.db")) != std::string::npos;
  EXPECT_TRUE(named);
  p->setInt("coins", 3);  // the run goes on
  EXPECT_EQ(p->getInt("coins"), 3);
}

}  // namespace
