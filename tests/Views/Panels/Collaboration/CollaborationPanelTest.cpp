#include "Core/Store/Collaboration/ReviewCommentJump.h"
#include "Core/Store/Collaboration/ReviewCommentStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Collaboration/Collaboration/CommentRow.h"
#include "Views/Panels/Collaboration/Collaboration/ORYNCollaborationPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class CollaborationPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Timeline t1 = timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 600)});
        t1.frameRate = 29.97;
        Timeline t2 = timeline(QStringLiteral("T2"), {clip(QStringLiteral("b"), 0, 600)});
        store = makeStore(project({t1, t2}));
        comments = std::make_unique<ReviewCommentStore>(QString(), QStringLiteral("P"));
        panel =
            std::make_unique<ORYNCollaborationPanel>(*store, *comments, [this](const QString& m) { statuses << m; });
    }
    QString text(const char* name) const
    {
        SyncCoalescer::flushAll();
        return panel->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QList<CommentRow*> rows() const
    {
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto found = panel->findChildren<CommentRow*>();
        std::sort(found.begin(), found.end(), [](CommentRow* a, CommentRow* b) { return a->y() < b->y(); });
        return found;
    }
    void type(const QString& draft)
    {
        panel->draftField()->setText(draft);
        SyncCoalescer::flushAll();
    }

    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ReviewCommentStore> comments;
    std::unique_ptr<ORYNCollaborationPanel> panel;
    QStringList statuses;
};

TEST_F(CollaborationPanel, ANewPanelShowsNothingOpenAndPostIsDisabled)
{
    EXPECT_EQ(text("openCount"), QStringLiteral("0 open"));
    EXPECT_EQ(text("shownCount"), QStringLiteral("0 comments"));
    EXPECT_EQ(text("emptyList"), QStringLiteral("No open comments."));
    EXPECT_EQ(panel->priorityPicker()->currentText(), QStringLiteral("Normal"));
    EXPECT_FALSE(panel->postButton()->isEnabled());
    renderToGallery(panel.get(), QStringLiteral("collaboration-empty"));
}

TEST_F(CollaborationPanel, PostingKeepsTheTextAsTypedAtThePlayheadAndItsTimeline)
{
    type(QStringLiteral(" \t "));
    EXPECT_FALSE(panel->postButton()->isEnabled());
    type(QStringLiteral("  Fix grade "));
    EXPECT_TRUE(panel->postButton()->isEnabled());
    panel->priorityPicker()->setCurrentIndex(2);
    store->seek(30);
    QTest::mouseClick(panel->postButton(), Qt::LeftButton);
    ASSERT_EQ(comments->comments().size(), 1);
    const ReviewComment c = comments->comments()[0];
    EXPECT_EQ(c.text, QStringLiteral("  Fix grade "));
    EXPECT_EQ(c.frame, 30);
    EXPECT_EQ(c.timecodeString, QStringLiteral("00:00:01:00"));
    EXPECT_EQ(c.timelineID, QStringLiteral("T1"));
    EXPECT_EQ(c.priority, ReviewCommentPriority::high);
    EXPECT_EQ(c.author, QStringLiteral("Editor"));
    EXPECT_TRUE(panel->draftField()->text().isEmpty());
    EXPECT_EQ(panel->priorityPicker()->currentText(), QStringLiteral("High"));
    EXPECT_EQ(text("openCount"), QStringLiteral("1 open"));
    EXPECT_EQ(text("shownCount"), QStringLiteral("1 comment"));
}

TEST_F(CollaborationPanel, AJumpSelectsTheCommentsTimelineOrSaysItIsGone)
{
    store->setSelectedTimelineID(QStringLiteral("T2"));
    comments->addComment(120, QStringLiteral("x"), QStringLiteral("on T1"), ReviewCommentPriority::normal,
                         QStringLiteral("T1"));
    comments->addComment(240, QStringLiteral("y"), QStringLiteral("on a removed timeline"),
                         ReviewCommentPriority::normal, QStringLiteral("GONE"));
    store->seek(5);
    auto shown = rows();
    ASSERT_EQ(shown.size(), 2);
    shown[0]->trigger(QStringLiteral("Jump to Frame"));
    EXPECT_EQ(store->currentTimeline()->id, QStringLiteral("T1"));
    EXPECT_EQ(store->playheadFrame(), 120);
    shown = rows();
    shown[1]->trigger(QStringLiteral("Jump to Frame"));
    EXPECT_EQ(store->playheadFrame(), 120);
    EXPECT_EQ(statuses, QStringList{QStringLiteral("The timeline of this comment is no longer in the project.")});
}

