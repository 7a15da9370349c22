/*
 * Drives the dashboard screen and its brief sheet as a user would, finding widgets by object name,
 * clicking or typing, and then reading back labels, state and stored briefs. The fixture supplies
 * a temporary settings file, a brief store over it, a shared activity log and a hand-driven clock,
 * so timed behaviour is tested without waiting. Screens get their data and actions through a links
 * struct of callbacks, and the tests count those calls or change the values behind them. After a
 * click that opens or closes a sheet on the screen, events are processed before the result is
 * checked. Several tests also render pictures to a gallery at chosen states.
 */
#include "Views/Creator/CreatorOSDashboard.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Style/ZODColor.h"
#include "Creator/CreatorBriefStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Creator/DashboardFeatureCardView.h"
#include "Views/Creator/ORYNBriefLabSheet.h"
#include "Views/GalleryRender.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

// Member order matters here, since members are built top to bottom and destroyed in reverse. The
// settings need the path from the temporary directory, and the brief store needs the settings, so
// moving either one up would use something not yet built. Screens are locals of the test body and
// take the store and clock from here, so they are gone before these members are.
class CreatorOSScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        // The shared pointer is set before a test builds its screen, so entries logged through the
        // shared activity center land in this fixture's own object and can be counted.
        ActivityCenter::setShared(&activity);
    }
    // Clears the shared pointer while the activity object still exists; otherwise it would dangle
    // between tests.
    void TearDown() override { ActivityCenter::setShared(nullptr); }
    void render(QWidget* widget, const QString& name) { test::renderToGallery(widget, name); }
    template <class T>
    T* child(QWidget* root, const char* name)
    {
        // Searches the whole tree below root and gives null when no widget has both that name and
        // that type. A renamed widget therefore shows up as a null pointer at the place of use,
        // while the empty-home test uses the null to prove that a section is absent.
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    std::unique_ptr<CreatorOSDashboard> make(CreatorOSDashboardLinks links)
    {
        auto screen = std::make_unique<CreatorOSDashboard>(std::move(links), store, clock);
        screen->resize(900, 760);
        return screen;
    }

    ActivityCenter activity;
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    CreatorBriefStore store{defaults};
    FakeScheduler clock;
};

