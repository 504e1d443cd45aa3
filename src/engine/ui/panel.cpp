/*
 * Turns panel XML into a checked description and makes live object trees from it. FromBytes runs a
 * Loader over the document, which looks up elements in the ComponentRegistry, checks attribute
 * texts and stores them, still as text, beside pointers to their fields. Instantiate walks that
 * description with Build, whose apply functions parse the texts again and write them into new
 * components. References and notification bindings are queued in a PanelBuild and run after the
 * tree exists. Because descriptions point into the registry, a component type must be fully
 * registered before a panel that names it is loaded.
 */
#include "engine/ui/panel.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include <pugixml.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/xml_depth.h"

namespace engine::ui {

// ---- values ----

namespace values {

namespace {
// Succeeds only when the text holds exactly `count` numbers. Commas count as spaces, so "320, 96"
// and "320 96" read alike, while "1 2 3" fails for a count of two because a word is left over. The
// classic locale keeps the decimal point a dot whatever the player's settings are. On failure
// `out` may be partly written.
bool ParseNumbers(const std::string& text, std::size_t count, float* out) {
  std::string s = text;
  std::replace(s.begin(), s.end(), ',', ' ');
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  for (std::size_t i = 0; i < count; ++i) {
    if (!(in >> out[i])) return false;
  }
  std::string rest;
  return !(in >> rest);
}
// Returns -1 for anything but a hex digit. CheckColor tests for that; ParseColor does not and
// relies on the check having passed.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string CheckFloat(const std::string& text) {
  float v;
  return ParseNumbers(text, 1, &v) ? std::string() : "'" + text + "' is not a number";
}
float ParseFloat(const std::string& text) {
  float v = 0.0f;
  ParseNumbers(text, 1, &v);
  return v;
}
std::string CheckBool(const std::string& text) {
  return (text == "true" || text == "false") ? std::string() : "'" + text + "' is not true or false";
}
// Only the exact lower-case "true" counts; any other text gives false, so CheckBool has to run
// first to catch a misspelling.
bool ParseBool(const std::string& text) { return text == "true"; }
std::string CheckVec2(const std::string& text) {
  float v[2];
  return ParseNumbers(text, 2, v) ? std::string() : "'" + text + "' is not two numbers";
}
glm::vec2 ParseVec2(const std::string& text) {
  float v[2] = {0, 0};
  ParseNumbers(text, 2, v);
  return {v[0], v[1]};
}
std::string CheckColor(const std::string& text) {
  if (!text.empty() && text[0] == '#') {
    // Seven characters are '#' and three byte pairs, nine add a pair for alpha.
    if (text.size() != 7 && text.size() != 9) return "'" + text + "' is not #RRGGBB or #RRGGBBAA";
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (HexDigit(text[i]) < 0) return "'" + text + "' is not #RRGGBB or #RRGGBBAA";
    }
    return std::string();
  }
  float v[4];
  return ParseNumbers(text, 4, v) ? std::string() : "'" + text + "' is not a colour (#RRGGBB, #RRGGBBAA or r g b a)";
}
glm::vec4 ParseColor(const std::string& text) {
  if (!text.empty() && text[0] == '#') {
    glm::vec4 c(1.0f);
    // Each pair of digits is one channel, scaled from 0-255 to 0-1. "#FF8000" has three pairs and
    // gives about (1, 0.502, 0), with alpha left at the 1 that `c` started with.
    const int channels = int(text.size() - 1) / 2;
    for (int i = 0; i < channels && i < 4; ++i)
      c[i] = float(HexDigit(text[1 + 2 * i]) * 16 + HexDigit(text[2 + 2 * i])) / 255.0f;
    return c;
  }
  float v[4] = {1, 1, 1, 1};
  ParseNumbers(text, 4, v);
  return {v[0], v[1], v[2], v[3]};
}
// Runs of spaces and commas separate items, so "A, B" gives two items and blank text gives an
// empty list.
std::vector<std::string> SplitList(const std::string& text) {
  std::string s = text;
  std::replace(s.begin(), s.end(), ',', ' ');
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string item; in >> item;) out.push_back(item);
  return out;
}

}  // namespace values

