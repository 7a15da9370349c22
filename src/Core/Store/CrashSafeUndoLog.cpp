#include "Core/Store/CrashSafeUndoLog.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QThreadPool>

namespace oryn {

namespace {

const QString kFileName = QStringLiteral("commands.jsonl");

// The log's serial queue: one thread, jobs in submission order. Made on first
// use and kept for the process; the application's shutdown flushes it.
QThreadPool& queue()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("oryn.undo.log"));
        if (QCoreApplication::instance())
            qAddPostRoutine(&CrashSafeUndoLog::flush);
        return p;
    }();
    return *pool;
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Non-empty lines of a UTF-8 file; none when the bytes are not valid UTF-8.
std::optional<QList<QByteArray>> nonEmptyLines(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // the conversion runs here, not in decode()
    Q_UNUSED(text);
    if (decoder.hasError())
        return std::nullopt;
    QList<QByteArray> lines;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace

std::optional<QString> CrashSafeUndoLog::logFilePath()
{
    auto folder = StandardLocations::applicationSupport(u"undo");
    if (!folder)
        return std::nullopt;
    return *folder + u'/' + kFileName;
}

void CrashSafeUndoLog::append(const CrashSafeUndoEntry& entry)
{
    queue().start([entry] { writeNow(entry); });
}

void CrashSafeUndoLog::flush()
{
    queue().waitForDone();
}

void CrashSafeUndoLog::writeNow(const CrashSafeUndoEntry& entry)
{
    const auto path = logFilePath();
    if (!path)
        return;
    auto encoded = encodeJson(toJson(entry), JsonStyle::compact());
    if (!encoded)
        return;
    QByteArray line = *encoded + '\n';

    QFile file(*path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadWrite)) {
            // A crash can leave a last line without its line feed; start on a new
            // line so this entry is not glued onto the fragment and lost with it.
            const qint64 size = file.size();
            if (size > 0 && file.seek(size - 1)) {
                char last = 0;
                if (file.getChar(&last) && last != '\n')
                    line.prepend('\n');
            }
            if (file.seek(size))
                file.write(line);
            file.close();
        }
    } else {
        (void)AtomicFile::write(*path, line);
    }
    rotateIfNeeded(*path);
}

void CrashSafeUndoLog::rotateIfNeeded(const QString& path)
{
    const auto bytes = readFile(path);
    if (!bytes)
        return;
    const auto lines = nonEmptyLines(*bytes);
    if (!lines || lines->size() <= kMaxLines)
        return;
    QByteArray kept = lines->mid(lines->size() - kMaxLines).join('\n');
    kept.append('\n');
    (void)AtomicFile::write(path, kept);
}

QList<CrashSafeUndoEntry> CrashSafeUndoLog::recent(qsizetype limit)
{
    QList<CrashSafeUndoEntry> entries;
    if (limit <= 0)
        return entries;
    const auto path = logFilePath();
    if (!path)
        return entries;
    const auto bytes = readFile(*path);
    if (!bytes)
        return entries;
    const auto lines = nonEmptyLines(*bytes);
    if (!lines)
        return entries;
    const qsizetype first = std::max<qsizetype>(0, lines->size() - limit);
    for (qsizetype i = first; i < lines->size(); ++i) {
        if (auto entry = decodeValue<CrashSafeUndoEntry>(lines->at(i)))
            entries.append(std::move(*entry));
    }
    return entries;
}

void CrashSafeUndoLog::purge()
{
    if (const auto path = logFilePath())
        QFile::remove(*path);
}

} // namespace oryn
