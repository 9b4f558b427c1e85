#pragma once
// The marks of a station stop: the board on the platform's edge where the
// engine should come to rest, and the barrier that closes the line beyond a
// station until the train has stopped there. Built in their own space: the
// board stands on y = 0 facing +Z; the barrier spans x across the track.
#include "platform/assets/MeshData.h"

namespace station_props {

rh::MeshData stopBoard();
rh::MeshData roadBlocker(float width);

}  // namespace station_props
