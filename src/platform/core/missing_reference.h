#pragma once
// Checked references.
//
// The game's rule for a scene reference that is used without a test: the use ends the
// current handler (or the whole timed sequence) silently, and the next frame starts
// afresh. `Ref<T>` and `RefList<T>` enforce that rule in one place: using an empty or
// dead reference, or indexing past the end of a list, throws `MissingReference`, which
// the frame loop catches at the handler boundary. Testing a reference first (`if (ref)`)
// is how a component marks it optional.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tr {

class MissingReference : public std::exception {
 public:
  explicit MissingReference(const char* what) : what_(what) {}
  const char* what() const noexcept override { return what_; }

 private:
  const char* what_;
};

// Base of everything a Ref can point at: carries a token that dies with the object.
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() = default;

  std::weak_ptr<const char> lifeToken() const { return token_; }
  // Marks the object dead for every Ref before its memory goes away.
  void KillReferences() { token_.reset(); }
  bool referencesAlive() const { return token_ != nullptr; }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) alive_ = p->lifeToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  // Null when empty or when the object has been destroyed.
  T* get() const { return ptr_ && !alive_.expired() ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

  T& operator*() const { return checked(); }
  T* operator->() const { return &checked(); }
  T& checked() const {
    T* p = get();
    if (!p) throw MissingReference("missing scene reference");
    return *p;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const char> alive_;
};

// A scene-set array of references; indexing past its end is a missing reference too.
template <class T>
class RefList {
 public:
  RefList() = default;
  RefList(std::vector<Ref<T>> items) : items_(std::move(items)) {}

  Ref<T>& operator[](std::size_t i) {
    if (i >= items_.size()) throw MissingReference("reference list too short");
    return items_[i];
  }
  const Ref<T>& operator[](std::size_t i) const {
    if (i >= items_.size()) throw MissingReference("reference list too short");
    return items_[i];
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<Ref<T>>& items() { return items_; }
  const std::vector<Ref<T>>& items() const { return items_; }

 private:
  std::vector<Ref<T>> items_;
};

}  // namespace tr
