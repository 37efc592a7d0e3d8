/*
 * Opens an SDL window with an OpenGL ES 3 context, publishes its size and pumps its events. Create
 * depends on its order: hints come before video starts, attributes before the window, and the
 * window before its context. PollEvents handles quit and window events itself and passes the
 * others to the input translator. UpdateSize gives Screen and the translator the same drawable
 * size, so pointer positions and layout share one pixel space.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>
#include <GLES3/gl3.h>

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/window/SdlInputTranslator.h"

namespace engine {

// The handles stay null until Create fills them, and the destructor deletes only those that were
// filled.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool quit = false;
  SdlInputTranslator input;
};

namespace {

// Must run before SDL_CreateWindow, because SDL chooses the window's pixel format from these
// values.
void SetEsAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

// The final 0 keeps a value already set in the environment.
void Window::PrepareEnvironment() { setenv("XCOMPOSEFILE", "/dev/null", 0); }

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, std::string& error) {
  // The GL calls go straight to libGLESv2, which needs an EGL context rather than GLX.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  // Stops SDL from making touch events out of the mouse, which would report one click both as a
  // button and as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no video device (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  SetEsAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->impl_->window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      desc.width, desc.height, flags);
  if (!w->impl_->window) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) {
    error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
    return nullptr;  // the destructor closes the window
  }
  // glGetString answers only for a current context, so this comes before the version is read.
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  w->glVersion_ = version ? version : "";
  // Tests the start of the string: "OpenGL ES 3.2" passes, while a desktop version or the empty
  // string left by a null result is refused.
  if (w->glVersion_.rfind("OpenGL ES 3", 0) != 0) {
    error = "the GL context is not OpenGL ES 3 (" + w->glVersion_ + ")";
    return nullptr;
  }
  if (desc.vsync) {
    // Adaptive vsync where offered, else plain vsync; without either the frame cap paces frames.
    w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  w->UpdateSize();
  Log::Info("Window: " + std::to_string(w->drawableWidth_) + "x" + std::to_string(w->drawableHeight_) + ", " +
            w->glVersion_ + (w->vsync_ ? ", vsync" : ", no vsync"));
  return w;
}

Window::~Window() {
  if (!impl_) return;
  // The context goes before the window it was made for, and the video subsystem last.
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Runs once in Create and again on each size event, so that Screen and the input scales never lag
// behind the window.
void Window::UpdateSize() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  SDL_GL_GetDrawableSize(impl_->window, &drawableWidth_, &drawableHeight_);
  // Falls back to the window size, at least 1 by 1, so users of Screen can divide by it.
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
    drawableWidth_ = std::max(ww, 1);
    drawableHeight_ = std::max(wh, 1);
  }
  // Drawable pixels per window unit: a window 800 units wide with a 1600 pixel drawable gives 2. A
  // window of no size gives 1 instead of dividing by zero.
  scaleX_ = ww > 0 ? static_cast<float>(drawableWidth_) / ww : 1.0f;
  scaleY_ = wh > 0 ? static_cast<float>(drawableHeight_) / wh : 1.0f;
  Screen::State& s = Screen::MutableState();
  s.width = drawableWidth_;
  s.height = drawableHeight_;
  impl_->input.SetSize(drawableWidth_, drawableHeight_, scaleX_, scaleY_);
}

bool Window::PollEvents() {
  SDL_Event e;
  // Drains the whole queue in one call. The quit flag is never reset here, so once it is set later
  // calls return false too.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: impl_->quit = true; break;
      case SDL_WINDOWEVENT:
        // One resize can raise both events; UpdateSize just reads the current size again, so the
        // repeat changes nothing.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
        break;
      default: impl_->input.Feed(e); break;
    }
  }
  return !impl_->quit;
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

}  // namespace engine
