#pragma once
// Which component classes a scene file may name, and how to make each.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace tr {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  void Add() {
    Add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
  }
  void Add(std::string typeName, Factory make) { factories_[std::move(typeName)] = std::move(make); }

  bool Has(std::string_view typeName) const { return factories_.find(typeName) != factories_.end(); }
  // Null for a name that is not registered.
  std::unique_ptr<Component> Create(std::string_view typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : factories_) out.push_back(n);
    return out;
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace tr
