#include "platform/assets/AssetRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Bitmap.h"
#include "platform/engine/Log.h"

namespace rh {
namespace {

TEST(AssetRegistry, MakesEachAssetOnceSharesItAndKeepsTheOrderRegistered) {
  AssetRegistry<std::string> registry;
  int made = 0;
  registry.add("b", [&] { return std::string(++made, 'b'); });
  registry.add("a", [&] { return std::string("a"); });
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(registry.has("a"));
  auto first = registry.get("b");
  ASSERT_TRUE(first);
  EXPECT_EQ(registry.get("b"), first);
  EXPECT_EQ(made, 1);
  // Forgetting makes it again; the copy already handed out stays valid.
  registry.clear();
  auto second = registry.get("b");
  EXPECT_NE(second, first);
  EXPECT_EQ(*first, "b");
  EXPECT_EQ(*second, "bb");
  // A name registered again takes the new recipe at once, in its old place.
  registry.add("b", [] { return std::string("new"); });
  EXPECT_EQ(*registry.get("b"), "new");
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"b", "a"}));
}

TEST(AssetRegistry, AnUnknownNameIsNullWithAWarningNamingIt) {
  AssetRegistry<Bitmap> sprites;
  LogCapture log;
  EXPECT_FALSE(sprites.has("Nope"));
  EXPECT_EQ(sprites.get("Nope"), nullptr);
  EXPECT_TRUE(log.contains("Unknown sprite \"Nope\""));
}

}  // namespace
}  // namespace rh
