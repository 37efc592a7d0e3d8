#include "rules/Crossing.h"

namespace cw::rules {

std::vector<int> Crossing::StepColumns(int need) {
  std::vector<int> columns;
  // A need of n is met within n columns; the bound keeps a wild need from running away.
  for (int used = 0; used < need && static_cast<int>(columns.size()) < 31; used += columns.back()) columns.push_back(used + 1);
  return columns;
}

int Crossing::HighRoadTakes(int need) {
  int used = 0;
  for (int column : StepColumns(need)) used += column;
  return used;
}

}  // namespace cw::rules
