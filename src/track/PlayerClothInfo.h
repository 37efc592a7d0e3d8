// PlayerClothInfo: one entry of the player's outfit list, per title: the title badge and the
// outfit worn at that title.
#pragma once

#include <memory>

#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/serialize/FieldCodec.h"
#include "platform/ui/Sprite.h"

namespace cw {

struct PlayerClothInfo {
  std::shared_ptr<engine::Sprite> TitleSp;
  engine::ObjectRef<engine::GameObject> ClothGo;

  static void Describe(engine::FieldList<PlayerClothInfo>& l) {
    l.Add("TitleSp", &PlayerClothInfo::TitleSp);
    l.Add("ClothGo", &PlayerClothInfo::ClothGo);
  }
};

}  // namespace cw
