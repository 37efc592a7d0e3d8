#include "analytics/LocalCityGet.h"

namespace cw {

void LocalCityGet::OnInit() {}

}  // namespace cw
