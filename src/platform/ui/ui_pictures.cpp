/*
 * Looks a picture up by name and paints it into an ImGui draw list. DrawNamedPicture first tries
 * the film made of course photos, and if that draws nothing it wraps a Painter in a Ctx and calls
 * the function the table holds for the name. The picture functions work in unit coordinates, and
 * the Painter mirrors, maps and tints them and turns widths into pixels. Nothing is remembered
 * between frames, since motion is worked out from the seconds in the Ctx. The order of the draw
 * calls is the order of the layers, so moving a call changes what covers what.
 */
#include "platform/ui/ui_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tr {

// The length of the `across` vector, so a turned frame gives the same answer as an upright one:
// across {120, 160} is 200 pixels per unit.
float PictureFrame::scale() const { return std::sqrt(across.x * across.x + across.y * across.y); }

// The spare length is split evenly on both sides: a box 300 by 100 at x = 0 gives a square of side
// 100 starting at x = 100.
GuiRect SquareIn(const GuiRect& r) {
  const float side = std::min(r.width, r.height);
  return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

namespace {

constexpr float kTau = 6.2831853f;

// Shapes in the picture's unit square, mapped through the frame and tinted.
class Painter {
 public:
  // Measures both axes of the frame once, as the shapes need them for each point. The frame and
  // the tint are copied, but the draw list is kept by reference and has to outlive the painter.
  Painter(ImDrawList& list, const PictureFrame& frame, Color tint, bool mirror)
      : list_(list), frame_(frame), tint_(tint), mirror_(mirror) {
    const float across = frame.scale();
    const float down = std::sqrt(frame.down.x * frame.down.x + frame.down.y * frame.down.y);
    // A frame 400 wide and 100 high gives 0.25. A frame without width falls back to 1 instead of
    // dividing by zero.
    squash_ = across > 0 ? down / across : 1.0f;
    down_ = down;
  }

  // u units per v unit of the same screen length: 1 in a square, below 1 in a wide film.
  float squash() const { return squash_; }

  // The flip is done in unit space, before the frame is applied, so it also holds for a turned
  // frame.
  ImVec2 P(float u, float v) const { return frame_.At(mirror_ ? 1.0f - u : u, v); }
  // The tint multiplies each channel, alpha included, so a tint with alpha 0.5 fades the whole
  // picture by half. ImGui clamps the results, which lets a shade above 1 saturate instead of
  // wrapping round.
  ImU32 C(float r, float g, float b, float a = 1.0f) const {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r * tint_.r, g * tint_.g, b * tint_.b, a * tint_.a));
  }
  // Stroke widths are measured along u and kept to at least one pixel: 0.05 units in an icon 10
  // pixels wide would be half a pixel and is drawn as one.
  float Px(float units) const { return std::max(units * frame_.scale(), 1.0f); }

  // The points must form a convex shape, in either direction round. Concave shapes have to be
  // split into convex pieces, as Can does with its bolt and Star with its triangles.
  void Poly(std::initializer_list<ImVec2> unit, ImU32 color) {
    std::vector<ImVec2> pts;
    for (const ImVec2& p : unit) pts.push_back(P(p.x, p.y));
    Fill(pts, color);
  }
  void Rect(float u0, float v0, float u1, float v1, ImU32 color) {
    Poly({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, color);
  }
  void Disc(float cu, float cv, float r, ImU32 color) { Arc(cu, cv, r, 0, kTau, color, true, 0); }
  // An arc from angle a0 to a1 (radians, 0 to the right, growing clockwise on screen).
  void Arc(float cu, float cv, float r, float a0, float a1, ImU32 color, bool filled, float thickness) {
    const int segments = Segments(r, std::fabs(a1 - a0));
    std::vector<ImVec2> pts;
    // A filled part of a turn starts from the centre and becomes a wedge. A full disc leaves the
    // centre out, because the points of the rim already enclose it.
    if (filled && std::fabs(a1 - a0) < kTau - 1e-3f) pts.push_back(P(cu, cv));
    // Both ends are included, so a full circle ends on its starting point. The stroked version
    // relies on this, as its polyline is not flagged as closed.
    for (int i = 0; i <= segments; ++i) {
      const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
      // The radius is in v units and only its u part is squashed, which keeps circles round on
      // screen: with r = 0.1 and squash 0.25 the disc reaches 0.025 across and 0.1 down.
      pts.push_back(P(cu + r * squash_ * std::cos(a), cv + r * std::sin(a)));
    }
    if (filled)
      Fill(pts, color);
    else
      list_.AddPolyline(pts.data(), static_cast<int>(pts.size()), color, 0, Px(thickness));
  }
  void Circle(float cu, float cv, float r, ImU32 color, float thickness) {
    Arc(cu, cv, r, 0, kTau, color, false, thickness);
  }
  void Line(float u0, float v0, float u1, float v1, ImU32 color, float thickness) {
    list_.AddLine(P(u0, v0), P(u1, v1), color, Px(thickness));
  }
  // This is stroked and not filled, so unlike Poly it may follow a concave contour.
  void Outline(std::initializer_list<ImVec2> unit, ImU32 color, float thickness) {
    std::vector<ImVec2> pts;
    for (const ImVec2& p : unit) pts.push_back(P(p.x, p.y));
    list_.AddPolyline(pts.data(), static_cast<int>(pts.size()), color, ImDrawFlags_Closed, Px(thickness));
  }
  // A vertical gradient over a band (films are drawn upright).
  void Gradient(float u0, float v0, float u1, float v1, ImU32 top, ImU32 bottom) {
    list_.AddRectFilledMultiColor(P(u0, v0), P(u1, v1), top, top, bottom, bottom);
  }
  // The part [uv0, uv1] of a picture over the whole frame.
  void Picture(ImTextureID texture, ImVec2 uv0, ImVec2 uv1, ImU32 color) {
    // The texture corners are listed in the same order as the screen corners, clockwise from the
    // top left. Changing one list without the other would twist the image.
    list_.AddImageQuad(texture, P(0, 0), P(1, 0), P(1, 1), P(0, 1), uv0, ImVec2(uv1.x, uv0.y), uv1,
                       ImVec2(uv0.x, uv1.y), color);
  }

 private:
  // As many segments as keep the curve within a third of a pixel of the circle, at most
  // 40 a turn: a flower of a few pixels needs a handful, not the 40 of a big disc, and every
  // segment costs triangles (and their fringes) to draw.
  int Segments(float r, float angle) const {
    constexpr float kMaxError = 0.3f;
    const float pixels = r * down_;
    // A chord spanning angle s leaves a circle of radius R by R * (1 - cos(s / 2)), and this
    // solves that for s. At 10 pixels the step is about 0.49 radians, so a full turn takes 13
    // segments. A radius within the error itself would push acos out of its useful range, so it
    // gets one whole-turn step.
    const float step = pixels > kMaxError ? 2.0f * std::acos(1.0f - kMaxError / pixels) : kTau;
    const int fine = static_cast<int>(std::fabs(angle) / kTau * 40.0f);
    // The cap shrinks with the angle, a quarter turn allowing at most 10, but the floor of 6 is
    // applied last and wins. At 100 pixels a full turn would want 41 segments and gets 40.
    return std::max(6, std::min(fine, static_cast<int>(std::ceil(angle / step))));
  }
  void Fill(std::vector<ImVec2>& pts, ImU32 color) {
    // ImGui wants clockwise convex polygons for its anti-aliased fill.
    float area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const ImVec2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
      // Twice the signed area by the shoelace formula. With v growing downwards a positive sum
      // means clockwise on screen: (0,0), (1,0), (1,1) gives +1.
      area += a.x * b.y - b.x * a.y;
    }
    // A mirrored painter turns clockwise shapes round, so this also puts the left arrow right. The
    // caller's points are reordered in place.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    list_.AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), color);
  }

  ImDrawList& list_;
  PictureFrame frame_;
  Color tint_;
  bool mirror_;
  float squash_ = 1.0f;
  float down_ = 1.0f;  // screen length of the unit square's side going down
};