std::shared_ptr<Texture> LoadSprite(const std::string& path) {
  // An empty path is a deliberate "no picture" and is not logged. A picture that fails to load is
  // not an error of the panel either: the caller stores null and goes on.
  if (path.empty()) return nullptr;
  auto texture = Resources::Load<Texture>(path);
  if (!texture) spdlog::debug("UI sprite {} is not available; drawn as plain colour", path);
  return texture;
}

// "Resume:Button.Press" gives path "Resume", component "Button" and operation "Press". Without a
// colon the path comes back empty, which callers take as the control's own object; that is why an
// empty path before a colon is refused. Both sides of the dot must be non-empty and a second dot
// fails. The outputs may be changed even when the result is false.
bool ParseBinding(const std::string& text, std::string& path, std::string& component, std::string& operation) {
  std::string rest = text;
  path.clear();
  if (auto colon = rest.find(':'); colon != std::string::npos) {
    path = rest.substr(0, colon);
    rest = rest.substr(colon + 1);
    if (path.empty()) return false;
  }
  auto dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= rest.size()) return false;
  component = rest.substr(0, dot);
  operation = rest.substr(dot + 1);
  return operation.find('.') == std::string::npos;
}

// ---- registry ----

const ComponentType::Field* ComponentType::FindField(const std::string& fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

// Built on first use. The constructor copies kAnchors and kDirections, so the first call has to
// come after this file's static objects are initialised.
ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

// Types are held by unique_ptr, so the returned address stays valid while other names are added.
// Registering the same name again replaces the type and ends the life of the old one.
const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

namespace {
const std::map<std::string, TextAnchor> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};
const std::map<std::string, Scrollbar::Direction> kDirections = {
    {"LeftToRight", Scrollbar::Direction::LeftToRight},
    {"RightToLeft", Scrollbar::Direction::RightToLeft},
    {"BottomToTop", Scrollbar::Direction::BottomToTop},
    {"TopToBottom", Scrollbar::Direction::TopToBottom}};

// Anchor presets of the <Object> element: anchorMin and anchorMax together.
const std::map<std::string, std::pair<glm::vec2, glm::vec2>> kAnchorPresets = {
    {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}},   {"stretch", {{0, 0}, {1, 1}}},
    {"top", {{0.5f, 1}, {0.5f, 1}}},            {"bottom", {{0.5f, 0}, {0.5f, 0}}},
    {"left", {{0, 0.5f}, {0, 0.5f}}},           {"right", {{1, 0.5f}, {1, 0.5f}}},
    {"topLeft", {{0, 1}, {0, 1}}},              {"topRight", {{1, 1}, {1, 1}}},
    {"bottomLeft", {{0, 0}, {0, 0}}},           {"bottomRight", {{1, 0}, {1, 0}}},
    {"topStretch", {{0, 1}, {1, 1}}},           {"bottomStretch", {{0, 0}, {1, 0}}},
    {"middleStretch", {{0, 0.5f}, {1, 0.5f}}},  {"leftStretch", {{0, 0}, {0, 1}}},
    {"rightStretch", {{1, 0}, {1, 1}}},         {"centerStretch", {{0.5f, 0}, {0.5f, 1}}}};

