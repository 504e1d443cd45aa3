#pragma once

#include <cstddef>
#include <memory>

namespace engine {

// Base of everything that can be destroyed while others still hold links to it.
// The shared token dies with the object; weak links check it before use.
class Object {
 public:
  Object() : alive_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<char> AliveToken() const { return alive_; }

 private:
  std::shared_ptr<char> alive_;
};

// A weak link to an engine object: reads as null once the object is destroyed,
// so no pointer outlives a scene unload.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) alive_ = object->AliveToken();
  }

  T* get() const { return (ptr_ && !alive_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() {
    ptr_ = nullptr;
    alive_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> alive_;
};

}  // namespace engine
