#include "core/CoinBalance.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
// A balance pinned at the ends of the range rather than wrapping round.
int clampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
}  // namespace

int CoinBalance::add(int amount) {
  const int sum = clampToInt(std::int64_t{balance()} + amount);
  prefs_.setInt(kKey, sum);
  return sum;
}

bool CoinBalance::spendIfEnough(int price) {
  const int have = balance();
  if (have < price) return false;
  prefs_.setInt(kKey, clampToInt(std::int64_t{have} - price));
  return true;
}
