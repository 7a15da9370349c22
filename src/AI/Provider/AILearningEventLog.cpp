#include "AI/Provider/AILearningEventLog.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace oryn {

namespace {

/// The serial queue of every log's file writes: lines land in the order appended.
JobRegistry& writeQueue()
{
    return JobRegistry::serial(QStringLiteral("oryn.learning.eventlog"));
}

/// The event's line with its line feed, or none when it does not encode.
std::optional<QByteArray> lineFor(const AILearningEvent& event)
{
    auto text = encodeJson(toJson(event), JsonStyle::compact());
    if (!text)
        return std::nullopt;
    text->append('\n');
    return *std::move(text);
}

/// Adds one line at the end of the file. A file whose last line lacks its line
/// feed (a write cut short) gets one first, so the new event is not glued to it.
void appendLine(const QString& path, const QByteArray& line)
{
    if (!QFileInfo::exists(path)) {
        (void)AtomicFile::write(path, line, AtomicFile::ParentFolder::create);
        return;
    }
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    QByteArray bytes;
    const qint64 size = file.size();
    if (size > 0 && file.seek(size - 1)) {
        char last = '\n';
        if (file.getChar(&last) && last != '\n')
            bytes.append('\n');
    }
    bytes.append(line);
    if (!file.seek(size))
        return;
    (void)file.write(bytes);
    (void)file.flush();
}

} // namespace

AILearningEventLog::AILearningEventLog(Locator locate, ConsentReader consent)
    : m_locate(std::move(locate))
    , m_consent(std::move(consent))
{
}

AILearningEventLog::~AILearningEventLog() = default;

AILearningEventLog& AILearningEventLog::shared()
{
    static AILearningEventLog log(&AILearningEventLog::defaultFileLocation,
                                  [] { return AILearningConsentStore::load(); });
    return log;
}

std::optional<QString> AILearningEventLog::defaultFileLocation()
{
    const auto folder = StandardLocations::applicationSupport(u"learning");
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + QString::fromLatin1(kFileName);
}

void AILearningEventLog::waitForWrites()
{
    writeQueue().waitForIdle();
}

void AILearningEventLog::loadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_events.clear();
    const auto path = m_locate ? m_locate() : std::nullopt;
    if (!path || !QFileInfo(*path).isFile())
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return;

    QList<AILearningEvent> decoded;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        if (auto event = decodeValue<AILearningEvent>(line))
            decoded.append(*std::move(event));
    }
    if (decoded.size() <= kMaxEvents) {
        m_events = std::move(decoded);
        return;
    }
    m_events = decoded.sliced(decoded.size() - kMaxEvents);
    queueRewrite(m_events);
}

void AILearningEventLog::append(const AILearningEvent& event)
{
    loadIfNeeded();
    m_events.append(event);
    if (m_events.size() > kMaxEvents)
        m_events.remove(0, m_events.size() - kMaxEvents);
    if (m_consent && m_consent() == AILearningConsentState::agreed)
        queueAppend(event);
}

QList<AILearningEvent> AILearningEventLog::recent(qsizetype limit)
{
    loadIfNeeded();
    if (limit <= 0)
        return {};
    return limit >= m_events.size() ? m_events : m_events.sliced(m_events.size() - limit);
}

qsizetype AILearningEventLog::eventCount()
{
    loadIfNeeded();
    return m_events.size();
}

QList<AILearningEvent> AILearningEventLog::loadedEvents()
{
    loadIfNeeded();
    return m_events;
}

qsizetype AILearningEventLog::purge(QObject* context, std::function<void(bool removed)> done)
{
    loadIfNeeded();
    const qsizetype count = m_events.size();
    m_events.clear();
    Job<bool> job = writeQueue().start([locate = m_locate](JobContext&) {
        const auto path = locate ? locate() : std::nullopt;
        if (!path || !QFileInfo::exists(*path))
            return true;
        // Only the events file itself: a folder or a link in its place is left alone.
        if (!QFileInfo(*path).isFile() || QFileInfo(*path).isSymLink())
            return false;
        return QFile::remove(*path);
    });
    if (context && done)
        job.future().then(context, [done = std::move(done)](bool removed) { done(removed); });
    return count;
}

void AILearningEventLog::queueAppend(const AILearningEvent& event)
{
    // Writes ignore a cancel: a line accepted is a line written.
    writeQueue().start([locate = m_locate, event](JobContext&) {
        const auto path = locate ? locate() : std::nullopt;
        if (!path)
            return;
        if (const auto line = lineFor(event))
            appendLine(*path, *line);
    });
}

void AILearningEventLog::queueRewrite(QList<AILearningEvent> events)
{
    writeQueue().start([locate = m_locate, events = std::move(events)](JobContext&) {
        const auto path = locate ? locate() : std::nullopt;
        if (!path)
            return;
        QByteArray text;
        for (const AILearningEvent& event : events)
            if (const auto line = lineFor(event))
                text.append(*line);
        (void)AtomicFile::write(*path, text);
    });
}

} // namespace oryn
