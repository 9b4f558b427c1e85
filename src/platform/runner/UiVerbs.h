#pragma once
// Scenario verbs that work the interface and the input like a player would:
//
//   press NAME             a finger goes down on the centre of the element
//   release NAME           ...and lifts there
//   click NAME             down and up on the centre (two frames: down, then up)
//   slider NAME VALUE      sets a slider as a finished drag would (value, then released)
//   key down|up KEY        a key by name ("Space", "W", "Up", "F11")
//   touch down|move|up ID X Y
//   mouse down|move|up X Y the left button
//
// X and Y are screen pixels: origin at the top-left corner, +y down. Presses go
// through the same path as a real finger, so a covered element is not reached.
// A missing or hidden element is a warning and the script goes on. The trace
// gets "ui.held": the names of the elements fingers hold.
namespace rh {

class VerbTable;
class World;

void addUiVerbs(VerbTable& verbs, World& world);

}  // namespace rh
