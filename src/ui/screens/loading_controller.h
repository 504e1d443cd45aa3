#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "ui/presenters/loading_view_presenter.h"

namespace rolvex {

// The loading overlay of every scene change, in the start scene. While it shows, its dots light up
// one by one on real time (so the cycle runs on while the game is frozen), then the down arrow,
// then all fall back to half opacity.
class LoadingController : public engine::Component {
 public:
  static LoadingController* instance();

  float cycleTime = 0.3f;  // seconds per tick; the start scene may set it ("loadingCycleTime")

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowLoading(bool show);
  bool isShowing() const;
  int index() const { return _index; }
  LoadingViewPresenter* viewPresenter() const { return _loadingViewPresenter.get(); }

 private:
  static float Now();

  static LoadingController* _instance;
  engine::Ref<LoadingViewPresenter> _loadingViewPresenter;
  float _time = 0.0f;
  int _index = 0;
  bool showing_ = true;  // the overlay is up from start-up until the first scene change ends
};

}  // namespace rolvex
