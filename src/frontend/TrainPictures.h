#pragma once
// Pictures of the game's trains from the side, painted from their liveries in
// the train catalogue: "SideTrain0" .. "SideTrain4" in the sprite registry,
// for the title page, the loading bar, the selection page and the adverts.
// With a broken catalogue every picture is a plain red train.
class TrainPictures {
 public:
  static void registerAll();
};
