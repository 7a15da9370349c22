/*
 * Follows a project's descriptive record and its computed figures. The record is turned into JSON,
 * kept in a file inside the project package, read back by a new store, and partly copied into the
 * project itself. The figures come from the open timeline, from the sizes of the media files and
 * from the render cache. Disk and render figures arrive later than the rest, so tests wait on the
 * changed signal before reading them.
 */
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Core/Store/Notes/ProjectMetadataApply.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/RenderCache.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

class ProjectInfo : public test::StoreTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because the package path is built from its temporary
        // folder.
        StoreTest::SetUp();
        package = m_dir->path() + QStringLiteral("/Film.orynproj");
    }
    void settle(ProjectInfoStore& info)
    {
        // A changed signal may report something other than the end of measuring, so the state is
        // checked again after each one. There is no time limit: the loop relies on a signal being
        // sent once measuring is over.
        while (info.isMeasuring()) {
            QEventLoop loop;
            QObject::connect(&info, &ProjectInfoStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    QString package;
    JobRegistry jobs{1};
};

TEST_F(ProjectInfo, TagTextSplitsTrimsAndJoins)
{
    // Pieces are trimmed and empty ones dropped. Non-breaking and wide spaces are trimmed like
    // ordinary ones, but a line break is kept as part of the tag.
    const std::pair<const char*, QStringList> cases[] = {
        {"  a ,b,, \tc , ", {"a", "b", "c"}},
        {"", {}},
        {" , ,, ", {}},
        {"two words, x", {"two words", "x"}},
        {"\u00a0nbsp\u2003,line\n", {"nbsp", "line\n"}},
    };
    for (const auto& [text, tags] : cases) {
        ProjectMetadata m;
        m.setTagString(QString::fromUtf8(text));
        EXPECT_EQ(m.tags, tags) << text;
        // Joining uses a comma and a space, so the text that comes back is a tidied form of what
        // was typed.
        EXPECT_EQ(m.tagString(), tags.join(QStringLiteral(", ")));
    }
}

TEST_F(ProjectInfo, MetadataJsonNeedsEveryKeyButTheDueDate)
{
    ProjectMetadata m;
    m.title = QStringLiteral("Launch");
    m.tags = {QStringLiteral("promo"), QStringLiteral("Q3")};
    Json j = toJson(m);
    // An unset due date is left out entirely, not written as null; the other 17 keys are present.
    EXPECT_FALSE(j.contains("dueDate"));
    EXPECT_EQ(j.size(), 17u);
    EXPECT_TRUE(j["createdDate"].is_number_float() || j["createdDate"].is_number());
    ProjectMetadata back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, m);

    m.dueDate = QDateTime(QDate(2027, 2, 1), QTime(12, 0), Qt::UTC);
    ASSERT_TRUE(fromJson(toJson(m), back));
    EXPECT_EQ(back.dueDate, m.dueDate);
    Json nullDue = toJson(m);
    // A null due date is accepted on reading. "back" still holds the date from the read before, so
    // this also shows that null clears it.
    nullDue["dueDate"] = nullptr;
    ASSERT_TRUE(fromJson(nullDue, back));
    EXPECT_FALSE(back.dueDate);

    // A sample of the required keys: without any one of these, the whole read fails.
    for (const char* key : {"version", "title", "tags", "createdDate", "notes"}) {
        Json missing = toJson(m);
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }
    Json wrong = toJson(m);
    // A value of the wrong type fails the read just as a missing key does.
    wrong["language"] = 3;
    EXPECT_FALSE(fromJson(wrong, back));

    ProjectMetadata other = m;
    // The creation date takes part in the comparison, so one second is enough to make two records
    // differ.
    other.createdDate = m.createdDate.addSecs(1);
    EXPECT_NE(other, m);
}

TEST_F(ProjectInfo, TheWholeRecordSurvivesReopenAndABadFileIsReported)
{
    auto store = makeStore(test::project({test::timeline(QStringLiteral("Main Edit"), {})}));
    {
        // The inner scope destroys this store before the next one is made, so what "reopened"
        // shows can only come from the saved file.
        ProjectInfoStore info(package, &jobs);
        info.loadFromProject(*store);
        settle(info);
        // With nothing stored yet, the title is taken from the timeline's name.
        EXPECT_EQ(info.metadata().title, "Main Edit");
        ProjectMetadata m = info.metadata();
        m.title = QStringLiteral("The Launch");
        m.director = QStringLiteral("R. Vale");
        m.client = QStringLiteral("Acme");
        m.setTagString(QStringLiteral("promo, teaser"));
        m.dueDate = QDateTime(QDate(2027, 3, 9), QTime(12, 0), Qt::UTC);
        m.notes = QStringLiteral("Deliver stems too");
        info.setMetadata(m);
        ASSERT_TRUE(info.save());
    }
    ProjectInfoStore reopened(package, &jobs);
    reopened.loadFromProject(*store);
    settle(reopened);
    EXPECT_EQ(reopened.metadata().title, "The Launch"); // a stored title is not replaced
    EXPECT_EQ(reopened.metadata().director, "R. Vale");
    EXPECT_EQ(reopened.metadata().tags, (QStringList{"promo", "teaser"}));
    EXPECT_EQ(reopened.metadata().notes, "Deliver stems too");
    EXPECT_TRUE(reopened.metadata().dueDate);

    QFile file(package + QStringLiteral("/metadata/project-info.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Valid JSON with nearly all keys missing: the file can be parsed, but the record is refused.
    file.write(R"({"title": "x"})");
    file.close();
    ProjectInfoStore damaged(package, &jobs);
    // The file is read on construction, so the problem is already listed without loading a
    // project.
    EXPECT_FALSE(damaged.hasStoredMetadata());
    ASSERT_EQ(damaged.problems().size(), 1);
    EXPECT_TRUE(damaged.problems()[0].startsWith(u"Could not read “project-info.json”: "));

    // An empty package path stands for a project never saved, and save() then has nowhere to
    // write.
    ProjectInfoStore unsaved(QString(), &jobs);
    EXPECT_FALSE(unsaved.save());
    EditorStore none;
    unsaved.loadFromProject(none);
    // The fallback title is for a store with no project open. A timeline whose name is empty gives
    // an empty title instead, as the next load shows.
    EXPECT_EQ(unsaved.metadata().title, "Untitled Project");
    auto unnamed = makeStore(test::project({test::timeline(QString(), {})}));
    unsaved.loadFromProject(*unnamed);
    EXPECT_EQ(unsaved.metadata().title, "");
}

TEST_F(ProjectInfo, StatsAreComputedFromTheProjectAndItsMedia)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString tone = fixtures.colourToneMp4(QStringLiteral("red"), 440, 2);
    const QString silent = fixtures.silentH264Mp4(1);
    ASSERT_FALSE(tone.isEmpty() || silent.isEmpty());
    // The timeline holds the two files end to end, as long as ffprobe says they are.
    const double toneSeconds = test::MediaFixtures::ffprobe(tone, QStringLiteral("format=duration")).toDouble();
    const double silentSeconds = test::MediaFixtures::ffprobe(silent, QStringLiteral("format=duration")).toDouble();
    // An encoded file need not last exactly as long as was asked for, so the clips use the
    // measured length, rounded to whole frames at 30 fps.
    const qint64 toneFrames = std::llround(toneSeconds * 30);
    const qint64 silentFrames = std::llround(silentSeconds * 30);
    Clip music = test::clip(QStringLiteral("m"), 0, toneFrames, NLEClipType::audio);
    music.layerIndex = -1;
    Clip dialogue = test::clip(QStringLiteral("d"), 0, silentFrames, NLEClipType::audio);
    dialogue.layerIndex = -2;
    // A gap on a lower layer of its own must not count as an audio track, yet it does count as a
    // clip.
    Clip gapBelow = test::clip(QStringLiteral("g"), 0, 5, NLEClipType::gap);
    gapBelow.layerIndex = -3;
    Timeline t = test::timeline(
        QStringLiteral("T1"),
        {test::clip(QStringLiteral("a"), 0, toneFrames), test::clip(QStringLiteral("b"), toneFrames, silentFrames)},
        {music, dialogue, gapBelow});
    Project p = test::project({t});
    p.width = 3840;
    p.height = 2160;
    // "C" repeats the path of "A", and "D" points to a file that does not exist. Disk usage must
    // count the shared file once and the absent one as nothing.
    for (const auto& [id, path] : {std::pair{"A", tone}, std::pair{"B", silent}, std::pair{"C", tone},
                                   std::pair{"D", QString(m_dir->path() + QStringLiteral("/gone.mov"))}}) {
        MediaAsset asset;
        asset.id = QString::fromLatin1(id);
        asset.filePath = path;
        p.mediaAssets.append(asset);
    }
    auto store = makeStore(p);
    ProjectInfoStore info(package, &jobs);
    info.loadFromProject(*store);
    // Empty right after loading, because the sizes are still being measured.
    EXPECT_FALSE(info.stats().diskUsageGB);
    settle(info);
    const ProjectStats& s = info.stats();
    // Each of the two lengths was rounded by at most half a frame, so their sum can be off by one
    // frame.
    EXPECT_NEAR(s.totalDurationSeconds, toneSeconds + silentSeconds, 1.0 / 30);
    // Two storyline clips and three connected ones, the gap included.
    EXPECT_EQ(s.clipCount, 5);
    EXPECT_EQ(s.audioTrackCount, 2);
    EXPECT_EQ(s.frameRate, 30);
    EXPECT_EQ(s.resolution, "3840×2160");
    ASSERT_TRUE(s.diskUsageGB);
    EXPECT_DOUBLE_EQ(*s.diskUsageGB, double(QFileInfo(tone).size() + QFileInfo(silent).size()) / 1e9);
    // No render check was set on this store, so both render figures stay empty.
    EXPECT_FALSE(s.renderProgress);
    EXPECT_FALSE(s.unrenderedSegments);
}

TEST_F(ProjectInfo, RenderFiguresComeFromTheRendersInTheCache)
{
    auto store = makeStore(
        test::project({test::timeline(QStringLiteral("T1"),
                                      {test::clip(QStringLiteral("a"), 0, 30), test::clip(QStringLiteral("b"), 30, 30),
                                       test::clip(QStringLiteral("c"), 60, 30)})}));
    // The fractions below rest on this length: three clips of 30 frames.
    ASSERT_EQ(store->currentTimeline()->durationFrames, 90);
    const QString folder = m_dir->path() + QStringLiteral("/RenderCache");
    QDir().mkpath(folder);
    // A finished render of [start, end) as the renderer leaves it: the movie and its manifest.
    const auto render = [&](qint64 start, qint64 end, std::optional<QString> key = {}) {
        const auto source = RenderCache::rangeSource(*store, start, end);
        ASSERT_TRUE(source);
        RenderCacheSegment segment;
        // By default the key is computed from what the timeline holds in this range; passing
        // another one makes a render that no longer belongs to it.
        segment.key = key.value_or(RenderCache::keyOf(*source));
        segment.timelineId = store->currentTimeline()->id;
        segment.startFrame = start;
        segment.endFrame = end;
        segment.moviePath = RenderCache::moviePath(folder, segment.key);
        QFile movie(segment.moviePath);
        ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
        // Filler bytes are enough, since the check counts this file without needing a playable
        // movie.
        movie.write(QByteArray(4096, 'm'));
        movie.close();
        ASSERT_TRUE(RenderCache::writeManifest(folder, segment));
    };
    const auto measured = [&] {
        ProjectInfoStore info(package, &jobs);
        // Set before loading, so that the first measurement already includes the render cache.
        info.setRenderCheck([&](const EditorStore& s) { return RenderCache::currentCheck(s, folder); });
        bool done = false;
        QObject::connect(&info, &ProjectInfoStore::changed, [&] { done = info.stats().renderProgress.has_value(); });
        info.loadFromProject(*store);
        // Waits for the render figures and for the end of measuring, as the two need not arrive
        // together.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done && !info.isMeasuring(); }, 600'000));
        return std::pair{info.stats().renderProgress, info.stats().unrenderedSegments};
    };
    using Figures = std::pair<std::optional<double>, std::optional<qint64>>;
    EXPECT_EQ(measured(), (Figures{0.0, 1})) << "an empty cache: the whole timeline is left";

    render(30, 60);
    // A render whose content no longer matches the timeline does not count.
    render(0, 30, QString(64, u'0'));
    auto figures = measured();
    ASSERT_TRUE(figures.first);
    EXPECT_NEAR(*figures.first, 1.0 / 3, 1e-9);
    // Frames 30–60 are covered, which leaves two separate stretches, 0–30 and 60–90.
    EXPECT_EQ(figures.second, 2);

    render(45, 90); // overlaps count once
    figures = measured();
    // Together 30–60 and 45–90 cover 30–90, which is 60 of 90 frames. Adding the lengths would
    // give 75. One stretch is left, 0–30.
    EXPECT_NEAR(*figures.first, 2.0 / 3, 1e-9);
    EXPECT_EQ(figures.second, 1);

    EXPECT_EQ(ProjectInfoStore::renderFigures(90, {}), (std::pair<double, qint64>{0.0, 1}));
    // A timeline of zero length has nothing left to render, and its progress is 0, not the result
    // of a division by zero.
    EXPECT_EQ(ProjectInfoStore::renderFigures(0, {}), (std::pair<double, qint64>{0.0, 0}));
}

TEST_F(ProjectInfo, SavingCopiesTitleAndNotesIntoTheProject)
{
    auto store = makeStore(test::project({test::timeline(QStringLiteral("T1"), {})}));
    ProjectMetadata m;
    m.title = QStringLiteral("Launch Film");
    m.notes = QStringLiteral("Needs a legal pass");
    const qint64 before = store->mutationCount();
    EXPECT_TRUE(ProjectMetadataApply::apply(*store, m));
    EXPECT_EQ(store->project()->name, "Launch Film");
    EXPECT_EQ(store->project()->notes, "Needs a legal pass");
    // Name and notes are written in one change, and it leaves no undo step.
    EXPECT_EQ(store->mutationCount(), before + 1);
    EXPECT_TRUE(store->undoStack().isEmpty());
    m.title.clear();
    m.notes.clear();
    ProjectMetadataApply::apply(*store, m);
    // An empty title does not overwrite the project's name.
    EXPECT_EQ(store->project()->name, "Launch Film");
    EditorStore none;
    EXPECT_FALSE(ProjectMetadataApply::apply(none, m));
}

TEST_F(ProjectInfo, TheOpenProjectsStoredMetadataIsReadAndWrittenByItsStore)
{
    auto store = makeStore(test::project({test::timeline(QStringLiteral("Main Edit"), {})}));
    // Unsaved: nothing to read, and a write says why.
    OpenProjectPackages::set(store->project()->id, QString());
    // An empty path marks the project as unsaved, so there is no stored record.
    EXPECT_EQ(ProjectInfoStore::storedMetadata(*store), std::nullopt);
    EXPECT_FALSE(ProjectInfoStore::storeMetadata(*store, ProjectMetadata{}));

    OpenProjectPackages::set(store->project()->id, package);
    // The package path is known now, but nothing has been written to it, which also reads as no
    // record and not as an empty one.
    EXPECT_EQ(ProjectInfoStore::storedMetadata(*store), std::nullopt);
    ProjectMetadata m;
    m.title = QStringLiteral("Film");
    m.deliveryFormat = QStringLiteral("ProRes 422 HQ");
    ASSERT_TRUE(ProjectInfoStore::storeMetadata(*store, m));
    const auto read = ProjectInfoStore::storedMetadata(*store);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, QStringLiteral("Film"));
    EXPECT_EQ(read->deliveryFormat, QStringLiteral("ProRes 422 HQ"));
    // The path is registered outside this fixture, so it is set back to empty and not left for
    // later tests.
    OpenProjectPackages::set(store->project()->id, QString());
}

} // namespace
} // namespace oryn
