/*
 * Static calls to quit the application and to ask whether it is quitting.
 */
#pragma once

namespace engine {

class Application {
 public:
  static void Quit();
  static bool isQuitting();
};

}  // namespace engine
