/*
 * Carries a request in free text to a result shown as a toast. start() plans the text locally: a
 * plan of several operations becomes a draft, a single edit goes to the timeline agent, and the
 * rest goes to the language model, whose reading is checked against the timeline before the agent
 * gets it. A reading that would remove more than half the programme waits for answerRemoval(). The
 * strip number taken at the start travels through each step, so progress, Stop and the final
 * message stay tied to one run.
 */
#include "App/Editor/AICommands/AIFreeTextTask.h"

#include "AI/Agent/AITimelineAgent.h"
#include "AI/Agent/OrynNLParser.h"
#include "AI/Agent/ParsedNLCommand.h"
#include "AI/Agent/TimelineContext.h"
#include "AI/Provider/AIEditPlanner.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Audio/SilenceDetectionResult.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Scheduler.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

namespace {

AIEditType naturalLanguage(const QString& text)
{
    return AIEditType{AIEditKinds::NaturalLanguage{text}};
}

/// The repeating tick that moves the strip while the agent works; it stops itself
/// at the ceiling and is stopped when the agent answers.
struct ProgressTicker {
    // Not owned; stop() uses it, so it must live until then.
    Scheduler* scheduler = nullptr;
    /// The strip's run the ticks move; another run's strip is left alone.
    quint64 strip = 0;
    // The tick now waiting, or 0 when there is none.
    Scheduler::TaskId task = 0;
    // Stays true once set, so a callback that still runs after stop() ends without arming another.
    bool stopped = false;

    void stop()
    {
        stopped = true;
        if (task)
            scheduler->cancel(task);
        task = 0;
    }
};

// Arms one tick, whose callback arms the next, so the chain ends at the first check that returns.
// The callback shares ownership of the ticker and keeps it alive between ticks.
void tick(const std::shared_ptr<ProgressTicker>& ticker, QPointer<BackgroundProgress> progress)
{
    ticker->task = scheduleFor(*ticker->scheduler, AIFreeTextTask::kProgressTickMs, progress, [ticker, progress] {
        // This tick has fired, so stop() no longer has a task to cancel.
        ticker->task = 0;
        if (ticker->stopped || !progress || !progress->analysisRunning() || progress->analysisRun() != ticker->strip)
            return;
        // Steps are added in floating point and may land a hair under the ceiling; the tolerance
        // counts that as reached.
        if (progress->analysisProgress() >= AIFreeTextTask::kProgressCeiling - 1e-9)
            return;
        progress->setAnalysisProgress(
            std::min(AIFreeTextTask::kProgressCeiling, progress->analysisProgress() + AIFreeTextTask::kProgressStep));
        tick(ticker, progress);
    });
}

} // namespace

// The router is also the QObject parent and deletes the task with itself, so the reference does
// not outlast it.
AIFreeTextTask::AIFreeTextTask(AICommandRouter& router)
    : QObject(&router)
    , m_router(router)
{
}

// What a held removal needs to go on later: the intent to run, the strip still open for it, and
// the facts the question shows.
struct AIFreeTextTask::PendingRemoval {
    AIEditIntent intent;
    quint64 strip = 0;
    Removal removal;
};

// Defined after PendingRemoval because destroying the unique_ptr that holds one needs the complete
// type.
AIFreeTextTask::~AIFreeTextTask() = default;

