// Every transition a list, a command or a template can put on a clip is one the
// picture path draws (the kernels' own ids, which the viewer, the export and the
// interchange writers share), and the typed "add a cross dissolve between the
// first two clips" mixes the pictures of that one cut in the exported movie.

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/EffectStackHandlers.h"
#include "Actions/Handlers/MotionTemplateHandlers.h"
#include "App/Editor/BrowserTemplateHandlers.h"
#include "App/Editor/EditorShellHelpers.h"
#include "App/Editor/ExportEntryHandler.h"
#include "Core/CreatorStyle/CreatorStyleRules.h"
#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Engine/Timeline/TransitionChoice.h"
#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Store/Inspector/EffectsCatalogue.h"
#include "Core/Store/Inspector/VideoCompositingModel.h"
#include "Export/ExportDestination.h"
#include "InHouseWorkflowFixture.h"
#include "Media/Browser/BrowserTemplateCatalog.h"
#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Media/Browser/SidebarCatalog.h"

#include <QImage>
#include <QSignalSpy>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Checks transition names from their sources to the exported picture. The first tests gather ids
// from the catalogues, menus, templates and style rules and ask TransitionKernels::draws() about
// each, so a name that is offered but cannot be drawn fails here. The next ones pick or type
// transitions on small timelines of clips laid edge to edge and check which clip got one, of what
// type, and with which undo step and status. The last exports a movie and measures colours around
// two cuts. A transition is stored on the clip before the cut, as its transitionOut.
class TransitionIdsDrawn : public InHouseWorkflowTest {
protected:
    /// The out transition of clip `id` after the effects tab picked `name` for it.
    std::optional<TransitionEffect> pickedOnTheEffectsTab(const QString& name, const QString& id = u"a"_s)
    {
        // Goes through the handler with the clip's id in the context, so no selection has to be
        // made first.
        EffectStackHandlers::addEffect(PanelApplyContext{store(), id, {}, {}}, name);
        // Empty when the pick put no transition on the clip, which callers use to tell a
        // transition from an ordinary effect.
        return clipWithID(id).details().transitionOut;
    }
};

// Gathers every list first and checks them in one loop at the end, so a new source of transitions
// needs only its ids appended.
TEST_F(TransitionIdsDrawn, EveryListedTransitionIsOneTheKernelsDraw)
{
    // The name serves the failure messages alone; it tells which list an undrawn id came from.
    struct Source {
        const char* name;
        QStringList ids;
    };
    QList<Source> sources;
    Source catalogue{"transition catalogue", {}};
    for (const TransitionEntry& e : TransitionCatalogue::allTransitions())
        catalogue.ids.append(e.id);
    sources.append(catalogue);
    Source inspector{"video inspector menu", {}};
    for (const auto& [id, name] : VideoCompositingModel::transitionTypes())
        inspector.ids.append(id);
    sources.append(inspector);
    Source motion{"motion templates", {}};
    for (const char* name : {"Light Leak", "Zoom Blur", "Spin Warp", "Film Burn"})
        motion.ids.append(MotionTemplateHandlers::transitionID(QString::fromLatin1(name)));
    sources.append(motion);
    Source sidebar{"sidebar transition items", {}};
    // A sidebar group can insert other things than transitions, so results are filtered by kind;
    // for a transition the node field holds the id.
    for (const SidebarGroupSpec& g : SidebarCatalog::groups(ORYNSidebarSection::transitions, {}))
        for (const DeclaredResult& r : g.inserts)
            if (r.kind == DeclaredResult::Kind::transition)
                sidebar.ids.append(r.node);
    sources.append(sidebar);
    Source styles{"creator styles", {}};
    // A style without a transition is kept as "(none)" and put to draws() like a real id, where
    // skipping it would hide the gap.
    for (const char* preferred : {"crossfade", "flash", "dip"})
        styles.ids.append(CreatorStyleRules::transitionStyle(QString::fromLatin1(preferred)).value_or(u"(none)"_s));
    sources.append(styles);
    Source choices{"names an AI style, a draft or a reply may give", {}};
    // Loose spellings, such as "Cross Dissolve" beside "cross_dissolve", which
    // TransitionChoice::of() has to turn into kernel ids. The ids collected are the types it
    // returns, not these names.
    for (const char* name : {"crossfade", "Cross Dissolve", "cross_dissolve", "push", "slide", "wipe", "zoom", "iris",
                             "flash", "dip_to_black", "fade_to_color", "zoom_blur", "spin"}) {
        const TransitionChoice choice = TransitionChoice::of(QString::fromLatin1(name), 15);
        // A name that yields no choice leaves a text quoting that name, so the failure shows which
        // one was not understood.
        choices.ids.append(choice.transition ? choice.transition->type : u"(none for "_s + QString::fromLatin1(name));
    }
    sources.append(choices);
    for (const Source& source : sources) {
        // An empty list would pass the loop below without checking anything, so it stops the test.
        ASSERT_FALSE(source.ids.isEmpty()) << source.name;
        for (const QString& id : source.ids)
            EXPECT_TRUE(TransitionKernels::draws(id)) << source.name << ": " << id.toStdString();
    }
}

