#pragma once

#include "Core/Models/Publish/QueuePublishTarget.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class PublishingPackStore;
class PublishingQueueStore;
class SyncCoalescer;

/// The publishing queue panel: targets per platform with their real status, a
/// compose form with the platform's limits, the platform picker, and "Export &
/// Publish", which hands a target to `onExportAndPublish` (the editor exports and
/// uploads it). With publishing packs, the form's "Pack" picker links the target
/// to a pack (or makes one from the target's texts), whose approval then holds the
/// target's upload. A thin view over the session's PublishingQueueStore.
class ORYNPublishingQueue : public QWidget {
    Q_OBJECT
public:
    ORYNPublishingQueue(PublishingQueueStore& queue, std::function<void(const QueuePublishTarget&)> onExportAndPublish,
                        QWidget* parent = nullptr);
    ~ORYNPublishingQueue() override;

    static constexpr int kWidth = 440;
    static constexpr int kHeight = 560;

    /// Offers the packs in the compose form; `projectName` names a new pack.
    void setPacks(PublishingPackStore* packs, std::function<QString()> projectName);

    void sync();
    void showPicker(bool shown);
    /// The form's pack picker: "None", each pack, then "New Pack from This Target".
    QComboBox* packPicker() const { return m_pack; }
    static QString newPackItem() { return QStringLiteral("New Pack from This Target"); }
    bool isPickerShown() const;
    /// The colour of a platform (its standard colour name).
    static QColor platformColor(SocialPlatform platform);
    static QColor statusColor(QueuePublishStatus status);

private:
    void rebuildList();
    // The panel's header, the target form with its pack row, and the platform picker.
    void buildHeader(QVBoxLayout* column);
    void buildTargetForm();
    void buildPackRow(QVBoxLayout* form);
    void buildPlatformPicker();
    void rebuildForm();
    void choosePack(int index);

    PublishingQueueStore& m_queue;
    std::function<void(const QueuePublishTarget&)> m_onExportAndPublish;
    SyncCoalescer* m_sync = nullptr;
    QLabel* m_badge = nullptr;
    QPushButton* m_headerButton = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_form = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_formPlatform = nullptr;
    QLabel* m_aspect = nullptr;
    QLabel* m_visibility = nullptr;
    QLabel* m_preset = nullptr;
    QVBoxLayout* m_messages = nullptr;
    QPushButton* m_add = nullptr;
    QWidget* m_packRow = nullptr;
    QComboBox* m_pack = nullptr;
    PublishingPackStore* m_packs = nullptr;
    std::function<QString()> m_projectName;
    QWidget* m_picker = nullptr;
};

} // namespace oryn
