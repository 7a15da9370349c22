/*
 * Drives the editor window's rules through a real session and reads the outcome from the store,
 * the window state, the status message and the undo stack. The layout tests are pure arithmetic on
 * sizes. The others change the selection or load a project first, call a rule or batch handler,
 * then check what moved and what was reported. Some tests load no project on purpose, to pin down
 * what happens without a current timeline.
 */
#include "App/Editor/EditorWindowRules.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/EditorSheetFlags.h"
#include "App/Editor/InspectorBatchHandlers.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/ToolPanelFlags.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Store/StoreFixtures.h"
#include "SessionHandlerFixture.h"

#include <QSet>

#include <limits>

namespace oryn {
namespace {

// Adds project loading and short readers on top of the shared session fixture.
class EditorWindowRulesTest : public test::SessionHandlerTest {
protected:
    // Replaces the whole project with one timeline, T1, and then selects it, since the rules work
    // on the current timeline. Window state is not reset here, so flags set before a second load
    // stay set.
    void load(QList<Clip> storyline, QList<Clip> connectedClips = {}, QList<MediaAsset> assets = {})
    {
        Project p = test::project({test::timeline(QStringLiteral("T1"), storyline, connectedClips)});
        p.mediaAssets = std::move(assets);
        store().setProject(p);
        store().setSelectedTimelineID(QStringLiteral("T1"));
    }
    // Gives an empty string while no status has been posted, so a comparison fails plainly instead
    // of reading through an empty value.
    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
    const EditorWindowState& w() const { return session->windowState(); }
    /// A copy of the current timeline's storyline (never iterate a temporary's member).
    const ClipList storyline() const { return session->store().currentTimeline()->primaryStoryline; }
    // Names run from oldest to newest, so last() is the step made most recently.
    QStringList undoNames() const
    {
        QStringList names;
        for (const auto& step : session->store().undoStack())
            names.append(step->name());
        return names;
    }
};

TEST_F(EditorWindowRulesTest, TheTimelineGetsEverythingRightOfTheSidebarAndAtLeast320)
{
    EditorWindowState state;
    state.sidebarWidth = 224;
    struct Case {
        bool sidebar;
        double total;
        // With the sidebar shown, the width is total - 224 - 1, raised to 320 if smaller: 1200
        // gives 975, 545 gives exactly 320 and 546 gives 321. Hidden, the sidebar takes nothing,
        // so 1200 stays 1200.
        double width;
    } cases[] = {{true, 1200, 975}, {true, 544, 320},    {true, 545, 320},
                 {true, 546, 321},  {false, 1200, 1200}, {false, 100, 320}};
    for (const Case& c : cases) {
        state.showSidebar = c.sidebar;
        EXPECT_EQ(EditorWindowRules::timelinePanelWidth(c.total, state), c.width) << c.total << " " << c.sidebar;
    }
}

TEST(EditorWindowZoneHeights, TheTimelineOpensWithRoomAndIsDraggedWithinItsLimits)
{
    // The expected heights fit four tenths of the main area, at least 356, but leaving 240 for the
    // zones above, and never less than the current height. For 680, 272 is raised to 356. For 500,
    // 356 is cut to 500 - 240 = 260. For 300 only 60 would be left, so the current 220 stays. A
    // zero or NaN area also keeps the current height.
    struct Opening {
        double current, main, height;
    } openings[] = {
        {220, 990, 396}, // 1920x1080: four tenths of the main area
        {220, 680, 356}, // 1366x768: room for the command bar and three lanes
        {220, 500, 260}, // a small window: what the upper zones leave
        {500, 990, 500}, // a taller zone already chosen stays
        {220, 300, 220}, // a tiny window: never smaller than it was
        {220, 0, 220}, // not laid out yet
        {220, std::numeric_limits<double>::quiet_NaN(), 220},
    };
    for (const Opening& c : openings)
        EXPECT_EQ(EditorWindowRules::openingTimelineHeight(c.current, c.main), c.height) << c.current << " " << c.main;

    // Dragging down is positive, so the height is start - down, held between 160 and main - 240.
    // With -900 the 1200 asked for becomes 990 - 240 = 750. When the upper limit falls below 160,
    // as with a main area of 200, the 160 wins. An infinite distance leaves the start height
    // alone.
    struct Drag {
        double start, down, main, height;
    } drags[] = {
        {300, -100, 990, 400}, // up grows it
        {300, 100, 990, 200}, // down shrinks it
        {300, 500, 990, 160}, // never below its rows and a lane
        {300, -900, 990, 750}, // never over the upper zones' minimum
        {300, 0.4, 990, 300}, // whole pixels
        {300, std::numeric_limits<double>::infinity(), 990, 300},
        {300, -50, 200, 160}, // a window too small for both: the timeline's minimum
    };
    for (const Drag& c : drags)
        EXPECT_EQ(EditorWindowRules::draggedTimelineHeight(c.start, c.down, c.main), c.height)
            << c.start << " " << c.down;

    // The zones above are given the larger of 240 and what they ask for: 460 - 240 = 220, but 460
    // - 280 = 180. An infinite request counts as the 240, while a room of zero or NaN leaves the
    // height as it was.
    struct Fit {
        double height, room, upper, fitted;
    } fits[] = {
        {396, 985, 200, 396}, // room enough: kept
        {396, 460, 200, 220}, // opened on 1080p, now 960x540: the zones above keep 240
        {396, 460, 280, 180}, // zones above that need more than 240 get it
        {396, 300, 200, 160}, // never below the timeline's minimum
        {396, 0, 200, 396}, // not laid out yet
        {396, std::numeric_limits<double>::quiet_NaN(), 200, 396},
        {396, 460, std::numeric_limits<double>::infinity(), 220},
    };
    for (const Fit& c : fits)
        EXPECT_EQ(EditorWindowRules::fittedTimelineHeight(c.height, c.room, c.upper), c.fitted)
            << c.height << " " << c.room << " " << c.upper;
}

TEST_F(EditorWindowRulesTest, LeavingFocusedViewerShowsBothSideZonesWhateverTheyWere)
{
    // The inspector is hidden beforehand to show that leaving the focused viewer does not bring
    // back the earlier layout: it opens both zones.
    session->updateWindowState([](EditorWindowState& s) { s.showInspector = false; });
    EditorWindowRules::toggleFocusedViewer(*session);
    EXPECT_TRUE(w().isViewerFocused);
    EXPECT_FALSE(w().showSidebar);
    EXPECT_FALSE(w().showInspector);
    EXPECT_EQ(status(), QStringLiteral("Viewer focused."));
    EditorWindowRules::toggleFocusedViewer(*session);
    EXPECT_FALSE(w().isViewerFocused);
    EXPECT_TRUE(w().showSidebar);
    EXPECT_TRUE(w().showInspector);
    EXPECT_EQ(status(), QStringLiteral("Workspace restored."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::success);
}

TEST_F(EditorWindowRulesTest, TheEmptyStateOverlayNeedsATimelineWithAnEmptyStorylineAndNoMedia)
{
    EXPECT_FALSE(EditorWindowRules::showsEmptyStateOverlay(*session)) << "no current timeline";
    load({}, {test::connected(QStringLiteral("k"), 0, 30, QString())});
    EXPECT_TRUE(EditorWindowRules::showsEmptyStateOverlay(*session)) << "connected clips are not looked at";
    session->updateWindowState([](EditorWindowState& s) { s.emptyStateOverlayDismissed = true; });
    EXPECT_FALSE(EditorWindowRules::showsEmptyStateOverlay(*session));
    // The dismissal must be undone first, or the two checks after it would be false because of the
    // flag and not because of the media or the clip.
    session->updateWindowState([](EditorWindowState& s) { s.emptyStateOverlayDismissed = false; });
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    load({}, {}, {asset});
    EXPECT_FALSE(EditorWindowRules::showsEmptyStateOverlay(*session)) << "a media asset";
    load({test::clip(QStringLiteral("c"), 0, 30)});
    EXPECT_FALSE(EditorWindowRules::showsEmptyStateOverlay(*session)) << "a storyline clip";
}

TEST_F(EditorWindowRulesTest, AnyChromeTextButProOrAuroraIsStudio)
{
    EXPECT_EQ(EditorWindowRules::chromeVariant(QStringLiteral("pro")), ChromeVariant::pro);
    EXPECT_EQ(EditorWindowRules::chromeVariant(QStringLiteral("aurora")), ChromeVariant::aurora);
    // The match is exact and case sensitive, so "Pro" falls back to studio just as an empty string
    // does.
    for (const QString& raw : {QStringLiteral("studio"), QString(), QStringLiteral("Pro"), QStringLiteral("x")})
        EXPECT_EQ(EditorWindowRules::chromeVariant(raw), ChromeVariant::studio) << raw.toStdString();
}

TEST_F(EditorWindowRulesTest, FavouriteTogglesTheSelectedClipBeforeTheBrowserAsset)
{
    EditorWindowRules::toggleFavoriteSelection(*session);
    EXPECT_EQ(status(), QStringLiteral("Select media or a clip first."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_TRUE(w().favoriteIDs.isEmpty());
    // Both a clip and a browser asset are selected here. The set ends up holding c1 alone, so the
    // asset is not marked along with it.
    store().setSelectedClipIDs({QStringLiteral("c1")});
    session->updateWindowState([](EditorWindowState& s) { s.selectedBrowserAssetID = QStringLiteral("a1"); });
    EditorWindowRules::toggleFavoriteSelection(*session);
    EXPECT_EQ(status(), QStringLiteral("Marked favorite."));
    EXPECT_EQ(w().favoriteIDs, QSet<QString>{QStringLiteral("c1")});
    EditorWindowRules::toggleFavoriteSelection(*session);
    EXPECT_EQ(status(), QStringLiteral("Favorite removed."));
    EXPECT_TRUE(w().favoriteIDs.isEmpty());
}

TEST_F(EditorWindowRulesTest, ToolbarAnswers)
{
    EditorWindowRules::openKeywords(*session);
    EXPECT_EQ(w().timelineIndexTab, QStringLiteral("tags"));
    EXPECT_TRUE(w().showTimelineIndex);
    EXPECT_EQ(status(), QStringLiteral("Tags opened in Timeline Index."));
    EditorWindowRules::clearLoop(*session);
    EXPECT_EQ(status(), QStringLiteral("Loop cleared.")) << "also with no loop set";
    EXPECT_FALSE(session->playbackEngine().loopEnabled());
    // Only the lower end is limited: -5 becomes 0, while a million frames is accepted.
    EditorWindowRules::seek(*session, -5);
    EXPECT_EQ(store().playheadFrame(), 0);
    EditorWindowRules::seek(*session, 1'000'000);
    EXPECT_EQ(store().playheadFrame(), 1'000'000) << "no upper limit";
}

TEST_F(EditorWindowRulesTest, TheViewerTimecodeJumpIsLimitedToTheTimeline)
{
    load({test::clip(QStringLiteral("c"), 0, 3000)});
    struct Case {
        const char* text;
        qint64 frame;
    } cases[] = {{"150", 150}, {"2:10", 70}, {"2:45", 3000},  {"0:1:00", 30}, {"0:0:1:5", 35},
                 {"-20", 0},   {"abc", 0},   {"99999", 3000}, {"", 0}};
    for (const Case& c : cases) {
        // Starting from 7, a value no case expects, tells a jump to 0 apart from no jump at all.
        store().seek(7);
        EditorWindowRules::seekToTimecode(*session, QString::fromUtf8(c.text));
        EXPECT_EQ(store().playheadFrame(), c.frame) << c.text;
    }
    store().seek(7);
    // Five fields are too many for a timecode, so the playhead stays at 7, unlike "abc", which
    // sends it to 0.
    EditorWindowRules::seekToTimecode(*session, QStringLiteral("1:2:3:4:5"));
    EXPECT_EQ(store().playheadFrame(), 7);
    EditorWindowRules::seekToTimecode(*session, QStringLiteral("2:10"));
    EXPECT_EQ(status(), QStringLiteral("Jumped to 00:00:02:10."));
    // A label the rate cannot have moves nothing and says why.
    for (const char* text : {"0:01:45", "00:00:75:00", "1:2:3:30"}) {
        store().seek(7);
        EditorWindowRules::seekToTimecode(*session, QString::fromUtf8(text));
        EXPECT_EQ(store().playheadFrame(), 7) << text;
        EXPECT_TRUE(status().startsWith(QString::fromUtf8(text) + QStringLiteral(" is not a timecode"))) << text;
    }
}

TEST_F(EditorWindowRulesTest, BatchDeleteIsOneStepAndRoleAndDisableOneStepPerClip)
{
    load({test::clip(QStringLiteral("a"), 0, 30), test::clip(QStringLiteral("b"), 30, 30),
          test::clip(QStringLiteral("c"), 60, 30), test::clip(QStringLiteral("d"), 90, 30)},
         {test::connected(QStringLiteral("k"), 0, 30, QStringLiteral("a"))});
    // One handler object serves the whole test. It reads the selection when called, so its answers
    // follow each change made through the store.
    InspectorBatchHandlers batch(*session);
    store().setSelectedClipIDs({QStringLiteral("k")});
    EXPECT_FALSE(batch.showsBatchInspector());
    store().setSelectedClipIDs({QStringLiteral("k"), QStringLiteral("b"), QStringLiteral("gone")});
    EXPECT_TRUE(batch.showsBatchInspector());
    // The unknown id is dropped, and storyline clips come before connected ones: b is first
    // although it starts at 30 and k at 0.
    EXPECT_EQ(test::ids(batch.batchClips()), (QList<QString>{QStringLiteral("b"), QStringLiteral("k")}));

    store().setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    batch.handleBatchAssignRole(QStringLiteral("dialogue"));
    EXPECT_EQ(undoNames(), QStringList(4, QStringLiteral("Assign Role: Dialogue")));
    for (const Clip& clip : storyline())
        EXPECT_EQ(clip.details().semanticRole, QStringLiteral("dialogue"));
    // An empty role removes the stored value altogether instead of saving an empty string.
    batch.handleBatchAssignRole(QString());
    for (const Clip& clip : storyline())
        EXPECT_FALSE(clip.details().semanticRole.has_value());
    EXPECT_EQ(undoNames().last(), QStringLiteral("Clear Role"));

    store().setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const qsizetype before = store().undoStack().size();
    batch.handleBatchDisable(true);
    EXPECT_EQ(store().undoStack().size(), before + 3);
    EXPECT_EQ(undoNames().last(), QStringLiteral("Disable Clip"));
    qsizetype disabled = 0;
    for (const Clip& clip : storyline())
        disabled += clip.disabled ? 1 : 0;
    EXPECT_EQ(disabled, 3);
    // Each clip was disabled in its own step, so one undo enables one clip again and leaves two
    // disabled.
    store().undo();
    disabled = 0;
    for (const Clip& clip : storyline())
        disabled += clip.disabled ? 1 : 0;
    EXPECT_EQ(disabled, 2);

    // Counted again after the undo, so that the delete is measured on its own.
    const qsizetype steps = store().undoStack().size();
    batch.handleBatchDelete();
    EXPECT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(undoNames().last(), QStringLiteral("Delete Clip"));
    EXPECT_EQ(store().currentTimeline()->primaryStoryline.size(), 1);
    EXPECT_TRUE(store().selectedClipIDs().isEmpty());
    EXPECT_TRUE(SessionReadouts::selectedClipID(*session).isEmpty());
    // The three deleted clips return together, because the delete was a single step.
    store().undo();
    EXPECT_EQ(store().currentTimeline()->primaryStoryline.size(), 4);
}

TEST_F(EditorWindowRulesTest, BatchHandlersDoNothingWithoutATimeline)
{
    InspectorBatchHandlers batch(*session);
    // Two ids are selected but no project is loaded, so they match no clip. The handlers must add
    // no undo step and leave the selection as it is.
    store().setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(batch.showsBatchInspector());
    batch.handleBatchDelete();
    batch.handleBatchAssignRole(QStringLiteral("music"));
    batch.handleBatchDisable(true);
    EXPECT_TRUE(store().undoStack().isEmpty());
    EXPECT_EQ(store().selectedClipIDs().size(), 2);
}

TEST_F(EditorWindowRulesTest, ANewWindowHasEveryToolPanelAndSheetClosed)
{
    const EditorWindowState fresh;
    EXPECT_TRUE(fresh.openToolPanels.isEmpty());
    // Every tool panel the registry hosts is a flag of the window, once, however
    // many panels there are.
    QSet<QString> flags;
    for (const std::string_view name : ToolPanelFlags::names()) {
        // A string view need not end in a null character, so its length is passed along.
        const QString flag = QString::fromLatin1(name.data(), qsizetype(name.size()));
        EXPECT_FALSE(flags.contains(flag)) << "twice: " << name;
        flags.insert(flag);
    }
    qsizetype hostedToolPanels = 0;
    for (const FloatingPanelRow& row : PanelRegistry::shared().hostRows())
        if (row.kind == PanelDescriptor::Kind::toolPanel) {
            ++hostedToolPanels;
            EXPECT_TRUE(flags.contains(QString::fromLatin1(row.flag.data(), qsizetype(row.flag.size())))) << row.flag;
        }
    // Names are unique and each hosted panel was found among them, so equal counts also catch a
    // flag that no hosted panel uses.
    EXPECT_EQ(flags.size(), hostedToolPanels);
    // Two empty lists would pass the checks above, so at least one panel is required.
    EXPECT_GT(hostedToolPanels, 0);
    for (const auto& sheet : EditorSheetFlags::all())
        EXPECT_FALSE(fresh.*(sheet.flag)) << sheet.name;
    EXPECT_EQ(EditorSheetFlags::flagNamed(QStringLiteral("showSaveVersionSheet")),
              std::optional(&EditorWindowState::showSaveVersionSheet));
    // A name that is not in the sheet table gives an empty optional, not a default flag.
    EXPECT_FALSE(EditorSheetFlags::flagNamed(QStringLiteral("showSilencePanel")).has_value());
}

} // namespace
} // namespace oryn
