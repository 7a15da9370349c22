/*
 * Checks that registering a web hand-off file creates a project package and a catalogue entry for
 * it, or refuses and leaves nothing behind. A fixture writes the JSON file and decodes the same
 * bytes, since registration takes both the path and the decoded bundle. The tests then compare the
 * returned entry with the package on disk.
 */
#include "Core/Engine/CatalogFixture.h"

#include "Core/Engine/WebHandoff/WebHandoffBundle.h"

#include <QDir>
#include <QFileInfo>

using namespace oryn;

namespace {

class WebHandoffRegistrationTest : public test::CatalogTest {
public:
    /// Writes a hand-off file and returns its path and decoded bundle.
    std::pair<QString, WebHandoffBundle> handoff(const QString& projectName, const QString& assets)
    {
        const QString path = root() + "/incoming/handoff.json";
        const QByteArray text =
            (R"({"schemaVersion":"oryn.project.handoff.v1","source":"web","openIn":"desktop",)"
             R"("mediaRelinkRequired":true,"extra":{"kept":true},"bundle":{"metadata":{"projectName":")"
             + projectName + R"("},"assets":[)" + assets + "]}}")
                .toUtf8();
        writeFile(path, text);
        auto bundle = WebHandoffBundle::decodeAccepted(text);
        EXPECT_TRUE(bundle);
        // If decoding fails, the expectation above records it and an empty bundle is returned, so
        // the optional is never read while empty.
        return {path, bundle.value_or(WebHandoffBundle{})};
    }

    // The texts are pasted in without escaping, so they must not contain quotes. The duration is
    // passed as text to let a test write any JSON number, such as 1e300.
    static QString asset(const QString& id, const QString& name, const QString& seconds)
    {
        return R"({"id":")" + id + R"(","name":")" + name + R"(","sizeBytes":10,"durationSeconds":)" + seconds
            + R"(,"dimensions":{"width":640,"height":360}})";
    }
};

} // namespace

TEST_F(WebHandoffRegistrationTest, BuildsAStarterProjectAndRegistersIt)
{
    const auto [path, bundle] = handoff("Demo", asset("a1", "clip.mov", "12.5") + "," + asset("a2", "b.wav", "2.5"));
    // With "Demo" and "Demo 2" already taken, the package must get the next free number, 3.
    QDir().mkpath(defaultProjectsFolder() + "/Demo.orynproj");
    QDir().mkpath(defaultProjectsFolder() + "/Demo 2.orynproj");
    const auto item = ProjectCatalogStore::registerWebHandoffJSONFile(path, bundle);
    ASSERT_TRUE(item) << item.error().message().toStdString();
    const QString package = defaultProjectsFolder() + "/Demo 3.orynproj";
    EXPECT_EQ(item->filePath, package);
    // The extra parentheses keep the preprocessor from splitting the list at its commas.
    EXPECT_EQ(item->tags, (QStringList{"external", "imported", "web-handoff"}));
    EXPECT_EQ(readFile(package + "/web_handoff.json"), readFile(path)); // byte for byte, extra keys kept
    for (const QString& folder : ProjectPackageStore::subfolders())
        EXPECT_TRUE(QFileInfo(package + "/" + folder).isDir()) << folder.toStdString();

    const Project project = projectIn(package);
    EXPECT_EQ((std::tuple(project.frameRate, project.width, project.height, project.colorSpace)),
              (std::tuple(30.0, qint64(1920), qint64(1080), QString("Rec.709"))));
    ASSERT_EQ(project.timelines.size(), 1);
    EXPECT_EQ(project.timelines[0].name, "Timeline 1");
    EXPECT_EQ(project.timelines[0].durationFrames, 360);
    ASSERT_EQ(project.mediaAssets.size(), 2);
    // Seconds become frames at the project's rate of 30: 12.5 × 30 = 375, and 2.5 × 30 = 75 for
    // the second asset.
    EXPECT_EQ(project.mediaAssets[0].durationFrames, 375);
    EXPECT_EQ(project.mediaAssets[1].durationFrames, 75);
    // The path already points into the package's media folder, although no file is there yet.
    EXPECT_EQ(project.mediaAssets[0].filePath, package + "/media/clip.mov");
    // The hand-off states 640 by 360 for this asset, but those values are not carried into the
    // project.
    EXPECT_FALSE(project.mediaAssets[0].width || project.mediaAssets[0].height);
    // The project and its catalogue entry share one id, which ties the two together.
    EXPECT_EQ(project.id, uuidString(item->id));
    EXPECT_TRUE(item->status.missingMedia); // nothing copied yet
}

TEST_F(WebHandoffRegistrationTest, NamesAndEmptyBundles)
{
    struct Case {
        QString projectName;
        QString expectedProject;
        QString expectedFolder;
    };
    // The project name and the folder name are derived separately. An empty name is replaced for
    // both; a blank one is kept in the project but not used for the folder; a slash, which would
    // split the path, becomes a dash in the folder only.
    const Case cases[] = {
        {"", "Web Project", "Web Project"},
        {"   ", "   ", "Untitled Project"},
        {"Cut A/B", "Cut A/B", "Cut A-B"},
    };
    for (const auto& c : cases) {
        const auto [path, bundle] = handoff(c.projectName, "");
        const auto item = ProjectCatalogStore::registerWebHandoffJSONFile(path, bundle);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->filePath, defaultProjectsFolder() + "/" + c.expectedFolder + ".orynproj");
        const Project project = projectIn(item->filePath);
        EXPECT_EQ(project.name, c.expectedProject);
        // Without assets the project still gets a timeline, with a length of its own rather than
        // zero.
        EXPECT_EQ(project.timelines[0].durationFrames, 900);
        EXPECT_TRUE(project.mediaAssets.isEmpty());
    }
}

TEST_F(WebHandoffRegistrationTest, DurationsThatDoNotFitAreRefusedBeforeAnythingIsMade)
{
    // 1e300 is a valid JSON number, so decoding accepts it, but multiplied by a frame rate it is
    // far beyond a 64-bit frame count. Registration has to notice this before it creates the
    // folder.
    const auto [path, bundle] = handoff("Huge", asset("a", "a.mov", "1e300"));
    EXPECT_FALSE(ProjectCatalogStore::registerWebHandoffJSONFile(path, bundle));
    EXPECT_FALSE(QFileInfo::exists(defaultProjectsFolder() + "/Huge.orynproj"));
}
