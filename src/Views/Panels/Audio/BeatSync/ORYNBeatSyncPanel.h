#pragma once

#include "Core/Store/EditGestureHold.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QSlider;

namespace oryn {

class BeatSyncModel;
class SyncCoalescer;

/// The "Beat Sync" strip: how many beats the music clip gives, the tempo by slider or
/// by tapping along, and Cancel / "Apply Beat Sync". The state is the model's; the
/// strip hands the two decisions on.
class ORYNBeatSyncPanel : public QWidget {
    Q_OBJECT
public:
    ORYNBeatSyncPanel(BeatSyncModel* model, std::function<void()> onApply, std::function<void()> onDismiss,
                      QWidget* parent = nullptr);

    BeatSyncModel& model() const { return *m_model; }
    QAbstractButton* tapButton() const { return m_tap; }
    QSlider* slider() const { return m_slider; }
    QLabel* title() const { return m_title; }
    QLabel* tempo() const { return m_tempo; }
    QAbstractButton* applyButton() const { return m_apply; }
    void syncNow();

private:
    void sync();

    BeatSyncModel* m_model;
    SyncCoalescer* m_sync;
    QLabel* m_title;
    QAbstractButton* m_tap;
    QSlider* m_slider;
    QLabel* m_tempo;
    QAbstractButton* m_apply;
    /// A slider drag is one edit gesture: its two tempo records are one step.
    EditGestureHold m_gesture;
};

} // namespace oryn
