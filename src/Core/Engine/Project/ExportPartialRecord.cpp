#include "Core/Engine/Project/ExportPartialRecord.h"

#include "Core/Engine/Project/ProjectLock.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"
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
    const ProjectLockHolder me = ProjectLock::self();
    Json j = Json::object();
    j["path"] = QFileInfo(partialPath).absoluteFilePath().toStdString();
    j["pid"] = me.pid;
    j["host"] = me.host.toStdString();
    j["processStart"] = me.processStart;
    const auto bytes = encodeJson(j);
    if (!bytes)
        return;
    const QString record =
        QDir(*records).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".json"));
    if (auto written = AtomicFile::write(record, *bytes); !written) {
        qCWarning(lcExportPartials).noquote() << "Partial file not recorded:" << written.error().message();
        return;
    }
    m_record = record;
}

Noted::~Noted()
{
    if (m_record)
        QFile::remove(*m_record);
}

int sweep()
{
    const auto records = folder();
    if (!records)
        return 0;
    int removed = 0;
    const QDir dir(*records);
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden)) {
        const QString record = dir.filePath(name);
        const auto bytes = RegularFile::read(record, kRecordCap, *records);
        const auto j = bytes ? parseJson(*bytes) : JsonResult<Json>(std::unexpected(jsonError(QString())));
        if (!j || !j->is_object()) {
            // Not one of ours as written: left alone (and logged), never guessed at.
            qCWarning(lcExportPartials).noquote() << "Unreadable record left as it is:" << record;
            continue;
        }
        ProjectLockHolder holder;
        QString partial;
        try {
            holder.pid = j->value("pid", qint64(0));
            holder.host = QString::fromStdString(j->value("host", std::string()));
            holder.processStart = j->value("processStart", qint64(0));
            partial = QString::fromStdString(j->value("path", std::string()));
        } catch (const Json::exception&) {
            qCWarning(lcExportPartials).noquote() << "Unreadable record left as it is:" << record;
            continue;
        }
        // An export still running in another editor keeps its file.
        if (ProjectLock::mayBeAlive(holder))
            continue;
        struct stat info { };
        const QFileInfo file(partial);
        if (file.isAbsolute() && looksLikeExportPartial(file.fileName())
            && ::lstat(QFile::encodeName(partial).constData(), &info) == 0 && S_ISREG(info.st_mode)) {
            if (QFile::remove(partial))
                ++removed;
            else
                continue; // kept for the next start
        }
        QFile::remove(record);
    }
    if (removed > 0)
        qCInfo(lcExportPartials) << "Removed" << qPrintable(CountText::of(removed, u"partial file"))
                                 << "of exports that were killed";
    return removed;
}

} // namespace oryn::ExportPartialRecord
