#pragma once
// Where the game's data files are: $RAILHEAD_ASSETS when it is set (a level
// author's copy of the folder), else the repository's assets/.
#include <string>

std::string assetFolder();
