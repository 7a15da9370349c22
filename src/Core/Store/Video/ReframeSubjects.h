#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace oryn {

/// What the reframe panel's analysis found in one picture of a clip: faces and
/// salient regions, normalised (origin top left), and the picture's shape; no
/// shape when no picture could be read.
struct ReframeSubjects {
    QList<QRectF> faces;
    QList<QRectF> salient;
    std::optional<double> pictureAspect;
};

} // namespace oryn
