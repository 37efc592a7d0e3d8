/*
 * Calls the Register function of five track types in turn, so a caller needs one call for them
 * all.
 */
#include "track/TrackComponents.h"

#include "track/ColliderEntity.h"
#include "track/DynamicObject.h"
#include "track/NpcController.h"
#include "track/PlayerBase.h"
#include "track/StageEndMultiple.h"

namespace cw {

void RegisterTrackComponents() {
  PlayerBase::Register();
  ColliderEntity::Register();
  NpcController::Register();
  StageEndMultiple::Register();
  DynamicObject::Register();
}

}  // namespace cw
