#pragma once
// The scenario runner's verb for adverts, as a player would meet them:
//   advert interstitial   the bridge asks for an interstitial
//   advert video          the bridge asks for a rewarded video paying coins
//   advert unlock         ... one paying a step towards the selected train
// The advert's own buttons ("AdClose", "AdSkip") are pressed with `click`.
namespace rh {
class VerbTable;
}

void addAdVerbs(rh::VerbTable& verbs);
