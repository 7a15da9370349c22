#pragma once

#include <QPointer>
#include <QWidget>

namespace oryn {

/// A fixed-width column of the editor window (sidebar, browser, inspector) that
/// shows the widget put into it, or its own empty panel ground until one is.
class EditorZoneSlot : public QWidget {
    Q_OBJECT
public:
    explicit EditorZoneSlot(const QString& name, QWidget* parent = nullptr);
    /// Shows `content` (taken over; null empties the slot and deletes the previous one).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    void setZoneWidth(double width);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointer<QWidget> m_content;
};

} // namespace oryn
