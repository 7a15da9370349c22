#pragma once

#include "Core/Models/Audio/DualSyncCandidate.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class BoundStepper;
class BoundToggle;
class DualSystemSyncStore;
class SyncCoalescer;
struct MediaAsset;

/// The floating "Dual-System Sync" panel over a `DualSystemSyncStore`: Auto-Detect
/// over the project's media (progress and Cancel), the method and search range, the
/// candidates with their offsets and confidences, and "Apply Sync", which hands the
/// synced ones (and whether to mute the camera) to `onSyncComplete`.
class ORYNDualSystemSyncPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<QList<MediaAsset>()> assets;
        std::function<void(const QList<DualSyncCandidate>& synced, bool muteCamera)> onSyncComplete;
    };

    /// Takes ownership of `store`.
    ORYNDualSystemSyncPanel(DualSystemSyncStore* store, Actions actions, QWidget* parent = nullptr);
    ~ORYNDualSystemSyncPanel() override;

    DualSystemSyncStore& syncStore() { return *m_store; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildMethodSection(QVBoxLayout* column);
    QWidget* buildManualOffsetRow(QWidget* methods);
    void buildProgress(QVBoxLayout* column);
    void buildActionBar(QVBoxLayout* column);
    void sync();
    void rebuildRows();

    DualSystemSyncStore* m_store;
    Actions m_actions;
    SyncCoalescer* m_sync;
    QPushButton* m_detect = nullptr;
    BoundMenuPicker* m_method = nullptr;
    QWidget* m_manualRow = nullptr;
    BoundSlider* m_manual = nullptr;
    QLabel* m_manualValue = nullptr;
    BoundStepper* m_range = nullptr;
    BoundToggle* m_mute = nullptr;
    QWidget* m_progress = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_actionBar = nullptr;
    QLabel* m_matched = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
