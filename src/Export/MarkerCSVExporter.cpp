/*
 * Writes a timeline's markers as comma-separated text, one line per marker in frame order under a
 * fixed header. Free text is flattened so that fields need no quoting, and times are formatted at
 * a rate forced into a usable range.
 */
#include "Export/MarkerCSVExporter.h"

#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/SpreadsheetCell.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/ProposedFileName.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace oryn::MarkerCSVExporter {
namespace {

// "Intro, part 2" becomes "Intro; part 2", and each line-breaking character becomes one space, so
// "\r\n" leaves two. This happens before `spreadsheetText` sees the field.
QString oneLineField(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char(';'));
    for (QChar& c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029)
            || c == QChar(0x0B) || c == QChar(0x0C) || c == QChar(0x85))
            c = QLatin1Char(' ');
    }
    return spreadsheetText(std::move(text));
}

// A marker without a kind is listed as standard.
QString typeName(const std::optional<MarkerKind>& kind)
{
    const QString raw = rawValue(kind.value_or(MarkerKind::standard));
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

} // namespace

QString timecode(qint64 frame, double frameRate)
{
    // The finite check comes first because `std::clamp` would hand a NaN straight back. A rate of
    // 0 becomes 1, and negative frames count as 0 below.
    const double clamped = std::isfinite(frameRate) ? std::clamp(frameRate, 1.0, 1000.0) : 1.0;
    return Timecode::format(std::max<qint64>(0, frame), TimecodeFormat::hmsf, Timecode::editorRate(clamped));
}

QString generate(const Timeline& timeline)
{
    // Sorting a copy leaves the timeline untouched, and the stable sort keeps markers on the same
    // frame in their existing order.
    QList<Marker> markers = timeline.markers;
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
    QStringList lines{QStringLiteral("Timecode,Name,Type,Notes")};
    lines.reserve(markers.size() + 1);
    for (const Marker& m : markers)
        lines.append(timecode(m.frame, timeline.frameRate) + QLatin1Char(',') + oneLineField(m.name) + QLatin1Char(',')
                     + typeName(m.kind) + QLatin1Char(',') + oneLineField(m.note.value_or(QString())));
    // No newline follows the last line; without markers the result is the header alone.
    return lines.join(QLatin1Char('\n'));
}

QString proposedFileName(const QString& projectName)
{
    return ProposedFileName::withExtension(projectName + QStringLiteral(" Markers"), QStringLiteral("csv"));
}

} // namespace oryn::MarkerCSVExporter
