#pragma once

#include "Core/Models/Animation/FreezeFrameConfig.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundSegmentedPicker;
class BoundSlider;
class BoundToggle;
class FreezeFrameStore;
class JobRegistry;
class SyncCoalescer;

/// The floating "Freeze Frame" panel: which picture of the selected clip is held,
/// where the held picture goes, for how long, with which dissolves and zoom; it
/// can search the clip for its best frame, and hands the choices to the editor's
/// freeze-frame insert. Thin over its FreezeFrameStore.
class ORYNFreezeFramePanel : public QWidget {
    Q_OBJECT
public:
    using Insert = std::function<void(const FreezeFrameConfig&)>;
    /// The clip "Detect" searches, asked for when it is pressed.
    using SelectedClip = std::function<std::optional<ClipAnalysisSource>()>;

    ORYNFreezeFramePanel(JobRegistry& jobs, SelectedClip selectedClip, Insert onInsertFreeze,
                         QWidget* parent = nullptr);
    ~ORYNFreezeFramePanel() override;

    FreezeFrameStore& freezeStore() { return *m_store; }
    void detect();
    void insertFreeze();
    void syncNow();

private:
    QWidget* buildSourceSection(QWidget* content);
    QWidget* buildPositionSection(QWidget* content);
    QWidget* buildDurationSection(QWidget* content);
    QWidget* buildTransitionsSection(QWidget* content);
    QWidget* buildZoomSection(QWidget* content);
    QWidget* buildBestFrameSection(QWidget* content);
    void sync();
    void edit(const std::function<void(FreezeFrameConfig&)>& change);

    SelectedClip m_selectedClip;
    Insert m_onInsert;
    FreezeFrameStore* m_store;
    SyncCoalescer* m_sync;
    QList<QPushButton*> m_sources;
    BoundSegmentedPicker* m_position = nullptr;
    BoundSlider* m_duration = nullptr;
    QLabel* m_durationValue = nullptr;
    BoundSlider* m_dissolveIn = nullptr;
    QLabel* m_dissolveInValue = nullptr;
    BoundSlider* m_dissolveOut = nullptr;
    QLabel* m_dissolveOutValue = nullptr;
    BoundToggle* m_zoom = nullptr;
    QWidget* m_zoomRow = nullptr;
    BoundSlider* m_zoomAmount = nullptr;
    QLabel* m_zoomValue = nullptr;
    QWidget* m_bestFrame = nullptr;
    QPushButton* m_detect = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_resultRow = nullptr;
    QLabel* m_resultText = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_insert = nullptr;
};

} // namespace oryn
