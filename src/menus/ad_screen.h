#pragma once
// The house advert's screen: what the local advert service shows over the game, drawn
// in the immediate-mode pass as a full screen (a banner, a drawn film of the course the
// advert is about, title, text, the countdown with a bar and, once offered, the close
// button labelled kCloseLabel), and the same as read-only fields for scenario dumps.
// While an advert shows, the scene's own buttons under it take no input.
// It also keeps the service's clock moving, so that an advert ends on time even while
// the game asks nothing of the service. Without a local advert service in the run it
// shows nothing.
//
// A scene may carry its own screen; otherwise the advert flow makes one with
// EnsureExists when it first shows an advert, kept across loads for the rest of the run.

#include "platform/core/component.h"

namespace tr {

class Engine;
class LocalAdService;

class AdScreen : public ComponentOf<AdScreen> {
 public:
  static constexpr std::string_view kTypeName = "AdScreen";

  static constexpr std::string_view kCloseLabel = "Close advert";
  static constexpr std::string_view kObjectName = "AdScreen";

  // Makes a screen on an object kept across loads, unless the run has no local advert
  // service or some object already carries a screen.
  static void EnsureExists(Engine& engine);

  void OnFrame() override;
  void OnImmediateGui() override;
  void Describe(FieldBinder& b) override;
  // The close button; does nothing while it is not offered.
  void Close();

 private:
  LocalAdService* service() const;
};

}  // namespace tr