// What a picture function receives. It is passed by value but refers to the painter and to the
// callback, so both must live until the drawing call returns.
struct Ctx {
  Painter& p;
  // The share to show, as the caller gave it. Ring clamps it to 0..1 before use.
  float fill;
  // Both entry points reduce the time to less than an hour before storing it here.
  float t;  // seconds
  // Stays null for films made of photos, which are drawn without the callback.
  const std::function<void()>* beforeMoving = nullptr;
  // What follows moves from frame to frame.
  void Moving() const {
    // The pointer may be null and the function behind it may be empty, as the default argument is.
    // Calling an empty std::function throws, so both are checked.
    if (beforeMoving && *beforeMoving) (*beforeMoving)();
  }
};

// Nested discs, each smaller than the last, leave the darker rim visible. The glint comes last,
// half transparent over the face.
void Coin(Ctx c) {
  Painter& p = c.p;
  p.Disc(0.5f, 0.5f, 0.48f, p.C(0.62f, 0.40f, 0.04f));
  p.Disc(0.5f, 0.5f, 0.40f, p.C(1.0f, 0.80f, 0.16f));
  p.Circle(0.5f, 0.5f, 0.31f, p.C(0.78f, 0.55f, 0.06f), 0.05f);
  p.Rect(0.44f, 0.30f, 0.56f, 0.70f, p.C(0.78f, 0.55f, 0.06f));
  p.Disc(0.36f, 0.33f, 0.07f, p.C(1, 1, 0.85f, 0.7f));
}

void Can(Ctx c) {
  Painter& p = c.p;
  p.Rect(0.27f, 0.12f, 0.73f, 0.90f, p.C(0.10f, 0.72f, 0.32f));
  p.Rect(0.30f, 0.05f, 0.70f, 0.13f, p.C(0.80f, 0.82f, 0.85f));
  p.Rect(0.27f, 0.86f, 0.73f, 0.95f, p.C(0.70f, 0.72f, 0.75f));
  p.Rect(0.32f, 0.17f, 0.37f, 0.84f, p.C(1, 1, 1, 0.35f));
  // The lightning bolt is concave, so it is made of two triangles that overlap around the middle
  // of the can.
  p.Poly({{0.58f, 0.20f}, {0.38f, 0.56f}, {0.53f, 0.56f}}, p.C(1.0f, 0.92f, 0.15f));
  p.Poly({{0.47f, 0.50f}, {0.64f, 0.50f}, {0.44f, 0.84f}}, p.C(1.0f, 0.92f, 0.15f));
}

// Points to the right. "arrow-left" uses this same function with a mirrored painter, so a change
// here shows in both.
void Arrow(Ctx c) {
  Painter& p = c.p;
  const ImU32 face = p.C(1.0f, 0.84f, 0.12f), edge = p.C(0.15f, 0.10f, 0.0f, 0.9f);
  // The shaft runs on to 0.58, under the head that starts at 0.52, so no seam shows between the
  // two fills. The outline below follows the joined contour instead.
  p.Rect(0.06f, 0.37f, 0.58f, 0.63f, face);
  p.Poly({{0.52f, 0.12f}, {0.96f, 0.5f}, {0.52f, 0.88f}}, face);
  p.Outline({{0.06f, 0.37f}, {0.52f, 0.37f}, {0.52f, 0.12f}, {0.96f, 0.5f}, {0.52f, 0.88f}, {0.52f, 0.63f},
             {0.06f, 0.63f}},
            edge, 0.035f);
}

void Ring(Ctx c) {
  Painter& p = c.p;
  p.Disc(0.5f, 0.5f, 0.46f, p.C(0.05f, 0.08f, 0.12f, 0.55f));
  p.Arc(0.5f, 0.5f, 0.38f, 0, kTau, p.C(1, 1, 1, 0.18f), false, 0.12f);
  c.Moving();
  const float fill = std::clamp(c.fill, 0.0f, 1.0f);
  // A quarter turn back from the right is the top, and angles grow clockwise: a fill of 0.25 ends
  // at angle 0, pointing right. Shares up to a thousandth draw nothing.
  if (fill > 0.001f) p.Arc(0.5f, 0.5f, 0.38f, -kTau / 4, -kTau / 4 + kTau * fill, p.C(1, 1, 1), false, 0.12f);
}

void Clock(Ctx c) {
  Painter& p = c.p;
  p.Rect(0.44f, 0.02f, 0.56f, 0.14f, p.C(0.85f, 0.85f, 0.9f));
  p.Disc(0.5f, 0.56f, 0.42f, p.C(0.85f, 0.85f, 0.9f));
  p.Disc(0.5f, 0.56f, 0.34f, p.C(0.15f, 0.18f, 0.25f));
  c.Moving();
  // One turn every 6 seconds, starting at the top: at t = 1.5 the hand points right. An hour holds
  // exactly 600 turns, so the hand does not jump when the time starts again from zero.
  const float a = -kTau / 4 + c.t * kTau / 6.0f;
  p.Line(0.5f, 0.56f, 0.5f + 0.27f * std::cos(a), 0.56f + 0.27f * std::sin(a), p.C(1.0f, 0.35f, 0.25f), 0.06f);
  // This hand stands still, but it must cover the red one, so it has to come after Moving with the
  // parts that change.
  p.Line(0.5f, 0.56f, 0.5f, 0.36f, p.C(1, 1, 1), 0.06f);
}

void Flag(Ctx c) {
  Painter& p = c.p;
  p.Rect(0.18f, 0.08f, 0.25f, 0.95f, p.C(0.85f, 0.85f, 0.9f));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      // Twelve cells of 0.15 by 0.14 start at the right edge of the pole. Cells whose row and
      // column add up to an even number are dark, which makes neighbours alternate.
      const float u = 0.25f + col * 0.15f, v = 0.10f + row * 0.14f;
      const bool dark = (row + col) % 2 == 0;
      p.Rect(u, v, u + 0.15f, v + 0.14f, dark ? p.C(0.08f, 0.08f, 0.1f) : p.C(1, 1, 1));
    }
}

