// The AI tab's controls through the window's real typed-command router: each
// command reaches the row that carries it out (never the free-text task by
// accident) and either changes the document as one named step or says why not.

#include "AI/Inspector/AIInspectorTabModel.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Actions/Handlers/DraftReviewCallbacks.h"
#include "App/Editor/AICommands/AICommandAvailability.h"
#include "App/Editor/AICommands/InHouseDraftDecisions.h"
#include "App/Editor/EditorWindowState.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AnalysisResults.h"
#include "InHouseWorkflowFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

/// What a command left: the row that took it, new undo steps, and whether the user
/// saw anything (a step, a banner, a toast or another change of the window, the
/// selection, the playhead or the analyses).
struct Outcome {
    int row = 0;
    qsizetype steps = 0;
    QString step;
    bool shown = false;
};

class AIInspectorTabRoutes : public test::InHouseWorkflowTest {
protected:
    LearningModuleStore modules{&defaults};
    AIInspectorTabRoutes() { LearningModuleStore::setShared(&modules); }
    ~AIInspectorTabRoutes() override
    {
        tab.reset();
        LearningModuleStore::setShared(nullptr);
    }

    AIInspectorTabModel& makeTab()
    {
        tab = std::make_unique<AIInspectorTabModel>(
            store(), scheduler, [this](const QString& command) { rows.append(router.handleAICommand(command)); },
            &modules);
        return *tab;
    }

    /// Every command a control of the tab can send, with the selected clip's id `clip`.
    static QStringList everyCommand(const QString& clip)
    {
        QStringList all;
        for (const auto table :
             {AIInspectorTabModel::primaryQuickCommands(), AIInspectorTabModel::secondaryQuickCommands()})
            for (const AIQuickCommand& q : table)
                all.append(QString::fromUtf8(q.command));
        for (const AIInspectorActionTile& t : AIInspectorTabModel::actionTiles())
            all.append(AIInspectorTabModel::tileCommand(t, clip));
        for (const AILegacyBundle& b : AIInspectorTabModel::legacyBundles())
            all << QString::fromUtf8(b.restore) << QString::fromUtf8(b.upscale);
        for (const AIPhase4Feature& f : AIInspectorTabModel::phase4Features())
            all.append(AIInspectorTabModel::phase4Command(QString::fromUtf8(f.key)));
        all << AIInspectorTabModel::phase4AllCommand() << AIInspectorTabModel::insertBRollCommand()
            << AIInspectorTabModel::applyDraftCommand() << AIInspectorTabModel::analyzeTrackerCommand(clip)
            << AIInspectorTabModel::linkTrackerCommand(clip, u"fx"_s);
        return all;
    }

    Outcome outcomeOf(const QString& command)
    {
        const QString sentinel = u"\u2014 before \u2014"_s;
        session->showStatus(sentinel, WorkspaceActionTone::info);
        const EditorWindowState window = session->windowState();
        const QSet<QString> selection = store().selectedClipIDs();
        const qint64 playhead = store().playheadFrame();
        const qsizetype before = steps();
        Outcome o;
        o.row = router.handleAICommand(command);
        o.steps = steps() - before;
        o.step = o.steps > 0 ? lastStep() : QString();
        o.shown = o.steps > 0 || status() != sentinel || !(session->windowState() == window)
            || store().selectedClipIDs() != selection || store().playheadFrame() != playhead
            || store().analysis().isAnalyzing() || router.isScanningForSilences() || jobs.activeCount() > 0;
        return o;
    }

    std::unique_ptr<AIInspectorTabModel> tab;
    QList<int> rows;
};