TEST_F(TransitionIdsDrawn, TheEffectsTabSetsTheClipsOutTransitionForEachOfItsTransitionTiles)
{
    const QList<EffectCatalogueEntry>& tiles = EffectsCatalogue::entries(u"Transitions"_s);
    ASSERT_FALSE(tiles.isEmpty());
    // Joins the handler's own names with the tiles on show, so a tile the handler does not know as
    // a transition is caught. A name in both lists just runs twice.
    QStringList names = EffectStackHandlers::transitionNames();
    for (const EffectCatalogueEntry& tile : tiles)
        names.append(tile.name);
    for (const QString& name : names) {
        // New clips for each name; otherwise the transition left by the previous name could pass
        // for this one's. Clip a ends at frame 60, where b starts, so there is a cut to put it on.
        open({clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60)});
        const std::optional<TransitionEffect> t = pickedOnTheEffectsTab(name);
        // Stops here when nothing was set, since the lines below dereference t.
        ASSERT_TRUE(t) << name.toStdString();
        EXPECT_TRUE(TransitionKernels::draws(t->type)) << name.toStdString() << ": " << t->type.toStdString();
        EXPECT_GT(t->durationFrames, 0);
        // The pick must become the out transition and not also a row in the effects stack.
        EXPECT_TRUE(clipWithID(u"a"_s).details().effects.isEmpty()) << name.toStdString();
        // The undo step carries the name as picked, for example "Apply Transition: Wipe Left", and
        // not the kernel's id wipe_left.
        EXPECT_EQ(lastStep(), u"Apply Transition: "_s + name);
    }
    // The names the tiles show, by the transitions drawn for them.
    open({clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60)});
    // The clips are opened once for this table. Each pick replaces the one before on clip a, and
    // as the eight types all differ, a pick that did nothing would show the previous type and
    // fail.
    const struct {
        const char* tile;
        // Not always the tile's name in another spelling: "Fade To Color" is drawn by dip_color
        // and "Spin" by spin_zoom.
        const char* type;
    } expected[] = {{"Cross Dissolve", "crossfade"}, {"Fade To Color", "dip_color"}, {"Dip To Black", "dip_black"},
                    {"Wipe Left", "wipe_left"},      {"Push Right", "push_right"},   {"Zoom Blur", "zoom_blur"},
                    {"Spin", "spin_zoom"},           {"Page Curl", "page_curl"}};
    for (const auto& e : expected)
        EXPECT_EQ(pickedOnTheEffectsTab(QString::fromLatin1(e.tile))->type, QString::fromLatin1(e.type)) << e.tile;
    // An effect that is no transition is still a row of the stack.
    EffectStackHandlers::addEffect(PanelApplyContext{store(), u"b"_s, {}, {}}, u"Sharpen"_s);
    // The picks above all went to clip a, so b has had no transition and anything found here would
    // come from Sharpen.
    EXPECT_FALSE(clipWithID(u"b"_s).details().transitionOut);
    ASSERT_EQ(clipWithID(u"b"_s).details().effects.size(), 1);
    EXPECT_EQ(clipWithID(u"b"_s).details().effects.first().type.name(), u"sharpen"_s)
        << "the type the sharpen node draws, not the tile's name";
}

TEST_F(TransitionIdsDrawn, TheBrowsersTransitionTemplatesAreDrawnOrRefused)
{
    for (const QString& name : BrowserTemplateCatalog::transitions()) {
        // Being known as a transition template and being drawable are separate questions: Ripple
        // passes this check and still has no kernel.
        ASSERT_TRUE(BrowserTemplateHandlers::isTransitionTemplateName(name)) << name.toStdString();
        const std::optional<QString> drawn = BrowserTemplateHandlers::drawnTransitionOf(name);
        // The one listed name without a kernel. It must give no id at all, because a substitute
        // would put a different transition on the clip than the one chosen.
        if (name == u"Ripple") {
            EXPECT_FALSE(drawn) << "no kernel draws a ripple";
            continue;
        }
        ASSERT_TRUE(drawn) << name.toStdString();
        EXPECT_TRUE(TransitionKernels::draws(*drawn)) << name.toStdString() << ": " << drawn->toStdString();
    }
    // A refused template changes nothing and says why.
    open({clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60)});
    BrowserTemplateHandlers handlers(*session);
    // The template is built with the generator kind, yet the status expected below speaks of a
    // transition, so it is the name that decides here.
    handlers.addTemplateToTimeline(ORYNBrowserTemplate::templateOf(ORYNBrowserTemplateKind::generator, u"Ripple"_s));
    EXPECT_FALSE(clipWithID(u"a"_s).details().transitionOut);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(status(), u"Ripple is not a transition the editor draws; nothing added."_s);
    // The tone marks the message as a refusal, so the user does not take it for a completed
    // insert.
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
}

