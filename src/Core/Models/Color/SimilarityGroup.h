#pragma once

#include "Core/Models/Color/ColorFingerprint.h"

#include <QList>
#include <QString>

namespace oryn {

/// Fingerprints of similar hue: the seed first, then its matches in media order,
/// and the mean absolute deviation of their lightness from its own mean.
struct SimilarityGroup {
    QString id;
    QString name;
    QList<ColorFingerprint> clips;
    double avgDeviation = 0;
    bool operator==(const SimilarityGroup&) const = default;
};

} // namespace oryn
