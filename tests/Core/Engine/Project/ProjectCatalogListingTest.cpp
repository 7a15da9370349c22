/*
 * Checks what a listing learns from packages on disk: metadata, thumbnail, status flags, and the
 * cost of reading them. Tests create a package, change files inside it behind the catalog's back,
 * then refresh one item directly or list the whole catalog and look at the stored entry. A refresh
 * takes over values it can read and keeps the last known ones when the project does not load, with
 * missingMedia raised as the sign. A listing saves its findings, but leaves the library file alone
 * when nothing has changed.
 */
#include "Core/Engine/CatalogFixture.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonTreeBytes.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace oryn;

namespace {

class ProjectCatalogListingTest : public test::CatalogTest { };

} // namespace

TEST_F(ProjectCatalogListingTest, MetadataRefreshTable)
{
    // change edits the project stored in the package, while check looks at the item after the
    // refresh, so a value can pass from one to the other through the file alone.
    struct Case {
        const char* name;
        std::function<void(Project&)> change;
        std::function<void(const ProjectCatalogItem&)> check;
    };
    // The starting values are 30 frames per second, 1920 wide and Rec.709. A rate of 30.00003
    // differs by 0.00003 and leaves 30.0 in place, while 30.001 is far enough away to replace it.
    const Case cases[] = {
        {"frame rate within 0.0001 is kept", [](Project& p) { p.frameRate = 30.00003; },
         [](const auto& i) { EXPECT_EQ(i.frameRate, 30.0); }},
        {"frame rate off by 0.001 is taken", [](Project& p) { p.frameRate = 30.001; },
         [](const auto& i) { EXPECT_EQ(i.frameRate, 30.001); }},
        {"zero width and empty colour space are ignored",
         [](Project& p) {
             p.width = 0;
             p.colorSpace.clear();
         },
         [](const auto& i) {
             EXPECT_EQ(i.width, 1920);
             EXPECT_EQ(i.colorSpace, "Rec.709");
         }},
        {"no timelines gives 0 frames", [](Project& p) { p.timelines.clear(); },
         [](const auto& i) { EXPECT_EQ(i.durationFrames, 0); }},
        {"the longest timeline counts",
         [](Project& p) {
             // The copy is taken before either length is set. With 100 and 250 frames the result
             // is 250: neither the sum, 350, nor the first timeline's length.
             Timeline second = p.timelines[0];
             p.timelines[0].durationFrames = 100;
             second.durationFrames = 250;
             p.timelines.append(second);
         },
         [](const auto& i) { EXPECT_EQ(i.durationFrames, 250); }},
        {"the name is sanitised", [](Project& p) { p.name = "  "; },
         [](const auto& i) { EXPECT_EQ(i.name, "Untitled Project"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = create("Film");
        rewriteProject(item.filePath, c.change);
        ProjectCatalogStore::applyProjectPackageMetadata(item);
        c.check(item);
        // Removing the entry and its package lets the next case start again from a new Film
        // without leftovers from this one.
        ASSERT_TRUE(ProjectCatalogStore::deleteProject(item.id));
    }
}

TEST_F(ProjectCatalogListingTest, ThumbnailPrefersThePoster)
{
    auto item = create("Film");
    writeFile(item.filePath + "/thumbnails/preview.png", "p");
    ProjectCatalogStore::applyProjectPackageMetadata(item);
    EXPECT_EQ(item.thumbnailPath, item.filePath + "/thumbnails/preview.png");
    // preview.png is still there, so this step shows precedence and not just a fallback.
    writeFile(item.filePath + "/thumbnails/poster.png", "p");
    ProjectCatalogStore::applyProjectPackageMetadata(item);
    EXPECT_EQ(item.thumbnailPath, item.filePath + "/thumbnails/poster.png");
    // With both images gone the path has to be cleared, or the item would keep pointing at a
    // deleted file.
    QDir(item.filePath + "/thumbnails").removeRecursively();
    ProjectCatalogStore::applyProjectPackageMetadata(item);
    EXPECT_FALSE(item.thumbnailPath);
}

TEST_F(ProjectCatalogListingTest, StatusTable)
{
    struct Case {
        const char* name;
        std::function<void(const QString& package)> arrange;
        bool proxy;
        bool renderCache;
    };
    // A proxy is recognised in two ways: by a name in media, whatever its case, or by visible
    // contents in proxies. Hidden files count for nothing, even when their name contains "proxy",
    // and the same goes for the render cache.
    const Case cases[] = {
        {"empty package", [](const QString&) {}, false, false},
        {"PROXY in a media name", [](const QString& p) { writeFile(p + "/media/clip_PROXY.mov", "x"); }, true, false},
        {"only a hidden proxy", [](const QString& p) { writeFile(p + "/media/.proxy.mov", "x"); }, false, false},
        {"proxies has contents", [](const QString& p) { writeFile(p + "/proxies/a.mov", "x"); }, true, false},
        {"render cache with only hidden files", [](const QString& p) { writeFile(p + "/render-cache/.x", "x"); }, false,
         false},
        {"render cache with a file", [](const QString& p) { writeFile(p + "/render-cache/seg1", "x"); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = create("Film");
        c.arrange(item.filePath);
        const auto status = ProjectCatalogStore::refreshedStatusForProject(item);
        EXPECT_EQ(status.hasProxy, c.proxy);
        EXPECT_EQ(status.hasRenderCache, c.renderCache);
        EXPECT_FALSE(status.missingMedia);
        ASSERT_TRUE(ProjectCatalogStore::deleteProject(item.id));
    }
}

TEST_F(ProjectCatalogListingTest, RefreshFollowsFoldersAddedAndRemovedOnDisk)
{
    const auto a = create("Alpha");
    // Moving the clock between creations gives the three entries different dates. With equal dates
    // the order would fall back to names and the check of the most recent first would prove
    // nothing.
    advance();
    const auto b = create("Beta");
    advance();
    const auto c = create("Gamma");
    // Two listings with nothing changed on disk write nothing.
    ASSERT_TRUE(ProjectCatalogStore::listProjects());
    // The baseline is taken after one listing, since that first one may still have something to
    // store.
    const QDateTime written = QFileInfo(libraryFile()).lastModified();
    const QByteArray before = readFile(libraryFile());
    const auto listed = ProjectCatalogStore::listProjects();
    ASSERT_TRUE(listed);
    EXPECT_EQ(readFile(libraryFile()), before);
    // Equal bytes alone would not reveal a rewrite with the same content; the modification time
    // does.
    EXPECT_EQ(QFileInfo(libraryFile()).lastModified(), written);
    ASSERT_EQ(listed->size(), 3);
    EXPECT_EQ(listed->at(0).id, c.id); // most recent first
    EXPECT_EQ(listed->at(2).id, a.id);

    // Beta's folder vanishes, Gamma gains a render cache and a poster.
    QDir(b.filePath).removeRecursively();
    writeFile(c.filePath + "/render-cache/seg", "x");
    writeFile(c.filePath + "/thumbnails/poster.png", "x");
    const auto refreshed = ProjectCatalogStore::listProjects().value();
    EXPECT_NE(readFile(libraryFile()), before);
    const auto beta = entry(b.id);
    // A vanished package keeps its entry and name. It is flagged as missing, and the flags
    // describing its contents are off.
    EXPECT_TRUE(beta.status.missingMedia);
    EXPECT_FALSE(beta.status.hasProxy || beta.status.hasRenderCache);
    EXPECT_EQ(beta.name, "Beta");
    EXPECT_TRUE(entry(c.id).status.hasRenderCache);
    EXPECT_EQ(entry(c.id).thumbnailPath, c.filePath + "/thumbnails/poster.png");

    // The folder comes back: the flag clears at the next listing.
    ASSERT_TRUE(test::copyPath(a.filePath, b.filePath));
    ASSERT_TRUE(ProjectCatalogStore::listProjects());
    EXPECT_FALSE(entry(b.id).status.missingMedia);
    EXPECT_EQ(entry(b.id).name, "Alpha"); // the package now carries Alpha's project
}

TEST_F(ProjectCatalogListingTest, UndecodableProjectKeepsTheLastKnownValues)
{
    const auto item = create("Film");
    rewriteProject(item.filePath, [](Project& p) { p.timelines[0].durationFrames = 40; });
    writeFile(item.filePath + "/thumbnails/poster.png", "x");
    // This listing has to come before the damage: it puts the 40 frames and the poster into the
    // catalog, which are the last known values checked below.
    ASSERT_TRUE(ProjectCatalogStore::listProjects());
    writeFile(item.filePath + "/nle_project.json", "{ truncated");
    const auto listed = ProjectCatalogStore::listProjects();
    ASSERT_TRUE(listed);
    const auto after = entry(item.id);
    EXPECT_EQ(after.name, "Film");
    EXPECT_EQ(after.durationFrames, 40);
    EXPECT_TRUE(after.thumbnailPath);
    EXPECT_TRUE(after.status.missingMedia) << "a package that no longer loads is flagged";
}

TEST_F(ProjectCatalogListingTest, OlderCatalogEntryWithAFolderIsLeftAlone)
{
    writeFile(appFolder() + "/project_catalog.json",
              R"({"projects":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Old",)"
              R"("createdAtISO8601":"a","updatedAtISO8601":"b"}]})");
    // The folder is empty, with no project document in it. For an entry from the older catalog the
    // folder's existence is enough to avoid the missing flag, and its stored values stand.
    QDir().mkpath(appFolder() + "/projects/6F9619FF-8B86-D011-B42D-00C04FC964FF");
    const auto listed = ProjectCatalogStore::listProjects().value();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_FALSE(listed[0].status.missingMedia);
    EXPECT_EQ(listed[0].name, "Old");
    EXPECT_EQ(listed[0].width, 1920);
}

TEST_F(ProjectCatalogListingTest, ListingReadsTheFactsOfALargeProjectWithoutBuildingItsDocument)
{
    auto item = create("Long Film");
    const QString missingMedia = QDir(appFolder()).filePath("gone.mov");
    rewriteProject(item.filePath, [&](Project& p) {
        p.name = "Long Film";
        p.frameRate = 25;
        MediaAsset asset;
        asset.id = "asset-1";
        asset.name = "Take";
        asset.filePath = missingMedia;
        p.mediaAssets = {asset};
        Timeline& timeline = p.timelines[0];
        // Clips of 10 frames lie end to end: the last, number 1999, starts at 19990 and ends at
        // 20000, the timeline's length.
        for (int i = 0; i < 2000; ++i) {
            Clip clip;
            clip.id = QStringLiteral("clip-%1").arg(i);
            clip.name = QStringLiteral("Shot %1").arg(i);
            clip.assetId = asset.id;
            clip.timelineStartFrame = i * 10;
            clip.durationFrames = 10;
            clip.sourceOutFrame = 10;
            timeline.primaryStoryline.append(clip);
        }
        timeline.durationFrames = 20000;
    });
    const qint64 documentBytes = QFileInfo(item.filePath + "/nle_project.json").size();
    // The budget below is a tenth of the document, so the document must be large enough for small
    // fixed costs not to matter. Above 500,000 bytes the allowance is at least 50,000.
    ASSERT_GT(documentBytes, 500'000);

    for (const bool atOpen : {false, true}) {
        SCOPED_TRACE(atOpen ? "the refresh after the open's check" : "the listing's own check");
        const qint64 before = JsonTreeBytes::parsed();
        // A refresh can be given the result of a check already made or can make its own. Both ways
        // have to stay within the same budget.
        const ProjectCatalogItem refreshed = atOpen
            ? ProjectCatalogStore::refreshedFromPackage(item, ProjectPackageValidationResult{true, std::nullopt})
            : ProjectCatalogStore::refreshedFromPackage(item);
        // The counter is read before and after the refresh, so the difference is what this call
        // turned into JSON trees.
        EXPECT_LT(JsonTreeBytes::parsed() - before, documentBytes / 10);
        EXPECT_EQ(refreshed.frameRate, 25.0);
        EXPECT_EQ(refreshed.durationFrames, 20000);
        // At open the caller passes in a valid result, so the missing asset is only asserted for
        // the check the listing makes itself.
        if (!atOpen) {
            EXPECT_TRUE(refreshed.status.missingMedia) << "the asset's file is not there";
        }
    }
}

TEST_F(ProjectCatalogListingTest, AListingFlagsADocumentWhoseProjectFieldsDoNotLoad)
{
    auto item = create("Film");
    const QString document = item.filePath + "/nle_project.json";
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto tree = parseJson(file.readAll());
    file.close();
    ASSERT_TRUE(tree);
    // Well-formed JSON, but the project's width is not a number: opening it fails,
    // so the listing must neither take its metadata nor show it as sound.
    (*tree)["width"] = "wide";
    (*tree)["name"] = "After";
    writeFile(document, *encodeJson(*tree));
    ASSERT_FALSE(ProjectPackageStore::validatePackage(item.filePath).isValid);
    // Item, document and original project now carry three names, Before, After and Film, so the
    // name that comes back shows its source.
    item.name = "Before";
    const ProjectCatalogItem refreshed = ProjectCatalogStore::refreshedFromPackage(item);
    EXPECT_TRUE(refreshed.status.missingMedia);
    EXPECT_EQ(refreshed.name, "Before");
}
