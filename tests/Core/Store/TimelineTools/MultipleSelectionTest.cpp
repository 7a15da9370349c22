#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/Inspector/VideoGradeValues.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/MultipleSelectionStore.h"
#include "Export/QueuedExport.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>

#include <algorithm>

namespace oryn::test {
namespace {

class MultipleSelection : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 0, 90);
        Clip b = clip(QStringLiteral("b"), 90, 60, NLEClipType::audio);
        Clip c = clip(QStringLiteral("c"), 150, 30);
        for (Clip* each : {&a, &b, &c}) {
            each->sourceOutFrame = 400;
            each->assetId = QStringLiteral("m");
        }
        store = makeStore(project({timeline(QStringLiteral("T"), {a, b, c})}));
        selection = std::make_unique<MultipleSelectionStore>(*store);
    }
    QStringList names() const
    {
        QStringList n;
        const Timeline now = *store->currentTimeline(); // alive for the whole loop
        for (const Clip& c : now.primaryStoryline)
            n << c.name;
        return n;
    }
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<MultipleSelectionStore> selection;
};

TEST_F(MultipleSelection, ListsTheEditorsSelectionInTimelineOrder)
{
    EXPECT_TRUE(selection->selectedClips().isEmpty());
    store->setSelectedClipIDs({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_EQ(selection->selectedClips().size(), 3);
    EXPECT_EQ(selection->selectedClips()[0], (SelectedClipInfo{"a", "a", "00:00:03", "Video"}));
    EXPECT_EQ(selection->selectedClips()[1].mediaType, QStringLiteral("Audio"));
    selection->remove(QStringLiteral("b"));
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>({"a", "c"}));
    EXPECT_EQ(selection->selectedClips().size(), 2);
}

TEST_F(MultipleSelection, BatchRenameNumbersFromTheStartInListOrder)
{
    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    selection->renamePrefix = QStringLiteral("Shot-");
    selection->renameSuffix = QStringLiteral("-b");
    selection->setRenameStartNum(7);
    selection->setPendingAction(SelectionAction::batchRename);
    selection->executeAction(SelectionAction::batchRename);
    EXPECT_EQ(selection->status(), QStringLiteral("Renamed 3 clips: Shot-007-b…"));
    EXPECT_FALSE(selection->pendingAction());
    EXPECT_EQ(names(), QStringList({"Shot-007-b", "Shot-008-b", "Shot-009-b"}));
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Batch Rename"));
    store->undo();
    EXPECT_EQ(names(), QStringList({"a", "b", "c"}));

    selection->setRenameStartNum(0);
    EXPECT_EQ(selection->renameStartNum(), 1);
    selection->setRenameStartNum(5000);
    EXPECT_EQ(selection->renameStartNum(), 999);
    selection->renamePrefix.clear();
    selection->renameSuffix.clear();
    EXPECT_EQ(selection->renamedAt(1), QStringLiteral("1000"));
}

TEST_F(MultipleSelection, DurationMarkersAndDetachEachMakeOneStep)
{
    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    selection->newDuration = QStringLiteral("00:00:02:15");
    selection->executeAction(SelectionAction::setDuration);
    EXPECT_EQ(selection->status(), QStringLiteral("Set Duration applied to 3 clips"));
    EXPECT_EQ(spansOf(store->currentTimeline()->primaryStoryline),
              (QList<std::pair<qint64, qint64>>{{0, 75}, {75, 75}, {150, 75}}));
    EXPECT_EQ(store->undoStack().size(), 1);

    selection->newDuration = QStringLiteral("five seconds");
    selection->executeAction(SelectionAction::setDuration);
    EXPECT_EQ(selection->status(), QStringLiteral("\u201Cfive seconds\u201D is not a duration."));
    EXPECT_EQ(store->undoStack().size(), 1);
    // Frames past the rate's (30 here) are refused with the reason, never carried into the seconds.
    selection->newDuration = QStringLiteral("00:00:02:45");
    selection->executeAction(SelectionAction::setDuration);
    EXPECT_TRUE(selection->status().startsWith(QStringLiteral("00:00:02:45 is not a timecode")))
        << selection->status().toStdString();
    EXPECT_EQ(store->undoStack().size(), 1);

    selection->executeAction(SelectionAction::addMarker);
    ASSERT_EQ(store->currentTimeline()->markers.size(), 3);
    EXPECT_EQ(store->currentTimeline()->markers[1].frame, 75);
    EXPECT_EQ(store->undoStack().size(), 2);

    selection->executeAction(SelectionAction::detachAudio);
    EXPECT_EQ(selection->status(), QStringLiteral("Detached audio from 2 clips")) << "only video clips count";
    EXPECT_EQ(store->undoStack().size(), 3);
}

TEST_F(MultipleSelection, NothingSelectedIsRefusedPlainlyByEveryAction)
{
    selection->setClipExports([](const QList<QString>&) -> std::expected<qsizetype, QString> {
        ADD_FAILURE() << "nothing to export";
        return 0;
    });
    for (const auto& c : EnumTraits<SelectionAction>::cases) {
        SCOPED_TRACE(c.raw);
        selection->executeAction(c.value);
        EXPECT_EQ(selection->status(), QStringLiteral("Select clips in the timeline first."));
    }
    EXPECT_TRUE(store->undoStack().isEmpty());
}

// The four actions that change clips or files, each over the whole selection.
class MultipleSelectionActions : public MultipleSelection {
protected:
    const Clip& now(const QString& id)
    {
        m_now = *store->currentTimeline();
        return *findClip(m_now, id);
    }
    Timeline m_now;
};

TEST_F(MultipleSelectionActions, EachChangesEverySelectedClipItAppliesToAndUndoesInOneStep)
{
    // a and c are video clips, b is an audio clip: a picture effect or grade skips it.
    ColorGradePresetStore::forDefaults(*m_defaults)
        ->save(QStringLiteral("Warm"), GradeParams{.exposure = 20, .temperature = 30});
    const auto hasEffect = [](const char* type) {
        return [type](const Clip& c) {
            return std::any_of(c.details().effects.cbegin(), c.details().effects.cend(),
                               [&](const Effect& e) { return e.type.name() == QLatin1String(type); });
        };
    };
    const struct Case {
        SelectionAction action;
        std::function<void(MultipleSelectionStore&)> choose;
        std::function<bool(const Clip&)> changed;
        QStringList changedClips;
        const char* step;
        const char* status;
    } cases[] = {
        {SelectionAction::applyEffect,
         [](MultipleSelectionStore& s) { s.effectID = QStringLiteral("blur_gaussian"); },
         hasEffect("gaussian_blur"),
         {"a", "c"},
         "Apply Gaussian Blur",
         "Applied Gaussian Blur to 2 clips; 1 clip with no picture left as it was"},
        {SelectionAction::applyEffect,
         [](MultipleSelectionStore& s) { s.effectID = QStringLiteral("compressor"); },
         hasEffect("compressor"),
         {"a", "b", "c"},
         "Apply Compressor",
         "Applied Compressor to 3 clips"},
        {SelectionAction::applyColorGrade,
         [](MultipleSelectionStore&) {},
         [](const Clip& c) {
             const VideoGradeValues v = VideoGradeValues::stored(c);
             return v[VideoGradeControl::exposure] == 20 && v[VideoGradeControl::temperature] == 30;
         },
         {"a", "c"},
         "Apply Grade Warm",
         "Applied grade \u201CWarm\u201D to 2 clips"},
        {SelectionAction::setLabel,
         [](MultipleSelectionStore& s) { s.labelName = QStringLiteral("Blue"); },
         [](const Clip& c) { return c.details().colorLabel == QStringLiteral("blue"); },
         {"a", "b", "c"},
         "Set Label Blue",
         "Labelled 3 clips Blue"},
    };
    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const Timeline before = *store->currentTimeline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.choose(*selection);
        selection->setPendingAction(c.action);
        selection->executeAction(c.action);
        EXPECT_EQ(selection->status(), QString::fromUtf8(c.status));
        EXPECT_FALSE(selection->pendingAction());
        ASSERT_EQ(store->undoStack().size(), 1);
        EXPECT_EQ(store->undoStack().last()->name(), QString::fromUtf8(c.step));
        for (const char* id : {"a", "b", "c"}) {
            const QString clipID = QString::fromLatin1(id);
            EXPECT_EQ(c.changed(now(clipID)), c.changedClips.contains(clipID)) << id;
        }
        store->undo();
        EXPECT_EQ(*store->currentTimeline(), before) << "one undo takes the whole action back";
        EXPECT_TRUE(store->undoStack().isEmpty());
    }
}

