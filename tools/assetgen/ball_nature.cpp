#include "ball_designs.h"
namespace assetgen {
void AddNatureDesigns(BallDesigns& designs) {}
}
