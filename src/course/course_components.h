#pragma once
// Registration of the course run's components with the game's component registry.

namespace tr {

class ComponentRegistry;

// The route tracker, distance checks, checkpoints and the progress ring.
void RegisterProgressComponents(ComponentRegistry& registry);
// The run timer.
void RegisterRunComponents(ComponentRegistry& registry);
// Cameras, guidance, pickups and obstacles, the start sequence.
void RegisterCourseSceneComponents(ComponentRegistry& registry);

}  // namespace tr
