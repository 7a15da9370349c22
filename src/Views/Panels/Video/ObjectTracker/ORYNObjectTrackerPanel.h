#pragma once

#include "Core/Models/Video/TrackingTarget.h"
#include "Core/Store/Video/TrackerClipFrames.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class EditorStore;
class JobRegistry;
class ObjectTrackerStore;
class SyncCoalescer;
class TrackPathMinimap;

/// The floating "Object Tracker" panel: marks targets on the selected clip,
/// follows the selected one through the clip's media and hands every target to
/// the editor with "Apply All", where the viewer and the export draw their
/// overlays. A target is marked at the playhead, converted to the frame of the
/// media file the clip shows there; a run covers the rest of the clip. Thin over
/// its ObjectTrackerStore.
class ORYNObjectTrackerPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const QList<TrackingTarget>&)>;
    ORYNObjectTrackerPanel(JobRegistry& jobs, const EditorStore& store, std::optional<TrackerClipFrames> clip,
                           Apply onApplyTracking, QWidget* parent = nullptr);
    ~ORYNObjectTrackerPanel() override;

    ObjectTrackerStore& trackerStore() { return *m_tracker; }
    void addTarget();
    void trackSelected();
    void applyAll();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QScrollArea* buildTargetList();
    QWidget* buildAddRow(QWidget* list);
    QWidget* buildTargetDetail();
    QWidget* buildRadiusRow();
    QWidget* buildActionBar();
    void sync();
    void rebuildRows();

    const EditorStore& m_store;
    std::optional<TrackerClipFrames> m_clip;
    Apply m_onApply;
    ObjectTrackerStore* m_tracker;
    SyncCoalescer* m_sync;
    QLabel* m_count = nullptr;
    QScrollArea* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLineEdit* m_newLabel = nullptr;
    QWidget* m_detail = nullptr;
    QWidget* m_detailRule = nullptr;
    QLabel* m_detailTitle = nullptr;
    QWidget* m_detailControls = nullptr;
    BoundMenuPicker* m_mode = nullptr;
    QWidget* m_radiusRow = nullptr;
    BoundSlider* m_radius = nullptr;
    QLabel* m_radiusValue = nullptr;
    TrackPathMinimap* m_minimap = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percent = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_track = nullptr;
    QPushButton* m_apply = nullptr;
    /// What the rows were last built from (ids, labels, colours, path lengths, selection).
    QStringList m_rowsKey;
};

} // namespace oryn
