#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/panel.h"

namespace rolvex {

class BallManager;
class HudViewPresenter;

// Screen controller of the HUD: loads its panel for the in-game hub and follows each game scene
// that loads beside it (score label, theme colour). Its buttons ask the hub, which listens to the
// two request events, to open the pause and games-played menus.
class HudController : public engine::Component {
 public:
  static HudController* instance() { return _instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  HudViewPresenter* GetViewPresenter() const { return presenter_.get(); }

  // The score label's colour for a table theme.
  static glm::vec4 ThemeColor(const std::string& theme);

  // Each game scene that has loaded: the hub forwards the loader's MainGameLoaded.
  void OnMainGameLoaded();

  engine::Event<const engine::EventArgs&> PauseRequested;
  engine::Event<const engine::EventArgs&> GamesPlayedRequested;

 private:
  void OnRegisteredScore();
  void OnGamesPlayedClicked();
  void OnPauseClicked();
  void StopListeningToGame();

  static inline engine::Ref<HudController> _instance;

  engine::Ref<HudViewPresenter> presenter_;
  engine::Ref<BallManager> ballManager_;
  engine::Event<const engine::EventArgs&>::HandlerId registeredScoreId_ = 0;
  std::uint64_t gpClickedId_ = 0;
  std::uint64_t pauseClickedId_ = 0;
};

}  // namespace rolvex
