/*
 * Drives a floating panel host over a 1000 x 760 body and checks which panels it shows, where, in
 * what look and with what animation. Panels go into the registry as factories first, then the host
 * is built, then flags or commands open and close panels while the host follows the session. Time
 * comes from the fixture's scheduler, so a transition moves only when a test advances it or
 * settles. Tests therefore look at a half-finished animation before settling and at final geometry
 * or destroyed panels after it. Several tests also write PNG pictures, which are not compared with
 * anything.
 */
#include "App/Editor/UI/FloatingPanels/FloatingPanelHost.h"

#include "../../SessionHandlerFixture.h"
#include "App/Editor/FloatingPanels/FloatingPanelCommands.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/KitMotion.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/FloatingPanelFrame.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <iostream>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using P = FloatingPanelRow::Presentation;

// A stand-in panel of a known size that says when it goes.
class TestPanel : public QWidget {
public:
    TestPanel(QSize size, const QColor& colour)
        : m_size(size)
    {
        // A plain child widget does not fill its own background, so without this the colour would
        // not show.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, colour);
        setPalette(pal);
    }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

// Compares seven fields one by one. A field added to the look later goes unnoticed by these tests
// until it is added here too.
bool sameLook(const FloatingPanelLook& a, const FloatingPanelLook& b)
{
    return a.width == b.width && a.height == b.height && a.maxWidth == b.maxWidth && a.fillsArea == b.fillsArea
        && a.shadow == b.shadow && a.transition == b.transition && a.zIndex == b.zIndex;
}

// The editor body as the window lays it out: the main area, with the host over it, on
// a screen that shows all of it.
class FloatingPanelHostTest : public SessionHandlerTest {
protected:
    // Builds the body but no host, so a test can still register panels and change the project
    // before calling makeHost().
    FloatingPanelHostTest()
    {
        store().setProject(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 60), clip(u"c2"_s, 60, 60)})}));
        body = std::make_unique<QWidget>();
        body->resize(1000, 760);
        body->setAutoFillBackground(true);
        QPalette pal = body->palette();
        pal.setColor(QPalette::Window, ZODColor::bgDeep());
        body->setPalette(pal);
        auto* layout = new QVBoxLayout(body.get());
        // Without margins the main area is exactly as high as the body, 760, which is what the
        // tests compare to show that panels take no room from it.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        mainArea = new TestPanel(QSize(100, 100), ZODColor::bgPanel());
        mainArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(mainArea);
    }

    // Call it after the panels are registered and once per test. The pointer is kept for the
    // test's use only, and nothing in the fixture deletes it.
    void makeHost()
    {
        host = new FloatingPanelHost(*session, registry, body.get(), scheduler);
        // The area is worked out at the time of each call, not stored, so after a test resizes the
        // body to 600 x 500 the host is told the new size.
        host->setScreenArea([this] { return QRect(body->mapToGlobal(QPoint(0, 0)), body->size()); });
        body->show();
        settle();
    }
    // Registers a factory, not a panel: nothing is built until the host asks for one. Each build
    // adds one to built, so the count tells a rebuilt panel from one that was kept.
    void registerStandIn(const QString& flag, QSize size = QSize(300, 320))
    {
        registry.registerPanel(flag, [this, size](const FloatingPanelBuild&) -> QWidget* {
            ++built;
            return new TestPanel(size, QColor(200, 60, 60));
        });
    }
    // Sets the flag directly, with no animation, and settles. It goes around the commands' opening
    // rules, so a panel whose command needs a selected clip opens here without one.
    void open(const QString& flag, bool on = true)
    {
        FloatingPanelFlags::setOpen(*session, flag, on, std::nullopt);
        settle();
    }
    // Brings the host to rest. The order matters: posted changes are delivered first so that
    // transitions have begun, then the clock runs past their end, and only then are the panels
    // that finished leaving deleted.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        body->layout()->activate();
        scheduler.advance(2000); // every transition has settled
        // With no event loop running, a plain sendPostedEvents() leaves deleteLater() requests
        // queued. They have to be asked for by type, or closed panels would outlive the settle.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before body, so it is destroyed after it and outlasts the widgets built from its
    // factories.
    FloatingPanelRegistry registry;
    std::unique_ptr<QWidget> body;
    // Owned by body, whose layout takes it as a child.
    QWidget* mainArea = nullptr;
    FloatingPanelHost* host = nullptr;
    int built = 0;
};

