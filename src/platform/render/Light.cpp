/*
 * Keeps the live lights in construction order, from which Main picks one usable light; a light
 * points along its object's forward axis.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {
namespace {
std::vector<Light*>& List() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

Light::Light() { List().push_back(this); }
Light::~Light() { std::erase(List(), this); }

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::Main() {
  // The earliest constructed usable light wins, whatever its intensity; disabling it hands the
  // role to the next.
  for (Light* l : List())
    if (l->isActiveAndEnabled() && !l->IsDestroying()) return l;
  return nullptr;
}

void Light::Register() {
  ComponentRegistry::Register<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
}

}  // namespace engine
