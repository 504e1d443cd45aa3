#include "ball_designs.h"
namespace assetgen {
void AddNinjaDesigns(BallDesigns& designs) {}
}
