// Turning a web hand-off file into a registered package with a starter project.

#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/SafeFileName.h"
#include "Core/Engine/WebHandoff/WebHandoffBundle.h"
#include "Core/Models/Project/Project.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFile>

namespace oryn {

namespace {

constexpr double kHandoffFrameRate = 30.0;

// One entry per bundle asset, kept at the same index, so registerWebHandoffJSONFile() can pair
// entry i with asset i of the bundle.
struct PlannedAsset {
    QString fileName;
    qint64 durationFrames = 0;
};

// Everything taken from the bundle is checked before anything is created: the
// names must be usable file names inside "media", and the frame counts must fit.
std::expected<QList<PlannedAsset>, FileError> planAssets(const WebHandoffBundle& bundle, const QString& filePath)
{
    QList<PlannedAsset> planned;
    for (const auto& asset : bundle.bundle.assets) {
        // The cleaned name is used for the path only; the asset's own name is still what the user
        // sees in the project.
        const auto name = safeFileName(asset.name);
        if (!name)
            return std::unexpected(
                FileError{filePath,
                          QStringLiteral("The hand-off names a media file \"%1\" that is not a usable file name")
                              .arg(asset.name)});
        // The fraction of a frame is dropped: 2.25 s * 30 = 67.5 gives 67 frames. No value here
        // means the product cannot be held as a 64-bit count, and the whole hand-off is refused.
        const auto frames = truncatedInt64(asset.durationSeconds * kHandoffFrameRate);
        if (!frames)
            return std::unexpected(FileError{
                filePath, QStringLiteral("The hand-off gives media \"%1\" a duration out of range").arg(asset.name)});
        planned.append({*name, *frames});
    }
    return planned;
}

// The length comes from the first asset alone and in whole seconds: 2.5 s gives 2 * 30 = 60
// frames, while planAssets() gives the same asset 75. A bundle without assets gets 900 frames, 30
// seconds at this rate. None means the seconds or their product with 30 do not fit in 64 bits.
std::optional<qint64> timelineFrames(const WebHandoffBundle& bundle)
{
    if (bundle.bundle.assets.isEmpty())
        return 900;
    const auto seconds = truncatedInt64(bundle.bundle.assets.first().durationSeconds);
    if (!seconds)
        return std::nullopt;
    return checkedMul(*seconds, qint64(30));
}

} // namespace

// Works in two stages: name, assets and length are checked first, so a rejected bundle creates no
// package folder; then the folder, the copy and the project file are written. The error carries
// the hand-off's path while the content is at fault, and the package's path when the folder cannot
// be made.
ProjectCatalogStore::Result<ProjectCatalogItem>
ProjectCatalogStore::registerWebHandoffJSONFile(const QString& filePath, const WebHandoffBundle& bundle)
{
    if (hasControlCharacter(bundle.bundle.metadata.projectName))
        return std::unexpected(
            FileError{filePath, QStringLiteral("The hand-off names the project with control characters")});
    const auto assets = planAssets(bundle, filePath);
    if (!assets)
        return std::unexpected(assets.error());
    const auto frames = timelineFrames(bundle);
    if (!frames)
        return std::unexpected(FileError{filePath, QStringLiteral("The hand-off gives a duration out of range")});

    const auto folder = defaultProjectLocationURL();
    if (!folder)
        return std::unexpected(folder.error());
    // The project keeps this name as given; only the folder name below goes through sanitizing and
    // is made unique.
    const QString projectName = bundle.bundle.metadata.projectName.isEmpty() ? QStringLiteral("Web Project")
                                                                             : bundle.bundle.metadata.projectName;
    const QString package = uniquePackagePath(*folder, packageFolderName(sanitizedProjectName(projectName)));
    if (!QDir().mkpath(package))
        return std::unexpected(FileError{package, QStringLiteral("Could not create the package folder")});
    for (const QString& name : ProjectPackageStore::subfolders())
        QDir().mkpath(package + u'/' + name); // a missing sub-folder is not fatal
    // A byte-for-byte copy, read as the bundle was (a regular file of bounded size).
    if (const auto original = RegularFile::read(filePath, RegularFile::kHandoffCap))
        (void)AtomicFile::write(package + u'/' + QLatin1String(ProjectPackageStore::kHandoffFileName), *original);

    Timeline timeline;
    timeline.id = newUuidString();
    timeline.name = QStringLiteral("Timeline 1");
    timeline.frameRate = kHandoffFrameRate;
    timeline.durationFrames = *frames;

    Project project;
    project.id = newUuidString();
    project.name = projectName;
    project.frameRate = kHandoffFrameRate;
    project.width = 1920;
    project.height = 1080;
    project.colorSpace = QStringLiteral("Rec.709");
    project.timelines = {timeline};
    // Indexing the plan with i is valid because planAssets() either appends an entry for each
    // asset or fails as a whole.
    for (qsizetype i = 0; i < bundle.bundle.assets.size(); ++i) {
        const auto& source = bundle.bundle.assets.at(i);
        MediaAsset asset;
        asset.id = source.id;
        // No media is copied here. The path names the place inside the package where the file is
        // expected, under its checked name.
        asset.filePath = package + QStringLiteral("/media/") + assets->at(i).fileName;
        asset.name = source.name;
        asset.type = NLEMediaAssetType::video;
        asset.durationFrames = assets->at(i).durationFrames;
        asset.frameRate = kHandoffFrameRate;
        asset.assetRating = AssetRangeRating::unrated;
        project.mediaAssets.append(asset);
    }
    // The project file is written before registration, so a failed write returns without a catalog
    // entry for a package that has no project.
    if (auto written = ProjectPackageStore::write(
            project, package + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName));
        !written)
        return std::unexpected(written.error());
    return registerProjectPackage(
        package, {QStringLiteral("external"), QStringLiteral("imported"), QStringLiteral("web-handoff")});
}

} // namespace oryn
