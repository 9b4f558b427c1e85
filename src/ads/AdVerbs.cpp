/*
 * Registers the scenario verb `advert`, whose single argument chooses what is asked of the advert
 * bridge.
 */
#include "ads/AdVerbs.h"

#include <optional>
#include <string>

#include "ads/AdServiceManager.h"
#include "platform/runner/Script.h"

void addAdVerbs(rh::VerbTable& verbs) {
  // The first function acts and the second checks the argument. The first ignores an unknown word
  // and still reports success, so a new word has to be added to both.
  verbs.add(
      "advert", 1, 1,
      [](const rh::ScriptCommand& c) -> std::optional<std::string> {
        AdServiceManager* ads = AdServiceManager::Instance();
        if (!ads) return "there is no advert bridge in this run";
        if (c.args[0] == "interstitial") ads->ShowInterstitialAds();
        if (c.args[0] == "video") ads->ShowRewardedVideo(RewardType::Coins);
        if (c.args[0] == "unlock") ads->ShowRewardedVideo(RewardType::Unlock);
        return std::nullopt;
      },
      [](const rh::ScriptCommand& c) -> std::optional<std::string> {
        const std::string& a = c.args[0];
        if (a == "interstitial" || a == "video" || a == "unlock") return std::nullopt;
        return "'advert' takes interstitial, video or unlock, got '" + a + "'";
      });
}
