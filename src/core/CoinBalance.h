#pragma once
// The player's coins: the one balance of the game, kept in the preferences
// store under "sTotalCoinsAvaliable". Everything that pays or spends coins goes
// through here, always against the stored value.
//
//   CoinBalance(world().prefs()).add(500);
//
// A view over the store for the length of a call; do not keep one.
#include <string>

#include "platform/engine/Preferences.h"

class CoinBalance {
 public:
  static inline const std::string kKey = "sTotalCoinsAvaliable";

  explicit CoinBalance(rh::Preferences& prefs) : prefs_(prefs) {}

  int balance() const { return prefs_.getInt(kKey); }
  // Reads the stored balance, adds `amount` and writes the sum back; returns it.
  int add(int amount);
  // With at least `price` stored, writes the balance minus the price and
  // returns true; otherwise changes nothing and returns false.
  bool spendIfEnough(int price);

 private:
  rh::Preferences& prefs_;
};
