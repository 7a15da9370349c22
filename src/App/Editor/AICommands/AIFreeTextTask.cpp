#include "App/Editor/AICommands/AIFreeTextTask.h"

#include "AI/Agent/AITimelineAgent.h"
#include "AI/Agent/OrynNLParser.h"
#include "AI/Agent/TimelineContext.h"
#include "AI/Provider/AIEditPlanner.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Models/AIEditIntent.h"
#include "Core/Models/AIEditPlan.h"
#include "Core/Models/AIEditResult.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Scheduler.h"

#include <QPointer>

#include <algorithm>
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
    Scheduler* scheduler = nullptr;
    /// The strip's run the ticks move; another run's strip is left alone.
    quint64 strip = 0;
    Scheduler::TaskId task = 0;
    bool stopped = false;

    void stop()
    {
        stopped = true;
        if (task)
            scheduler->cancel(task);
        task = 0;
    }
};

void tick(const std::shared_ptr<ProgressTicker>& ticker, QPointer<BackgroundProgress> progress)
{
    ticker->task = scheduleFor(*ticker->scheduler, AIFreeTextTask::kProgressTickMs, progress, [ticker, progress] {
        ticker->task = 0;
        if (ticker->stopped || !progress || !progress->analysisRunning() || progress->analysisRun() != ticker->strip)
            return;
        if (progress->analysisProgress() >= AIFreeTextTask::kProgressCeiling - 1e-9)
            return;
        progress->setAnalysisProgress(
            std::min(AIFreeTextTask::kProgressCeiling, progress->analysisProgress() + AIFreeTextTask::kProgressStep));
        tick(ticker, progress);
    });
}

} // namespace

AIFreeTextTask::AIFreeTextTask(AICommandRouter& router)
    : QObject(&router)
    , m_router(router)
{
}

AIFreeTextTask::~AIFreeTextTask() = default;

AIEditIntent AIFreeTextTask::intentFor(const QString& name, const AIEditType& type)
{
    AIEditIntent intent;
    intent.humanReadableName = name;
    intent.editType = type;
    intent.respectProtectedRegions = true;
    return intent;
}

QString AIFreeTextTask::summaryName(const QString& summary, const QString& text)
{
    // A reply names an undo step and a toast: one plain line, bounded.
    QString name;
    name.reserve(std::min(summary.size(), kMaxSummaryLength));
    for (const QChar c : summary) {
        if (name.size() >= kMaxSummaryLength)
            break;
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            name.append(QLatin1Char(' '));
        else if (c.isHighSurrogate() && name.size() + 1 >= kMaxSummaryLength)
            break;
        else
            name.append(c);
    }
    name = name.trimmed();
    if (name.isEmpty() && summary != text)
        return summaryName(text, text);
    return name;
}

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
    request.projectID = store.project() ? store.project()->id : QStringLiteral("unknown");
    request.timelineID = timeline ? timeline->id : QStringLiteral("unknown");
    request.prompt = text;
    request.selectedClipIDs = QList<QString>(store.selectedClipIDs().cbegin(), store.selectedClipIDs().cend());
    request.perceptionGraph = store.analysis().perceptionGraph();
    request.mode = AIModePreference::suggestive;
    const AIEditPlan plan = AIEditPlanner::planLocally(request);

    const bool editsSomething = std::any_of(plan.operations.cbegin(), plan.operations.cend(), [](const auto& op) {
        return op.kind() != AIEditOperation::Kind::addMarker;
    });
    if (editsSomething && plan.operations.size() > 1) {
        const qsizetype count = plan.operations.size();
        const QString title = summaryName(plan.title, text);
        store.analysis().setPendingAIDraft(plan);
        session.updateWindowState([](EditorWindowState& w) {
            w.showInspector = true;
            w.inspectorTab = ORYNInspectorTab::ai;
        });
        session.progress().endAnalysis(strip);
        AIEditResult result;
        result.success = true;
        result.appliedCommandName = title;
        result.message = QStringLiteral("AI draft ready \u2014 %1 operations proposed.").arg(count);
        m_router.showAIToast(result);
        return;
    }
    if (editsSomething) {
        runAgent(intentFor(summaryName(plan.title, text), naturalLanguage(text)), strip);
        return;
    }
    askLanguageModel(text, strip);
}

void AIFreeTextTask::askLanguageModel(const QString& text, quint64 strip)
{
    QPointer<AIFreeTextTask> self(this);
    FutureThen::on(parser().checkAvailable(), this, [self, text, strip](bool available) {
        if (!self)
            return;
        if (!available) {
            self->runAgent(intentFor(summaryName(text, text), naturalLanguage(text)), strip);
            return;
        }
        const std::optional<Timeline> timeline = self->m_router.session().store().currentTimeline();
        const TimelineContext context = TimelineContext::from(timeline ? &*timeline : nullptr);
        FutureThen::on(self->parser().parse(text, context), self,
                       [self, text, strip](std::optional<ParsedNLCommand> reading) {
                           if (!self)
                               return;
                           std::optional<AIEditType> type;
                           if (reading) {
                               const std::optional<Timeline> now = self->m_router.session().store().currentTimeline();
                               type = reading->toEditType(now ? *now : Timeline::empty());
                           }
                           if (!type) {
                               self->runAgent(intentFor(summaryName(text, text), naturalLanguage(text)), strip);
                               return;
                           }
                           self->runAgent(intentFor(summaryName(reading->friendlySummary, text), *type), strip);
                       });
    });
}

void AIFreeTextTask::runAgent(const AIEditIntent& intent, quint64 strip)
{
    AITimelineAgent& agent = m_router.resolveAgent();
    BackgroundProgress& progress = m_router.session().progress();
    auto ticker = std::make_shared<ProgressTicker>();
    ticker->scheduler = &m_router.session().scheduler();
    ticker->strip = strip;
    tick(ticker, &progress);
    QPointer<AIFreeTextTask> self(this);
    FutureThen::on(agent.applyIntent(intent), this, [self, ticker, strip](const AIEditResult& result) {
        ticker->stop();
        if (!self)
            return;
        self->m_router.session().progress().endAnalysis(strip);
        self->m_router.showAIToast(result);
    });
}

} // namespace oryn
