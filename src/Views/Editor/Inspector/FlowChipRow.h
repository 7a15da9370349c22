#pragma once

#include <QColor>
#include <QScrollArea>
#include <QStringList>

#include <functional>

namespace oryn {

class InspectorFillButton;

/// Keywords as small tinted chips on one line that scrolls sideways when it is
/// too wide, with the wheel turned either way; clicking a chip (text or cross)
/// asks its owner to remove that item.
class FlowChipRow : public QScrollArea {
    Q_OBJECT
public:
    FlowChipRow(const QStringList& items, const QColor& color, std::function<void(const QString&)> onRemove,
                QWidget* parent = nullptr);

    const QStringList& items() const { return m_items; }
    QList<InspectorFillButton*> chips() const { return m_chips; }
    static QString tooltip(const QString& item);

protected:
    /// A vertical or horizontal wheel turn moves the line sideways; at either end,
    /// or when everything fits, the turn goes on to the page around it.
    void wheelEvent(QWheelEvent* event) override;

private:
    QStringList m_items;
    QList<InspectorFillButton*> m_chips;
};

} // namespace oryn