// The layout attributes of <Object>, kept as a component type of their own.
ComponentType& ObjectType() {
  // Built once and shared by all panels, since each ObjectSpec keeps pointers to these fields. It
  // is not in the registry: ReadObject uses it directly for the attributes of <Object>.
  static ComponentType type = [] {
    ComponentType t;
    t.name = "Object";
    auto add = [&t](const std::string& name, std::function<std::string(const std::string&)> check,
                    std::function<void(RectTransform&, const std::string&)> apply) {
      ComponentType::Field f;
      f.name = name;
      f.check = std::move(check);
      // The cast is valid because Build applies these fields only to the RectTransform it has just
      // added.
      f.apply = [apply](Component& c, const std::string& text, PanelBuild&) { apply(static_cast<RectTransform&>(c), text); };
      t.fields.push_back(std::move(f));
    };
    // Attributes are applied in file order, so a later one overrides part of a preset:
    // anchor="stretch" followed by anchorMin="0 0.5" ends with a minimum of (0, 0.5) and a maximum
    // of (1, 1). at() would throw for an unknown preset, which the check rules out at load.
    add("anchor", [](const std::string& v) { return kAnchorPresets.count(v) ? std::string() : "'" + v + "' is not an anchor preset"; },
        [](RectTransform& r, const std::string& v) {
          r.anchorMin = kAnchorPresets.at(v).first;
          r.anchorMax = kAnchorPresets.at(v).second;
        });
    add("anchorMin", values::CheckVec2, [](RectTransform& r, const std::string& v) { r.anchorMin = values::ParseVec2(v); });
    add("anchorMax", values::CheckVec2, [](RectTransform& r, const std::string& v) { r.anchorMax = values::ParseVec2(v); });
    add("pivot", values::CheckVec2, [](RectTransform& r, const std::string& v) { r.pivot = values::ParseVec2(v); });
    add("size", values::CheckVec2, [](RectTransform& r, const std::string& v) { r.sizeDelta = values::ParseVec2(v); });
    add("pos", values::CheckVec2, [](RectTransform& r, const std::string& v) { r.SetAnchoredPosition(values::ParseVec2(v)); });
    add("scale", values::CheckVec2, [](RectTransform& r, const std::string& v) {
      r.transform().SetLocalScale(glm::vec3(values::ParseVec2(v), 1.0f));
    });
    return t;
  }();
  return type;
}

// Works on the Component base alone, so a single field serves all component types.
void AddEnabledField(ComponentType& type) {
  ComponentType::Field f;
  f.name = "enabled";
  f.check = values::CheckBool;
  f.apply = [](Component& c, const std::string& text, PanelBuild&) { c.SetEnabled(values::ParseBool(text)); };
  type.fields.push_back(std::move(f));
}
}  // namespace