// The panel is registered but its flag is not set, so registration alone must not show anything. A
// hidden host receives no mouse events, which leaves the main area clickable.
TEST_F(FloatingPanelHostTest, WithNothingOpenTheHostTakesNoRoomAndNoClicks)
{
    registerStandIn(u"showEQPanel"_s);
    makeHost();
    EXPECT_TRUE(host->entries().isEmpty());
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(mainArea->height(), body->height());
}

TEST_F(FloatingPanelHostTest, EachPresentationGetsItsFrameShadowAndTransition)
{
    struct Case {
        const char* flag;
        P presentation;
        QSize expectedSize; // (0, 0): the whole host
        PanelTransition::Kind transition;
        bool shadow;
    };
    const QSize content(300, 320);
    const Case cases[] = {
        {"showEQPanel", P::standard, QSize(480, 320), PanelTransition::Kind::scaleAndFade, true},
        {"showVideoScopesPanel", P::strongShadow, QSize(480, 340), PanelTransition::Kind::scaleAndFade, true},
        {"showChromaKeyPanel", P::unshadowedFrame, QSize(320, 320), PanelTransition::Kind::scaleAndFade, false},
        {"showColorCurvesPanel", P::composite, QSize(380, 320), PanelTransition::Kind::scaleAndFade, true},
        {"showStemsExporter", P::bare, content, PanelTransition::Kind::scaleAndFade, false},
        {"showSmartDialoguePanel", P::fullArea, QSize(0, 0), PanelTransition::Kind::fade, false},
        {"showAudioRoleMixer", P::slideIn, QSize(380, 320), PanelTransition::Kind::moveAndFade, false},
        {"showBeatSyncPanel", P::slideIn, content, PanelTransition::Kind::moveAndFade, false},
        {"showGotoTimecodeHUD", P::popFromTop, content, PanelTransition::Kind::scaleAndFade, false},
    };
    for (const Case& c : cases)
        registerStandIn(QString::fromLatin1(c.flag), content);
    makeHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        const FloatingPanelRow& row = *FloatingPanelTable::find(QString::fromLatin1(c.flag));
        // Stops the case if the table has moved the flag to another presentation, since the
        // expectations below would then describe the wrong one.
        ASSERT_EQ(row.presentation, c.presentation);
        open(QString::fromLatin1(c.flag));
        FloatingPanelFrame* frame = host->entry(QString::fromLatin1(c.flag));
        ASSERT_NE(frame, nullptr);
        // This only shows that the frame uses what lookFor() returns. The checks after it compare
        // with values written in the case, so a wrong lookFor() is noticed too.
        EXPECT_TRUE(sameLook(frame->look(), FloatingPanelHost::lookFor(row)));
        EXPECT_EQ(frame->look().transition.kind, c.transition);
        EXPECT_EQ(frame->look().shadow.has_value(), c.shadow);
        EXPECT_EQ(frame->zIndex(), row.zIndex);
        if (c.expectedSize.isEmpty()) {
            EXPECT_EQ(frame->geometry(), host->rect());
        } else {
            EXPECT_EQ(frame->size(), c.expectedSize);
            EXPECT_TRUE(host->rect().contains(frame->geometry()));
            // QRect::center() rounds to whole points, so a correctly centred frame may be one
            // point off when one size is odd and the other even.
            EXPECT_NEAR(frame->geometry().center().x(), host->rect().center().x(), 1) << "alone, it is centred across";
            // In a host 760 high the middle is 380. A centred 320-point panel would have its top
            // at 220 and fail, while one resting near the bottom starts at up to 440.
            if (c.transition == PanelTransition::Kind::moveAndFade)
                EXPECT_GT(frame->geometry().top(), host->height() / 2) << "a sliding panel sits at the bottom";
            else if (row.presentation == P::popFromTop)
                EXPECT_LT(frame->geometry().bottom(), host->height() / 2) << "one that pops from the top hangs there";
            else
                EXPECT_NEAR(frame->geometry().center().y(), host->rect().center().y(), 1) << "alone, it is centred";
        }
        EXPECT_EQ(mainArea->height(), body->height()) << "panels float over the main area";
        // The shadow flag in the case only says that there is one; this tells the strong shadow
        // from the ordinary one.
        if (row.presentation == P::strongShadow) {
            EXPECT_EQ(frame->look().shadow, ShadowSpec::panelStrong());
        }
        // Both values are particular to this presentation: it grows from 0.92 of its size,
        // anchored at the middle of its top edge, so it seems to hang from there.
        if (row.presentation == P::popFromTop) {
            EXPECT_DOUBLE_EQ(frame->look().transition.scaleFrom, 0.92);
            EXPECT_EQ(frame->look().transition.anchor, QPointF(0.5, 0));
        }
        // Each panel must be gone before the next opens. With another still open, the next would
        // step aside from it and the centring checks would fail.
        open(QString::fromLatin1(c.flag), false);
        EXPECT_EQ(host->entry(QString::fromLatin1(c.flag)), nullptr);
    }
}

