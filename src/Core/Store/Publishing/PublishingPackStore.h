#pragma once

#include "Core/Models/Publish/PublishingPack.h"
#include "Core/Models/Publish/QueuePublishTarget.h"
#include "Platform/Foundation/PersistedList.h"

#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

/// The publishing packs, kept under the user default `kDefaultsKey`
/// (PersistedKeys::publishingPacks(), a JSON array; a stored pack that does not
/// read is kept and written back). A pack moves from
/// Draft to Pending Approval when its approval is requested (through
/// `requestApproval`, which files a "publish" request in the approval register and
/// gives its id), and to Approved when that request is approved, which sets
/// `approvedAt`. A rejected request sends it back to Draft. Its targets upload only
/// once it is approved (`isCleared`). Main thread only.
class PublishingPackStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultsKey = "oryn.publishing.packs.v1";

    /// Files an approval request for the pack; gives the request's id.
    using ApprovalRequester = std::function<QString(const PublishingPack&)>;

    PublishingPackStore(UserDefaults& defaults, ApprovalRequester requester, std::function<QDateTime()> now = {},
                        QObject* parent = nullptr);
    ~PublishingPackStore() override;

    const QList<PublishingPack>& packs() const { return m_packs.items(); }
    std::optional<PublishingPack> pack(const QString& id) const;

    /// Adds a draft pack for the project with the given texts; gives its id.
    QString add(const QString& projectName, const QList<PublishingAsset>& assets);
    /// Adds a draft pack for the project holding the target's title, description
    /// and tags for its platform (none for a platform packs have no texts for).
    QString addForTarget(const QString& projectName, const QueuePublishTarget& target);
    /// The pack's platform for a queue platform; none where packs have none.
    static std::optional<PublishPlatform> packPlatform(SocialPlatform platform);
    /// Draft → Pending Approval; false (nothing changes) unless the pack is a draft.
    bool requestApproval(const QString& packID);
    /// The decision on approval request `recordID`: approved moves its pack to
    /// Approved (stamping approvedAt), rejected back to Draft.
    void decide(const QString& recordID, bool approved);
    /// Whether the pack's targets may upload: approved only.
    bool isCleared(const QString& packID) const;

Q_SIGNALS:
    void changed();

private:
    PersistedList<PublishingPack> m_packs;
    ApprovalRequester m_requester;
    std::function<QDateTime()> m_now;
};

} // namespace oryn