void Speed(Ctx c) {
  Painter& p = c.p;
  // Half a turn is the left end and a whole turn the right end, so the dial is the upper half
  // circle. The red stretch is laid over its last 0.15 of a turn.
  p.Arc(0.5f, 0.62f, 0.40f, kTau * 0.5f, kTau, p.C(1, 1, 1, 0.85f), false, 0.09f);
  p.Arc(0.5f, 0.62f, 0.40f, kTau * 0.85f, kTau, p.C(1.0f, 0.35f, 0.2f), false, 0.09f);
  c.Moving();
  // The needle swings between 0.44 and 0.80 of a turn and so stays short of the red, which begins
  // at 0.85.
  const float a = kTau * (0.62f + 0.18f * std::sin(c.t * 1.3f));
  p.Line(0.5f, 0.62f, 0.5f + 0.33f * std::cos(a), 0.62f + 0.33f * std::sin(a), p.C(1.0f, 0.85f, 0.2f), 0.07f);
  // The hub does not move, but it has to hide the foot of the needle and is therefore drawn after
  // it.
  p.Disc(0.5f, 0.62f, 0.07f, p.C(1, 1, 1));
}

void Pause(Ctx c) {
  c.p.Rect(0.26f, 0.2f, 0.42f, 0.8f, c.p.C(1, 1, 1));
  c.p.Rect(0.58f, 0.2f, 0.74f, 0.8f, c.p.C(1, 1, 1));
}

void Play(Ctx c) { c.p.Poly({{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}, c.p.C(1, 1, 1)); }

void Reset(Ctx c) {
  Painter& p = c.p;
  p.Arc(0.5f, 0.5f, 0.30f, kTau * 0.08f, kTau * 0.88f, p.C(1, 1, 1), false, 0.1f);
  // This must equal the end angle of the arc above, since the arrowhead is placed on that end. The
  // arc leaves a fifth of a turn open for it.
  const float a = kTau * 0.88f;
  const float u = 0.5f + 0.30f * std::cos(a), v = 0.5f + 0.30f * std::sin(a);
  p.Poly({{u - 0.13f, v - 0.02f}, {u + 0.12f, v - 0.12f}, {u + 0.06f, v + 0.14f}}, p.C(1, 1, 1));
}

// A vehicle's two wheels seen from the side, `half` either side of `x`, each a tyre of
// radius `r` with its rim and a spoke turned by `spin`.
void DrawSideWheels(Painter& p, float x, float ground, float half, float r, float size, float q, float spin,
                    ImU32 tyre, ImU32 rim, ImU32 spoke) {
  // `ground` is the bottom of the tyres, so the centres lie one radius above it. `half` comes
  // already squashed, while `r` does not, because Disc squashes it itself.
  for (float cx : {x - half, x + half}) {
    p.Disc(cx, ground - r, r, tyre);
    p.Disc(cx, ground - r, r * 0.55f, rim);
    // A line has no squash of its own, so `q` is applied to its horizontal part by hand. Without
    // it the spoke would stretch past the rim in a wide film. A growing spin turns clockwise, as
    // wheels do when rolling to the right.
    p.Line(cx - r * 0.45f * q * std::cos(spin), ground - r - r * 0.45f * std::sin(spin),
           cx + r * 0.45f * q * std::cos(spin), ground - r + r * 0.45f * std::sin(spin), spoke, 0.02f * size);
  }
}

// A buggy seen from the side, nose to the right, standing on v = `ground`, `size` units
// long: big tyres with rims, a tube frame over the driver's helmet, an exhaust.
void DrawBuggy(Painter& p, float x, float ground, float size, float q, float spin) {
  const ImU32 tyre = p.C(0.08f, 0.08f, 0.1f), rim = p.C(0.85f, 0.55f, 0.1f), body = p.C(1.0f, 0.5f, 0.05f),
              frame = p.C(0.15f, 0.15f, 0.17f), helmet = p.C(0.95f, 0.95f, 1.0f), suit = p.C(0.15f, 0.25f, 0.55f);
  // Distances across are multiples of `half`, which contains `q`, and distances down are multiples
  // of `size`, which does not. With size 0.3 and q 0.25, `half` is 0.027. New parts have to follow
  // the same split or they will distort in films.
  const float r = 0.17f * size, half = 0.36f * size * q;
  // The wheels go first so that the body covers the parts of the tyres that reach above the floor
  // line.
  DrawSideWheels(p, x, ground, half, r, size, q, spin, tyre, rim, tyre);
  const float floor = ground - r * 1.1f;
  p.Poly({{x - half * 1.25f, floor}, {x + half * 1.35f, floor}, {x + half * 1.05f, floor - 0.16f * size},
          {x - half * 1.1f, floor - 0.14f * size}}, body);
  p.Line(x - half * 0.55f, floor - 0.14f * size, x - half * 0.4f, floor - 0.55f * size, frame, 0.025f * size);
  p.Line(x - half * 0.4f, floor - 0.55f * size, x + half * 0.35f, floor - 0.55f * size, frame, 0.025f * size);
  p.Line(x + half * 0.35f, floor - 0.55f * size, x + half * 0.75f, floor - 0.15f * size, frame, 0.025f * size);
  p.Disc(x - half * 0.1f, floor - 0.38f * size, 0.075f * size, helmet);
  p.Rect(x - half * 0.22f, floor - 0.3f * size, x + half * 0.05f, floor - 0.14f * size, suit);
  p.Line(x - half * 1.15f, floor - 0.08f * size, x - half * 1.45f, floor - 0.1f * size, p.C(0.8f, 0.82f, 0.85f),
         0.03f * size);
  p.Disc(x + half * 1.3f, floor - 0.09f * size, 0.03f * size, p.C(1.0f, 0.95f, 0.7f));
}

// The pickup truck from the side: cab with a window and the driver, a bed, big wheels.
void DrawTruck(Painter& p, float x, float ground, float size, float q, float spin) {
  const ImU32 tyre = p.C(0.08f, 0.08f, 0.1f), rim = p.C(0.8f, 0.82f, 0.85f), body = p.C(0.15f, 0.3f, 0.75f),
              glass = p.C(0.2f, 0.28f, 0.38f), dark = p.C(0.12f, 0.12f, 0.13f);
  // The same units as in DrawBuggy: `half` carries the squash for everything across, `size` alone
  // sets the heights.
  const float r = 0.19f * size, half = 0.42f * size * q;
  DrawSideWheels(p, x, ground, half, r, size, q, spin, tyre, rim, dark);
  const float floor = ground - r * 1.2f;
  p.Rect(x - half * 1.3f, floor - 0.22f * size, x + half * 1.35f, floor, body);       // bed and hood
  p.Poly({{x - half * 0.15f, floor - 0.22f * size}, {x + half * 0.6f, floor - 0.22f * size},
          {x + half * 0.45f, floor - 0.5f * size}, {x - half * 0.1f, floor - 0.5f * size}}, body);  // cab
  // The window lies on top of the cab, and the driver's head drawn next lies on top of the window,
  // so these three keep their order.
  p.Poly({{x + half * 0.05f, floor - 0.26f * size}, {x + half * 0.5f, floor - 0.26f * size},
          {x + half * 0.4f, floor - 0.45f * size}, {x + half * 0.05f, floor - 0.45f * size}}, glass);
  p.Disc(x + half * 0.22f, floor - 0.37f * size, 0.055f * size, p.C(0.95f, 0.95f, 1.0f));
  p.Rect(x - half * 1.3f, floor - 0.3f * size, x - half * 0.2f, floor - 0.22f * size, body);  // bed side
  p.Rect(x + half * 1.25f, floor - 0.06f * size, x + half * 1.45f, floor + 0.02f * size, rim);  // bull bar
  p.Rect(x - half * 0.25f, floor - 0.7f * size, x - half * 0.18f, floor - 0.22f * size, rim);   // exhaust stack
  p.Disc(x + half * 1.33f, floor - 0.14f * size, 0.03f * size, p.C(1.0f, 0.95f, 0.7f));
}

// A squash of 1 suits the square icon, and the fixed spin of 0.6 keeps the wheels still.
void Bike(Ctx c) {
  // The vehicle icon: the buggy the rider starts with.
  DrawBuggy(c.p, 0.5f, 0.86f, 1.15f, 1.0f, 0.6f);
}

void Lock(Ctx c) {
  Painter& p = c.p;
  // The half circle ends at 0.3 and 0.7, where the two legs continue it downwards. The body is
  // drawn afterwards and hides the lower ends of the legs.
  p.Arc(0.5f, 0.42f, 0.2f, kTau * 0.5f, kTau, p.C(0.8f, 0.82f, 0.86f), false, 0.08f);
  p.Line(0.3f, 0.42f, 0.3f, 0.5f, p.C(0.8f, 0.82f, 0.86f), 0.08f);
  p.Line(0.7f, 0.42f, 0.7f, 0.5f, p.C(0.8f, 0.82f, 0.86f), 0.08f);
  p.Rect(0.22f, 0.48f, 0.78f, 0.9f, p.C(1.0f, 0.75f, 0.2f));
  p.Disc(0.5f, 0.65f, 0.06f, p.C(0.3f, 0.2f, 0.05f));
  p.Rect(0.48f, 0.66f, 0.52f, 0.8f, p.C(0.3f, 0.2f, 0.05f));
}

void Trophy(Ctx c) {
  Painter& p = c.p;
  const ImU32 gold = p.C(1.0f, 0.78f, 0.15f);
  p.Poly({{0.25f, 0.12f}, {0.75f, 0.12f}, {0.68f, 0.45f}, {0.5f, 0.58f}, {0.32f, 0.45f}}, gold);
  // The handles are whole rings in the same gold as the cup, so their inner sides merge with it
  // and only the outer curves stand out.
  p.Circle(0.24f, 0.27f, 0.1f, gold, 0.05f);
  p.Circle(0.76f, 0.27f, 0.1f, gold, 0.05f);
  p.Rect(0.45f, 0.55f, 0.55f, 0.75f, gold);
  p.Rect(0.3f, 0.75f, 0.7f, 0.88f, p.C(0.6f, 0.38f, 0.1f));
}

void Star(Ctx c) {
  Painter& p = c.p;
  const ImU32 color = p.C(1.0f, 0.85f, 0.2f);
  ImVec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    const float a = -kTau / 4 + kTau * static_cast<float>(i) / 10.0f;
    // Even points lie on the outer radius and odd ones on the inner, beginning with a tip at the
    // top.
    const float r = i % 2 == 0 ? 0.47f : 0.2f;
    pts[i] = {0.5f + r * std::cos(a), 0.53f + r * std::sin(a)};
  }
  // The star is concave and cannot be filled in one go, so it is drawn as ten triangles around the
  // centre. The modulo joins the last point to the first.
  for (int i = 0; i < 10; ++i) p.Poly({{0.5f, 0.53f}, pts[i], pts[(i + 1) % 10]}, color);
}

