#pragma once

#include "Core/Models/Animation/RetimeMode.h"
#include "Core/Models/Animation/SpeedRampPoint.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class SpeedRampStore;
class SyncCoalescer;

/// The floating "Variable Speed" panel: a retime mode, in variable-speed mode a
/// speed curve edited through its points or a preset, else one constant speed,
/// three options and "Apply Variable Speed". Everything stays in the panel's own
/// store until Apply hands the points (as stored), the mode, the preserve-pitch
/// flag and the constant speed to `onApplySpeed`.
class ORYNClipSpeedRampPanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const QList<SpeedRampPoint>& points, RetimeMode mode, bool preservePitch,
                                            double constantSpeed)>;

    explicit ORYNClipSpeedRampPanel(ApplyHandler onApplySpeed, QWidget* parent = nullptr);
    ~ORYNClipSpeedRampPanel() override;

    SpeedRampStore& rampStore() { return *m_ramp; }
    void apply();
    /// The ids of the listed points, top to bottom.
    QStringList listedPointIDs() const { return m_listedIDs; }
    /// The header's average readout.
    QString averageText() const;
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildModeChips();
    QWidget* buildVariableSpeed();
    QScrollArea* buildKeyframeList();
    QWidget* buildPresetChips();
    QWidget* buildConstantSpeedRow();
    QWidget* buildOptionsRow();
    QWidget* buildApplyBar();
    void sync();
    void rebuildList();

    ApplyHandler m_onApply;
    SpeedRampStore* m_ramp;
    SyncCoalescer* m_sync;
    QLabel* m_average = nullptr;
    QList<QPushButton*> m_modeChips;
    QWidget* m_variable = nullptr;
    QWidget* m_curve = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QStringList m_listedIDs;
    struct SpeedRampPointRow {
        QString id;
        QLabel* position;
        BoundSlider* slider;
        QLabel* speed;
    };
    QList<SpeedRampPointRow> m_pointRows;
    QWidget* m_constantRow = nullptr;
    BoundSlider* m_constantSlider = nullptr;
    QLabel* m_constantValue = nullptr;
    QCheckBox* m_pitch = nullptr;
    QCheckBox* m_blend = nullptr;
    QCheckBox* m_flow = nullptr;
};

} // namespace oryn
