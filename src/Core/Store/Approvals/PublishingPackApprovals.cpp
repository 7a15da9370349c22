/*
 * Turns a publishing pack into a pending publish approval and carries the decision back to the
 * pack. The record id ties the two together: the requester returns what the register gives for a
 * new request, and the follower looks records up by the pack's approvalRecordID.
 */
#include "Core/Store/Approvals/PublishingPackApprovals.h"

#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QPointer>

namespace oryn {

// The callback holds `center` by reference, so the register must outlive any store that keeps it.
PublishingPackStore::ApprovalRequester PublishingPackApprovals::requester(ApprovalCenter& center)
{
    return [&center](const PublishingPack& pack) {
        QStringList platforms;
        for (const PublishingAsset& asset : pack.assets)
            platforms << rawValue(asset.platform);
        Json payload = Json::object();
        payload["packID"] = pack.id.toStdString();
        return center.request(ApprovalRecord::make(
            ApprovalKind::publish, QStringLiteral("Publish “%1”").arg(pack.projectName),
            platforms.isEmpty() ? QStringLiteral("No platforms yet.") : platforms.join(QStringLiteral(", ")),
            QString::fromUtf8(encodeJson(payload).value_or("{}")), QStringLiteral("publishingPacks"), 72,
            QDateTime::currentDateTimeUtc()));
    };
}

void PublishingPackApprovals::follow(ApprovalCenter& center, PublishingPackStore& packs)
{
    const auto pass = [&center, &packs] {
        for (const PublishingPack& pack : packs.packs()) {
            if (pack.status != PublishingPackStatus::pendingApproval || !pack.approvalRecordID)
                continue;
            const auto record = center.record(*pack.approvalRecordID);
            if (!record)
                continue;
            // Rejected and expired both arrive as false; a pending record matches neither branch
            // and the pack goes on waiting.
            if (record->status == ApprovalStatus::approved)
                packs.decide(record->id, true);
            else if (record->status == ApprovalStatus::rejected || record->status == ApprovalStatus::expired)
                packs.decide(record->id, false);
        }
    };
    // With `packs` as the context object, Qt drops the connection when either side is destroyed,
    // before the captured references can dangle.
    QObject::connect(&center, &ApprovalCenter::changed, &packs, pass);
    // Picks up decisions made before the connection existed.
    pass();
}

PublishingPackStore& PublishingPackApprovals::shared()
{
    // The pointer turns null when the application object deletes its child store, so a dead store
    // is not handed out.
    static QPointer<PublishingPackStore> packs;
    if (!packs) {
        ApprovalCenter& center = ApprovalCenter::shared();
        packs = new PublishingPackStore(UserDefaults::shared(), requester(center), {}, QCoreApplication::instance());
        follow(center, *packs);
    }
    return *packs;
}

} // namespace oryn
