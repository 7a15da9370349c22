#pragma once

#include "Core/Store/AIVision/AIObjectRemoverStore.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class EditorStore;
class JobRegistry;
class SyncCoalescer;
class VisionRequests;

/// The floating "AI Object Remover" panel: what to look for, the regions found in
/// one frame of the selected clip's media with their approvals, the fill method
/// and feather radius, and "Remove Objects", which hands the approved regions and
/// the fill settings to the editor. Looking for logos or watermarks first asks
/// once per showing for the copyright acknowledgement. Thin over its
/// AIObjectRemoverStore; hiding the panel drops a running detection.
class ORYNAIObjectRemoverPanel : public QWidget {
    Q_OBJECT
public:
    using Remove = std::function<void(const QList<RemovalTarget>& approved, InpaintingMethod method, double feather)>;

    ORYNAIObjectRemoverPanel(EditorStore& store, Remove onRemoveComplete, JobRegistry* jobs = nullptr,
                             std::shared_ptr<const VisionRequests> requests = {}, QWidget* parent = nullptr);
    ~ORYNAIObjectRemoverPanel() override;

    AIObjectRemoverStore& removerStore() { return *m_removerStore; }
    bool showsLogoAcknowledgment() const;
    bool logoAcknowledged() const { return m_logoAcknowledged; }
    /// "Detect Objects": asks for the acknowledgement first for logos.
    void detect();
    /// The acknowledgement's two answers.
    void confirmAcknowledgment();
    void cancelAcknowledgment();
    void removeObjects();
    void syncNow();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void sync();
    // The panel's parts, top to bottom.
    void buildHeader(QVBoxLayout* column);
    void buildTargetTypeChips(QVBoxLayout* column);
    void buildDetectionProgress(QVBoxLayout* column);
    void buildTargetList(QVBoxLayout* list);
    void buildFillSettings(QVBoxLayout* list);
    void startDetection();
    void rebuildTargets();

    EditorStore& m_store;
    Remove m_onRemove;
    AIObjectRemoverStore* m_removerStore;
    SyncCoalescer* m_sync;
    bool m_logoAcknowledged = false;
    QPointer<QMessageBox> m_acknowledgment;
    QPushButton* m_detect = nullptr;
    QProgressBar* m_spinner = nullptr;
    QList<QToolButton*> m_types;
    QWidget* m_progressBox = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_listBox = nullptr;
    QLabel* m_detectedTitle = nullptr;
    QVBoxLayout* m_targetRows = nullptr;
    QStringList m_shownTargets;
    BoundMenuPicker* m_method = nullptr;
    BoundSlider* m_feather = nullptr;
    QLabel* m_featherValue = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_removing = nullptr;
    QProgressBar* m_removeProgress = nullptr;
    QLabel* m_removeText = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace oryn
