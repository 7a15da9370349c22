/*
 * Checks the on-disk project package through real files: creating the folder, writing and reading
 * nle_project.json, validating the package and patching its id and name. Most tests call create()
 * first, note or replace the bytes of nle_project.json, run one store operation, then compare the
 * decoded Project or the raw bytes. The byte comparisons hold the file format still, and the
 * failure tests check that a refused or interrupted operation leaves the earlier document in
 * place. The last tests use thousands of clips, so that splitting the work over pieces and threads
 * can change neither the bytes nor the error reported.
 */
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/Project/AppProjectSnapshot.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Project/ProjectCreationSettings.h"

#include "Core/Engine/PersistenceFixture.h"
#include "Core/Models/RandomDocuments.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace oryn;

namespace {

// Supplies paths under the fixture's root() and ready-made inputs. The paths are only names until
// create() or another call puts something there, so tests can choose what exists on disk.
class ProjectPackageStoreTest : public test::PersistenceTest {
public:
    QString package() const { return root() + "/Film.orynproj"; }
    QString frameFile() const { return package() + "/nle_project.json"; }

    // The spaces around both names matter: the layout test expects them back untrimmed, and 25 fps
    // is expected back as the number 25.0.
    ProjectCreationSettings settings() const
    {
        ProjectCreationSettings s;
        s.name = "  Film ";
        s.frameRate = ProjectFrameRate::fps25;
        s.width = 3840;
        s.height = 2160;
        s.colorSpace = "Rec.2020";
        s.startingTimelineName = " Main ";
        return s;
    }

    // Has to return void, because ASSERT_TRUE leaves the function with a plain return. Each call
    // uses a fresh random id, so a test that needs to know the id calls createPackage itself.
    void create() { ASSERT_TRUE(ProjectPackageStore::createPackage(package(), settings(), QUuid::createUuid())); }

    // Fills in the record only and creates no file at the path. The validation cases depend on
    // this to get references to missing media.
    static MediaAsset assetAt(const QString& path)
    {
        MediaAsset asset;
        asset.id = newUuidString();
        asset.filePath = path;
        asset.name = QFileInfo(path).fileName();
        return asset;
    }

    /// A project of `clips` clips on one timeline, big enough to take a while to write.
    static Project bigProject(int clips)
    {
        Project project;
        project.id = newUuidString();
        project.name = "Big";
        project.width = 1920;
        project.height = 1080;
        project.colorSpace = "Rec.709";
        Timeline timeline;
        timeline.id = newUuidString();
        timeline.name = "Timeline 1";
        for (int i = 0; i < clips; ++i) {
            Clip clip;
            clip.id = newUuidString();
            clip.name = QStringLiteral("Clip %1").arg(i);
            // Clips lie end to end without gaps: clip 3 starts at frame 30, lasts 10 frames, and
            // clip 4 starts at 40.
            clip.timelineStartFrame = i * 10;
            clip.durationFrames = 10;
            timeline.primaryStoryline.append(clip);
        }
        project.timelines = {timeline};
        return project;
    }
};

} // namespace

TEST_F(ProjectPackageStoreTest, CreatedPackageHoldsExactlyTheLayout)
{
    // Kept in a variable so the id read back can be compared with it in text form.
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(ProjectPackageStore::createPackage(package(), settings(), id));
    EXPECT_EQ(QDir(package()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"media", "metadata", "proxies", "render-cache", "thumbnails", "waveforms"}));
    // Compares the whole text, so key order, the space before each colon and the lack of a final
    // newline all count.
    EXPECT_EQ(readFile(package() + "/project.json"),
              "{\n  \"formatVersion\" : 1,\n  \"mediaFileURLs\" : [],\n  \"timelineClips\" : []\n}");

    const auto project = ProjectPackageStore::readProject(package());
    ASSERT_TRUE(project) << project.error().message().toStdString();
    EXPECT_EQ(project->id, uuidString(id));
    EXPECT_EQ(project->name, "  Film "); // not trimmed here
    EXPECT_EQ(project->frameRate, 25.0);
    EXPECT_EQ(project->width, 3840);
    EXPECT_EQ(project->colorSpace, "Rec.2020");
    ASSERT_EQ(project->timelines.size(), 1);
    EXPECT_EQ(project->timelines[0].name, " Main ");
    EXPECT_EQ(project->timelines[0].frameRate, 25.0);
    EXPECT_TRUE(project->timelines[0].primaryStoryline.isEmpty());
    EXPECT_TRUE(project->mediaAssets.isEmpty());
    // These optional members must be absent in a new project, not present with empty values.
    EXPECT_FALSE(project->compoundTimelines || project->notes || project->tags);
}

