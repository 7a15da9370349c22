/*
 * Drives the browser's template, rating and keyword handlers against a live session and checks
 * what they leave in the store, the window state and the status banner. A test first puts a small
 * project into the store, moves the playhead if the handler depends on it, calls the handler, then
 * reads the results back through the store and the session. Template insertions are expected to be
 * undoable in one step, while ratings and keywords change the project without touching the undo
 * stack. The banner outlives a handler call, so tests that expect silence, or the same message
 * twice, dismiss it first.
 */
#include "App/Editor/BrowserTemplateHandlers.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Media/Browser/TitleTemplateLook.h"
#include "SessionHandlerFixture.h"

namespace oryn {
namespace {

using Kind = ORYNBrowserTemplateKind;

class BrowserTemplateHandlersTest : public test::SessionHandlerTest {
protected:
    // Bound to the fixture's session when the test object is constructed, so the base class must
    // have created the session by then; creating it in SetUp() would be too late.
    BrowserTemplateHandlers handlers{*session};

    /// A timeline at `rate` whose storyline clips end at the given frames, and one asset "m1".
    void openTimeline(QList<qint64> ends, double rate = 25)
    {
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.frameRate = rate;
        // Each clip starts where the one before it ended, so the storyline has no gaps and `ends`
        // must ascend. {100, 200} gives c0 over frames 0 to 100 and c1 over 100 to 200, both 100
        // frames long; an empty list gives an empty storyline.
        qint64 start = 0;
        for (qsizetype i = 0; i < ends.size(); ++i) {
            Clip c;
            c.id = QStringLiteral("c%1").arg(i);
            c.timelineStartFrame = start;
            c.durationFrames = ends[i] - start;
            c.sourceOutFrame = c.durationFrames;
            timeline.primaryStoryline.append(c);
            start = ends[i];
        }
        Project project;
        project.id = QStringLiteral("p1");
        project.timelines = {timeline};
        MediaAsset asset;
        asset.id = QStringLiteral("m1");
        asset.name = QStringLiteral("Beach.mov");
        project.mediaAssets = {asset};
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    // Looks the asset up in the store on each call, so a check made after a handler call sees the
    // changed asset. It needs a project with at least one asset, so call openTimeline() first.
    const MediaAsset& asset() const { return session->store().project()->mediaAssets.first(); }
    // Gives an empty string when no banner is showing, so tests that expect silence check
    // workspaceStatus() itself instead.
    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
    std::optional<WorkspaceActionTone> tone() const
    {
        return session->workspaceStatus() ? std::optional(session->workspaceStatus()->tone) : std::nullopt;
    }
};

// The clip is chosen by the distance from the playhead to each clip's end: at 151 the ends 100 and
// 200 are 51 and 49 frames away, so the second clip wins, while at 150 both are 50 away. The
// transition lasts one second in whole frames, rounded down: 29.97 gives 29, and 0.5 would give 0
// but is raised to 1.
TEST_F(BrowserTemplateHandlersTest, ATransitionTemplateGoesOnTheStorylineClipEndingNearestThePlayhead)
{
    struct Case {
        QList<qint64> ends;
        double rate;
        qint64 playhead;
        QString name;
        qsizetype clip;
        qint64 frames;
        QString type; ///< the drawn transition the template stands for
    } cases[] = {
        {{100, 200}, 25, 95, "Cross Dissolve", 0, 25, "crossfade"},
        {{100, 200}, 29.97, 95, "Cross Dissolve", 0, 29, "crossfade"},
        {{100, 200}, 25, 150, "Band Slide", 0, 25, "band_wipe"}, // half-way: the earlier clip wins
        {{100, 200}, 25, 151, "Wipe Left", 1, 25, "wipe_left"},
        {{100, 200}, 25, 5000, "Star", 1, 25, "star_iris"}, // any distance is accepted
        {{100, 200}, 0.5, 0, "Clock", 0, 1, "clock_wipe"}, // at least one frame
        {{100, 200}, 25, 95, "Spin", 0, 25, "spin_zoom"},
        {{100, 200}, 25, 95, "Fade to Black", 0, 25, "fade_black"},
    };
    for (const Case& c : cases) {
        openTimeline(c.ends, c.rate);
        store().seek(c.playhead);
        // Taken before the call, because a transition must leave the selection alone, unlike a
        // connected clip, which becomes the selection.
        const QSet<QString> selection = store().selectedClipIDs();
        handlers.addTemplateToTimeline(ORYNBrowserTemplate::templateOf(Kind::generator, c.name));
        const Timeline t = *store().currentTimeline();
        const auto transition = t.primaryStoryline.at(c.clip).details().transitionOut;
        // An assertion rather than an expectation, since the lines below dereference the
        // transition.
        ASSERT_TRUE(transition) << c.name.toStdString() << " " << c.playhead;
        EXPECT_EQ(transition->type, c.type);
        EXPECT_EQ(transition->durationFrames, c.frames) << c.rate;
        EXPECT_EQ(transition->alignment, QStringLiteral("centered"));
        EXPECT_TRUE(transition->parameters.isEmpty());
        // The index 1 - c.clip names the other clip, which works only while every case has exactly
        // two clips.
        EXPECT_FALSE(t.primaryStoryline.at(1 - c.clip).details().transitionOut);
        EXPECT_EQ(store().selectedClipIDs(), selection);
        EXPECT_EQ(status(), QStringLiteral("Applied %1 transition.").arg(c.name));
        EXPECT_EQ(tone(), WorkspaceActionTone::success);
        ASSERT_EQ(store().undoStack().size(), 1);
        EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Add ") + c.name);
        // Besides testing undo, this takes the case's own step off again, so the next case can
        // also expect a stack of one.
        store().undo();
        EXPECT_FALSE(store().currentTimeline()->primaryStoryline.at(c.clip).details().transitionOut);
    }
}

// The second application leaves an identical timeline but still records a step. One undo therefore
// only returns to the first dissolve, and it takes two to clear the clip.
TEST_F(BrowserTemplateHandlersTest, ApplyingTheSameTransitionTwiceReplacesItAsASecondStep)
{
    openTimeline({100, 200});
    store().seek(100);
    const auto dissolve = ORYNBrowserTemplate::templateOf(Kind::generator, QStringLiteral("Cross Dissolve"));
    handlers.addTemplateToTimeline(dissolve);
    const Timeline once = *store().currentTimeline();
    handlers.addTemplateToTimeline(dissolve);
    EXPECT_EQ(*store().currentTimeline(), once);
    EXPECT_EQ(store().undoStack().size(), 2);
    store().undo();
    store().undo();
    EXPECT_FALSE(store().currentTimeline()->primaryStoryline.at(0).details().transitionOut);
}

// With no clip there is no end to measure from, so the template is refused with a blocked banner
// and no undo step. Distance is not the reason, as a far-off playhead is accepted when clips
// exist.
TEST_F(BrowserTemplateHandlersTest, AnEmptyStorylineRefusesATransitionTemplate)
{
    openTimeline({});
    handlers.addTemplateToTimeline(ORYNBrowserTemplate::templateOf(Kind::generator, QStringLiteral("Fade to Black")));
    EXPECT_EQ(status(), QStringLiteral("Place playhead near a clip edit point to apply transition."));
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
    EXPECT_TRUE(store().undoStack().isEmpty());
}

// Clips last five seconds, rounded down to whole frames: 29.97 × 5 = 149.85 gives 149. At 0.5 the
// expected length is 5, not the 2 that 2.5 would round down to, which is what a rate of 1 would
// give. Titles go on lane 2 and everything else on lane 3.
TEST_F(BrowserTemplateHandlersTest, OtherTemplatesAddASelectedConnectedClipAtThePlayhead)
{
    struct Case {
        Kind kind;
        QString name;
        double rate;
        NLEClipType type;
        qint64 lane;
        qint64 frames;
        QString role;
        QString clipName; ///< empty: the template's name
        QString said; ///< empty: "Added <name>."
    } cases[] = {
        {Kind::title, "Lower Third", 24, NLEClipType::title, 2, 120, "title", "", ""},
        {Kind::generator, "Gradient", 25, NLEClipType::generated, 3, 125, "generator", "", ""},
        {Kind::generator, "Film Grain", 25, NLEClipType::adjustment, 3, 125, "generator", "", ""},
        {Kind::soundEffect, "Whoosh", 30, NLEClipType::adjustment, 3, 150, "generator", "Whoosh (placeholder)",
         "Placed a placeholder for Whoosh: it draws and plays nothing."},
        {Kind::musicBed, "Upbeat", 29.97, NLEClipType::adjustment, 3, 149, "generator", "Upbeat (placeholder)",
         "Placed a placeholder for Upbeat: it draws and plays nothing."},
        {Kind::title, "Centered Title", 0.5, NLEClipType::title, 2, 5, "title", "", ""},
    };
    for (const Case& c : cases) {
        openTimeline({100}, c.rate);
        store().seek(40);
        // Starts on the audio tab so that both outcomes can be seen: a title switches the
        // inspector to video, and the other kinds leave it where it was.
        session->updateWindowState([](EditorWindowState& w) { w.inspectorTab = ORYNInspectorTab::audio; });
        const ORYNBrowserTemplate browserTemplate = ORYNBrowserTemplate::templateOf(c.kind, c.name);
        handlers.addTemplateToTimeline(browserTemplate);
        const Timeline t = *store().currentTimeline();
        ASSERT_EQ(t.connectedClips.size(), 1) << c.name.toStdString();
        // Refers into the local copy `t`, so it stays valid when the undo below changes the
        // store's timeline.
        const Clip& clip = t.connectedClips.first();
        EXPECT_EQ(clip.type, c.type);
        EXPECT_EQ(clip.name, c.clipName.isEmpty() ? c.name : c.clipName);
        EXPECT_FALSE(clip.assetId);
        EXPECT_EQ(clip.timelineStartFrame, 40);
        EXPECT_EQ(clip.connectionFrame, 40);
        EXPECT_EQ(clip.durationFrames, c.frames) << c.rate;
        EXPECT_EQ(clip.sourceInFrame, 0);
        EXPECT_EQ(clip.sourceOutFrame, c.frames);
        EXPECT_EQ(clip.layerIndex, c.lane);
        EXPECT_EQ(clip.details().relationshipType, ClipRelationshipType::connected);
        EXPECT_EQ(clip.details().semanticRole, c.role);
        EXPECT_EQ(clip.details().titleText,
                  c.kind == Kind::title ? std::optional(browserTemplate.defaultText) : std::nullopt);
        // A title carries its template's look, the one the template's tile shows.
        EXPECT_EQ(TitleStyle::fromClip(&clip), c.kind == Kind::title ? TitleTemplateLook::style(c.name) : TitleStyle{});
        EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{clip.id});
        EXPECT_EQ(SessionReadouts::selectedClipID(*session), clip.id);
        EXPECT_EQ(session->windowState().inspectorTab,
                  c.kind == Kind::title ? ORYNInspectorTab::video : ORYNInspectorTab::audio);
        EXPECT_EQ(status(), c.said.isEmpty() ? QStringLiteral("Added %1.").arg(c.name) : c.said);
        ASSERT_EQ(store().undoStack().size(), 1);
        EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Add Clip"));
        store().undo();
        EXPECT_TRUE(store().currentTimeline()->connectedClips.isEmpty());
    }
    // A generator name no tile has, or one in another letter case, adds nothing.
    for (const char* name : {"Solids", "cross dissolve"}) {
        // The storyline has a clip, so "cross dissolve" is turned down for its spelling and not
        // for want of a place to go. The empty undo stack also rules out a transition having been
        // applied, and relies on each case above having undone its step.
        openTimeline({100}, 25);
        handlers.addTemplateToTimeline(ORYNBrowserTemplate::templateOf(Kind::generator, QString::fromLatin1(name)));
        EXPECT_TRUE(store().currentTimeline()->connectedClips.isEmpty()) << name;
        EXPECT_TRUE(store().undoStack().isEmpty()) << name;
        EXPECT_EQ(status(), QString::fromLatin1(name) + QStringLiteral(" is not a template the editor draws; nothing added."));
    }
}

TEST_F(BrowserTemplateHandlersTest, ATemplateWithoutAProjectMakesOneFirst)
{
    // Guards the premise: if the fixture came with a project, the test would no longer show that
    // the handler makes one.
    ASSERT_FALSE(store().project());
    handlers.addTemplateToTimeline(ORYNBrowserTemplate::templateOf(Kind::title, QStringLiteral("Subtitle")));
    ASSERT_TRUE(store().currentTimeline());
    EXPECT_EQ(store().currentTimeline()->connectedClips.size(), 1);
    EXPECT_EQ(status(), QStringLiteral("Added Subtitle."));
}

// The steps build on each other. Marking a favourite twice keeps it one, so the rating is set and
// not toggled, and both rejecting and clearing take the asset out of the window's favourite IDs.
TEST_F(BrowserTemplateHandlersTest, RatingsSayWhatTheyDidAndKeepTheFavouritesInStep)
{
    openTimeline({100});
    // Read after the project is set up, so that the setup's own changes don't count towards the
    // increase checked at the end.
    const qint64 mutations = store().mutationCount();
    struct Step {
        AssetRangeRating rating;
        QString message;
        bool favourite;
    } steps[] = {
        {AssetRangeRating::favorite, "Marked Favorite", true}, {AssetRangeRating::favorite, "Marked Favorite", true},
        {AssetRangeRating::rejected, "Rejected", false},       {AssetRangeRating::favorite, "Marked Favorite", true},
        {AssetRangeRating::unrated, "Rating Cleared", false},
    };
    for (const Step& s : steps) {
        // Without this, the second "Marked Favorite" could be the banner left over from the first.
        session->statusBanner().dismiss();
        handlers.handleAssetRatingChange(QStringLiteral("m1"), s.rating);
        EXPECT_EQ(asset().assetRating, s.rating);
        EXPECT_EQ(status(), s.message);
        EXPECT_EQ(tone(), WorkspaceActionTone::success);
        EXPECT_EQ(session->windowState().favoriteIDs,
                  s.favourite ? QSet<QString>{QStringLiteral("m1")} : QSet<QString>{});
    }
    // Saved with the project, but no undo step.
    EXPECT_GT(store().mutationCount(), mutations);
    EXPECT_TRUE(store().isModified());
    EXPECT_TRUE(store().undoStack().isEmpty());

    session->statusBanner().dismiss();
    // A full copy, so the comparison catches a change anywhere in the project when the asset ID is
    // unknown.
    const Project before = *store().project();
    handlers.handleAssetRatingChange(QStringLiteral("nope"), AssetRangeRating::favorite);
    EXPECT_EQ(*store().project(), before);
    EXPECT_FALSE(session->workspaceStatus());
}

// The steps share one asset, so each expected list includes the keywords added before it.
// Duplicates are compared after trimming and by exact case: "sunset" is dropped the second time,
// but "Sunset" is added. Text that trims to nothing is ignored silently, and a trailing line break
// survives because only spaces and tabs are trimmed.
TEST_F(BrowserTemplateHandlersTest, KeywordsAreTrimmedOfSpacesAndTabsAndAddedOnce)
{
    openTimeline({100});
    struct Step {
        QString typed;
        QStringList keywords;
        QString message; // empty: silent
    } steps[] = {
        {"  sunset\t", {"sunset"}, "Keyword added: sunset"},
        {"sunset", {"sunset"}, ""},
        {"Sunset", {"sunset", "Sunset"}, "Keyword added: Sunset"},
        {" \t ", {"sunset", "Sunset"}, ""},
        // The keyword is kept as typed; the banner shows its line break as data.
        {"golden hour\n", {"sunset", "Sunset", "golden hour\n"}, "Keyword added: golden hour\\n"},
    };
    for (const Step& s : steps) {
        session->statusBanner().dismiss();
        handlers.handleAssetKeywordAdd(QStringLiteral("m1"), s.typed);
        EXPECT_EQ(asset().assetKeywords, s.keywords) << s.typed.toStdString();
        if (s.message.isEmpty())
            EXPECT_FALSE(session->workspaceStatus()) << s.typed.toStdString();
        else
            EXPECT_EQ(status(), s.message);
    }
    EXPECT_TRUE(store().undoStack().isEmpty());
    session->statusBanner().dismiss();
    // An unknown asset ID is passed over without a message, as it is for ratings.
    handlers.handleAssetKeywordAdd(QStringLiteral("other"), QStringLiteral("x"));
    EXPECT_FALSE(session->workspaceStatus());
}

// Unlike adding a template, rating or tagging does not create a project. The favourite IDs must
// stay empty too, since they live in the window state and could otherwise change without any
// project.
TEST_F(BrowserTemplateHandlersTest, RatingAndKeywordsWithoutAProjectDoNothing)
{
    handlers.handleAssetRatingChange(QStringLiteral("m1"), AssetRangeRating::favorite);
    handlers.handleAssetKeywordAdd(QStringLiteral("m1"), QStringLiteral("x"));
    EXPECT_FALSE(store().project());
    EXPECT_FALSE(session->workspaceStatus());
    EXPECT_TRUE(session->windowState().favoriteIDs.isEmpty());
}

} // namespace
} // namespace oryn
