#include "services/icloud.h"

namespace rolvex {

void ICloud::Save(const std::string& data) {
  // Nothing to do: the platforms this game ships on keep their cloud copy in the game-services snapshot.
}

}  // namespace rolvex
