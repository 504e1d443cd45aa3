// A screen panel file: the XML loader with every element type the game registers.
#include <cstddef>
#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/ui/panel.h"
#include "gameplay/hud_presenters.h"
#include "ui/presenters/presenter_registry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  rolvex::RegisterPresenters();
  rolvex::RegisterHudPresenters();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::ui::PanelAsset::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "UI/Fuzz");
  return 0;
}
