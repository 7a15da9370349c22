#include "Core/Engine/FrameMath.h"
#include "Core/Engine/TimelineAccess.h"
#include "Core/Engine/TimelineEngine.h"
#include "Core/Models/SemanticTrack.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <optional>

namespace oryn::TimelineEngine {

namespace {

// The placeholder a position-mode delete leaves: the deleted clip's frames,
// flags, effects and settings under a new id, as a gap without media.
Clip gapReplacing(const Clip& deleted)
{
    Clip gap = deleted;
    gap.id = newUuidString();
    gap.assetId.reset();
    gap.type = NLEClipType::gap;
    gap.name = QStringLiteral("Gap");
    return gap;
}

bool onSoundLane(const Clip& clip)
{
    const SemanticTrack lane = resolveSemanticTrack(clip.details().semanticRole, clip.type, clip.layerIndex);
    return lane == SemanticTrack::dialogue || lane == SemanticTrack::music || lane == SemanticTrack::sfx;
}

/// Whether an id is one of a delete's ids. Most deletes name a clip or a few:
/// comparing with those few looks at each id's length first, where a set
/// lookup hashes every id of the storyline.
class NamedIds {
public:
    explicit NamedIds(const QSet<QString>& ids)
        : m_set(ids)
        , m_few(ids.size() <= kFew ? ids.values() : QList<QString>())
    {
    }
    bool isEmpty() const { return m_set.isEmpty(); }
    bool contains(const QString& id) const
    {
        if (m_set.size() > kFew)
            return m_set.contains(id);
        return std::find(m_few.cbegin(), m_few.cend(), id) != m_few.cend();
    }

private:
    static constexpr qsizetype kFew = 8;
    const QSet<QString>& m_set;
    const QList<QString> m_few;
};

} // namespace

Timeline deleteClips(const QSet<QString>& idSet, const Timeline& timeline, TimelineEditMode mode)
{
    const NamedIds ids(idSet);
    Timeline result = timeline;
    // The storyline's largest clip end, once packing has told it.
    std::optional<qint64> storylineEnd;
    if (mode == TimelineEditMode::position) {
        for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i)
            if (ids.contains(timeline.primaryStoryline.at(i).id))
                result.primaryStoryline.replace(i, gapReplacing(timeline.primaryStoryline.at(i)));
    } else {
        if (!ids.isEmpty())
            result.primaryStoryline.removeIf([&](const Clip& clip) { return ids.contains(clip.id); });
        qint64 end = 0;
        result.primaryStoryline = constrainedPrimaryStoryline(std::move(result.primaryStoryline), end);
        storylineEnd = end;
    }

    if (!ids.isEmpty()) {
        // Direct children go with their parent; grandchildren stay.
        result.connectedClips.removeIf([&](const Clip& clip) {
            return ids.contains(clip.id) || (clip.parentClipId && ids.contains(*clip.parentClipId));
        });
        result.markers.removeIf(
            [&](const Marker& marker) { return marker.targetClipId && ids.contains(*marker.targetClipId); });
    }
    // Closing up moves the later storyline clips; their children come along.
    result = followParents(timeline, std::move(result));
    result.durationFrames =
        storylineEnd ? timelineDurationFrames(result, *storylineEnd) : timelineDurationFrames(result);
    return result;
}

std::pair<Timeline, std::optional<Clip>> detachAudio(const QString& clipID, const Timeline& timeline)
{
    const Clip* source = findClip(timeline, clipID);
    if (!source || source->type != NLEClipType::video || source->details().audioDetached == true)
        return {timeline, std::nullopt};

    // The lowest lane already holding sound, or -1.
    qint64 lowest = 0;
    bool anySound = false;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (onSoundLane(clip)) {
                lowest = anySound ? std::min(lowest, clip.layerIndex) : clip.layerIndex;
                anySound = true;
            }
    const qint64 lane = anySound && lowest < -1 ? lowest : -1;

    Clip audio = *source;
    audio.id = newUuidString();
    audio.type = NLEClipType::audio;
    audio.name = source->name + QStringLiteral(" (Audio)");
    audio.layerIndex = lane;
    audio.parentClipId.reset();
    audio.connectionFrame.reset();
    audio.editDetails().relationshipType = ClipRelationshipType::freeform;
    audio.editDetails().aiGenerated.reset();
    audio.editDetails().semanticRole = QStringLiteral("dialogue");
    audio.editDetails().audioDetached.reset();

    Timeline result = timeline;
    mutateClip(result, clipID, [](Clip& clip) { clip.editDetails().audioDetached = true; });
    result.connectedClips.append(audio);
    result.durationFrames = timelineDurationFrames(result);
    return {result, audio};
}

} // namespace oryn::TimelineEngine
