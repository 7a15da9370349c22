#pragma once

#include "Core/Models/Captions/CaptionFormat.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// The settings of one caption lane of a timeline: the connected-clip lane
/// `layerIndex` whose caption clips are the lane's entries. A lane holding caption
/// clips but no settings record has the defaults below.
struct CaptionLane {
    qint64 layerIndex = 3;
    QString role;
    QString language;
    CaptionFormat format = CaptionFormat::srt;
    /// Written by "Export All".
    bool isEnabled = true;
    /// Drawn over the picture in the viewer and the export.
    bool burnIn = true;

    bool operator==(const CaptionLane&) const = default;
};

size_t qHash(const CaptionLane& lane, size_t seed = 0);

Json toJson(const CaptionLane& lane);
/// "layerIndex" is required; the other keys fall back to the defaults above.
JsonStatus fromJson(const Json& j, CaptionLane& out);

} // namespace oryn
