#pragma once
// The interface's pictures, painted from shapes. The sprite registry keeps them by name.
#include "platform/assets/Bitmap.h"

namespace rh::sprites {

enum class ButtonColor { Green, Blue, Orange, Red, Purple, Grey };

// 240 x 104: a glossy rounded button with a darker lip beneath its face.
Bitmap button(ButtonColor color);
// 128 x 128: the round form, for the driving screen.
Bitmap roundButton(ButtonColor color);
// 256 x 256: a pop-up's backing, plain enough to stretch from its middle.
Bitmap panel();

// The accelerator lever: a slotted plate (96 x 400), the lit fill of the slot
// (28 x 352) and the grip (128 x 72).
Bitmap leverTrack();
Bitmap leverFill();
Bitmap leverHandle();
// The direction slider: a groove (400 x 72), its fill (368 x 28) and a knob (88 x 88).
Bitmap directionTrack();
Bitmap directionFill();
Bitmap directionHandle();

// 128 x 128 white glyphs with a soft shadow, to sit on a button.
enum class Glyph {
  Horn, Brake, Reverse, Camera, Pause, Play, Lights, DoorOpen, DoorClose, Home, Retry, Next,
  SoundOn, SoundOff, Settings, ArrowLeft, ArrowRight, Close, Check, Share, Star, More, Video, Trophy, User, Gift,
  Cart, Power, Back
};
Bitmap icon(Glyph glyph);

// 128 x 128 coloured pictures that stand on their own.
Bitmap lock();
Bitmap star(bool filled);
Bitmap coin();
// 128 x 128: the tutorial's hand, pointing (fingertip at the top middle) or pressing.
Bitmap hand(bool pressing);

}  // namespace rh::sprites
