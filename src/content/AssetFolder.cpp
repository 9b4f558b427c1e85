/*
 * Treats an empty RAILHEAD_ASSETS like an unset one and falls back to RAILHEAD_ASSET_DIR.
 */
#include "content/AssetFolder.h"

#include <cstdlib>

std::string assetFolder() {
  if (const char* dir = std::getenv("RAILHEAD_ASSETS"); dir && *dir) return dir;
  return RAILHEAD_ASSET_DIR;
}
