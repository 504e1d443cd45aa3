#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/rendering.h"

namespace engine::ui {

class PanelBuild;

// How one kind of component appears in panel files: its element name, its attributes and the
// operations that control notifications may be bound to.
class ComponentType {
 public:
  struct Field {
    std::string name;
    // At load: "" when the text is a valid value, else why not.
    std::function<std::string(const std::string& text)> check;
    // At instantiation: stores the value (references are resolved once the whole panel exists).
    std::function<void(Component& component, const std::string& text, PanelBuild& build)> apply;
    // The value names an object of the panel: checked at load against the panel's objects.
    bool isPath = false;
    bool isBinding = false;  // "[path:]Component.Operation"
  };
  struct Action {
    std::function<void(Component&)> call;
    std::function<void(Component&, float)> callWithFloat;  // for notifications carrying a value
  };

  std::string name;
  std::function<Component*(GameObject&)> create;
  std::function<Component*(GameObject&)> find;
  std::vector<Field> fields;
  std::map<std::string, Action> actions;

  const Field* FindField(const std::string& fieldName) const;
};

// The component kinds panel files may name. The engine's controls are always there; the game adds
// its presenters by name with Register.
class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  template <class T>
  class Builder;
  template <class T>
  Builder<T> Register(const std::string& name);

  const ComponentType* Find(const std::string& name) const;

 private:
  ComponentRegistry();
  std::map<std::string, std::unique_ptr<ComponentType>> types_;
};

// The work of making one copy of a panel: references between its objects are resolved after all
// of them exist, and problems are reported with the file and line they come from.
class PanelBuild {
 public:
  PanelBuild(std::string file, GameObject* root) : file_(std::move(file)), root_(root) {}

  GameObject* root() const { return root_; }
  void SetRoot(GameObject* root) { root_ = root; }
  // The object at a path of child names from the panel's root ("." is the root itself).
  GameObject* FindObject(const std::string& path) const;
  void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
  void RunDeferred();
  void Error(int line, const std::string& message) const;
  void SetLine(int line) { line_ = line; }
  int line() const { return line_; }

 private:
  std::string file_;
  GameObject* root_;
  int line_ = 0;
  std::vector<std::function<void()>> deferred_;
};

// Value texts of panel files.
namespace values {
std::string CheckFloat(const std::string& text);
float ParseFloat(const std::string& text);
std::string CheckBool(const std::string& text);
bool ParseBool(const std::string& text);
std::string CheckVec2(const std::string& text);
glm::vec2 ParseVec2(const std::string& text);
// "#RRGGBB", "#RRGGBBAA" or four numbers from 0 to 1.
std::string CheckColor(const std::string& text);
glm::vec4 ParseColor(const std::string& text);
std::vector<std::string> SplitList(const std::string& text);  // separated by spaces or commas
}  // namespace values

template <class T>
class ComponentRegistry::Builder {
 public:
  explicit Builder(ComponentType& type) : type_(type) {}

  Builder& Float(const std::string& name, float T::*member) {
    return Add(name, values::CheckFloat, [member](T& c, const std::string& t, PanelBuild&) { c.*member = values::ParseFloat(t); });
  }
  Builder& Int(const std::string& name, int T::*member) {
    return Add(name, values::CheckFloat, [member](T& c, const std::string& t, PanelBuild&) { c.*member = int(values::ParseFloat(t)); });
  }
  Builder& Bool(const std::string& name, bool T::*member) {
    return Add(name, values::CheckBool, [member](T& c, const std::string& t, PanelBuild&) { c.*member = values::ParseBool(t); });
  }
  Builder& String(const std::string& name, std::string T::*member) {
    return Add(name, [](const std::string&) { return std::string(); },
               [member](T& c, const std::string& t, PanelBuild&) { c.*member = t; });
  }
  Builder& Vec2(const std::string& name, glm::vec2 T::*member) {
    return Add(name, values::CheckVec2, [member](T& c, const std::string& t, PanelBuild&) { c.*member = values::ParseVec2(t); });
  }
  Builder& Color(const std::string& name, glm::vec4 T::*member) {
    return Add(name, values::CheckColor, [member](T& c, const std::string& t, PanelBuild&) { c.*member = values::ParseColor(t); });
  }
  // A picture by resource path; a missing picture leaves none (the element draws its colour).
  Builder& Sprite(const std::string& name, std::shared_ptr<Texture> T::*member);
  template <class E>
  Builder& Enum(const std::string& name, E T::*member, std::map<std::string, E> names) {
    auto check = [names](const std::string& t) {
      return names.count(t) ? std::string() : "'" + t + "' is not one of the allowed names";
    };
    return Add(name, check, [member, names](T& c, const std::string& t, PanelBuild&) { c.*member = names.at(t); });
  }
  // Any setting with its own check and apply.
  Builder& Custom(const std::string& name, std::function<std::string(const std::string&)> check,
                  std::function<void(T&, const std::string&, PanelBuild&)> apply) {
    return Add(name, std::move(check), std::move(apply));
  }
  // A component on another object of the panel, by path.
  template <class U, class B>
  Builder& Reference(const std::string& name, Ref<U> B::*member);
  // Several components by paths, in order.
  template <class U>
  Builder& References(const std::string& name, std::vector<Ref<U>> T::*member);
  // Binds a notification of this control to an operation: "Component.Operation" on the own object,
  // or "path:Component.Operation" on another object of the panel.
  template <class... A>
  Builder& Notification(const std::string& name, Event<A...> T::*member);
  Builder& Action(const std::string& name, void (T::*method)()) {
    type_.actions[name].call = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    return *this;
  }
  Builder& ActionWithFloat(const std::string& name, void (T::*method)(float)) {
    type_.actions[name].callWithFloat = [method](Component& c, float v) { (static_cast<T&>(c).*method)(v); };
    return *this;
  }

