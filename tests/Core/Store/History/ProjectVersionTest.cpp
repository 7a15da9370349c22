/*
 * Checks that saved project versions keep the right metadata, can be branched back into a project
 * and fail with a readable message. Each test goes through one fixture: it saves a timeline, waits
 * until the store is idle, then reads the record list back. Reopening is simulated by building a
 * second store over the same defaults, so what a test sees afterwards comes from the persisted
 * list. The timeline archive is set statically on the store class, so the fixture installs it
 * before a test and clears it afterwards.
 */
#include "App/Editor/ProjectVersionArchive.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Store/History/ProjectVersionStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QEventLoop>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

// Inside this anonymous namespace the bare name ProjectVersion means this fixture, which is why
// the tests write oryn::ProjectVersion when they mean the stored record.
class ProjectVersion : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ProjectVersionArchive::install();
        // The base SetUp has to run first because the store is built on m_defaults. The store also
        // keeps working with jobs, which the fixture owns.
        versions = std::make_unique<ProjectVersionStore>(*m_defaults, &jobs);
    }
    void TearDown() override
    {
        // The archive is static state, so leaving it set would carry it over into tests that run
        // later in the same process.
        ProjectVersionStore::setArchive({});
        StoreTest::TearDown();
    }
    void save(const QString& name, const std::optional<Timeline>& t, const QString& project = QStringLiteral("P1"),
              const QString& description = {})
    {
        versions->saveVersion(name, description, t, project);
        // Saving finishes asynchronously and changed can fire for other reasons, so the flag is
        // checked again after each signal. A save that is refused at once skips the loop instead
        // of waiting for a signal.
        while (versions->isSaving()) {
            QEventLoop loop;
            QObject::connect(versions.get(), &ProjectVersionStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    // Storyline clips are ten frames long and laid end to end, and index 1 is a gap whenever there
    // are two or more. Connected clips all hang on s0, so storyline must be at least 1 if
    // connected is not 0. The duration is set by hand and need not match the clips.
    static Timeline cut(qint64 storyline, qint64 connected, qint64 frames, double rate)
    {
        QList<Clip> main, above;
        for (qint64 i = 0; i < storyline; ++i)
            main << test::clip(QStringLiteral("s%1").arg(i), i * 10, 10,
                               i == 1 ? NLEClipType::gap : NLEClipType::video);
        for (qint64 i = 0; i < connected; ++i)
            above << test::connected(QStringLiteral("c%1").arg(i), 0, 5, QStringLiteral("s0"));
        Timeline t = test::timeline(QStringLiteral("T1"), main, above);
        t.durationFrames = frames;
        t.frameRate = rate;
        return t;
    }

    // Declared before versions so that it is destroyed after the store that holds a pointer to it.
    JobRegistry jobs{1};
    std::unique_ptr<ProjectVersionStore> versions;
};

TEST_F(ProjectVersion, RecordsCountsNamesAndSurvivesReopen)
{
    // In the second case 5 storyline items, the gap included, plus 2 connected clips give 7, and
    // 300 frames at 25 per second give 12 seconds. The expected size is 2 KB per clip with a
    // minimum of 1. A frame rate of 0 must give 0 seconds, not a division by zero.
    const struct {
        std::optional<Timeline> timeline;
        qint64 clips;
        double seconds;
        qint64 sizeKB;
    } cases[] = {
        {std::nullopt, 0, 0, 1},
        {cut(5, 2, 300, 25), 7, 12, 14},
        {cut(1, 0, 30, 30), 1, 1, 2},
        {cut(2, 0, 300, 0), 2, 0, 4},
    };
    for (const auto& c : cases)
        save(QString(), c.timeline);
    const QList<oryn::ProjectVersion> list = versions->versions(QStringLiteral("P1"));
    ASSERT_EQ(list.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The list is newest first, so case 0 is found at index 3.
        const auto& v = list[3 - i];
        EXPECT_EQ(v.name, QStringLiteral("Version %1").arg(i + 1));
        EXPECT_EQ(v.clipCount, cases[i].clips);
        EXPECT_DOUBLE_EQ(v.durationSeconds, cases[i].seconds);
        EXPECT_EQ(v.sizeKB, cases[i].sizeKB);
        EXPECT_FALSE(v.isMilestone);
        EXPECT_EQ(v.versionFile.has_value(), cases[i].timeline.has_value());
    }
    // Only an empty name is replaced by a numbered one; blanks count as a name the user chose.
    save(QStringLiteral("   "), std::nullopt);
    EXPECT_EQ(versions->versions(QStringLiteral("P1"))[0].name, "   ");
    // Another project's versions are neither listed nor counted.
    save(QString(), std::nullopt, QStringLiteral("P2"));
    EXPECT_EQ(versions->versions(QStringLiteral("P2"))[0].name, "Version 1");
    EXPECT_EQ(versions->versions(QStringLiteral("P1")).size(), 5);

    const QString id = list[0].id;
    versions->toggleMilestone(id);
    versions = std::make_unique<ProjectVersionStore>(*m_defaults, &jobs);
    // Read through the new store, so this passes only if the toggle was persisted and not just
    // held in memory.
    EXPECT_TRUE(versions->version(id)->isMilestone);
    versions->toggleMilestone(id);
    EXPECT_FALSE(versions->version(id)->isMilestone);
    versions->remove(id);
    EXPECT_FALSE(ProjectVersionStore(*m_defaults, &jobs).version(id));
    // The stored form: createdAt as seconds since 2001, integers stay integers.
    const auto stored = m_defaults->dataValue(PersistedKeys::projectVersions().name);
    ASSERT_TRUE(stored);
    const auto tree = parseJson(*stored);
    ASSERT_TRUE(tree && tree->is_array());
    EXPECT_TRUE((*tree)[0]["createdAt"].is_number_float());
    EXPECT_TRUE((*tree)[0]["clipCount"].is_number_integer());
}

TEST_F(ProjectVersion, ABranchReproducesTheStoredTimelineBesideTheCurrentOne)
{
    const Timeline saved = cut(3, 1, 90, 30);
    auto store = makeStore(test::project({saved}));
    save(QStringLiteral("Colour pass"), saved, store->project()->id);
    const oryn::ProjectVersion version = versions->versions(store->project()->id)[0];
    // The open timeline is made different from the saved one, so a branch copied from the current
    // state would fail the comparison below.
    store->replaceTimeline(cut(1, 0, 10, 30));
    const Timeline current = *store->currentTimeline();

    auto branch = versions->branchTimeline(version);
    ASSERT_TRUE(branch) << branch.error().toStdString();
    EXPECT_EQ(branch->name, "Colour pass (branch)");
    EXPECT_NE(branch->id, saved.id);
    // A branch gets its own id and name. Putting the saved ones back lets a single comparison
    // cover all other fields.
    Timeline comparable = *branch;
    comparable.id = saved.id;
    comparable.name = saved.name;
    EXPECT_EQ(comparable, saved);

    // The branch is appended and becomes current, while the timeline that was open stays unchanged
    // at index 0.
    ASSERT_TRUE(ProjectVersionStore::addBranch(*store, *branch));
    ASSERT_EQ(store->project()->timelines.size(), 2);
    EXPECT_EQ(store->project()->timelines[0], current);
    EXPECT_EQ(*store->currentTimeline(), *branch);
}

TEST_F(ProjectVersion, RecordsWithoutContentForeignFilesAndBadTimelinesSayWhy)
{
    oryn::ProjectVersion empty;
    empty.name = QStringLiteral("Old");
    EXPECT_EQ(versions->branchTimeline(empty).error(), "This version has no saved timeline.");

    const QString foreign = m_dir->path() + QStringLiteral("/version-1-x.json");
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is a properly encoded timeline, so the refusal is not caused by malformed JSON.
    file.write(*encodeJson(toJson(cut(1, 0, 10, 30))));
    file.close();
    empty.versionFile = foreign;
    const auto refused = versions->branchTimeline(empty);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().startsWith(u"Could not read “version-1-x.json”: ")) << refused.error().toStdString();

    Timeline bad = cut(1, 0, 10, 30);
    // JSON has no form for NaN, so encoding fails. The save must then leave no record behind, only
    // an error.
    bad.bpm = std::numeric_limits<double>::quiet_NaN();
    save(QStringLiteral("NaN"), bad);
    EXPECT_TRUE(versions->versions(QStringLiteral("P1")).isEmpty());
    ASSERT_TRUE(versions->lastError());
    EXPECT_TRUE(versions->lastError()->startsWith(u"Could not save “NaN”"));

    // One unreadable stored record is kept, never drops the others.
    save(QStringLiteral("Good"), cut(1, 0, 10, 30));
    const QString key = PersistedKeys::projectVersions().name;
    auto tree = *parseJson(*m_defaults->dataValue(key));
    // The name is a number where a string is expected, so this record cannot be decoded although
    // the array around it is valid JSON.
    tree.push_back(Json::parse(R"({"id": "x", "name": 4})"));
    m_defaults->setData(key, *encodeJson(tree));
    versions = std::make_unique<ProjectVersionStore>(*m_defaults, &jobs);
    ASSERT_EQ(versions->versions(QStringLiteral("P1")).size(), 1);
    save(QStringLiteral("Next"), std::nullopt);
    // Good, Next and the unreadable record: saving rewrites the list without losing what it could
    // not decode.
    EXPECT_EQ(parseJson(*m_defaults->dataValue(key))->size(), 3u);
}

} // namespace
} // namespace oryn
