#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "support/engine_fixture.h"

namespace testing_support {

// A loaded scene with one screen canvas, panels made from XML text, and a mouse to press with.
class UiFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene("UiTest", [this](engine::Scene&) { canvas = MakeCanvas("Canvas", 0); });
  }

  engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->AddComponent<engine::ui::RectTransform>();
    object->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
    return object;
  }

  // A copy of the panel written in `xml` under `parent` (the canvas when null); fails the test when
  // the text does not load.
  engine::GameObject* Panel(const std::string& xml, engine::GameObject* parent = nullptr) {
    auto asset = engine::ui::PanelAsset::FromBytes(xml, "Test/Panel");
    EXPECT_TRUE(asset->ok()) << asset->error();
    if (!asset->ok()) return nullptr;
    return asset->Instantiate(&(parent ? parent : canvas)->transform());
  }

  engine::InputState& input() { return engine().Service<engine::InputState>(); }

  // A mouse press and release at a screen position (pixels, origin bottom-left), a frame each.
  void Click(glm::vec2 at) {
    input().MouseMove(at);
    input().MouseButtonEvent(0, true);
    Frames(1);
    input().MouseButtonEvent(0, false);
    Frames(1);
  }
  // Presses at `from`, moves to `to` in steps, one frame each, and releases there.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 5) {
    input().MouseMove(from);
    input().MouseButtonEvent(0, true);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      input().MouseMove(from + (to - from) * (float(i) / float(steps)));
      Frames(1);
    }
    input().MouseButtonEvent(0, false);
    Frames(1);
  }

  engine::GameObject* canvas = nullptr;
};

}  // namespace testing_support
