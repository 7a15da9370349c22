#pragma once

#include <QPointer>
#include <QWidget>

namespace oryn {

/// A column of the editor window (sidebar, browser, inspector) that shows the
/// widget put into it, or its own empty panel ground until one is. It is exactly
/// its zone width while the window has room; in a window too narrow for every
/// column at its width it gives way, down to 60 % of that width (at least 160),
/// so the window still fits a small screen.
class EditorZoneSlot : public QWidget {
    Q_OBJECT
public:
    explicit EditorZoneSlot(const QString& name, QWidget* parent = nullptr);
    /// Shows `content` (taken over; null empties the slot and deletes the previous one).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    void setZoneWidth(double width);
    QSize sizeHint() const override;
    /// A column is as tall as the window gives it: the height its content would want
    /// for its width (wrapped texts of every tab behind a stack, asked again each
    /// time anything in the window moves) is no concern of the window's layout.
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointer<QWidget> m_content;
    int m_zoneWidth = 0;
};

} // namespace oryn
