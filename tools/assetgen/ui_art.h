#pragma once

// The pictures of the menus, the HUD and the loading overlay: one kit in the default table's look
// (deep purple, gold trims, magenta and cyan neon). Sizes are the pixels the panels lay them out
// at. Cut-out sprites have straight alpha, are transparent outside their shape and carry their
// edge colour into the transparent pixels around it, so filtering shows no dark fringe.

#include <glm/glm.hpp>

#include "image.h"

namespace assetgen::ui {

// Full-screen 640 x 960 pictures.
Image LoadingBackground(bool anniversary);
Image MenuBackground();
Image TestAdBackground();

// The loading overlay's parts.
Image Spark();                   // 32 x 32, white, tinted by the emitter
Image Blocker(bool top);         // 640 x 96 bar, opaque on the screen's edge side
Image Logo(int width, int height, bool anniversary);  // "ROLVEX", with "ANNIVERSARY" under it
Image Dot();                     // 20 x 20, white, tinted by the overlay
Image DownArrow();               // 44 x 44
Image Device();                  // 110 x 160 phone silhouette

// HUD.
enum class RoundIcon { Pause, Trophy, Close };
Image RoundButton(int size, RoundIcon icon);
Image ScorePlate();              // 320 x 64

// Menu kit.
enum class ButtonColour { Green, Purple, Gold };
Image PillButton(int width, int height, ButtonColour colour);
Image Panel();                   // 480 x 600, 9-slice with a 48 px border
Image PanelHeader();             // 480 x 96 ribbon
Image Ticket();                  // 96 x 64
Image Star();                    // 64 x 64
Image Toggle(bool on);           // 120 x 64
Image SliderTrack();             // 400 x 24
Image SliderKnob();              // 56 x 56

// Copies the colour of each shape's edge into the fully transparent pixels around it, a few
// pixels deep, so a filtered or scaled sprite blends toward its own colour instead of the fill.
void BleedEdges(Image& image, int passes = 4);

}  // namespace assetgen::ui
