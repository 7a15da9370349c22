/*
 * Holds a source range, set by a drag or by taking the full clip, and sets it beside the marks and
 * playhead read live from the editor store. Both ways of marking write In and Out together and
 * then emit changed. The store's own signals are forwarded to that same signal, so a view needs
 * one connection. Comparison, destination and edit range are worked out afresh on each call.
 */
#include "Core/Store/TimelineTools/ThreePointEditModel.h"

#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn {

ThreePointEditModel::ThreePointEditModel(EditorStore& store, std::optional<MediaAsset> asset, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_asset(std::move(asset))
{
    connect(&m_store, &EditorStore::marksChanged, this, &ThreePointEditModel::changed);
    connect(&m_store, &EditorStore::playheadFrameChanged, this, &ThreePointEditModel::changed);
    connect(&m_store, &EditorStore::mutationCountChanged, this, &ThreePointEditModel::changed);
}

std::optional<qint64> ThreePointEditModel::selectionDuration() const
{
    if (m_in && m_out && *m_in < *m_out)
        return *m_out - *m_in;
    return std::nullopt;
}

qint64 ThreePointEditModel::sourceLength() const
{
    return m_asset ? std::max<qint64>(m_asset->durationFrames, 0) : 300;
}

void ThreePointEditModel::useFullClip()
{
    m_in = 0;
    // Without an asset Out stays unset: selectionDuration then gives none, while editRange falls
    // back to sourceLength and gives 0 to 300.
    m_out = m_asset ? std::optional<qint64>(std::max<qint64>(m_asset->durationFrames, 0)) : std::nullopt;
    Q_EMIT changed();
}

void ThreePointEditModel::drag(double startX, double x, double width)
{
    // The negated comparison also turns away a NaN width, which `width <= 0` would let through.
    if (!(width > 0) || !std::isfinite(startX) || !std::isfinite(x))
        return;
    const qint64 total = sourceLength();
    const auto frameAt = [&](double at) {
        const double f = std::trunc(at / width * double(total));
        // The limits are compared as doubles before the cast, because converting a double outside
        // qint64's range is undefined. With 300 frames over a width of 200, x = 50 gives frame 75,
        // x = 250 gives 300 and x = -10 gives 0.
        return std::clamp<qint64>(f >= double(total) ? total : f <= 0 ? 0 : qint64(f), 0, total);
    };
    // Sorting the two ends makes a drag to the left mark the same range as one to the right.
    const qint64 a = frameAt(startX), b = frameAt(x);
    const qint64 lo = std::min(a, b), hi = std::max(a, b);
    // A click without movement ends here and leaves the earlier marks as they were.
    if (lo >= hi)
        return;
    m_in = lo;
    m_out = hi;
    Q_EMIT changed();
}

double ThreePointEditModel::frameRate() const
{
    const auto timeline = m_store.currentTimeline();
    return timeline ? timeline->frameRate : 30.0;
}

std::optional<qint64> ThreePointEditModel::timelineIn() const
{
    return m_store.inPoint();
}

std::optional<qint64> ThreePointEditModel::timelineOut() const
{
    return m_store.outPoint();
}

qint64 ThreePointEditModel::playheadFrame() const
{
    return m_store.playheadFrame();
}

qint64 ThreePointEditModel::timelineLength() const
{
    const auto timeline = m_store.currentTimeline();
    return std::max<qint64>(timeline ? TimelineEngine::timelineDurationFrames(*timeline) : 0, 1);
}

qint64 ThreePointEditModel::destination() const
{
    return m_store.inPoint().value_or(m_store.playheadFrame());
}

QString ThreePointEditModel::comparisonText() const
{
    const auto selection = selectionDuration();
    const auto in = timelineIn(), out = timelineOut();
    if (!selection || !in || !out || *in >= *out)
        return {};
    // A 48 frame source against marks at 100 and 160 gives 48 - 60 = -12. The number brings its
    // own minus, so only a plus has to be added.
    const qint64 delta = *selection - (*out - *in);
    if (delta == 0)
        return QStringLiteral("Durations match");
    return (delta > 0 ? QStringLiteral("+") : QString()) + CountText::of(delta, u"frame");
}

std::pair<qint64, qint64> ThreePointEditModel::editRange() const
{
    return {m_in.value_or(0), m_out.value_or(sourceLength())};
}

QString ThreePointEditModel::timecodeLabel(qint64 frame, double rate)
{
    // The toolbar's fields with its hours folded into the minutes, so a chip reads
    // the same frame as the toolbar at every rate (30 frames a second at 29.97).
    return Timecode::readout(frame, rate, u"mm:ss:ff");
}

QList<qsizetype> ThreePointEditModel::tileIndices(qsizetype count, qsizetype fit)
{
    QList<qsizetype> indices;
    if (count <= 0 || fit <= 0)
        return indices;
    const qsizetype n = std::min(count, fit);
    // Ten thumbnails in four tiles give 0, 2, 5 and 7: the first is always included, the last only
    // when all of them fit.
    for (qsizetype k = 0; k < n; ++k)
        indices.append(n == count ? k : k * count / n);
    return indices;
}

} // namespace oryn
