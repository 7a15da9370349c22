#include "Core/Engine/Timeline/MulticamEngine.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn::MulticamEngine {

namespace {

qint64 truncatedFrame(double x, double width, qint64 totalFrames)
{
    const double raw = x / width * double(totalFrames);
    return static_cast<qint64>(std::trunc(std::clamp(raw, -9.0e15, 9.0e15)));
}

bool usableWidth(double x, double width)
{
    return std::isfinite(x) && std::isfinite(width) && width > 0;
}

} // namespace

std::optional<QColor> colorFromHexString(const QString& text)
{
    QString hex = text.trimmed();
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    if (hex.size() != 6)
        return std::nullopt;
    // An unsigned base-16 read that, like the platform's, takes one leading sign.
    QStringView digits(hex);
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar ch : digits)
        if (!ch.isDigit() && !QStringLiteral("abcdefABCDEF").contains(ch))
            return std::nullopt;
    bool ok = false;
    quint64 value = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    if (negative)
        value = quint64(0) - value;
    return QColor::fromRgbF(float((value >> 16) & 0xff) / 255.f, float((value >> 8) & 0xff) / 255.f,
                            float(value & 0xff) / 255.f);
}

QList<MulticamSegment> segmentedRanges(const QList<MulticamSwitchMarker>& markers, const QList<MulticamAngle>& angles,
                                       qint64 totalFrames)
{
    QList<MulticamSwitchMarker> sorted = markers;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    QString current = angles.isEmpty() ? QString() : angles.first().id;
    qint64 start = 0;
    QList<MulticamSegment> segments;
    segments.reserve(sorted.size() + 1);
    for (const auto& m : sorted) {
        segments.append({start, m.frame, current});
        start = m.frame;
        current = m.toAngleID;
    }
    segments.append({start, totalFrames, current});
    return segments;
}

std::optional<qint64> clickFrame(double x, double width, qint64 totalFrames)
{
    if (!usableWidth(x, width))
        return std::nullopt;
    return truncatedFrame(x, width, totalFrames);
}

std::optional<qint64> dragFrame(double x, double width, qint64 totalFrames)
{
    if (!usableWidth(x, width))
        return std::nullopt;
    return std::max<qint64>(0, std::min(totalFrames - 1, truncatedFrame(x, width, totalFrames)));
}

MulticamClipGroup addCut(const MulticamClipGroup& group, qint64 frame, const QString& newID)
{
    if (group.angles.isEmpty())
        return group;
    MulticamClipGroup g = group;
    g.switchMarkers.append(MulticamSwitchMarker{newID, frame, g.angles.first().id, QString()});
    return g;
}

MulticamClipGroup moveCut(const MulticamClipGroup& group, const QString& markerID, qint64 frame)
{
    MulticamClipGroup g = group;
    for (auto& m : g.switchMarkers)
        if (m.id == markerID)
            m.frame = frame;
    return g;
}

QList<MulticamClipGroup> removeAngle(const MulticamClipGroup& group, const QString& angleID)
{
    MulticamClipGroup g = group;
    g.angles.removeIf([&](const MulticamAngle& a) { return a.id == angleID; });
    QList<MulticamClipGroup> writes{g};
    if (g.activeAngleID == angleID) {
        g.activeAngleID = g.angles.isEmpty() ? std::nullopt : std::optional(g.angles.first().id);
        writes.append(g);
    }
    return writes;
}

MulticamClipGroup setActiveAngle(const MulticamClipGroup& group, const QString& angleID)
{
    MulticamClipGroup g = group;
    g.activeAngleID = angleID;
    return g;
}

QString cutCountText(qsizetype count)
{
    return CountText::of(count, u"cut");
}

QString syncOffsetText(qint64 offsetFrames)
{
    if (offsetFrames == 0)
        return QStringLiteral("Synced");
    return (offsetFrames > 0 ? QStringLiteral("+") : QString()) + QString::number(offsetFrames) + QStringLiteral("f");
}

QString footerText(double frameRate, qint64 durationFrames)
{
    // The rate the duration is counted at, written as every rate readout writes it.
    return QStringLiteral("FR: ") + Timecode::editorRate(frameRate).label() + QStringLiteral(" fps  ·  Duration: ")
        + Timecode::readout(durationFrames, frameRate);
}

} // namespace oryn::MulticamEngine
