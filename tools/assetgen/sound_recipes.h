#pragma once

#include <string_view>

#include "sound_synth.h"

namespace assetgen::sound {

// How one of the game's clips is made, by the role the scene gives it (the name of the field that
// holds the clip, such as "rollClip").
struct Recipe {
  bool loop;  // played looping: its last sample leads seamlessly into its first
  Samples (*render)();
};

// Null for a role without a design of its own.
const Recipe* RecipeFor(std::string_view role);

// A neutral soft blip for a clip the scene names that has no design yet, so that it still sounds.
Samples RenderPlaceholder();

}  // namespace assetgen::sound
