// Window: the SDL2 window with its OpenGL ES 3.0 context. It feeds SDL's pointer, touch and key
// events to Input (pixels, origin bottom-left, in drawable pixels so high-DPI screens map 1:1)
// and keeps Screen's size at the drawable size as the window is resized.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct WindowDesc {
  int width = 540;  // logical size; a high-DPI screen may give more drawable pixels
  int height = 960;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  std::string title = "Charm Walk";
};

class Window {
 public:
  // Null with error when no window or no GL ES 3.0 context can be made.
  static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string& error);
  // Before any other thread starts (the environment is not safe to change beside them): sets what
  // the window's libraries read from it. The engine takes no typed text, so X's input method
  // need not parse the keyboard's compose table (some 10 ms of the start); a compose file the
  // user named is kept.
  static void PrepareEnvironment();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events; false once the user closed the window.
  bool PollEvents();
  void Swap();
  // Sets Screen's size to the drawable size again (after something reset it).
  void SyncScreen() { UpdateSize(); }

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  bool vsync() const { return vsync_; }
  // "OpenGL ES 3.0 Mesa 22.3.6" and the like.
  const std::string& glVersion() const { return glVersion_; }

 private:
  Window() = default;
  void UpdateSize();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per window unit
  bool vsync_ = false;
  std::string glVersion_;
};

}  // namespace engine