// With a 1000 x 760 area the EQ panel opens centred at (260, 220) and the compressor one step on
// at (288, 248). After the EQ panel is closed and opened again it lands at (316, 276), a step from
// the compressor and not at its old place.
TEST_F(FloatingPanelHostTest, OpenPanelsCascadeOverTheMainAreaFromTheLastOpened)
{
    registerStandIn(u"showEQPanel"_s); // 480 x 320
    registerStandIn(u"showCompressorPanel"_s); // 360 x 380
    makeHost();
    open(u"showEQPanel"_s);
    open(u"showCompressorPanel"_s);
    FloatingPanelFrame* eq = host->entry(u"showEQPanel"_s);
    FloatingPanelFrame* compressor = host->entry(u"showCompressorPanel"_s);
    ASSERT_TRUE(eq && compressor);
    // The compressor was opened second yet is listed first: entries() follows the host's list,
    // while positions follow the order of opening.
    EXPECT_EQ(host->entries(), (QList<FloatingPanelFrame*>{compressor, eq})) << "host order";
    EXPECT_EQ(compressor->geometry().topLeft(), eq->geometry().topLeft() + QPoint(28, 28)) << "opening order";
    EXPECT_EQ(mainArea->height(), 760);
    // Clicks reach the main area away from the panels and their shadows.
    EXPECT_TRUE(host->mask().contains(eq->geometry().center()));
    EXPECT_FALSE(host->mask().contains(QPoint(5, 5)));
    // Closing the first leaves the second where it is; a third cascades from the second.
    const QRect second = compressor->geometry();
    open(u"showEQPanel"_s, false);
    EXPECT_EQ(compressor->geometry(), second);
    open(u"showEQPanel"_s);
    EXPECT_EQ(host->entry(u"showEQPanel"_s)->geometry().topLeft(), second.topLeft() + QPoint(28, 28));
    // A smaller window keeps them inside.
    body->resize(600, 500);
    // Both panels now reach past the new edges: the EQ panel would end at 316 + 480 = 796 across a
    // width of 600. Each is smaller than 600 x 500, so the host can and must move both back
    // inside.
    settle();
    for (FloatingPanelFrame* frame : host->entries())
        EXPECT_TRUE(host->rect().contains(frame->geometry())) << frame->objectName().toStdString();
}

TEST_F(FloatingPanelHostTest, HigherZIndexDrawsOnTopAndEqualOnesInListOrder)
{
    for (const char* flag :
         {"showStemsExporter", "showColorFingerprintPanel", "showMediaGenerationPanel", "showPacingCoachPanel"})
        registerStandIn(QString::fromLatin1(flag), QSize(200, 40));
    makeHost();
    // Opened in an order that differs from both the list and the z order.
    for (const char* flag :
         {"showColorFingerprintPanel", "showStemsExporter", "showMediaGenerationPanel", "showPacingCoachPanel"})
        open(QString::fromLatin1(flag));
    QStringList drawing; // back to front
    // Qt keeps sibling widgets in its child list in stacking order, the last one on top, so
    // walking the children gives the drawing order without rendering anything.
    for (QObject* child : host->children()) {
        if (auto* frame = qobject_cast<FloatingPanelFrame*>(child))
            drawing.append(frame->objectName());
    }
    // Back to front: lower z-indexes first, equal ones in the host's list order.
    QList<const FloatingPanelRow*> rows;
    for (const QString& flag : drawing)
        rows.append(FloatingPanelTable::find(flag));
    // Fewer than four would mean a panel did not open, and the pairwise check below could pass on
    // what is left.
    ASSERT_EQ(rows.size(), 4);
    // Comparing neighbours is enough: if each row comes strictly before the next by z-index and
    // then by list order, the whole sequence is sorted.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        ASSERT_NE(rows.at(i), nullptr);
        EXPECT_TRUE(rows.at(i - 1)->zIndex < rows.at(i)->zIndex
                    || (rows.at(i - 1)->zIndex == rows.at(i)->zIndex && rows.at(i - 1)->order < rows.at(i)->order))
            << drawing.join(u", "_s).toStdString();
    }
    // The four differ in z-index or order, so the check above fixes one drawing order.
    EXPECT_EQ(drawing.first(), u"showStemsExporter"_s);
}

