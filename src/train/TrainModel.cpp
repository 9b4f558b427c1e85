/*
 * Copies the visible part of an object tree. build makes a full train template, has copyLooks walk
 * it, and destroys it, leaving only the copy.
 */
#include "train/TrainModel.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "train/TrainCatalog.h"
#include "train/TrainTemplates.h"

namespace {

// Works depth first: each child is created under its new parent before its own subtree is copied,
// so local transforms keep their meaning. Meshes and materials are shared with the source, not
// duplicated.
void copyTree(rh::World& world, const rh::GameObject& from, rh::GameObject& to) {
  to.setLayer(from.layer());
  to.setTag(from.tag());
  to.transform().setLocalPosition(from.transform().localPosition());
  to.transform().setLocalRotation(from.transform().localRotation());
  to.transform().setLocalScale(from.transform().localScale());
  if (const auto* r = from.getComponent<rh::MeshRenderer>()) to.addComponent<rh::MeshRenderer>(r->mesh, r->sharedMaterial);
  for (const rh::Transform* child : from.transform().children())
    copyTree(world, child->gameObject(), world.createObject(child->gameObject().name(), &to.transform()));
}

}  // namespace

rh::GameObject& TrainModel::copyLooks(rh::World& world, const rh::GameObject& templ, rh::Transform* parent) {
  rh::GameObject& root = world.createObject(templ.name(), parent);
  copyTree(world, templ, root);
  return root;
}

rh::GameObject& TrainModel::build(rh::World& world, rh::Transform* parent, const TrainInfo& train,
                                  const LevelMaterials& materials) {
  rh::GameObject& templ = TrainTemplates::build(world, nullptr, train, materials);
  rh::GameObject& looks = copyLooks(world, templ, parent);
  // Only after the copy, which reads the template's tree.
  world.destroy(templ);
  return looks;
}

