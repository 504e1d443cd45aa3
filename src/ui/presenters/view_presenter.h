#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace engine::ui {
class CanvasGroup;
}

namespace rolvex {

class ViewPresenter;

// Presenter events name the presenter that raised them.
using PresenterEvent = engine::Event<ViewPresenter*, const engine::EventArgs&>;

// Base of every presenter: a component on a UI object that knows how to show and hide it.
class ViewPresenter : public engine::Component {
 public:
  virtual void Show(bool show) { _isVisible = show; }
  bool IsVisible() const { return _isVisible; }
  // The name of the presenter's object (the screen name navigation reports).
  std::string GetName() const { return name(); }

 protected:
  // The fade-group rule of the element presenters: shown, the group is opaque and catches input as
  // it did when the presenter was made; hidden, it is transparent and lets input through.
  static void ShowGroup(engine::ui::CanvasGroup* group, bool blocksRaycastsAtCreation, bool show);
  // The group on the object or its nearest ancestor that has one.
  static engine::ui::CanvasGroup* FindGroupInParents(engine::GameObject& object);
  // Panel presenters show their elements through this, so optional elements a panel file leaves
  // out are skipped.
  template <class P>
  static void ShowIfPresent(const engine::Ref<P>& element, bool show) {
    if (P* p = element.get()) p->Show(show);
  }

  bool _isVisible = true;
};

}  // namespace rolvex
