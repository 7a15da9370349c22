#include "Core/Store/Captions/CaptionBurnStore.h"

#include "Core/Engine/Captions/CaptionFileReader.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

BurnStyle preset(double size, const char* weight, bool outline, double width, bool box, double opacity,
                 BurnStyle::CaptionPosition position)
{
    BurnStyle s;
    s.fontSize = size;
    s.fontWeight = QString::fromLatin1(weight);
    s.hasOutline = outline;
    s.outlineWidth = width;
    s.hasBackground = box;
    s.backgroundOpacity = opacity;
    s.position = position;
    return s;
}

/// How many timing lines (those holding "-->") the text has.
qsizetype timingLines(const QString& text)
{
    qsizetype n = 0;
    for (qsizetype at = text.indexOf(u"-->"); at >= 0; at = text.indexOf(u"-->", at + 3)) {
        ++n;
        const qsizetype lineEnd = text.indexOf(u'\n', at);
        if (lineEnd < 0)
            break;
        at = lineEnd;
    }
    return n;
}

} // namespace

CaptionBurnStore::CaptionBurnStore(QObject* parent)
    : QObject(parent)
{
}

const QMap<QString, BurnStyle>& CaptionBurnStore::formatPresets()
{
    using P = BurnStyle::CaptionPosition;
    static const QMap<QString, BurnStyle> presets{
        {QStringLiteral("YouTube"), preset(38, "Bold", true, 2, false, 0.6, P::bottomCenter)},
        {QStringLiteral("TikTok"), preset(46, "Heavy", false, 2, true, 0.7, P::middle)},
        {QStringLiteral("Broadcast"), preset(36, "Bold", false, 2, true, 0.85, P::bottomCenter)},
        {QStringLiteral("Minimal"), preset(32, "Bold", true, 1.5, false, 0.6, P::bottomCenter)},
    };
    return presets;
}

qsizetype CaptionBurnStore::selectedCount() const
{
    return std::count_if(m_captions.begin(), m_captions.end(), [](const BurnCaption& c) { return c.selected; });
}

QList<BurnCaption> CaptionBurnStore::selectedCaptions() const
{
    QList<BurnCaption> out;
    for (const BurnCaption& c : m_captions) {
        if (c.selected)
            out.append(c);
    }
    return out;
}

CaptionBurnStore::ImportReport CaptionBurnStore::importSRT(const QString& text)
{
    ImportReport report;
    const auto cues = CaptionFileReader::parse(text.toUtf8(), QStringLiteral("srt"));
    if (!cues) {
        report.refusal = cues.error().description();
        m_lastImport = report;
        Q_EMIT changed();
        return report;
    }
    QList<BurnCaption> read;
    for (const CaptionCue& cue : *cues) {
        if (!std::isfinite(cue.start) || !std::isfinite(cue.end) || cue.start < 0 || !(cue.start < cue.end)) {
            ++report.skipped;
            continue;
        }
        read.append(BurnCaption{newID(), cue.start, cue.end, cue.text, true});
    }
    // Timing blocks the reader could not read at all count as skipped too.
    report.skipped += std::max<qsizetype>(0, timingLines(text) - cues->size());
    report.read = read.size();
    m_captions = std::move(read);
    m_lastImport = report;
    Q_EMIT changed();
    return report;
}

void CaptionBurnStore::addCaption()
{
    const double start = m_captions.isEmpty() ? 0.0 : m_captions.last().endSeconds;
    const double from = std::isfinite(start) ? start : 0.0;
    m_captions.append(BurnCaption{newID(), from, from + 3.0, QStringLiteral("New Caption"), true});
    Q_EMIT changed();
}

void CaptionBurnStore::setSelected(const QString& id, bool selected)
{
    bool any = false;
    for (BurnCaption& c : m_captions) {
        if (c.id == id && c.selected != selected) {
            c.selected = selected;
            any = true;
        }
    }
    if (any)
        Q_EMIT changed();
}

bool CaptionBurnStore::removeCaption(const QString& id)
{
    if (m_captions.removeIf([&](const BurnCaption& c) { return c.id == id; }) == 0)
        return false;
    Q_EMIT changed();
    return true;
}

void CaptionBurnStore::setStyle(const BurnStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    Q_EMIT changed();
}

void CaptionBurnStore::setBurnOnExport(bool on)
{
    if (on == m_burnOnExport)
        return;
    m_burnOnExport = on;
    Q_EMIT changed();
}

bool CaptionBurnStore::applyFormatPreset(const QString& name)
{
    const auto it = formatPresets().constFind(name);
    if (it == formatPresets().constEnd())
        return false;
    m_style = *it;
    m_selectedFormatPreset = name;
    Q_EMIT changed();
    return true;
}

} // namespace oryn
