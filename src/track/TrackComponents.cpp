#include "track/TrackComponents.h"

#include "track/ColliderEntity.h"
#include "track/PlayerBase.h"

namespace cw {

void RegisterTrackComponents() {
  PlayerBase::Register();
  ColliderEntity::Register();
}

}  // namespace cw
