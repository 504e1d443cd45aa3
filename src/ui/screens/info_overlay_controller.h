#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "ui/screens/overlay_view_presenters.h"

namespace rolvex {

// The info overlay of the main menu, part of the menu scene: the version text and the links to the
// social page, the maker's other games and the game's web site.
class InfoOverlayController : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  InfoOverlayViewPresenter* GetViewPresenter() const { return infoOverlayViewPresenter.get(); }

  void FanPage();
  // A tap on the shade around the window closes it, as the info button does.
  void Close();
  void MoreGames();
  void Website();

  // The links, from the build settings: the maker's other games on this platform, the edition's site.
  static std::string MoreGamesUrl();
  static std::string WebsiteUrl(bool classic);

 private:
  void Select();

  engine::Ref<InfoOverlayViewPresenter> infoOverlayViewPresenter;
  std::uint64_t fanPageId_ = 0, moreGamesId_ = 0, websiteId_ = 0, shadeId_ = 0;
  engine::Ref<ButtonViewPresenter> shade_;
};

}  // namespace rolvex