namespace {

// One decimal: 45 frames at 30 fps give "1.5". The rate must not be zero.
QString seconds(qint64 frames, double fps)
{
    return QString::number(double(frames) / fps, 'f', 1);
}

QString nameOf(const Clip& c)
{
    return c.name.isEmpty() ? c.id : c.name;
}

/// `names`, at most four, then how many more.
QString listed(const QStringList& names)
{
    // Six names give the first four and "2 more".
    QStringList shown = names.mid(0, 4);
    if (names.size() > 4)
        shown << QStringLiteral("%1 more").arg(names.size() - 4);
    return shown.join(QStringLiteral(", "));
}

/// What `type` would remove of `timeline` when that is more than half the
/// programme; none otherwise.
std::optional<AIFreeTextTask::Removal> largeRemoval(const AIEditType& type, const Timeline& timeline,
                                                    AITimelineAgent& agent)
{
    const qint64 duration = timeline.durationFrames;
    if (duration <= 0)
        return std::nullopt;
    // seconds() divides by the rate, so one that is zero, negative or not finite is replaced by
    // 30.
    const double fps = std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
    if (const auto* trim = type.as<AIEditKinds::TrimToTargetDuration>()) {
        // A negative target counts as zero. Of 900 frames, a target of 300 removes 600, and twice
        // that is more than 900, so the removal is large. A target of 450 removes exactly half and
        // is not.
        const qint64 removed = duration - std::max<qint64>(0, trim->targetFrames);
        if (removed * 2 <= duration)
            return std::nullopt;
        AIFreeTextTask::Removal removal{
            QStringLiteral("Trim to Duration"), seconds(removed, fps), seconds(duration, fps), {}, {}};
        for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
            for (const Clip& c : *list) {
                if (ClipKind::isGap(c.type))
                    continue;
                // With a target of 300, a clip starting at 300 is removed, one from 200 to 400 is
                // shortened, and one ending at 300 is in neither list.
                if (c.timelineStartFrame >= trim->targetFrames)
                    removal.removed << nameOf(c);
                else if (c.timelineStartFrame + c.durationFrames > trim->targetFrames)
                    removal.shortened << nameOf(c);
            }
        return removal;
    }
    if (const auto* silences = type.as<AIEditKinds::RemoveSilentPauses>()) {
        qint64 removed = 0;
        QStringList names;
        // The edit itself does not say how much it removes, so the agent scans for silences of its
        // minimum length and their durations are added up.
        for (const SilenceDetectionResult& found : agent.scanForSilences(silences->minDurationFrames)) {
            removed += std::max<qint64>(0, found.durationFrames);
            // Names are looked up in the primary storyline; a clip not found there is listed by
            // its ID.
            const auto clip = std::find_if(timeline.primaryStoryline.cbegin(), timeline.primaryStoryline.cend(),
                                           [&](const Clip& c) { return c.id == found.clipID; });
            names << (clip != timeline.primaryStoryline.cend() ? nameOf(*clip) : found.clipID);
        }
        if (removed * 2 <= duration)
            return std::nullopt;
        return AIFreeTextTask::Removal{
            QStringLiteral("Remove Silent Pauses"), seconds(removed, fps), seconds(duration, fps), names, {}};
    }
    // Other kinds of edit are not held for a question.
    return std::nullopt;
}

} // namespace

QString AIFreeTextTask::Removal::summary() const
{
    return editName
        + QStringLiteral(" would remove %1 s of the programme's %2 s.").arg(removedSeconds, programmeSeconds);
}

// A list is mentioned only when it has names; the silence edit leaves shortened empty.
QString AIFreeTextTask::Removal::question() const
{
    QString text = summary();
    if (!removed.isEmpty())
        text += QStringLiteral(" Removed: %1.").arg(listed(removed));
    if (!shortened.isEmpty())
        text += QStringLiteral(" Shortened: %1.").arg(listed(shortened));
    return text + QStringLiteral(" Apply it?");
}

// The name given here is what the results built in this task report as their command. Protected
// regions are respected whether the edit comes from the typed text or from the model.
AIEditIntent AIFreeTextTask::intentFor(const QString& name, const AIEditType& type)
{
    AIEditIntent intent;
    intent.humanReadableName = name;
    intent.editType = type;
    intent.respectProtectedRegions = true;
    return intent;
}

// Copies at most kMaxSummaryLength UTF-16 units. A character made of two units is left out whole
// when only one place remains, so the cut does not leave half of it.
QString AIFreeTextTask::summaryName(const QString& summary, const QString& text)
{
    // A reply names an undo step and a toast: one plain line, bounded.
    QString name;
    name.reserve(std::min(summary.size(), kMaxSummaryLength));
    for (const QChar c : summary) {
        if (name.size() >= kMaxSummaryLength)
            break;
        // Tabs, line breaks and invisible format characters each become one space; those at the
        // ends are trimmed after the loop.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            name.append(QLatin1Char(' '));
        else if (c.isHighSurrogate() && name.size() + 1 >= kMaxSummaryLength)
            break;
        else
            name.append(c);
    }
    name = name.trimmed();
    // A summary with nothing visible falls back to the typed text. The second call passes text
    // twice, so this test fails there and the recursion ends; a blank text gives an empty name.
    if (name.isEmpty() && summary != text)
        return summaryName(text, text);
    return name;
}

// A parser set on the task goes before the shared one.
OrynNLParser& AIFreeTextTask::parser() const
{
    return m_parser ? *m_parser : OrynNLParser::shared();
}

