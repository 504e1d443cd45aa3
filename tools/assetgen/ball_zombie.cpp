#include "ball_designs.h"
namespace assetgen {
void AddZombieDesigns(BallDesigns& designs) {}
}
