#include "Core/Engine/Project/ExportPartialRecord.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/HeldFileLock.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUuid>

#include <sys/stat.h>

namespace oryn::ExportPartialRecord {

namespace {

Q_LOGGING_CATEGORY(lcExportPartials, "oryn.export.partials")

constexpr qint64 kRecordCap = 64 * 1024;
constexpr int kRecordAttempts = 4;

/// A name PartialFile::create gives an export's partial file:
/// ".<final name>.<tag>.partial" or ".<final name>.<tag>.partial.<extension>".
bool looksLikeExportPartial(const QString& name)
{
    return name.startsWith(u'.')
        && (name.endsWith(QLatin1String(".partial")) || name.contains(QLatin1String(".partial.")));
}

} // namespace

std::optional<QString> folder()
{
    const auto path = StandardLocations::applicationSupport(u"export-partials");
    if (!path)
        return std::nullopt;
    return *path;
}

Noted::Noted(const QString& partialPath)
{
    const auto records = folder();
    if (!records)
        return;
    Json j = Json::object();
    j["path"] = QFileInfo(partialPath).absoluteFilePath().toStdString();
    const auto bytes = encodeJson(j);
    if (!bytes)
        return;
    // Locked before a byte is written: a sweep finds it held, or (had it come
    // between the file's making and its lock) takes and removes it, and then this
    // export makes another.
    for (int attempt = 0; attempt < kRecordAttempts; ++attempt) {
        const QByteArray name = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + ".json";
        HeldFileLock::Taken taken = HeldFileLock::take(*records, name, HeldFileLock::Missing::Create, kRecordCap, 0600);
        if (taken.heldElsewhere)
            continue;
        if (!taken.lock || !taken.lock->write(*bytes))
            break;
        m_lock = std::move(taken.lock);
        m_record = QDir(*records).filePath(QString::fromLatin1(name));
        return;
    }
    qCWarning(lcExportPartials).noquote() << "Partial file not recorded:" << partialPath;
}

Noted::~Noted() = default;

int sweep()
{
    const auto records = folder();
    if (!records)
        return 0;
    int removed = 0;
    const QDir dir(*records);
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden | QDir::System)) {
        // An export still running (in this editor or another, wherever it runs)
        // holds its record; a killed one's lock went with it.
        HeldFileLock::Taken taken =
            HeldFileLock::take(*records, QFile::encodeName(name), HeldFileLock::Missing::Refuse, kRecordCap);
        if (!taken.lock)
            continue;
        const auto bytes = taken.lock->read(kRecordCap);
        if (bytes && bytes->isEmpty())
            continue; // its exporter died before writing a word: it names nothing, and goes
        const auto j = bytes ? parseJson(*bytes) : JsonResult<Json>(std::unexpected(jsonError(QString())));
        QString partial;
        try {
            if (j && j->is_object())
                partial = QString::fromStdString(j->value("path", std::string()));
        } catch (const Json::exception&) {
            partial.clear();
        }
        if (partial.isEmpty()) {
            // Not one of ours as written: left alone (and logged), never guessed at.
            qCWarning(lcExportPartials).noquote() << "Unreadable record left as it is:" << dir.filePath(name);
            taken.lock->letGoKeepingFile();
            continue;
        }
        struct stat info { };
        const QFileInfo file(partial);
        if (file.isAbsolute() && looksLikeExportPartial(file.fileName())
            && ::lstat(QFile::encodeName(partial).constData(), &info) == 0 && S_ISREG(info.st_mode)) {
            if (QFile::remove(partial)) {
                ++removed;
            } else {
                taken.lock->letGoKeepingFile(); // kept for the next start
                continue;
            }
        }
        // The record goes as its lock is let go.
    }
    if (removed > 0)
        qCInfo(lcExportPartials) << "Removed" << qPrintable(CountText::of(removed, u"partial file"))
                                 << "of exports that were killed";
    return removed;
}

} // namespace oryn::ExportPartialRecord
