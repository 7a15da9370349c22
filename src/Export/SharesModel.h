#pragma once

#include "Export/QueuedExportSettings.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace oryn {

class EditorStore;
class RenderQueue;

/// Where a share goes; stored by its raw string.
enum class ShareDestType { file, youtube, vimeo, facebook, compressor, bundled, email, dvd };

template <>
struct EnumTraits<ShareDestType> {
    static constexpr std::array<EnumCase<ShareDestType>, 8> cases{{
        {ShareDestType::file, "File"},
        {ShareDestType::youtube, "YouTube"},
        {ShareDestType::vimeo, "Vimeo"},
        {ShareDestType::facebook, "Facebook"},
        {ShareDestType::compressor, "Compressor"},
        {ShareDestType::bundled, "Bundle"},
        {ShareDestType::email, "Email"},
        {ShareDestType::dvd, "DVD"},
    }};
};

/// One built-in share destination.
struct ShareDestination {
    QString id;
    QString name;
    ShareDestType type = ShareDestType::file;
    QString icon;
    QString description;
    bool isDefault = false;
    bool isEnabled = true;
    QString settingsSummary;

    bool operator==(const ShareDestination&) const = default;
};

enum class ShareStatus { queued, exporting, done, failed };

/// One share request and how far its render has come.
struct ShareQueueItem {
    QString id;
    QString project;
    QString destination;
    double progress = 0;
    ShareStatus status = ShareStatus::queued;
    QDateTime startDate;
    /// The render queue's job that makes the file.
    QString renderJobID;
    /// Why a failed share failed; what was done with the file once it was made.
    QString note;

    bool operator==(const ShareQueueItem&) const = default;
};

/// The shares panel's state: the built-in destinations, the requests made (newest
/// first), the selected destination, the tab and one status line.
///
/// A share to a file, the batch encoder or mail is an export job of the render
/// queue, copied from the timeline the editor shows when it is requested; the item
/// follows that job's state and progress. Once the file exists, a batch-encoder
/// share writes the timeline's ORYNXML beside it, and a mail share hands the file
/// to `deliverMail` (the desktop's mail composer). Video sites are not connected:
/// sharing there queues nothing and says so.
///
/// Main thread only.
class SharesModel : public QObject {
    Q_OBJECT
public:
    enum class ShareTab { destinations, queue };

    /// Called with a finished mail share's file.
    using MailDelivery = std::function<void(const QString& file)>;

    explicit SharesModel(RenderQueue& queue, MailDelivery deliverMail = {}, QObject* parent = nullptr);

    /// The application's model, over the application's render queue, created on
    /// first use; `deliverMail` is installed the first time.
    static SharesModel& shared(const MailDelivery& deliverMail = {});

    const QList<ShareDestination>& destinations() const { return m_destinations; }
    const QList<ShareQueueItem>& shareQueue() const { return m_items; }
    const std::optional<QString>& selectedDest() const { return m_selected; }
    ShareTab activeTab() const { return m_tab; }
    const QString& status() const { return m_status; }

    void setSelectedDest(std::optional<QString> id);
    void setActiveTab(ShareTab tab);

    /// Queues the timeline `store` shows for the destination `destID`.
    void shareWith(const EditorStore& store, const QString& destID);

    /// Whether sharing to this destination makes anything here.
    static bool isConnected(ShareDestType type);
    /// The export a destination's share renders and its file extension (none for
    /// destinations not connected).
    static std::optional<std::pair<QueuedExportSettings, QString>> exportOf(const QString& destID);
    /// The built-in list.
    static QList<ShareDestination> builtInDestinations();
    /// "Queued", "42%", "Done", "Failed".
    static QString statusLabel(const ShareQueueItem& item);
    /// n followed by " exporting…", or "Queue idle".
    QString queueSummary() const;
    /// The status when set, else "6 destinations".
    QString destinationsFooter() const;

Q_SIGNALS:
    void changed();

private:
    void follow();
    void finished(ShareQueueItem& item);
    void setStatus(const QString& status);

    RenderQueue& m_renderQueue;
    MailDelivery m_deliverMail;
    QList<ShareDestination> m_destinations;
    QList<ShareQueueItem> m_items;
    /// The ORYNXML of each batch-encoder share, by item id, as it was when shared.
    QHash<QString, QString> m_handoffXML;
    std::optional<QString> m_selected;
    ShareTab m_tab = ShareTab::destinations;
    QString m_status;
};

} // namespace oryn
