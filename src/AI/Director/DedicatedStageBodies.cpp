/*
 * Builds the bodies of the transition, colour, sound and title stages. Each body is a function
 * that, when run, reads the plan and often the store, lists its intents as steps and hands them to
 * StageIntentSequence. The outcomes then become a summary line, a count and warnings. Outcomes are
 * read by position, so the order of the steps and the order of reading must change together. An
 * error of the sequence itself is passed on as the stage's error, unlike a failed intent, which
 * only adds a warning.
 */
#include "AI/Director/ProductionLabels.h"
#include "AI/Director/ProductionStageBodies.h"
#include "AI/Director/StageIntentSequence.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"

#include <algorithm>
#include <cmath>

// The four stages of several intents: a failed intent makes the stage "degraded"
// (a warning naming the step) and counts nothing, while what the earlier intents
// applied stays in the stage's one step.
namespace oryn::ProductionStageBodies {

namespace {

using StageIntentSequence::intent;

// The ids of the primary storyline's clips in storyline order, as they are at the moment of the
// call. Empty without a store or an open timeline, so callers need no check of their own.
QList<QString> storylineClipIds(const StageRunContext& context)
{
    QList<QString> ids;
    if (!context.store)
        return ids;
    if (const std::optional<Timeline> timeline = context.store->currentTimeline()) {
        ids.reserve(timeline->primaryStoryline.size());
        for (qsizetype i = 0; i < timeline->primaryStoryline.size(); ++i)
            ids.append(timeline->primaryStoryline.at(i).id);
    }
    return ids;
}

/// The clips a step changed when it succeeded; none when it failed (and undid itself).
int kept(const StageIntentOutcome& outcome)
{
    return outcome.result.success ? int(outcome.result.affectedClipIDs.size()) : 0;
}

void warnIfFailed(QStringList& warnings, const StageIntentOutcome& outcome, const QString& prefix)
{
    if (!outcome.result.success)
        warnings.append(prefix + outcome.result.message);
}

/// Runs `steps`, then builds the stage's result from their outcomes after reporting 1.0.
QFuture<StageOutcome> runSteps(const StageRunContext& context, QList<StageIntentStep> steps,
                               std::function<StageRunResult(const QList<StageIntentOutcome>&)> read)
{
    // The continuation holds its own copies of `context` and `read`, since this function may have
    // returned by the time the outcomes arrive.
    return FutureThen::onLater(StageIntentSequence::run(context, std::move(steps)), mainThreadContext(),
                               [context, read](const StageIntentSequence::Outcomes& outcomes) -> StageOutcome {
                                   // Without outcomes there is nothing to read, and the stage ends
                                   // with the error before 1.0 is reported.
                                   if (!outcomes)
                                       return std::unexpected(outcomes.error());
                                   context.progress(1.0);
                                   return read(*outcomes);
                               });
}

} // namespace

// A remote style decides alone when there is one, and the plan's own style is not consulted: a
// cinematic plan whose intro is "teaser_hook" gets "flash", not "crossfade".
QString transitionType(const ProductionPlan& plan)
{
    if (plan.remoteStyleDNA) {
        const QString& intro = plan.remoteStyleDNA->introStyle;
        if (intro == QLatin1String("cold_open") || intro == QLatin1String("question_hook"))
            return QStringLiteral("cut");
        if (intro == QLatin1String("teaser_hook"))
            return QStringLiteral("flash");
        if (intro == QLatin1String("slow_build"))
            return QStringLiteral("crossfade");
        // Any other intro style, an empty one included, ends here and does not fall back to the
        // plan's style.
        return QStringLiteral("push");
    }
    switch (plan.style) {
    case ProductionStyle::viralShort: return QStringLiteral("flash");
    case ProductionStyle::educational: return QStringLiteral("push");
    case ProductionStyle::cinematic: return QStringLiteral("crossfade");
    case ProductionStyle::podcast: return QStringLiteral("cut");
    case ProductionStyle::documentary: return QStringLiteral("crossfade");
    case ProductionStyle::custom: return QStringLiteral("push");
    }
    return QStringLiteral("push");
}

// A cut has no length, a flash takes 6 frames, and every other name, "push" and "crossfade" among
// them, takes 15. The count does not depend on the frame rate: 15 frames last 0.5 s at 30 fps but
// 0.25 s at 60.
qint64 transitionFrames(const QString& type)
{
    if (type == QLatin1String("cut"))
        return 0;
    if (type == QLatin1String("flash"))
        return 6;
    return 15;
}

double loudnessTarget(const ProductionPlan& plan)
{
    if (!plan.remoteStyleDNA)
        return -16.0;
    const double target = plan.remoteStyleDNA->loudnessTargetLUFS;
    // Finiteness is tested first because a clamp lets NaN through. A target of -80 becomes -70,
    // one of 3 becomes 0, and NaN or an infinity becomes the default -16.
    return std::isfinite(target) ? std::clamp(target, -70.0, 0.0) : -16.0;
}

// Uses one step per clip, so a clip that fails leaves the transitions of the others in place.
StageBody transitionDesign()
{
    return [](const StageRunContext& context) -> QFuture<StageOutcome> {
        const QString type = transitionType(context.plan);
        const qint64 frames = transitionFrames(type);
        // Taken once when the stage starts; the steps and the totals below both rest on this list.
        const QList<QString> clips = storylineClipIds(context);
        const qsizetype n = clips.size();
        QList<StageIntentStep> steps;
        steps.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            // Spreads the clips over 0.1 to 0.9: four clips get 0.1, 0.3, 0.5 and 0.7. The final
            // 1.0 comes from `runSteps`.
            QList<double> progress{0.1 + (0.8 * double(i)) / double(std::max<qsizetype>(n, 1))};
            if (i == 0)
                progress.prepend(0.1);
            steps.append({intent(QStringLiteral("Set transition on clip ") + QString::number(i),
                                 AIEditKinds::SetTransition{clips.at(i), type, frames}),
                          2,
                          progress,
                          {}});
        }
        // With no clips there is no first step to carry the opening 0.1, so it is reported
        // directly.
        if (n == 0)
            context.progress(0.1);
        return runSteps(context, std::move(steps), [type, n](const QList<StageIntentOutcome>& outcomes) {
            // Applied means the clip's pictures changed; a clip already showing that
            // transition (or a cut where there was none) is counted apart.
            int applied = 0;
            int unchanged = 0;
            for (const StageIntentOutcome& outcome : outcomes) {
                if (outcome.result.success && !outcome.result.affectedClipIDs.isEmpty())
                    ++applied;
                else if (outcome.result.success)
                    ++unchanged;
            }
            // Whatever is neither applied nor unchanged counts as failed: of 5 clips with 3
            // applied and 1 unchanged, 1 failed. Only the applied ones enter the stage's count.
            const qsizetype failed = n - applied - unchanged;
            QStringList warnings;
            if (failed > 0)
                warnings.append(QString::number(failed) + QStringLiteral(" clip transitions could not be applied"));
            if (unchanged > 0)
                warnings.append(CountText::of(unchanged, u"clip")
                                + QStringLiteral(" already showed that transition and were left as they were"));
            return StageRunResult{QStringLiteral("Applied '") + type + QStringLiteral("' transitions to ")
                                      + QString::number(applied) + u'/' + CountText::of(n, u"clip"),
                                  applied, warnings};
        });
    };
}

