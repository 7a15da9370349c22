#include "Phase4Fixtures.h"

#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/Phase4Features.h"
#include "Core/Engine/Timeline/AddMarkerCommand.h"

#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

/// Records each feature operation the dispatch asks for and answers as told
/// (a success that changes nothing by default).
class SpyOperations : public AgentEditOperations {
public:
    struct Call {
        Phase4Operation operation;
        QString intentName;
        QString query;
    };
    QList<Call> calls;
    std::function<AgentApply(Phase4Operation, const AgentRequest&)> answer;

    QFuture<AgentApply> preparePhase4Operation(Phase4Operation operation, const AgentRequest& request) override
    {
        calls.append(
            {operation, request.intent.humanReadableName, request.intent.naturalLanguageQuery.value_or(QString())});
        if (answer)
            return AgentResults::ready(answer(operation, request));
        return AgentResults::ready(AgentResults::success(request.intent.humanReadableName, QStringLiteral("spied")));
    }
};

class Phase4Dispatch : public Phase4Test {
protected:
    void SetUp() override
    {
        Phase4Test::SetUp();
        open({timeline(QStringLiteral("T"),
                       {mediaClip(QStringLiteral("A"), 0, 60), mediaClip(QStringLiteral("B"), 60, 60),
                        mediaClip(QStringLiteral("C"), 120, 60)})});
    }
    SpyOperations& spy()
    {
        if (!m_spy) {
            m_spy = std::make_shared<SpyOperations>();
            agent->setOperations(m_spy);
        }
        return *m_spy;
    }
    std::shared_ptr<SpyOperations> m_spy;
};

TEST_F(Phase4Dispatch, EveryFeatureIdRunsItsOperationUnderItsOwnIntent)
{
    using enum Phase4Operation;
    const std::pair<const char*, Phase4Operation> rows[] = {
        {"smart_shot_scene_segmentation", sceneSegmentation},
        {"speech_to_edit_transcript_linking", transcriptLinking},
        {"silence_filler_detection", removeFillers},
        {"beat_synced_cut_suggestions", beatSync},
        {"subject_aware_reframing_suggestions", subjectReframe},
        {"auto_broll_insertion_suggestions", brollSuggestions},
        {"caption_styling_placement_optimization", captions},
        {"auto_title_card_suggestions", titleCards},
        {"audio_cleanup_chain_recommendations", audioCleanup},
        {"loudness_normalization_recommendations", loudness},
        {"cross_shot_color_match_suggestions", colorMatch},
        {"auto_white_balance_suggestions", whiteBalance},
        {"duplicate_clip_detection", duplicateClips},
        {"low_quality_clip_warnings", lowQualityClips},
        {"continuity_issue_detection", continuity},
        {"export_readiness_deep_checks", exportReadiness},
        {"social_cutdown_planner", socialCutdown},
        {"voiceover_timing_alignment", voiceoverTiming},
        {"learning_events_real_corrections_exports", learningEvents},
        {"ai_quality_score_rationale_dashboard", qualityRationale},
        {"highlight_detection", highlights},
        {"music_style_recommendation", musicStyle},
        {"strengthen_hook", strengthenHook},
    };
    for (const auto& [id, operation] : rows) {
        SCOPED_TRACE(id);
        spy().calls.clear();
        const QString command = QStringLiteral("phase4 ") + QString::fromUtf8(id);
        const AIEditResult result = say(command);
        ASSERT_EQ(spy().calls.size(), 1);
        EXPECT_EQ(spy().calls[0].operation, operation);
        EXPECT_EQ(spy().calls[0].intentName, Phase4Features::intentName(QString::fromUtf8(id)));
        EXPECT_EQ(spy().calls[0].query, command);
        EXPECT_EQ(result.appliedCommandName, spy().calls[0].intentName);
    }
    // The run list holds the same 23 ids in the same order.
    ASSERT_EQ(Phase4Features::runList().size(), std::size(rows));
    for (size_t k = 0; k < std::size(rows); ++k)
        EXPECT_EQ(QLatin1String(Phase4Features::runList()[k].id), QLatin1String(rows[k].first));
}