// The registry is still being constructed here, so Register is called on this object; going
// through Get() would re-enter the initialisation of its static. The strings are the element and
// attribute names panel files use, so renaming one breaks the files that contain it. isOn and
// value go through setter methods instead of a plain member write. Press is the only operation
// registered here, so a binding to any other needs a type registered elsewhere.
ComponentRegistry::ComponentRegistry() {
  Register<Canvas>("Canvas")
      .Enum("renderMode", &Canvas::renderMode,
            std::map<std::string, Canvas::RenderMode>{{"ScreenSpace", Canvas::RenderMode::ScreenSpace},
                                                     {"WorldSpace", Canvas::RenderMode::WorldSpace}})
      .Int("sortingOrder", &Canvas::sortingOrder)
      .Vec2("referenceResolution", &Canvas::referenceResolution)
      .Float("dynamicPixelsPerUnit", &Canvas::dynamicPixelsPerUnit);
  Register<CanvasGroup>("CanvasGroup")
      .Float("alpha", &CanvasGroup::alpha)
      .Bool("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Bool("interactable", &CanvasGroup::interactable);
  Register<RectMask2D>("RectMask2D");
  Register<Image>("Image")
      .Sprite("sprite", &Image::sprite)
      .Color("color", &Image::color)
      .Bool("raycastTarget", &Image::raycastTarget)
      .Bool("preserveAspect", &Image::preserveAspect);
  Register<Text>("Text")
      .String("text", &Text::text)
      .Float("fontSize", &Text::fontSize)
      .Color("color", &Text::color)
      .Enum("alignment", &Text::alignment, kAnchors)
      .Bool("bold", &Text::bold)
      .Bool("wrap", &Text::wrap)
      .Float("lineSpacing", &Text::lineSpacing)
      .Bool("raycastTarget", &Text::raycastTarget);
  Register<Button>("Button")
      .Bool("interactable", &Button::interactable)
      .Reference("targetGraphic", &Button::targetGraphic)
      .Color("normalColor", &Button::normalColor)
      .Color("pressedColor", &Button::pressedColor)
      .Color("disabledColor", &Button::disabledColor)
      .Notification("onClick", &Button::onClick)
      .Action("Press", &Button::Press);
  Register<Toggle>("Toggle")
      .Bool("interactable", &Toggle::interactable)
      .Custom("isOn", values::CheckBool,
              [](Toggle& t, const std::string& v, PanelBuild&) { t.SetIsOnWithoutNotify(values::ParseBool(v)); })
      .Reference("graphic", &Toggle::graphic)
      .Reference("targetGraphic", &Toggle::targetGraphic)
      .Notification("onValueChanged", &Toggle::onValueChanged);
  Register<Scrollbar>("Scrollbar")
      .Bool("interactable", &Scrollbar::interactable)
      .Enum("direction", &Scrollbar::direction, kDirections)
      .Float("size", &Scrollbar::size)
      .Custom("value", values::CheckFloat,
              [](Scrollbar& s, const std::string& v, PanelBuild&) { s.SetValueWithoutNotify(values::ParseFloat(v)); })
      .Reference("handleRect", &Scrollbar::handleRect)
      .Reference("targetGraphic", &Scrollbar::targetGraphic)
      .Notification("onValueChanged", &Scrollbar::onValueChanged);
  Register<ScrollRect>("ScrollRect")
      .Reference("content", &ScrollRect::content)
      .Reference("viewport", &ScrollRect::viewport)
      .Bool("horizontal", &ScrollRect::horizontal)
      .Bool("vertical", &ScrollRect::vertical)
      .Float("scrollSensitivity", &ScrollRect::scrollSensitivity);
  Register<UiParticleEmitter>("UiParticleEmitter")
      .Sprite("sprite", &UiParticleEmitter::sprite)
      .Color("color", &UiParticleEmitter::color)
      .Float("rate", &UiParticleEmitter::rate)
      .Float("lifetime", &UiParticleEmitter::lifetime)
      .Float("speed", &UiParticleEmitter::speed)
      .Float("size", &UiParticleEmitter::size)
      .Vec2("direction", &UiParticleEmitter::direction)
      .Float("spread", &UiParticleEmitter::spread)
      .Int("maxParticles", &UiParticleEmitter::maxParticles);
}

// ---- building copies ----

GameObject* PanelBuild::FindObject(const std::string& path) const {
  // The root is null until Build has created the first object. Null also means that no object lies
  // at the path, which the deferred steps report with their line.
  if (!root_) return nullptr;
  if (path == ".") return root_;
  Transform* t = root_->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

// Steps run in the order they were queued. They hold a reference to this PanelBuild, so this must
// be called while it is alive, after the tree is complete. Clearing the list keeps a second call
// from binding a notification twice.
void PanelBuild::RunDeferred() {
  for (std::size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
  deferred_.clear();
}

// Only logs: the copy is still made. A single reference that cannot be resolved leaves its member
// unchanged, and a list of references skips the path that failed.
void PanelBuild::Error(int line, const std::string& message) const {
  spdlog::error("Panel {} line {}: {}", file_, line, message);
}

// ---- loading ----

namespace {

// State of one load. `bytes` is a reference, so the text must outlive the Loader. `error` holds
// the first problem found, and an empty one means success.
struct Loader {
  std::string file;
  const std::string& bytes;
  std::string error;
  std::set<std::string> paths;  // every object's path from the root
  struct PendingPath {
    std::string path;
    int line;
    std::string field;
  };
  // Paths are collected while reading and compared with `paths` only after the whole tree is read,
  // since an attribute may name an object further down the file.
  std::vector<PendingPath> references;

  int LineOf(const pugi::xml_node& node) const {
    std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0) return 0;
    return 1 + int(std::count(bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(offset, bytes.size()), '\n'));
  }
  // Keeps the first message, the one nearest the cause. It returns false so that callers can
  // report and leave in one statement.
  bool Fail(const pugi::xml_node& node, const std::string& message) {
    if (error.empty()) error = file + " line " + std::to_string(LineOf(node)) + ": " + message;
    return false;
  }

  // Checks one attribute and stores its text with its field. The text is not converted here; apply
  // does that for each copy made. A failed check ends the load.
  bool ReadValue(const pugi::xml_node& node, const ComponentType& type, const pugi::xml_attribute& attribute,
                 std::vector<std::pair<const ComponentType::Field*, std::string>>& out) {
    const ComponentType::Field* field = type.FindField(attribute.name());
    if (!field) return Fail(node, "unknown attribute '" + std::string(attribute.name()) + "' on <" + node.name() + ">");
    std::string value = attribute.value();
    if (std::string why = field->check(value); !why.empty())
      return Fail(node, "attribute '" + field->name + "' of <" + node.name() + ">: " + why);
    // Splitting lets one rule cover a single path and a list of paths. Only the existence of the
    // objects is checked at load; whether they carry the right component shows when a copy is
    // made.
    if (field->isPath) {
      for (const auto& p : values::SplitList(value)) references.push_back({p, LineOf(node), field->name});
    }
    // The field's check has already parsed this text, so the result needs no test here. An empty
    // path is the control's own object and needs no lookup.
    if (field->isBinding) {
      std::string path, component, operation;
      ParseBinding(value, path, component, operation);
      if (!path.empty()) references.push_back({path, LineOf(node), field->name});
    }
    out.emplace_back(field, std::move(value));
    return true;
  }

  // Reads one object and its descendants, depth first. `path` is empty for the root and otherwise
  // lists child names below it: the root's child Viewport gets "Viewport" and its child Content
  // gets "Viewport/Content". The root's own name is never part of a path.
  bool ReadObject(const pugi::xml_node& node, PanelAsset::ObjectSpec& spec, const std::string& path) {
    spec.line = LineOf(node);
    for (const auto& attribute : node.attributes()) {
      std::string name = attribute.name();
      if (name == "name") {
        spec.name = attribute.value();
      } else if (name == "active") {
        if (std::string why = values::CheckBool(attribute.value()); !why.empty())
          return Fail(node, "attribute 'active' of <Object>: " + why);
        spec.active = values::ParseBool(attribute.value());
      } else if (!ReadValue(node, ObjectType(), attribute, spec.rect)) {
        return false;
      }
    }
    if (spec.name.empty()) return Fail(node, "<Object> needs a name");
    // '/' separates names in a path and ':' ends the path in a binding, so a name with either
    // could not be referred to.
    if (spec.name.find('/') != std::string::npos || spec.name.find(':') != std::string::npos)
      return Fail(node, "object name '" + spec.name + "' may not contain '/' or ':'");
    std::string own = path.empty() ? "." : path;
    paths.insert(own);
    for (const auto& child : node.children()) {
      if (child.type() != pugi::node_element) {
        // Stray text would otherwise be dropped silently, hiding a mistake; blank text between
        // elements is skipped.
        if (child.type() == pugi::node_pcdata && std::string(child.value()).find_first_not_of(" \t\r\n") != std::string::npos)
          return Fail(child, "text is not allowed inside <Object>; use a Text component");
        continue;
      }
      std::string element = child.name();
      if (element == "Object") {
        // The child is created in place and filled through back(). The recursion adds only to the
        // child's own lists, so this reference stays valid until it returns.
        spec.children.emplace_back();
        std::string childPath = path.empty() ? child.attribute("name").value() : path + "/" + child.attribute("name").value();
        if (!ReadObject(child, spec.children.back(), childPath)) return false;
        continue;
      }
      const ComponentType* type = ComponentRegistry::Get().Find(element);
      if (!type) return Fail(child, "unknown element <" + element + ">");
      // pugixml's default options leave out comments and blank text, so those do not count as
      // content.
      if (child.first_child()) return Fail(child, "<" + element + "> may not have content");
      PanelAsset::ComponentSpec component;
      component.type = type;
      component.line = LineOf(child);
      for (const auto& attribute : child.attributes()) {
        if (std::string(attribute.name()) == "enabled") {
          if (std::string why = values::CheckBool(attribute.value()); !why.empty())
            return Fail(child, "attribute 'enabled' of <" + element + ">: " + why);
          // A null field stands for "enabled", which no component type lists itself; Build puts
          // EnabledField() in its place. As the name is caught before ReadValue, a type that
          // registered its own "enabled" field would not see it used.
          component.values.emplace_back(nullptr, attribute.value());
          continue;
        }
        if (!ReadValue(child, *type, attribute, component.values)) return false;
      }
      spec.components.push_back(std::move(component));
    }
    return true;
  }
};

// A static holder keeps the field alive for the whole run, so the returned reference stays valid.
const ComponentType::Field& EnabledField() {
  static ComponentType holder = [] {
    ComponentType t;
    AddEnabledField(t);
    return t;
  }();
  return holder.fields.front();
}

// Creates an object, then its components, then its children, each in file order. The first object
// made becomes the build's root, which path lookups start from, so this has to happen before
// RunDeferred. The RectTransform comes first because the layout values need it as their target.
GameObject* Build(const PanelAsset::ObjectSpec& spec, Transform* parent, PanelBuild& build) {
  GameObject* object = GameObject::Create(spec.name, parent);
  if (!object) return nullptr;
  if (!build.root()) build.SetRoot(object);
  auto* rect = object->AddComponent<RectTransform>();
  for (const auto& [field, value] : spec.rect) {
    // Set before the values are applied, because reference and notification fields copy the
    // current line into their deferred step for later messages.
    build.SetLine(spec.line);
    field->apply(*rect, value, build);
  }
  for (const auto& component : spec.components) {
    build.SetLine(component.line);
    Component* c = component.type->create(*object);
    for (const auto& [field, value] : component.values) (field ? *field : EnabledField()).apply(*c, value, build);
  }
  for (const auto& child : spec.children) Build(child, &object->transform(), build);
  if (!spec.active) object->SetActive(false);
  return object;
}

}  // namespace

// Returns a panel even when loading fails; callers have to test ok(). After an error the object
// tree may be half filled, and Instantiate refuses to use it.
std::shared_ptr<PanelAsset> PanelAsset::FromBytes(std::string bytes, const std::string& path) {
  auto panel = std::make_shared<PanelAsset>();
  panel->file_ = path + ".xml";
  Loader loader{panel->file_, bytes, {}, {}, {}};
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    // A parse error leaves no node to ask for a line, so the line is counted from the parser's
    // byte offset in the same way as in LineOf.
    int line = 1 + int(std::count(bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(parsed.offset, bytes.size()), '\n'));
    panel->error_ = panel->file_ + " line " + std::to_string(line) + ": " + parsed.description();
  } else {
    pugi::xml_node root = doc.document_element();
    // Tested before ReadObject, which recurses once per level, as Build does later; the limit
    // bounds the stack both need.
    if (!XmlNestingWithin(doc)) {
      loader.error = panel->file_ + ": objects nest deeper than " + std::to_string(kXmlNestingLimit) + " levels";
    } else if (std::string(root.name()) != "Object") {
      loader.Fail(root, "the root element must be <Object>, not <" + std::string(root.name()) + ">");
    } else if (loader.ReadObject(root, panel->root_, "")) {
      // The loop runs over all references but records only the first unknown path, in keeping with
      // Fail.
      for (const auto& ref : loader.references) {
        if (!loader.paths.count(ref.path) && loader.error.empty())
          loader.error = panel->file_ + " line " + std::to_string(ref.line) + ": " + ref.field + " names '" + ref.path +
                         "', which is no object of the panel";
      }
    }
    panel->error_ = loader.error;
  }
  if (!panel->error_.empty()) spdlog::error("Panel not loaded: {}", panel->error_);
  return panel;
}

// Leaves the description unchanged, so it can be called again for further copies. Each call has
// its own PanelBuild, so paths resolve within the new copy and not in an earlier one.
GameObject* PanelAsset::Instantiate(Transform* parent) const {
  if (!ok()) {
    spdlog::error("No copy made of the broken panel {}", file_);
    return nullptr;
  }
  GameObject* root = nullptr;
  {
    // Lives to the end of the inner block and so outlasts RunDeferred: references and bindings are
    // in place before the components wake. Moving RunDeferred out of the block would break that
    // order.
    Engine::DeferWakes wholePanelFirst;
    PanelBuild build(file_, nullptr);
    root = Build(root_, parent, build);
    build.RunDeferred();
  }
  return root;
}

std::shared_ptr<PanelAsset> LoadPanel(const std::string& path) {
  auto panel = Resources::Load<PanelAsset>(path);
  // Only a missing panel is logged here, since FromBytes logs a broken one itself. Both give null,
  // so callers need a single test.
  if (!panel) spdlog::error("Panel {} not found", path);
  return panel && panel->ok() ? panel : nullptr;
}

}  // namespace engine::ui
