#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Multicast event. A dispatch works on the handler list as it was when the event fired:
// a handler removed during a dispatch still runs in it, one added during it does not.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = std::uint64_t;

  HandlerId Add(Handler handler) {
    HandlerId id = ++lastId_;
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }

  // Returns false when no handler had that id (already removed or never added).
  bool Remove(HandlerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  void Invoke(Args... args) const {
    auto snapshot = entries_;
    for (const auto& entry : snapshot) (*entry.handler)(args...);
  }

  void Clear() { entries_.clear(); }
  std::size_t HandlerCount() const { return entries_.size(); }

 private:
  struct Entry {
    HandlerId id;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> entries_;
  HandlerId lastId_ = 0;
};

// Removes its handler from the event when it goes out of scope; for owners whose
// lifetime is shorter than the event's.
template <class... Args>
class Subscription {
 public:
  Subscription() = default;
  Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
      : event_(&event), id_(event.Add(std::move(handler))) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::exchange(other.event_, nullptr);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    if (event_) event_->Remove(id_);
    event_ = nullptr;
    id_ = 0;
  }
  bool active() const { return event_ != nullptr; }

 private:
  Event<Args...>* event_ = nullptr;
  typename Event<Args...>::HandlerId id_ = 0;
};

// The argument of events that carry nothing.
struct EventArgs {
  static const EventArgs Empty;
};
inline const EventArgs EventArgs::Empty{};

}  // namespace engine