// Covers ordinals, clip numbers, "last two" and no clips named at all, which means every cut.
// Clips that do not touch, or a clip 5 where there are four, are refused with one and the same
// status.
TEST_F(TransitionIdsDrawn, TypedTransitionsGoOnTheCutsTheyName)
{
    // Four video clips meeting at three cuts; ids of the clips whose out transition is set.
    struct Case {
        const char* command;
        // The clip on the left of each cut: "between clip 2 and 3" sets b, and "the last two
        // clips" sets c.
        QStringList withTransition;
        // The kernel's id, direction included: a plain "wipe" becomes wipe_left and a plain "push"
        // push_left. Empty for refused commands, where it is not read.
        const char* type;
        const char* status;
        const char* step; ///< null: refused, nothing recorded
    } cases[] = {
        {"add a cross dissolve between the first two clips",
         {u"a"_s},
         "crossfade",
         "Added cross dissolve to 1 cut.",
         "Add Cross Dissolve Transition"},
        {"add a cross dissolve between clip 2 and 3",
         {u"b"_s},
         "crossfade",
         "Added cross dissolve to 1 cut.",
         "Add Cross Dissolve Transition"},
        {"add transition wipe between the second and third clips",
         {u"b"_s},
         "wipe_left",
         "Added wipe left to 1 cut.",
         "Add Wipe Left Transition"},
        {"add transition push between the last two clips",
         {u"c"_s},
         "push_left",
         "Added push left to 1 cut.",
         "Add Push Left Transition"},
        {"add cross dissolve transitions",
         {u"a"_s, u"b"_s, u"c"_s},
         "crossfade",
         "Added cross dissolve to 3 cuts.",
         "Add Cross Dissolve Transitions"},
        {"add a cross dissolve between clip 1 and 3",
         {},
         "",
         "Those clips do not meet at a cut between two video "
         "clips; nothing added.",
         nullptr},
        {"add a cross dissolve between clips 4 and 5",
         {},
         "",
         "Those clips do not meet at a cut between two video "
         "clips; nothing added.",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Cuts at frames 60, 120 and 180. Reopened for each command so that no transition is
        // carried over.
        open({clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60), clip(u"c"_s, 120, 60), clip(u"d"_s, 180, 60)});
        const qsizetype before = steps();
        // A refused command must return true as well: it was understood and answered in the
        // status, only not carried out.
        ASSERT_TRUE(send(QString::fromUtf8(c.command)));
        EXPECT_EQ(status(), QString::fromUtf8(c.status));
        // One step however many cuts are changed, so a single undo takes back all three
        // transitions of "add cross dissolve transitions".
        EXPECT_EQ(steps(), before + (c.step ? 1 : 0));
        if (c.step) {
            EXPECT_EQ(lastStep(), QString::fromUtf8(c.step));
        }
        // Includes d, the last clip, which has no cut after it and so must stay without a
        // transition in every case.
        for (const QString& id : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
            const Clip now = clipWithID(id);
            EXPECT_TRUE(now.details().effects.isEmpty()) << id.toStdString();
            const std::optional<TransitionEffect>& t = now.details().transitionOut;
            // Compared in both directions, so a missing transition and a stray one on another clip
            // both fail.
            ASSERT_EQ(t.has_value(), c.withTransition.contains(id)) << id.toStdString();
            if (t) {
                EXPECT_EQ(t->type, QString::fromLatin1(c.type));
                EXPECT_EQ(t->durationFrames, 15);
                EXPECT_TRUE(TransitionKernels::draws(t->type));
            }
        }
    }
}

