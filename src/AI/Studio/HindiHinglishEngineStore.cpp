/*
 * Keeps a persisted, length-limited history of engine answers, newest first, and a flag for
 * whether an in-house model exists. `process` runs the engine and puts its answer at the front of
 * the history; the flag is read from the registry at construction and whenever
 * `refreshModelStatus` is called. Changes to either are announced through `changed`.
 */
#include "AI/Studio/HindiHinglishEngineStore.h"

#include "AI/Learning/ModelGraduationRegistry.h"
#include "AI/Provider/TrainingPairExporter.h"
#include "Core/Models/ModelLifecycleKeys.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcHindiEngine, "oryn.hindiengine")

} // namespace

HindiHinglishEngineStore::HindiHinglishEngineStore(UserDefaults& defaults, const ModelGraduationRegistry& registry,
                                                   TrainingPairExporter& pairs, std::function<QDateTime()> now,
                                                   QObject* parent)
    : QObject(parent)
    , m_registry(registry)
    , m_pairs(pairs)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_history(std::make_unique<PersistedList<HindiHinglishResponse>>(defaults, ModelLifecycleKeys::hindiResponses(),
                                                                       lcHindiEngine()))
{
    connect(m_history.get(), &PersistedStore::changed, this, &HindiHinglishEngineStore::changed);
    // A stored list may be longer than the limit. New answers go in front, so keeping the first
    // entries keeps the newest.
    if (m_history->items().size() > kMaxResponses)
        m_history->set(m_history->items().first(kMaxResponses));
    refreshModelStatus();
}

// Defined here, where PersistedList is a complete type, as destroying the `m_history` pointer
// requires.
HindiHinglishEngineStore::~HindiHinglishEngineStore() = default;

HindiHinglishEngineStore& HindiHinglishEngineStore::shared()
{
    // Built on the first call, from the other shared instances.
    static HindiHinglishEngineStore store(UserDefaults::shared(), ModelGraduationRegistry::shared(),
                                          TrainingPairExporter::shared());
    return store;
}

const QList<HindiHinglishResponse>& HindiHinglishEngineStore::recentResponses() const
{
    return m_history->items();
}

HindiHinglishResponse HindiHinglishEngineStore::process(const HindiHinglishRequest& request)
{
    HindiHinglishResponse response = HindiHinglishAIEngine::process(request, m_registry, m_pairs, m_now());
    // Edited as a copy and handed back whole, so the history is replaced in one step and never
    // seen over its limit.
    QList<HindiHinglishResponse> items = m_history->items();
    items.prepend(response);
    // When the list was full, the new entry makes it one too long and the oldest, at the end, is
    // dropped.
    if (items.size() > kMaxResponses)
        items.resize(kMaxResponses);
    m_history->set(std::move(items));
    return response;
}

void HindiHinglishEngineStore::refreshModelStatus()
{
    const auto contract = m_registry.contract(QString::fromLatin1(ModelGraduationRegistry::kHindiHookFeatureKey));
    // Asks only whether a model exists, not how far the feature has moved, so it can be true while
    // answers are still in template mode.
    const bool trained = contract && contract->inhouseModel;
    // Without a change no signal is sent, so repeated refreshes cause no redraws.
    if (trained == m_isModelTrained)
        return;
    m_isModelTrained = trained;
    Q_EMIT changed();
}

} // namespace oryn
