#pragma once

#include <QAbstractButton>

#include <functional>

namespace oryn {

class ApprovalCenter;

/// The toolbar bell: "bell.fill" in the warning colour while approvals wait,
/// secondary otherwise, with a badge of the pending count (99 at most) at its top
/// right. Follows the register; a click calls `onTap`. 28 × 28 at scale 1.
class ORYNApprovalBell : public QAbstractButton {
    Q_OBJECT

public:
    ORYNApprovalBell(ApprovalCenter& center, std::function<void()> onTap, double scale = 1.0,
                     QWidget* parent = nullptr);

    QSize sizeHint() const override;
    /// The badge text: the pending count capped at 99, empty when none wait.
    QString badgeText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    ApprovalCenter& m_center;
    double m_scale;
    qsizetype m_pending = 0;
};

} // namespace oryn
