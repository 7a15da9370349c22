/*
 * Checks a J-cut's length against the clip and the media before its in point, and words the first
 * limit it breaks as a status message.
 */
#include "Core/Engine/Audio/SplitEditReach.h"

#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>

namespace oryn::SplitEditReach {

// A negative in point counts as no lead.
qint64 leadAvailable(const Clip& clip)
{
    return std::max<qint64>(clip.sourceInFrame, 0);
}

QString whyJCutNotHeard(const Clip& clip, qint64 frames)
{
    const QString name = QStringLiteral("\u201C") + clip.name + QStringLiteral("\u201D");
    if (frames <= 0)
        return QStringLiteral("A J-Cut needs at least 1 frame.");
    const qint64 length = std::max<qint64>(clip.durationFrames, 0);
    if (frames > length)
        return QStringLiteral("A J-Cut is at most the clip's length: %1 is %2 long.")
            .arg(name, CountText::of(length, u"frame"));
    // With an in point of 5 and a length of 100, a J-cut of 5 passes and one of 12 is refused. No
    // lead at all gets its own message, since trimming the start is the way out.
    const qint64 lead = leadAvailable(clip);
    if (lead == 0)
        return QStringLiteral("%1 starts at its file's first frame: there is no sound before it to lead with. "
                              "Trim its start later first.")
            .arg(name);
    if (lead < frames)
        return QStringLiteral("Only %1 of media %2 before the start of %3: a J-Cut of %4 would not be heard in full.")
            .arg(CountText::of(lead, u"frame"), CountText::verb(lead, u"lies", u"lie"), name,
                 CountText::of(frames, u"frame"));
    return {};
}

} // namespace oryn::SplitEditReach
