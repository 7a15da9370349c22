/*
 * Wraps a persisted list of notes: reads come straight from it, setNotes() replaces the whole
 * list, and its change signal is passed on as changed().
 */
#include "App/LocalKnowledgeInbox/LocalKnowledgeInbox.h"

#include "App/HubFeatures/HubLogging.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"

namespace oryn {

LocalKnowledgeInbox::LocalKnowledgeInbox(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_items(
          std::make_unique<PersistedList<KnowledgeNote>>(defaults, PersistedKeys::knowledgeInbox(), lcHubFeatures()))
{
    connect(m_items.get(), &PersistedStore::changed, this, &LocalKnowledgeInbox::changed);
}

// Defined here because the header only forward-declares PersistedList, and unique_ptr needs the
// complete type to delete it.
LocalKnowledgeInbox::~LocalKnowledgeInbox() = default;

const QList<KnowledgeNote>& LocalKnowledgeInbox::notes() const
{
    return m_items->items();
}

bool LocalKnowledgeInbox::setNotes(QList<KnowledgeNote> items)
{
    return m_items->set(std::move(items));
}

} // namespace oryn
