#pragma once

#include <array>

#include "engine/object.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// One lit digit of the scoreboard: ten pictures, at most one of them shown.
class ScoreboardDigitViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> Image_0, Image_1, Image_2, Image_3, Image_4, Image_5, Image_6, Image_7, Image_8,
      Image_9;

  void Show(bool show) override;
  // A digit outside 0 ... 9 does nothing.
  void ShowDigit(int digit, bool show);
  // The digit whose picture is shown, or -1 when none is (the lowest when several are).
  int ShownDigit() const;

 private:
  std::array<ImageViewPresenter*, 10> Images() const;
};

// The whole scoreboard: five score digits, the multiplier and two balls-left digits. Its own Show
// only records the flag: the scoreboard lights its digits one by one.
class ScoreboardViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ScoreboardDigitViewPresenter> DigitScoreTenThousands, DigitScoreThousands, DigitScoreHundreds,
      DigitScoreTens, DigitScoreOnes, DigitMultiplier, DigitBallsLeftTens, DigitBallsLeftOnes;

  // What the lit digits read, or -1 while one of them is dark.
  int ShownScore() const;
  int ShownBallsLeft() const;
};

}  // namespace rolvex