void Music(Ctx c) {
  Painter& p = c.p;
  const ImU32 w = p.C(1, 1, 1);
  p.Disc(0.3f, 0.72f, 0.13f, w);
  p.Disc(0.72f, 0.64f, 0.13f, w);
  p.Rect(0.38f, 0.2f, 0.44f, 0.72f, w);
  p.Rect(0.80f, 0.12f, 0.86f, 0.64f, w);
  p.Poly({{0.38f, 0.2f}, {0.86f, 0.12f}, {0.86f, 0.24f}, {0.38f, 0.32f}}, w);
}

void Gear(Ctx c) {
  Painter& p = c.p;
  const ImU32 w = p.C(1, 1, 1);
  for (int i = 0; i < 8; ++i) {
    const float a = kTau * static_cast<float>(i) / 8.0f, s = 0.09f;
    const float cu = 0.5f + 0.37f * std::cos(a), cv = 0.5f + 0.37f * std::sin(a);
    const float ca = std::cos(a), sa = std::sin(a);
    // Each tooth is a square of half side `s`, with corners at plus and minus `s` along the radius
    // and across it. It reaches from 0.28 to 0.46 from the centre, and the disc of 0.33 drawn
    // later covers its inner edge.
    p.Poly({{cu - ca * s - sa * s, cv - sa * s + ca * s},
            {cu + ca * s - sa * s, cv + sa * s + ca * s},
            {cu + ca * s + sa * s, cv + sa * s - ca * s},
            {cu - ca * s + sa * s, cv - sa * s - ca * s}},
           w);
  }
  p.Disc(0.5f, 0.5f, 0.33f, w);
  // The hole is not cut out but painted in a fixed blue, so whatever lies behind the gear does not
  // show through.
  p.Disc(0.5f, 0.5f, 0.13f, p.C(0.16f, 0.42f, 0.78f));
}

void Podium(Ctx c) {
  Painter& p = c.p;
  p.Rect(0.36f, 0.3f, 0.64f, 0.9f, p.C(1.0f, 0.8f, 0.2f));
  p.Rect(0.08f, 0.48f, 0.36f, 0.9f, p.C(0.8f, 0.82f, 0.86f));
  p.Rect(0.64f, 0.6f, 0.92f, 0.9f, p.C(0.8f, 0.5f, 0.25f));
  p.Disc(0.5f, 0.18f, 0.08f, p.C(1, 1, 1));
}

void Tilt(Ctx c) {
  Painter& p = c.p;
  const float a = 0.35f * std::sin(c.t * 2.0f), ca = std::cos(a), sa = std::sin(a);
  // Turns a point given relative to the centre by the current angle, so the card and its screen
  // tilt together. The swing is 0.35 radians to either side.
  auto at = [&](float u, float v) { return ImVec2{0.5f + (u * ca - v * sa), 0.5f + (u * sa + v * ca)}; };
  p.Poly({at(-0.42f, -0.22f), at(0.42f, -0.22f), at(0.42f, 0.22f), at(-0.42f, 0.22f)}, p.C(0.9f, 0.92f, 0.95f));
  p.Poly({at(-0.36f, -0.17f), at(0.36f, -0.17f), at(0.36f, 0.17f), at(-0.36f, 0.17f)}, p.C(0.2f, 0.45f, 0.8f));
}

