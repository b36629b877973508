/*
 * Finds a component's operation by name: the component describes itself to a binder that keeps the
 * matching callable and ignores the rest. The search is made anew on each call, so no callable is
 * kept between calls. The two list functions go through InvokeOperation and ignore its result, so
 * a bound name the component lacks is passed over.
 */
#include "platform/core/operations.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace tr {

namespace {
class OperationFinder : public IgnoringBinder {
 public:
  explicit OperationFinder(std::string_view wanted) : wanted_(wanted) {}
  using IgnoringBinder::Field;
  void Operation(std::string_view name, std::function<void()> run) override {
    // Of several operations with the same name, the first one described wins.
    if (!found && name == wanted_) found = std::move(run);
  }
  std::function<void()> found;

 private:
  std::string_view wanted_;
};
}  // namespace

bool HasOperation(Component& component, std::string_view operation) {
  OperationFinder finder(operation);
  component.Describe(finder);
  return static_cast<bool>(finder.found);
}

bool InvokeOperation(Component& component, std::string_view operation) {
  OperationFinder finder(operation);
  component.Describe(finder);
  if (!finder.found) return false;
  component.engine().Guard(finder.found);
  return true;
}

void InvokeAll(const std::vector<BoundOperation>& operations) {
  for (const BoundOperation& op : operations) {
    // The target is read at its turn, so a component that an earlier operation destroyed is
    // skipped.
    if (Component* c = op.target.get()) InvokeOperation(*c, op.operation);
  }
}

void InvokeAllLive(const std::vector<BoundOperation>& operations) {
  for (const BoundOperation& op : operations) {
    Component* c = op.target.get();
    if (c && c->enabled() && c->object().IsLive()) InvokeOperation(*c, op.operation);
  }
}

}  // namespace tr
