/*
 * Publishes the tutorial's state under fixed names, each paired with a small reader function.
 * addDirector hands over GamePlayManager::Instance as a function instead of calling it here, so
 * registering does not itself need a director.
 */
#include "play/TutorialTrace.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Variables.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "play/GamePlayManager.h"

namespace {

template <class Fn>
void addDirector(const char* name, Fn read) {
  rh::Variables::global().addOf(name, &GamePlayManager::Instance, read);
}

}  // namespace

void registerTutorialVariables() {
  addDirector("IsInstructionAvlaiable", [](const GamePlayManager& d) { return d.IsInstructionAvlaiable; });
  addDirector("isTutorialCompletePopUpShow", [](const GamePlayManager& d) { return d.isTutorialCompletePopUpShow; });
  // A missing object and an object without a Text both read as an empty string.
  addDirector("InstructionText", [](const GamePlayManager& d) {
    const rh::GameObject* o = d.world().find("InstructionText");
    const rh::Text* t = o ? o->getComponent<rh::Text>() : nullptr;
    return t ? t->text : std::string();
  });
  addDirector("InsOkButtonShown", [](const GamePlayManager& d) { return d.world().find("InsOkButton") != nullptr; });
  // The pop-up counts as shown only when the object exists, has a canvas and that canvas is
  // enabled.
  addDirector("TutorialCompleteShown", [](const GamePlayManager& d) {
    const rh::GameObject* o = d.world().find("TutorialComplete");
    const rh::Canvas* c = o ? o->getComponent<rh::Canvas>() : nullptr;
    return c && c->enabled();
  });
}
