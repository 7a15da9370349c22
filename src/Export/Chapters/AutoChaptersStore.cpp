#include "Export/Chapters/AutoChaptersStore.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/Chapters/AutoChapterExport.h"
#include "Export/Chapters/ChapterDetection.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

Q_LOGGING_CATEGORY(lcAutoChapters, "oryn.autoChapters")

AutoChapter chapterOf(const QString& title, double seconds, const QString& description)
{
    AutoChapter c;
    c.id = newUuidString().toUpper();
    c.title = title;
    c.timecodeSeconds = seconds;
    c.description = description;
    return c;
}

} // namespace

AutoChaptersStore::AutoChaptersStore(QObject* parent)
    : QObject(parent)
{
}

QStringList AutoChaptersStore::exportFormats()
{
    return AutoChapterExport::formats();
}

QList<AutoChapter> AutoChaptersStore::enabledChapters() const
{
    QList<AutoChapter> out;
    for (const AutoChapter& c : m_chapters)
        if (c.isEnabled)
            out.append(c);
    return out;
}

void AutoChaptersStore::setMethod(ChapterDetectionMethod method)
{
    if (method == m_method)
        return;
    m_method = method;
    Q_EMIT changed();
}

void AutoChaptersStore::setMinChapterDurationSec(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    seconds = std::round(std::clamp(seconds, 10.0, 300.0) / 5) * 5;
    if (seconds == m_minChapterDurationSec)
        return;
    m_minChapterDurationSec = seconds;
    Q_EMIT changed();
}

void AutoChaptersStore::setExportFormat(const QString& format)
{
    if (format == m_exportFormat)
        return;
    m_exportFormat = format;
    Q_EMIT changed();
}

void AutoChaptersStore::setIncludeTimestamps(bool include)
{
    if (include == m_includeTimestamps)
        return;
    m_includeTimestamps = include;
    Q_EMIT changed();
}

void AutoChaptersStore::setTitle(const QString& id, const QString& title)
{
    for (AutoChapter& c : m_chapters) {
        if (c.id == id && c.title != title) {
            c.title = title;
            Q_EMIT changed();
            return;
        }
    }
}

void AutoChaptersStore::setEnabled(const QString& id, bool enabled)
{
    for (AutoChapter& c : m_chapters) {
        if (c.id == id && c.isEnabled != enabled) {
            c.isEnabled = enabled;
            Q_EMIT changed();
            return;
        }
    }
}

void AutoChaptersStore::remove(const QString& id)
{
    if (m_chapters.removeIf([&](const AutoChapter& c) { return c.id == id; }) > 0)
        Q_EMIT changed();
}

QList<AutoChapter> AutoChaptersStore::detected(const std::optional<PerceptionGraph>& graph,
                                               const std::optional<Timeline>& timeline, ChapterDetectionMethod method,
                                               double minSeconds)
{
    const double rate = ChapterDetection::rateOf(timeline);
    QList<AutoChapter> list;
    if (graph && !graph->scenes.isEmpty()) {
        for (const DetectedChapterSpan& span : ChapterDetection::fromScenes(*graph, rate, minSeconds))
            list.append(chapterOf(span.title, span.startSeconds,
                                  span.mood ? QStringLiteral("Mood: ") + *span.mood : QString()));
    } else if (timeline) {
        for (const DetectedChapterSpan& span : ChapterDetection::fromClips(*timeline, rate, minSeconds))
            list.append(chapterOf(span.title, span.startSeconds, QString()));
    }
    const bool opening = method == ChapterDetectionMethod::aiContent || method == ChapterDetectionMethod::sceneChanges
        || method == ChapterDetectionMethod::speechTopics;
    if (opening) {
        if (list.isEmpty())
            list.append(chapterOf(QStringLiteral("Introduction"), 0, QStringLiteral("No scene boundaries detected")));
        else if (list.first().timecodeSeconds > 1.0)
            list.prepend(chapterOf(QStringLiteral("Introduction"), 0, QStringLiteral("Opening of the video")));
    }
    return list;
}

void AutoChaptersStore::detect(const std::optional<PerceptionGraph>& graph, const std::optional<Timeline>& timeline)
{
    m_isDetecting = true;
    m_chapters.clear();
    const quint64 run = ++m_detection;
    Q_EMIT changed();
    const ChapterDetectionMethod method = m_method;
    const double minimum = m_minChapterDurationSec;
    QTimer::singleShot(0, this, [this, run, graph, timeline, method, minimum] {
        if (run != m_detection)
            return;
        m_chapters = detected(graph, timeline, method, minimum);
        m_status = CountText::of(m_chapters.size(), u"chapter") + QStringLiteral(" detected");
        m_isDetecting = false;
        Q_EMIT changed();
    });
}

void AutoChaptersStore::addChapter()
{
    const double last = m_chapters.isEmpty() ? 0.0 : m_chapters.last().timecodeSeconds;
    m_chapters.append(chapterOf(QStringLiteral("Chapter ") + QString::number(m_chapters.size() + 1),
                                last + m_minChapterDurationSec, QString()));
    Q_EMIT changed();
}

QString AutoChaptersStore::exportChapters()
{
    const QString text = AutoChapterExport::text(m_chapters, m_exportFormat);
    const qsizetype n = AutoChapterExport::entryCount(m_chapters);
    m_status = QStringLiteral("Copied ") + CountText::of(n, u"chapter") + QStringLiteral(" to clipboard (")
        + m_exportFormat + QLatin1Char(')');
    qCDebug(lcAutoChapters, "Copied %lld chapters to clipboard (%s)", static_cast<long long>(n),
            qUtf8Printable(m_exportFormat));
    Q_EMIT changed();
    return text;
}

} // namespace oryn
