/*
 * Runs the six registrations in sequence and catches nothing, so a duplicate name's exception ends
 * the call with the later folders still unregistered.
 */
#include "app/GameComponents.h"

#include "ads/AdsComponents.h"
#include "analytics/AnalyticsComponents.h"
#include "core/CoreComponents.h"
#include "player/PlayerComponents.h"
#include "track/TrackComponents.h"
#include "ui/UIComponents.h"

namespace cw {

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterPlayerComponents();
  RegisterTrackComponents();
  RegisterUIComponents();
  RegisterAdsComponents();
  RegisterAnalyticsComponents();
}

}  // namespace cw
