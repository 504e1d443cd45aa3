#pragma once

#include "engine/component.h"

namespace rolvex {

// The loading overlay of every scene change, in the start scene.
class LoadingController : public engine::Component {
 public:
  static LoadingController* instance();

  void Awake() override;
  void OnDestroy() override;

  void ShowLoading(bool show);
  bool isShowing() const { return showing_; }

 private:
  static LoadingController* _instance;
  bool showing_ = false;
};

}  // namespace rolvex
