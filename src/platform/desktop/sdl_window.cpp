/*
 * Wraps one SDL2 window and its OpenGL context and turns SDL's event queue into engine input. Open
 * comes first, then StartControllers, which does nothing without a window; after that the game
 * calls PumpEvents and Swap as its frames go by. PumpEvents drains the queue, passes pointer
 * positions through ToScreen, and then lets UpdateTouch and UpdateController poll the state that
 * events do not carry. The full-screen flag ties ToggleFullscreen to the size bookkeeping in
 * PumpEvents, and the controller handle is shared by StartControllers, the device events and both
 * update steps.
 */
#include "platform/desktop/sdl_window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <spdlog/spdlog.h>
#include <stb_image.h>

namespace platform {

namespace {

// Letters and digits are mapped by offset, which relies on the engine's codes running in the same
// unbroken order as SDL's: SDLK_c lies 2 past SDLK_a, so it becomes KeyCode::A + 2. Other keys
// need a case of their own; without one they give None, which PumpEvents drops.
engine::KeyCode MapKey(SDL_Keycode key) {
  using engine::KeyCode;
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  switch (key) {
    case SDLK_ESCAPE:
    // The platform's Back key acts as Escape, so both reach the game as the same key.
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_F12: return KeyCode::F12;
    default: return KeyCode::None;
  }
}

void SetIcon(SDL_Window* window, const std::string& file) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image deliver RGBA whatever the file holds, which is what the 32-bit
  // depth and the w * 4 row length below rely on.
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    spdlog::warn("The window's icon {} cannot be read", file);
    return;
  }
  // The surface borrows the pixels instead of copying them, so they must outlive it and are freed
  // last. SDL keeps its own copy of the icon, so both can go once it is set.
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  stbi_image_free(pixels);
}

// SDL counts left, middle, right, while the engine's numbers put right before middle, so the cases
// are spelled out. Extra buttons give -1, which the caller skips.
int MapButton(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// Teardown runs from dependent to owner: the controller closes before its subsystem quits, and the
// context goes before the window it was made for.
SdlWindow::~SdlWindow() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A repeated call returns early. When the subsystem fails to start, the flag stays false, so a
// later call tries again.
void SdlWindow::StartControllers() {
  if (controllersStarted_ || !window_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    spdlog::info("No game controllers: {}", SDL_GetError());
    return;
  }
  controllersStarted_ = true;
  // Stops at the first controller that opens; one that fails to open leaves the pointer null and
  // the search goes on.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
}

bool SdlWindow::Open(const Options& options) {
  options_ = options;
  // Read by SDL when the window is made; a value the player set in the environment stays.
  if (!options.appId.empty()) {
    // The final 0 tells setenv not to overwrite a value that is already there.
    setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    spdlog::error("No display for the game window: {}", SDL_GetError());
    return false;
  }
  // The attributes have to be set before the window is created, because SDL picks the window's
  // pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    spdlog::error("The game window cannot be made: {}", SDL_GetError());
    return false;
  }
  // Stored before the switch to full screen below, so the requested size is already there to come
  // back to.
  windowedSize_ = {options.width, options.height};
  if (!options.iconFile.empty()) SetIcon(window_, options.iconFile);
  if (options.fullscreen) ToggleFullscreen();
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    spdlog::error("No OpenGL 3.3 context for the game window: {}", SDL_GetError());
    return false;
  }
  // SDL_GL_SetSwapInterval acts on the current context, so this has to follow the context's
  // creation. It returns 0 on success; a refusal leaves the flag false but does not fail Open.
  swapInterval_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  // Interval 0 is asked for explicitly, since a driver's default may be to wait for the refresh.
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  if (options.vsync && !swapInterval_) spdlog::info("Vertical sync is not available: {}", SDL_GetError());
  return true;
}