TEST_F(ProjectPackageStoreTest, BlankStartingTimelineNameBecomesTimelineOne)
{
    auto s = settings();
    // A name of spaces alone counts as no name and gets the default, while " Main " in the layout
    // test keeps its spaces. Blankness is thus judged apart from what is stored.
    s.startingTimelineName = "   ";
    ASSERT_TRUE(ProjectPackageStore::createPackage(package(), s, QUuid::createUuid()));
    EXPECT_EQ(ProjectPackageStore::readProject(package())->timelines[0].name, "Timeline 1");
}

TEST_F(ProjectPackageStoreTest, CreationNeverOverwritesAnExistingPackage)
{
    create();
    const QByteArray before = readFile(frameFile());
    // The second attempt brings a new id, so even a partial overwrite of nle_project.json would
    // show in the byte comparison below.
    EXPECT_FALSE(ProjectPackageStore::createPackage(package(), settings(), QUuid::createUuid()));
    EXPECT_EQ(readFile(frameFile()), before);
}

TEST_F(ProjectPackageStoreTest, SaveThenLoadRoundTripsAndWritesSortedPrettyJson)
{
    create();
    Project project = bigProject(3);
    // No file exists at this path; saving and loading do not need the media to be there.
    project.mediaAssets = {assetAt(root() + "/m/a.mov")};
    project.notes = "a / b";
    ASSERT_TRUE(ProjectPackageStore::write(project, frameFile()));
    const auto back = ProjectPackageStore::readProject(package());
    ASSERT_TRUE(back) << back.error().message().toStdString();
    // Compares the whole project, so a member lost or altered on the way through the file fails
    // here.
    EXPECT_EQ(*back, project);

    const QByteArray text = readFile(frameFile());
    EXPECT_TRUE(text.contains("\n  \"colorSpace\" : ")) << "pretty-printed";
    // Compares the first position of each key. The pairs follow alphabetical order, which a writer
    // keeping some other member order could break.
    EXPECT_LT(text.indexOf("\"colorSpace\""), text.indexOf("\"frameRate\"")) << "sorted keys";
    EXPECT_LT(text.indexOf("\"height\""), text.indexOf("\"id\""));
    EXPECT_TRUE(text.contains(R"("a \/ b")")) << "slashes escaped";
}

// Every kind of field a project holds is saved as its whole tree writes it (with the
// file's format version), and the package reads back unchanged.
TEST_F(ProjectPackageStoreTest, EveryKindOfFieldIsSavedAsTheWholeTreeWritesItAndReadsBack)
{
    create();
    // Every round saves over the file of the round before, so this also covers replacing one full
    // document with another of different content.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const Project project = test::projectWithEveryKindOfField(seed);
        Json tree = toJson(project);
        // The saved file carries this key, so the reference tree needs it too before the bytes can
        // match.
        tree["formatVersion"] = 1;
        const auto whole = encodeJson(tree, JsonStyle::prettySorted());
        ASSERT_TRUE(whole);
        ASSERT_TRUE(ProjectPackageStore::write(project, frameFile()));
        // EXPECT_TRUE on a comparison, unlike EXPECT_EQ, does not print both documents when they
        // differ.
        EXPECT_TRUE(readFile(frameFile()) == *whole);
        const auto back = ProjectPackageStore::readProject(package());
        ASSERT_TRUE(back) << back.error().message().toStdString();
        EXPECT_TRUE(*back == project);
    }
}

