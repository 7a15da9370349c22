#include "Export/Chapters/AutoChapterStore.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/Chapters/ChapterDetection.h"
#include "Export/Chapters/LegacyChapterExport.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

LegacyAutoChapter chapterOf(const QString& title, double start, double end, double confidence,
                            LegacyAutoChapter::ChapterTrigger trigger)
{
    LegacyAutoChapter c;
    c.id = newUuidString();
    c.title = title;
    c.startSeconds = start;
    c.endSeconds = end;
    c.confidence = confidence;
    c.trigger = trigger;
    return c;
}

double clampedFinite(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

AutoChapterStore::AutoChapterStore(QObject* parent)
    : QObject(parent)
{
}

QList<LegacyAutoChapter> AutoChapterStore::selectedChapters() const
{
    QList<LegacyAutoChapter> out;
    for (const LegacyAutoChapter& c : m_chapters)
        if (c.selected)
            out.append(c);
    return out;
}

void AutoChapterStore::setMinChapterDuration(double seconds)
{
    seconds = clampedFinite(seconds, 10, 120, m_minChapterDuration);
    if (seconds == m_minChapterDuration)
        return;
    m_minChapterDuration = seconds;
    Q_EMIT changed();
}

void AutoChapterStore::setConfidenceThreshold(double threshold)
{
    threshold = clampedFinite(threshold, 0.4, 0.95, m_confidenceThreshold);
    if (threshold == m_confidenceThreshold)
        return;
    m_confidenceThreshold = threshold;
    Q_EMIT changed();
}

void AutoChapterStore::setExportFormat(ChapterExportFormat format)
{
    if (format == m_exportFormat)
        return;
    m_exportFormat = format;
    Q_EMIT changed();
}

void AutoChapterStore::setIncludeIntro(bool include)
{
    if (include == m_includeIntro)
        return;
    m_includeIntro = include;
    Q_EMIT changed();
}

void AutoChapterStore::setFirstChapterTitle(const QString& title)
{
    if (title == m_firstChapterTitle)
        return;
    m_firstChapterTitle = title;
    Q_EMIT changed();
}

void AutoChapterStore::setSelected(const QString& id, bool selected)
{
    for (LegacyAutoChapter& c : m_chapters) {
        if (c.id == id && c.selected != selected) {
            c.selected = selected;
            Q_EMIT changed();
            return;
        }
    }
}

void AutoChapterStore::setTitle(const QString& id, const QString& title)
{
    for (LegacyAutoChapter& c : m_chapters) {
        if (c.id == id && c.title != title) {
            c.title = title;
            c.edited = true;
            Q_EMIT changed();
            return;
        }
    }
}

void AutoChapterStore::remove(const QString& id)
{
    if (m_chapters.removeIf([&](const LegacyAutoChapter& c) { return c.id == id; }) > 0)
        Q_EMIT changed();
}

void AutoChapterStore::analyze(const std::optional<Timeline>& timeline, const std::optional<PerceptionGraph>& graph)
{
    using Trigger = LegacyAutoChapter::ChapterTrigger;
    m_isAnalyzing = true;
    const double rate = ChapterDetection::rateOf(timeline);
    QList<LegacyAutoChapter> found;
    if (graph && !graph->scenes.isEmpty()) {
        for (const DetectedChapterSpan& span : ChapterDetection::fromScenes(*graph, rate, m_minChapterDuration))
            found.append(chapterOf(span.title, span.startSeconds, span.endSeconds, 0.85, Trigger::sceneChange));
        found.removeIf([&](const LegacyAutoChapter& c) { return c.confidence < m_confidenceThreshold; });
    } else if (timeline) {
        for (const DetectedChapterSpan& span : ChapterDetection::fromClips(*timeline, rate, m_minChapterDuration))
            found.append(chapterOf(span.title, span.startSeconds, span.endSeconds, 0.6, Trigger::sceneChange));
    }
    if (m_includeIntro) {
        if (found.isEmpty()) {
            const double length = timeline ? double(timeline->durationFrames) / rate : 0.0;
            found.append(chapterOf(m_firstChapterTitle, 0, length, 1.0, Trigger::manual));
        } else if (found.first().startSeconds > 0) {
            found.prepend(chapterOf(m_firstChapterTitle, 0, found.first().startSeconds, 1.0, Trigger::manual));
        }
    }
    m_chapters = std::move(found);
    m_isAnalyzing = false;
    Q_EMIT changed();
}

QString AutoChapterStore::exportText() const
{
    return LegacyChapterExport::text(m_chapters, m_exportFormat);
}

} // namespace oryn
