/*
 * Holds the timecode panel's settings and formats frame numbers at one shared frame rate. Both
 * setBurnIn() and setFrameRate() pass the burn-in format through effectiveFormat(), so the stored
 * format fits the stored rate after either call.
 */
#include "Core/Store/Captions/TimecodeStore.h"

#include "Core/Models/Timeline/Timeline.h"

#include <algorithm>

namespace oryn {

TimecodeStore::TimecodeStore(QObject* parent)
    : QObject(parent)
{
}

void TimecodeStore::setBurnIn(const TimecodeBurnInSettings& settings)
{
    TimecodeBurnInSettings next = settings;
    // Adjusted before the comparison, so a request that falls back to the format already held
    // counts as no change.
    next.format = Timecode::effectiveFormat(next.format, m_frameRate);
    if (next == m_burnIn)
        return;
    m_burnIn = next;
    Q_EMIT changed();
}

void TimecodeStore::setLeader(const CountdownLeaderSettings& settings)
{
    if (settings == m_leader)
        return;
    m_leader = settings;
    Q_EMIT changed();
}

void TimecodeStore::setPreviewFrame(qint64 frame)
{
    frame = std::max<qint64>(0, frame);
    if (frame == m_previewFrame)
        return;
    m_previewFrame = frame;
    Q_EMIT changed();
}

void TimecodeStore::setFrameRate(RationalFrameRate rate)
{
    // Normalised first, so that equal rates written differently compare as equal.
    rate = rate.normalized();
    if (rate == m_frameRate)
        return;
    m_frameRate = rate;
    // Needs the new rate, so it follows the assignment. The earlier format is not remembered:
    // going back to a drop-frame rate does not bring drop-frame back.
    m_burnIn.format = Timecode::effectiveFormat(m_burnIn.format, m_frameRate);
    Q_EMIT changed();
}

RationalFrameRate TimecodeStore::frameRateOf(const std::optional<Timeline>& timeline)
{
    return timeline ? RationalFrameRate::fromFramesPerSecond(timeline->frameRate) : RationalFrameRate{30, 1};
}

QString TimecodeStore::formattedTimecode(qint64 frame, TimecodeFormat format) const
{
    return Timecode::format(frame, format, m_frameRate);
}

QString TimecodeStore::previewText() const
{
    return formattedTimecode(m_previewFrame, m_burnIn.format);
}

QList<TimecodeFormat> TimecodeStore::offeredFormats() const
{
    return Timecode::offeredFormats(m_frameRate);
}

} // namespace oryn
