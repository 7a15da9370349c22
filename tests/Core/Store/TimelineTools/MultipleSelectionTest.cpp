#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/MultipleSelectionStore.h"

#include <gtest/gtest.h>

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

    selection->executeAction(SelectionAction::addMarker);
    ASSERT_EQ(store->currentTimeline()->markers.size(), 3);
    EXPECT_EQ(store->currentTimeline()->markers[1].frame, 75);
    EXPECT_EQ(store->undoStack().size(), 2);

    selection->executeAction(SelectionAction::detachAudio);
    EXPECT_EQ(selection->status(), QStringLiteral("Detached audio from 2 clips")) << "only video clips count";
    EXPECT_EQ(store->undoStack().size(), 3);
}

TEST_F(MultipleSelection, ActionsThatCannotRunHereSayWhy)
{
    store->setSelectedClipIDs({QStringLiteral("a")});
    for (const SelectionAction action : {SelectionAction::applyEffect, SelectionAction::applyColorGrade,
                                         SelectionAction::setLabel, SelectionAction::exportAll}) {
        EXPECT_FALSE(MultipleSelectionStore::unavailableReason(action).isEmpty());
        selection->executeAction(action);
        EXPECT_EQ(selection->status(), MultipleSelectionStore::unavailableReason(action));
    }
    EXPECT_TRUE(store->undoStack().isEmpty());
    store->setSelectedClipIDs({});
    selection->executeAction(SelectionAction::addMarker);
    EXPECT_EQ(selection->status(), QStringLiteral("Select clips in the timeline first."));
}

} // namespace
} // namespace oryn::test