// Every command the tab can send reaches a row of its own, never the free-text
// task, and leaves something the user sees; each one that edits is one named step.
TEST_F(AIInspectorTabRoutes, EveryControlReachesItsRow)
{
    struct Case {
        const char* command;
        int row;
        const char* step; // the undo step, or null when it edits nothing here
    };
    const Case cases[] = {
        {"remove silent pauses", 12, nullptr},
        {"clean dialogue", 9, nullptr},
        {"fix audio", 9, nullptr},
        {"check timeline readiness", 9, nullptr},
        {"generate captions", 43, nullptr},
        {"generate chapters", 9, nullptr},
        {"add smart transitions", 9, "Add Cross Dissolve Transition"}, // the one cut of its two clips
        {"insert b-roll suggestions", 9, nullptr},
        {"duck music", 9, nullptr},
        {"analyze clip quality", 9, nullptr},
        {"score my edit", 13, nullptr},
        {"show creator library", 9, nullptr},
        {"transcribe audio", 43, nullptr},
        // The clips have no media: nothing to measure, so nothing is normalised and no step recorded.
        {"normalize audio levels", 9, nullptr},
        {"match grade to all selected clips", 9, nullptr},
        {"suggest cut points", 9, nullptr},
        {"color code clips by role", 9, "Color-Code Clip Groups"},
        {"smart trim suggestions", 9, nullptr},
        {"add fade in and fade out", 26, "Add Fades"},
        {"select all broll", 24, nullptr},
        {"auto rename clips from transcript", 9, nullptr},
        {"trim timeline to in out range", 9, nullptr},
        {"mute all music", 29, nullptr},
        {"reset grade", 31, "Reset Grade"},
        {"export srt", 9, nullptr},
        {"export vtt", 9, nullptr},
        {"freeze frame 2s", 9, "Freeze Frame"},
        {"add marker called Marker", 9, "Add Marker"},
        {"flag long clips", 9, nullptr},
        {"edit like clean tech", 9, "Inspired Edit: Clean Tech Review"},
        {"duplicate", 39, "Duplicate Clips"},
        {"go to start", 32, nullptr},
        {"enhance color clip a", 20, "Add Effect"},
        {"color match scene a", 17, nullptr},
        {"improve sound clip a", 21, "Add Effect"},
        {"subject reframe clip a", 18, nullptr},
        {"remove fillers", 9, nullptr},
        {"transcribe dialogue", 43, nullptr},
        {"tape restore denoise:70 tracking:true chroma:true sharpen:40", 9, "Tape Restoration"},
        {"upscale resolution:1080p aspect:16:9", 9, "AI Upscale to 1080p"},
        {"tape restore denoise:50 tracking:false chroma:true sharpen:20", 9, "Tape Restoration"},
        {"tape restore denoise:80 tracking:true chroma:true sharpen:60", 9, "Tape Restoration"},
        {"tape restore denoise:40 tracking:false chroma:false sharpen:30", 9, "Tape Restoration"},
        {"upscale resolution:4K aspect:original", 9, "AI Upscale to 4K"},
        {"upscale resolution:720p aspect:original", 9, "AI Upscale to 720p"},
        {"analyze object tracker a", 4, nullptr},
        {"apply_tracker_to_effect a fx", 5, nullptr},
    };
    QSet<QString> covered;
    Clip broll = clip(u"b"_s, 300, 300);
    broll.editDetails().semanticRole = u"broll"_s;
    // The selected clip carries a grade, so that "reset grade" has one to reset.
    Clip graded = clip(u"a"_s, 0, 300);
    Effect grade;
    grade.id = u"grade-a"_s;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters.insert(u"exposure"_s, CodableValue(0.5));
    graded.editDetails().effects.append(grade);
    for (const Case& c : cases) {
        open({graded, broll});
        store().setSelectedClipIDs({u"a"_s});
        store().seek(100);
        const QString command = QString::fromUtf8(c.command);
        const Outcome o = outcomeOf(command);
        covered.insert(command);
        EXPECT_EQ(o.row, c.row) << c.command;
        EXPECT_NE(o.row, AICommandRouter::kFreeTextRow) << c.command;
        EXPECT_TRUE(AICommandAvailability::hasHandler(command)) << c.command;
        EXPECT_TRUE(o.shown) << c.command;
        if (c.step) {
            EXPECT_EQ(o.steps, 1) << c.command;
            EXPECT_EQ(o.step, QString::fromUtf8(c.step)) << c.command;
        } else {
            EXPECT_EQ(o.steps, 0) << c.command;
        }
    }
    // The table covers every command the tab sends with a handler, and the one
    // without a handler is disabled.
    for (const QString& command : everyCommand(u"a"_s)) {
        if (command.startsWith(u"phase4"_s) || command == AIInspectorTabModel::applyDraftCommand())
            continue;
        if (command == u"__new_window__"_s) {
            EXPECT_FALSE(AICommandAvailability::hasHandler(command));
            continue;
        }
        EXPECT_TRUE(covered.contains(command)) << command.toStdString();
    }
}

// Each suggestion's command has a handler of its own and reaches it.
TEST_F(AIInspectorTabRoutes, SuggestionCommandsReachTheirRows)
{
    for (const char* command :
         {"clean dialogue", "generate captions", "export srt", "color code clips by role", "review quality",
          "check timeline readiness", "apply color match", "score my edit", "flag long clips", "normalize audio levels",
          "transcribe audio", "upscale resolution:1080p aspect:original", "sync audio offset", "show creator library",
          "generate chapters", "add title card"}) {
        open({clip(u"a"_s, 0, 300), clip(u"b"_s, 300, 300)});
        store().setSelectedClipIDs({u"a"_s});
        const QString text = QString::fromUtf8(command);
        EXPECT_TRUE(AICommandAvailability::hasHandler(text)) << command;
        EXPECT_NE(router.handleAICommand(text), AICommandRouter::kFreeTextRow) << command;
    }
}

// Feature buttons all go to the feature row, which hands each key's command on.
TEST_F(AIInspectorTabRoutes, FeatureButtonsAndRunAllReachTheFeatureRow)
{
    open({clip(u"a"_s, 0, 300), clip(u"b"_s, 300, 300)});
    AIInspectorTabModel& tabModel = makeTab();
    for (const AIPhase4Feature& f : AIInspectorTabModel::phase4Features())
        tabModel.runPhase4Feature(QString::fromUtf8(f.key));
    tabModel.runAllPhase4Features();
    ASSERT_EQ(rows.size(), 21);
    for (int row : rows)
        EXPECT_EQ(row, 6);
    EXPECT_EQ(tabModel.commandHistory().size(), AIInspectorTabModel::kHistoryLimit);
}

