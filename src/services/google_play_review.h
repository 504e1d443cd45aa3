#pragma once

#include "engine/component.h"
#include "engine/routine.h"

namespace rolvex {

// Asks the platform's in-app review service for its rating dialog: a review flow is requested and,
// when that succeeds, launched. Whether anything shows is the platform's decision; on a device
// without the service nothing happens.
class GooglePlayReview : public engine::Component {
 public:
  void InAppReview();

 private:
  engine::Routine ReviewRoutine();
};

}  // namespace rolvex
