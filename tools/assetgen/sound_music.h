#pragma once

#include "sound_synth.h"

namespace assetgen::sound {

// The quiet music loops: a slow, warm one for the menus and a lighter, livelier one under play.
// Both loop seamlessly and peak far below the effects, which they sit under.
Samples MenuMusic();
Samples GameMusic();

}  // namespace assetgen::sound
