#include "Core/Engine/ProjectPackageStore.h"

#include "Core/Engine/AppProjectSnapshot.h"
#include "Core/Engine/CheckedProjectDocument.h"
#include "Core/Engine/ProjectPackageSummary.h"
#include "Core/Models/Project.h"
#include "Core/Models/ProjectCreationSettings.h"
#include "Core/Models/ProjectText.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace oryn {

namespace {

QString fileIn(const QString& packagePath, const char* name)
{
    return packagePath + u'/' + QLatin1String(name);
}

// A package's documents are read only as regular files that stay inside the
// package, whatever links were planted in it.
template <class T>
std::expected<T, FileError> readDocument(const QString& path)
{
    auto bytes = RegularFile::read(path, RegularFile::kProjectDocumentCap, QFileInfo(path).absolutePath());
    if (!bytes)
        return std::unexpected(bytes.error());
    auto value = decodeValue<T>(*bytes);
    if (!value)
        return std::unexpected(
            FileError{path, QStringLiteral("The file is damaged or incomplete (%1)").arg(value.error().message())});
    return std::move(*value);
}

std::expected<ProjectPackageSummary, FileError> readFrameSummary(const QString& path)
{
    auto bytes = RegularFile::read(path, RegularFile::kProjectDocumentCap, QFileInfo(path).absolutePath());
    if (!bytes)
        return std::unexpected(bytes.error());
    auto summary = ProjectPackageSummary::read(*bytes);
    if (!summary)
        return std::unexpected(
            FileError{path, QStringLiteral("The file is damaged or incomplete (%1)").arg(summary.error().message())});
    return std::move(*summary);
}

bool existsAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

const QStringList& ProjectPackageStore::subfolders()
{
    static const QStringList names{QStringLiteral("thumbnails"),   QStringLiteral("waveforms"),
                                   QStringLiteral("render-cache"), QStringLiteral("media"),
                                   QStringLiteral("metadata"),     QStringLiteral("proxies")};
    return names;
}

bool ProjectPackageStore::hasPackageExtension(const QString& path)
{
    // Exact and case-sensitive: "Film.ORYNPROJ" is not a package.
    return QFileInfo(QDir::cleanPath(path)).suffix() == QLatin1String(kPackageExtension);
}

std::expected<void, FileError> ProjectPackageStore::writeJson(const Json& value, const QString& filePath)
{
    return AtomicFile::writeJson(filePath, value, JsonStyle::prettySorted());
}

std::expected<void, FileError> ProjectPackageStore::write(const Project& project, const QString& filePath)
{
    // Written clip by clip: the whole tree of a large project is several times its
    // text, and the save at close would hold it beside the open window.
    return AtomicFile::writeInPieces(
        filePath, [&](const std::function<bool(QByteArrayView)>& write) -> std::optional<QString> {
            if (auto written = ProjectText::write(project, JsonStyle::prettySorted(), write); !written)
                return QStringLiteral("Could not encode JSON: ") + written.error().message();
            return std::nullopt;
        });
}

std::expected<void, FileError> ProjectPackageStore::write(const AppProjectSnapshot& snapshot, const QString& filePath)
{
    return writeJson(toJson(snapshot), filePath);
}

std::expected<Project, FileError> ProjectPackageStore::readProject(const QString& packagePath)
{
    return readDocument<Project>(fileIn(packagePath, kFrameProjectFileName));
}

std::expected<void, FileError>
ProjectPackageStore::createPackage(const QString& packagePath, const ProjectCreationSettings& settings, const QUuid& id)
{
    if (existsAt(packagePath))
        return std::unexpected(FileError{packagePath, QStringLiteral("Something already exists at this path")});
    if (!QDir().mkpath(packagePath))
        return std::unexpected(FileError{packagePath, QStringLiteral("Could not create the package folder")});
    for (const QString& name : subfolders()) {
        const QString path = packagePath + u'/' + name;
        if (!QDir().mkpath(path))
            return std::unexpected(FileError{path, QStringLiteral("Could not create the folder")});
    }
    if (auto written = write(AppProjectSnapshot{}, fileIn(packagePath, kProjectFileName)); !written)
        return written;

    const double rate = rawValue(settings.frameRate);
    Timeline timeline;
    timeline.id = newUuidString();
    timeline.name = settings.startingTimelineName.trimmed().isEmpty() ? QStringLiteral("Timeline 1")
                                                                      : settings.startingTimelineName;
    timeline.frameRate = rate;
    timeline.durationFrames = 0;

    Project project;
    project.id = uuidString(id);
    project.name = settings.name;
    project.frameRate = rate;
    project.width = settings.width;
    project.height = settings.height;
    project.colorSpace = settings.colorSpace;
    project.timelines = {timeline};
    return write(project, fileIn(packagePath, kFrameProjectFileName));
}

ProjectPackageValidationResult ProjectPackageStore::validatePackage(const QString& packagePath)
{
    return validatePackage(packagePath, nullptr);
}

ProjectPackageValidationResult ProjectPackageStore::validatePackage(const QString& packagePath,
                                                                    std::shared_ptr<CheckedProjectDocument>* document)
{
    if (document)
        document->reset();
    if (!hasPackageExtension(packagePath))
        return {false, QStringLiteral("Project must be an .orynproj package.")};
    if (!QFileInfo(packagePath).isDir())
        return {false, QStringLiteral("Project package is missing.")};

    const QString frameFile = fileIn(packagePath, kFrameProjectFileName);
    const bool frameFileExists = existsAt(frameFile);
    // The frame document is the one the editor opens: a package whose
    // nle_project.json exists but does not load is not usable, whatever the
    // older project.json says.
    // Read once: a large project's document takes a while to decode, and the
    // missing-media count needs the same document.
    std::shared_ptr<CheckedProjectDocument> frameProject;
    if (frameFileExists)
        if (auto read = CheckedProjectDocument::read(packagePath))
            frameProject = std::move(*read);
    const bool frameProjectLoads = frameProject != nullptr;
    if (frameFileExists && !frameProjectLoads)
        return {false, QStringLiteral("Project schema could not be validated.")};
    const bool snapshotLoads = readDocument<AppProjectSnapshot>(fileIn(packagePath, kProjectFileName)).has_value();
    if (!snapshotLoads && !frameProjectLoads)
        return {false, QStringLiteral("Project schema could not be validated.")};
    if (!frameProject)
        return {true, std::nullopt};
    QStringList mediaFilePaths;
    mediaFilePaths.reserve(frameProject->project.mediaAssets.size());
    for (const auto& asset : frameProject->project.mediaAssets)
        mediaFilePaths.append(asset.filePath);
    ProjectPackageValidationResult result{true, missingMediaWarning(mediaFilePaths)};
    if (document)
        *document = std::move(frameProject);
    return result;
}

ProjectPackageValidationResult ProjectPackageStore::validateListing(const QString& packagePath,
                                                                    std::optional<ProjectPackageSummary>* summary)
{
    if (summary)
        summary->reset();
    if (!hasPackageExtension(packagePath))
        return {false, QStringLiteral("Project must be an .orynproj package.")};
    if (!QFileInfo(packagePath).isDir())
        return {false, QStringLiteral("Project package is missing.")};

    // The same rules as validatePackage, with the frame document's summary in place
    // of the decoded document.
    const QString frameFile = fileIn(packagePath, kFrameProjectFileName);
    const bool frameFileExists = existsAt(frameFile);
    std::optional<ProjectPackageSummary> frame;
    if (frameFileExists)
        if (auto read = readFrameSummary(frameFile))
            frame = std::move(*read);
    if (frameFileExists && !frame)
        return {false, QStringLiteral("Project schema could not be validated.")};
    if (!frame && !readDocument<AppProjectSnapshot>(fileIn(packagePath, kProjectFileName)).has_value())
        return {false, QStringLiteral("Project schema could not be validated.")};
    if (!frame)
        return {true, std::nullopt};
    ProjectPackageValidationResult result{true, missingMediaWarning(frame->mediaFilePaths)};
    if (summary)
        *summary = std::move(frame);
    return result;
}

std::expected<ProjectPackageSummary, FileError> ProjectPackageStore::readSummary(const QString& packagePath)
{
    return readFrameSummary(fileIn(packagePath, kFrameProjectFileName));
}

std::optional<QString> ProjectPackageStore::missingMediaWarning(const QStringList& mediaFilePaths)
{
    qsizetype missing = 0;
    for (const QString& path : mediaFilePaths)
        if (!existsAt(path))
            ++missing;
    if (missing == 0)
        return std::nullopt;
    return QString::number(missing) + QStringLiteral(" media reference")
        + (missing == 1 ? QStringLiteral(" is") : QStringLiteral("s are")) + QStringLiteral(" missing.");
}

std::expected<void, FileError> ProjectPackageStore::updateFrameProjectMetadata(const QString& packagePath,
                                                                               const std::optional<QUuid>& id,
                                                                               const std::optional<QString>& name)
{
    if (!existsAt(fileIn(packagePath, kFrameProjectFileName)))
        return {};
    auto project = readProject(packagePath);
    if (!project)
        return std::unexpected(project.error());
    if (id)
        project->id = uuidString(*id);
    if (name)
        project->name = *name;
    return write(*project, fileIn(packagePath, kFrameProjectFileName));
}

} // namespace oryn
