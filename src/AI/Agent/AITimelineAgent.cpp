#include "AI/Agent/AITimelineAgent.h"

#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentQueue.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/Engine/TimelineAccess.h"
#include "Core/Store/EditorStore.h"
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
{
}

AITimelineAgent::~AITimelineAgent() = default;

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
    EditorStore* store = m_store;
    if (!store || !store->currentTimeline())
        return QtFuture::makeReadyFuture(noTimeline());
    // The intent belongs to the store it was asked on, even when the agent is
    // pointed at another one before its turn comes.
    QPointer<AITimelineAgent> self(this);
    QPointer<EditorStore> target(store);
    return AgentQueue::of(*store).enqueue([self, target, intent]() -> QFuture<AIEditResult> {
        if (!self || !target)
            return QtFuture::makeReadyFuture(noTimeline());
        return self->start(intent, *target);
    });
}

QFuture<AIEditResult> AITimelineAgent::start(const AIEditIntent& intent, EditorStore& on)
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
    // A store that goes while its intent is analysed stops the analysis.
    const auto job = request.job;
    const QMetaObject::Connection watch = connect(store, &QObject::destroyed, [job] { job->cancel(); });

    const std::shared_ptr<AgentOperations> operations = m_operations;
    QFuture<AgentApply> part =
        std::visit([&](const auto& edit) { return operations->prepare(edit, request); }, intent.editType.payload);

    QPointer<AITimelineAgent> self(this);
    QPointer<EditorStore> target(store);
    return part
        .then(mainThreadContext(),
              [self, target, intent, watch](const AgentApply& apply) {
                  QObject::disconnect(watch);
                  if (!self || !target || !target->currentTimeline() || !apply)
                      return noTimeline();
                  return self->apply(*target, intent, apply);
              })
        .onCanceled([watch] {
            QObject::disconnect(watch);
            return noTimeline();
        });
}

AIEditResult AITimelineAgent::apply(EditorStore& store, const AIEditIntent& intent, const AgentApply& part)
{
    const Timeline timeline = prepared(*store.currentTimeline(), intent);
    store.beginNestedTransaction();
    const AIEditResult result = part(store, timeline);
    if (!result.success) {
        store.rollbackNestedTransaction();
        return result;
    }
    if (store.commitNestedTransaction())
        logAccepted(store, result);
    return result;
}

void AITimelineAgent::logAccepted(const EditorStore& store, const AIEditResult& result)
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
}

} // namespace oryn
