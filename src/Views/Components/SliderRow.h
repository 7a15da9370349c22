#pragma once

#include "Core/Style/SliderRowRules.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Components/BoundControls.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace oryn {

class CommitLineEdit;

/// The optional inputs of a slider row.
struct ORYNSliderRowOptions {
    bool showTicks = false;
    std::optional<QList<QColor>> gradient;
    SliderRowRules::Format format;
    std::optional<double> defaultValue;
};

/// A full inspector row for one bounded number: label column, slider (with optional
/// colour strip and ticks), a value box that turns into a text field on click, and an
/// optional reset button. A value bubble floats over the slider and hides 0.8 s after the
/// last change, whatever made it.
class ORYNSliderRow : public QWidget {
    Q_OBJECT
public:
    using Options = ORYNSliderRowOptions;

    ORYNSliderRow(const QString& label, Binding<double> value, double lower, double upper,
                  ORYNSliderRowOptions options = ORYNSliderRowOptions(), Scheduler& scheduler = Scheduler::shared(),
                  QWidget* parent = nullptr);

    /// Re-reads the bound value; call when the caller's store changes. Coalesced.
    void requestSync() { m_sync->request(); }
    void sync();

    QString displayString() const;
    bool isEditing() const { return m_editing; }
    bool bubbleShown() const { return m_bubbleShown; }
    bool rowHovered() const { return m_hovered; }
    BoundSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QLineEdit* editField() const { return m_edit; }
    QToolButton* resetButton() const { return m_reset; }

    /// Enters typed entry (what a click on the value does).
    void beginEdit();
    void commitEdit();

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBubble();
    void updateReset();

    QString m_label;
    Binding<double> m_value;
    double m_lower;
    double m_upper;
    ORYNSliderRowOptions m_options;
    Scheduler& m_scheduler;
    SyncCoalescer* m_sync;
    BoundSlider* m_slider;
    QWidget* m_sliderColumn;
    QLabel* m_valueLabel;
    QLineEdit* m_edit;
    QWidget* m_valueBox;
    QToolButton* m_reset = nullptr;
    bool m_editing = false;
    bool m_hovered = false;
    bool m_bubbleShown = false;
    Scheduler::TaskId m_bubbleTask = 0;
    std::optional<double> m_lastSeen;
};

/// A compact slider with a numeric read-out (percent or "%.1f").
class ORYNInlineSlider : public QWidget {
    Q_OBJECT
public:
    ORYNInlineSlider(Binding<double> value, double lower, double upper, bool displayAsPercent,
                     QWidget* parent = nullptr);
    void sync();
    QString readout() const;
    BoundSlider* slider() const { return m_slider; }

private:
    Binding<double> m_value;
    bool m_percent;
    BoundSlider* m_slider;
    QLabel* m_readout;
};

} // namespace oryn
