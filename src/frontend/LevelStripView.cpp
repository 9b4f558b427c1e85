/*
 * Builds a group of interface objects for each level and, on every late update, moves it over the
 * place where the selection camera sees that level's collider. build needs tiles to be filled
 * already; it adds to views_ and to the page's three image lists in the same order, so one index
 * means the same level in all of them. onLateUpdate then takes positions from the camera and
 * progress from the saved preferences, and refreshes the counters and gate prices in the same
 * pass.
 */
#include "frontend/LevelStripView.h"

#include <string>

#include "core/CoinBalance.h"
#include "core/GlobalVariables.h"
#include "frontend/LevelSelectionHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

// Both anchors are the same point, so the element does not stretch with its parent and sizeDelta
// is its whole size.
rh::GameObject& element(rh::World& w, const std::string& name, rh::Transform& parent, rh::Vec2 anchor, rh::Vec2 pos,
                        rh::Vec2 size) {
  rh::GameObject& o = w.createObject(name, &parent);
  auto& rt = o.addComponent<rh::RectTransform>();
  rt.setAnchors(anchor, anchor);
  rt.sizeDelta = size;
  rt.setAnchoredPosition(pos);
  return o;
}

rh::Image& picture(rh::GameObject& o, const std::string& sprite) {
  auto& img = o.addComponent<rh::Image>();
  img.sprite = sprite;
  img.raycastTarget = false;  // taps reach the level through the camera
  return img;
}

rh::Text& words(rh::GameObject& o, const std::string& text, float size) {
  auto& t = o.addComponent<rh::Text>();
  t.text = text;
  t.fontSize = size;
  t.font = "Bold";
  return t;
}

// A gate is looked up by the count of levels unlocked before it, hence level - 1: level 6 is a
// gate if there is an entry for 5 unlocked levels.
bool isGate(int level) { return GlobalVariables::GateForUnlockedCount(level - 1).has_value(); }

}  // namespace

// Nothing is cleared first, so this is to be called once; a second call would add another set of
// objects and list entries.
void LevelStripView::build(rh::World& w, rh::GameObject& parent, LevelSelectionHandler& page) {
  // Tiles are laid out at 100 units a world unit and scaled to the camera.
  constexpr float kUnits = 100 * kTileSize;
  for (size_t i = 0; i < tiles.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    const std::string n = std::to_string(level);
    Tile t;
    // Anchored to the parent's bottom-left corner, the origin that onLateUpdate measures from; the
    // zero position only holds until its first pass.
    rh::GameObject& root = element(w, "Tile" + n, parent.transform(), {0, 0}, {0, 0}, {kUnits, kUnits});
    t.root = &root;
    rh::GameObject& plate = element(w, "TilePlate" + n, root.transform(), {0.5f, 0.5f}, {0, 0}, {kUnits, kUnits});
    page._LevelNumber.push_back(&picture(plate, "TileLocked"));
    t.plate = &plate;
    words(element(w, "TileNumber" + n, root.transform(), {0.5f, 0.5f}, {0, 38}, {kUnits, 90}), n, 72);
    for (int s = 0; s < 3; ++s) {
      // The x offsets come out as -50, 0 and 50, with the middle star 8 units higher than its
      // neighbours.
      rh::GameObject& star = element(w, "TileStar" + n + "_" + std::to_string(s), root.transform(), {0.5f, 0.5f},
                                     {-50.f + 50.f * static_cast<float>(s), s == 1 ? -22.f : -30.f}, {46, 46});
      picture(star, "StarEmpty");
      t.stars[s] = &star;
    }
    rh::GameObject& play = element(w, "TilePlay" + n, root.transform(), {0.5f, 0.5f}, {0, -78}, {64, 64});
    page._PlayBtn.push_back(&picture(play, "RoundButtonGrey"));
    t.play = &play;
    picture(element(w, "TilePlayIcon" + n, play.transform(), {0.5f, 0.5f}, {0, 0}, {38, 38}), "IconPlay");
    rh::GameObject& lock = element(w, "TileLock" + n, root.transform(), {0.5f, 0.5f}, {0, -2}, {110, 110});
    page._Levels.push_back(&picture(lock, "Lock"));
    t.lock = &lock;
    rh::GameObject& soon = element(w, "TileSoon" + n, root.transform(), {0.5f, 0.5f}, {0, -40}, {kUnits, 44});
    words(soon, "COMING SOON", 26).setColor({1, 0.9f, 0.6f, 1});
    soon.setActive(false);
    t.soon = &soon;
    views_.push_back(t);
  }
}

