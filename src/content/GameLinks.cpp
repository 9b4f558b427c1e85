/*
 * Reads the three addresses from a data file and keeps them for the whole run. load reports a
 * failure through error and returns empty links; get calls it once, logs such an error and hands
 * out the same object from then on.
 */
#include "content/GameLinks.h"

#include "platform/engine/DataFile.h"
#include "platform/engine/LinkOpener.h"
#include "platform/engine/Log.h"

std::string GameLinks::path() { return std::string(RAILHEAD_ASSET_DIR) + "/settings/links.json"; }

GameLinks GameLinks::load(const std::string& path, std::string& error) {
  GameLinks links;
  auto file = rh::DataFile::load(path, error);
  if (!file) return links;
  try {
    const rh::DataReader root(*file);
    root.allowOnly({"gameStorePage", "makerStorePage", "videoChannel"}, "the link settings", true);
    auto address = [&](const char* key) {
      const std::string url = root.string(key);
      if (!rh::LinkOpener::isWebAddress(url))
        root.fail(key, "must be an http or https address without spaces, got '" + url + "'");
      return url;
    };
    // Fills a separate object first, so an error in a later address leaves links wholly empty
    // instead of half filled.
    GameLinks read;
    read.gameStorePage = address("gameStorePage");
    read.makerStorePage = address("makerStorePage");
    read.videoChannel = address("videoChannel");
    links = read;
  } catch (const rh::DataError& e) {
    error = e.what();
  }
  return links;
}

const GameLinks& GameLinks::get() {
  static const GameLinks links = [] {
    std::string error;
    GameLinks l = load(path(), error);
    if (!error.empty()) rh::Log::error("The game's links could not be read: " + error);
    return l;
  }();
  return links;
}
