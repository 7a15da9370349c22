#pragma once

#include "Core/Engine/Audio/DetachedTrack.h"

#include <QList>

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class DetachedAudioModel;
class EditorStore;
class SyncCoalescer;

/// "Detached Audio": the current timeline's detached audio clips, each with its
/// enable switch, name, role, start and channels, and on demand its volume (a drag
/// is one undo step) and length; re-attach gives the sound back to its picture. The
/// footer shows the last action or the count, and re-attaches the selected clip.
class ORYNDetachedAudioPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNDetachedAudioPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNDetachedAudioPanel() override;

    DetachedAudioModel& model() { return *m_model; }
    void syncNow();

private:
    QHBoxLayout* rowSummary(const DetachedTrack& track, QWidget* box);
    QWidget* rowDetail(const DetachedTrack& track, QWidget* box);
    void sync();
    QWidget* row(const DetachedTrack& track);

    DetachedAudioModel* m_model;
    SyncCoalescer* m_sync;
    bool m_dragging = false;
    int m_gesture = 0;
    QLabel* m_count = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QWidget*> m_rowWidgets;
    QList<DetachedTrack> m_shown;
    std::optional<QString> m_shownSelection;
    QLabel* m_status = nullptr;
    QPushButton* m_reattach = nullptr;
};

} // namespace oryn