TEST_F(Phase4Dispatch, IntentNamesCapitaliseEachWord)
{
    const std::pair<const char*, const char*> rows[] = {
        {"auto_broll_insertion_suggestions", "Auto B-Roll Insertion Suggestions"},
        {"ai_quality_score_rationale_dashboard", "AI Quality Score Rationale Dashboard"},
        {"LOW_quality", "Low Quality"},
        {"all-features", "All-features"},
        {"3d_look", "3d Look"},
        {"", ""},
    };
    for (const auto& [id, name] : rows)
        EXPECT_EQ(Phase4Features::intentName(QString::fromUtf8(id)), QString::fromUtf8(name)) << id;
    const AIEditIntent intent = Phase4Features::intentFor(QStringLiteral("strengthen_hook"));
    EXPECT_EQ(intent.naturalLanguageQuery, QStringLiteral("phase4 strengthen_hook"));
    EXPECT_EQ(intent.editType.payload,
              AIEditType::Payload(AIEditKinds::NaturalLanguage{QStringLiteral("phase4 strengthen_hook")}));
    EXPECT_TRUE(intent.respectProtectedRegions);
    EXPECT_FALSE(intent.targetClipIDs.has_value());
}

TEST_F(Phase4Dispatch, TheRouterLowerCasesButTheIdIsComparedExactly)
{
    for (const char* command : {"phase4 Low_Quality_Clip_Warnings", "PHASE4 LOW_QUALITY_CLIP_WARNINGS"}) {
        spy().calls.clear();
        say(QString::fromUtf8(command));
        ASSERT_EQ(spy().calls.size(), 1) << command;
        EXPECT_EQ(spy().calls[0].operation, Phase4Operation::lowQualityClips);
    }
    EXPECT_FALSE(Phase4Features::operationOf(QStringLiteral("Low_Quality_Clip_Warnings")));
    EXPECT_FALSE(Phase4Features::operationOf(QStringLiteral("low quality clip warnings")));
    EXPECT_FALSE(Phase4Features::isRunAll(QStringLiteral("All Features")));

    const Timeline before = current();
    spy().calls.clear();
    const std::pair<const char*, const char*> unknown[] = {
        {"phase4 low quality clip warnings", "low quality clip warnings"},
        {"phase4 all-features", "all-features"},
        {"phase4  strengthen_hook", " strengthen_hook"},
        {"phase4 ", ""},
    };
    for (const auto& [command, id] : unknown) {
        SCOPED_TRACE(command);
        const AIEditResult result = say(QString::fromUtf8(command));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, QStringLiteral("Unknown AI feature: ") + QString::fromUtf8(id) + u'.');
        EXPECT_EQ(result.appliedCommandName, Phase4Features::intentName(QString::fromUtf8(id)));
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
    }
    EXPECT_TRUE(spy().calls.isEmpty());
    EXPECT_EQ(current(), before);
    EXPECT_EQ(steps(), 0);
}

TEST_F(Phase4Dispatch, KeywordsThatNameAFeatureReachItThroughItsCommand)
{
    const std::tuple<const char*, Phase4Operation, const char*> rows[] = {
        {"Check continuity", Phase4Operation::continuity, "Continuity Issue Detection"},
        {"fix white balance", Phase4Operation::whiteBalance, "Auto White Balance Suggestions"},
        {"quality warning", Phase4Operation::lowQualityClips, "Low Quality Clip Warnings"},
        {"find duplicates", Phase4Operation::duplicateClips, "Duplicate Clip Detection"},
        {"Score my edit", Phase4Operation::qualityRationale, "AI Quality Score"},
    };
    for (const auto& [query, operation, name] : rows) {
        SCOPED_TRACE(query);
        spy().calls.clear();
        say(QString::fromUtf8(query));
        ASSERT_EQ(spy().calls.size(), 1);
        EXPECT_EQ(spy().calls[0].operation, operation);
        EXPECT_EQ(spy().calls[0].intentName, QString::fromUtf8(name));
    }
}

