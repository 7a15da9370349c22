/*
 * Computes the results of trimming, multicam and speed edits from the arguments alone. Only the
 * speed rule changes what it is given; the others return new values and leave the timeline and its
 * clips as they were.
 */
#include "App/Editor/EditorShellHelpers.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn::EditorShellHelpers {

QList<Clip> trimClips(const QList<Clip>& clips, qint64 inFrame, qint64 outFrame)
{
    QList<Clip> kept;
    for (const Clip& original : clips) {
        qint64 s = original.timelineStartFrame;
        qint64 d = original.durationFrames;
        qint64 src = original.sourceInFrame;
        // Both tests are strict, so a clip that only touches the range is dropped: with in at 100,
        // a clip ending at 100 does not overlap.
        if (!(inFrame < s + d && s < outFrame))
            continue;
        // The head is cut before the tail so that s + d still names the clip's old end below. With
        // range 100 to 200, a clip at 80 lasting 50 with source in 10 becomes start 100, length
        // 30, source in 30, and is stored at 0 with source out 60.
        if (s < inFrame) {
            const qint64 cut = inFrame - s;
            s = inFrame;
            d -= cut;
            src += cut;
        }
        if (s + d > outFrame)
            d = outFrame - s;
        // Catches clips of no length inside the range, and every clip when the range itself is
        // empty.
        if (d <= 0)
            continue;
        Clip clip = original;
        clip.timelineStartFrame = s - inFrame;
        clip.durationFrames = d;
        clip.sourceInFrame = src;
        clip.sourceOutFrame = src + d;
        kept.append(std::move(clip));
    }
    return kept;
}

QString cameraLabel(qsizetype index)
{
    static const QStringList labels{"A", "B", "C", "D", "E", "F", "G", "H"};
    return index >= 0 && index < labels.size() ? labels[index] : QString::number(index + 1);
}

MulticamAngle multicamAngle(qsizetype index, const Clip& clip, qint64 earliestStart)
{
    static const QStringList colors{"#6ba0e0", "#e2a96b", "#7dc998", "#b07ad8", "#d6c071"};
    MulticamAngle angle;
    angle.id = newUuidString();
    angle.name = clip.name;
    angle.cameraLabel = cameraLabel(index);
    angle.assetID = clip.assetId.value_or(QString());
    angle.offsetFrames = clip.timelineStartFrame - earliestStart;
    angle.syncMethod = MulticamSyncMethod::manual;
    // The five colors repeat, so the sixth angle gets the first one again.
    angle.color = colors[index % colors.size()];
    angle.thumbnailColor = MulticamAngle::accentThumbnailColor();
    // Neither active flag is chosen here; a caller that wants an active angle sets it afterwards.
    angle.isActiveVideo = false;
    angle.isActiveAudio = false;
    return angle;
}

void applySpeed(Clip& clip, double speed, const QString& retimeQuality)
{
    // Returning here leaves the retime quality as it was too, not just the speed.
    if (!std::isfinite(speed))
        return; // never let a non-number into the document
    if (speed < 0)
        clip.editDetails().speed = -1.0;
    else if (speed == 1.0)
        clip.editDetails().speed.reset();
    else
        clip.editDetails().speed = speed;
    if (retimeQuality == QLatin1String("frame_blend"))
        clip.editDetails().retimeQuality.reset();
    else
        clip.editDetails().retimeQuality = retimeQuality;
}

std::optional<QString> firstSelectedClipID(const Timeline& timeline, const QSet<QString>& selected)
{
    // Walks the timeline and only asks the set for membership, which is what makes the answer
    // repeatable. Pointers to the two lists avoid copying them.
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (selected.contains(clip.id))
                return clip.id;
        }
    }
    return std::nullopt;
}

} // namespace oryn::EditorShellHelpers
