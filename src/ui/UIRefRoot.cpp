/*
 * Registers the component type and exposes its asset list to the serializer.
 */
#include "ui/UIRefRoot.h"

#include "platform/serialize/ComponentRegistry.h"

namespace cw {

void UIRefRoot::Register() { engine::ComponentRegistry::Register<UIRefRoot>("UIRefRoot").Field("Objects", &UIRefRoot::Objects); }

}  // namespace cw
