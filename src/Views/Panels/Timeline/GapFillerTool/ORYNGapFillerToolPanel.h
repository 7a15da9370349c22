#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class GapFillerToolStore;
enum class GapFillToolMode;
struct TimelineGap;

/// The floating "Gap Filler" tool: the holes of the storyline with a tick, their
/// place, neighbours and length and a jump to each; the fill mode and the minimum
/// length; "Fill Selected" and "Ripple-Close All", which the editor carries out.
/// A thin view over GapFillerToolStore.
class ORYNGapFillerToolPanel : public QWidget {
    Q_OBJECT
public:
    using FillGaps = std::function<void(const QList<TimelineGap>& gaps, GapFillToolMode mode)>;

    ORYNGapFillerToolPanel(std::unique_ptr<GapFillerToolStore> store, FillGaps onFillGaps,
                           std::function<void()> onRippleClose, EditorStore* editor, QWidget* parent = nullptr);
    ~ORYNGapFillerToolPanel() override;

    GapFillerToolStore& gaps() { return *m_store; }
    void sync();

private:
    void buildHeader(QVBoxLayout* column);
    void buildOptions(QVBoxLayout* column);
    void buildGapList(QVBoxLayout* column);
    void buildActions(QVBoxLayout* column);
    QWidget* makeRow(const TimelineGap& gap);

    std::unique_ptr<GapFillerToolStore> m_store;
    FillGaps m_fill;
    std::function<void()> m_rippleClose;
    EditorStore* m_editor = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_count = nullptr;
    QSpinBox* m_minimum = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_totals = nullptr;
    QPushButton* m_ripple = nullptr;
    QPushButton* m_fillButton = nullptr;
};

} // namespace oryn