void LevelStripView::onLateUpdate() {
  const rh::Camera* cam = camera.get();
  const rh::UiSystem* ui = rh::UiSystem::of(world());
  // Without a camera or an interface system the whole pass is skipped, the counters and gate
  // prices included.
  if (!cam || !ui) return;
  const rh::Vec2 screen = ui->screenSize();
  const float units = rh::Canvas::scaleFor(screen);
  // Screen pixels a world unit takes up under the orthographic camera.
  const float pixels = screen.y / (2.f * cam->orthographicSize);
  const int unlocked = world().prefs().getInt(GlobalVariables::sTotalUnlockedLevels);
  for (size_t i = 0; i < views_.size() && i < tiles.size(); ++i) {
    rh::GameObject* tile = tiles[i].get();
    rh::GameObject* root = views_[i].root.get();
    if (!tile || !root) continue;
    const int level = static_cast<int>(i) + 1;
    const rh::Vec3 p = cam->worldToScreenPoint(tile->transform().position(), screen);
    // Canvas units from the bottom-left corner, +y up.
    const rh::Vec2 at = rh::Canvas::fromScreen({p.x, p.y}, screen);
    auto* rt = root->getComponent<rh::RectTransform>();
    rt->setAnchoredPosition(at);
    // With a screen 1080 pixels high and an orthographicSize of 5, a world unit is 108 pixels; at
    // a canvas scale of 1 this gives 1.08, so the 220-unit tile covers 237.6 pixels, just as 2.2
    // world units do.
    const float scale = pixels / 100.f / units;
    root->transform().setLocalScale({scale, scale, 1});
    const bool exists = world().hasScene("Level" + std::to_string(level));
    const bool open = level <= unlocked;
    if (rh::GameObject* soon = views_[i].soon.get()) soon->setActive(!exists);
    // Lock and play button are only switched off here, never on, so for levels that exist they
    // keep the state set elsewhere.
    if (!exists)
      for (rh::GameObject* o : {views_[i].lock.get(), views_[i].play.get()})
        if (o) o->setActive(false);
    if (rh::GameObject* plate = views_[i].plate.get())
      if (auto* img = plate->getComponent<rh::Image>()) {
        // A missing level takes precedence over a gate; a tile that is neither missing nor a
        // locked gate keeps the sprite it has.
        if (!exists) img->sprite = "TileSoon";
        else if (!open && isGate(level)) img->sprite = "TileGate";
      }
    const int stars = world().prefs().getInt(GlobalVariables::StarsKeyForLevel(level));
    for (int s = 0; s < 3; ++s)
      if (rh::GameObject* star = views_[i].stars[s].get()) {
        star->setActive(open && exists);
        // With 2 stars saved, stars 0 and 1 are filled and star 2 is empty.
        star->getComponent<rh::Image>()->sprite = s < stars ? "StarFilled" : "StarEmpty";
      }
  }
  rh::Preferences& prefs = world().prefs();
  if (rh::Text* t = starsText.get()) t->text = std::to_string(prefs.getInt(GlobalVariables::sTotalStarsGained));
  if (rh::Text* t = coinsText.get()) t->text = std::to_string(CoinBalance(prefs).balance());
  // When no gate follows the unlocked count, the texts keep their last contents.
  if (const auto gate = GlobalVariables::GateForUnlockedCount(unlocked)) {
    if (rh::Text* t = unlockText.get())
      t->text = "Open level " + std::to_string(gate->level) + " for coins, or with " + std::to_string(gate->stars) + " stars";
    if (rh::Text* t = unlockCoinsText.get()) t->text = std::to_string(gate->coins);
    if (rh::Text* t = unlockStarsText.get()) t->text = std::to_string(gate->stars);
  }
}
