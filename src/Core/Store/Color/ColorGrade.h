#pragma once

#include <QString>

namespace oryn {

/// One grade node of the colour finale: a colour effect of the selected clip.
/// `isApplied` is whether the effect draws (its enabled flag); `enabled` carries
/// the same flag as read.
struct ColorGrade {
    QString id; ///< the effect's id
    QString name;
    bool isApplied = false;
    QString nodeType;
    bool enabled = false;

    bool operator==(const ColorGrade&) const = default;
};

} // namespace oryn
