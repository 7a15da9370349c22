#pragma once

#include "Core/Models/Animation/AnimCurve.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class EditorStore;
class KeyframeAnimatorStore;
class SyncCoalescer;

/// The floating "Keyframe Animator": the nine animatable clip properties as chips,
/// the selected property's curve over the clip's normalised length with its
/// playhead, the keyframes of that curve with their interpolation, the playhead
/// slider with the value there, and "Apply Animation", which hands the enabled
/// curves to the editor. A thin view over the window's KeyframeAnimatorStore; it
/// follows the window's selection, so the curves shown are the selected clip's.
class ORYNKeyframeAnimator : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const QList<AnimCurve>&)>;

    /// `store` may be null (no selection to follow). A store without a parent is
    /// owned by the panel.
    ORYNKeyframeAnimator(EditorStore* store, KeyframeAnimatorStore* animStore, ApplyHandler onApplyAnimation,
                         QWidget* parent = nullptr);
    ~ORYNKeyframeAnimator() override;

    KeyframeAnimatorStore& animStore() { return *m_anim; }
    /// The curve area's playhead from a pointer at `x` in its own coordinates.
    void scrubTo(double x);
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QScrollArea* buildParamChips();
    QScrollArea* buildKeyframeList();
    QWidget* buildTimeBar();
    QWidget* buildApplyBar();
    void sync();
    void rebuildRows();

    EditorStore* m_store;
    KeyframeAnimatorStore* m_anim;
    ApplyHandler m_onApply;
    SyncCoalescer* m_sync;
    QLabel* m_playhead = nullptr;
    QList<QPushButton*> m_chips;
    QWidget* m_curveArea = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QStringList m_listedIDs;
    int m_listedParam = -1;
    struct KeyframeRow {
        QString id;
        QPushButton* select;
        QLabel* time;
        QLabel* value;
        QComboBox* interpolation;
    };
    QList<KeyframeRow> m_rowWidgets;
    BoundSlider* m_timeSlider = nullptr;
    QLabel* m_activeValue = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
