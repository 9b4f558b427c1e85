// The game's version string, shown in the log at start-up.
extern const char* const kRailheadVersion;
const char* const kRailheadVersion = "0.1.0";
