#pragma once
// Puts the shared game state in the scenario runner's reach: every field below
// is written to the trace, and the state fields can be changed by a script's
// `set FIELD VALUE` (enumerations by member name or number, bools as true or
// false, ints in decimal). The app calls this once at start; calling it again
// changes nothing.
void registerGlobalVariables();
