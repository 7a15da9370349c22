#pragma once

#include <QString>

namespace oryn {

/// One clip the multiple selection panel lists: its id, name, length as shown and
/// kind ("Video" for a video clip).
struct SelectedClipInfo {
    QString id;
    QString name;
    QString duration;
    QString mediaType;
    bool operator==(const SelectedClipInfo&) const = default;
};

} // namespace oryn
