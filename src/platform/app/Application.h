// Application: facts about the running program that the game asks the engine: where its data
// lives, which platform and language it runs on, the frame rate it aims for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/math/Rect.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WebGLPlayer };

class Application {
 public:
  static int targetFrameRate() { return state_.targetFrameRate; }
  static void set_targetFrameRate(int fps) { state_.targetFrameRate = fps; }
  // The player's data folder (preferences, event logs).
  static const std::filesystem::path& persistentDataPath() { return state_.persistentDataPath; }
  // The packaged data folder and its read-only files folder.
  static const std::filesystem::path& dataPath() { return state_.dataPath; }
  static std::filesystem::path streamingAssetsPath() { return state_.dataPath / "StreamingAssets"; }
  static RuntimePlatform platform();
  // The device language by name: "English", "ChineseSimplified", "ChineseTraditional", "Chinese",
  // "Japanese", "Russian", "Portuguese", "Vietnamese", ..., or "Unknown".
  static const std::string& systemLanguage() { return state_.systemLanguage; }
  static bool isHeadless() { return state_.headless; }
  static void Quit() { state_.quitRequested = true; }
  static bool quitRequested() { return state_.quitRequested; }

  // Engine side.
  struct State {
    int targetFrameRate = -1;
    std::filesystem::path persistentDataPath;
    std::filesystem::path dataPath;
    std::string systemLanguage = "English";
    bool headless = true;
    bool quitRequested = false;
  };
  static State& MutableState() { return state_; }
  // The language named by a POSIX locale such as "zh_CN.UTF-8".
  static std::string LanguageFromLocale(const std::string& locale);

 private:
  static State state_;
};

inline Application::State Application::state_{};

class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static int width() { return state_.width; }
  static int height() { return state_.height; }
  static int sleepTimeout() { return state_.sleepTimeout; }
  static void set_sleepTimeout(int timeout) { state_.sleepTimeout = timeout; }
  // The part of the screen clear of notches and rounded corners, in pixels from the bottom left.
  // Desktop windows have none of those: the whole screen, unless a test or device sets one.
  static Rect safeArea() {
    return state_.safeArea ? *state_.safeArea : Rect(0, 0, static_cast<float>(state_.width), static_cast<float>(state_.height));
  }
  static void set_safeArea(const Rect& area) { state_.safeArea = area; }
  static void ClearSafeArea() { state_.safeArea.reset(); }

  struct State {
    int width = 540;
    int height = 960;
    int sleepTimeout = -2;  // the system setting
    std::optional<Rect> safeArea;  // none: the whole screen
  };
  static State& MutableState() { return state_; }

 private:
  static State state_;
};

inline Screen::State Screen::state_{};

}  // namespace engine
