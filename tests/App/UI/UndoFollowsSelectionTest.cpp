// Undo and redo in the application's window: the selection keeps only clips that
// exist after a step is taken back or done again, so what the window says is
// selected is what Delete deletes; the Edit menu names the step each would take.

#include "App/UI/EditorWindowFixture.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"

namespace oryn::app {
namespace {

class UndoFollowsSelection : public test::EditorWindowTest {
protected:
    qsizetype clipCount() const { return store().currentTimeline()->primaryStoryline.size(); }

    /// The ids of the selection that name no clip of the current timeline.
    QStringList selectedButGone() const
    {
        QStringList gone;
        for (const QString& id : store().selectedClipIDs())
            if (!findClip(*store().currentTimeline(), id))
                gone.append(id);
        return gone;
    }
};

TEST_F(UndoFollowsSelection, AfterDuplicateThenUndoTheSelectionHoldsOnlyClipsThatExist)
{
    openEditor([this] { writeStoryline({60, 60}); });
    store().setSelectedClipIDs({QStringLiteral("clip0")});
    QCoreApplication::processEvents();
    press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(clipCount(), 3) << "Ctrl+D duplicated";
    const QSet<QString> afterDuplicate = store().selectedClipIDs();
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(clipCount(), 2) << "Ctrl+Z took the copy back";
    EXPECT_TRUE(selectedButGone().isEmpty()) << "selected but gone: " << selectedButGone().join(u',').toStdString();
    // Ids that still exist stay selected.
    for (const QString& id : afterDuplicate) {
        if (findClip(*store().currentTimeline(), id)) {
            EXPECT_TRUE(store().selectedClipIDs().contains(id)) << id.toStdString();
        }
    }

    // Redo brings the copy back; the selection is still only of clips that exist, and
    // Delete then deletes exactly what is selected, or says there is nothing.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(clipCount(), 3);
    EXPECT_TRUE(selectedButGone().isEmpty());
    press(Qt::Key_Z, Qt::ControlModifier);
    const QSet<QString> selected = store().selectedClipIDs();
    const qsizetype before = clipCount();
    press(Qt::Key_Delete);
    if (selected.isEmpty()) {
        EXPECT_EQ(clipCount(), before);
        EXPECT_EQ(status(), u"Select a clip first.");
    } else {
        EXPECT_NE(status(), u"Select a clip first.") << "something is selected, yet Delete says there is nothing";
        for (const QString& id : selected)
            EXPECT_FALSE(findClip(*store().currentTimeline(), id)) << id.toStdString() << " was not deleted";
    }
}

// Undoing a delete brings the clip back; undoing the edit that made a clip takes it
// out of the selection as well, while the others stay selected.
TEST_F(UndoFollowsSelection, OnlyTheClipsAStepTakesOutLeaveTheSelection)
{
    openEditor([this] { writeStoryline({60, 60, 60}); });
    store().setSelectedClipIDs({QStringLiteral("clip1")});
    QCoreApplication::processEvents();
    press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(clipCount(), 4);
    QString copy;
    const Timeline timeline = *store().currentTimeline();
    for (const Clip& clip : timeline.primaryStoryline)
        if (!clip.id.startsWith(u"clip"))
            copy = clip.id;
    ASSERT_FALSE(copy.isEmpty());
    store().setSelectedClipIDs({QStringLiteral("clip0"), QStringLiteral("clip2"), copy});
    QCoreApplication::processEvents();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store().selectedClipIDs(), (QSet<QString>{QStringLiteral("clip0"), QStringLiteral("clip2")}));
}

TEST_F(UndoFollowsSelection, UndoAndRedoInTheEditMenuNameTheirStep)
{
    openEditor([this] { writeStoryline({60, 60}); });
    EXPECT_NE(menuItem(QStringLiteral("Edit"), QStringLiteral("Undo")), nullptr) << "nothing to undo: plain Undo";
    EXPECT_NE(menuItem(QStringLiteral("Edit"), QStringLiteral("Redo")), nullptr);
    store().setSelectedClipIDs({QStringLiteral("clip0")});
    QCoreApplication::processEvents();
    press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_FALSE(store().undoStack().isEmpty());
    const QString step = store().undoStack().last()->name();
    ASSERT_FALSE(step.isEmpty());
    QAction* undo = menuItem(QStringLiteral("Edit"), QStringLiteral("Undo ") + step);
    ASSERT_NE(undo, nullptr) << "no \"Undo " << step.toStdString() << "\" in the Edit menu";
    EXPECT_EQ(undo->text().section(u'\t', 1), u"Ctrl+Z") << "the key stays beside the name";
    EXPECT_NE(menuItem(QStringLiteral("Edit"), QStringLiteral("Redo")), nullptr);

    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(clipCount(), 2) << "the named item undoes";
    EXPECT_NE(menuItem(QStringLiteral("Edit"), QStringLiteral("Redo ") + step), nullptr);
    EXPECT_NE(menuItem(QStringLiteral("Edit"), QStringLiteral("Undo")), nullptr) << "back to plain Undo";
}

} // namespace
} // namespace oryn::app
