/*
 * Maps digits to pictures and back. A digit presenter lights one of its ten images, and the
 * scoreboard presenter reads the lit images back as whole numbers, so what is on display can be
 * compared with what was meant.
 */
#include "gameplay/scoreboard_view_presenter.h"

#include <initializer_list>

namespace rolvex {

// The index in the array is the digit itself, which ShowDigit and ShownDigit rely on; an unset
// picture stays as null.
std::array<ImageViewPresenter*, 10> ScoreboardDigitViewPresenter::Images() const {
  return {Image_0.get(), Image_1.get(), Image_2.get(), Image_3.get(), Image_4.get(),
          Image_5.get(), Image_6.get(), Image_7.get(), Image_8.get(), Image_9.get()};
}

void ScoreboardDigitViewPresenter::Show(bool show) {
  _isVisible = show;
  for (ImageViewPresenter* image : Images()) {
    if (image) image->Show(show);
  }
}

// Leaves the other nine pictures and _isVisible alone, so callers changing a digit call
// Show(false) first.
void ScoreboardDigitViewPresenter::ShowDigit(int digit, bool show) {
  if (digit < 0 || digit > 9) return;
  if (ImageViewPresenter* image = Images()[static_cast<std::size_t>(digit)]) image->Show(show);
}

int ScoreboardDigitViewPresenter::ShownDigit() const {
  const auto images = Images();
  for (int d = 0; d < 10; ++d) {
    if (images[static_cast<std::size_t>(d)] && images[static_cast<std::size_t>(d)]->IsVisible()) return d;
  }
  return -1;
}

namespace {

// Takes the digits from the highest place down: 0, 1, 2, 4, 0 builds 1240. One missing or dark
// digit makes the whole reading -1, so a partly lit number is not mistaken for a smaller one.
int Reading(std::initializer_list<const ScoreboardDigitViewPresenter*> digits) {
  int value = 0;
  for (const ScoreboardDigitViewPresenter* digit : digits) {
    const int d = digit ? digit->ShownDigit() : -1;
    if (d < 0) return -1;
    value = value * 10 + d;
  }
  return value;
}

}  // namespace

int ScoreboardViewPresenter::ShownScore() const {
  return Reading({DigitScoreTenThousands.get(), DigitScoreThousands.get(), DigitScoreHundreds.get(),
                  DigitScoreTens.get(), DigitScoreOnes.get()});
}

int ScoreboardViewPresenter::ShownBallsLeft() const {
  return Reading({DigitBallsLeftTens.get(), DigitBallsLeftOnes.get()});
}

}  // namespace rolvex