// The flag belongs to the session and the entry to the host. Setting a flag for which there is no
// factory must leave the flag set and simply give no entry.
TEST_F(FloatingPanelHostTest, AnUnregisteredPanelShowsNothingWhileItsFlagIsSet)
{
    makeHost();
    open(u"showEQPanel"_s);
    EXPECT_TRUE(FloatingPanelFlags::isOpen(*session, u"showEQPanel"_s));
    EXPECT_EQ(host->entry(u"showEQPanel"_s), nullptr);
    EXPECT_EQ(built, 0);
}

// These two panels need more than their flag: one a pending AI draft, the other a chosen browser
// asset. Both flags stay set throughout, so each appearance and disappearance comes from the
// second condition alone.
TEST_F(FloatingPanelHostTest, SecondConditionsAddAndRemoveTheEntryWithoutTouchingTheFlag)
{
    registerStandIn(u"showAIDraftReviewPanel"_s);
    registerStandIn(u"showThreePointEdit"_s);
    Project p = *store().project();
    MediaAsset asset;
    asset.id = u"A1"_s;
    p.mediaAssets.append(asset);
    store().setProject(p);
    makeHost();
    open(u"showAIDraftReviewPanel"_s);
    open(u"showThreePointEdit"_s);
    EXPECT_TRUE(host->entries().isEmpty());

    // No flag is touched here, so the host has to react to the analysis results and the window
    // state by itself.
    store().analysis().setPendingAIDraft(AIEditPlan{});
    session->updateWindowState([](EditorWindowState& s) { s.selectedBrowserAssetID = u"A1"_s; });
    settle();
    EXPECT_NE(host->entry(u"showAIDraftReviewPanel"_s), nullptr);
    EXPECT_NE(host->entry(u"showThreePointEdit"_s), nullptr);

    store().analysis().setPendingAIDraft(std::nullopt);
    session->updateWindowState([](EditorWindowState& s) { s.selectedBrowserAssetID.clear(); });
    settle();
    EXPECT_TRUE(host->entries().isEmpty());
    EXPECT_TRUE(FloatingPanelFlags::isOpen(*session, u"showAIDraftReviewPanel"_s));
    EXPECT_TRUE(FloatingPanelFlags::isOpen(*session, u"showThreePointEdit"_s));
}

// Uses the command and not open(), because open() passes no animation and settles at once, which
// would hide the stages checked here.
TEST_F(FloatingPanelHostTest, TheCommandAnimatesInAndOutAndAReopenedPanelStartsAfresh)
{
    registerStandIn(u"showStemsExporter"_s);
    makeHost();
    const FloatingPanelRow& row = *FloatingPanelTable::find(u"showStemsExporter"_s);

    FloatingPanelCommands::run(*session, row);
    // Nothing is settled after the command, so the entry must already exist when run() returns,
    // with its entrance still to play.
    FloatingPanelFrame* frame = host->entry(u"showStemsExporter"_s);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isAnimating());
    // Part of the way in: opacity is strictly between its ends and the scale has left its starting
    // value of 0.9.
    scheduler.advance(80);
    const PanelTransition::Look entering = frame->currentLook();
    EXPECT_GT(entering.opacity, 0.0);
    EXPECT_LT(entering.opacity, 1.0);
    EXPECT_GT(entering.scale, 0.9);
    scheduler.advance(2000);
    EXPECT_FALSE(frame->isAnimating());
    EXPECT_DOUBLE_EQ(frame->progress(), 1.0);
    // A QPointer turns null when its widget is deleted, which is how the test later tells a
    // destroyed panel from a hidden one.
    QPointer<QWidget> firstPanel = frame->content();

    FloatingPanelCommands::run(*session, row); // closes
    EXPECT_EQ(host->entry(u"showStemsExporter"_s), frame) << "still there while it leaves";
    EXPECT_TRUE(frame->isAnimating());
    settle();
    EXPECT_EQ(host->entry(u"showStemsExporter"_s), nullptr);
    EXPECT_TRUE(firstPanel.isNull()) << "the panel and what it owns are gone";

    FloatingPanelCommands::run(*session, row);
    settle();
    ASSERT_NE(host->entry(u"showStemsExporter"_s), nullptr);
    EXPECT_NE(host->entry(u"showStemsExporter"_s)->content(), firstPanel.data());
    // Two runs of the factory: reopening built a second panel and did not bring the first one
    // back.
    EXPECT_EQ(built, 2);
}