 private:
  Builder& Add(const std::string& name, std::function<std::string(const std::string&)> check,
               std::function<void(T&, const std::string&, PanelBuild&)> apply, bool isPath = false,
               bool isBinding = false) {
    ComponentType::Field f;
    f.name = name;
    f.check = std::move(check);
    f.apply = [apply = std::move(apply)](Component& c, const std::string& t, PanelBuild& b) {
      apply(static_cast<T&>(c), t, b);
    };
    f.isPath = isPath;
    f.isBinding = isBinding;
    type_.fields.push_back(std::move(f));
    return *this;
  }
  ComponentType& type_;
};

// A panel file (XML under the resource folders): a tree of <Object> elements, each a UI rectangle
// with its name, layout and components. Loaded like any resource ("UI/Anniversary/Panel_Pause");
// a file with an unknown element or attribute, or a bad value, loads as a panel with an error that
// names the file and line, and makes no copies.
//
//   <Object name="Panel_Pause" anchor="stretch">
//     <CanvasGroup/>
//     <PausedViewPresenter ResumeButton="Resume"/>
//     <Object name="Resume" pos="0 -120" size="320 96">
//       <Image sprite="UI/Anniversary/Sprites/button" color="#FFFFFF"/>
//       <Button onClick="ButtonViewPresenter.OnButtonClicked"/>
//       <ButtonViewPresenter/>
//     </Object>
//   </Object>
//
// <Object>: name (required), active, anchor (a preset: center, stretch, top, bottom, left, right,
// topLeft, topRight, bottomLeft, bottomRight, topStretch, bottomStretch, middleStretch, leftStretch,
// rightStretch, centerStretch), anchorMin, anchorMax, pivot, pos, size (added to the anchored span),
// scale. Paths name objects from the panel's root by child names ("Viewport/Content"; "." is the
// root). Engine components: Canvas, CanvasGroup, RectMask2D, Image, Text, Button, Toggle, Scrollbar,
// ScrollRect, UiParticleEmitter; every component also takes enabled. The game registers its own.
class PanelAsset {
 public:
  static std::vector<std::string> Extensions() { return {".xml"}; }
  static std::shared_ptr<PanelAsset> FromBytes(std::string bytes, const std::string& path);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& file() const { return file_; }

  // A copy of the panel under `parent` (kept in the parent's local layout); its components wake
  // once the whole copy exists. Null when the file had an error.
  GameObject* Instantiate(Transform* parent) const;

  struct ComponentSpec {
    const ComponentType* type = nullptr;
    std::vector<std::pair<const ComponentType::Field*, std::string>> values;
    int line = 0;
  };
  struct ObjectSpec {
    std::string name;
    bool active = true;
    std::vector<std::pair<const ComponentType::Field*, std::string>> rect;
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
    int line = 0;
  };

 private:
  std::string file_;
  std::string error_;
  ObjectSpec root_;
};

// Loads a panel at once; null with an error logged when it is missing or broken.
std::shared_ptr<PanelAsset> LoadPanel(const std::string& path);

// ---- template definitions ----