TEST_F(Phase4Dispatch, AllFeaturesRunsTheListInOrderAndCountsWhatTheyAffected)
{
    spy().answer = [](Phase4Operation, const AgentRequest& request) {
        const QString name = request.intent.humanReadableName;
        return AgentApply([name](EditorStore&, const Timeline&) {
            return AgentResults::success(name, QStringLiteral("spied"), {QStringLiteral("x"), QStringLiteral("y")});
        });
    };
    for (const char* command : {"phase4 all features", "phase4 all_features", "Phase4 All Features"}) {
        SCOPED_TRACE(command);
        spy().calls.clear();
        const AIEditResult result = say(QString::fromUtf8(command));
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.appliedCommandName, QStringLiteral("Run All 23 AI Features"));
        EXPECT_EQ(result.message, QStringLiteral("Ran all 23 AI features. 46 clips affected."));
        ASSERT_EQ(spy().calls.size(), 23);
        for (size_t k = 0; k < 23; ++k) {
            EXPECT_EQ(spy().calls[k].operation, Phase4Features::runList()[k].operation);
            EXPECT_EQ(spy().calls[k].intentName,
                      Phase4Features::intentName(QLatin1String(Phase4Features::runList()[k].id)));
        }
    }
}

TEST_F(Phase4Dispatch, ARunOfAllFeaturesHandsTheEventLoopBackBetweenFeatures)
{
    spy();
    int turns = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&turns] { ++turns; });
    tick.start();
    const AIEditResult result = say(QStringLiteral("phase4 all features"));
    tick.stop();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(spy().calls.size(), 23);
    // Each feature is applied on a turn of its own.
    EXPECT_GE(turns, 22) << turns;
}

TEST_F(Phase4Dispatch, EachFeatureOfARunIsItsOwnStepAndAFailureRollsBackOnlyItself)
{
    // Every feature marks the frame of its place in the list; duplicate detection
    // marks too and then fails.
    spy().answer = [](Phase4Operation operation, const AgentRequest& request) {
        const QString name = request.intent.humanReadableName;
        return AgentApply([operation, name](EditorStore& on, const Timeline& timeline) {
            Marker marker;
            marker.id = name;
            marker.frame = qint64(operation);
            marker.name = name;
            on.execute(std::make_shared<const AddMarkerCommand>(timeline, marker));
            if (operation == Phase4Operation::duplicateClips)
                return AgentResults::failure(QStringLiteral("broken"), name);
            return AgentResults::success(name, QStringLiteral("marked"));
        });
    };
    const Timeline before = current();
    const AIEditResult result = say(QStringLiteral("phase4 all features"));
    EXPECT_TRUE(result.success);
    ASSERT_EQ(steps(), 22);
    QStringList names;
    for (const auto& step : store->undoStack())
        names << step->name();
    EXPECT_FALSE(names.contains(Phase4Features::intentName(QStringLiteral("duplicate_clip_detection"))));
    EXPECT_EQ(current().markers.size(), 22);
    // Each feature saw the edits of those before it.
    for (qsizetype k = 0; k < 22; ++k)
        store->undo();
    EXPECT_EQ(current(), before);
}

TEST_F(Phase4Dispatch, BeatSyncTakesTheGraphsBeatsOrSaysThereIsNoMusic)
{
    const Timeline before = current();
    const AIEditResult none = say(QStringLiteral("phase4 beat_synced_cut_suggestions"));
    EXPECT_TRUE(none.success);
    EXPECT_EQ(none.message, QStringLiteral("No audio/music clip found. Add a music track and try again."));
    EXPECT_EQ(current(), before);

    PerceptionGraph graph;
    for (const qint64 frame : {0, 55, 125}) {
        PerceptionBeat beat;
        beat.frame = frame;
        graph.beats.append(beat);
    }
    publish(graph);
    const AIEditResult synced = say(QStringLiteral("phase4 beat_synced_cut_suggestions"));
    EXPECT_TRUE(synced.success);
    EXPECT_EQ(synced.appliedCommandName, QStringLiteral("Beat Synced Cut Suggestions"));
    EXPECT_EQ(synced.message, QStringLiteral("Synced cuts to 3 beats via spectral onset detection."));
    EXPECT_NE(starts(*store), (QList<qint64>{0, 60, 120}));
    EXPECT_EQ(newestStepName(), QStringLiteral("Beat Synced Cut Suggestions"));
}

TEST_F(Phase4Dispatch, ColourMatchNeedsAStorylineClipWithMedia)
{
    open({timeline(QStringLiteral("T"), {clip(QStringLiteral("T1"), 0, 60, NLEClipType::title)})});
    const AIEditResult result = say(QStringLiteral("phase4 cross_shot_color_match_suggestions"));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Cross Shot Color Match Suggestions"));
    EXPECT_EQ(result.message, QStringLiteral("No source clip with media found."));
}

