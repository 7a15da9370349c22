#include "Core/Engine/Project/ProjectPackageStore.h"

#include "Core/Engine/Project/AppProjectSnapshot.h"
#include "Core/Engine/Project/CheckedProjectDocument.h"
#include "Core/Engine/Project/ProjectPackageSummary.h"
#include "Core/Models/Project/PackageFormats.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Project/ProjectCreationSettings.h"
#include "Core/Models/Project/ProjectText.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReaderMemory.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/Uuid.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace oryn {

namespace {

QString fileIn(const QString& packagePath, const char* name)
{
    return packagePath + u'/' + QLatin1String(name);
}

FileError notOpened(const QString& path)
{
    return FileError{path, QStringLiteral("The file was not opened: ") + ReaderMemory::needsMoreMemory()};
}

/// A document that needs more memory than is free is not damaged: it says so.
FileError damaged(const QString& path, const JsonError& error)
{
    if (ReaderMemory::saidBy(error.reason))
        return notOpened(path);
    return FileError{path, QStringLiteral("The file is damaged or incomplete (%1)").arg(error.message())};
}

// A package's documents are read only as regular files that stay inside the
// package, whatever links were planted in it, and brought up to this build's
// format before they are decoded.
template <class T>
std::expected<T, FileError> readDocumentWithinMemory(const QString& path, const DocumentFormat& format,
                                                     QByteArray* contentHash)
{
    auto bytes = RegularFile::read(path, RegularFile::kProjectDocumentCap, QFileInfo(path).absolutePath());
    if (!bytes)
        return std::unexpected(bytes.error());
    if (contentHash)
        *contentHash = CheckedProjectDocument::hashOf(*bytes);
    auto tree = parseJson(*bytes);
    bytes->clear();
    if (!tree)
        return std::unexpected(damaged(path, tree.error()));
    auto current = format.upgrade(std::move(*tree));
    if (!current)
        return std::unexpected(FileError{path, current.error().description()});
    T value{};
    if (auto status = fromJson(*current, value); !status)
        return std::unexpected(damaged(path, status.error()));
    return value;
}

/// A document of tiny values within every bound can still need more memory than is
/// free: the file is refused, not damaged, and the process goes on.
template <class T>
std::expected<T, FileError> readDocument(const QString& path, const DocumentFormat& format,
                                         QByteArray* contentHash = nullptr)
{
    return ReaderMemory::orRefuse([&] { return readDocumentWithinMemory<T>(path, format, contentHash); },
                                  [&] { return std::expected<T, FileError>(std::unexpected(notOpened(path))); });
}

std::expected<ProjectPackageSummary, FileError> readFrameSummary(const QString& path)
{
    auto bytes = RegularFile::read(path, RegularFile::kProjectDocumentCap, QFileInfo(path).absolutePath());
    if (!bytes)
        return std::unexpected(bytes.error());
    auto summary = ProjectPackageSummary::read(*bytes);
    if (!summary)
        return std::unexpected(damaged(path, summary.error()));
    // Every format up to this build's lists with the members the summary reads.
    const DocumentFormat& format = PackageFormats::document();
    if (summary->formatVersion > format.version)
        return std::unexpected(FileError{path, format.newerError(summary->formatVersion).description()});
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

std::expected<void, FileError> ProjectPackageStore::write(const Project& project, const QString& filePath,
                                                          QByteArray* contentHash)
{
    // Written clip by clip: the whole tree of a large project is several times its
    // text, and the save at close would hold it beside the open window.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto written = AtomicFile::writeInPieces(
        filePath, [&](const std::function<bool(QByteArrayView)>& write) -> std::optional<QString> {
            const auto stamp = [](Json& root) { PackageFormats::document().stamp(root); };
            hash.reset();
            const auto hashed = [&](QByteArrayView piece) {
                hash.addData(piece);
                return write(piece);
            };
            if (auto encoded = ProjectText::write(project, JsonStyle::prettySorted(), hashed, stamp); !encoded)
                return QStringLiteral("Could not encode JSON: ") + encoded.error().message();
            return std::nullopt;
        });
    if (written && contentHash)
        *contentHash = hash.result();
    return written;
}

std::expected<void, FileError> ProjectPackageStore::write(const AppProjectSnapshot& snapshot, const QString& filePath)
{
    Json record = toJson(snapshot);
    PackageFormats::sessionRecord().stamp(record);
    return writeJson(record, filePath);
}

std::expected<Project, FileError> ProjectPackageStore::readProject(const QString& packagePath, QByteArray* contentHash)
{
    return readDocument<Project>(fileIn(packagePath, kFrameProjectFileName), PackageFormats::document(), contentHash);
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

namespace {

/// Why a frame document that did not load cannot be opened, when a newer build
/// saved it: said as such rather than as a document that does not validate.
std::optional<QString> newerFormatReason(const QString& frameFile)
{
    auto bytes = RegularFile::read(frameFile, RegularFile::kProjectDocumentCap, QFileInfo(frameFile).absolutePath());
    if (!bytes)
        return std::nullopt;
    const auto summary = ProjectPackageSummary::read(*bytes);
    const DocumentFormat& format = PackageFormats::document();
    if (!summary || summary->formatVersion <= format.version)
        return std::nullopt;
    return format.newerError(summary->formatVersion).description();
}

/// The rules every check of a package keeps, whichever form of the frame document
/// (`nle_project.json`, the one the editor opens) it reads: `readFrame(frameFile)`
/// fills `frame`, and leaves it empty when the document does not load. A package
/// whose frame document exists but does not load is not usable, whatever the older
/// project.json says. Returns the check's result when it ends here (refused, or a
/// package with no frame document); nothing when the frame loaded and its media
/// are still to be counted.
template <class Frame, class ReadFrame>
std::optional<ProjectPackageValidationResult> endsBeforeMedia(const QString& packagePath, ReadFrame readFrame,
                                                              Frame& frame)
{
    if (!ProjectPackageStore::hasPackageExtension(packagePath))
        return ProjectPackageValidationResult{false, QStringLiteral("Project must be an .orynproj package.")};
    if (!QFileInfo(packagePath).isDir())
        return ProjectPackageValidationResult{false, QStringLiteral("Project package is missing.")};
    const QString frameFile = fileIn(packagePath, ProjectPackageStore::kFrameProjectFileName);
    const bool frameFileExists = existsAt(frameFile);
    if (frameFileExists)
        readFrame(frameFile);
    if (frameFileExists && !frame)
        return ProjectPackageValidationResult{
            false, newerFormatReason(frameFile).value_or(QStringLiteral("Project schema could not be validated."))};
    if (!frame
        && !readDocument<AppProjectSnapshot>(fileIn(packagePath, ProjectPackageStore::kProjectFileName),
                                             PackageFormats::sessionRecord())
                .has_value())
        return ProjectPackageValidationResult{false, QStringLiteral("Project schema could not be validated.")};
    if (!frame)
        return ProjectPackageValidationResult{true, std::nullopt};
    return std::nullopt;
}

} // namespace

ProjectPackageValidationResult ProjectPackageStore::validatePackage(const QString& packagePath,
                                                                    std::shared_ptr<CheckedProjectDocument>* document)
{
    if (document)
        document->reset();
    // Read once: a large project's document takes a while to decode, and the
    // missing-media count needs the same document.
    std::shared_ptr<CheckedProjectDocument> frameProject;
    const auto ended = endsBeforeMedia(
        packagePath,
        [&](const QString&) {
            if (auto read = CheckedProjectDocument::read(packagePath))
                frameProject = std::move(*read);
        },
        frameProject);
    if (ended)
        return *ended;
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
    // The frame document's summary in place of the decoded document.
    std::optional<ProjectPackageSummary> frame;
    const auto ended = endsBeforeMedia(
        packagePath,
        [&](const QString& frameFile) {
            if (auto read = readFrameSummary(frameFile))
                frame = std::move(*read);
        },
        frame);
    if (ended)
        return *ended;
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
    return CountText::of(missing, u"media reference") + u' ' + CountText::verb(missing, u"is", u"are")
        + QStringLiteral(" missing.");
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
