#include "Core/Engine/Captions/CaptionProgrammeStart.h"

#include "Core/Models/Timecode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

constexpr double kHour = 3600.0;
/// The latest hour a time code names.
constexpr double kLastHour = 23.0;

} // namespace

std::optional<CaptionProgrammeStart> CaptionProgrammeStart::of(const QList<CaptionCue>& cues,
                                                               std::optional<double> fileStart)
{
    double earliest = std::numeric_limits<double>::infinity();
    for (const CaptionCue& cue : cues)
        if (std::isfinite(cue.start) && cue.start < earliest)
            earliest = cue.start;
    if (!std::isfinite(earliest))
        return std::nullopt;
    // A start of the file's own holds when no caption comes before it; a few
    // milliseconds of rounding in the file's frames are not "before".
    if (fileStart && std::isfinite(*fileStart) && *fileStart > 0 && earliest >= *fileStart - 0.001)
        return CaptionProgrammeStart{std::min(*fileStart, earliest), true};
    const double hour = std::floor(earliest / kHour);
    if (hour < 1 || hour > kLastHour)
        return std::nullopt;
    return CaptionProgrammeStart{hour * kHour, false};
}

QList<CaptionCue> CaptionProgrammeStart::placedAtStart(QList<CaptionCue> cues) const
{
    for (CaptionCue& cue : cues) {
        cue.start -= seconds;
        if (!cue.endsWithProgramme())
            cue.end -= seconds;
    }
    return cues;
}

QString CaptionProgrammeStart::text(double frameRate) const
{
    const double rate = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 30.0;
    QString start = Timecode::readout(qint64(std::llround(seconds * rate)), rate);
    // A programme hour as the file's time code names it: 10:00:00:00 of 29.97 video
    // is 36036 s of clock time when counted without drop-frame, 35999.964 s with.
    for (const double perHour : {kHour, kHour * 1.001}) {
        const double hours = std::round(seconds / perHour);
        if (hours >= 1 && std::abs(seconds - hours * perHour) < 0.1)
            start = Timecode::clockText(Timecode::ClockFields{.hours = qint64(hours)}, u"hh:mm:ss:ff");
    }
    return (fromFile ? QStringLiteral("Its times count from %1, the file\u2019s programme start:")
                     : QStringLiteral("Its times count from %1, the hour its first caption is in:"))
               .arg(start)
        + QStringLiteral(" they were placed from the timeline\u2019s start. To keep the file\u2019s times, use "
                         "File \u203a Import Captions at File Times.");
}

} // namespace oryn