TEST_F(Phase4Dispatch, LearningEventsStatusFollowsTheConsent)
{
    consent = AILearningConsentState::agreed;
    EXPECT_EQ(
        say(QStringLiteral("phase4 learning_events_real_corrections_exports")).message,
        QStringLiteral("Learning events active. Corrections and exports captured for consented model improvements."));
    for (const auto state : {AILearningConsentState::notAsked, AILearningConsentState::declined}) {
        consent = state;
        const AIEditResult result = say(QStringLiteral("phase4 learning_events_real_corrections_exports"));
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.message, QStringLiteral("Learning events: consent not granted. No usage data is collected."));
    }
    EXPECT_EQ(steps(), 0);
}

TEST_F(Phase4Dispatch, FillersAndCaptionsReadTheGraphsWords)
{
    const Timeline before = current();
    const AIEditResult fillers = say(QStringLiteral("phase4 silence_filler_detection"));
    EXPECT_FALSE(fillers.success);
    EXPECT_EQ(fillers.message, QStringLiteral("No transcript words provided for filler removal."));
    PerceptionGraph graph;
    graph.transcriptWords = {wordAt(QStringLiteral("hello"), 0, 10), wordAt(QStringLiteral("um"), 70, 80),
                             wordAt(QStringLiteral("there"), 90, 100)};
    publish(graph);
    const AIEditResult captions = say(QStringLiteral("phase4 caption_styling_placement_optimization"));
    EXPECT_TRUE(captions.success) << captions.message.toStdString();
    EXPECT_FALSE(markersWithRole(current(), QStringLiteral("caption")).isEmpty());
    const AIEditResult cut = say(QStringLiteral("phase4 silence_filler_detection"));
    EXPECT_TRUE(cut.success) << cut.message.toStdString();
    EXPECT_EQ(cut.appliedCommandName, QStringLiteral("Silence Filler Detection"));
    EXPECT_LT(current().primaryStoryline.last().timelineStartFrame + current().primaryStoryline.last().durationFrames,
              before.durationFrames);
}

/// A cut with something for every feature to find.
class Phase4RunAll : public Phase4Test {
protected:
    void SetUp() override
    {
        Phase4Test::SetUp();
        QList<Clip> clips;
        for (int k = 0; k < 12; ++k)
            clips.append(mediaClip(QStringLiteral("C") + QString::number(k), k * 300, 300));
        clips[5].assetId = clips[4].assetId; // a duplicate
        clips.append(clip(QStringLiteral("GAP"), 3600, 30, NLEClipType::gap));
        clips.append(mediaClip(QStringLiteral("SHORT"), 3630, 10));
        open({timeline(QStringLiteral("T"), clips)});
        PerceptionGraph graph;
        graph.timelineID = QStringLiteral("T");
        for (int k = 0; k < 12; ++k) {
            PerceptionShot shot = shotAt(k * 300, k * 300 + 300, k % 3 == 0 ? 0.3 : 0.9);
            shot.dominantWarmth = k % 2 ? 0.4 : 0;
            shot.audioRMS = k % 4 == 0 ? -40 : -12;
            graph.shots.append(shot);
        }
        for (int k = 0; k < 6; ++k)
            graph.scenes.append(sceneAt(k * 600 + 150, k * 600 + 750, QStringLiteral("Part ") + QString::number(k)));
        for (int k = 0; k < 40; ++k)
            graph.transcriptWords.append(
                wordAt(k % 7 == 0 ? QStringLiteral("um") : QStringLiteral("word"), k * 90, k * 90 + 20));
        for (int k = 0; k < 24; ++k) {
            PerceptionBeat beat;
            beat.frame = k * 150 + 3;
            graph.beats.append(beat);
        }
        graph.quality.pacingScore = 0.6;
        graph.quality.audioScore = 0.25;
        graph.quality.colorScore = 0.5;
        graph.quality.framingScore = 0.8;
        publish(graph);
    }
};

