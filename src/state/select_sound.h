#pragma once

#include "engine/event.h"

namespace rolvex {

// Every menu action starts with the select sound. Code below the flow layer asks for it here; the
// application flow, which owns the clip and the audio source, answers the request.
class SelectSound {
 public:
  static void Play() { Requested.Invoke(engine::EventArgs::Empty); }

  static inline engine::Event<const engine::EventArgs&> Requested;
};

}  // namespace rolvex
