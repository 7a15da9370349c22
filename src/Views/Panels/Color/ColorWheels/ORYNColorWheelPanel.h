#pragma once

#include "Core/Store/Color/ColorWheelStore.h"
#include "Core/Store/EditGestureHold.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace oryn {

class BoundSlider;
class SyncCoalescer;

/// The floating colour wheel panel: shadows, midtones and highlights wheels, each
/// with a brightness slider ("Lift", "Γ", "Gain") and its readout, and "Reset
/// All". It opens on the selected clip's stored wheels and stays open. Every
/// change is handed to `onCommit` as it happens (`continuous` while a wheel or a
/// slider is dragged, folded into one undo step by the gesture); "Reset All"
/// hands over once.
class ORYNColorWheelPanel : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(const ColorWheelStore& wheels, bool continuous)>;

    ORYNColorWheelPanel(const std::array<ColorWheelRegion, 3>& regions, Commit onCommit, QWidget* parent = nullptr);
    ~ORYNColorWheelPanel() override;

    ColorWheelStore& wheelStore() { return *m_store; }
    /// The clip's wheels after an undo, a redo or another selection; a drag in
    /// progress keeps its own.
    void showRegions(const std::array<ColorWheelRegion, 3>& regions);

    QWidget* wheel(int index) const { return m_wheels[size_t(index)]; }
    BoundSlider* brightnessSlider(int index) const { return m_sliders[size_t(index)]; }
    QLabel* readout(int index) const { return m_readouts[size_t(index)]; }
    QLabel* brightnessValue(int index) const { return m_values[size_t(index)]; }
    QPushButton* resetAllButton() const { return m_resetAll; }
    void syncNow();

    /// Wheel gestures in the wheel's own coordinates (what its mouse events call).
    void pressWheel(int index, QPointF at);
    void moveWheel(int index, QPointF at);
    void releaseWheel(int index, QPointF at);

private:
    void sync();
    void hand(bool continuous);

    ColorWheelStore* m_store;
    Commit m_onCommit;
    SyncCoalescer* m_sync;
    std::array<QWidget*, 3> m_wheels{};
    std::array<QLabel*, 3> m_titles{};
    std::array<BoundSlider*, 3> m_sliders{};
    std::array<QLabel*, 3> m_values{};
    std::array<QLabel*, 3> m_readouts{};
    QPushButton* m_resetAll = nullptr;
    bool m_dragging = false;
    EditGestureHold m_gesture;
};

} // namespace oryn
