#include "Core/Store/CrashSafeUndoLog.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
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
    auto bytes = RegularFile::read(path, RegularFile::kJournalCap);
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

// Non-empty lines. Each line stands alone: a crash that cuts a line inside a
// multi-byte character makes that one line unreadable (its JSON does not decode),
// never the lines after it.
QList<QByteArray> nonEmptyLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// What the queue knows about the file since its last write, so an append costs
// one write instead of re-reading the file. Anyone else changing the file (a
// purge, another process) changes its size, and the next append counts again.
struct KnownFile {
    QString path;
    qint64 size = -1;
    qsizetype lines = 0;
};

QMutex& knownFileMutex()
{
    static QMutex mutex;
    return mutex;
}

KnownFile& knownFile()
{
    static KnownFile known;
    return known;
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

    const QMutexLocker lock(&knownFileMutex());
    KnownFile& known = knownFile();
    QFile file(*path);
    if (file.exists()) {
        // Something other than a plain file in its place (a pipe, a device) is left alone.
        if (RegularFile::check(*path) && file.open(QIODevice::ReadWrite)) {
            const qint64 size = file.size();
            if (known.path != *path || known.size != size) {
                // First append of this process, or the file changed behind our back.
                file.seek(0);
                known = {*path, size, nonEmptyLines(file.readAll()).size()};
            }
            // A crash can leave a last line without its line feed; start on a new
            // line so this entry is not glued onto the fragment and lost with it.
            if (size > 0 && file.seek(size - 1)) {
                char last = 0;
                if (file.getChar(&last) && last != '\n')
                    line.prepend('\n');
            }
            const bool written = file.seek(size) && file.write(line) == line.size() && file.flush();
            file.close();
            known.size = written ? size + line.size() : -1;
            if (written)
                ++known.lines;
        }
    } else if (AtomicFile::write(*path, line)) {
        known = {*path, line.size(), 1};
    } else {
        known.size = -1;
    }
    if (known.size >= 0 && known.lines > kMaxLines + kTrimSlack)
        rotateIfNeeded(*path);
}

void CrashSafeUndoLog::rotateIfNeeded(const QString& path)
{
    KnownFile& known = knownFile();
    known.size = -1;
    const auto bytes = readFile(path);
    if (!bytes)
        return;
    const auto lines = nonEmptyLines(*bytes);
    if (lines.size() <= kMaxLines)
        return;
    QByteArray kept = lines.mid(lines.size() - kMaxLines).join('\n');
    kept.append('\n');
    if (AtomicFile::write(path, kept))
        known = {path, kept.size(), kMaxLines};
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
    // Between two trims the file may hold a few more lines than the cap; readers
    // still see only the newest kMaxLines.
    const qsizetype first = std::max<qsizetype>(0, lines.size() - std::min(limit, kMaxLines));
    for (qsizetype i = first; i < lines.size(); ++i) {
        if (auto entry = decodeValue<CrashSafeUndoEntry>(lines.at(i)))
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
