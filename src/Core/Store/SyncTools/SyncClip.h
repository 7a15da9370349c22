#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// The kind of an entry of the synchronize clips list; the raw value is stored.
enum class SyncClipType { video, audio, multicam };

template <>
struct EnumTraits<SyncClipType> {
    static constexpr std::array<EnumCase<SyncClipType>, 3> cases{{
        {SyncClipType::video, "video"},
        {SyncClipType::audio, "audio"},
        {SyncClipType::multicam, "multicam"},
    }};
};

/// One entry of the synchronize clips list. JSON: the seven keys below, all
/// required, in declaration order.
struct SyncClip {
    /// A new upper-case UUID unless given.
    QString id;
    QString name;
    SyncClipType type = SyncClipType::video;
    /// A display text for the length, shown as it stands.
    QString duration;
    double offsetSec = 0;
    bool isEnabled = true;
    bool isMasterAudio = false;

    static QString newId();

    bool operator==(const SyncClip&) const = default;
};

Json toJson(const SyncClip& clip);
JsonStatus fromJson(const Json& j, SyncClip& out);

} // namespace oryn