// Moves a window point into the game area, scales it and flips y from top-down to bottom-up. With
// area (0, 0, 640, 960) and a 320x480 screen, (160, 240) becomes x = 160 * 320 / 640 = 80 and y =
// (960 - 240) * 480 / 960 = 360. An unset area falls back to the whole window, and an empty window
// gives the origin. Points on the letterbox bars are not clamped, so they land outside the screen.
glm::vec2 SdlWindow::ToScreen(glm::vec2 p, glm::ivec2 screen) const {
  glm::vec4 a = area_;
  if (a.z <= 0 || a.w <= 0) {
    const glm::ivec2 w = size();
    a = glm::vec4(0, 0, w.x, w.y);
  }
  if (a.z <= 0 || a.w <= 0) return glm::vec2(0.0f);
  return {(p.x - a.x) * screen.x / a.z, (a.y + a.w - p.y) * screen.y / a.w};
}

// Tries the full width first and falls back to the full height when that is too tall. For
// 1920x1080 and an aspect of 2/3, the width would need a height of 2880, so h becomes 1080, w
// becomes 720, and the bars put x at 600 and y at 0. A non-positive size or aspect returns the
// outer size unchanged, which also avoids dividing by zero.
glm::ivec4 SdlWindow::Letterbox(glm::ivec2 outer, float aspect) {
  if (outer.x <= 0 || outer.y <= 0 || aspect <= 0) return {0, 0, outer.x, outer.y};
  int w = outer.x, h = static_cast<int>(std::lround(outer.x / aspect));
  if (h > outer.y) {
    h = outer.y;
    w = static_cast<int>(std::lround(outer.y * aspect));
  }
  return {(outer.x - w) / 2, (outer.y - h) / 2, w, h};
}

bool SdlWindow::PumpEvents(engine::InputState& input, glm::ivec2 screenSize) {
  bool open = true;
  SDL_Event e;
  // The queue is drained even after a close request, so key and button releases behind it still
  // reach the input.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        // Full screen takes the desktop's size; the size to come back to is the one before it.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_)
          windowedSize_ = {e.window.data1, e.window.data2};
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        if (down && !e.key.repeat) {
          // F11 and F12 are handled here and still passed on to the engine below. Ignoring repeats
          // keeps a held F11 from flipping the mode back and forth.
          if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
          if (e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
        }
        const engine::KeyCode key = MapKey(e.key.keysym.sym);
        // Auto-repeat is filtered out so a held key counts as one press; releases pass through.
        if (key != engine::KeyCode::None && !(down && e.key.repeat)) input.KeyEvent(key, down);
        break;
      }
      case SDL_MOUSEMOTION: {
        const glm::vec2 p = ToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, screenSize);
        input.MouseMove(p);
        if (options_.touchMode) finger_.Move(p);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const glm::vec2 p = ToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, screenSize);
        // The position is updated before the button, so the click is registered where it happened
        // even without a preceding motion event.
        input.MouseMove(p);
        const int button = MapButton(e.button.button);
        if (button >= 0) input.MouseButtonEvent(button, e.type == SDL_MOUSEBUTTONDOWN);
        // Only an emulated phone has a finger; a desktop reads the mouse itself.
        if (options_.touchMode && button == 0 && e.type == SDL_MOUSEBUTTONDOWN) finger_.Press(p);
        if (options_.touchMode && button == 0 && e.type == SDL_MOUSEBUTTONUP) finger_.Release(p);
        break;
      }
      case SDL_MOUSEWHEEL:
        input.MouseWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, as SDL_GameControllerOpen expects; for a
        // removed one it is an instance id, hence the different comparison below. A second
        // controller is ignored while one is open.
        if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
          SDL_GameControllerClose(controller_);
          controller_ = nullptr;
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const engine::KeyCode key = ControllerKeys::KeyForButton(e.cbutton.button);
        if (key != engine::KeyCode::None) input.KeyEvent(key, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      default: break;
    }
  }
  // Runs after the loop, once per call, because MouseFinger folds all of the frame's presses,
  // moves and releases into a single touch and then clears its flags.
  if (options_.touchMode) UpdateTouch(input);
  UpdateController(input);
  return open;
}

