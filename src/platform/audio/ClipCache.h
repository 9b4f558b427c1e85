#pragma once
// Sounds made from a recipe, kept on disk between runs so a second start
// makes none. A clip is stored under its name and a key made from the name
// and the recipe's version, so a changed recipe never reads an old sound; a
// file is written whole under a temporary name and renamed into place, so a
// reader never sees half of one, and one that is damaged or of another
// version reads as missing (and is made and stored again).
#include <memory>
#include <string>

#include "platform/assets/AudioClipData.h"
#include "platform/audio/ClipReader.h"

namespace rh {

class ClipCache {
 public:
  // $XDG_CACHE_HOME/railhead/sounds when XDG_CACHE_HOME is an absolute path,
  // else ~/.cache/railhead/sounds; empty when there is no home to put it in.
  static std::string defaultFolder();

  // An empty folder keeps nothing.
  explicit ClipCache(std::string folder) : folder_(std::move(folder)) {}

  // The stored clip, or null when there is none that is whole and of this version.
  std::shared_ptr<AudioClipData> load(const std::string& name, const std::string& version) const;
  // The stored clip checked whole and kept open to be read a piece at a
  // time, or null as load() would give.
  std::unique_ptr<ClipReader> open(const std::string& name, const std::string& version) const;
  // Why the clip could not be stored, or empty once it is. Other versions of
  // the same name go: they can never be read again.
  std::string store(const AudioClipData& clip, const std::string& version) const;

  std::string pathFor(const std::string& name, const std::string& version) const;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace rh
