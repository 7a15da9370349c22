#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class BoundStepper;
class BoundToggle;
class EditorStore;
class SyncCoalescer;
class TimelapseStore;
struct TimelapseSettings;

/// The floating "Timelapse" panel: mode, speed (chips and a slider), four readouts
/// of the result, deflicker, motion blur and stabilisation, ramps at both ends and
/// "Apply Timelapse", which hands the settings to the editor. A thin view over its
/// own TimelapseStore, made with the panel; it reads the selected clip's name and
/// length from the editor store.
class ORYNTimelapsePanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const TimelapseSettings&)>;

    /// `store` may be null: no clip name and the store's own source length.
    ORYNTimelapsePanel(EditorStore* store, ApplyHandler onApplyTimelapse, QWidget* parent = nullptr);
    ~ORYNTimelapsePanel() override;

    TimelapseStore& timelapseStore() { return *m_tl; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildModeRow();
    QWidget* buildSpeedSection(QWidget* content);
    QWidget* buildReadouts(QWidget* content);
    QWidget* buildQualitySection(QWidget* content);
    QWidget* buildRampSection(QWidget* content);
    QWidget* buildActionBar();
    void followSelection();
    void sync();

    EditorStore* m_store;
    TimelapseStore* m_tl;
    ApplyHandler m_onApply;
    SyncCoalescer* m_sync;
    QLabel* m_clipName = nullptr;
    BoundMenuPicker* m_mode = nullptr;
    QList<QPushButton*> m_chips;
    BoundSlider* m_speed = nullptr;
    QLabel* m_speedLabel = nullptr;
    QList<QLabel*> m_tiles;
    BoundToggle* m_deflicker = nullptr;
    QWidget* m_strengthRow = nullptr;
    BoundSlider* m_strength = nullptr;
    BoundToggle* m_blur = nullptr;
    QWidget* m_amountRow = nullptr;
    BoundSlider* m_amount = nullptr;
    BoundToggle* m_stabilize = nullptr;
    BoundStepper* m_rampIn = nullptr;
    BoundStepper* m_rampOut = nullptr;
    QLabel* m_rampInText = nullptr;
    QLabel* m_rampOutText = nullptr;
};

} // namespace oryn
