#include "Export/EDLResult.h"

#include "Platform/Foundation/CountText.h"

namespace oryn {

namespace {

// More than this and the status line names the rest by number.
constexpr qsizetype kListedNames = 3;

} // namespace

QString EDLResult::summary() const
{
    QString line = eventCount == 1 ? QStringLiteral("EDL exported — 1 event")
                                   : QStringLiteral("EDL exported — ") + CountText::of(eventCount, u"event");
    if (!extraTracks.isEmpty())
        line += QStringLiteral(", connected clips on ") + extraTracks.join(QStringLiteral(", "));
    if (!pictureLanes.isEmpty()) {
        // A list has one picture channel: each lane above the storyline is its own list.
        QStringList lanes;
        for (const EDLLaneList& lane : pictureLanes)
            lanes.append(lane.fileName.isEmpty() ? lane.track
                                                 : QString::fromUtf8("“") + lane.fileName + QString::fromUtf8("”"));
        line +=
            (pictureLanes.first().fileName.isEmpty() ? QStringLiteral(", connected pictures in lists of their own: ")
                                                     : QStringLiteral(", connected pictures in "))
            + lanes.join(QStringLiteral(", "));
    }
    line += QLatin1Char('.');
    if (!notWritten.isEmpty()) {
        QStringList listed = notWritten.mid(0, kListedNames);
        if (notWritten.size() > kListedNames)
            listed.append(QStringLiteral("%1 more").arg(notWritten.size() - kListedNames));
        line += QStringLiteral(" Not in the list: ") + listed.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    return line;
}

} // namespace oryn
