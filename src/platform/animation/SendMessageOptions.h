// SendMessageOptions: whether a message (an animation event) that nobody takes is an error.
#pragma once

namespace engine {

enum class SendMessageOptions { RequireReceiver = 0, DontRequireReceiver = 1 };

}  // namespace engine