// Another tool's or a newer build's effects name types this build does not know:
// the document keeps them as written, beside the ones it knows, and saving what
// was loaded writes the file it read, byte for byte.
TEST_F(ProjectPackageStoreTest, EffectsOfTypesThisBuildDoesNotKnowSurviveALoadAndASave)
{
    create();
    Project project = bigProject(2);
    Effect known;
    known.id = QStringLiteral("E-known");
    known.type = EffectTypeName::colorGrade;
    known.parameters.insert(QStringLiteral("exposure"), CodableValue(0.5));
    // Five copies give the JSON five complete effect objects. Only their id and type are replaced
    // below, so the parameters stay as the encoder wrote them.
    project.timelines[0].primaryStoryline[0].editDetails().effects = {known, known, known, known, known};
    // The second clip keeps its known type, to show that unknown neighbours do not disturb
    // recognition.
    project.timelines[0].primaryStoryline[1].editDetails().effects = {known};
    Json tree = toJson(project);
    tree["formatVersion"] = 1;
    // Spellings a reader must not tidy: a plugin's dotted name, one a letter's case
    // away from a known type, one with a trailing space, non-Latin text, an empty one.
    const std::vector<std::string> strange = {"com.example.glare/v2", "Color_Grade", "color_grade ",
                                              "\u706f\u308a_look", ""};
    // A reference into the tree, so the assignments in the loop change the document that is
    // encoded afterwards.
    Json& effects = tree["timelines"][0]["primaryStoryline"][0]["effects"];
    for (std::size_t i = 0; i < strange.size(); ++i) {
        effects[i]["id"] = "E-" + std::to_string(i);
        effects[i]["type"] = strange[i];
    }
    const auto bytes = encodeJson(tree, JsonStyle::prettySorted());
    ASSERT_TRUE(bytes);
    // Puts the bytes in place directly, without write(), so the store first meets the strange
    // names when it reads them.
    writeFile(frameFile(), *bytes);

    const auto loaded = ProjectPackageStore::readProject(package());
    ASSERT_TRUE(loaded) << loaded.error().message().toStdString();
    const QList<Effect>& read = loaded->timelines[0].primaryStoryline[0].details().effects;
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read[0].type.name(), QStringLiteral("com.example.glare/v2"));
    EXPECT_EQ(read[1].type.name(), QStringLiteral("Color_Grade"));
    EXPECT_EQ(read[2].type.name(), QStringLiteral("color_grade "));
    EXPECT_EQ(read[3].type.name(), QString::fromUtf8("\u706f\u308a_look"));
    EXPECT_TRUE(read[4].type.isEmpty());
    for (const Effect& effect : read) {
        EXPECT_FALSE(effect.type.isKnown()) << effect.type.name().toStdString();
        // "Color_Grade" and "color_grade " must not compare equal to the known type: matching is
        // exact in letter case and in spaces.
        EXPECT_NE(effect.type, EffectTypeName::colorGrade) << effect.type.name().toStdString();
    }
    // value(0) gives a default effect when the list is empty, so a lost effect shows up as failed
    // expectations below instead of an out-of-range access.
    const Effect& other = loaded->timelines[0].primaryStoryline[1].details().effects.value(0);
    EXPECT_EQ(other.type, EffectTypeName::colorGrade);
    EXPECT_TRUE(other.type.isKnown());

    ASSERT_TRUE(ProjectPackageStore::write(*loaded, frameFile()));
    EXPECT_TRUE(readFile(frameFile()) == *bytes);
}

TEST_F(ProjectPackageStoreTest, FailedWriteLeavesThePreviousFile)
{
    create();
    const QByteArray before = readFile(frameFile());
    Project broken = *ProjectPackageStore::readProject(package());
    // JSON has no form for NaN, so this project cannot be encoded and the write has to report
    // failure.
    broken.frameRate = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(ProjectPackageStore::write(broken, frameFile()));
    EXPECT_EQ(readFile(frameFile()), before);
}

