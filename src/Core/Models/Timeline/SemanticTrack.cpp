#include "Core/Models/Timeline/SemanticTrack.h"

#include "Core/Models/Timeline/ClipKind.h"

namespace oryn {

QList<SemanticTrack> allSemanticTracks()
{
    return {SemanticTrack::titles,   SemanticTrack::overlay, SemanticTrack::broll, SemanticTrack::primary,
            SemanticTrack::dialogue, SemanticTrack::music,   SemanticTrack::sfx};
}

SemanticTrackKind semanticTrackKind(SemanticTrack track)
{
    return static_cast<int>(track) <= static_cast<int>(SemanticTrack::primary) ? SemanticTrackKind::video
                                                                               : SemanticTrackKind::audio;
}

qint64 homeLayer(SemanticTrack track)
{
    return static_cast<qint64>(SemanticTrack::primary) - static_cast<qint64>(track);
}

SemanticTrack resolveSemanticTrack(const std::optional<QString>& role, NLEClipType clipType, qint64 layerIndex)
{
    if (role) {
        struct RoleLane {
            QStringView role;
            SemanticTrack lane;
        };
        static constexpr RoleLane kRoles[] = {
            {u"title", SemanticTrack::titles},      {u"overlay", SemanticTrack::overlay},
            {u"broll", SemanticTrack::broll},       {u"ai-broll", SemanticTrack::broll},
            {u"dialogue", SemanticTrack::dialogue}, {u"dialog", SemanticTrack::dialogue},
            {u"music", SemanticTrack::music},       {u"ai-audio", SemanticTrack::music},
            {u"sfx", SemanticTrack::sfx},
        };
        for (const auto& entry : kRoles)
            if (*role == entry.role)
                return entry.lane;
    }
    if (ClipKind::isTitle(clipType))
        return SemanticTrack::titles;
    if (!ClipKind::isAudio(clipType)) {
        if (layerIndex >= 3)
            return SemanticTrack::titles;
        if (layerIndex == 2)
            return SemanticTrack::overlay;
        if (layerIndex == 1)
            return SemanticTrack::broll;
        return SemanticTrack::primary; // 0 and every negative layer
    }
    // Sound clips mirror the picture rule: past the outermost home layer they go
    // to the outermost sound lane, and on the picture side of the storyline to
    // the sound lane next to it.
    if (layerIndex <= -3)
        return SemanticTrack::sfx;
    if (layerIndex == -2)
        return SemanticTrack::music;
    return SemanticTrack::dialogue; // -1, 0 and every positive layer
}

} // namespace oryn
