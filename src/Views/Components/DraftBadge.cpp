/*
 * Shows a floating card that sums up a draft and offers to reject or apply it. The constructor
 * builds the summary text once and connects the two buttons to the caller's callbacks; the badge
 * itself neither hides nor changes after a click. Resizing re-cuts the summary to the width
 * available, and painting draws the card inside contents margins reserved for its shadow.
 */
#include "Views/Components/DraftBadge.h"

#include "Core/Style/KitTextRules.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace oryn {

namespace {

QPushButton* pillButton(const QString& text, const QColor& fg, const QColor& bg, const QColor& outline, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(10, ORYNFontWeight::semibold));
    b->setCursor(Qt::PointingHandCursor);
    using PanelKit::SheetColour;
    // An outline with alpha 0 means no edge at all, which is how the apply button, given
    // Qt::transparent, ends up borderless.
    PanelKit::styleLook(b,
                        {.normal = {.text = SheetColour::hexArgb(fg),
                                    .fill = SheetColour::hexArgb(bg),
                                    .edge = outline.alpha() ? PanelKit::SheetEdge(0.5, SheetColour::hexArgb(outline))
                                                            : PanelKit::SheetEdge::nothing(),
                                    .radius = 4,
                                    .padding = {4, 8}}});
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

} // namespace

ORYNDraftBadge::ORYNDraftBadge(const QString& title, qsizetype operationCount, std::function<void()> onApply,
                               std::function<void()> onReject, QWidget* parent)
    : QWidget(parent)
    , m_summary(KitTextRules::draftSummary(operationCount, title))
{
    // The margins keep the shadow inside the widget, where it would otherwise be clipped. They
    // come from the same blur, offset and colour that paintEvent() uses, so change both together.
    const QMargins room = ShadowSpec{QColor::fromRgbF(0, 0, 0, 0.35f), 8, {0, 2}}.extent();
    setContentsMargins(room);
    auto* row = hstack(this, 8, QMargins(12, 8, 12, 8));
    row->addWidget(new SymbolView(QStringLiteral("sparkles"), 11, ZODColor::aiPurple(), this));
    auto* texts = new QWidget(this);
    auto* col = vstack(texts, 1);
    auto* heading = new QLabel(tr("Draft Ready"), texts);
    heading->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    PanelKit::setTextColour(heading, ZODColor::textPrimary());
    m_summaryLabel = new QLabel(texts);
    // Keeps a title containing markup from being rendered as rich text; it is shown literally.
    m_summaryLabel->setTextFormat(Qt::PlainText);
    m_summaryLabel->setFont(ORYNType::systemFont(9));
    PanelKit::setTextColour(m_summaryLabel, ZODColor::textSecondary());
    m_summaryLabel->setMinimumWidth(20);
    // Ignored makes the layout disregard the text's own width, so a long summary cannot widen the
    // badge. The label takes what the buttons leave, down to the minimum of 20.
    m_summaryLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_summaryLabel->setText(m_summary);
    col->addWidget(heading);
    col->addWidget(m_summaryLabel);
    row->addWidget(texts, 1);
    m_reject = pillButton(tr("Reject"), ZODColor::textSecondary(), ZODColor::bgPanel(), ZODColor::borderSubtle(), this);
    m_apply = pillButton(tr("Apply All →"), ZODColor::textPrimary(), ZODColor::aiPurple(), Qt::transparent, this);
    auto* buttons = hstack(nullptr, 4);
    buttons->addWidget(m_reject);
    buttons->addWidget(m_apply);
    row->addLayout(buttons);
    // An empty callback is left unconnected, since calling an empty std::function would throw on
    // the click.
    if (onReject)
        connect(m_reject, &QAbstractButton::clicked, this, std::move(onReject));
    if (onApply)
        connect(m_apply, &QAbstractButton::clicked, this, std::move(onApply));
}

void ORYNDraftBadge::resizeEvent(QResizeEvent* e)
{
    // The cut always starts from the full m_summary and not from the label's present text, so
    // widening the badge brings back words that were dropped earlier.
    QWidget::resizeEvent(e);
    // One line, cut with an ellipsis; the buttons keep their size.
    m_summaryLabel->setText(QFontMetrics(m_summaryLabel->font())
                                .elidedText(m_summary, Qt::ElideRight, std::max(0, m_summaryLabel->width())));
}

void ORYNDraftBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    SurfaceStyle s;
    s.fill = ZODColor::bgPanel();
    s.cornerRadius = 8;
    s.shadow = ShadowSpec{QColor::fromRgbF(0, 0, 0, 0.35f), 8, {0, 2}};
    // The widget's rectangle less the shadow margins: the visible card, used for both the surface
    // and its border.
    const QRectF shape(contentsRect());
    paintSurface(p, shape, s);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::aiPurple(), 0.33), 1));
    p.setBrush(Qt::NoBrush);
    // Drawn after the surface so the fill does not cover it; the radius repeats the surface's
    // corner radius of 8.
    p.drawRoundedRect(shape, 8, 8);
}

} // namespace oryn
