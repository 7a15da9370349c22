#pragma once

#include <QString>

namespace oryn {

/// One row of the clip info table.
struct ClipProperty {
    QString label;
    QString value;
    /// "Media", "Video", "Audio" or "Metadata".
    QString category;
    bool isEditable = false;

    bool operator==(const ClipProperty&) const = default;
};

} // namespace oryn