// Harmonises the colours, then applies the creator's style if the plan has a remote one, so the
// sequence has one step or two.
StageBody colorGrade()
{
    return [](const StageRunContext& context) -> QFuture<StageOutcome> {
        QList<StageIntentStep> steps{
            {intent(QStringLiteral("Auto color harmonize"), AIEditKinds::AutoColorHarmonize{std::nullopt}),
             3,
             {0.2},
             {}}};
        // Kept for the continuation, which may read the second outcome only if that step was
        // added.
        const bool styled = context.plan.remoteStyleDNA.has_value();
        if (styled) {
            // Converted once, so the id named in the intent is that of the profile stored in the
            // library. The hook holds its own copy because it runs after this block has ended.
            const ChannelStyleProfile profile = context.plan.remoteStyleDNA->toChannelStyleProfile();
            // The profile is stored only once the harmonisation has had its last attempt.
            steps.append(
                {intent(QStringLiteral("Apply creator color style"), AIEditKinds::ApplyCreatorColorStyle{profile.id}),
                 3,
                 {0.6},
                 [profile] { LocalCreatorStyleLibrary::shared().upsertProfile(profile); }});
        }
        // Does not go through `runSteps`, because a plan without a remote style must still report
        // 0.6 before the final 1.0.
        return FutureThen::onLater(
            StageIntentSequence::run(context, std::move(steps)), mainThreadContext(),
            [context, styled](const StageIntentSequence::Outcomes& outcomes) -> StageOutcome {
                if (!outcomes)
                    return std::unexpected(outcomes.error());
                QStringList warnings;
                warnIfFailed(warnings, outcomes->at(0), QStringLiteral("Color harmonize degraded: "));
                int graded = kept(outcomes->at(0));
                if (styled) {
                    warnIfFailed(warnings, outcomes->at(1), QStringLiteral("Creator color style degraded: "));
                    graded += kept(outcomes->at(1));
                } else {
                    // Stands in for the report of the step that was left out, so both kinds of
                    // plan pass the same marks.
                    context.progress(0.6);
                }
                context.progress(1.0);
                return StageRunResult{QStringLiteral("Color graded ") + CountText::of(graded, u"clip"), graded,
                                      warnings};
            });
    };
}

