#pragma once

// Effect sprites (particles, shadow, trails, the planet ring) and the pictures of play shown over
// the table (bonus icons, scoreboard digits and panel, callouts). Particle sprites are white or
// grey with straight alpha so the particle colour tints them.

#include <string>

#include "image.h"

namespace assetgen {

// A particle sprite chosen by its file name ("confetti", "fire", "fire_blue", "explosion",
// "star", "ring"); any other name gets a soft round puff.
Image PaintParticle(const std::string& name);
Image PaintShadow();      // 128 x 128
Image PaintTrail(bool fruit);  // 64 x 256, fading along v
Image PaintSaturnRing();  // 512 x 64, u = angle, v = radius

enum class BonusKind { Multiplier, Ball, Tickets };
// 256 x 256 glossy badge; `tickets` is the number the tickets badge shows.
Image PaintBonusIcon(BonusKind kind, int tickets);

// 64 x 96 seven-segment digit; `digit` outside 0..9 shows only the unlit segments.
Image PaintScoreDigit(int digit);
Image PaintScorePanel(int width, int height);  // a framed plate with a dark recess for the digits

// 512 x 256 callout lettering; `style` picks the colours and decoration.
enum class CalloutStyle { Bonus, Tickets, Score, Fire, BlueFire, Perfect };
Image PaintCallout(const std::string& text, CalloutStyle style);

}  // namespace assetgen