void Handlebar(Ctx c) {
  Painter& p = c.p;
  const float a = 0.3f * std::sin(c.t * 2.2f), ca = std::cos(a), sa = std::sin(a);
  auto at = [&](float u, float v) { return ImVec2{0.5f + (u * ca - v * sa), 0.55f + (u * sa + v * ca)}; };
  const ImU32 bar = p.C(0.8f, 0.82f, 0.86f), grip = p.C(0.1f, 0.1f, 0.12f);
  p.Poly({at(-0.34f, -0.03f), at(0.34f, -0.03f), at(0.34f, 0.03f), at(-0.34f, 0.03f)}, bar);
  p.Poly({at(-0.46f, -0.06f), at(-0.3f, -0.06f), at(-0.3f, 0.06f), at(-0.46f, 0.06f)}, grip);
  p.Poly({at(0.3f, -0.06f), at(0.46f, -0.06f), at(0.46f, 0.06f), at(0.3f, 0.06f)}, grip);
  // The stem is given in plain unit coordinates and not through `at`, so it stays upright while
  // the bar turns above it.
  p.Rect(0.47f, 0.58f, 0.53f, 0.92f, bar);
  const ImU32 hint = p.C(1.0f, 0.85f, 0.2f, 0.9f);
  // The two hint arcs mirror each other about the top, which is at 0.75 of a turn, and leave 0.06
  // of a turn open between them.
  p.Arc(0.5f, 0.55f, 0.42f, kTau * 0.62f, kTau * 0.72f, hint, false, 0.04f);
  p.Arc(0.5f, 0.55f, 0.42f, kTau * 0.78f, kTau * 0.88f, hint, false, 0.04f);
}

void Brake(Ctx c) {
  Painter& p = c.p;
  const float squeeze = 0.5f + 0.5f * std::sin(c.t * 3.0f);
  p.Rect(0.08f, 0.3f, 0.92f, 0.4f, p.C(0.8f, 0.82f, 0.86f));
  p.Rect(0.62f, 0.26f, 0.92f, 0.44f, p.C(0.1f, 0.1f, 0.12f));
  // The free end of the lever hangs 0.28 below its pivot when released and 0.14 when squeezed, so
  // it nears the grip without touching it.
  const float drop = 0.28f - 0.14f * squeeze;
  p.Poly({{0.32f, 0.42f}, {0.38f, 0.42f}, {0.9f, 0.42f + drop}, {0.86f, 0.48f + drop}}, p.C(1.0f, 0.3f, 0.25f));
}

void Pedals(Ctx c) {
  Painter& p = c.p;
  const float a = c.t * 3.0f;
  // The offset of one pedal from the axle. The other crank uses it negated, which keeps the two
  // opposite each other. The pedals are plain rectangles and stay level as the cranks turn.
  const float u = 0.28f * std::cos(a), v = 0.28f * std::sin(a);
  const ImU32 arm = p.C(0.8f, 0.82f, 0.86f), pedal = p.C(1.0f, 0.55f, 0.15f);
  p.Circle(0.5f, 0.5f, 0.2f, p.C(0.6f, 0.62f, 0.66f), 0.04f);
  p.Line(0.5f, 0.5f, 0.5f + u, 0.5f + v, arm, 0.06f);
  p.Line(0.5f, 0.5f, 0.5f - u, 0.5f - v, arm, 0.06f);
  p.Rect(0.5f + u - 0.1f, 0.5f + v - 0.035f, 0.5f + u + 0.1f, 0.5f + v + 0.035f, pedal);
  p.Rect(0.5f - u - 0.1f, 0.5f - v - 0.035f, 0.5f - u + 0.1f, 0.5f - v + 0.035f, pedal);
  p.Disc(0.5f, 0.5f, 0.06f, arm);
}

void BigButton(Ctx c) {
  Painter& p = c.p;
  const float pulse = 0.5f + 0.5f * std::sin(c.t * 4.0f);
  p.Disc(0.5f, 0.56f, 0.42f, p.C(0.3f, 0.3f, 0.34f));
  // The pulse runs from 0 to 1, so the red goes from 0.6 to full and the cap never turns dark.
  p.Disc(0.5f, 0.52f, 0.33f, p.C(0.6f + 0.4f * pulse, 0.12f, 0.1f));
  p.Disc(0.42f, 0.42f, 0.08f, p.C(1, 1, 1, 0.45f));
}

// A film of one of the courses: its sky and light, its hills, the place's own landmarks
// rolling by at their depths, and one of the two vehicles riding the road.
enum class Place { Meadow, Valley, Mountain, Village, City };

// The film functions fill this by position, so adding or reordering a field means changing each of
// them too.
struct FilmLook {
  ImVec4 skyTop, skyLow, farHills, nearHills, road;
  ImVec4 sun;
  // Height of the far hills in v units. The near hills use half of it.
  float hillHeight;
  Place place;
  bool truck;
};

// The film from the course's own pictures: the ride, then the landmark, each slowly
// pushed in and drifting, one fading into the other. Each is cropped to fill the box.
constexpr float kShotSeconds = 7.0f, kFadeSeconds = 1.2f;

// `along` is the progress of the shot from 0 to 1, the sign of `drift` is the direction of its
// sideways movement, and `alpha` lets one shot fade in over another.
void ShowShot(Painter& p, const Photo& photo, float along, float drift, float alpha) {
  const float boxAspect = p.squash() > 0 ? 1.0f / p.squash() : 1.0f;
  const float photoAspect = static_cast<float>(photo.width) / static_cast<float>(photo.height);
  // The share of the picture across and down that fills the box, before the push-in.
  float spanU = 1.0f, spanV = 1.0f;
  // The side that is too long is cropped: a box of 4:1 with a photo of 2:1 shows the full width
  // and half the height, while a narrower box keeps the height and loses width.
  if (boxAspect > photoAspect)
    spanV = photoAspect / boxAspect;
  else
    spanU = boxAspect / photoAspect;
  // Half a pixel in from the edges at most, so the filtering never reaches round the
  // picture to its other side.
  const float zoom = 1.0f + 0.12f * along;
  // Dividing by the zoom shows less of the picture as the shot goes on, which pushes in by 12
  // percent at the end.
  spanU = std::min(spanU / zoom, 1.0f - 1.0f / static_cast<float>(photo.width));
  spanV = std::min(spanV / zoom, 1.0f - 1.0f / static_cast<float>(photo.height));
  // The centre travels over exactly the room the crop leaves: with a span of 0.8 it goes from 0.4
  // to 0.6, so the edges stay within 0..1. A negative drift runs the other way.
  const float cu = 0.5f + drift * 0.5f * (1.0f - spanU) * (2.0f * along - 1.0f);
  const float cv = 0.5f + 0.15f * (1.0f - spanV);  // the road, below the middle
  p.Picture(photo.texture, ImVec2(cu - spanU * 0.5f, cv - spanV * 0.5f), ImVec2(cu + spanU * 0.5f, cv + spanV * 0.5f),
            p.C(1, 1, 1, alpha));
}

