/*
 * Keeps the client delivery packs in a persisted list and passes its change signal on. Reading,
 * writing and storage errors are the list's work; this class adds the key and the matching by id.
 */
#include "Creator/ClientDeliveryPackStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QLoggingCategory>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcDeliveryPacks, "oryn.creator.deliveryPacks")
} // namespace

ClientDeliveryPackStore::ClientDeliveryPackStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_packs(std::make_unique<PersistedList<ClientDeliveryPack>>(defaults, PersistedKeys::clientDeliveryPacks(),
                                                                  lcDeliveryPacks()))
{
    // Connected after the list is built, so a signal sent during its construction is not passed
    // on.
    connect(m_packs.get(), &PersistedStore::changed, this, &ClientDeliveryPackStore::changed);
}

ClientDeliveryPackStore::~ClientDeliveryPackStore() = default;

const QList<ClientDeliveryPack>& ClientDeliveryPackStore::packs() const
{
    return m_packs->items();
}

void ClientDeliveryPackStore::save(const ClientDeliveryPack& pack)
{
    // The id alone decides the match; other fields may differ freely.
    m_packs->replaceOrAppend(pack, [&](const ClientDeliveryPack& p) { return p.id == pack.id; });
}

void ClientDeliveryPackStore::remove(const QString& id)
{
    m_packs->removeIf([&](const ClientDeliveryPack& p) { return p.id == id; });
}

} // namespace oryn
