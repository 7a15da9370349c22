#pragma once

#include "Creator/Deliverable.h"
#include "Creator/DeliveryCharge.h"
#include "Creator/RevisionPolicy.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// What a creator hands over to a client at the end of a project: deliverables,
/// revision terms, a covering message, checklists and additional charges.
///
/// JSON: the fields by name; `deliveryDeadline` and `quoteID` may be missing (and
/// are left out when absent); dates as seconds since 2001-01-01 UTC.
struct ClientDeliveryPack {
    QString id;
    QString projectName;
    QString clientName;
    QString creatorName;
    QList<Deliverable> deliverables;
    RevisionPolicy revisionPolicy;
    QString clientMessage;
    QList<QString> reviewChecklist;
    QList<QString> deliveryNotes;
    QList<QString> outOfScopeItems;
    QList<DeliveryCharge> additionalCharges;
    QDateTime generatedAt;
    std::optional<QDateTime> deliveryDeadline;
    std::optional<QString> quoteID;

    bool operator==(const ClientDeliveryPack&) const = default;
};

Json toJson(const ClientDeliveryPack& pack);
JsonStatus fromJson(const Json& j, ClientDeliveryPack& out);

} // namespace oryn