// Each opening rule through the host: whether the entry appears, and the animation
// its insertion plays (the row's curve, seen through where the transition is after
// 100 ms).
TEST_F(FloatingPanelHostTest, EachOpeningRuleShowsTheEntryInItsAnimation)
{
    struct Case {
        const char* flag;
        bool selectClip;
        bool copied;
        bool shown;
        // Empty exactly in the cases that are not shown, as there is then no entry whose progress
        // could be compared.
        std::optional<KitAnimation> animation;
    };
    const Case cases[] = {
        {"showStemsExporter", false, false, true, KitAnimation::panelToggle()},
        {"showEQPanel", false, false, false, std::nullopt}, // refused without a clip
        {"showEQPanel", true, false, true, KitAnimation::panelToggle()},
        {"showSmartDialoguePanel", false, false, true, KitAnimation::easeInOut(0.2)},
        {"showAudioRoleMixer", false, false, true, KitAnimation::standard()},
        {"showGotoTimecodeHUD", false, false, true, KitAnimation::spring(0.25, 0.825)},
        {"showPasteAttributesSheet", false, false, false, std::nullopt},
        {"showPasteAttributesSheet", false, true, true, KitAnimation::panelToggle()},
        {"showSilencePanel", true, true, false, std::nullopt}, // no command of its own
    };
    // Flags that appear in two cases are registered twice. The factories are alike, so it does not
    // matter which one is used.
    for (const Case& c : cases)
        registerStandIn(QString::fromLatin1(c.flag));
    makeHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + (c.selectClip ? " with a clip" : "") + (c.copied ? " copied" : ""));
        const QString flag = QString::fromLatin1(c.flag);
        // Set for every case, also to nothing, so a selection made for one case does not satisfy
        // the rule of the next.
        session->store().setSelectedClipIDs(c.selectClip ? QSet<QString>{u"c1"_s} : QSet<QString>{});
        FloatingPanelCommandHooks hooks;
        hooks.hasCopiedAttributes = [&] { return c.copied; };
        FloatingPanelCommands::run(*session, *FloatingPanelTable::find(flag), hooks);
        FloatingPanelFrame* frame = host->entry(flag);
        // Has to stop the case on a mismatch: the animation read below exists only where an entry
        // is expected.
        ASSERT_EQ(frame != nullptr, c.shown);
        if (frame) {
            // Seconds here, milliseconds on the scheduler: 0.1 is the same moment as the advance
            // by 100. For easeInOut(0.2) that is halfway through its time. The narrow tolerance
            // below makes a different curve fail even if it ends in the same place.
            const double expected = KitMotion(0, 1, 0, *c.animation).valueAt(0.1);
            EXPECT_TRUE(frame->isAnimating());
            scheduler.advance(100);
            EXPECT_NEAR(frame->progress(), expected, 1e-9);
        }
        // Also run for refused commands, where the flag is already off. It clears the entry before
        // a later case opens the same flag again.
        open(flag, false);
    }
}

TEST_F(FloatingPanelHostTest, APanelClosesItselfThroughItsBuildsClosingStep)
{
    // Receives the closing step handed to the factory, so the test can call it as a button inside
    // the panel would.
    std::function<void()> close;
    registry.registerPanel(u"showEQPanel"_s, [&](const FloatingPanelBuild& build) -> QWidget* {
        close = build.close;
        return new TestPanel(QSize(100, 100), Qt::red);
    });
    makeHost();
    open(u"showEQPanel"_s);
    ASSERT_TRUE(close);
    close();
    EXPECT_FALSE(FloatingPanelFlags::isOpen(*session, u"showEQPanel"_s));
    // The flag goes off at once but the frame stays while it animates out, even though this panel
    // was opened without an animation.
    ASSERT_NE(host->entry(u"showEQPanel"_s), nullptr);
    EXPECT_TRUE(host->entry(u"showEQPanel"_s)->isAnimating()) << "closing runs in the default animation";
    settle();
    EXPECT_EQ(host->entry(u"showEQPanel"_s), nullptr);
}

