#include "AI/Agent/AITimelineAgent.h"

#include "AI/Agent/AgentChannelAnalytics.h"
#include "AI/Agent/AgentCreatorOperations.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentGraphSource.h"
#include "AI/Agent/AgentQueue.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Uuid.h"

#include <QCoreApplication>

#include <variant>

namespace oryn {
namespace {

AIEditResult noTimeline()
{
    return AgentResults::failure(QStringLiteral("No active timeline."));
}

Timeline prepared(const Timeline& timeline, const AIEditIntent& intent)
{
    return intent.respectProtectedRegions ? withProtectedRegionsEnforced(timeline) : timeline;
}

} // namespace

AITimelineAgent::AITimelineAgent(EditorStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_operations(std::make_shared<AgentEditOperations>())
    , m_graphs(std::make_shared<AgentGraphSource>())
{
}

AITimelineAgent::~AITimelineAgent() = default;

EditorStore* AITimelineAgent::store() const
{
    return m_store;
}

void AITimelineAgent::setStore(EditorStore* store)
{
    m_store = store;
}

AITimelineAgent& AITimelineAgent::shared()
{
    static QPointer<AITimelineAgent> agent;
    if (!agent)
        agent = new AITimelineAgent(nullptr, QCoreApplication::instance());
    return *agent;
}

void AITimelineAgent::setOperations(std::shared_ptr<AgentOperations> operations)
{
    if (operations)
        m_operations = std::move(operations);
}

void AITimelineAgent::setLearningLog(AILearningEventLog* log, std::function<AILearningConsentState()> consent)
{
    m_log = log;
    m_consent = std::move(consent);
}

QFuture<AIEditResult> AITimelineAgent::applyIntent(const AIEditIntent& intent)
{
    const std::shared_ptr<AgentOperations> operations = m_operations;
    return enqueue(intent.editType.caseName(), intent, [operations, intent](const AgentRequest& request) {
        return std::visit([&](const auto& edit) { return operations->prepare(edit, request); },
                          intent.editType.payload);
    });
}

void AITimelineAgent::cancelRunningIntent()
{
    if (const auto job = m_running.lock())
        job->cancel();
}

QFuture<AIEditResult> AITimelineAgent::applyHighlightDetection(const AIEditIntent& intent)
{
    return enqueue(QStringLiteral("applyHighlightDetection"), intent, [intent](const AgentRequest&) {
        return AgentResults::ready(AgentApply([intent](EditorStore& store, const Timeline& timeline) {
            return AgentCreatorOperations::highlightDetection(store, timeline, intent);
        }));
    });
}

QFuture<AIEditResult> AITimelineAgent::applyMusicStyleRecommendation(const AIEditIntent& intent)
{
    return enqueue(QStringLiteral("applyMusicStyleRecommendation"), intent, [intent](const AgentRequest&) {
        return AgentResults::ready(AgentApply([intent](EditorStore&, const Timeline& timeline) {
            return AgentCreatorOperations::musicStyleRecommendation(timeline, intent);
        }));
    });
}

QFuture<AIEditResult> AITimelineAgent::applyStrengthenHook(const AIEditIntent& intent)
{
    return enqueue(QStringLiteral("applyStrengthenHook"), intent, [intent](const AgentRequest&) {
        return AgentResults::ready(AgentApply([intent](EditorStore& store, const Timeline& timeline) {
            return AgentCreatorOperations::strengthenHook(store, timeline, intent);
        }));
    });
}

QFuture<AIEditResult> AITimelineAgent::applyThumbnailFrameExtraction(const AIEditIntent& intent)
{
    return enqueue(QStringLiteral("applyThumbnailFrameExtraction"), intent, [intent](const AgentRequest&) {
        return AgentResults::ready(AgentApply([intent](EditorStore& store, const Timeline& timeline) {
            return AgentCreatorOperations::thumbnailFrameExtraction(store, timeline, intent);
        }));
    });
}

QFuture<AIEditResult> AITimelineAgent::applyAutoRelayer()
{
    AIEditIntent intent;
    intent.humanReadableName = QStringLiteral("Auto-Relayer");
    return enqueue(QStringLiteral("applyAutoRelayer"), intent, [](const AgentRequest&) {
        return AgentResults::ready(AgentApply([](EditorStore& store, const Timeline& timeline) {
            return AgentCreatorOperations::autoRelayer(store, timeline);
        }));
    });
}

QFuture<PerceptionGraph> AITimelineAgent::buildGraph(const Timeline& timeline)
{
    if (!m_store)
        return QtFuture::makeReadyFuture(PerceptionGraph{});
    return m_graphs->graph(timeline, *m_store);
}

QFuture<AIEditResult> AITimelineAgent::enqueue(const QString& tag, const AIEditIntent& intent, Preparer prepare)
{
    EditorStore* store = m_store;
    if (!store || !store->currentTimeline())
        return QtFuture::makeReadyFuture(noTimeline());
    // The intent belongs to the store it was asked on, even when the agent is
    // pointed at another one before its turn comes.
    QPointer<AITimelineAgent> self(this);
    QPointer<EditorStore> target(store);
    return AgentQueue::of(*store).enqueue(
        [self, target, intent, prepare = std::move(prepare), tag]() -> QFuture<AIEditResult> {
            if (!self || !target)
                return QtFuture::makeReadyFuture(noTimeline());
            return self->start(intent, *target, prepare, tag);
        });
}

QFuture<AIEditResult> AITimelineAgent::start(const AIEditIntent& intent, EditorStore& on, const Preparer& prepare,
                                             const QString& tag)
{
    EditorStore* store = &on;
    const auto current = store->currentTimeline();
    if (!current)
        return QtFuture::makeReadyFuture(noTimeline());
    AgentRequest request;
    request.intent = intent;
    request.timeline = prepared(*current, intent);
    request.store = store;
    request.jobs = m_jobs ? m_jobs : &JobRegistry::media();
    request.job = std::make_shared<JobContext>();
    request.graphs = m_graphs;
    if (!m_analytics)
        m_analytics = AgentChannelAnalytics::of();
    request.analytics = m_analytics;
    {
        QPointer<AITimelineAgent> agent(this);
        QPointer<EditorStore> owner(store);
        request.applyStep = [agent, owner](const AIEditIntent& stepIntent, const AgentApply& part) {
            if (!agent || !owner || !owner->currentTimeline() || !part)
                return noTimeline();
            return agent->apply(*owner, stepIntent, part, stepIntent.editType.caseName());
        };
        request.keepQualityReport = [agent](const AIQualityReport& report) {
            if (agent)
                agent->setLastQualityReport(report);
        };
        request.consent = m_consent;
        if (!request.consent)
            request.consent = [] { return AILearningConsentStore::load(); };
    }
    // A store that goes while its intent is analysed stops the analysis.
    const auto job = request.job;
    m_running = job;
    const QMetaObject::Connection watch = connect(store, &QObject::destroyed, [job] { job->cancel(); });

    QFuture<AgentApply> part = prepare(request);

    QPointer<AITimelineAgent> self(this);
    QPointer<EditorStore> target(store);
    return FutureThen::on(part, mainThreadContext(),
                          [self, target, intent, watch, tag](const AgentApply& apply) {
                              QObject::disconnect(watch);
                              if (!self || !target || !target->currentTimeline() || !apply)
                                  return noTimeline();
                              return self->apply(*target, intent, apply, tag);
                          })
        .onCanceled([watch] {
            QObject::disconnect(watch);
            return noTimeline();
        });
}

AIEditResult AITimelineAgent::apply(EditorStore& store, const AIEditIntent& intent, const AgentApply& part,
                                    const QString& tag)
{
    const Timeline timeline = prepared(*store.currentTimeline(), intent);
    store.beginNestedTransaction();
    // The operation's own steps join one that is named for the edit and marked as
    // the AI's, whatever a helper inside it named its own.
    store.beginTransaction();
    AIEditResult result = part(store, timeline);
    if (!result.success) {
        store.rollbackNestedTransaction();
        return result;
    }
    if (result.appliedCommandName.isEmpty())
        result.appliedCommandName = intent.humanReadableName;
    const QString stepName =
        result.appliedCommandName.isEmpty() ? QStringLiteral("AI Edit") : result.appliedCommandName;
    store.commitTransaction(stepName, true);
    // An edit that left the timeline as it was records no step.
    if (store.commitNestedTransaction(stepName))
        logAccepted(store, result, tag);
    return result;
}

void AITimelineAgent::logAccepted(const EditorStore& store, const AIEditResult& result, const QString& tag)
{
    const AILearningConsentState consent = m_consent ? m_consent() : AILearningConsentStore::load();
    if (consent != AILearningConsentState::agreed)
        return;
    AILearningEvent event;
    event.id = newUuidString();
    event.projectID = store.project() ? store.project()->id : QStringLiteral("unknown");
    event.createdAtISO8601 = IsoDate::toString(QDateTime::currentDateTimeUtc());
    event.eventType = AILearningEventType::draftAccepted;
    event.draftID = QString();
    event.operationIDs = result.affectedClipIDs;
    (m_log ? *m_log : AILearningEventLog::shared()).append(event);
    // A copy: the observer may replace itself.
    if (const LearnedEditObserver learned = m_learned)
        learned(tag);
}

} // namespace oryn