// Queues loudness, ducking and noise removal in that order; the three outcomes below are read by
// the same positions.
StageBody audioMix()
{
    return [](const StageRunContext& context) -> QFuture<StageOutcome> {
        // Worked out once, so the intent and the summary line speak of the same target.
        const double target = loudnessTarget(context.plan);
        // The clips to denoise are listed here, before the first step runs, not when the third
        // step's turn comes.
        QList<StageIntentStep> steps{
            {intent(QStringLiteral("Normalize audio"), AIEditKinds::NormalizeAudio{target, -1.0}), 3, {0.1}, {}},
            {intent(QStringLiteral("Auto speech duck"), AIEditKinds::AudioSpeechDuck{-12.0, 0.3, 0.5}), 3, {0.35}, {}},
            {intent(QStringLiteral("Denoise audio"), AIEditKinds::DenoiseAudio{storylineClipIds(context), 0.6}),
             3,
             {0.65},
             {}},
        };
        return runSteps(context, std::move(steps), [target](const QList<StageIntentOutcome>& outcomes) {
            QStringList warnings;
            warnIfFailed(warnings, outcomes.at(0), QStringLiteral("Audio normalize degraded: "));
            warnIfFailed(warnings, outcomes.at(1), QStringLiteral("Speech duck degraded: "));
            warnIfFailed(warnings, outcomes.at(2), QStringLiteral("Denoise degraded: "));
            const int normalized = kept(outcomes.at(0)), ducked = kept(outcomes.at(1)), denoised = kept(outcomes.at(2));
            // The line shows the target cut toward zero, so -16.5 reads as -16 although the intent
            // received -16.5. The stage's count adds up the steps and is not one of distinct
            // clips: 4 normalized, 2 ducked and 4 denoised make 10.
            return StageRunResult{QStringLiteral("Audio mixed: normalized ") + QString::number(normalized)
                                      + QStringLiteral(" to ") + QString::number(qint64(std::trunc(target)))
                                      + QStringLiteral(" LUFS, ducked ") + QString::number(ducked)
                                      + QStringLiteral(", denoised ") + QString::number(denoised),
                                  normalized + ducked + denoised, warnings};
        });
    };
}

// Adds lower thirds and an opening title card; either can fail without taking the other away.
StageBody titleGraphics()
{
    return [](const StageRunContext& context) -> QFuture<StageOutcome> {
        // The store is tested before its project is asked for; without either the card's text is
        // empty and the step still runs.
        const QString name = context.store && context.store->project() ? context.store->project()->name : QString();
        // Only the cinematic style has a template of its own; all other styles share
        // "modern_slide".
        const QMap<QString, QString> card{
            {QStringLiteral("template"),
             context.plan.style == ProductionStyle::cinematic ? QStringLiteral("cinematic_fade")
                                                              : QStringLiteral("modern_slide")},
            {QStringLiteral("text"), name},
            {QStringLiteral("subtitle"), ProductionLabels::platform(context.plan.targetPlatform)},
        };
        QList<StageIntentStep> steps{
            {intent(QStringLiteral("Auto lower thirds"), AIEditKinds::AutoLowerThirds{{}}), 3, {0.2}, {}},
            {intent(QStringLiteral("Add title card"), AIEditKinds::AddTitleMotion{card, 0}), 3, {0.6}, {}},
        };
        return runSteps(context, std::move(steps), [](const QList<StageIntentOutcome>& outcomes) {
            QStringList warnings;
            warnIfFailed(warnings, outcomes.at(0), QStringLiteral("Lower thirds degraded: "));
            warnIfFailed(warnings, outcomes.at(1), QStringLiteral("Title card degraded: "));
            const int thirds = kept(outcomes.at(0));
            // The card counts as one when its intent succeeded, however many clips that intent
            // reports, whereas lower thirds count by clips changed. Three lower thirds and a card
            // give 4; if the card fails, the count is 3 and a warning is added.
            const bool titled = outcomes.at(1).result.success;
            return StageRunResult{QStringLiteral("Added ") + QString::number(thirds)
                                      + QStringLiteral(" lower thirds + ")
                                      + (titled ? QStringLiteral("title card") : QStringLiteral("no title card")),
                                  thirds + (titled ? 1 : 0), warnings};
        });
    };
}

} // namespace oryn::ProductionStageBodies
