#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// One range of the playlist: a clip's name, its start and end as timecode and its
/// length as text, plus the frames the range covers on the timeline (absent for an
/// item that only carries text). JSON: the seven text fields by name, required;
/// "startFrame" and "endFrame" optional.
struct PlaylistItem {
    QString id;
    QString clipName;
    QString startTC;
    QString endTC;
    QString duration;
    bool isEnabled = true;
    QString notes;
    std::optional<qint64> startFrame;
    std::optional<qint64> endFrame; ///< exclusive

    bool operator==(const PlaylistItem&) const = default;
};

Json toJson(const PlaylistItem& item);
JsonStatus fromJson(const Json& j, PlaylistItem& out);

} // namespace oryn
