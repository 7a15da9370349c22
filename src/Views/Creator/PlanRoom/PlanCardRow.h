#pragma once

#include "Creator/PlanCard.h"

#include <QFrame>

#include <functional>

namespace oryn {

/// One plan card in the plan room: kind and phase badges, the status symbol, the
/// title, up to three lines of detail and, while the card is pending, "Approve" and
/// "Reject". It keeps no state: the panel rebuilds it when the card changes.
class PlanCardRow : public QFrame {
    Q_OBJECT
public:
    PlanCardRow(const PlanCard& card, std::function<void()> onApprove, std::function<void()> onReject,
                QWidget* parent = nullptr);

    const QString& cardID() const { return m_card.id; }
    static QColor kindColor(PlanCardKind kind);
    static QString statusSymbol(PlanCardStatus status);

private:
    PlanCard m_card;
};

} // namespace oryn
