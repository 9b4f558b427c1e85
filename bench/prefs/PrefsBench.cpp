// The progress file's costs: pages read the coin balance every frame, and
// every purchase or reward is a durable write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/SqlitePreferences.h"

namespace {

// A preferences file in its own temporary directory, seeded with 100 level entries and a coin
// balance, so each benchmark starts from the same contents.
struct Store {
  std::filesystem::path dir;
  std::unique_ptr<rh::SqlitePreferences> prefs;
  Store() {
    std::string templ = (std::filesystem::temp_directory_path() / "railhead-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, hence the mutable string.
    dir = mkdtemp(templ.data());
    prefs = rh::SqlitePreferences::open((dir / "prefs.db").string());
    for (int i = 0; i < 100; ++i) prefs->setInt("StarsGainedInEachLevel" + std::to_string(i), i % 4);
    prefs->setInt("sTotalCoinsAvaliable", 2500);
  }
  ~Store() {
    // Members outlive the destructor's body, so the preferences are released explicitly before
    // their directory is deleted.
    prefs.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_ReadInt(benchmark::State& state) {
  Store s;
  const std::string key = "sTotalCoinsAvaliable";
  for (auto _ : state) benchmark::DoNotOptimize(s.prefs->getInt(key));
}
BENCHMARK(BM_ReadInt);

void BM_DurableWrite(benchmark::State& state) {
  Store s;
  int v = 0;
  // The value changes on each pass, so no write repeats the stored one.
  for (auto _ : state) s.prefs->setInt("sTotalCoinsAvaliable", ++v);
}
BENCHMARK(BM_DurableWrite)->Unit(benchmark::kMillisecond);

}  // namespace