TEST_F(ProjectPackageStoreTest, WriterKilledMidWriteLeavesThePreviousVersionLoadable)
{
    create();
    const Project first = *ProjectPackageStore::readProject(package());
    const Project second = bigProject(2000);
    const QByteArray before = readFile(frameFile());
    // Makes sure the limit set below really cuts the write short. If the first file has 1000
    // bytes, the limit is 2000 and the second version needs more than 8000.
    ASSERT_GT(encodeValue(second, JsonStyle::prettySorted())->size(), 8 * before.size());

    // A child process writes the second version with a file-size limit well
    // under its size, so the kernel kills it in the middle of the write.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An ignored SIGXFSZ would be inherited through fork and turn the kill into an ordinary
        // write error. The default action ends the process in the middle of the write.
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit noCore {
            0, 0
        };
        // The default action of SIGXFSZ also dumps core; a core limit of zero keeps the child from
        // leaving such a file.
        setrlimit(RLIMIT_CORE, &noCore);
        struct rlimit small {
            static_cast<rlim_t>(before.size() * 2), static_cast<rlim_t>(before.size() * 2)
        };
        // Set last, just before the write. Twice the old size lets part of the new document reach
        // the disk before the kernel steps in.
        setrlimit(RLIMIT_FSIZE, &small);
        const auto written = ProjectPackageStore::write(second, frameFile());
        // _exit skips the exit handlers and static destructors inherited from the test program.
        // Either code means write() returned, which the parent treats as a failed setup.
        _exit(written ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Without this check the test could pass although the write had finished or had failed in an
    // ordinary way, proving nothing about interruption.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not interrupted";

    const auto loaded = ProjectPackageStore::readProject(package());
    ASSERT_TRUE(loaded) << loaded.error().message().toStdString();
    EXPECT_EQ(*loaded, first);
    EXPECT_TRUE(ProjectPackageStore::validatePackage(package()).isValid);

    // The next complete save goes through.
    ASSERT_TRUE(ProjectPackageStore::write(second, frameFile()));
    // Whatever the killed writer left behind must not stop a later save from replacing the
    // document.
    EXPECT_EQ(*ProjectPackageStore::readProject(package()), second);
}

TEST_F(ProjectPackageStoreTest, DamagedProjectGivesAClearErrorAndTouchesNothing)
{
    create();
    const QByteArray good = readFile(frameFile());
    // Four kinds of damage: a file cut in half, an empty one, valid JSON whose id is a number and
    // whose other keys are absent, and bytes that are not UTF-8. All must give the same kind of
    // error.
    const QByteArray damaged[] = {good.left(good.size() / 2), QByteArray(), QByteArray("{\"id\": 1}"),
                                  QByteArray("\xff\xfe garbage")};
    for (const QByteArray& bytes : damaged) {
        writeFile(frameFile(), bytes);
        const auto project = ProjectPackageStore::readProject(package());
        ASSERT_FALSE(project);
        EXPECT_TRUE(project.error().message().contains("nle_project.json")) << project.error().message().toStdString();
        EXPECT_TRUE(project.error().reason.contains("damaged or incomplete"))
            << project.error().message().toStdString();

        // Validation and patching refuse it and leave both documents as they were.
        EXPECT_EQ(ProjectPackageStore::validatePackage(package()),
                  (ProjectPackageValidationResult{false, "Project schema could not be validated."}));
        // Patching a damaged file has to fail, whereas patching an absent one succeeds, as
        // PatchingIdAndName shows.
        EXPECT_FALSE(ProjectPackageStore::updateFrameProjectMetadata(package(), QUuid::createUuid(), "New"));
        EXPECT_EQ(readFile(frameFile()), bytes);
        // Hidden files are listed as well, so a temporary file left by the refused patch would be
        // noticed even with a leading dot.
        EXPECT_EQ(QDir(package()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"nle_project.json", "project.json"}));
    }
}