// Clip ids keep their letters' case on the way: a tile and the tracker reach a
// clip whose id is upper-case.
TEST_F(AIInspectorTabRoutes, TileAndTrackerCommandsFindClipsWhateverTheCaseOfTheirIds)
{
    const QString id = u"CLIP-9F2A-Upper"_s;
    open({clip(id, 0, 300), clip(u"b"_s, 300, 300)});
    store().setSelectedClipIDs({id});
    AIInspectorTabModel& tabModel = makeTab();
    tabModel.setSelectedClip(clipWithID(id));
    const qsizetype before = steps();
    tabModel.pressTile(AIInspectorTabModel::actionTiles()[0]);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first(), 20);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_FALSE(clipWithID(id).details().effects.isEmpty());
    EXPECT_TRUE(clipWithID(u"b"_s).details().effects.isEmpty());
}

// "Trim to I/O" trims the timeline to the marks as one step.
TEST_F(AIInspectorTabRoutes, TrimToInOutTrimsToTheMarks)
{
    open({clip(u"a"_s, 0, 300), clip(u"b"_s, 300, 300)});
    placeMarks(100, 400);
    const qsizetype before = steps();
    EXPECT_EQ(router.handleAICommand(u"trim timeline to in out range"_s), 9);
    EXPECT_EQ(steps(), before + 1);
}

// The lip-sync suggestion's command measures the offset and applies it.
TEST_F(AIInspectorTabRoutes, TheLipSyncSuggestionIsNotRefused)
{
    Clip voice = clip(u"v"_s, 12, 100, NLEClipType::audio);
    voice.layerIndex = -1;
    open({clip(u"a"_s, 0, 200)}, {voice});
    AIInspectorTabModel& tabModel = makeTab();
    std::optional<AISuggestion> sync;
    for (const AISuggestion& s : tabModel.proactiveSuggestions())
        if (s.text.contains(u"lip sync"_s))
            sync = s;
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->command, u"sync audio offset"_s);
    tabModel.dispatch(sync->command);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first(), 9);
    // It measures the offset (nothing to move here) instead of refusing the number.
    EXPECT_EQ(status(), u"Sync offset is already 0."_s);
}

// The smart finishing chips' "apply style <name>" reaches the style presets, and
// "tighten pacing" is one step.
TEST_F(AIInspectorTabRoutes, SmartFinishingCommandsReachTheirRows)
{
    open({clip(u"a"_s, 0, 300), clip(u"b"_s, 300, 200), clip(u"c"_s, 500, 100)});
    const qsizetype before = steps();
    EXPECT_EQ(router.handleAICommand(u"tighten pacing"_s), 11);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastStep(), u"Tighten Pacing"_s);
    const Outcome styled = outcomeOf(u"apply style Cinematic"_s);
    EXPECT_EQ(styled.row, 9);
    EXPECT_EQ(styled.steps, 1);
}

// Apply sends the token; Reject drops the draft through the window's decision,
// which logs one rejection only when the user agreed.
TEST_F(AIInspectorTabRoutes, DraftApplyAndReject)
{
    open({clip(u"a"_s, 0, 300)});
    AIInspectorTabModel& tabModel = makeTab();
    tabModel.applyDraft();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first(), 2);
    EXPECT_TRUE(tabModel.commandHistory().isEmpty());

    AILearningEventLog log{[path = dir->filePath(u"events.jsonl"_s)] { return std::optional<QString>(path); },
                           [] { return AILearningConsentState::agreed; }};
    InHouseDraftDecisions::of(InHouseWorkflowRouter::of(router)).setLearning(&log, &modules);
    // The tab's Reject is the window's bound rejection, as the review panel's is.
    tabModel.setRejectDraft([this] { DraftReviewCallbacks::boundReject(store())(); });
    ASSERT_TRUE(DraftReviewCallbacks::boundReject(store()));
    for (const auto state : {AILearningConsentState::agreed, AILearningConsentState::declined}) {
        AILearningConsentStore::save(state, defaults);
        AIEditPlan plan;
        plan.id = u"draft-1"_s;
        plan.title = u"Tighter Cut"_s;
        plan.operations = {AddMarkerOperation{u"1"_s, 10, u"One"_s, {}}};
        store().analysis().setPendingAIDraft(plan);
        const qsizetype events = log.eventCount();
        const qsizetype before = steps();
        tabModel.rejectDraft();
        EXPECT_FALSE(store().analysis().pendingAIDraft());
        EXPECT_EQ(steps(), before);
        const bool agreed = state == AILearningConsentState::agreed;
        ASSERT_EQ(log.eventCount(), events + (agreed ? 1 : 0));
        if (agreed) {
            EXPECT_EQ(log.recent(1).at(0).eventType, AILearningEventType::draftRejected);
        }
    }
    EXPECT_TRUE(tabModel.commandHistory().isEmpty());
    log.waitForWrites();
}

} // namespace
} // namespace oryn
