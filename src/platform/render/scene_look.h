#pragma once
// How a scene's world looks: the sky, the light and the colours of its ground, so that
// each course reads as its own place. Plain data on any object of the scene; the window
// takes the first live one, and scenes without one get the defaults (a summer day on
// green hills). Headless runs load it and never read it.

#include "platform/core/component.h"

namespace tr {

struct SceneLookValues {
  // Sky and light.
  Vector3 sunDirection{-0.4f, 0.7f, -0.6f};  // towards the sun; made unit length when used
  Vector3 sunColor{1.0f, 0.95f, 0.85f};      // times 0.85 on a face turned to the sun
  Vector3 ambient{0.24f, 0.27f, 0.33f};      // the sky's light on every face
  Vector3 horizon{0.78f, 0.86f, 0.93f};      // also the colour of the haze
  Vector3 zenith{0.30f, 0.52f, 0.85f};
  float haze = 1.0f;  // times the preset's fog density
  // The ground.
  Vector3 grassLight{0.36f, 0.58f, 0.23f};
  Vector3 grassDark{0.22f, 0.41f, 0.15f};
  Vector3 grassDry{0.52f, 0.56f, 0.28f};  // on the heights
  Vector3 rock{0.50f, 0.47f, 0.43f};      // on steep slopes
  float rockSlope = 0.10f;                // 1 - normal.y where rock starts to show (0.1: about 25 degrees)
  Vector3 dirt{0.50f, 0.41f, 0.29f};      // worn ground beside the road
  Vector3 speckle{0.0f, 0.0f, 0.0f};      // flowers, stones or litter dotted over the ground
  float speckles = 0.0f;                  // share of ground points that carry one, 0..1
  float fieldSize = 0.0f;                 // metres: a patchwork of fields away from the road; 0 for none
  Vector3 field{0.78f, 0.68f, 0.32f};     // ripe crops; the patchwork also uses dirt and the grasses
  // The road ribbon along the route; off where the ground itself is the street.
  bool roadRibbon = true;
  Vector3 track{0.58f, 0.50f, 0.38f};
  Vector3 rut{0.51f, 0.44f, 0.33f};
  Vector3 line{0.93f, 0.91f, 0.85f};
  Vector3 verge{0.34f, 0.46f, 0.22f};
  // Grain over the ground, from 0 (none) to about 0.6.
  float grain = 0.4f;

  bool operator==(const SceneLookValues&) const = default;
};

class SceneLook : public ComponentOf<SceneLook> {
 public:
  static constexpr std::string_view kTypeName = "SceneLook";

  SceneLookValues look;

  void Describe(FieldBinder& b) override;
};

}  // namespace tr
