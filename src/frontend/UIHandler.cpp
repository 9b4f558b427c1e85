/*
 * Activates menu pages by id; onStart opens the one left in GlobalVariables::iMenuEnableIndex,
 * which other scenes' code can set beforehand.
 */
#include "frontend/UIHandler.h"

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"

UIHandler* UIHandler::Instance() { return rh::InstanceOf<UIHandler>::get(); }

void UIHandler::onStart() { RequestToEnableObject(GlobalVariables::iMenuEnableIndex); }

void UIHandler::onCloned(const rh::CloneMap& map) {
  for (UIObject& page : _UIObject) page._object = map.map(page._object);
}

void UIHandler::RequestToEnableObject(int _currentPageID) {
  // Saved before currentPage is overwritten; asking for the open page again makes both equal.
  previousPage = currentPage;
  currentPage = _currentPageID;
  for (const UIObject& page : _UIObject)
    if (rh::GameObject* o = page._object.get()) o->setActive(page.ID == _currentPageID);
}
