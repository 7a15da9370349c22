#include "Core/Store/Audio/TempoMapStore.h"

#include "Platform/Foundation/CountText.h"

#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace oryn {

Q_LOGGING_CATEGORY(lcTempoMap, "oryn.tempomap")

namespace {
constexpr double kMinBpm = 30.0;
constexpr double kMaxBpm = 300.0;
} // namespace

TempoMapStore::TempoMapStore(QObject* parent)
    : QObject(parent)
{
    m_tempoPoints.push_back(TempoPoint{newUuidString(), 1, 120.0, false, 0.0});
    m_timeSigChanges.push_back(TimeSignatureChange{newUuidString(), 1, 4, 4});
}

void TempoMapStore::setSelectedPointId(std::optional<QString> id)
{
    if (id && !point(*id))
        return;
    if (id == m_selectedPointId)
        return;
    m_selectedPointId = std::move(id);
    Q_EMIT changed();
}

std::optional<qsizetype> TempoMapStore::selectedIndex() const
{
    if (!m_selectedPointId)
        return std::nullopt;
    for (qsizetype i = 0; i < m_tempoPoints.size(); ++i)
        if (m_tempoPoints[i].id == *m_selectedPointId)
            return i;
    return std::nullopt;
}

void TempoMapStore::setSnapToGrid(bool snap)
{
    if (snap == m_snapToGrid)
        return;
    m_snapToGrid = snap;
    Q_EMIT changed();
}

void TempoMapStore::setExternalSync(bool external)
{
    if (external == m_isExternalSync)
        return;
    m_isExternalSync = external;
    Q_EMIT changed();
}

void TempoMapStore::addTempoPoint()
{
    const TempoPoint last =
        m_tempoPoints.isEmpty() ? TempoPoint{QString(), 1, 120.0, false, 0.0} : m_tempoPoints.last();
    const double bpm = last.bpm > 0 ? last.bpm : 120.0;
    TempoPoint added{newUuidString(), saturatingAdd(last.barNumber, 8), last.bpm, false,
                     last.timeSeconds + 60.0 / bpm * 8.0 * 4.0};
    m_selectedPointId = added.id;
    m_tempoPoints.push_back(std::move(added));
    Q_EMIT changed();
}

void TempoMapStore::removePoint(const QString& id)
{
    if (m_tempoPoints.size() < 2 || !point(id))
        return;
    m_tempoPoints.removeIf([&](const TempoPoint& p) { return p.id == id; });
    if (m_selectedPointId == id)
        m_selectedPointId = m_tempoPoints.isEmpty() ? std::nullopt : std::optional<QString>(m_tempoPoints.first().id);
    Q_EMIT changed();
}

void TempoMapStore::addTimeSigChange()
{
    const qint64 bar = m_timeSigChanges.isEmpty() ? 1 : m_timeSigChanges.last().barNumber;
    m_timeSigChanges.push_back(TimeSignatureChange{newUuidString(), saturatingAdd(bar, 16), 4, 4});
    Q_EMIT changed();
}

QString TempoMapStore::applyMap() const
{
    const QString counts = CountText::of(m_tempoPoints.size(), u"tempo point") + QStringLiteral(", ")
        + CountText::of(m_timeSigChanges.size(), u"time signature change");
    qCInfo(lcTempoMap, "Kept in the panel: %s", qUtf8Printable(counts));
    // The map lives in this panel alone: the beat grid follows the timeline's own
    // tempo (Project Properties), so saying "applied" would not be true.
    return QStringLiteral("Tempo map kept in this panel (") + counts
        + QStringLiteral("); nothing was changed: the timeline's beat grid is set by its own tempo in Project "
                         "Properties.");
}

TempoPoint* TempoMapStore::point(const QString& id)
{
    for (TempoPoint& p : m_tempoPoints)
        if (p.id == id)
            return &p;
    return nullptr;
}

TimeSignatureChange* TempoMapStore::change(const QString& id)
{
    for (TimeSignatureChange& c : m_timeSigChanges)
        if (c.id == id)
            return &c;
    return nullptr;
}

namespace {
template <class T, class V>
bool assign(T* record, V T::*field, V value)
{
    if (!record || record->*field == value)
        return false;
    record->*field = value;
    return true;
}
} // namespace

void TempoMapStore::setPointBar(const QString& id, qint64 bar)
{
    if (assign(point(id), &TempoPoint::barNumber, bar))
        Q_EMIT changed();
}

void TempoMapStore::setPointBpm(const QString& id, double bpm)
{
    if (std::isfinite(bpm) && assign(point(id), &TempoPoint::bpm, std::clamp(bpm, kMinBpm, kMaxBpm)))
        Q_EMIT changed();
}

void TempoMapStore::setPointRamp(const QString& id, bool ramp)
{
    if (assign(point(id), &TempoPoint::isRamp, ramp))
        Q_EMIT changed();
}

void TempoMapStore::setChangeBar(const QString& id, qint64 bar)
{
    if (assign(change(id), &TimeSignatureChange::barNumber, bar))
        Q_EMIT changed();
}

void TempoMapStore::setChangeNumerator(const QString& id, qint64 numerator)
{
    if (assign(change(id), &TimeSignatureChange::numerator, numerator))
        Q_EMIT changed();
}

void TempoMapStore::setChangeDenominator(const QString& id, qint64 denominator)
{
    if (assign(change(id), &TimeSignatureChange::denominator, denominator))
        Q_EMIT changed();
}

namespace TempoCanvas {

qint64 barCount(const QList<TempoPoint>& points)
{
    const qint64 last = points.isEmpty() ? 1 : points.last().barNumber;
    return std::max<qint64>(saturatingAdd(last, 8), 64);
}

double xForBar(qint64 bar, qint64 barCount, double width)
{
    // In doubles: b − 1 does not fit 64 bits for the smallest bar number.
    const double span = double(barCount) - 1.0;
    return span > 0 ? width * (double(bar) - 1.0) / span : 0.0;
}

double yForTempo(double bpm, double height)
{
    return height - 5.0 - (height - 10.0) * (bpm - 60.0) / 60.0;
}

} // namespace TempoCanvas

} // namespace oryn
