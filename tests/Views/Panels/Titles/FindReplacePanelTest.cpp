// The "Find & Replace Title Text" panel built by its factory over a real store: the
// live count, the held-back buttons, Return in either field, the case box reaching
// the replacement, the find text outliving the panel, and renders for review.

#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Titles/FindReplace/ORYNFindReplacePanel.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

// Makes a title of 60 frames. The text is read as UTF-8, and an empty one still sets the title
// field, to an empty string.
Clip titled(const char* id, qint64 start, const char* text, qint64 layer = 0)
{
    Clip c = clip(QString::fromLatin1(id), start, 60, NLEClipType::title);
    c.layerIndex = layer;
    c.editDetails().titleText = QString::fromUtf8(text);
    return c;
}

// SetUp prepares one store for the whole test and build() puts a panel over it, as often as a test
// asks. What the panel reports is collected in statuses and closes.
class FindReplacePanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-floating-panels");
        QDir().mkpath(out);
        // Three titles contain "harbour" in some case: a, b and c. The plain clip v and the empty
        // title e must not be counted, and c sits on layer 1 among the attached clips, so the
        // search has to look beyond the storyline.
        store = makeStore(project({timeline(QStringLiteral("T1"),
                                            {titled("a", 0, "Harbour at dawn"), titled("b", 60, "The HARBOUR"),
                                             clip(QStringLiteral("v"), 120, 60), titled("e", 180, "")},
                                            {titled("c", 0, "harbour harbour", 1)})}));
        session = std::make_unique<QObject>();
    }

    // May be called twice in a test. The new panel is built before reset() destroys the old one,
    // and both get the same store and session.
    ORYNFindReplacePanel* build()
    {
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        EXPECT_TRUE(registry.hasFactory(QStringLiteral("showFindReplacePanel")));
        PanelContext context{*store,
                             clock,
                             jobs,
                             QStringLiteral("showFindReplacePanel"),
                             [this] { ++closes; },
                             [this] {
                                 return PanelApplyContext{
                                     *store, QString(),
                                     [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                     [this](const QString&) { ++closes; }};
                             },
                             session.get()};
        panel.reset(qobject_cast<ORYNFindReplacePanel*>(registry.build(context)));
        // An EXPECT because fatal assertions can't be used in a function that returns a value. The
        // cast gives null if the factory built another type.
        EXPECT_NE(panel, nullptr);
        return panel.get();
    }

    // Reads the title from the store, so it shows the edit itself and not what the panel displays.
    // The id must exist, as the result of findClip is used directly.
    QString text(const char* id) const
    {
        return PanelApply::findClip(*store->currentTimeline(), QString::fromLatin1(id))
            ->details()
            .titleText.value_or(QString());
    }

    void render(const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        // Layout is settled twice: once after showing, and again after a discarded first render,
        // since painting can post further layout requests. The saved pictures then show the final
        // geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel.get(), 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (qreal dpr : {1.0, 2.0})
            EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + QStringLiteral("/%1-%2x.png").arg(name).arg(dpr),
                                                dpr, Qt::black));
    }

    QString out;
    FakeScheduler clock;
    JobRegistry jobs{1};
    // Members are destroyed in reverse order, so the panel goes first, then the session, then the
    // store it was built over. Keep the panel declared after them.
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<QObject> session;
    std::unique_ptr<ORYNFindReplacePanel> panel;
    QStringList statuses;
    int closes = 0;
};

TEST_F(FindReplacePanel, EmptyFindHoldsEverythingBack)
{
    build();
    EXPECT_TRUE(panel->countBadge()->isHidden());
    EXPECT_FALSE(panel->replaceButton()->isEnabled());
    EXPECT_FALSE(panel->replaceAllButton()->isEnabled());
    QTest::keyClick(panel->findField(), Qt::Key_Return);
    // With an empty find text, Return here neither closes nor reports; the last test shows that it
    // does close once there is a text.
    QTest::keyClick(panel->replaceField(), Qt::Key_Return);
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(closes, 0);
    render(QStringLiteral("find-replace-empty"));
}

TEST_F(FindReplacePanel, CountsReplacesFirstThenAllAndKeepsTheFindText)
{
    build();
    // Typed key by key, as a user would, so the count has to follow each change without a button
    // press.
    QTest::keyClicks(panel->findField(), QStringLiteral("harbour"));
    // Titles are counted, not occurrences: c holds the word twice but counts once. Case is ignored
    // while the box is clear.
    EXPECT_EQ(panel->countBadge()->text(), "3");
    EXPECT_TRUE(panel->replaceAllButton()->isEnabled());
    panel->replaceField()->setText(QStringLiteral("Port"));
    render(QStringLiteral("find-replace-matches"));
    QTest::mouseClick(panel->replaceButton(), Qt::LeftButton);
    // The first match is a; b and c are left, which gives the 2 below.
    EXPECT_EQ(text("a"), "Port at dawn");
    EXPECT_EQ(panel->countBadge()->text(), "2") << "the count follows the titles";
    EXPECT_EQ(store->undoStack().last()->name(), "Replace Title");
    // Matching case: only the lower-case title.
    panel->caseBox()->setChecked(true);
    // "The HARBOUR" drops out, leaving c alone.
    EXPECT_EQ(panel->countBadge()->text(), "1");
    QTest::mouseClick(panel->replaceAllButton(), Qt::LeftButton);
    EXPECT_EQ(text("b"), "The HARBOUR");
    // Both occurrences in the title are replaced, yet the status below says one title.
    EXPECT_EQ(text("c"), "Port Port");
    EXPECT_EQ(store->undoStack().last()->name(), "Replace All Titles");
    EXPECT_EQ(closes, 1) << "Replace All closes the panel";
    EXPECT_EQ(statuses.last(), "Replaced 1 title.");
    // A new showing starts with an empty replacement and the box clear, the find text kept.
    build();
    EXPECT_EQ(panel->findField()->text(), "harbour");
    EXPECT_TRUE(panel->replaceField()->text().isEmpty());
    EXPECT_FALSE(panel->caseBox()->isChecked());
    // With the case box clear again, b matches once more, while a and c now read "Port".
    EXPECT_EQ(panel->countBadge()->text(), "1");
}

TEST_F(FindReplacePanel, NoMatchSaysSoAndReturnInTheReplacementCloses)
{
    build();
    // Taken literally. Read as a pattern it would match every title, and the count would not be 0.
    QTest::keyClicks(panel->findField(), QStringLiteral(".*"));
    EXPECT_EQ(panel->countBadge()->text(), "0");
    EXPECT_FALSE(panel->replaceButton()->isEnabled());
    render(QStringLiteral("find-replace-no-matches"));
    QTest::keyClick(panel->findField(), Qt::Key_Return);
    EXPECT_EQ(statuses.last(), QStringLiteral("No matches for \".*\"."));
    // Return in the find field reports the miss but leaves the panel open.
    EXPECT_EQ(closes, 0);
    QTest::keyClick(panel->replaceField(), Qt::Key_Return);
    EXPECT_EQ(closes, 1);
    // Closing with nothing to replace must not leave an undo step.
    EXPECT_EQ(store->undoStack().size(), 0);
    // Sent to the panel itself, not to a field. The fixture still owns the panel after the first
    // close, so it can count a second one.
    QTest::keyClick(panel.get(), Qt::Key_Escape);
    EXPECT_EQ(closes, 2) << "Escape hides the panel";
}

} // namespace