void AIFreeTextTask::start(const QString& text)
{
    EditorSession& session = m_router.session();
    // The run the router put in the strip for this text.
    const quint64 strip = session.progress().analysisRun();
    EditorStore& store = session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();

    AIEditPlanningRequest request;
    // Planning goes ahead without a project or timeline, with "unknown" in place of the ID.
    request.projectID = store.project() ? store.project()->id : QStringLiteral("unknown");
    request.timelineID = timeline ? timeline->id : QStringLiteral("unknown");
    request.prompt = text;
    request.selectedClipIDs = QList<QString>(store.selectedClipIDs().cbegin(), store.selectedClipIDs().cend());
    request.perceptionGraph = store.analysis().perceptionGraph();
    request.mode = AIModePreference::suggestive;
    const AIEditPlan plan = AIEditPlanner::planLocally(request);

    // An empty plan, or one that only sets markers, counts as no edit, and the text goes on to the
    // language model.
    const bool editsSomething = std::any_of(plan.operations.cbegin(), plan.operations.cend(), [](const auto& op) {
        return op.kind() != AIEditOperation::Kind::addMarker;
    });
    // Markers count towards the size, so one edit plus one marker already makes a draft of two
    // operations.
    if (editsSomething && plan.operations.size() > 1) {
        const qsizetype count = plan.operations.size();
        const QString title = summaryName(plan.title, text);
        // The plan is stored and the inspector opened on it. Success below means that a draft is
        // ready, not that its operations were applied.
        store.analysis().setPendingAIDraft(plan);
        session.updateWindowState([](EditorWindowState& w) {
            w.showInspector = true;
            w.inspectorTab = ORYNInspectorTab::ai;
        });
        AIEditResult result;
        result.success = true;
        result.appliedCommandName = title;
        result.message = QStringLiteral("AI draft ready \u2014 %1 proposed.").arg(CountText::of(count, u"operation"));
        finish(strip, result);
        return;
    }
    if (editsSomething) {
        // The agent gets the typed text, not the planned operation; the plan supplies only the
        // name.
        runAgent(intentFor(summaryName(plan.title, text), naturalLanguage(text)), strip);
        return;
    }
    askLanguageModel(text, strip);
}

// Asks first whether the parser is available, then for a reading. No parser, no reading, or a
// reading without an edit type falls back to the agent with the text as typed. A refused reading
// ends the request instead.
void AIFreeTextTask::askLanguageModel(const QString& text, quint64 strip)
{
    QPointer<AIFreeTextTask> self(this);
    FutureThen::onLater(parser().checkAvailable(), this, [self, text, strip](bool available) {
        // The answer comes later, when the task may be gone, so self is tested before it is used.
        if (!self)
            return;
        if (!available) {
            self->runAgent(intentFor(summaryName(text, text), naturalLanguage(text)), strip);
            return;
        }
        const std::optional<Timeline> timeline = self->m_router.session().store().currentTimeline();
        const TimelineContext context = TimelineContext::from(timeline ? &*timeline : nullptr);
        FutureThen::onLater(self->parser().parse(text, context), self,
                            [self, text, strip](std::optional<ParsedNLCommand> reading) {
                                if (!self)
                                    return;
                                if (!reading) {
                                    self->runAgent(intentFor(summaryName(text, text), naturalLanguage(text)), strip);
                                    return;
                                }
                                // Fetched again because the timeline may have changed while the
                                // parser worked. The reading is checked and turned into an edit
                                // against this one, or against the empty timeline when there is
                                // none.
                                const std::optional<Timeline> now = self->m_router.session().store().currentTimeline();
                                const Timeline& on = now ? *now : Timeline::empty();
                                QList<QString> assets;
                                for (const MediaAsset& asset : self->m_router.session().store().mediaAssets())
                                    assets << asset.id;
                                // Comes before toEditType(), so a refused reading is reported with
                                // its reason and never reaches the agent.
                                if (const std::optional<QString> refused = reading->refusalOver(on, assets, text)) {
                                    AIEditResult result;
                                    result.success = false;
                                    result.appliedCommandName = reading->editName();
                                    result.message = QStringLiteral("The language model's reading was refused: ")
                                        + *refused + QStringLiteral(". Nothing was changed.");
                                    self->finish(strip, result);
                                    return;
                                }
                                const std::optional<AIEditType> type = reading->toEditType(on, text);
                                if (!type) {
                                    self->runAgent(intentFor(summaryName(text, text), naturalLanguage(text)), strip);
                                    return;
                                }
                                self->applyReading(*reading, *type, strip);
                            });
    });
}

