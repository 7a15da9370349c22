#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

struct Clip;

/// A clip as a timeline snapshot keeps it: placement, source range, speed and its
/// effects' ids. Identified by `clipID`.
struct ClipSnapshot {
    QString clipID;
    /// Empty for a clip without media (a title, a generator).
    QString assetID;
    /// The lane as stored; a negative lane holds sound.
    qint64 layer = 0;
    qint64 startFrame = 0;
    /// The first frame after the clip.
    qint64 endFrame = 0;
    qint64 inPoint = 0;
    qint64 outPoint = 0;
    double speed = 1;
    qint64 effectCount = 0;
    QList<QString> effectIDs;

    static ClipSnapshot of(const Clip& clip);

    static constexpr auto fields()
    {
        return std::tuple{field("clipID", &ClipSnapshot::clipID),
                          field("assetID", &ClipSnapshot::assetID),
                          field("layer", &ClipSnapshot::layer),
                          field("startFrame", &ClipSnapshot::startFrame),
                          field("endFrame", &ClipSnapshot::endFrame),
                          field("inPoint", &ClipSnapshot::inPoint),
                          field("outPoint", &ClipSnapshot::outPoint),
                          field("speed", &ClipSnapshot::speed),
                          field("effectCount", &ClipSnapshot::effectCount),
                          field("effectIDs", &ClipSnapshot::effectIDs)};
    }
    bool operator==(const ClipSnapshot&) const = default;
};

Json toJson(const ClipSnapshot& clip);
/// Every key is required.
JsonStatus fromJson(const Json& j, ClipSnapshot& out);

} // namespace oryn
