#pragma once
// What a surface looks like: colour, an optional texture with scale and
// offset, emissive colour, lit or unlit. Renderers share materials through
// std::shared_ptr; changing a shared material changes every renderer that uses
// it (a scrolling texture moves everywhere at once).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace rh {

class Bitmap;  // assets module: a picture in memory

enum class ShaderKind {
  Lit,    // sun, ambient, lamps, fog
  Unlit,  // colour × texture (+ emission), fog
  Sky,    // a gradient sky with a sun disc, drawn behind everything
};

class Material {
 public:
  // The texture property the game scrolls and tiles.
  static constexpr std::string_view kMainTex = "_MainTex";

  Material() = default;
  explicit Material(std::string name, Color color = {}) : name(std::move(name)), color(color) {}

  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  Color color{1, 1, 1, 1};   // multiplies the texture and the vertex colours
  std::string texture;       // a picture of the sprite library by name; empty: none
  std::shared_ptr<const Bitmap> textureImage;  // a picture made in code; wins over `texture`
  Color emission{0, 0, 0, 1};  // added after lighting, so it glows in the dark
  bool transparent = false;  // blended over the opaque scene, drawn back to front
  bool doubleSided = false;  // both faces drawn (thin things: leaves, signs, flags)

  // Texture scale and offset by property name. Only "_MainTex" is drawn; other
  // names are kept so the game may read back what it wrote.
  void setTextureOffset(std::string_view property, Vec2 offset);
  Vec2 textureOffset(std::string_view property = kMainTex) const;
  void setTextureScale(std::string_view property, Vec2 scale);
  Vec2 textureScale(std::string_view property = kMainTex) const;

  // Sky materials: the gradient from the ground through the horizon to the top
  // and the sun disc (drawn in the sun light's direction).
  Color skyTop{0.24f, 0.47f, 0.83f, 1};
  Color skyHorizon{0.73f, 0.84f, 0.93f, 1};
  Color skyGround{0.42f, 0.45f, 0.42f, 1};
  float sunSize = 0.035f;  // radius of the disc, radians
  Color sunColor{1.f, 0.96f, 0.85f, 1};

  bool unlit() const { return shader != ShaderKind::Lit; }

 private:
  struct Slot {
    std::string property;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
  };
  Slot& slot(std::string_view property);
  const Slot* find(std::string_view property) const;

  Slot main_{std::string(kMainTex)};
  std::vector<Slot> extra_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace rh
