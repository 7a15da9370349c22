#include "AI/Provider/AILearningEventLog.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/FutureThen.h"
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

/// What the events file held: the newest readable events, and whether it held
/// more than are kept (so it wants rewriting).
struct AILearningEventLog::FileEvents {
    QList<AILearningEvent> events;
    bool trimmed = false;
};

AILearningEventLog::FileEvents AILearningEventLog::readFile(const std::optional<QString>& path)
{
    FileEvents read;
    if (!path || !QFileInfo(*path).isFile())
        return read;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return read;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return read;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        if (auto event = decodeValue<AILearningEvent>(line))
            read.events.append(*std::move(event));
    }
    if (read.events.size() > kMaxEvents) {
        read.events = read.events.sliced(read.events.size() - kMaxEvents);
        read.trimmed = true;
    }
    return read;
}

void AILearningEventLog::loadIfNeeded()
{
    if (m_loaded || m_loading)
        return;
    m_loaded = true;
    FileEvents read = readFile(m_locate ? m_locate() : std::nullopt);
    m_events = std::move(read.events);
    if (read.trimmed)
        queueRewrite(m_events);
}

void AILearningEventLog::preload()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    if (!m_receiver)
        m_receiver = std::make_unique<QObject>();
    // On the write queue, so the file is read whole between two appends; a long
    // file is trimmed there too, before any later append lands.
    Job<FileEvents> job = writeQueue().start([locate = m_locate](JobContext&) {
        const auto path = locate ? locate() : std::nullopt;
        FileEvents read = readFile(path);
        if (read.trimmed && path) {
            QByteArray text;
            for (const AILearningEvent& event : read.events)
                if (const auto line = lineFor(event))
                    text.append(*line);
            (void)AtomicFile::write(*path, text);
        }
        return read;
    });
    FutureThen::onLater(job.future(), m_receiver.get(), [this](FileEvents read) { takeLoaded(std::move(read)); });
}

void AILearningEventLog::takeLoaded(FileEvents loaded)
{
    m_loading = false;
    m_loaded = true;
    // The file's events come first; what was appended meanwhile follows.
    QList<AILearningEvent> merged =
        std::exchange(m_discardLoad, false) ? QList<AILearningEvent>() : std::move(loaded.events);
    merged.append(m_events);
    if (merged.size() > kMaxEvents)
        merged.remove(0, merged.size() - kMaxEvents);
    m_events = std::move(merged);
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto& [context, done] : waiting)
        if (context)
            QMetaObject::invokeMethod(context, done);
}

void AILearningEventLog::whenLoaded(QObject* context, std::function<void()> done)
{
    if (!context || !done)
        return;
    if (m_loaded) {
        QMetaObject::invokeMethod(context, done, Qt::QueuedConnection);
        return;
    }
    m_waiting.append({QPointer<QObject>(context), std::move(done)});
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
    // A read still on its way brings back nothing of what is forgotten here.
    m_discardLoad = m_loading;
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
        FutureThen::onLater(job.future(), context, [done = std::move(done)](bool removed) { done(removed); });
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
