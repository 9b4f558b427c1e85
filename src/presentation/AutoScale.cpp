/*
 * Passes the transform and the chosen axis to ScaleController at start.
 */
#include "presentation/AutoScale.h"

#include "presentation/ScaleController.h"

void AutoScale::onStart() { ScaleController::setObjectScale(transform(), _axis); }
