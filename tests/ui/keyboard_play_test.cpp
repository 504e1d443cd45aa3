// A whole round with the keyboard alone, as a player without a mouse (or with a controller, whose
// pad and buttons arrive as these keys) plays it: from the main menu into a game and back.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/focus_navigator.h"
#include "flow/fe.h"
#include "flow/load_manager.h"
#include "state/game_state_manager.h"
#include "support/game_fixture.h"

namespace {

using rolvex::GAME_STATE;
using rolvex::GameStateManager;

class KeyboardPlay : public testing_support::GameFixture {
 protected:
  void Press(engine::KeyCode key) {
    engine::Input::state().KeyEvent(key, true);
    Frames(1);
    engine::Input::state().KeyEvent(key, false);
    Frames(1);
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  std::string Focused() {
    auto& navigator = engine::ui::FocusNavigator::Get();
    engine::GameObject* f = navigator.focused();
    return f && navigator.isShown() ? f->name() : "";
  }
  // Moves the focus with the arrows until it is on `name`: down first, then across and up, as a
  // player looks for a button; false when no arrow gets there.
  bool FocusOn(const std::string& name) {
    for (engine::KeyCode key : {engine::KeyCode::DownArrow, engine::KeyCode::RightArrow, engine::KeyCode::UpArrow,
                                engine::KeyCode::LeftArrow, engine::KeyCode::DownArrow}) {
      for (int i = 0; i < 12 && Focused() != name; ++i) {
        const std::string before = Focused();
        Press(key);
        if (Focused() == before && !before.empty()) break;
      }
      if (Focused() == name) return true;
    }
    return false;
  }
  bool Settled(GAME_STATE state) {
    return GameStateManager::GetGameState() == state && !rolvex::LoadManager::instance()->isLoading;
  }
};

// In a game and back to the menus with the keys alone: Escape pauses, the arrows find the main-menu
// button, Enter takes the player there (answering a question on the way with Enter too), and the
// menus answer the keys again.
TEST_F(KeyboardPlay, FromAGameBackToTheMenusWithTheKeysAlone) {
  ASSERT_TRUE(RunUntil([&] { return Settled(GAME_STATE::FE); }));
  rolvex::FE::Play();
  ASSERT_TRUE(RunUntil([&] { return Settled(GAME_STATE::GAME); })) << "no game started";
  Frames(30);
  EXPECT_EQ(Focused(), "") << "no focus over a game in play";
  Press(engine::KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "") << "the arrows are the game's in play";

  Press(engine::KeyCode::Escape);
  ASSERT_TRUE(RunUntil([&] { return GameStateManager::GetGameState() == GAME_STATE::PAUSE; }));
  ASSERT_TRUE(RunUntil([&] { return !Focused().empty(); }, 120)) << "the pause menu shows no focus";
  ASSERT_TRUE(FocusOn("MainMenuButton")) << "focused: " << Focused();
  Press(engine::KeyCode::Return);
  // Leaving a game may ask first; Enter answers on the question's focused button.
  for (int i = 0; i < 3 && !Settled(GAME_STATE::FE); ++i) {
    RunUntil([&] { return Settled(GAME_STATE::FE) || (!Focused().empty() && Focused() != "MainMenuButton"); }, 300);
    if (!Settled(GAME_STATE::FE) && !Focused().empty()) Press(engine::KeyCode::Return);
  }
  ASSERT_TRUE(RunUntil([&] { return Settled(GAME_STATE::FE); })) << "not back in the menus";
}

}  // namespace
