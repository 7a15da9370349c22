#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

namespace oryn {

/// A plain popover window that hangs below an anchor widget and holds one
/// content widget. It tells when it closes, whoever closed it (the user's click
/// elsewhere, Escape or its owner).
class PanelPopover : public QFrame {
    Q_OBJECT
public:
    PanelPopover(QWidget* content, std::function<void()> onClosed, QWidget* parent = nullptr);
    /// Shows the popover under `anchor`, its left edge on the anchor's, kept on the anchor's screen.
    void present(QWidget* anchor);
    QWidget* content() const { return m_content; }
    /// Forgets the close callback (its owner is going away).
    void forgetOwner() { m_onClosed = {}; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_content;
    std::function<void()> m_onClosed;
};

} // namespace oryn
