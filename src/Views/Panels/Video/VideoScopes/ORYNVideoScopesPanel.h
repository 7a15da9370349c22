#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace oryn {

class BoundSlider;
class BoundToggle;
class EditorStore;
class JobRegistry;
class SyncCoalescer;
class VideoScopeCanvas;
class VideoScopesStore;

/// The floating "Video Scopes" panel: waveform, vectorscope, histogram or RGB
/// parade of the frame at the playhead, measured from its pixels as the viewer
/// draws it and refreshed as the playhead moves, with a gain and the IRE
/// overlay. Read-only. Thin over its VideoScopesStore.
class ORYNVideoScopesPanel : public QWidget {
    Q_OBJECT
public:
    ORYNVideoScopesPanel(EditorStore& store, JobRegistry& jobs, QWidget* parent = nullptr);
    ~ORYNVideoScopesPanel() override;

    VideoScopesStore& scopesStore() { return *m_store; }
    void syncNow();

private:
    void sync();

    VideoScopesStore* m_store;
    SyncCoalescer* m_sync;
    QList<QPushButton*> m_tabs;
    BoundToggle* m_overlay = nullptr;
    VideoScopeCanvas* m_canvas = nullptr;
    QWidget* m_placeholder = nullptr;
    BoundSlider* m_gain = nullptr;
    QLabel* m_gainText = nullptr;
    QLabel* m_frameText = nullptr;
};

} // namespace oryn
