// Every test program of the game starts as the game does: with its sounds and
// sprites registered with the engine before anything asks for them.
#include <gtest/gtest.h>

#include "content/GameContent.h"

namespace {

class GameContentSetup : public ::testing::Environment {
 public:
  void SetUp() override { rh::registerGameContent(); }
};

const ::testing::Environment* const kGameContent = ::testing::AddGlobalTestEnvironment(new GameContentSetup);

}  // namespace