// A large removal is held and its strip left open until answerRemoval() is called; other edits go
// straight to the agent.
void AIFreeTextTask::applyReading(const ParsedNLCommand& reading, const AIEditType& type, quint64 strip)
{
    // The reply's summary is the model's own text: the step is named for the edit.
    const AIEditIntent intent = intentFor(reading.editName(), type);
    const std::optional<Timeline> timeline = m_router.session().store().currentTimeline();
    if (timeline) {
        if (std::optional<Removal> removal = largeRemoval(type, *timeline, m_router.resolveAgent())) {
            auto pending = std::make_unique<PendingRemoval>();
            pending->intent = intent;
            pending->strip = strip;
            pending->removal = *std::move(removal);
            ask(std::move(pending));
            return;
        }
    }
    runAgent(intent, strip);
}

// One question is held at a time. An older one is answered with no first, which gives its run a
// result. That must happen before the flag is set, because answerRemoval() clears it.
void AIFreeTextTask::ask(std::unique_ptr<PendingRemoval> pending)
{
    if (m_pending)
        answerRemoval(false);
    m_pending = std::move(pending);
    m_router.session().updateWindowState([](EditorWindowState& w) { w.showAIRemovalConfirmation = true; });
    Q_EMIT removalQuestionChanged();
}

std::optional<QString> AIFreeTextTask::removalQuestion() const
{
    return m_pending ? std::optional(m_pending->removal.question()) : std::nullopt;
}

std::optional<AIFreeTextTask::Removal> AIFreeTextTask::removal() const
{
    return m_pending ? std::optional(m_pending->removal) : std::nullopt;
}

// The held removal is taken out before anything is announced, so a slot that looks sees no
// question and a second answer runs nothing. The window flag is cleared even when nothing was
// held.
void AIFreeTextTask::answerRemoval(bool remove)
{
    const std::unique_ptr<PendingRemoval> pending = std::exchange(m_pending, nullptr);
    m_router.session().updateWindowState([](EditorWindowState& w) { w.showAIRemovalConfirmation = false; });
    if (!pending)
        return;
    Q_EMIT removalQuestionChanged();
    if (remove) {
        runAgent(pending->intent, pending->strip);
        return;
    }
    AIEditResult result;
    result.success = false;
    result.appliedCommandName = pending->intent.humanReadableName;
    result.message = QStringLiteral("Kept the timeline as it was: nothing was removed.");
    finish(pending->strip, result);
}

// Ties the agent and the strip together both ways: Stop on the strip cancels the agent, and the
// agent's answer ends the strip. The ticks start only here, so they do not run while a removal
// question waits.
void AIFreeTextTask::runAgent(const AIEditIntent& intent, quint64 strip)
{
    BackgroundProgress& progress = m_router.session().progress();
    // Stopped while the service was asked: the text is not handed on at all.
    if (!progress.analysisRunning() && progress.endedAnalysisRun() == strip) {
        // Also reached when the strip was stopped while a removal question was open.
        AIEditResult result;
        result.success = false;
        result.appliedCommandName = intent.humanReadableName;
        result.message = QStringLiteral("Stopped: nothing was changed.");
        finish(strip, result);
        return;
    }
    AITimelineAgent& agent = m_router.resolveAgent();
    auto ticker = std::make_shared<ProgressTicker>();
    ticker->scheduler = &m_router.session().scheduler();
    ticker->strip = strip;
    tick(ticker, &progress);
    // The strip's Stop (the viewer's, the command bar's Cancel) stops this intent.
    auto stopped = std::make_shared<QMetaObject::Connection>();
    *stopped = connect(&progress, &BackgroundProgress::analysisChanged, this, [&progress, &agent, strip, stopped] {
        if (progress.analysisRunning() && progress.analysisRun() == strip)
            return;
        // The handle sits behind a shared pointer because connect() returns it only after the
        // lambda has been made. Disconnecting first means at most one cancel.
        QObject::disconnect(*stopped);
        // When another run has taken over the strip, the agent is left alone.
        if (!progress.analysisRunning() && progress.endedAnalysisRun() == strip)
            agent.cancelRunningIntent();
    });
    QPointer<AIFreeTextTask> self(this);
    FutureThen::onLater(agent.applyIntent(intent), this, [self, ticker, strip, stopped](const AIEditResult& result) {
        // Done before self is tested, because the chain of ticks does not depend on the task being
        // alive.
        ticker->stop();
        // Must come before finish(): ending the strip there would look like Stop to this
        // connection and cancel an intent that has already answered.
        QObject::disconnect(*stopped);
        if (!self)
            return;
        self->finish(strip, result);
    });
}

// Common end of the paths that have a result. The signal goes last, after the strip has been told
// to end and the toast handed over.
void AIFreeTextTask::finish(quint64 strip, const AIEditResult& result)
{
    m_router.session().progress().endAnalysis(strip);
    m_router.showAIToast(result);
    Q_EMIT finished(strip, result);
}

} // namespace oryn