// The whole road: the typed command on a blue, a red and a green clip, the movie
// exported by the editor's export and read back by ffmpeg.
TEST_F(TransitionIdsDrawn, ACrossDissolveBetweenTheFirstTwoClipsMixesTheExportAtThatCutOnly)
{
    const auto asset = [&](const QString& id, const QString& path) {
        MediaAsset a;
        a.id = id;
        a.filePath = path;
        a.name = id;
        a.frameRate = 30;
        // 120 frames at 30 fps are the four seconds asked of each generated file below.
        a.durationFrames = 120;
        return a;
    };
    // Each clip shows the second second of its file, so media lies beyond both edges.
    const auto colourClip = [](const QString& id, qint64 start) {
        Clip c;
        c.id = id;
        c.name = id;
        c.type = NLEClipType::video;
        // The clip, its asset and its colour share one id, which is how the clip finds its media.
        c.assetId = id;
        c.timelineStartFrame = start;
        c.durationFrames = 60;
        c.sourceInFrame = 30;
        // 60 source frames for 60 timeline frames, so the clip plays at normal speed. 30 frames
        // are left on each side, more than a 15-frame dissolve can reach into.
        c.sourceOutFrame = 90;
        return c;
    };
    Timeline timeline;
    timeline.id = u"t1"_s;
    timeline.frameRate = 30;
    // Each clip fills mainly one channel of the picture, so the red, green and blue shares
    // measured later tell which clips are in a frame.
    timeline.primaryStoryline = {colourClip(u"blue"_s, 0), colourClip(u"red"_s, 60), colourClip(u"green"_s, 120)};
    timeline.durationFrames = 180;
    Project project;
    project.id = u"p1"_s;
    project.name = u"Cuts"_s;
    project.mediaAssets = {asset(u"blue"_s, fixtures.colourToneMp4(u"blue"_s, 330, 4)),
                           asset(u"red"_s, fixtures.colourToneMp4(u"red"_s, 550, 4)),
                           asset(u"green"_s, fixtures.colourToneMp4(u"green"_s, 770, 4))};
    project.timelines = {timeline};
    store().setProject(project);
    store().setSelectedTimelineID(u"t1"_s);

    ASSERT_TRUE(send(u"add a cross dissolve between the first two clips"_s));
    ASSERT_TRUE(clipWithID(u"blue"_s).details().transitionOut);
    EXPECT_FALSE(clipWithID(u"red"_s).details().transitionOut);

    ExportEntryHandler handler(*session);
    const QString output = dir->filePath(u"cuts.mp4"_s);
    // The export asks for a file name; this answer is queued beforehand so that the dialog returns
    // the path read back below.
    dialogs.saveAnswers = {output};
    // Set up before the export starts, so that a finish signalled early is still recorded.
    QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
    // Picked by its position in the list, so a change in the order of destinations would export
    // with other settings.
    handler.executeExport(ExportDestination::all()[5], std::nullopt); // "H.264 Web", 30 fps
    ASSERT_TRUE(finished.wait(kWaitMs));
    ASSERT_FALSE(handler.exportError()) << handler.exportError()->toStdString();

    // The share of each of the three colours at the middle of a frame.
    const auto shares = [&](int frame) {
        const QImage image = fixtures.ffmpegFrame(output, frame);
        // Returned for a frame that could not be read. A share of -1 fails each of the lower
        // bounds below, so a missing frame cannot pass.
        std::array<double, 3> s{-1, -1, -1};
        if (image.isNull())
            return s;
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        // Dividing by the sum leaves the mix and drops the brightness: 0.4 red with 0.4 blue gives
        // 0.5 each. The floor of 0.001 keeps a black frame from dividing by zero.
        const double sum = std::max(0.001, double(c.redF() + c.greenF() + c.blueF()));
        return std::array<double, 3>{c.redF() / sum, c.greenF() / sum, c.blueF() / sum};
    };
    // The dissolve runs over the 15 frames centred on frame 60: blue and red mix there.
    EXPECT_GT(shares(45)[2], 0.9);
    // An even mix would give red and blue about 0.5 each; 0.3 leaves room for encoding and for the
    // exact place within the dissolve. Frames 45 and 75 lie outside its reach of about 7 frames to
    // either side and must be almost pure.
    const std::array<double, 3> atCut = shares(60);
    EXPECT_GT(atCut[0], 0.3) << "red in the mix";
    EXPECT_GT(atCut[2], 0.3) << "blue in the mix";
    EXPECT_GT(shares(75)[0], 0.9);
    // The second cut stays hard: red to its last frame, green from the next.
    EXPECT_GT(shares(119)[0], 0.9);
    // Red starts at 60 and lasts 60 frames, so 119 is its last and 120 the first of green. A
    // dissolve placed on this cut too would mix both frames.
    EXPECT_GT(shares(120)[1], 0.9);
}

} // namespace
} // namespace oryn::test