TEST_F(ProjectPackageStoreTest, ValidationTable)
{
    // Each case builds its own state on disk in make and returns the path to validate. A non-null
    // message can accompany a valid result, as with missing media.
    struct Case {
        const char* name;
        std::function<QString(ProjectPackageStoreTest&)> make;
        ProjectPackageValidationResult expected;
    };
    const Case cases[] = {
        {"upper-case extension",
         [](auto& t) -> QString {
             // Creation accepts the upper-case extension, so the refusal expected below comes from
             // validation, which compares the extension with its case.
             EXPECT_TRUE(
                 ProjectPackageStore::createPackage(t.root() + "/A.ORYNPROJ", t.settings(), QUuid::createUuid()));
             return t.root() + "/A.ORYNPROJ";
         },
         {false, "Project must be an .orynproj package."}},
        {"a regular file",
         [](auto& t) -> QString {
             // The extension is right but the path is not a folder, which is reported in the same
             // way as nothing being there.
             writeFile(t.root() + "/x.orynproj", "{}");
             return t.root() + "/x.orynproj";
         },
         {false, "Project package is missing."}},
        {"no folder",
         [](auto& t) -> QString { return t.root() + "/none.orynproj"; },
         {false, "Project package is missing."}},
        {"corrupt project.json, good nle_project.json",
         [](auto& t) -> QString {
             t.create();
             // One document that decodes is enough for a valid package; this case damages
             // project.json and the next removes the other.
             writeFile(t.package() + "/project.json", "{");
             return t.package();
         },
         {true, std::nullopt}},
        {"good project.json, no nle_project.json",
         [](auto& t) -> QString {
             t.create();
             QFile::remove(t.frameFile());
             return t.package();
         },
         {true, std::nullopt}},
        {"neither decodes",
         [](auto& t) -> QString {
             t.create();
             // An empty array is well-formed JSON but the wrong shape for either document, so
             // parsing alone does not satisfy validation.
             writeFile(t.package() + "/project.json", "[]");
             writeFile(t.frameFile(), "[]");
             return t.package();
         },
         {false, "Project schema could not be validated."}},
        {"one missing media file",
         [](auto& t) -> QString {
             t.create();
             Project p = *ProjectPackageStore::readProject(t.package());
             writeFile(t.root() + "/there.mov", "x");
             // A folder at a media path counts as present: of the three assets only gone.mov is
             // missing, hence the singular message.
             QDir().mkpath(t.root() + "/folder.mov");
             p.mediaAssets = {assetAt(t.root() + "/there.mov"), assetAt(t.root() + "/gone.mov"),
                              assetAt(t.root() + "/folder.mov")};
             EXPECT_TRUE(ProjectPackageStore::write(p, t.frameFile()));
             return t.package();
         },
         {true, "1 media reference is missing."}},
        {"three missing, two sharing a path",
         [](auto& t) -> QString {
             t.create();
             Project p = *ProjectPackageStore::readProject(t.package());
             // References are counted, not distinct paths: a.mov twice and b.mov once make 3.
             p.mediaAssets = {assetAt(t.root() + "/a.mov"), assetAt(t.root() + "/a.mov"), assetAt(t.root() + "/b.mov")};
             EXPECT_TRUE(ProjectPackageStore::write(p, t.frameFile()));
             return t.package();
         },
         {true, "3 media references are missing."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share the Film package path, and create() fails when a package is already there,
        // so each case must start without it.
        QDir(package()).removeRecursively();
        const QString path = c.make(*this);
        EXPECT_EQ(ProjectPackageStore::validatePackage(path), c.expected);
    }
}

TEST_F(ProjectPackageStoreTest, PatchingIdAndName)
{
    create();
    const QUuid id = QUuid::createUuid();
    // The spaces around the name must survive patching, just as they do at creation.
    ASSERT_TRUE(ProjectPackageStore::updateFrameProjectMetadata(package(), id, " Renamed "));
    const auto project = ProjectPackageStore::readProject(package());
    EXPECT_EQ(project->id, uuidString(id));
    EXPECT_EQ(project->name, " Renamed ");

    // No nle_project.json: nothing to patch, nothing created.
    QFile::remove(frameFile());
    EXPECT_TRUE(ProjectPackageStore::updateFrameProjectMetadata(package(), id, "X"));
    EXPECT_FALSE(QFileInfo::exists(frameFile()));
}

// A long project goes to disk in pieces and is read back in runs on two threads:
// the file must hold the very bytes one encoding in one piece gives, and saving
// what was loaded must write them again.
TEST_F(ProjectPackageStoreTest, ALongProjectSavesTheSameBytesAsAWalkInOrderAndAgainAfterLoading)
{
    create();
    Project project = bigProject(6000);
    Timeline& timeline = project.timelines[0];
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i) {
        // A reference into the primary list. The append further down goes to the other list, so it
        // stays valid for the whole pass.
        Clip& clip = timeline.primaryStoryline[i];
        // Escapes, optionals and nested values that differ from clip to clip.
        if (i % 3 == 0)
            clip.editDetails().notes = QStringLiteral("line \"%1\"\n\tpath/to\\clip é").arg(i);
        if (i % 5 == 0)
            clip.editDetails().speed = 0.5 + double(i % 7) / 8.0;
        // Opacity cycles through 0.0 to 0.9, so clip 17 gets 0.7. Neighbours differ, and clips put
        // back in the wrong order would change the bytes.
        clip.editDetails().transform.opacity = double(i % 10) / 10.0;
        // Picks clips 1, 5, 9 and so on, a quarter of 6000, which gives exactly the 1500 connected
        // clips asserted below.
        if (i % 4 == 1) {
            // Copied after the edits above, so the child carries the same notes, speed and
            // opacity; only its identity, layer and connection differ. For clip 5 the layer is 1 +
            // 2 = 3 and the connection frame is 50 + 2 = 52.
            Clip child = clip;
            child.id = newUuidString();
            child.layerIndex = 1 + i % 3;
            child.parentClipId = clip.id;
            child.connectionFrame = clip.timelineStartFrame + 2;
            timeline.connectedClips.append(child);
        }
    }
    ASSERT_GE(timeline.connectedClips.size(), 1500);

    // The reference: every clip converted one after another, encoded in one piece.
    Json expected = toJson(project);
    expected["formatVersion"] = 1;
    for (const char* list : {"primaryStoryline", "connectedClips"}) {
        const ClipList& clips =
            std::string_view(list) == "primaryStoryline" ? timeline.primaryStoryline : timeline.connectedClips;
        Json inOrder = Json::array();
        for (const Clip& clip : clips)
            inOrder.push_back(toJson(clip));
        // Replaces the list that toJson made for the whole project, so the reference does not
        // depend on how long lists are converted there.
        expected["timelines"][0][list] = std::move(inOrder);
    }
    const auto expectedBytes = encodeJson(expected, JsonStyle::prettySorted());
    ASSERT_TRUE(expectedBytes);
    // 4 << 20 is 4 MiB. A smaller document might not be split, and the test would then miss the
    // case it is for.
    ASSERT_GT(expectedBytes->size(), 4 << 20); // several pieces

    ASSERT_TRUE(ProjectPackageStore::write(project, frameFile()));
    EXPECT_TRUE(readFile(frameFile()) == *expectedBytes);

    const auto loaded = ProjectPackageStore::readProject(package());
    ASSERT_TRUE(loaded) << loaded.error().message().toStdString();
    EXPECT_TRUE(*loaded == project);
    ASSERT_TRUE(ProjectPackageStore::write(*loaded, frameFile()));
    EXPECT_TRUE(readFile(frameFile()) == *expectedBytes);
}

// A clip that cannot be read fails the whole list, and the failure named is the
// first one in the list's order, whichever thread read it.
TEST_F(ProjectPackageStoreTest, ALongListReportsItsFirstUnreadableClip)
{
    // The clips are broken in the order 4100, 2500, 4999, so the expected index 2500 follows from
    // list position, not from the order of damage.
    Json clips = toJson(bigProject(5000).timelines[0].primaryStoryline);
    for (const std::size_t broken : {std::size_t(4100), std::size_t(2500), std::size_t(4999)})
        clips[broken].erase("durationFrames");
    ClipList read;
    const auto status = fromJson(clips, read);
    ASSERT_FALSE(status);
    EXPECT_TRUE(status.error().message().startsWith(QStringLiteral("[2500]")))
        << status.error().message().toStdString();
    // No clips may be handed over from a failed read, even though 2500 readable ones come before
    // the first broken one.
    EXPECT_TRUE(read.isEmpty());
}
