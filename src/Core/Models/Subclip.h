#pragma once

#include <QString>

namespace oryn {

/// A range of frames marked on a media asset in the subclip tool.
struct Subclip {
    QString id;
    QString name;
    QString parentAssetID;
    qint64 sourceInFrame = 0;
    qint64 sourceOutFrame = 0;

    bool operator==(const Subclip&) const = default;
};

} // namespace oryn