// "Open Variable Speed Editor…" replaces the retiming panel by the speed ramp panel.
TEST_F(FloatingPanelHostTest, TheRetimingPanelHandsOverToTheVariableSpeedEditor)
{
    LandedFloatingPanels::registerAll(registry);
    makeHost();
    open(u"showVideoRetimingPanel"_s);
    ASSERT_NE(host->entry(u"showVideoRetimingPanel"_s), nullptr);
    auto* button = host->entry(u"showVideoRetimingPanel"_s)->findChild<QPushButton*>(u"openSpeedRamp"_s);
    ASSERT_NE(button, nullptr);
    // click() does nothing on a disabled button, so without this check a disabled one would look
    // like a failed handover.
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // Checked before settling: both flags must change within the click itself, while the frames
    // catch up afterwards.
    EXPECT_FALSE(FloatingPanelFlags::isOpen(*session, u"showVideoRetimingPanel"_s));
    EXPECT_TRUE(FloatingPanelFlags::isOpen(*session, u"showClipSpeedRampPanel"_s));
    settle();
    EXPECT_EQ(host->entry(u"showVideoRetimingPanel"_s), nullptr);
    EXPECT_NE(host->entry(u"showClipSpeedRampPanel"_s), nullptr);
    const QString outDir = buildDir() + u"/ui-floating-panels"_s;
    QDir().mkpath(outDir);
    // QString::number() writes 1.0 as "1", so the files end in @1x.png and @2x.png.
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(
            body.get(), outDir + u"/retiming-to-speed-ramp@"_s + QString::number(ratio) + u"x.png"_s, ratio,
            ZODColor::bgDeep()));
}

// Coverage in the CI output: which hosted panels have no factory yet.
TEST_F(FloatingPanelHostTest, LandedPanelsAreRegisteredAndTheRestAreListed)
{
    LandedFloatingPanels::registerAll(registry);
    const QStringList missing = registry.unregisteredFlags();
    std::cout << "Hosted panels registered: " << registry.registeredCount() << " of "
              << FloatingPanelTable::rows().size() << "\nHosted panels not yet registered (" << missing.size()
              << "): " << missing.join(u", "_s).toStdString() << std::endl;
    // Each row counts once, as registered or as missing. How many are missing does not fail the
    // test; they are only printed.
    EXPECT_EQ(registry.registeredCount() + missing.size(), qsizetype(FloatingPanelTable::rows().size()));
    // A browser asset is chosen, so panels shown only with one show too.
    Project p = *store().project();
    MediaAsset asset;
    asset.id = u"A1"_s;
    asset.name = u"Harbour"_s;
    asset.durationFrames = 300;
    p.mediaAssets.append(asset);
    store().setProject(p);
    session->updateWindowState([](EditorWindowState& s) { s.selectedBrowserAssetID = u"A1"_s; });
    // And an AI draft is pending, so its review shows too.
    AIEditPlan draft;
    draft.id = u"D"_s;
    draft.title = u"Draft"_s;
    draft.operations = {AddMarkerOperation{u"1"_s, 10, u"Marker"_s, {}}};
    store().analysis().setPendingAIDraft(draft);
    makeHost();
    // Every registered panel builds and shows in its place.
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        const QString flag = FloatingPanelTable::flagName(row);
        if (!registry.isRegistered(flag))
            continue;
        SCOPED_TRACE(row.flag);
        // No clip is selected in this test. Setting the flag directly still opens panels whose
        // command would refuse without one.
        open(flag);
        FloatingPanelFrame* frame = host->entry(flag);
        ASSERT_NE(frame, nullptr);
        // A row that gives both measures fixes the frame's size. A zero in either leaves it to the
        // look: the whole host for a full-area panel, otherwise the size the frame itself asks
        // for.
        if (row.width && row.height) {
            EXPECT_EQ(frame->size(), QSize(row.width, row.height));
        } else if (frame->look().fillsArea) {
            EXPECT_EQ(frame->geometry(), host->rect()) << "a full-area panel covers the host";
        } else {
            EXPECT_EQ(frame->size(), frame->sizeHint()) << "a bare panel takes its own size";
        }
        const QString outDir = buildDir() + u"/ui-floating-panels"_s;
        QDir().mkpath(outDir);
        EXPECT_TRUE(
            WidgetSnapshot::savePng(body.get(), outDir + u"/landed-"_s + flag + u"@1x.png"_s, 1.0, ZODColor::bgDeep()));
        open(flag, false);
    }
}