// The course each film is of: its pictures are "<course>_ride" and "<course>_landmark".
constexpr std::pair<std::string_view, std::string_view> kFilmCourses[] = {{"film-meadow", "course1"},
                                                                          {"film-valley", "course2"},
                                                                          {"film-mountain", "course3"},
                                                                          {"film-village", "course4"},
                                                                          {"film-city", "course5"}};

struct Shots {
  std::optional<Photo> ride, landmark;
};

// Without a shelf, or for a name that is not in the table, both pictures come back empty and
// PhotoFilm declines. "film-city" looks for "course5_ride" and "course5_landmark".
Shots ShotsOf(std::string_view film, PhotoShelf* photos) {
  if (!photos) return {};
  for (const auto& [name, course] : kFilmCourses)
    if (name == film) {
      const std::string prefix(course);
      return {photos->Find(prefix + "_ride"), photos->Find(prefix + "_landmark")};
    }
  return {};
}

bool PhotoFilm(Ctx c, const Shots& shots) {
  // Both pictures are required, and this is decided before anything is drawn, so the caller can
  // paint the film of shapes on a clean frame.
  if (!shots.ride || !shots.landmark) return false;
  const Photo &ride = *shots.ride, &landmark = *shots.landmark;
  // The ride has the first 7 seconds of the 14 and the landmark the rest.
  const float cycle = 2.0f * kShotSeconds, t = std::fmod(c.t, cycle);
  const bool first = t < kShotSeconds;
  const float in = first ? t : t - kShotSeconds;  // seconds into the shot on top
  // A shot moves from its fading in until the next one has covered it.
  const float along = in / (kShotSeconds + kFadeSeconds);
  if (in < kFadeSeconds) {
    // The shot underneath carries on from where it was: it had reached 7 / 8.2 when its turn
    // ended, and it arrives at 1 just as the new shot has fully covered it.
    const float before = (in + kShotSeconds) / (kShotSeconds + kFadeSeconds);
    // The old shot is drawn opaque and with its own drift, below the new one. Swapping these two
    // calls would hide the fade.
    ShowShot(c.p, first ? landmark : ride, before, first ? -1.0f : 1.0f, 1.0f);
    ShowShot(c.p, first ? ride : landmark, along, first ? 1.0f : -1.0f, in / kFadeSeconds);
  } else {
    ShowShot(c.p, first ? ride : landmark, along, first ? 1.0f : -1.0f, 1.0f);
  }
  return true;
}

