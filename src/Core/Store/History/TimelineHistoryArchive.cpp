#include "Core/Store/History/TimelineHistoryArchive.h"

#include "Core/Models/Project/PackageFormats.h"

#include "Core/Engine/SafeFileName.h"
#include "Core/Store/ProjectWriteGate.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReaderMemory.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace oryn {

QString TimelineHistoryArchive::folder(const QString& packagePath)
{
    return QDir(packagePath).filePath(QStringLiteral("metadata/history"));
}

bool TimelineHistoryArchive::isValidID(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

std::optional<QString> TimelineHistoryArchive::linkOutOfPackage(const QString& packagePath, const QString& path)
{
    const std::optional<QString> link = linkBelow(packagePath, path);
    if (!link)
        return std::nullopt;
    return QStringLiteral("“%1” in the project package is a link to another place; nothing was written through it.")
        .arg(QDir(packagePath).relativeFilePath(*link));
}

QString TimelineHistoryArchive::pathFor(const QString& packagePath, const QString& id)
{
    return QDir(folder(packagePath)).filePath(id + QStringLiteral(".timeline.json.gz"));
}

std::expected<qint64, QString> TimelineHistoryArchive::store(const QString& packagePath, const QString& id,
                                                             const Timeline& timeline)
{
    if (!isValidID(id))
        return std::unexpected(QStringLiteral("“%1” is not a usable record id").arg(id));
    if (const auto refused = ProjectWriteGate::refusalForPackage(packagePath, ProjectWritePath::historyArchive))
        return std::unexpected(QStringLiteral("Could not store the timeline: %1").arg(*refused));
    Json tree = toJson(timeline);
    PackageFormats::historyTimeline().stamp(tree);
    auto text = encodeJson(tree);
    tree = {};
    if (!text)
        return std::unexpected(QStringLiteral("The timeline holds a value that is not a finite number, so it was not "
                                              "captured (%1).")
                                   .arg(text.error().message()));
    auto packed = Gzip::compress(*text);
    if (!packed)
        return std::unexpected(packed.error());
    if (const auto link = linkOutOfPackage(packagePath, pathFor(packagePath, id)))
        return std::unexpected(QStringLiteral("Could not store the timeline: %1").arg(*link));
    if (auto written = AtomicFile::write(pathFor(packagePath, id), *packed, AtomicFile::ParentFolder::create); !written)
        return std::unexpected(QStringLiteral("Could not store the timeline: %1").arg(written.error().message()));
    return packed->size();
}

namespace {

/// The archive's timeline, or why it cannot be read (the reason alone).
std::expected<Timeline, QString> loadArchive(const QString& packagePath, const QString& id)
{
    auto bytes = RegularFile::read(TimelineHistoryArchive::pathFor(packagePath, id), RegularFile::kProjectDocumentCap,
                                   TimelineHistoryArchive::folder(packagePath));
    if (!bytes)
        return std::unexpected(bytes.error().reason);
    auto plain = Gzip::decompress(*bytes, RegularFile::kProjectDocumentCap);
    if (!plain)
        return std::unexpected(plain.error());
    bytes->clear();
    auto tree = parseJson(*plain);
    if (!tree)
        return std::unexpected(tree.error().message());
    plain->clear();
    auto current = PackageFormats::historyTimeline().upgrade(std::move(*tree));
    if (!current)
        return std::unexpected(current.error().description());
    Timeline timeline;
    if (auto status = fromJson(*current, timeline); !status)
        return std::unexpected(status.error().message());
    return timeline;
}

} // namespace

std::expected<Timeline, QString> TimelineHistoryArchive::load(const QString& packagePath, const QString& id)
{
    const QString name = id + QStringLiteral(".timeline.json.gz");
    if (!isValidID(id))
        return std::unexpected(
            QStringLiteral("Could not read “%1”: %2").arg(name, QStringLiteral("not a usable record id")));
    // The archive is bounded as it is inflated and parsed; what it decodes into can
    // still be more than is free, and that refuses this archive only.
    auto loaded = ReaderMemory::orRefuse(
        [&] { return loadArchive(packagePath, id); },
        [] { return std::expected<Timeline, QString>(std::unexpected(ReaderMemory::needsMoreMemory())); });
    if (!loaded)
        return std::unexpected(QStringLiteral("Could not read “%1”: %2").arg(name, loaded.error()));
    return loaded;
}

bool TimelineHistoryArchive::remove(const QString& packagePath, const QString& id)
{
    if (!isValidID(id))
        return false;
    const QString path = pathFor(packagePath, id);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (ProjectWriteGate::refusalForPackage(packagePath, ProjectWritePath::historyArchive))
        return false;
    // A linked folder on the way would make this delete a file somewhere else; a
    // link as the file itself is only a name in the package and goes.
    if (linkOutOfPackage(packagePath, info.absolutePath()))
        return false;
    return QFile::remove(path);
}

} // namespace oryn
