#include "AI/Provider/AIEditPlanner.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "AI/Provider/InHouseLocalAIProvider.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/Uuid.h"

#include <QSet>

#include <gtest/gtest.h>

namespace oryn {
namespace {

const QString kReviewWarning = QStringLiteral(
    "Local planner produced a review marker because the request did not map to a specific edit operation.");
const QString kNoSelectionWarning =
    QStringLiteral("No selected clips were provided, so clip-level operations were limited.");

QList<QString> clips(int n)
{
    QList<QString> ids;
    for (int i = 1; i <= n; ++i)
        ids.append(QStringLiteral("c%1").arg(i));
    return ids;
}

/// A one-shot graph with the given scores (pacing fixed); `words` transcript words.
PerceptionGraph graph(double audio, double color, double framing, int words = 0, int shots = 1)
{
    PerceptionGraph g;
    for (int i = 0; i < shots; ++i) {
        PerceptionShot shot;
        shot.id = QStringLiteral("s%1").arg(i);
        g.shots.append(shot);
    }
    g.quality = {0.5, audio, color, framing, {}};
    for (int i = 0; i < words; ++i) {
        TranscriptWord w;
        w.word = QStringLiteral("w%1").arg(i);
        w.startFrame = 10 * i;
        w.endFrame = 10 * i + 7;
        g.transcriptWords.append(w);
    }
    return g;
}

AIEditPlan plan(const QString& prompt, QList<QString> selected = {}, std::optional<PerceptionGraph> g = std::nullopt)
{
    AIEditPlanningRequest request;
    request.prompt = prompt;
    request.selectedClipIDs = std::move(selected);
    request.perceptionGraph = std::move(g);
    return AIEditPlanner::planLocally(request);
}

/// One short line per operation, e.g. "audioClean c1 0.55 -16".
QStringList describe(const AIEditPlan& p)
{
    QStringList lines;
    for (const AIEditOperation& op : p.operations) {
        QString line = AIEditOperation::kindName(op.kind());
        if (const auto* clean = op.as<AudioCleanOperation>())
            line += QStringLiteral(" %1 %2 %3")
                        .arg(clean->clipID)
                        .arg(clean->denoiseAmount)
                        .arg(clean->loudnessTargetLUFS.value_or(0));
        else if (const auto* fx = op.as<ApplyEffectOperation>())
            line += QStringLiteral(" %1 %2").arg(fx->clipID, fx->effectType.name());
        else if (const auto* mark = op.as<AddMarkerOperation>())
            line += QStringLiteral(" %1 %2 %3").arg(mark->frame).arg(mark->name, mark->note.value_or(QString()));
        else if (const auto* cap = op.as<AddCaptionOperation>())
            line += QStringLiteral(" %1 %2 %3").arg(cap->text).arg(cap->startFrame).arg(cap->durationFrames);
        else if (const auto* ref = op.as<ReframeOperation>())
            line += QStringLiteral(" %1 %2").arg(ref->clipID, ref->targetAspectRatio);
        else if (const auto* match = op.as<ColorMatchOperation>())
            line += QStringLiteral(" %1>%2").arg(match->sourceClipID, match->targetClipIDs.join(QLatin1Char(',')));
        else if (const auto* check = op.as<ExportCheckOperation>())
            line += QStringLiteral(" %1: %2").arg(check->targetPreset, check->requiredFixes.join(QLatin1Char('|')));
        else if (const auto* title = op.as<AddTitleOperation>())
            line += QStringLiteral(" %1 %2 %3 %4")
                        .arg(title->text)
                        .arg(title->startFrame)
                        .arg(title->durationFrames)
                        .arg(title->style);
        else if (const auto* tr = op.as<AddTransitionOperation>())
            line += QStringLiteral(" %1>%2 %3 %4")
                        .arg(tr->fromClipID, tr->toClipID, tr->transitionType)
                        .arg(tr->durationFrames);
        lines.append(line);
    }
    return lines;
}

TEST(AIEditPlanner, EmptyPromptGivesTheReviewMarkerAndBothWarnings)
{
    for (const QString& prompt : {QString(), QStringLiteral("  \n\t ")}) {
        const AIEditPlan p = plan(prompt);
        EXPECT_EQ(p.title, QStringLiteral("AI Edit Plan"));
        EXPECT_EQ(describe(p), QStringList{QStringLiteral("addMarker 0 AI Review Review this timeline with ORYN AI.")});
        EXPECT_EQ(p.warnings, (QList<QString>{kReviewWarning, kNoSelectionWarning}));
        EXPECT_EQ(p.summary, QStringLiteral("Prepared 1 editable local operation from the in-house planner."));
        EXPECT_EQ(p.provider, ORYNAIProviderKind::inHouseLocal);
        EXPECT_TRUE(parseUuid(p.id));
        EXPECT_EQ(p.id, p.id.toUpper());
    }
}

TEST(AIEditPlanner, KeywordAndGraphRulesProduceTheirOperationsInOrder)
{
    struct Case {
        const char* name;
        QString prompt;
        int selected;
        std::optional<PerceptionGraph> graph;
        QStringList operations;
        QList<QString> warnings;
    };
    const QString fixes = QStringLiteral("Generate or refresh captions before final export.|Review dialogue cleanup "
                                         "and loudness normalization.|Apply a color consistency pass.");
    const Case cases[] = {
        {"fix audio keeps case in title",
         QStringLiteral("  Fix Audio \n"),
         2,
         std::nullopt,
         {"audioClean c1 0.55 -16", "audioClean c2 0.55 -16", "applyEffect c1 ai_color_enhance",
          "applyEffect c2 ai_color_enhance"},
         {}},
        {"export without graph",
         QStringLiteral("export"),
         0,
         std::nullopt,
         {QStringLiteral("exportCheck ORYN Master: ") + fixes},
         {kNoSelectionWarning}},
        {"check at the readiness threshold",
         QStringLiteral("check"),
         1,
         graph(0.55, 0.55, 0.9, 1),
         {"exportCheck ORYN Master: No critical blockers detected by local readiness checks."},
         {}},
        {"check just below the audio threshold",
         QStringLiteral("check"),
         1,
         graph(0.549, 0.55, 0.9, 1),
         {"exportCheck ORYN Master: Review dialogue cleanup and loudness normalization."},
         {}},
        {"low audio, nothing selected",
         QStringLiteral("Hello there"),
         0,
         graph(0.456, 0.9, 0.9),
         {"addMarker 0 AI Review Hello there"},
         {QStringLiteral("Audio quality score 45% — select clips and re-plan to apply noise reduction."),
          kReviewWarning, kNoSelectionWarning}},
        {"low colour, one clip",
         QStringLiteral("hmm"),
         1,
         graph(0.9, 0.3, 0.9),
         {"addMarker 0 AI Review hmm"},
         {kReviewWarning}},
        {"low colour, three clips",
         QStringLiteral("hmm"),
         3,
         graph(0.9, 0.3, 0.9),
         {"colorMatch c1>c2,c3"},
         {QStringLiteral("Color consistency 30% — color match from first selected clip to 2 others.")}},
        {"low colour, no clip",
         QStringLiteral("hmm"),
         0,
         graph(0.9, 0.3, 0.9),
         {"addMarker 0 AI Review hmm"},
         {QStringLiteral("Color consistency 30% — select clips and re-plan to apply color match."), kReviewWarning,
          kNoSelectionWarning}},
        {"low framing, no clip",
         QStringLiteral("hmm"),
         0,
         graph(0.9, 0.9, 0.3),
         {"addMarker 0 AI Review hmm"},
         {kReviewWarning, kNoSelectionWarning}},
        {"low framing, two clips",
         QStringLiteral("hmm"),
         2,
         [] {
             PerceptionGraph g = graph(0.9, 0.9, 0.3);
             g.subjects.append(PerceptionSubject{});
             return g;
         }(),
         {"reframe c1 16:9", "reframe c2 16:9"},
         {QStringLiteral("Framing score 30% — subject reframe suggested.")}},
        {"low framing, nobody found: no subject to reframe",
         QStringLiteral("hmm"),
         2,
         graph(0.9, 0.9, 0.3),
         {"addMarker 0 AI Review hmm"},
         {kReviewWarning}},
        {"no shots: graph rules skipped, readiness still reads scores",
         QStringLiteral("check"),
         1,
         graph(0.1, 0.1, 0.1, 0, 0),
         {"exportCheck ORYN Master: Generate or refresh captions before final export.|Review dialogue cleanup and "
          "loudness normalization.|Apply a color consistency pass."},
         {}},
        {"prefix triggers a and b",
         QStringLiteral("prefix"),
         1,
         std::nullopt,
         {"audioClean c1 0.55 -16", "applyEffect c1 ai_color_enhance"},
         {}},
        {"stabilise with s does nothing",
         QStringLiteral("stabilise"),
         1,
         std::nullopt,
         {"addMarker 0 AI Review stabilise"},
         {kReviewWarning}},
        {"next step at the first beat",
         QStringLiteral("What next?"),
         0,
         std::nullopt,
         {"addMarker 0 AI Next Step Review pacing, captions, audio, and color before export."},
         {kNoSelectionWarning}},
        {"subtitle pass",
         QStringLiteral("subtitle"),
         0,
         std::nullopt,
         {"addCaption Caption pass needed 0 90"},
         {kNoSelectionWarning}},
    };
    for (const Case& c : cases) {
        const AIEditPlan p = plan(c.prompt, clips(c.selected), c.graph);
        EXPECT_EQ(describe(p), c.operations) << c.name;
        EXPECT_EQ(p.warnings, c.warnings) << c.name;
        EXPECT_EQ(p.title, c.prompt.trimmed()) << c.name;
    }
}

TEST(AIEditPlanner, RestorationStackGivesNineEffectsPerClipBeforeTheNext)
{
    const AIEditPlan p = plan(QStringLiteral("Stabilization please"), clips(2));
    const QStringList names{"ai_tracking_repair", "ai_stabilize",         "ai_deblur",
                            "ai_denoise",         "ai_flicker_normalize", "ai_dropout_conceal",
                            "ai_line_cleanup",    "ai_luma_recover",      "ai_chroma_recover"};
    QStringList expected;
    for (const QString& clip : clips(2))
        for (const QString& name : names)
            expected.append(QStringLiteral("applyEffect %1 %2").arg(clip, name));
    EXPECT_EQ(describe(p), expected);
    EXPECT_EQ(p.warnings,
              QList<QString>{QStringLiteral("Tape restoration stack planned as non-destructive effect operations.")});
    const auto* first = p.operations.first().as<ApplyEffectOperation>();
    EXPECT_EQ(first->parameters, (QMap<QString, CodableValue>{{QStringLiteral("intensity"), CodableValue(0.65)}}));
}

TEST(AIEditPlanner, TranscriptCaptionsGroupEightWordsThenTheCaptionPass)
{
    const AIEditPlan p = plan(QStringLiteral("Add captions"), {}, graph(0.9, 0.9, 0.9, 17));
    EXPECT_EQ(describe(p),
              (QStringList{"addCaption w0 w1 w2 w3 w4 w5 w6 w7 0 77", "addCaption w8 w9 w10 w11 w12 w13 w14 w15 80 77",
                           "addCaption w16 160 7", "addCaption Caption pass needed 0 90"}));
}

TEST(AIEditPlanner, AFixOverAMeasuredTimelineChangesOnlyWhatWasMeasuredWrong)
{
    // The graph's audio rule cleans at 1 - score; the fix's words add no second
    // pass, and no colour boost where the colours measured consistent (0.9).
    const AIEditPlan p = plan(QStringLiteral("fix pacing color and audio safely"), clips(2), graph(0.4, 0.9, 0.9));
    EXPECT_EQ(describe(p), (QStringList{"audioClean c1 0.6 -16", "audioClean c2 0.6 -16"}));
    EXPECT_EQ(p.warnings,
              QList<QString>{QStringLiteral("Audio quality score 40% — noise reduction applied to 2 selected clips.")});
}

TEST(AIEditPlanner, AFixOverACleanMeasuredTimelinePlansNothing)
{
    // Level, colours and framing all measured well: nothing to fix, and no review
    // marker in place of a fix.
    const AIEditPlan p = plan(QStringLiteral("fix pacing color and audio safely"), clips(2), graph(0.9, 0.9, 0.9));
    EXPECT_TRUE(p.operations.isEmpty()) << describe(p).join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(p.warnings, QList<QString>{QStringLiteral("No measured problem to fix.")});
}

TEST(AIEditPlanner, EveryOperationGetsItsOwnFreshId)
{
    const AIEditPlan p = plan(QStringLiteral("phase4"), clips(2));
    QSet<QString> ids{p.id};
    for (const AIEditOperation& op : p.operations) {
        EXPECT_TRUE(parseUuid(op.id())) << op.id().toStdString();
        ids.insert(op.id());
    }
    EXPECT_EQ(ids.size(), p.operations.size() + 1);
    EXPECT_NE(plan(QStringLiteral("phase4")).id, plan(QStringLiteral("phase4")).id);
}

TEST(InHouseLocalAIProvider, DraftTakesTheOuterIdsAndIsUnevaluated)
{
    AIFullStudioDraftRequest request;
    request.projectID = QStringLiteral("outer-project");
    request.timelineID = QStringLiteral("outer-timeline");
    request.planningRequest.projectID = QStringLiteral("inner-project");
    request.planningRequest.timelineID = QStringLiteral("inner-timeline");
    request.planningRequest.prompt = QStringLiteral("export");
    request.requestedDurationFrames = 300;

    InHouseLocalAIProvider provider;
    provider.kind = ORYNAIProviderKind::inHouseCloud;
    const QDateTime now(QDate(2026, 5, 20), QTime(8, 9, 10, 500), Qt::UTC);
    const AIDraftVersion draft = provider.makeDraft(request, now);
    EXPECT_EQ(draft.projectID, QStringLiteral("outer-project"));
    EXPECT_EQ(draft.sourceTimelineID, QStringLiteral("outer-timeline"));
    EXPECT_EQ(draft.title, QStringLiteral("Local AI Draft"));
    EXPECT_EQ(draft.summary, QStringLiteral("Created a safe local draft proposal from the in-house planner."));
    EXPECT_EQ(draft.createdAtISO8601, QStringLiteral("2026-05-20T08:09:10Z"));
    EXPECT_EQ(draft.provider, ORYNAIProviderKind::inHouseCloud);
    EXPECT_EQ(draft.qualityScore, AIQualityScore::unevaluated());
    EXPECT_EQ(draft.state, AIDraftVersionState::proposed);
    EXPECT_EQ(draft.plan.provider, ORYNAIProviderKind::inHouseLocal);
    EXPECT_EQ(describe(draft.plan).size(), 1);
    EXPECT_TRUE(parseUuid(draft.id));

    JobRegistry jobs(1);
    Job<AIDraftVersion> job = provider.generateDraft(request, jobs);
    const AIDraftVersion async = job.result();
    EXPECT_EQ(async.projectID, QStringLiteral("outer-project"));
    EXPECT_TRUE(IsoDate::parse(async.createdAtISO8601, IsoDate::Form::wholeSeconds));
    EXPECT_NE(async.id, draft.id);
}

} // namespace
} // namespace oryn
