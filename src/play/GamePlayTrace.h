#pragma once
// Puts the level's driving figures in the scenario runner's trace:
// m_fTrainSpeed, f_DiffInSpeed, mb_IsBreak, TrainDirection, ReverseDone,
// SpeedText (the speed label's text), m_iSpeedLimiterValue and mi_XPPoint.
// Each reads null while no level is loaded. Calling it again changes nothing.
void registerGamePlayVariables();