void Film(Ctx c, const FilmLook& look) {
  Painter& p = c.p;
  // The shade scales only the colour and leaves the alpha alone.
  auto col = [&](const ImVec4& v, float shade = 1.0f) { return p.C(v.x * shade, v.y * shade, v.z * shade, v.w); };
  // Scrolls u by `speed` a second, wrapping every `period`.
  auto roll = [&](float u, float speed, float period) { return std::fmod(u - c.t * speed + 4.0f * period, period) - 0.15f; };
  p.Gradient(0, 0, 1, 0.72f, col(look.skyTop), col(look.skyLow));
  // The village sun hangs low, and the far hills drawn later rise above its centre, so at most its
  // upper edge shows. In the other films it stands high on the right.
  p.Disc(look.place == Place::Village ? 0.2f : 0.8f, look.place == Place::Village ? 0.5f : 0.18f, 0.07f, col(look.sun));
  const int columns = 48;
  // Paints a range of hills as upright strips, because the whole silhouette is concave and Poly
  // needs convex shapes. Neighbouring strips share the height at their common edge, which keeps
  // the ridge unbroken.
  auto band = [&](float base, float amp, float freq, float speed, const ImVec4& color, bool jagged) {
    for (int i = 0; i < columns; ++i) {
      const float u0 = static_cast<float>(i) / columns, u1 = static_cast<float>(i + 1) / columns;
      auto h = [&](float u) {
        const float wave = std::sin((u + c.t * speed) * freq) * std::cos((u * 0.7f + c.t * speed * 0.5f) * freq * 0.6f);
        const float teeth = jagged ? 0.35f * std::fabs(std::sin((u + c.t * speed) * freq * 5.0f)) : 0.0f;
        // The wave lies between -1 and 1, so a smooth ridge rises 0.2 to 1.0 times `amp` above the
        // base, and the teeth add up to 0.35 more. With base 0.5 and amp 0.3 the highest crag can
        // reach v = 0.095.
        return base - amp * (0.6f + 0.4f * wave + teeth);
      };
      p.Poly({{u0, h(u0)}, {u1, h(u1)}, {u1, 0.8f}, {u0, 0.8f}}, col(color));
    }
  };
  const bool mountain = look.place == Place::Mountain;
  if (look.place == Place::City) {
    // The street's buildings: facades with rows of windows sliding past, lamps between.
    for (int i = 0; i < 14; ++i) {
      const float w = 0.09f, u = roll(i * 0.085f, 0.03f, 1.2f);
      // Height and shade depend on the index alone, so a building keeps its look while it slides.
      // The roofs lie between 0.22 and 0.52.
      const float top = 0.22f + 0.3f * std::fabs(std::sin(i * 1.7f));
      p.Rect(u, top, u + w, 0.75f, col(look.farHills, 0.75f + 0.3f * std::fabs(std::sin(i * 3.1f))));
      for (float v = top + 0.04f; v < 0.66f; v += 0.06f)
        for (float k = 0.012f; k < w - 0.02f; k += 0.028f)
          p.Rect(u + k, v, u + k + 0.016f, v + 0.03f, p.C(0.35f, 0.45f, 0.6f, 0.9f));
      p.Rect(u, 0.68f, u + w, 0.72f, p.C(0.8f, 0.25f + 0.1f * (i % 3), 0.15f));
    }
    for (int i = 0; i < 6; ++i) {
      const float u = roll(i * 0.22f, 0.2f, 1.3f);
      p.Rect(u - 0.004f, 0.5f, u + 0.004f, 0.76f, p.C(0.2f, 0.2f, 0.22f));
      p.Rect(u - 0.004f, 0.5f, u + 0.03f, 0.51f, p.C(0.2f, 0.2f, 0.22f));
      p.Disc(u + 0.028f, 0.515f, 0.008f, p.C(1.0f, 0.95f, 0.7f));
    }
  } else {
    // Depth comes from speed: the far hills pass at 0.02 a second, the near ones at 0.06, the
    // trees at 0.09 and the marks on the road at 0.35.
    band(0.5f, look.hillHeight, 9.0f, 0.02f, look.farHills, mountain);
    if (mountain) {
      // Crags and scree above the road.
      for (int i = 0; i < 5; ++i) {
        const float u = roll(i * 0.27f, 0.05f, 1.35f);
        p.Poly({{u - 0.08f, 0.7f}, {u - 0.03f, 0.36f}, {u + 0.04f, 0.33f}, {u + 0.09f, 0.7f}},
               col(look.nearHills, 0.8f + 0.1f * (i % 3)));
        p.Poly({{u + 0.09f, 0.7f}, {u + 0.04f, 0.6f}, {u + 0.15f, 0.7f}}, col(look.nearHills, 1.2f));
      }
    }
    // Drawn after the crags so that it hides their feet.
    band(0.64f, look.hillHeight * 0.5f, 14.0f, 0.06f, look.nearHills, false);
    if (look.place == Place::Meadow) {
      // The windmill on its rise, its sails turning; hedgerows and flowers.
      const float u = roll(0.6f, 0.015f, 1.4f);
      p.Poly({{u - 0.03f, 0.6f}, {u - 0.02f, 0.42f}, {u + 0.02f, 0.42f}, {u + 0.03f, 0.6f}}, p.C(0.93f, 0.9f, 0.84f));
      p.Poly({{u - 0.03f, 0.43f}, {u, 0.38f}, {u + 0.03f, 0.43f}}, p.C(0.55f, 0.22f, 0.16f));
      for (int k = 0; k < 4; ++k) {
        const float a = c.t * 1.2f + k * kTau / 4;
        // The squash keeps the sails the same length on screen at every angle, which a line would
        // not do by itself.
        p.Line(u, 0.43f, u + 0.09f * p.squash() * std::cos(a), 0.43f + 0.09f * std::sin(a), p.C(0.92f, 0.92f, 0.9f), 0.012f);
      }
      for (int i = 0; i < 18; ++i) {
        const float fu = roll(i * 0.073f, 0.09f, 1.3f);
        p.Disc(fu, 0.69f + 0.015f * (i % 3), 0.005f, i % 2 ? p.C(1.0f, 0.9f, 0.3f) : p.C(1.0f, 1.0f, 1.0f));
      }
    }
    if (look.place == Place::Village) {
      // Houses with lit windows and red roofs, the church's spire among them.
      for (int i = 0; i < 6; ++i) {
        const float u = roll(i * 0.21f, 0.05f, 1.3f), w = 0.07f;
        p.Rect(u, 0.56f, u + w, 0.68f, p.C(0.92f, 0.82f, 0.66f));
        p.Poly({{u - 0.01f, 0.56f}, {u + w * 0.5f, 0.5f}, {u + w + 0.01f, 0.56f}}, p.C(0.62f, 0.22f, 0.15f));
        p.Rect(u + 0.012f, 0.59f, u + 0.026f, 0.61f, p.C(1.0f, 0.82f, 0.45f));
        p.Rect(u + 0.044f, 0.59f, u + 0.058f, 0.61f, p.C(1.0f, 0.82f, 0.45f));
        p.Rect(u + 0.03f, 0.63f, u + 0.04f, 0.68f, p.C(0.38f, 0.22f, 0.12f));
        // The spire is tied to the third house, so there is one church and it moves along with
        // that house.
        if (i == 2) {
          p.Rect(u + 0.09f, 0.42f, u + 0.12f, 0.68f, p.C(0.78f, 0.75f, 0.7f));
          p.Poly({{u + 0.085f, 0.42f}, {u + 0.105f, 0.3f}, {u + 0.125f, 0.42f}}, p.C(0.3f, 0.32f, 0.38f));
        }
      }
    }
    // Trees: round in the lowlands, pines on the mountain.
    for (int i = 0; i < (mountain ? 4 : 7); ++i) {
      const float u = roll(i * 0.19f, 0.09f, 1.3f);
      p.Rect(u - 0.006f, 0.62f, u + 0.006f, 0.7f, p.C(0.35f, 0.22f, 0.1f));
      // The valley gets the pointed trees as well, and the round ones are left for the meadow and
      // the village.
      if (mountain || look.place == Place::Valley)
        p.Poly({{u - 0.035f, 0.64f}, {u, 0.47f}, {u + 0.035f, 0.64f}}, p.C(0.1f, 0.35f, 0.2f));
      else
        p.Disc(u, 0.6f, 0.04f, p.C(0.2f, 0.5f, 0.2f));
    }
  }
  // The darker ground covers the lower edges of the hill strips, which reach down to 0.8. The road
  // on top leaves a strip of it showing along both sides.
  p.Rect(0, 0.72f, 1, 1, col(look.road, 0.7f));
  p.Rect(0, 0.76f, 1, 0.96f, col(look.road));
  const float x = 0.36f + 0.05f * std::sin(c.t * 0.6f);
  bool inWater = false;
  if (look.place == Place::Valley) {
    // The ford: the river crossing the road, coming round every few seconds.
    const float u = roll(0.7f, 0.12f, 1.6f);
    p.Rect(u, 0.72f, u + 0.22f, 1.0f, p.C(0.36f, 0.56f, 0.7f, 0.9f));
    p.Rect(u + 0.03f, 0.8f, u + 0.12f, 0.81f, p.C(0.85f, 0.93f, 0.97f, 0.8f));
    for (int k = 0; k < 3; ++k) p.Line(u - 0.01f + 0.006f * k, 0.74f, u - 0.02f + 0.01f * k, 0.66f, p.C(0.45f, 0.55f, 0.22f), 0.008f);
    // The vehicle counts as in the river while its middle lies over the water, and the splashes
    // further down depend on it.
    inWater = x > u && x < u + 0.22f;
  }
  if (look.place != Place::City)
    for (int i = 0; i < 8; ++i) {
      const float u = roll(i * 0.16f, 0.35f, 1.28f);
      // In the valley the marks get alpha 0 and so cannot be seen.
      p.Rect(u, 0.855f, u + 0.07f, 0.87f, p.C(1, 1, 1, look.place == Place::Valley ? 0.0f : 0.4f));
    }
  else
    for (int i = 0; i < 8; ++i) {
      const float u = roll(i * 0.16f, 0.35f, 1.28f);
      p.Rect(u, 0.855f, u + 0.07f, 0.87f, p.C(1, 1, 1, 0.85f));
    }
  // The vehicle, bobbing over the bumps, kept in proportion however wide the film is.
  const float bob = 0.008f * std::sin(c.t * 9.0f), y = 0.9f + bob, spin = c.t * 14.0f;
  // Both vehicles stand at about v = 0.9, within the road's 0.76 to 0.96. The squash handed on
  // narrows their widths to match the film's shape.
  if (look.truck)
    DrawTruck(p, x, y, 0.32f, p.squash(), spin);
  else
    DrawBuggy(p, x, y, 0.3f, p.squash(), spin);
  // The drops come after the vehicle to lie over its wheels. Adding `k` to the phase makes each of
  // the five bounce at its own moment.
  if (inWater)
    for (int k = 0; k < 5; ++k)
      p.Disc(x - 0.06f + 0.03f * k, 0.82f - 0.03f * std::fabs(std::sin(c.t * 11.0f + k)), 0.018f,
             p.C(0.92f, 0.96f, 1.0f, 0.7f));
  // Dust behind the wheels.
  for (int k = 0; k < 3; ++k)
    p.Disc(x - 0.13f - 0.04f * k, 0.87f - 0.01f * k, 0.012f + 0.006f * k, p.C(0.8f, 0.72f, 0.6f, 0.35f - 0.1f * k));
}