// Renders the host with real panels in every presentation, at 1x and 2x, for review.
TEST_F(FloatingPanelHostTest, RendersRealPanelsInEveryPresentation)
{
    // A second, untouched registry to build from. The factories below refer to it by reference, so
    // they may run only while this test's body does.
    FloatingPanelRegistry landed;
    LandedFloatingPanels::registerAll(landed);
    // Builds the tempo map panel under another row's flag, so it appears in that row's
    // presentation. Passing on the closing step keeps it closing the row that was opened, not its
    // own.
    const FloatingPanelRegistry::Factory tempo = [&](const FloatingPanelBuild& b) {
        return landed.build(FloatingPanelBuild{b.session, u"showTempoMapPanel"_s, b.close});
    };
    const FloatingPanelRegistry::Factory gain = [&](const FloatingPanelBuild& b) {
        return landed.build(FloatingPanelBuild{b.session, u"showGainStagingPanel"_s, b.close});
    };
    struct Case {
        const char* name;
        const char* flag;
        FloatingPanelRegistry::Factory factory;
    };
    const Case cases[] = {
        {"standard", "showGainStagingPanel", {}},           {"strong-shadow", "showVideoScopesPanel", tempo},
        {"unshadowed-frame", "showVideoScalerPanel", gain}, {"bare", "showEffectsBrowser", tempo},
        {"full-area", "showSmartDialoguePanel", tempo},     {"slide-in", "showAudioRoleMixer", gain},
        {"pop-from-top", "showGotoTimecodeHUD", tempo},     {"two-stacked", "showTimecodeGenPanel", {}},
    };
    // The shipped panels go in first so that the borrowed factories replace them. In the other
    // order registerAll() would put the shipped ones back.
    LandedFloatingPanels::registerAll(registry);
    for (const Case& c : cases) {
        // An empty factory in the case means the flag keeps its own panel.
        if (c.factory)
            registry.registerPanel(QString::fromLatin1(c.flag), c.factory);
    }
    makeHost();
    const QString outDir = buildDir() + u"/ui-floating-panels"_s;
    QDir().mkpath(outDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString flag = QString::fromLatin1(c.flag);
        open(flag);
        if (QString::fromLatin1(c.name) == u"two-stacked"_s)
            open(u"showAudioMeterPanel"_s);
        ASSERT_NE(host->entry(flag), nullptr);
        for (const qreal ratio : {1.0, 2.0}) {
            const QString path =
                outDir + u'/' + QString::fromLatin1(c.name) + u"@"_s + QString::number(ratio) + u"x.png"_s;
            EXPECT_TRUE(WidgetSnapshot::savePng(body.get(), path, ratio, ZODColor::bgDeep()));
        }
        open(flag, false);
        // Only the stacked case opened the meter; for the others its flag is already off and this
        // changes nothing.
        open(u"showAudioMeterPanel"_s, false);
    }
    // Two entries caught half-way in: scaling up from 0.9 and sliding up from the bottom.
    for (const char* flag : {"showGainStagingPanel", "showAudioRoleMixer"}) {
        // The command supplies the animation, and stopping 70 ms in without settling catches the
        // panel on its way. The picture then shows the transition, not the final place.
        FloatingPanelCommands::run(*session, *FloatingPanelTable::find(QString::fromLatin1(flag)));
        scheduler.advance(70);
        FloatingPanelFrame* frame = host->entry(QString::fromLatin1(flag));
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isAnimating());
        const QString path = outDir + u"/entering-"_s + QString::fromLatin1(flag) + u"@2x.png"_s;
        EXPECT_TRUE(WidgetSnapshot::savePng(body.get(), path, 2.0, ZODColor::bgDeep()));
        open(QString::fromLatin1(flag), false);
    }
}

} // namespace
} // namespace oryn::test