template <class T>
ComponentRegistry::Builder<T> ComponentRegistry::Register(const std::string& name) {
  auto type = std::make_unique<ComponentType>();
  type->name = name;
  type->create = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
  type->find = [](GameObject& o) -> Component* { return o.GetComponent<T>(); };
  ComponentType& ref = *type;
  types_[name] = std::move(type);
  return Builder<T>(ref);
}

template <class T>
template <class U, class B>
ComponentRegistry::Builder<T>& ComponentRegistry::Builder<T>::Reference(const std::string& name, Ref<U> B::*member) {
  static_assert(std::is_base_of_v<B, T>);
  return Add(
      name, [](const std::string&) { return std::string(); },
      [member, name](T& c, const std::string& path, PanelBuild& build) {
        int line = build.line();
        Ref<T> self(&c);
        build.Defer([&build, self, member, path, name, line] {
          T* owner = self.get();
          if (!owner) return;
          GameObject* target = build.FindObject(path);
          U* component = target ? target->GetComponent<U>() : nullptr;
          if (!component) {
            build.Error(line, name + ": '" + path + "' has no component of the expected kind");
            return;
          }
          owner->*member = Ref<U>(component);
        });
      },
      true);
}

template <class T>
template <class U>
ComponentRegistry::Builder<T>& ComponentRegistry::Builder<T>::References(const std::string& name,
                                                                        std::vector<Ref<U>> T::*member) {
  return Add(
      name, [](const std::string&) { return std::string(); },
      [member, name](T& c, const std::string& text, PanelBuild& build) {
        int line = build.line();
        Ref<T> self(&c);
        build.Defer([&build, self, member, text, name, line] {
          T* owner = self.get();
          if (!owner) return;
          (owner->*member).clear();
          for (const std::string& path : values::SplitList(text)) {
            GameObject* target = build.FindObject(path);
            U* component = target ? target->GetComponent<U>() : nullptr;
            if (!component) {
              build.Error(line, name + ": '" + path + "' has no component of the expected kind");
              continue;
            }
            (owner->*member).emplace_back(component);
          }
        });
      },
      true);
}

// A picture by resource path; null (logged) when there is none.
std::shared_ptr<Texture> LoadSprite(const std::string& path);

// Splits "path:Component.Operation" (the path may be absent).
bool ParseBinding(const std::string& text, std::string& path, std::string& component, std::string& operation);

template <class T>
template <class... A>
ComponentRegistry::Builder<T>& ComponentRegistry::Builder<T>::Notification(const std::string& name,
                                                                          Event<A...> T::*member) {
  auto check = [](const std::string& text) -> std::string {
    std::string path, component, operation;
    if (!ParseBinding(text, path, component, operation)) return "'" + text + "' is not of the form Component.Operation";
    const ComponentType* type = ComponentRegistry::Get().Find(component);
    if (!type) return "unknown component '" + component + "'";
    if (!type->actions.count(operation)) return component + " has no operation '" + operation + "'";
    return std::string();
  };
  return Add(
      name, check,
      [member, name](T& c, const std::string& text, PanelBuild& build) {
        int line = build.line();
        Ref<T> self(&c);
        build.Defer([&build, self, member, text, name, line] {
          T* owner = self.get();
          if (!owner) return;
          std::string path, componentName, operation;
          ParseBinding(text, path, componentName, operation);
          GameObject* target = path.empty() ? &owner->gameObject() : build.FindObject(path);
          const ComponentType* type = ComponentRegistry::Get().Find(componentName);
          Component* receiver = (target && type) ? type->find(*target) : nullptr;
          if (!receiver) {
            build.Error(line, name + ": no " + componentName + " on '" + (path.empty() ? owner->name() : path) + "'");
            return;
          }
          const ComponentType::Action action = type->actions.at(operation);
          Ref<Component> to(receiver);
          (owner->*member).Add([to, action](A... args) {
            Component* r = to.get();
            if (!r) return;
            if constexpr (sizeof...(A) == 1) {
              if (action.callWithFloat) {
                (action.callWithFloat(*r, static_cast<float>(args)), ...);
                return;
              }
            }
            if (action.call) action.call(*r);
          });
        });
      },
      false, true);
}

template <class T>
ComponentRegistry::Builder<T>& ComponentRegistry::Builder<T>::Sprite(const std::string& name,
                                                                    std::shared_ptr<Texture> T::*member) {
  return Add(name, [](const std::string&) { return std::string(); },
             [member](T& c, const std::string& t, PanelBuild&) { c.*member = LoadSprite(t); });
}

}  // namespace engine::ui
