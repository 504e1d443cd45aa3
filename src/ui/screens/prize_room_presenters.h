#pragma once

namespace rolvex {

// Makes the prize room's presenters and its cell controller available to panel files.
// Safe to call more than once.
void RegisterPrizeRoomPresenters();

}  // namespace rolvex
