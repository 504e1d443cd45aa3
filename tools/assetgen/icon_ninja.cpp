#include "icon_art.h"
namespace assetgen {
void AddNinjaIcons(IconDesigns& designs) {}
}
