// The menu, HUD and loading overlay sprites, at the fixed paths the panels name.

#include "assets.h"
#include "ui_art.h"

namespace assetgen {

// Queues the interface sprites by pushing one entry of path, group and painter for each. Nothing
// is painted here: an entry holds a function that makes its image when called, so sizes and
// variants are fixed in the small lambdas.
void AddUiAssets(AssetList& list, const std::filesystem::path&) {
  using namespace ui;
  const std::string dir = "UI/Common/Sprites/";
  auto add = [&](const char* name, const char* group, std::function<Image()> make) {
    // The full path is built at once, so the stored entry keeps no reference to the local dir.
    // Unlike the add in AddThemeAssets, this one doesn't drop repeated paths, so names must stay
    // unique.
    list.push_back({dir + name, group, std::move(make)});
  };

  add("LoadingBackgroundAnniversary", "UI loading", [] { return LoadingBackground(true); });
  add("LoadingBackgroundClassic", "UI loading", [] { return LoadingBackground(false); });
  add("Spark", "UI loading", Spark);
  add("BlockerTop", "UI loading", [] { return Blocker(true); });
  add("BlockerBottom", "UI loading", [] { return Blocker(false); });
  add("LogoAnniversary", "UI loading", [] { return Logo(500, 250, true); });
  add("LogoClassic", "UI loading", [] { return Logo(500, 250, false); });
  add("Dot", "UI loading", Dot);
  add("DownArrow", "UI loading", DownArrow);
  add("Device", "UI loading", Device);

  add("ButtonPause", "UI HUD", [] { return RoundButton(96, RoundIcon::Pause); });
  add("ButtonGamesPlayed", "UI HUD", [] { return RoundButton(96, RoundIcon::Trophy); });
  add("ScorePlate", "UI HUD", ScorePlate);

  add("Panel", "UI kit", Panel);
  add("PanelHeader", "UI kit", PanelHeader);
  add("Button", "UI kit", [] { return PillButton(280, 88, ButtonColour::Green); });
  add("ButtonSecondary", "UI kit", [] { return PillButton(280, 88, ButtonColour::Purple); });
  add("ButtonSmall", "UI kit", [] { return PillButton(120, 72, ButtonColour::Gold); });
  add("ButtonClose", "UI kit", [] { return RoundButton(72, RoundIcon::Close); });
  add("Ticket", "UI kit", Ticket);
  add("Star", "UI kit", Star);
  add("Toggle_On", "UI kit", [] { return Toggle(true); });
  add("Toggle_Off", "UI kit", [] { return Toggle(false); });
  add("SliderTrack", "UI kit", SliderTrack);
  add("SliderKnob", "UI kit", SliderKnob);
  // The menu title is the anniversary logo painted afresh at 600 x 240, not a scaled copy of the
  // 500 x 250 one.
  add("Title", "UI kit", [] { return Logo(600, 240, true); });
  add("MenuBackground", "UI kit", MenuBackground);
  add("TestAdBackground", "UI kit", TestAdBackground);
}

}  // namespace assetgen
