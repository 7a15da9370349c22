#pragma once

#include "Core/Store/Organization/CompareMetric.h"

#include <QImage>
#include <QMap>
#include <QString>

namespace oryn {

/// One side of a comparison: the storyline clip it stands for, its name, its first
/// picture (null until read, or when it cannot be) and its scores. A score that
/// could not be measured is NaN.
struct CompareClip {
    QString id; ///< a new UUID for each entry
    QString clipID;
    QString name;
    QMap<CompareMetric, double> scores;
    QImage thumbnail;
};

} // namespace oryn
