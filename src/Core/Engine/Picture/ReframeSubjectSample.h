#pragma once

#include <QRectF>
#include <QtGlobal>

#include <optional>

namespace oryn {

/// What the reframe analysis found at one sampled frame of a clip: the first face
/// the detector reported and the strongest salient region, each normalised to the
/// picture (origin top left); none where there was nothing.
struct ReframeSubjectSample {
    qint64 clipFrame = 0;
    std::optional<QRectF> face;
    std::optional<QRectF> salient;

    bool operator==(const ReframeSubjectSample&) const = default;
};

} // namespace oryn