TEST_F(MultipleSelectionActions, AnActionThatChangesNothingSaysSoAndRecordsNoStep)
{
    store->setSelectedClipIDs({QStringLiteral("b")});
    selection->executeAction(SelectionAction::applyColorGrade);
    EXPECT_EQ(selection->status(),
              QStringLiteral("No saved grades: save a grade preset from the Video inspector first."));
    selection->effectID = QStringLiteral("vignette");
    selection->executeAction(SelectionAction::applyEffect);
    EXPECT_EQ(selection->status(), QStringLiteral("Vignette was not applied: the selected clips have no picture."));
    selection->labelName = QStringLiteral("None");
    selection->executeAction(SelectionAction::setLabel);
    EXPECT_EQ(selection->status(), QStringLiteral("The selected clips have no label."));
    selection->executeAction(SelectionAction::exportAll);
    EXPECT_EQ(selection->status(), selection->unavailableReason(SelectionAction::exportAll));
    EXPECT_FALSE(selection->status().isEmpty());
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(MultipleSelectionActions, ExportAllQueuesOneRenderJobPerClipAndEachWritesItsFile)
{
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    const QString media = fixtures.colourToneMp4(QStringLiteral("red"), 440, 1);
    ASSERT_FALSE(media.isEmpty());
    Clip first = clip(QStringLiteral("a"), 0, 30);
    first.name = QStringLiteral("Opening");
    Clip second = clip(QStringLiteral("b"), 30, 15);
    second.name = QStringLiteral("Close");
    for (Clip* each : {&first, &second}) {
        each->assetId = QStringLiteral("m");
        each->sourceOutFrame = 30;
    }
    Project p = project({timeline(QStringLiteral("T"), {first, second})});
    p.width = 160;
    p.height = 90;
    MediaAsset asset;
    asset.id = QStringLiteral("m");
    asset.filePath = media;
    p.mediaAssets = {asset};
    selection.reset();
    store = makeStore(p);
    selection = std::make_unique<MultipleSelectionStore>(*store);

    JobRegistry registry;
    RenderQueue queue(m_dir->filePath(QStringLiteral("queue")), registry);
    const QString folder = m_dir->filePath(QStringLiteral("exports"));
    QueuedExportSettings fast;
    fast.renderSize = QSize(160, 90);
    fast.encoderSpeedPreset = QStringLiteral("ultrafast");
    fast.encoderThreads = 1;
    EXPECT_FALSE(selection->unavailableReason(SelectionAction::exportAll).isEmpty()) << "no queue, no Export All";
    selection->setClipExports(
        [&](const QList<QString>& ids) { return QueuedExport::queueClips(queue, *store, ids, folder, fast); });
    EXPECT_TRUE(selection->unavailableReason(SelectionAction::exportAll).isEmpty());

    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    selection->executeAction(SelectionAction::exportAll);
    EXPECT_EQ(selection->status(), QStringLiteral("Queued 2 clips for export"));
    EXPECT_TRUE(store->undoStack().isEmpty()) << "an export edits nothing";
    ASSERT_EQ(queue.jobs().size(), 2);
    const auto ended = [&] {
        return std::all_of(queue.jobs().cbegin(), queue.jobs().cend(), [](const RenderQueueJob& j) {
            return j.state != RenderJobState::queued && j.state != RenderJobState::running;
        });
    };
    ASSERT_TRUE(QTest::qWaitFor(ended, 600'000));
    const struct {
        const char* file;
        double seconds;
    } expected[] = {{"Opening.mp4", 1.0}, {"Close.mp4", 0.5}};
    for (int i = 0; i < 2; ++i) {
        const RenderQueueJob& job = queue.jobs()[i];
        SCOPED_TRACE(job.name.toStdString());
        ASSERT_EQ(job.state, RenderJobState::complete) << job.error.toStdString();
        EXPECT_EQ(job.origin, QStringLiteral("selection"));
        EXPECT_EQ(QFileInfo(job.outputPath).fileName(), QString::fromLatin1(expected[i].file));
        EXPECT_EQ(QFileInfo(job.outputPath).absolutePath(), folder);
        EXPECT_EQ(test::MediaFixtures::ffprobe(job.outputPath, QStringLiteral("stream=width,height"),
                                               {"-select_streams", "v:0"}),
                  QStringLiteral("160\n90"));
        const double seconds =
            test::MediaFixtures::ffprobe(job.outputPath, QStringLiteral("format=duration")).toDouble();
        EXPECT_NEAR(seconds, expected[i].seconds, 0.1) << "each file holds its own clip";
    }
    registry.waitForIdle();
}

} // namespace
} // namespace oryn::test
