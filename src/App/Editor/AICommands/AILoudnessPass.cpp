/*
 * Brings the timeline's audible clips to one loudness target. start() turns the current timeline
 * into items, hands them to worker jobs that share one LoudnessWork and opens a run of the
 * analysis strip; pollProgress() moves the strip, and the answer of the last job calls finish(),
 * which works out the gains against the timeline as it is by then, applies them as one command and
 * shows a toast. The Run in m_run doubles as a token: a late callback whose run is no longer m_run
 * does nothing, so clearing m_run is what ends a run.
 */
#include "App/Editor/AICommands/AILoudnessPass.h"

#include "App/Editor/AICommands/AICommandClipNames.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/Scheduler.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

namespace oryn {

namespace {

constexpr qint64 kProgressPollMs = 100;

/// What the workers share: the items, one report slot each, and the next item to take.
struct LoudnessWork {
    QList<LoudnessMeasureItem> items;
    std::vector<LoudnessReport> reports;
    std::atomic<qsizetype> next{0};
    // Items dealt with so far. It feeds the strip alone; the end of a run is decided by
    // Run::pending.
    std::atomic<qsizetype> done{0};
    std::atomic<bool> cancelled{false};
};

// The body of each worker job. The atomic increment gives an index to one worker only, so each
// report slot has a single writer and needs no lock. The reports must have their full size before
// the first job starts, since growing the vector would move slots that are being written.
void measureItems(LoudnessWork& work, JobContext& job)
{
    const auto stopped = [&] { return work.cancelled.load() || job.isCancelled(); };
    for (qsizetype i = work.next++; i < work.items.size(); i = work.next++) {
        if (stopped())
            return;
        const LoudnessMeasureItem& item = work.items.at(i);
        // An item without a path or with an empty range is passed over but still counted as done.
        // Its slot keeps the notMeasured() report start() put there, so finish() counts the clip
        // as unmeasured.
        if (!item.path.isEmpty() && item.endSeconds > item.startSeconds)
            work.reports[size_t(i)] = LoudnessMeter::measureRange(item.path, item.startSeconds, item.endSeconds,
                                                                  [&](double) { return !stopped(); });
        ++work.done;
    }
}

} // namespace

// One measuring from start() to finish() or stop(). The jobs capture `work` and not the Run, so
// items and reports stay alive for a worker that is still busy when the pass is gone.
struct AILoudnessPass::Run {
    double target = -14;
    std::shared_ptr<LoudnessWork> work = std::make_shared<LoudnessWork>();
    QList<Job<int>> jobs;
    // Jobs whose answer has not arrived. The answers count it down, not the workers, so it need
    // not be atomic.
    int pending = 0;
    Scheduler::TaskId poll = 0;
    /// The strip's run this measuring shows.
    quint64 strip = 0;
};

AILoudnessPass::AILoudnessPass(AICommandRouter& router)
    : QObject(&router)
    , m_router(router)
{
    // The strip's Stop ends the run.
    connect(&router.session().progress(), &BackgroundProgress::analysisChanged, this, [this] {
        const BackgroundProgress& progress = m_router.session().progress();
        // The strip is shared with other tasks, so the run that ended must be this one's; without
        // that test the end of another task's strip would cancel the measuring.
        if (m_run && !progress.analysisRunning() && progress.endedAnalysisRun() == m_run->strip)
            stop();
    });
}

AILoudnessPass::~AILoudnessPass()
{
    if (m_run) {
        m_run->work->cancelled = true;
        for (Job<int>& job : m_run->jobs)
            job.cancel();
        if (m_run->poll)
            m_router.session().scheduler().cancel(m_run->poll);
    }
}

std::optional<double> AILoudnessPass::typedTarget(const QString& normalized)
{
    return AICommandNumbers::loudness(normalized).target;
}

double AILoudnessPass::targetFor(const QString& normalized)
{
    return typedTarget(normalized).value_or(kDefaultTargetLUFS);
}

QList<LoudnessMeasureItem> AILoudnessPass::itemsOf(const Timeline& timeline, const QList<MediaAsset>& assets)
{
    QHash<QString, QString> paths;
    for (const MediaAsset& a : assets)
        paths.insert(a.id, a.filePath);
    // A frame rate that is zero, negative or not finite would spoil the divisions below, so 30
    // stands in for it.
    const double fps = std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
    QList<LoudnessMeasureItem> items;
    QSet<QString> seen;
    for (const Clip* c : AICommandGrammarSupport::allClips(timeline)) {
        // The negated test drops a volume that is not a number as well as zero and below. An id is
        // taken once, because finish() finds the clip again by its id.
        const double volume = c->details().audio.volume;
        // Titles and gaps make no sound.
        if (ClipKind::isGap(c->type) || ClipKind::isTitle(c->type) || !(volume > 0) || seen.contains(c->id))
            continue;
        seen.insert(c->id);
        LoudnessMeasureItem item;
        item.clipID = c->id;
        // A clip with no asset, or one whose asset is unknown, stays in the list with an empty
        // path, so that it is reported as unmeasured and not silently left out.
        item.path = c->assetId ? paths.value(*c->assetId) : QString();
        const qint64 in = std::max<qint64>(0, c->sourceInFrame);
        // A source out point that is not after the in point is replaced by in plus the clip's
        // duration: in 60, out 0 and 90 frames at 30 fps gives 2.0 to 5.0 seconds.
        const qint64 out = c->sourceOutFrame > in ? c->sourceOutFrame : in + std::max<qint64>(0, c->durationFrames);
        item.startSeconds = double(in) / fps;
        item.endSeconds = double(out) / fps;
        items.append(item);
    }
    return items;
}

std::optional<double> AILoudnessPass::gainFor(const LoudnessReport& report, double volume, double targetLUFS)
{
    if (!std::isfinite(volume) || volume <= 0 || !std::isfinite(targetLUFS))
        return std::nullopt;
    // The clip plays its file at its volume: measure it as heard.
    const double volumeDB = 20.0 * std::log10(volume);
    // Volume shifts loudness and peak by the same decibels. A file at -20 LUFS played at volume
    // 0.5 (about -6.02 dB) is heard at -26.02, so a target of -14 asks for +12.02 dB before any
    // limit.
    LoudnessReport heard = report;
    if (report.measured()) {
        heard.integrated = report.integrated + volumeDB;
        // An unmeasured peak keeps its marker value; adding the volume to it would make it look
        // like a real peak.
        if (report.truePeak > LoudnessReport::kNotMeasured)
            heard.truePeak = report.truePeak + volumeDB;
    }
    if (!report.measured() || report.integrated <= LoudnessReport::kFloor)
        return std::nullopt;
    NormalizationSettings settings;
    settings.targetLUFS = targetLUFS;
    settings.truePeakLimit = kTruePeakLimitDB;
    const ClipLoudnessResult row = makeLoudnessRow(MediaAsset{}, heard, settings);
    if (row.status == ClipLoudnessResult::NormStatus::notMeasured
        || row.status == ClipLoudnessResult::NormStatus::silent || !std::isfinite(row.requiredGainAdjustmentDB))
        return std::nullopt;
    return row.requiredGainAdjustmentDB;
}

void AILoudnessPass::start(double targetLUFS, const QList<QString>& clipIDs)
{
    // One run at a time: the answers of the older run are ignored from here on.
    if (m_run)
        stop();
    EditorSession& session = m_router.session();
    const std::optional<Timeline> timeline = session.store().currentTimeline();
    if (!timeline)
        return;
    auto run = std::make_shared<Run>();
    run->target = targetLUFS;
    run->work->items = itemsOf(*timeline, session.store().mediaAssets());
    // An empty clipIDs means no restriction, not an empty selection.
    if (!clipIDs.isEmpty())
        run->work->items.removeIf([&](const LoudnessMeasureItem& item) { return !clipIDs.contains(item.clipID); });
    run->work->reports.assign(size_t(run->work->items.size()), LoudnessReport::notMeasured());
    m_run = run;
    session.progress().startAnalysis(QStringLiteral("Measuring loudness\u2026"));
    run->strip = session.progress().analysisRun();
    // At least one worker even when there are no items, because finish() is reached only through a
    // job's answer. With 8 threads, 3 items get 3 workers and 20 items get 8.
    const int workers =
        int(std::clamp<qsizetype>(run->work->items.size(), 1, std::max(1, QThread::idealThreadCount())));
    run->pending = workers;
    for (int i = 0; i < workers; ++i) {
        Job<int> job = session.jobs().start([work = run->work](JobContext& context) {
            measureItems(*work, context);
            return 0;
        });
        run->jobs.append(job);
        QPointer<AILoudnessPass> self(this);
        FutureThen::onLater(job.future(), this, [self, run](int) {
            if (!self || self->m_run != run)
                return;
            if (--run->pending == 0)
                self->finish();
        });
    }
    pollProgress(run);
}

void AILoudnessPass::pollProgress(const std::shared_ptr<Run>& run)
{
    // The strip follows the measurements from the GUI thread.
    std::weak_ptr<Run> weak = run;
    // Each call schedules one update, which schedules the next. The weak pointer keeps a waiting
    // update from holding a finished run alive.
    run->poll = scheduleFor(m_router.session().scheduler(), kProgressPollMs, this, [this, weak] {
        const std::shared_ptr<Run> current = weak.lock();
        if (!current || m_run != current)
            return;
        // This task has fired, so its id must not be cancelled later by stop() or finish().
        current->poll = 0;
        const qsizetype total = std::max<qsizetype>(1, current->work->items.size());
        // Another task may have taken over the strip since; its progress is not this run's to
        // move.
        if (m_router.session().progress().analysisRun() == current->strip)
            m_router.session().progress().setAnalysisProgress(double(current->work->done.load()) / double(total));
        pollProgress(current);
    });
}

void AILoudnessPass::stop()
{
    // m_run is cleared first, so answers and updates already on their way find a different run and
    // leave the timeline alone.
    const std::shared_ptr<Run> run = std::exchange(m_run, nullptr);
    if (!run)
        return;
    run->work->cancelled = true;
    for (Job<int>& job : run->jobs)
        job.cancel();
    if (run->poll)
        m_router.session().scheduler().cancel(run->poll);
}

void AILoudnessPass::finish()
{
    // m_run is empty before the strip is ended below, so the handler in the constructor finds no
    // run to stop.
    const std::shared_ptr<Run> run = std::exchange(m_run, nullptr);
    if (run->poll)
        m_router.session().scheduler().cancel(run->poll);
    EditorSession& session = m_router.session();
    EditorStore& store = session.store();
    session.progress().endAnalysis(run->strip);
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // The target as typed: "-9.5", never "-9".
    const QString target = AICommandNumbers::shortNumber(run->target);
    Timeline after = *timeline;
    QList<QString> normalized;
    QList<QString> unmeasured;
    // Clips a limit kept short of the target, with the loudness they reach.
    QStringList held;
    const QList<LoudnessMeasureItem>& items = run->work->items;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& id = items.at(i).clipID;
        // The measurement is of the clip as it was; a clip removed meanwhile is skipped.
        bool found = false;
        for (ClipList* lane : {&after.primaryStoryline, &after.connectedClips}) {
            for (qsizetype k = 0; k < lane->size() && !found; ++k) {
                if (lane->at(k).id != id)
                    continue;
                found = true;
                Clip& clip = (*lane)[k];
                // The volume is read now and not at the start, so a volume changed during the
                // measuring is taken into account.
                const std::optional<double> gain =
                    gainFor(run->work->reports[size_t(i)], clip.details().audio.volume, run->target);
                if (!gain) {
                    unmeasured.append(id);
                    continue;
                }
                setClipAudioGainDB(clip, *gain);
                normalized.append(id);
                const LoudnessReport& report = run->work->reports[size_t(i)];
                const double reached = report.integrated + 20.0 * std::log10(clip.details().audio.volume) + *gain;
                // A difference of up to 0.05 counts as reaching the target. With a 30 dB gain
                // limit, a clip heard at -50 LUFS gets only to -20.0 for a target of -14, and is
                // listed with the reason.
                if (std::abs(reached - run->target) > 0.05) {
                    const QString why = std::abs(*gain) >= ClipLoudnessResult::kMaxGainDB - 1e-9
                        ? QStringLiteral("its gain stops at %1%2 dB")
                              .arg(*gain > 0 ? QStringLiteral("+") : QString())
                              .arg(AICommandNumbers::shortNumber(*gain))
                        : QStringLiteral("its true peak stops at %1 dBTP")
                              .arg(AICommandNumbers::shortNumber(kTruePeakLimitDB));
                    held << QStringLiteral("%1 reaches %2 LUFS (%3)")
                                .arg(clip.name.isEmpty() ? clip.id : clip.name.left(80),
                                     QString::number(reached, 'f', 1), why);
                }
            }
            if (found)
                break;
        }
    }
    // No command when the gains changed nothing, which avoids an empty undo step.
    if (after != *timeline)
        store.execute(std::make_shared<TimelineSnapshotCommand>(
            QStringLiteral("Normalize Loudness %1 LUFS").arg(target), *timeline, after, true));
    QString rest;
    if (!held.isEmpty())
        rest += QStringLiteral(" Short of the target: %1.").arg(held.join(QStringLiteral("; ")));
    if (!unmeasured.isEmpty())
        rest += QStringLiteral(" Not measured, left as they were: %1.")
                    .arg(AICommandGrammarSupport::plural(unmeasured.size(), "clip"));
    // The clips whose gain really changed are named in the first sentence, unless
    // the rest of the toast names them already.
    QStringList changed = AICommandClipNames::changed(*timeline, after);
    changed.removeIf([&](const QString& name) { return rest.contains(name); });
    QString message =
        AICommandClipNames::withNames(QStringLiteral("Volume normalized to %1 LUFS target on %2.")
                                          .arg(target, AICommandGrammarSupport::plural(normalized.size(), "clip")),
                                      changed)
        + rest;
    // Gains already where the target puts them change nothing, and the toast says so.
    const bool unchanged = !normalized.isEmpty() && after == *timeline;
    if (unchanged)
        message = QStringLiteral("%1 already at the %2 LUFS target; nothing was changed.")
                      .arg(QStringLiteral("The ") + CountText::noun(normalized.size(), u"clip") + u' '
                               + CountText::verb(normalized.size(), u"is", u"are"),
                           target);
    AIEditResult result;
    // Fails when nothing changed, or when there were clips to measure and none of them got a gain.
    result.success = !unchanged && (!normalized.isEmpty() || unmeasured.isEmpty());
    result.appliedCommandName = QStringLiteral("Normalize Loudness");
    result.affectedClipIDs = unchanged ? QList<QString>{} : normalized;
    result.skippedClipIDs = unmeasured;
    result.message = message;
    m_router.showAIToast(result);
}

} // namespace oryn
