#pragma once

#include "Core/Store/Transitions/TransitionBrowserModel.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace oryn {

class TransitionTile;

/// The floating "Transitions" browser: the built-in transitions by category or by
/// search, an animated thumbnail on the tile under the pointer, a selected row with
/// its duration, and "Apply" (or a tile's plus) handing the row's id and the
/// duration in seconds to `onApplyTransition`. It changes no document itself.
class ORYNTransitionBrowserPanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const QString& id, double seconds)>;

    explicit ORYNTransitionBrowserPanel(ApplyHandler onApplyTransition, QWidget* parent = nullptr);
    ~ORYNTransitionBrowserPanel() override;

    const TransitionBrowserModel& model() const { return m_model; }
    QList<TransitionTile*> tiles() const { return m_tiles; }
    QLineEdit* searchField() const { return m_search; }
    QList<QPushButton*> categoryButtons() const { return m_categories; }
    QWidget* applyBar() const { return m_applyBar; }
    QSlider* durationSlider() const { return m_slider; }
    QLabel* durationValue() const { return m_value; }
    QPushButton* applyButton() const { return m_apply; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildCategoryBar(QVBoxLayout* column);
    void buildApplyBar(QVBoxLayout* column);
    void rebuildGrid();
    void refresh();

    TransitionBrowserModel m_model;
    ApplyHandler m_onApply;
    QLineEdit* m_search = nullptr;
    QWidget* m_categoryBar = nullptr;
    QList<QPushButton*> m_categories;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<TransitionTile*> m_tiles;
    int m_columns = 0;
    QWidget* m_applyBar = nullptr;
    QWidget* m_applyDivider = nullptr;
    QLabel* m_name = nullptr;
    QWidget* m_durationGroup = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_value = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
