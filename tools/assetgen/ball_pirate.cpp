#include "ball_designs.h"
namespace assetgen {
void AddPirateDesigns(BallDesigns& designs) {}
}
