#pragma once
// The tutorial's values for the scenario trace: "IsInstructionAvlaiable",
// "isTutorialCompletePopUpShow", "InstructionText", "InsOkButtonShown",
// and "TutorialCompleteShown" (the pop-up's canvas).
void registerTutorialVariables();