// The colours go in the order of FilmLook: upper sky, lower sky, far hills, near hills, road, sun.
// The hill height, the place and the choice of vehicle follow.
void FilmMeadow(Ctx c) {
  Film(c, {{0.42f, 0.62f, 0.9f, 1}, {0.93f, 0.89f, 0.8f, 1}, {0.5f, 0.7f, 0.35f, 1}, {0.35f, 0.6f, 0.22f, 1},
           {0.66f, 0.56f, 0.4f, 1}, {1.0f, 0.93f, 0.7f, 1}, 0.1f, Place::Meadow, false});
}

void FilmValley(Ctx c) {
  Film(c, {{0.25f, 0.47f, 0.82f, 1}, {0.74f, 0.84f, 0.9f, 1}, {0.3f, 0.55f, 0.32f, 1}, {0.16f, 0.42f, 0.18f, 1},
           {0.5f, 0.42f, 0.31f, 1}, {1.0f, 0.97f, 0.85f, 1}, 0.16f, Place::Valley, true});
}

// The greatest hill height of the five films, and the one place where the far ridge is jagged.
void FilmMountain(Ctx c) {
  Film(c, {{0.16f, 0.36f, 0.78f, 1}, {0.8f, 0.86f, 0.94f, 1}, {0.55f, 0.55f, 0.6f, 1}, {0.48f, 0.45f, 0.42f, 1},
           {0.62f, 0.6f, 0.56f, 1}, {1.0f, 1.0f, 0.95f, 1}, 0.3f, Place::Mountain, false});
}

void FilmVillage(Ctx c) {
  Film(c, {{0.28f, 0.32f, 0.6f, 1}, {0.98f, 0.72f, 0.52f, 1}, {0.55f, 0.5f, 0.45f, 1}, {0.5f, 0.55f, 0.26f, 1},
           {0.6f, 0.5f, 0.38f, 1}, {1.0f, 0.7f, 0.4f, 1}, 0.14f, Place::Village, true});
}

// The street replaces the hills here, so the near hill colour and the hill height have no effect,
// while the far hill colour paints the facades.
void FilmCity(Ctx c) {
  Film(c, {{0.36f, 0.5f, 0.74f, 1}, {0.8f, 0.83f, 0.87f, 1}, {0.62f, 0.6f, 0.58f, 1}, {0.3f, 0.3f, 0.32f, 1},
           {0.31f, 0.31f, 0.33f, 1}, {1.0f, 0.96f, 0.85f, 1}, 0.1f, Place::City, false});
}

// Covers the whole frame with a faint fill, a border and one diagonal, so a mistyped name is easy
// to notice.
void Placeholder(Ctx c) {
  Painter& p = c.p;
  p.Rect(0, 0, 1, 1, p.C(1, 1, 1, 0.2f));
  p.Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, p.C(1, 1, 1, 0.7f), 0.03f);
  p.Line(0, 0, 1, 1, p.C(1, 1, 1, 0.4f), 0.02f);
}

using PictureFn = void (*)(Ctx);

struct PictureEntry {
  PictureFn draw;
  // Only reported through PictureKeepsSquare. The drawing functions fill the frame they are given,
  // so the caller has to fit the box, for instance with SquareIn.
  bool square;
};

// Built at the first call and kept from then on. The transparent comparison lets a string_view be
// looked up without making a string. Some names share a function, such as "clock" and "stopwatch".
// A new film that should use photos also needs a line in kFilmCourses.
const std::map<std::string, PictureEntry, std::less<>>& Pictures() {
  static const std::map<std::string, PictureEntry, std::less<>> kPictures = {
      {"coin", {Coin, true}},         {"can", {Can, true}},
      {"arrow", {Arrow, true}},       {"arrow-left", {Arrow, true}},
      {"ring", {Ring, true}},         {"clock", {Clock, true}},
      {"flag", {Flag, true}},         {"speed", {Speed, true}},
      {"pause", {Pause, true}},       {"play", {Play, true}},
      {"reset", {Reset, true}},       {"bike", {Bike, true}},  {"buggy", {Bike, true}},
      {"lock", {Lock, true}},         {"trophy", {Trophy, true}},
      {"star", {Star, true}},         {"music", {Music, true}},
      {"gear", {Gear, true}},         {"podium", {Podium, true}},
      {"tilt", {Tilt, true}},         {"handlebar", {Handlebar, true}},
      {"brake", {Brake, true}},       {"pedals", {Pedals, true}},
      {"button", {BigButton, true}},  {"stopwatch", {Clock, true}},
      {"film-meadow", {FilmMeadow, false}}, {"film-valley", {FilmValley, false}},
      {"film-mountain", {FilmMountain, false}}, {"film-village", {FilmVillage, false}},
      {"film-city", {FilmCity, false}},
  };
  return kPictures;
}

}  // namespace

bool DrawPhotoFilm(ImDrawList& list, std::string_view name, const PictureFrame& frame, Color tint, double seconds,
                   PhotoShelf* photos) {
  Painter painter(list, frame, tint, false);
  // The time is reduced as a double before it becomes a float. At a million seconds a float moves
  // in steps of 0.0625, which would make the motion jerk, while below an hour the steps are under
  // a thousandth.
  return PhotoFilm({painter, 1.0f, static_cast<float>(std::fmod(seconds, 3600.0))}, ShotsOf(name, photos));
}

bool PictureKeepsSquare(std::string_view name) {
  auto it = Pictures().find(name);
  // Unknown names count as square, so the placeholder is framed like an icon.
  return it == Pictures().end() || it->second.square;
}

void DrawNamedPicture(ImDrawList& list, std::string_view name, const PictureFrame& frame, Color tint, float fill,
                      double seconds, PhotoShelf* photos, const std::function<void()>& beforeMoving) {
  // Photos take precedence over shapes. On this path `beforeMoving` is not called, as the whole
  // film moves.
  if (DrawPhotoFilm(list, name, frame, tint, seconds, photos)) return;
  auto it = Pictures().find(name);
  // The mirroring hangs on this exact name, so another mirrored picture would need its own
  // condition here.
  Painter painter(list, frame, tint, name == "arrow-left");
  // Holds the address of the caller's function, which is valid only during this call, so a picture
  // must not keep its Ctx.
  const Ctx ctx{painter, fill, static_cast<float>(std::fmod(seconds, 3600.0)), &beforeMoving};
  if (it == Pictures().end())
    Placeholder(ctx);
  else
    it->second.draw(ctx);
}

}  // namespace tr
