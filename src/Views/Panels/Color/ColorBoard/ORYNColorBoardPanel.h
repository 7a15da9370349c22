#pragma once

#include "Core/Store/Color/ColorBoardStore.h"
#include "Core/Store/EditGestureHold.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace oryn {

class SyncCoalescer;

/// The floating "Color Board" panel: four pucks (master, shadows, midtones,
/// highlights) on a board in each of three modes, the selected puck's readout, the
/// two resets and "Apply Color Board". It opens on the selected clip's stored
/// board (every mode) and stays open: each drag hands the whole board to
/// `onApplyBoard` as it moves (`continuous`, folded into one undo step by the
/// gesture), and a reset or Apply hands it over once. A tap selects a puck.
class ORYNColorBoardPanel : public QWidget {
    Q_OBJECT
public:
    using ApplyBoard = std::function<void(const ColorBoardStore& board, bool continuous)>;

    ORYNColorBoardPanel(const QMap<ColorBoardMode, ColorBoardStore::Pucks>& pucks, ColorBoardMode mode,
                        ApplyBoard onApplyBoard, QWidget* parent = nullptr);
    ~ORYNColorBoardPanel() override;

    ColorBoardStore& boardStore() { return *m_store; }
    /// The clip's board after an undo, a redo or another selection; a drag in
    /// progress keeps its own pucks.
    void showPucks(const QMap<ColorBoardMode, ColorBoardStore::Pucks>& pucks);

    QWidget* board() const { return m_board; }
    QPushButton* modeButton(ColorBoardMode mode) const { return m_modes[size_t(mode)]; }
    QPushButton* tonalButton(ColorBoardTonal tonal) const { return m_tonals[size_t(tonal)]; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* resetAllButton() const { return m_resetAll; }
    QPushButton* applyButton() const { return m_apply; }
    QCheckBox* mixBox() const { return m_mix; }
    QString readoutText() const;
    void syncNow();

    /// Board gestures, in board coordinates (what the board's mouse events call).
    void pressBoard(QPointF at);
    void moveBoard(QPointF at);
    void releaseBoard(QPointF at);

private:
    void sync();
    void hand(bool continuous);

    ColorBoardStore* m_store;
    ApplyBoard m_onApplyBoard;
    SyncCoalescer* m_sync;
    QWidget* m_board = nullptr;
    std::array<QPushButton*, 3> m_modes{};
    std::array<QPushButton*, 4> m_tonals{};
    QPushButton* m_reset = nullptr;
    QPushButton* m_resetAll = nullptr;
    QPushButton* m_apply = nullptr;
    QCheckBox* m_mix = nullptr;
    QLabel* m_readoutTonal = nullptr;
    QLabel* m_readoutValue = nullptr;
    // The puck pressed, the press point, and whether it has become a drag.
    std::optional<ColorBoardTonal> m_pressed;
    QPointF m_pressAt;
    bool m_dragging = false;
    EditGestureHold m_gesture;
};

} // namespace oryn
