/*
 * Loads the settings JSON once, on the first get(), and hands out that same constant object from
 * then on. get() loads the file, parse() copies it key by key into a fresh object, and link() puts
 * each address through isSafeLink() on the way. A failed load or a DataError ends in one logged
 * error and a default object, so no half-read settings reach the game.
 */
#include "core/GameSettings.h"

#include "platform/engine/Log.h"

namespace {

constexpr size_t kMaxLink = 2000;

std::string link(const rh::DataReader& links, const char* key) {
  const std::string value = links.string(key);
  if (!GameSettings::isSafeLink(value))
    links.fail(key, "must be an http:// or https:// address with no spaces or quotes, got \"" + value.substr(0, 80) + "\"");
  return value;
}

}  // namespace

std::string GameSettings::path() { return std::string(RAILHEAD_ASSET_DIR) + "/config/settings.json"; }

bool GameSettings::isSafeLink(const std::string& a) {
  if (a.size() > kMaxLink) return false;
  size_t host = 0;
  if (a.rfind("https://", 0) == 0)
    host = 8;
  else if (a.rfind("http://", 0) == 0)
    host = 7;
  else
    return false;
  if (a.size() <= host || a[host] == '/' || a[host] == '-') return false;
  // Bytes from 0x7f up are refused too, so non-ASCII text has to arrive already encoded.
  for (unsigned char c : a)
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
  return true;
}

std::optional<GameSettings> GameSettings::parse(const rh::DataFile& file, std::string& error) {
  try {
    const rh::DataReader root(file);
    root.allowOnly({"links", "ads"}, "the settings");
    GameSettings s;
    const rh::DataReader links = root.object("links");
    links.allowOnly({"gameStore", "makerStore", "videoChannel"}, "the links");
    s.gameStoreLink = link(links, "gameStore");
    s.makerStoreLink = link(links, "makerStore");
    s.videoChannelLink = link(links, "videoChannel");
    // The block is optional; without it both advert fields keep their member defaults.
    if (root.has("ads")) {
      const rh::DataReader ads = root.object("ads");
      ads.allowOnly({"enabled", "gameId"}, "the advert settings");
      s.adsEnabled = ads.boolean("enabled", true);
      s.adsGameId = ads.string("gameId", s.adsGameId);
    }
    return s;
  } catch (const rh::DataError& e) {
    error = e.what();
    return std::nullopt;
  }
}

const GameSettings& GameSettings::get() {
  static const GameSettings settings = [] {
    std::string error;
    if (auto file = rh::DataFile::load(path(), error))
      if (auto s = parse(*file, error)) return *s;
    rh::Log::error("The game's settings could not be read, so it opens no links: " + error);
    return GameSettings{};
  }();
  return settings;
}
