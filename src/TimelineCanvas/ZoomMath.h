#pragma once

#include <optional>

namespace oryn {

/// Timeline zoom: the editor's steps and limits, the monitor's thresholds, and
/// keeping the frame under the pointer in place.
namespace ZoomMath {

constexpr double kMinPixelsPerFrame = 0.02;
constexpr double kMaxPixelsPerFrame = 2.5;
constexpr double kStepFactor = 1.15;

/// A zoom request from a vertical scroll with the zoom modifier held: the
/// delta itself when |dy| > 0.5.
std::optional<double> requestFromScroll(double dy);
/// A zoom request from a pinch step: m * 8 when |m| > 0.01.
std::optional<double> requestFromMagnification(double m);
/// One zoom step: ppf * 1.15 for a positive request, ppf / 1.15 otherwise, clamped.
double stepped(double pixelsPerFrame, double request);

struct Anchored {
    double pixelsPerFrame = 1;
    double scrollX = 0;
};
/// The scroll position that keeps the content point under `pointerX` (a
/// viewport x) under the pointer after the zoom changes from `oldPpf` to
/// `newPpf`; never below 0.
Anchored anchoredAt(double oldPpf, double newPpf, double scrollX, double pointerX);

} // namespace ZoomMath

} // namespace oryn
