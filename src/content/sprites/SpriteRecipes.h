#pragma once
// Every interface picture of the game by name, registered with the engine's
// sprite registry, which paints each on first use and keeps it.
//
//   Buttons (240 x 104): "ButtonGreen" "ButtonBlue" "ButtonOrange" "ButtonRed" "ButtonPurple" "ButtonGrey"
//   Round buttons (128 x 128): "RoundButtonGreen" "RoundButtonBlue" "RoundButtonOrange" "RoundButtonRed"
//                              "RoundButtonGrey"
//   "Panel" (256 x 256): pop-up backing
//   Accelerator lever: "LeverTrack" (96 x 400), "LeverFill" (28 x 352), "LeverHandle" (128 x 72)
//   Direction slider: "DirectionTrack" (400 x 72), "DirectionFill" (368 x 28), "DirectionHandle" (88 x 88)
//   White glyphs (128 x 128): "IconHorn" "IconBrake" "IconReverse" "IconCamera" "IconPause" "IconPlay"
//     "IconLights" "IconDoorOpen" "IconDoorClose" "IconHome" "IconRetry" "IconNext" "IconSoundOn"
//     "IconSoundOff" "IconSettings" "IconArrowLeft" "IconArrowRight"
//     "IconClose" "IconCheck" "IconShare" "IconStar" "IconMore" "IconVideo" "IconTrophy" "IconUser"
//     "IconGift" "IconCart" "IconPower" "IconBack"
//   Coloured (128 x 128): "Lock" "StarFilled" "StarEmpty" "Coin"
//   Front end: "ProgressTrack" "ProgressFill" (512 x 48), "AdBanner" (600 x 90), "PanelDark" (256 x 256),
//     "FocusRing" (240 x 104), "TileOpen" "TileLocked" "TileGate" "TileSoon" (256 x 256),
//     "CounterPill" (320 x 88), "Ribbon" (640 x 120), "TitleBackdrop" (960 x 600), "RailsSide" (1024 x 40)
//
// Images are RGBA8 with straight alpha, top row first.
namespace rh {

// Adds every picture above to SpriteRegistry::shared().
void registerSprites();

}  // namespace rh
