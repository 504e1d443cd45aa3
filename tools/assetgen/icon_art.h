#pragma once

// Prize icon painters, keyed by the picture's file name, each belonging to a family that gives
// its members a shared frame: nature and trophies as plain stickers, space objects in a round
// window, zombie gear on a grimy splat, ninja gear on a red brush circle.

#include <functional>
#include <map>
#include <string>

#include "ball_sphere.h"
#include "icon_paint.h"

namespace assetgen {

enum class IconFamily { Nature, Space, Zombie, Ninja, Trophy };

struct IconDesign {
  IconFamily family = IconFamily::Nature;
  std::function<Image()> paint;  // 256 x 256 art, transparent around it
};
using IconDesigns = std::map<std::string, IconDesign>;

void AddNatureIcons(IconDesigns& designs);
void AddSpaceIcons(IconDesigns& designs);
void AddZombieIcons(IconDesigns& designs);
void AddNinjaIcons(IconDesigns& designs);

const IconDesigns& AllIconDesigns();
// The finished icon: the art in its family's frame, with the sticker edge.
Image FinishIcon(IconFamily family, const Image& art);
// The icon for a file name; a name without a painter gets a gift box in the family of `folder`.
Image MakePrizeIcon(const std::string& fileName, const std::string& folder);

}  // namespace assetgen