TEST_F(CollaborationPanel, RowsExpandOneAtATimeAndRepliesUseTheSharedDraft)
{
    const QString first = comments->addComment(10, QStringLiteral("00:00:00:10"),
                                               QStringLiteral("line one\nline two\nline three\nfour\nfive"),
                                               ReviewCommentPriority::critical, QStringLiteral("T1"));
    comments->addComment(20, QStringLiteral("00:00:00:20"), QStringLiteral("<b>not bold</b>"),
                         ReviewCommentPriority::low, QStringLiteral("T1"));
    auto shown = rows();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->menuTitles(), (QStringList{"Jump to Frame", "Mark Resolved", "", "Delete"}));
    QTest::mouseClick(shown[0], Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(panel->expandedCommentID(), first);
    shown = rows();
    ASSERT_TRUE(shown[0]->replyField());
    EXPECT_FALSE(shown[0]->replyButton()->isEnabled());
    shown[0]->replyField()->setText(QStringLiteral("  "));
    EXPECT_FALSE(shown[0]->replyButton()->isEnabled());
    shown[0]->replyField()->setText(QStringLiteral("Agreed"));
    EXPECT_TRUE(shown[0]->replyButton()->isEnabled());
    QTest::mouseClick(shown[0]->replyButton(), Qt::LeftButton);
    ASSERT_EQ(comments->comment(first)->replies.size(), 1);
    EXPECT_EQ(comments->comment(first)->replies[0].text, QStringLiteral("Agreed"));
    EXPECT_EQ(panel->expandedCommentID(), first);
    shown = rows();
    for (QLabel* label : shown[1]->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    renderToGallery(panel.get(), QStringLiteral("collaboration-replies"));

    shown[1]->trigger(QStringLiteral("Mark Resolved"));
    comments->setFilterMode(ReviewCommentFilterMode::all);
    shown = rows();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1]->findChild<QLabel*>(QStringLiteral("resolvedBadge")));
    EXPECT_EQ(shown[1]->menuTitles()[1], QStringLiteral("Reopen"));
    shown[0]->trigger(QStringLiteral("Delete"));
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(CollaborationPanel, ARefusedChangeOffersKeepTheirsAndApplyMineAgain)
{
    const QString id = comments->addComment(10, QStringLiteral("00:00:00:10"), QStringLiteral("first"),
                                            ReviewCommentPriority::normal, QStringLiteral("T1"));
    ReviewComment confirmed = *comments->comment(id);
    confirmed.revision = 1;
    comments->acknowledge(comments->pending()[0].id, confirmed);
    comments->editText(id, QStringLiteral("my wording"));
    ReviewComment theirs = confirmed;
    theirs.text = QStringLiteral("their wording");
    theirs.revision = 2;
    comments->refuse(comments->pending()[0].id, theirs, QStringLiteral("Someone else changed this comment first."));
    comments->setSyncStatus(
        QStringLiteral("The review service could not be reached: Connection refused. 1 change is waiting to be sent."));
    SyncCoalescer::flushAll();
    auto* again = panel->findChild<QPushButton*>(QStringLiteral("applyMineAgain"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isEnabled());
    renderToGallery(panel.get(), QStringLiteral("collaboration-conflict"));
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_EQ(comments->comment(id)->text, QStringLiteral("my wording"));
    EXPECT_EQ(comments->pending().constLast().baseRevision, 2);
    SyncCoalescer::flushAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel->findChild<QPushButton*>(QStringLiteral("applyMineAgain")));
}

// As the toolbar: 30 frames a second at 29.97, nothing before the start.
TEST(ReviewCommentTimecode, CountsAsTheToolbarDoes)
{
    struct Case {
        qint64 frame;
        double rate;
        const char* expected;
    };
    for (const Case& c :
         {Case{999, 25, "00:00:39:24"}, Case{250, 0.5, "00:04:10:00"}, Case{90, 30, "00:00:03:00"},
          Case{30, 29.97, "00:00:01:00"}, Case{107892, 29.97, "00:59:56:12"}, Case{-5, 25, "00:00:00:00"},
          Case{360'000 * 100, 100, "100:00:00:00"}, Case{10, std::nan(""), "00:00:00:10"}})
        EXPECT_EQ(ReviewCommentJump::timecode(c.frame, c.rate), QString::fromLatin1(c.expected)) << c.expected;
}

} // namespace
