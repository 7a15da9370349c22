/*
 * Narrows clip lists by handing a small yes-or-no rule to one shared walk, so each filter differs
 * only in its rule. The role keyword test stands apart: it judges a single clip and returns a
 * plain answer.
 */
#include "Core/Engine/Timeline/ClipFilters.h"

#include "Core/Models/Timeline/ClipKind.h"

namespace oryn::ClipFilters {
namespace {

template <class Keep>
QList<Clip> kept(const QList<Clip>& clips, Keep keep)
{
    QList<Clip> result;
    for (const Clip& clip : clips) {
        if (keep(clip))
            result.append(clip);
    }
    return result;
}

bool isGap(const Clip& clip)
{
    return ClipKind::isGap(clip.type);
}

qint64 ratingOf(const Clip& clip)
{
    return clip.details().rating.value_or(0);
}

} // namespace

// The division is done in floating point, so 60 frames at 24 make 2.5 seconds and pass a limit of
// 2.
QList<Clip> longClips(const QList<Clip>& clips, double seconds, double frameRate)
{
    return kept(clips, [&](const Clip& c) { return !isGap(c) && double(c.durationFrames) / frameRate > seconds; });
}

QList<Clip> mediaClips(const QList<Clip>& clips)
{
    return kept(clips, [](const Clip& c) { return !isGap(c) && c.assetId.has_value(); });
}

QList<Clip> videoMediaClips(const QList<Clip>& clips)
{
    return kept(clips, [](const Clip& c) { return ClipKind::isVideo(c.type) && c.assetId.has_value(); });
}

QList<Clip> straddlingClips(const QList<Clip>& clips, qint64 frame)
{
    return kept(clips, [&](const Clip& c) {
        // These tests must come before the subtraction: they ensure the distance is positive and
        // the duration can be read as unsigned.
        if (isGap(c) || c.timelineStartFrame >= frame || c.durationFrames <= 0)
            return false;
        // The distance in unsigned arithmetic: start + duration or frame - start may not fit.
        const quint64 distance = quint64(frame) - quint64(c.timelineStartFrame);
        // A clip starting at 10 with 5 frames is cut by frame 14 (distance 4) but not by 15
        // (distance 5), its end.
        return distance < quint64(c.durationFrames);
    });
}

QList<Clip> nonEmptyClips(const QList<Clip>& clips)
{
    return kept(clips, [](const Clip& c) { return !isGap(c) && c.durationFrames > 0; });
}

QList<Clip> otherClips(const QList<Clip>& clips, const QString& excludedID)
{
    return kept(clips, [&](const Clip& c) { return c.id != excludedID; });
}

QList<Clip> rejectedClips(const QList<Clip>& clips)
{
    return kept(clips, [](const Clip& c) { return ratingOf(c) <= 1; });
}

// Gaps are not filtered out, and a limit of 0 or less also lets unrated clips through.
QList<Clip> ratedClips(const QList<Clip>& clips, int atLeast)
{
    return kept(clips, [&](const Clip& c) { return ratingOf(c) >= atLeast; });
}

bool clipMatchesRoleKeywords(const Clip& clip, const QStringList& keywords)
{
    const QString role = clip.details().semanticRole.value_or(QString()).toLower();
    for (const QString& keyword : keywords) {
        // Keywords must be given in lower case, since only the role is lowered. Empty ones are
        // skipped because every text contains the empty text.
        if (!keyword.isEmpty() && role.contains(keyword, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace oryn::ClipFilters
