#pragma once

#include <QWidget>

#include <functional>

namespace oryn {

/// A plain area that acts on a left click released inside it, with the pointing
/// hand over it: rows and headers made of labels that work as one button.
class ClickArea : public QWidget {
public:
    ClickArea(std::function<void()> onClick, QWidget* parent = nullptr);
    /// What a click does (also the accessibility bus's Press).
    void activate();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onClick;
};

} // namespace oryn
