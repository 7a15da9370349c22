#pragma once

#include "Core/Models/ModelHash.h"
#include "Core/Models/Timeline/NLEClipType.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// Whether a lane holds pictures or sound.
enum class SemanticTrackKind { video, audio };

template <>
struct EnumTraits<SemanticTrackKind> {
    static constexpr std::array<EnumCase<SemanticTrackKind>, 2> cases{{
        {SemanticTrackKind::video, "video"},
        {SemanticTrackKind::audio, "audio"},
    }};
};

/// The seven lanes with a meaning, top to bottom. Order matters: the first four
/// are picture lanes and the lanes after `primary` are sound lanes. Never stored.
enum class SemanticTrack { titles, overlay, broll, primary, dialogue, music, sfx };

/// Every lane, top to bottom.
QList<SemanticTrack> allSemanticTracks();

/// The lane's kind: `video` for titles through primary, `audio` below.
SemanticTrackKind semanticTrackKind(SemanticTrack track);

/// The layer index that belongs to the lane (titles 3 ... primary 0 ... sfx -3).
qint64 homeLayer(SemanticTrack track);

/// The lane a clip belongs on. A role that names a lane exactly ("title",
/// "overlay", "broll", "ai-broll", "dialogue", "dialog", "music", "ai-audio",
/// "sfx") wins whatever the type and layer; otherwise a title clip is on
/// `titles`, another picture clip goes by its layer, and an audio clip always
/// lands on a sound lane.
SemanticTrack resolveSemanticTrack(const std::optional<QString>& role, NLEClipType clipType, qint64 layerIndex);

} // namespace oryn
