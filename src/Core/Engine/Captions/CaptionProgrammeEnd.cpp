#include "Core/Engine/Captions/CaptionClipLayout.h"

#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

// Apart from the layout itself: what a cue without an end in its file lasts for
// depends on the whole timeline, which the caption readers do not need.
namespace oryn::CaptionClipLayout {

QString ProgrammeEnds::text() const
{
    const qsizetype total = atProgrammeEnd + pastProgrammeEnd;
    if (total == 0)
        return {};
    const bool one = total == 1;
    const QString none = CountText::of(total, u"caption") + u' ' + CountText::verb(total, u"has", u"have")
        + QStringLiteral(" no end in the file");
    if (pastProgrammeEnd == 0)
        return none + QStringLiteral(": ") + CountText::verb(total, u"it lasts", u"they last")
            + QStringLiteral(" until the timeline ends.");
    if (atProgrammeEnd == 0)
        return none
            + (one ? QStringLiteral(" and starts after the timeline ends: it shows for %1 seconds.")
                   : QStringLiteral(" and start after the timeline ends: each shows for %1 seconds."))
                  .arg(kPastProgrammeSeconds);
    return none
        + QStringLiteral(": %1 until the timeline ends, %2 starting after it for %3 seconds.")
              .arg(atProgrammeEnd)
              .arg(pastProgrammeEnd)
              .arg(kPastProgrammeSeconds);
}

QList<CaptionCue> withProgrammeEnd(QList<CaptionCue> cues, const Timeline& timeline, ProgrammeEnds* ends)
{
    // The rate the clips are laid out at, so the end falls on the timeline's last frame.
    const double rate = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 30.0;
    const double programmeEnd = double(TimelineEngine::timelineDurationFrames(timeline)) / rate;
    ProgrammeEnds counted;
    for (CaptionCue& cue : cues) {
        if (!cue.endsWithProgramme())
            continue;
        if (cue.start < programmeEnd) {
            cue.end = programmeEnd;
            ++counted.atProgrammeEnd;
        } else {
            cue.end = cue.start + kPastProgrammeSeconds;
            ++counted.pastProgrammeEnd;
        }
    }
    if (ends)
        *ends = counted;
    return cues;
}

} // namespace oryn::CaptionClipLayout
