#pragma once

#include "Core/Models/Timeline/MulticamAngle.h"
#include "Platform/Foundation/Scheduler.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace oryn {

class PanelButton;

/// One camera angle in the angle editor: a dark tile with the camera label in the
/// angle's colour, the active checkmark, and a delete button while hovered; under
/// it the name, the sync offset when known and the sync method. A click selects,
/// a press held for half a second makes the angle active.
class AngleCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kLongPressMs = 500;
    static constexpr double kLongPressSlop = 10;

    AngleCard(MulticamAngle angle, bool isActive, bool isSelected, std::optional<qint64> syncOffset,
              std::function<void()> onSelect, std::function<void()> onSetActive, std::function<void()> onDelete,
              Scheduler& scheduler = Scheduler::shared(), QWidget* parent = nullptr);
    ~AngleCard() override;
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);
    QWidget* tile() const { return m_tile; }
    PanelButton* deleteButton() const { return m_delete; }
    /// The caption lines, top to bottom.
    QStringList captionTexts() const;
    /// The camera label's colour (grey when the angle's colour text does not parse).
    QColor labelColor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MulticamAngle m_angle;
    bool m_active;
    bool m_selected;
    std::function<void()> m_onSelect;
    std::function<void()> m_onSetActive;
    std::function<void()> m_onDelete;
    Scheduler& m_scheduler;
    Scheduler::TaskId m_press = 0;
    bool m_longPressFired = false;
    QPointF m_pressAt;
    bool m_hovering = false;
    QWidget* m_tile = nullptr;
    PanelButton* m_delete = nullptr;
    QWidget* m_caption = nullptr;
};

} // namespace oryn