TEST_F(Phase4RunAll, EveryFeatureThatChangedSomethingIsOneStepAndUndoingThemAllRestoresTheCut)
{
    const Timeline before = current();
    const AIEditResult result = say(QStringLiteral("phase4 all features"));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Run All 23 AI Features"));
    static const QRegularExpression summary(
        QStringLiteral("^Ran all 23 AI features\\. (?:1 clip|(?:[2-9]|[1-9][0-9]+) clips) affected\\.$"));
    EXPECT_TRUE(summary.match(result.message).hasMatch()) << result.message.toStdString();
    // Markers, effects and the trims all landed, each feature as one step of its own.
    const Timeline after = current();
    EXPECT_FALSE(markersWithRole(after, QStringLiteral("marker")).isEmpty());
    EXPECT_FALSE(markersWithRole(after, QStringLiteral("warning-duplicate")).isEmpty());
    EXPECT_FALSE(markersWithRole(after, QStringLiteral("export-issue")).isEmpty());
    EXPECT_FALSE(markersWithRole(after, QStringLiteral("title-card")).isEmpty());
    QStringList names;
    for (const auto& step : store->undoStack())
        names << step->name();
    EXPECT_GE(names.size(), 8) << names.join(u'|').toStdString();
    EXPECT_LE(names.size(), 23) << names.join(u'|').toStdString();
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size()) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Smart Shot Scene Segmentation")));
    EXPECT_TRUE(names.contains(QStringLiteral("Social Cutdown: TikTok (60s)")));
    ASSERT_TRUE(agent->lastQualityReport().has_value());
    while (store->canUndo())
        store->undo();
    EXPECT_EQ(current(), before);
    while (store->canRedo())
        store->redo();
    EXPECT_EQ(current(), after);
}

} // namespace

namespace {

TEST_F(Phase4RunAll, HostileAnalysisValuesGiveBoundedFiniteEdits)
{
    constexpr qint64 huge = std::numeric_limits<qint64>::max();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    PerceptionGraph graph = *store->analysis().perceptionGraph();
    graph.scenes.append(sceneAt(huge - 1, huge));
    graph.scenes.append(sceneAt(-50, -10));
    graph.scenes.append(sceneAt(std::numeric_limits<qint64>::min(), huge));
    for (qsizetype k = 0; k < graph.shots.size(); ++k) {
        PerceptionShot& shot = graph.shots[k];
        shot.confidence = k % 2 ? nan : -inf;
        shot.dominantWarmth = k % 3 ? inf : nan;
        shot.audioRMS = k % 2 ? -inf : nan;
    }
    graph.transcriptWords.append(wordAt(QStringLiteral("late"), huge - 5, huge));
    graph.transcriptWords.append(wordAt(QStringLiteral("early"), std::numeric_limits<qint64>::min(), -100));
    PerceptionBeat far;
    far.frame = huge;
    graph.beats.append(far);
    graph.quality = {nan, inf, -inf, nan, {}};
    publish(graph);
    setThresholds([&](LearningThresholds& t) {
        t.loudnessTargetDB = nan;
        t.titleCardFrequency = -inf;
    });
    const AIEditResult result = say(QStringLiteral("phase4 all features"));
    EXPECT_TRUE(result.success);
    for (const Clip& c : current().connectedClips) {
        EXPECT_GE(c.timelineStartFrame, 0) << c.name.toStdString();
        EXPECT_LE(c.timelineStartFrame, qint64(1) << 40) << c.name.toStdString();
    }
    for (const Clip& c : current().primaryStoryline)
        for (const Effect& e : c.details().effects)
            for (const CodableValue& value : e.parameters) {
                if (const double* number = std::get_if<double>(&value.value)) {
                    EXPECT_TRUE(std::isfinite(*number)) << e.type.name().toStdString();
                }
            }
    ASSERT_TRUE(agent->lastQualityReport().has_value());
    EXPECT_TRUE(std::isfinite(agent->lastQualityReport()->overallScore));
}

} // namespace

namespace {

TEST_F(Phase4Test, AllFeaturesOnAnEmptyTimelineSucceedWithNothingAffected)
{
    open({timeline(QStringLiteral("T"), {})});
    const AIEditResult result = say(QStringLiteral("phase4 all_features"));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Ran all 23 AI features. 0 clips affected."));
    EXPECT_TRUE(current().primaryStoryline.isEmpty());
}

} // namespace
