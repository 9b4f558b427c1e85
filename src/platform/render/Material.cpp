/*
 * Keeps a texture offset and scale per property name: setters go through slot, which adds a
 * missing entry, while getters use find and fall back to offset (0, 0) and scale (1, 1).
 */
#include "platform/render/Material.h"

namespace rh {

Material::Slot& Material::slot(std::string_view property) {
  if (property == kMainTex) return main_;
  for (Slot& s : extra_)
    if (s.property == property) return s;
  // Growing the vector may move its entries, so a reference from slot is for immediate use.
  extra_.push_back({std::string(property)});
  return extra_.back();
}

const Material::Slot* Material::find(std::string_view property) const {
  if (property == kMainTex) return &main_;
  for (const Slot& s : extra_)
    if (s.property == property) return &s;
  return nullptr;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) { slot(property).offset = offset; }

Vec2 Material::textureOffset(std::string_view property) const {
  const Slot* s = find(property);
  return s ? s->offset : Vec2(0, 0);
}

void Material::setTextureScale(std::string_view property, Vec2 scale) { slot(property).scale = scale; }

Vec2 Material::textureScale(std::string_view property) const {
  const Slot* s = find(property);
  return s ? s->scale : Vec2(1, 1);
}

}  // namespace rh