TEST_F(CreatorOSScreen, EmptyHomeOffersABriefAndEveryAvailableCardOpensTheBriefLab)
{
    // Declared before the screen because the callback captures it by reference and must not
    // outlive it.
    int browser = 0;
    auto screen = make({.onOpenProjectBrowser = [&] { ++browser; }});
    render(screen.get(), QStringLiteral("creator-os-empty"));
    EXPECT_EQ(child<QLabel>(screen.get(), "planTitle")->text(), QStringLiteral("No active plan"));
    EXPECT_EQ(child<QWidget>(screen.get(), "section-inbox"), nullptr) << "no approval section without approvals";
    auto* bell = child<QPushButton>(screen.get(), "approvalBell");
    EXPECT_EQ(bell->toolTip(), QString::fromUtf8("Approval queue — 0 pending"));
    EXPECT_FALSE(bell->isEnabled()) << "no approval inbox to open yet";
    EXPECT_FALSE(child<QLabel>(screen.get(), "approvalBellBadge")->isVisible());

    const auto tiles = screen->findChildren<DashboardFeatureCardView*>();
    ASSERT_EQ(tiles.size(), 10);
    // Clickability has to match the card's availability in both directions, so a card that is
    // available but dead fails just as an unavailable one that reacts does.
    for (DashboardFeatureCardView* tile : tiles) {
        EXPECT_EQ(tile->isClickable(), tile->card().isAvailable) << tile->card().id.toStdString();
        if (!tile->card().isAvailable) {
            EXPECT_EQ(tile->fillColor(), ZODColor::ink2());
        }
    }
    DashboardFeatureCardView* planRoom = child<DashboardFeatureCardView>(screen.get(), "featureCard-plan-room");
    QTest::mouseClick(planRoom, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->isBriefSheetShown()) << "the plan room card opens the Brief Lab";
    ASSERT_NE(screen->briefSheet(), nullptr);
    // The sheet pointer is fetched afresh from the screen and not kept, because closing makes the
    // screen drop it.
    QTest::mouseClick(child<QPushButton>(screen->briefSheet(), "briefLabClose"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->briefSheet(), nullptr);
    EXPECT_TRUE(store.briefs().isEmpty()) << "closing saves nothing";

    QTest::mouseClick(child<DashboardFeatureCardView>(screen.get(), "featureCard-creator-health"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->isBriefSheetShown()) << "an unavailable card does nothing";

    child<QPushButton>(screen.get(), "openProjectBrowser")->click();
    EXPECT_EQ(browser, 1);
}

TEST_F(CreatorOSScreen, ApprovalsShowTheirSectionBadgeAndInbox)
{
    // The callback reads this variable by reference, so the test can change the count later
    // without building a new screen. It starts at 1 to check the singular wording, which is in
    // place straight after construction with no refresh.
    qint64 pending = 1;
    int inboxes = 0;
    auto screen = make({.pendingApprovals = [&] { return pending; },
                        .makeApprovalInbox = [&](QWidget* parent, std::function<void()>) -> QWidget* {
                            ++inboxes;
                            // The inbox gets the parent it is handed, so Qt's parent ownership
                            // deletes it and the test keeps no pointer.
                            auto* inbox = new QLabel(QStringLiteral("inbox"), parent);
                            inbox->setFixedSize(200, 100);
                            return inbox;
                        }});
    EXPECT_EQ(child<QLabel>(screen.get(), "approvalTitle")->text(), QStringLiteral("1 action requires your approval"));
    pending = 3;
    // Changing the variable alone notifies nobody; the refresh makes the screen ask for the count
    // again, after which the title turns plural and the badge reads 3.
    screen->refresh();
    render(screen.get(), QStringLiteral("creator-os-approvals"));
    EXPECT_EQ(child<QLabel>(screen.get(), "approvalTitle")->text(), QStringLiteral("3 actions require your approval"));
    EXPECT_TRUE(child<QLabel>(screen.get(), "approvalBellBadge")->isVisible());
    EXPECT_EQ(child<QLabel>(screen.get(), "approvalBellBadge")->text(), QStringLiteral("3"));
    child<QPushButton>(screen.get(), "reviewApprovals")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->isApprovalInboxShown());
    EXPECT_EQ(inboxes, 1);
}

TEST_F(CreatorOSScreen, AnInitialCardIsHighlightedThenTheFeaturesScrollUpAndTheHighlightFades)
{
    auto screen = make({.initialCardID = QStringLiteral("creator-health")});
    screen->resize(900, 420);
    screen->show();
    auto* tile = child<DashboardFeatureCardView>(screen.get(), "featureCard-creator-health");
    EXPECT_EQ(screen->highlightedCardID(), QStringLiteral("creator-health"));
    EXPECT_TRUE(tile->isHighlighted());
    EXPECT_FALSE(screen->featureScrollTarget());
    // Pins the delay from both sides: at 249 there is no scroll target yet, and one more step, at
    // 250, there is. The highlight is on from the start and does not wait for this.
    clock.advance(249);
    EXPECT_FALSE(screen->featureScrollTarget());
    clock.advance(1);
    ASSERT_TRUE(screen->featureScrollTarget());
    EXPECT_GT(*screen->featureScrollTarget(), 0) << "the feature section moves towards the top";
    // Moves the scroll bar to the target by hand, so the picture shows the highlighted card in its
    // final position.
    screen->scrollArea()->verticalScrollBar()->setValue(*screen->featureScrollTarget());
    render(screen.get(), QStringLiteral("creator-os-highlighted"));
    // Brings the clock to 250 + 1550 = 1800, by which point the highlight must have ended.
    clock.advance(1550);
    EXPECT_FALSE(screen->highlightedCardID());
    EXPECT_FALSE(tile->isHighlighted());

    // An id no card has: nothing is highlighted, yet the page still scrolls.
    auto other = make({.initialCardID = QStringLiteral("nope")});
    other->resize(900, 420);
    other->show();
    // The clock already stands at 1800 and is shared by the screens, so this screen's delay counts
    // from its own start and is due at 2050.
    clock.advance(250);
    EXPECT_TRUE(other->featureScrollTarget());
    for (DashboardFeatureCardView* t : other->findChildren<DashboardFeatureCardView*>())
        EXPECT_FALSE(t->isHighlighted());
    // Without a card: no scrolling.
    auto plain = make({});
    plain->show();
    clock.advance(2000);
    EXPECT_FALSE(plain->featureScrollTarget());
}

TEST_F(CreatorOSScreen, BriefLabWalksThreeStepsAndSavesUnderTheDashboardKey)
{
    auto screen = make({});
    screen->show();
    child<QPushButton>(screen.get(), "createBrief")->click();
    QCoreApplication::processEvents();
    QWidget* sheet = screen->briefSheet();
    ASSERT_NE(sheet, nullptr);
    // The cast is unchecked and relies on the screen's brief sheet being this type. It gives
    // access to the state behind the widgets, so exact values can be compared as well as label
    // text.
    auto* lab = static_cast<ORYNBriefLabSheet*>(sheet);
    render(screen.get(), QStringLiteral("brief-lab-step1"));
    EXPECT_EQ(child<QLabel>(sheet, "briefLabStepCaption")->text(), QStringLiteral("Idea"));
    EXPECT_FALSE(child<QPushButton>(sheet, "briefLabBack")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(sheet, "briefLabSave")->isVisible());
    child<QPlainTextEdit>(sheet, "briefRawIdea")->setPlainText(QStringLiteral("A TikTok comedy\nin two lines"));
    child<QPushButton>(sheet, "briefLabNext")->click();
    EXPECT_EQ(child<QLabel>(sheet, "briefLabStepCaption")->text(), QStringLiteral("Details"));

    auto* platform = child<QComboBox>(sheet, "briefPlatform");
    EXPECT_EQ(platform->currentText(), QString::fromUtf8("YouTube — long form"));
    EXPECT_EQ(child<QComboBox>(sheet, "briefContentType")->count(), 12);
    EXPECT_EQ(child<QComboBox>(sheet, "briefLanguage")->count(), 3);
    EXPECT_EQ(child<QComboBox>(sheet, "briefEditingStyle")->currentIndex(), 1);
    EXPECT_EQ(child<QLabel>(sheet, "briefDurationValue")->text(), QStringLiteral("600s"));
    render(screen.get(), QStringLiteral("brief-lab-step2"));

    // Selecting another platform must leave the 600 seconds alone even though the slider range
    // changes. The length moves later, when the recommendation is asked for.
    platform->setCurrentIndex(4); // TikTok
    EXPECT_EQ(lab->state().brief().durationSeconds, 600) << "the range changes, the length does not";
    EXPECT_EQ(child<QLabel>(sheet, "briefDurationValue")->text(), QStringLiteral("600s"));
    child<QComboBox>(sheet, "briefContentType")->setCurrentText(QStringLiteral("Comedy / sketch"));
    child<QPushButton>(sheet, "briefRecommend")->click();
    // The state keeps the exact 16.5 while the label shows whole seconds, here 16s, so the label
    // must not be read back as the value.
    EXPECT_EQ(lab->state().brief().durationSeconds, 16.5);
    EXPECT_EQ(child<QLabel>(sheet, "briefDurationValue")->text(), QStringLiteral("16s"));
    QTest::keyClicks(child<QLineEdit>(sheet, "briefAudience"), QStringLiteral(" new creators "));
    // The slider works in finer steps than seconds: position 3000 gives a length of 30, a hundred
    // steps to the second.
    child<QSlider>(sheet, "briefDuration")->setValue(3000);
    EXPECT_EQ(lab->state().brief().durationSeconds, 30);

    child<QPushButton>(sheet, "briefLabNext")->click();
    QCoreApplication::processEvents();
    render(screen.get(), QStringLiteral("brief-lab-step3"));
    EXPECT_TRUE(child<QPushButton>(sheet, "briefLabSave")->isVisible());
    EXPECT_FALSE(child<QPushButton>(sheet, "briefLabNext")->isVisible());
    EXPECT_NE(child<QLabel>(sheet, "briefOriginalIdeaCaption"), nullptr);
    child<QPushButton>(sheet, "briefLabSave")->click();
    QCoreApplication::processEvents();
    // From here on the sheet and lab pointers must not be used, since the screen has let go of the
    // sheet.
    EXPECT_EQ(screen->briefSheet(), nullptr) << "a saved brief closes the sheet";
    const auto saved = store.brief(QStringLiteral("dashboard"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->targetAudience, QStringLiteral(" new creators ")) << "typed text is stored as typed";
    EXPECT_EQ(saved->rawIdea, QStringLiteral("A TikTok comedy\nin two lines"));
    EXPECT_EQ(saved->platform, BriefPlatform::tiktok);
    EXPECT_EQ(activity.entries().size(), 1);
}

TEST_F(CreatorOSScreen, ABriefThatCannotBeWrittenKeepsTheSheetOpenAndSaysWhy)
{
    CreatorBrief initial;
    // A length that is not a number is what makes the save fail. It also has no seconds to show,
    // so the details step displays a dash.
    initial.durationSeconds = std::numeric_limits<double>::quiet_NaN();
    int saves = 0;
    int closes = 0;
    // The sheet is built directly, without a screen, so that the save and close callbacks can be
    // counted separately. Both must stay at zero after the failed save, and no activity entry may
    // be logged.
    ORYNBriefLabSheet sheet(
        QStringLiteral("dashboard"), initial, store, [&](const CreatorBrief&) { ++saves; }, [&] { ++closes; });
    sheet.show();
    child<QPushButton>(&sheet, "briefLabNext")->click();
    EXPECT_EQ(child<QLabel>(&sheet, "briefDurationValue")->text(), QString::fromUtf8("—"));
    child<QPushButton>(&sheet, "briefLabNext")->click();
    child<QPushButton>(&sheet, "briefLabSave")->click();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(child<QLabel>(&sheet, "briefLabError")->text().startsWith(QStringLiteral("Brief not saved: ")));
    EXPECT_TRUE(activity.entries().isEmpty());
    render(&sheet, QStringLiteral("brief-lab-not-saved"));
}

} // namespace
} // namespace oryn
