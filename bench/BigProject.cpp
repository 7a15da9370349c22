/*
 * Builds a synthetic project of fixed proportions and stores it as a package on disk. The writer
 * creates an empty package through ProjectPackageStore, reads its project back, has fillBigProject
 * replace the assets and the first timeline's clips, and then writes the result over the project
 * file in that package. The storyline has to be filled before the connected clips, because each of
 * those takes its asset, position and parent id from a storyline clip.
 */
#include "BigProject.h"

#include "BenchHarness.h"

#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Project/ProjectCreationSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

namespace oryn::bench {

int bigProjectClips()
{
    return pick(10'000, 1'000);
}

namespace {
constexpr int kAssets = 200;
}

// The project must already hold a timeline, since the first one is taken without a check. Ids are
// new on each call, so two fills have the same shape but not the same ids.
void fillBigProject(Project& project, const QString& media)
{
    project.mediaAssets.clear();
    for (int a = 0; a < kAssets; ++a) {
        MediaAsset asset;
        asset.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        asset.filePath = media;
        asset.name = QStringLiteral("Take %1.mp4").arg(a + 1);
        asset.durationFrames = 150;
        asset.width = 320;
        asset.height = 180;
        asset.hasAudio = true;
        project.mediaAssets.append(asset);
    }
    Timeline& timeline = project.timelines.first();
    timeline.primaryStoryline = {};
    timeline.connectedClips = {};
    qint64 start = 0;
    // 10,000 clips split into 7,500 on the storyline and 2,500 connected; 1,000 split into 750 and
    // 250.
    const int storyline = bigProjectClips() * 3 / 4;
    for (int i = 0; i < storyline; ++i) {
        Clip clip;
        clip.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        clip.assetId = project.mediaAssets[i % kAssets].id;
        clip.name = QStringLiteral("Shot %1").arg(i + 1);
        clip.timelineStartFrame = start;
        // Lengths cycle from 48 to 71 frames, so with the in-point at 10 the out-point reaches 81
        // at most, inside the asset's 150 frames.
        clip.durationFrames = 48 + i % 24;
        clip.sourceInFrame = 10;
        clip.sourceOutFrame = clip.sourceInFrame + clip.durationFrames;
        start += clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    for (int i = 0; i < bigProjectClips() - storyline; ++i) {
        // The connected clips number a third of the storyline, which keeps this index in range:
        // the last one, 2,499, takes parent 7,497 of 7,500.
        const Clip& parent = timeline.primaryStoryline.at(i * 3);
        Clip child;
        child.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        child.assetId = parent.assetId;
        child.name = QStringLiteral("Layer %1").arg(i + 1);
        child.layerIndex = i % 2 == 0 ? 1 : -1;
        child.type = i % 2 == 0 ? NLEClipType::video : NLEClipType::audio;
        // Starting 4 frames in and lasting 30, the child ends at frame 34 of its parent, before
        // even the shortest parent (48 frames) does.
        child.timelineStartFrame = parent.timelineStartFrame + 4;
        child.durationFrames = 30;
        child.sourceInFrame = 0;
        child.sourceOutFrame = 30;
        child.parentClipId = parent.id;
        child.connectionFrame = child.timelineStartFrame;
        timeline.connectedClips.append(child);
    }
    // By now `start` is the end of the last storyline clip, and no connected clip reaches past it.
    timeline.durationFrames = start;
}

std::optional<QString> writeBigProjectPackage(const QString& folder, const QString& name, const QString& media)
{
    const QString package = folder + QStringLiteral("/Projects/") + name + QStringLiteral(".orynproj");
    QDir().mkpath(QFileInfo(package).path());
    ProjectCreationSettings settings;
    settings.name = QFileInfo(package).completeBaseName();
    settings.saveLocation = QUrl::fromLocalFile(QFileInfo(package).path());
    if (!ProjectPackageStore::createPackage(package, settings, QUuid::createUuid()))
        return std::nullopt;
    std::expected<Project, FileError> project = ProjectPackageStore::readProject(package);
    if (!project || project->timelines.isEmpty())
        return std::nullopt;
    fillBigProject(*project, media);
    if (!ProjectPackageStore::write(*project, package + u'/' + ProjectPackageStore::kFrameProjectFileName))
        return std::nullopt;
    return package;
}

} // namespace oryn::bench
