#include "Core/Engine/Project/ExportPartialRecord.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/HeldFileLock.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PartialFile.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace oryn::ExportPartialRecord {

namespace {

Q_LOGGING_CATEGORY(lcExportPartials, "oryn.export.partials")

constexpr qint64 kRecordCap = 64 * 1024;
constexpr int kRecordAttempts = 4;

/// The suffixes the application's exporters give their partial files:
/// ".<final name>.<tag>.partial" or ".<final name>.<tag>.partial.<extension>".
bool isNamedForDestination(const QString& partial, const QString& destination)
{
    return PartialFile::isNamedFor(partial, destination, u"partial")
        || PartialFile::isNamedFor(partial, destination, PartialFile::suffixWithExtension(destination, u"partial"));
}

/// What a record says of the partial file it names.
struct RecordedPartial {
    QString path;
    QString destination;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
};

// Hand-written codec: a record is evidence, not a stored setting; it is read from
// files any build (or anyone) may have left in the folder, and proves a partial
// file only when every field is there, so no field takes a default.
std::optional<RecordedPartial> readRecord(const QByteArray& bytes)
{
    const auto j = parseJson(bytes);
    if (!j || !j->is_object())
        return std::nullopt;
    try {
        const auto text = [&](const char* key) { return QString::fromStdString(j->value(key, std::string())); };
        RecordedPartial r;
        r.path = text("path");
        r.destination = text("destination");
        if (r.path.isEmpty() || r.destination.isEmpty() || !j->contains("device") || !j->contains("inode")
            || !j->contains("size"))
            return std::nullopt;
        r.device = j->at("device").get<quint64>();
        r.inode = j->at("inode").get<quint64>();
        r.size = j->at("size").get<qint64>();
        return r;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

/// Whether the file the record names is still the partial file its writer made:
/// beside the destination, in the writer's name form, a regular file of this user
/// with one link and the recorded device and inode, at least as long as it was.
bool isStillTheWritersFile(const RecordedPartial& r)
{
    const QFileInfo file(r.path);
    if (!file.isAbsolute() || !QFileInfo(r.destination).isAbsolute() || !isNamedForDestination(r.path, r.destination))
        return false;
    struct stat info { };
    if (::lstat(QFile::encodeName(r.path).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid() && quint64(info.st_dev) == r.device
        && quint64(info.st_ino) == r.inode && qint64(info.st_size) >= r.size;
}

} // namespace

std::optional<QString> folder()
{
    const auto path = StandardLocations::applicationSupport(u"export-partials");
    if (!path)
        return std::nullopt;
    return *path;
}

Noted::Noted(const QString& partialPath, const QString& finalPath)
{
    const auto records = folder();
    if (!records)
        return;
    // The file as its writer made it: the sweep removes it only while it is still that file.
    struct stat made { };
    if (::lstat(QFile::encodeName(partialPath).constData(), &made) != 0) {
        qCWarning(lcExportPartials).noquote() << "Partial file not recorded (it is not there):" << partialPath;
        return;
    }
    Json j = Json::object();
    j["path"] = QFileInfo(partialPath).absoluteFilePath().toStdString();
    j["destination"] = QFileInfo(finalPath).absoluteFilePath().toStdString();
    j["device"] = quint64(made.st_dev);
    j["inode"] = quint64(made.st_ino);
    j["size"] = qint64(made.st_size);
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
        if (!bytes || !parseJson(*bytes)) {
            // Not one of ours as written: left alone (and logged), never guessed at.
            qCWarning(lcExportPartials).noquote() << "Unreadable record left as it is:" << dir.filePath(name);
            taken.lock->letGoKeepingFile();
            continue;
        }
        const auto recorded = readRecord(*bytes);
        if (!recorded) {
            // Not one of ours as written (planted, or left by an older build that
            // noted no identity): the record goes, and what it names stays.
            qCWarning(lcExportPartials).noquote()
                << "Record that proves no partial file, removed:" << dir.filePath(name);
            continue;
        }
        if (!isStillTheWritersFile(*recorded)) {
            qCInfo(lcExportPartials).noquote()
                << "A record named a file that is not its export's partial file; kept:" << recorded->path;
            continue;
        }
        if (!QFile::remove(recorded->path)) {
            taken.lock->letGoKeepingFile(); // kept for the next start
            continue;
        }
        ++removed;
        // The record goes as its lock is let go.
    }
    if (removed > 0)
        qCInfo(lcExportPartials) << "Removed" << qPrintable(CountText::of(removed, u"partial file"))
                                 << "of exports that were killed";
    return removed;
}

} // namespace oryn::ExportPartialRecord
