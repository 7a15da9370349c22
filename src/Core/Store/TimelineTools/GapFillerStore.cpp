#include "Core/Store/TimelineTools/GapFillerStore.h"

#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

GapFillerStore::GapFillerStore(EditorStore& store, Filler filler, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_filler(std::move(filler))
{
}

void GapFillerStore::setSelectedMode(GapFillPanelMode mode)
{
    if (mode == m_selectedMode)
        return;
    m_selectedMode = mode;
    Q_EMIT changed();
}

void GapFillerStore::setAutoFill(bool on)
{
    if (on == m_autoFill)
        return;
    m_autoFill = on;
    Q_EMIT changed();
}

void GapFillerStore::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT changed();
}

qsizetype GapFillerStore::unresolvedCount() const
{
    return std::count_if(m_gaps.cbegin(), m_gaps.cend(), [](const GapInfo& g) { return !g.resolved; });
}

QString GapFillerStore::framesToTC(qint64 frames, double fps)
{
    return Timecode::readout(frames, fps);
}

void GapFillerStore::scan()
{
    const auto timeline = m_store.currentTimeline();
    scanForGaps(timeline, timeline ? timeline->frameRate : 29.97);
}

void GapFillerStore::scanForGaps(const std::optional<Timeline>& timeline, double frameRate)
{
    m_gaps.clear();
    if (!timeline) {
        setStatus(QStringLiteral("No active timeline"));
        return;
    }
    const double fps = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    for (const Clip& clip : timeline->primaryStoryline) {
        if (!ClipKind::isGap(clip.type))
            continue;
        GapInfo gap;
        gap.id = newUuidString();
        gap.clipID = clip.id;
        gap.startFrame = clip.timelineStartFrame;
        gap.startTC = framesToTC(clip.timelineStartFrame, fps);
        gap.endTC = framesToTC(clip.timelineStartFrame + clip.durationFrames, fps);
        gap.durationFrames = clip.durationFrames;
        m_gaps.append(gap);
    }
    const qsizetype n = m_gaps.size();
    QString status = n == 0 ? QStringLiteral("No gaps found") : QStringLiteral("Found ") + CountText::of(n, u"gap");
    if (n > 0 && m_autoFill) {
        const Filled filled = fillUnresolved();
        status += QStringLiteral("; filled %1 with %2").arg(filled.count).arg(rawValue(m_selectedMode));
        if (!filled.failure.isEmpty())
            status += QStringLiteral("; ") + filled.failure;
    }
    setStatus(status);
}

void GapFillerStore::resolveGap(const QString& id)
{
    for (GapInfo& gap : m_gaps) {
        if (gap.id != id || gap.resolved)
            continue;
        const auto filled = m_filler
            ? m_filler(gap, gap.fillMode)
            : std::expected<void, QString>(std::unexpected(QStringLiteral("Nothing fills it.")));
        if (!filled) {
            setStatus(filled.error());
            return;
        }
        gap.resolved = true;
        setStatus(QStringLiteral("Gap filled with ") + rawValue(gap.fillMode));
        return;
    }
}

GapFillerStore::Filled GapFillerStore::fillUnresolved()
{
    Filled result;
    m_store.beginTransaction();
    for (GapInfo& gap : m_gaps) {
        if (gap.resolved)
            continue;
        const auto filled = m_filler
            ? m_filler(gap, m_selectedMode)
            : std::expected<void, QString>(std::unexpected(QStringLiteral("Nothing fills it.")));
        if (!filled) {
            result.failure = filled.error();
            continue;
        }
        gap.fillMode = m_selectedMode;
        gap.resolved = true;
        ++result.count;
    }
    // Nothing filled leaves no undo step behind.
    if (result.count == 0)
        m_store.rollbackTransaction();
    else
        m_store.commitTransaction(QStringLiteral("Fill All Gaps (") + rawValue(m_selectedMode) + QStringLiteral(")"),
                                  false);
    return result;
}

void GapFillerStore::resolveAll()
{
    const Filled filled = fillUnresolved();
    QString status =
        QStringLiteral("Filled %1 with %2").arg(CountText::of(filled.count, u"gap"), rawValue(m_selectedMode));
    if (!filled.failure.isEmpty())
        status += QStringLiteral("; ") + filled.failure;
    setStatus(status);
}

void GapFillerStore::setGapMode(const QString& id, GapFillPanelMode mode)
{
    for (GapInfo& gap : m_gaps) {
        if (gap.id == id) {
            if (gap.fillMode != mode) {
                gap.fillMode = mode;
                Q_EMIT changed();
            }
            return;
        }
    }
}

} // namespace oryn
