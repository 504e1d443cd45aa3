#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input.h"
#include "platform/desktop/controller_keys.h"
#include "platform/desktop/mouse_finger.h"

struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;

namespace platform {

// The game's window on the desktop: an SDL2 window with an OpenGL 3.3 core context, turning the
// desktop's mouse, keys and game controller into the engine's input. For an emulated phone the
// mouse acts as a finger and the arrow keys or a controller's stick tilt the device.
class SdlWindow {
 public:
  struct Options {
    std::string title = "Rolvex Anniversary";
    int width = 640, height = 960;
    bool vsync = true;
    bool resizable = true;
    bool touchMode = false;  // the mouse is a finger (emulated phones)
    bool hidden = false;     // for screenshots under a virtual display
    bool fullscreen = false;  // open full screen; width and height are then the size to leave it at
    std::string iconFile;     // a PNG for the window's icon; empty: the desktop's default
    // The desktop's name for the program (its menu entry's id), by which the desktop matches the
    // window to the entry's icon and name; empty: the program's file name.
    std::string appId;
  };

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False (and logged) when no window or context can be made.
  bool Open(const Options& options);
  // Looks for game controllers, from then on as they come and go. Called once the first frame is
  // on screen: the scan of the input devices (and its loading of libraries and starting of a
  // thread, which wait for any library being loaded) is nothing the first frame needs.
  void StartControllers();
  // Feeds this frame's events into `input`, mapping window pixels onto a game screen of
  // `screenSize` pixels (origin bottom-left). False once the window has been closed.
  bool PumpEvents(engine::InputState& input, glm::ivec2 screenSize);
  void Swap();
  glm::ivec2 size() const;          // window, in screen coordinates
  glm::ivec2 drawableSize() const;  // framebuffer pixels
  void ToggleFullscreen();
  bool isFullscreen() const { return fullscreen_; }
  // The size the window has, or had before it went full screen: what a next start should open at.
  glm::ivec2 windowedSize() const { return windowedSize_; }
  // Where the game's picture sits in the window (window coordinates, origin top-left), so the
  // pointer maps onto the game screen when the window letterboxes it.
  void SetGameArea(glm::vec4 area) { area_ = area; }
  // The largest rectangle of `aspect` (width / height) centred in `outer` (x, y, w, h).
  static glm::ivec4 Letterbox(glm::ivec2 outer, float aspect);
  bool isGles() const { return false; }
  // The GL driver draws on the CPU (a virtual display, a machine without a GPU driver).
  bool isSoftwareRenderer() const;
  // Each swap waits for the display's refresh, so the frame rate holds itself.
  bool hasVsync() const;
  // The display's refresh rate in Hz; 0 when it does not say.
  int refreshRate() const;
  // F12 was pressed since the last call.
  bool TakeScreenshotRequest();

  // A native message box over the window with these buttons (the first is the default, the last
  // answers Escape); the index of the button pressed, or -1 when the box could not be shown.
  static int AskMessage(const std::string& title, const std::string& body, const std::vector<std::string>& buttons,
                        SdlWindow* parent);
  // An error box of its own, for a start that fails before the window opens: a game started from
  // the desktop's menu has no terminal to print to. Does nothing when no display is there.
  static void ShowError(const std::string& title, const std::string& body);

 private:
  void UpdateTouch(engine::InputState& input);
  void UpdateController(engine::InputState& input);
  glm::vec2 ToScreen(glm::vec2 windowPoint, glm::ivec2 screenSize) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SDL_GameController* controller_ = nullptr;
  bool controllersStarted_ = false;
  Options options_;
  bool screenshotRequested_ = false;
  bool swapInterval_ = false;  // the driver took a swap interval of 1
  bool fullscreen_ = false;
  glm::ivec2 windowedSize_{0};
  MouseFinger finger_;
  ControllerKeys controllerKeys_;
  float keyTilt_ = 0.0f;
  glm::vec4 area_{0.0f};
};

}  // namespace platform
