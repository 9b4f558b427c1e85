#pragma once
// The traffic's values for the scenario trace: "BarrierArms" (each arm's
// angle in degrees, 0 lying across the road), "CarsMoving" and "CarsWaiting"
// (cars on their way, and those at their place by the barriers),
// "WalkersMoving" (people crossing), and "OtherTrains" (each other train's
// waypoint, its last one, whether it has been started and how far it is
// from its last waypoint).
void registerTrafficVariables();
