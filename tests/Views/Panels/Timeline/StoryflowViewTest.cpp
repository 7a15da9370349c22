/*
 * Builds a storyflow board over a fixture store and checks it through its child widgets: card
 * order, drops, zoom and which cards exist at all. The helpers look cards up afresh on each call,
 * because the board may replace them after a change. A reorder takes beginDrag on the board
 * followed by a drop on a card; the board then hands the new order to the callback given at
 * construction, and in the first test that callback edits the store. The colour test at the end
 * uses static lookups and needs no board.
 */
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/StoryTools/StoryflowOrder.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/Storyflow/ORYNStoryflowView.h"
#include "Views/Panels/Timeline/Storyflow/StoryCard.h"

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace oryn::test {
namespace {

using StoryPanelsWindow = StoreTest;

QList<StoryCard*> cards(QWidget& board)
{
    // Cards released with deleteLater stay children until their delete event runs. Without this
    // flush findChildren would return them beside their replacements.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return board.findChildren<StoryCard*>();
}

QStringList cardIDs(QWidget& board)
{
    QList<StoryCard*> all = cards(board);
    // findChildren follows child order, which says nothing about position on the board, so the
    // cards are put in order by their offset.
    std::ranges::sort(all, {}, &StoryCard::offset);
    QStringList out;
    for (StoryCard* c : all)
        out << c->clipID();
    return out;
}

// Returns null when no card is built for the id; the long storyline test relies on that. Fetch the
// card again after each change to the board rather than keeping the pointer.
StoryCard* card(QWidget& board, const QString& id)
{
    for (StoryCard* c : cards(board))
        if (c->clipID() == id)
            return c;
    return nullptr;
}

/// Drags `mime` over `target` and drops it there, as the platform does.
void dropOn(StoryCard* target, QMimeData& mime)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so both events can live on the stack and the drop is fully
    // handled when this function returns.
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// Fills the caller's object and returns it, so the call can stand inside dropOn. QMimeData can't
// be copied, and the caller's object has to outlive the drop.
QMimeData& cardMime(QMimeData& mime, const QString& id)
{
    mime.setData(QString::fromLatin1(StoryCard::mimeType), id.toUtf8());
    return mime;
}

Clip roled(const QString& id, qint64 start, qint64 duration, const QString& role, const QString& label = {})
{
    Clip c = clip(id, start, duration);
    c.name = QStringLiteral("Shot ") + id;
    c.editDetails().semanticRole = role;
    // Without a label the field is left as clip() made it, rather than being set to an empty
    // string.
    if (!label.isEmpty())
        c.editDetails().colorLabel = label;
    return c;
}

TEST_F(StoryPanelsWindow, CardDroppedOnAnotherMakesOneReorderStep)
{
    OrynSymbols::installTheme();
    Clip b1 = clip(QStringLiteral("x1"), 0, 30);
    b1.parentClipId = QStringLiteral("A");
    b1.editDetails().semanticRole = QStringLiteral("broll");
    // Five clips hang on A. The card shows three of them as chips and the rest as a number: 5 - 3
    // gives the "+2" expected below.
    QList<Clip> attached{b1};
    for (int i = 2; i <= 5; ++i) {
        Clip more = b1;
        // The copies share parent and role, so the id is the one thing that tells them apart.
        more.id = QStringLiteral("x%1").arg(i);
        attached << more;
    }
    // Each start is the sum of the durations before it: 150, then 180 after the gap, 240 and 540.
    // The gap takes up time but gets no card, hence "4 clips" from five storyline entries.
    auto store = makeStore(
        project({timeline(QStringLiteral("T"),
                          {roled(QStringLiteral("A"), 0, 150, QStringLiteral("dialogue"), QStringLiteral("red")),
                           clip(QStringLiteral("gap"), 150, 30, NLEClipType::gap),
                           roled(QStringLiteral("B"), 180, 60, QStringLiteral("broll")),
                           roled(QStringLiteral("C"), 240, 300, QStringLiteral("music"), QStringLiteral("blue")),
                           roled(QStringLiteral("D"), 540, 90, QStringLiteral("Dialogue"))},
                          attached)}));
    QStringList selected;
    ORYNStoryflowView board(
        *store, [&](const QString& id) { selected << id; },
        [&](const QStringList& ids) {
            // The board passes on the wanted order and the handler makes the edit, so the undo
            // step checked below comes from this call.
            StorylineRepackHandlers::reorder(PanelApplyContext{*store, {}, {}, {}}, ids);
        });
    EXPECT_EQ(board.findChild<QLabel*>(QStringLiteral("storyClipCount"))->text(), QStringLiteral("4 clips"));
    EXPECT_EQ(cardIDs(board), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(board.findChildren<QLabel*>(QStringLiteral("storyBRollChip")).size(), 3);
    EXPECT_EQ(board.findChild<QLabel*>(QStringLiteral("storyBRollMore"))->text(), QStringLiteral("+2"));
    store->setSelectedClipIDs({QStringLiteral("C")});
    test::renderToGallery(&board, QStringLiteral("storyflow-filled"));

    // Foreign data and a drag that never started change nothing.
    QMimeData foreign;
    foreign.setText(QStringLiteral("A"));
    dropOn(card(board, QStringLiteral("C")), foreign);
    QMimeData stale;
    // The data has the right type and a real id, but beginDrag was not called for it, so the drop
    // has to be ignored.
    dropOn(card(board, QStringLiteral("C")), cardMime(stale, QStringLiteral("A")));
    EXPECT_TRUE(store->undoStack().isEmpty());

    const qsizetype before = store->undoStack().size();
    // The same drop as the stale one, now with the drag announced to the board first.
    board.beginDrag(QStringLiteral("A"));
    QMimeData drag;
    dropOn(card(board, QStringLiteral("C")), cardMime(drag, QStringLiteral("A")));
    // Fatal on failure, because last() below must not be called on an empty stack.
    ASSERT_EQ(store->undoStack().size(), before + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Reorder Clips"));
    // A dropped card lands in front of its target: taking A out leaves B, C, D, and putting it
    // back before C gives B, A, C, D.
    EXPECT_EQ(cardIDs(board), QStringList({"B", "A", "C", "D"}));
    EXPECT_FALSE(board.draggedClipID());
    EXPECT_FALSE(board.dropTargetIndex());

    card(board, QStringLiteral("D"))->setFocus();
    QTest::mouseClick(card(board, QStringLiteral("D")), Qt::LeftButton);
    // Exactly one entry: the click reported D once, and selecting C through the store earlier did
    // not run this callback.
    EXPECT_EQ(selected, QStringList{QStringLiteral("D")});
}

TEST_F(StoryPanelsWindow, SortedCardsDoNotReorderAndDragMarksClearAtAnyEnd)
{
    auto store = makeStore(project({timeline(QStringLiteral("T"),
                                             {clip(QStringLiteral("C"), 0, 300), clip(QStringLiteral("A"), 300, 150),
                                              clip(QStringLiteral("B"), 450, 60)})}));
    int reorders = 0;
    ORYNStoryflowView board(*store, {}, [&](const QStringList&) { ++reorders; });

    board.beginDrag(QStringLiteral("B"));
    // Marks the first position as the target, so that endDrag has both a dragged id and a target
    // to clear.
    board.enterDrop(0);
    board.endDrag(); // dropped outside every card
    EXPECT_FALSE(board.draggedClipID());
    EXPECT_FALSE(board.dropTargetIndex());

    board.setSortMode(StoryflowSortMode::durationShort);
    // Shortest first: B with 60 frames, A with 150, C with 300. This changes the view, while the
    // storyline still runs C, A, B.
    EXPECT_EQ(cardIDs(board), QStringList({"B", "A", "C"}));
    EXPECT_TRUE(card(board, QStringLiteral("B"))->toolTip().contains(QStringLiteral("Timeline Order")));
    board.beginDrag(QStringLiteral("C"));
    QMimeData drag;
    dropOn(card(board, QStringLiteral("B")), cardMime(drag, QStringLiteral("C")));
    // The counter covers both halves of the test: neither the abandoned drag nor the drop on
    // sorted cards may call back.
    EXPECT_EQ(reorders, 0);
}

TEST_F(StoryPanelsWindow, ZoomStepsStopAtHalfAndDouble)
{
    // With no project the board still has to build, and it counts zero clips.
    auto store = makeStore(std::nullopt);
    ORYNStoryflowView board(*store, {}, {});
    QLabel* zoom = board.findChild<QLabel*>(QStringLiteral("storyZoom"));
    QPushButton* out = board.findChild<QPushButton*>(QStringLiteral("storyZoomOut"));
    QStringList shown;
    // Five clicks go from 100% down to 50% in steps of ten points; the sixth must leave it there.
    for (int i = 0; i < 6; ++i) {
        out->click();
        shown << zoom->text();
    }
    EXPECT_EQ(shown, QStringList({"90%", "80%", "70%", "60%", "50%", "50%"}));
    // From 50% it takes 15 steps of 0.1 to reach 200%, so the last five push against the upper
    // limit.
    for (int i = 0; i < 20; ++i)
        board.stepZoom(0.1);
    EXPECT_EQ(zoom->text(), QStringLiteral("200%"));
    EXPECT_EQ(board.findChild<QLabel*>(QStringLiteral("storyClipCount"))->text(), QStringLiteral("0 clips"));
    EXPECT_TRUE(cards(board).isEmpty());
    // Brings the zoom from 200% back to 100% for the picture.
    board.stepZoom(-1.0);
    test::renderToGallery(&board, QStringLiteral("storyflow-empty"));
}

TEST_F(StoryPanelsWindow, ALongStorylineBuildsOnlyTheCardsInView)
{
    OrynSymbols::installTheme();
    QList<Clip> storyline;
    for (int i = 0; i < 2000; ++i)
        storyline << roled(QStringLiteral("c%1").arg(i), qint64(i) * 30, 30, QStringLiteral("dialogue"));
    auto store = makeStore(project({timeline(QStringLiteral("T"), storyline)}));
    ORYNStoryflowView board(*store, {}, {});
    board.show();
    // The posted layout request has to run first, since the cards in view depend on the size the
    // scroll area gets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(board.findChild<QLabel*>(QStringLiteral("storyClipCount"))->text(), QStringLiteral("2000 clips"));
    const QList<int> first = board.builtOffsets();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), 0);
    // A loose bound: the exact number depends on the width of the view, but it must stay far below
    // 2000.
    EXPECT_LT(first.size(), 20);
    EXPECT_EQ(cardIDs(board).first(), QStringLiteral("c0"));

    // Scrolled to the end, the last cards are built and the first ones are gone.
    QScrollBar* bar = board.scrollArea()->horizontalScrollBar();
    bar->setValue(bar->maximum());
    // No events are processed after the scroll, so the new range has to be ready as soon as
    // setValue returns.
    const QList<int> last = board.builtOffsets();
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(last.last(), 1999);
    EXPECT_LT(last.size(), 20);
    EXPECT_EQ(cardIDs(board).last(), QStringLiteral("c1999"));
    // card() flushes deferred deletes first, so null means the card is really gone and not just
    // waiting for deletion.
    EXPECT_EQ(card(board, QStringLiteral("c0")), nullptr);
}

// Lookups are case-sensitive. "Dialogue" gets the same colour as no role at all, and an unknown or
// capitalised label gives a fully transparent colour.
TEST(StoryCard, RoleAndLabelColoursMatchExactly)
{
    EXPECT_EQ(StoryCard::roleColor(QStringLiteral("Dialogue")), StoryCard::roleColor(std::nullopt));
    EXPECT_NE(StoryCard::roleColor(QStringLiteral("dialogue")), StoryCard::roleColor(std::nullopt));
    EXPECT_EQ(StoryCard::labelColor(QStringLiteral("Red")).alpha(), 0);
    EXPECT_EQ(StoryCard::labelColor(QStringLiteral("pink")).alpha(), 0);
    EXPECT_GT(StoryCard::labelColor(QStringLiteral("red")).alpha(), 0);
}

} // namespace
} // namespace oryn::test
