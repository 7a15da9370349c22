#pragma once

#include "Core/Store/Inspector/ColorBoardMapping.h"

#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;

namespace oryn {

class BoundSegmentedPicker;

/// The colour board: four small boards (Global, Shadows, Midtones, Highlights) with
/// one puck each, on three tabs (Color, Saturation, Exposure). A touch puts the
/// puck where it lands; every movement hands the tab and the four offsets to
/// `onApply`, which writes the tab's grade values (ColorBoardMapping). The pucks
/// start centred and centre again on every tab change (values untouched) and on
/// Reset Board, which also writes the tab's values back to 0. A press-to-release
/// drag is one edit gesture.
class ORYNColorBoardSection : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(ColorBoardTab tab, const ColorBoardPucks& pucks, bool reset)>;

    explicit ORYNColorBoardSection(Apply onApply, QWidget* parent = nullptr);

    ColorBoardTab tab() const { return m_tab; }
    void setTab(ColorBoardTab tab);
    const ColorBoardPucks& pucks() const { return m_pucks; }
    BoundSegmentedPicker* tabPicker() const { return m_picker; }
    /// The boards Global, Shadows, Midtones, Highlights.
    QWidget* board(int index) const { return m_boards[static_cast<size_t>(index)]; }
    QAbstractButton* resetButton() const { return m_reset; }
    void resetBoard();

private:
    friend class ColorBoardPad;
    QPointF& puck(int index);
    void moved(int index, QPointF touch, QSizeF size);

    Apply m_onApply;
    ColorBoardTab m_tab = ColorBoardTab::color;
    ColorBoardPucks m_pucks;
    BoundSegmentedPicker* m_picker = nullptr;
    std::array<QWidget*, 4> m_boards{};
    QAbstractButton* m_reset = nullptr;
};

} // namespace oryn
