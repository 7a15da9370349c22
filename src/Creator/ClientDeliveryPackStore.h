#pragma once

#include "Creator/ClientDeliveryPack.h"
#include "Platform/Foundation/PersistedList.h"

#include <QObject>

#include <memory>

namespace oryn {

class UserDefaults;

/// The user's client delivery packs, kept under "oryn.creator.deliveryPacks.v1"
/// and saved after each change; a stored pack that cannot be read is kept as it
/// is. Main thread only.
class ClientDeliveryPackStore : public QObject {
    Q_OBJECT

public:
    explicit ClientDeliveryPackStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~ClientDeliveryPackStore() override;

    const QList<ClientDeliveryPack>& packs() const;
    /// Adds the pack, or replaces the one with its id.
    void save(const ClientDeliveryPack& pack);
    void remove(const QString& id);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PersistedList<ClientDeliveryPack>> m_packs;
};

} // namespace oryn
