/*
 * Builds one plan card's row in a single pass: a top line of badges and status symbol, then the
 * title and detail, then review buttons if the card is pending. Colours and symbols come from
 * plain switches over the card's kind and status. The row never changes the card itself: a click
 * only runs the callback that the caller passed in.
 */
#include "Views/Creator/PlanRoom/PlanCardRow.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Approved and applied share a colour here; statusSymbol is what tells them apart. The return
// after the switch covers a value outside the enum.
QColor statusColor(PlanCardStatus status)
{
    switch (status) {
    case PlanCardStatus::pending: return ZODColor::ink5();
    case PlanCardStatus::approved:
    case PlanCardStatus::applied: return ZODColor::primary();
    case PlanCardStatus::rejected: return ZODColor::destructive();
    }
    return ZODColor::ink5();
}

QLabel* badge(const QString& text, const QColor& color, const QColor& fill, ORYNFontWeight weight, QWidget* parent)
{
    QLabel* l = Kit::label(text, 8, weight, color, false, parent);
    Kit::styleBadge(l, color, fill, 4, 2, 4);
    return l;
}

QPushButton* reviewButton(const QString& title, const QColor& color, double fillOpacity, QWidget* parent)
{
    auto* b = new QPushButton(title, parent);
    // The object name follows from the title text: any title other than "Approve" gives
    // "rejectCard". Rewording the button therefore changes the name it can be found by.
    b->setObjectName(title == QStringLiteral("Approve") ? QStringLiteral("approveCard") : QStringLiteral("rejectCard"));
    b->setFont(ORYNType::systemFont(9, ORYNFontWeight::semibold));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(Kit::buttonStyle(ZODColor::withOpacity(color, fillOpacity), color, 4, 4, 8));
    return b;
}

} // namespace

QColor PlanCardRow::kindColor(PlanCardKind kind)
{
    switch (kind) {
    case PlanCardKind::scene: return ZODColor::withOpacity(ZODColor::ink5(), 0.8);
    case PlanCardKind::hook: return ZODColor::primary();
    case PlanCardKind::caption: return ZODColor::withOpacity(ZODColor::primary(), 0.8);
    case PlanCardKind::voice: return ZODColor::withOpacity(ZODColor::primary(), 0.7);
    case PlanCardKind::music: return ZODColor::withOpacity(ZODColor::warning(), 0.9);
    case PlanCardKind::broll: return ZODColor::withOpacity(ZODColor::primary(), 0.6);
    case PlanCardKind::structure: return ZODColor::ink5();
    }
    return ZODColor::ink5();
}

QString PlanCardRow::statusSymbol(PlanCardStatus status)
{
    switch (status) {
    case PlanCardStatus::pending: return QStringLiteral("clock");
    case PlanCardStatus::approved: return QStringLiteral("checkmark.circle.fill");
    case PlanCardStatus::rejected: return QStringLiteral("xmark.circle.fill");
    case PlanCardStatus::applied: return QStringLiteral("checkmark.seal.fill");
    }
    return {};
}

PlanCardRow::PlanCardRow(const PlanCard& card, std::function<void()> onApprove, std::function<void()> onReject,
                         QWidget* parent)
    : QFrame(parent)
    , m_card(card)
{
    // The widgets below take this row as parent at once, while the inner layouts start without one
    // and are owned by the column only after addLayout.
    setObjectName(QStringLiteral("planCardRow"));
    Kit::styleOwnLook(
        this, {.normal = {.fill = ZODColor::ink2(), .edge = Kit::SheetEdge(0.5, ZODColor::ink3()), .radius = 8}});
    QVBoxLayout* column = Kit::column(this, QMargins(8, 8, 8, 8), 4);

    QHBoxLayout* top = Kit::row(nullptr, {}, 4);
    const QColor kind = kindColor(card.kind);
    QLabel* kindBadge =
        badge(rawValue(card.kind).toUpper(), kind, ZODColor::withOpacity(kind, 0.12), ORYNFontWeight::bold, this);
    kindBadge->setObjectName(QStringLiteral("kindBadge"));
    top->addWidget(kindBadge);
    // Phases count from zero in the card and from one on screen, so phase 0 reads "P1".
    QLabel* phase = badge(QStringLiteral("P%1").arg(card.phase + 1), ZODColor::ink5(), ZODColor::ink3(),
                          ORYNFontWeight::semibold, this);
    phase->setObjectName(QStringLiteral("phaseBadge"));
    top->addWidget(phase);
    top->addStretch(1);
    auto* status = new SymbolView(statusSymbol(card.status), 10, statusColor(card.status), this);
    status->setObjectName(QStringLiteral("status-") + rawValue(card.status));
    top->addWidget(status);
    column->addLayout(top);

    QLabel* title = Kit::label(card.title, 11, ORYNFontWeight::semibold, ZODColor::ink6(), false, this);
    title->setObjectName(QStringLiteral("cardTitle"));
    // Card text is shown literally. Qt's default format would detect markup in it and render it as
    // rich text.
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    QLabel* detail = Kit::label(card.detail, 10, ORYNFontWeight::regular, ZODColor::ink5(), false, this);
    detail->setObjectName(QStringLiteral("cardDetail"));
    detail->setTextFormat(Qt::PlainText);
    detail->setWordWrap(true);
    // Caps the wrapped text at three lines plus 2 px of slack: a line spacing of 12 gives 38 px.
    // Further lines are cut off without an ellipsis.
    detail->setMaximumHeight(detail->fontMetrics().lineSpacing() * 3 + 2);
    column->addWidget(detail);

    // A card that has been decided gets no buttons, and its callbacks are dropped unused. For a
    // pending card both callbacks must be callable, since a click runs them unchecked.
    if (card.status != PlanCardStatus::pending)
        return;
    QHBoxLayout* actions = Kit::row(nullptr, QMargins(0, 4, 0, 0), 4);
    QPushButton* approve = reviewButton(QStringLiteral("Approve"), ZODColor::primary(), 0.12, this);
    // The callback is moved into the connection, so the parameter is spent after this line. With
    // the row as context, the connection ends when the row is destroyed.
    connect(approve, &QPushButton::clicked, this, [onApprove = std::move(onApprove)] { onApprove(); });
    actions->addWidget(approve);
    QPushButton* reject = reviewButton(QStringLiteral("Reject"), ZODColor::destructive(), 0.10, this);
    connect(reject, &QPushButton::clicked, this, [onReject = std::move(onReject)] { onReject(); });
    actions->addWidget(reject);
    actions->addStretch(1);
    column->addLayout(actions);
}

} // namespace oryn