void SdlWindow::UpdateTouch(engine::InputState& input) {
  std::vector<engine::Touch> touches;
  if (auto touch = finger_.NextFrame()) touches.push_back(*touch);
  input.SetTouches(std::move(touches));

  // The device's sideways tilt: the arrow keys lean it gradually, a controller's stick directly.
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  // The lean changes per call, not by elapsed time: from level, a held arrow reaches full tilt in
  // 30 calls. On release the tilt shrinks to 85% per call, and with both arrows held, right wins.
  const float step = 1.0f / 30.0f;
  if (keys[SDL_SCANCODE_RIGHT]) keyTilt_ = std::min(1.0f, keyTilt_ + step);
  else if (keys[SDL_SCANCODE_LEFT]) keyTilt_ = std::max(-1.0f, keyTilt_ - step);
  else keyTilt_ *= 0.85f;
  float tilt = keyTilt_;
  if (controller_) {
    const float stick = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    // A dead zone hides the small drift of a resting stick: a raw 3000 is about 0.09 and leaves
    // the keys' tilt in place, while 16384 is about 0.5 and replaces it.
    if (std::abs(stick) > 0.1f) tilt = stick;
  }
  input.SetAcceleration({tilt, -1.0f, 0.0f});
}

void SdlWindow::UpdateController(engine::InputState& input) {
  // Without a controller the axes read as zero, so unplugging one mid-push returns its sticks to
  // centre instead of leaving the last value standing. The minus on the y axes is there because
  // SDL counts downward as positive.
  auto axis = [&](SDL_GameControllerAxis a) { return controller_ ? SDL_GameControllerGetAxis(controller_, a) / 32767.0f : 0.0f; };
  // An emulated phone's left stick tilts the device instead (see UpdateTouch).
  if (!options_.touchMode) controllerKeys_.Stick({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)}, input);
  // The right trigger pushes like the stick straight up, for a controller whose stick is worn.
  glm::vec2 right(axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY));
  right.y = std::max(right.y, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  input.SetRightStick(right);
}

// Needs the context to be current on the calling thread, as glGetString reads from it. The
// renderer's name is searched for parts of known CPU renderers' names; a missing name counts as
// hardware.
bool SdlWindow::isSoftwareRenderer() const {
  if (!context_) return false;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  for (const char* software : {"llvmpipe", "softpipe", "Software", "swrast"})
    if (renderer.find(software) != std::string::npos) return true;
  return false;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::hasVsync() const {
  // A CPU renderer draws into a virtual display's memory: the swap accepts an interval but no
  // display refresh ever holds it back.
  return swapInterval_ && !isSoftwareRenderer();
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // A window whose display cannot be found gives a negative index, and the first display is asked
  // instead.
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

glm::ivec2 SdlWindow::size() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void SdlWindow::ToggleFullscreen() {
  if (!window_) return;
  // The flag flips before SDL is told, so the size event that follows a switch to full screen
  // finds it set and leaves windowedSize_ alone.
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Reading clears the request, so several presses of F12 between two calls yield one screenshot.
bool SdlWindow::TakeScreenshotRequest() {
  const bool requested = screenshotRequested_;
  screenshotRequested_ = false;
  return requested;
}

// Button ids are the positions in `buttons`, so the id SDL reports is the index to return. A lone
// button gets both flags and answers Return as well as Escape. The entries point into the caller's
// strings, which stay alive while the box is shown.
int SdlWindow::AskMessage(const std::string& title, const std::string& body, const std::vector<std::string>& buttons,
                          SdlWindow* parent) {
  std::vector<SDL_MessageBoxButtonData> data;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
  }
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, parent ? parent->window_ : nullptr, title.c_str(),
                               body.c_str(), static_cast<int>(data.size()), data.data(), nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    spdlog::warn("A message box cannot be shown: {}", SDL_GetError());
    return -1;
  }
  return pressed;
}

// SDL allows this call before it is initialised, so it also works when Open could not start the
// video subsystem.
void SdlWindow::ShowError(const std::string& title, const std::string& body) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), body.c_str(), nullptr) != 0)
    spdlog::debug("No error box: {}", SDL_GetError());
}

}  // namespace platform
