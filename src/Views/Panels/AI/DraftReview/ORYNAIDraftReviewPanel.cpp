/*
 * Builds a fixed-size card that lists an edit plan's operations and lets the user skip, apply or
 * reject them. The constructor stacks header, title, column heads, list and footer, then sync
 * fills in the texts that change. A click in a row goes through toggleSkip to the model, and sync
 * brings counter, buttons and rows back in line with it. Apply and reject first report to the
 * style profiler, if learning is allowed, and then call the handlers passed in.
 */
#include "Views/Panels/AI/DraftReview/ORYNAIDraftReviewPanel.h"

#include "Core/Learning/LearningModuleStore.h"
#include "Creator/UserStyleProfiler.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/DraftReview/AIOpRow.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;

namespace {

QPushButton* outlineButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFixedHeight(28);
    button->setFont(ORYNType::uiFont(11, ORYNFontWeight::medium));
    button->setCursor(Qt::PointingHandCursor);
    Kit::styleLook(button,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge(1, ZODColor::border()),
                               .radius = 8,
                               .padding = {0, 12}}});
    return button;
}

// Starts from the label's own font so that only the letter spacing changes; the spacing is
// absolute, not a percentage.
QLabel* mono(const QString& text, double size, ORYNFontWeight weight, const QColor& color, double spacing,
             QWidget* parent)
{
    QLabel* label = Kit::label(text, size, weight, color, true, parent);
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    label->setFont(font);
    return label;
}

} // namespace

// The model reads m_plan, not the moved-from argument, so m_plan has to be declared before m_model
// in the class.
ORYNAIDraftReviewPanel::ORYNAIDraftReviewPanel(AIEditPlan plan, AIDraftReviewActions actions,
                                               LearningModuleStore& learning, UserStyleProfiler& profiler,
                                               QWidget* parent)
    : QWidget(parent)
    , m_plan(std::move(plan))
    , m_model(m_plan.operations)
    , m_actions(std::move(actions))
    , m_learning(learning)
    , m_profiler(profiler)
{
    setObjectName(u"aiDraftReviewPanel"_s);
    setFixedSize(560, 480);
    // The panel has to be able to take the focus itself, or Escape would not reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Leaves the corners outside the rounded card see-through; paintEvent fills only the card.
    setAttribute(Qt::WA_TranslucentBackground);
    // Inside the card's one-point border, which the column's bars would cover.
    QVBoxLayout* column = Kit::column(this, QMargins(1, 1, 1, 1));

    buildHeader(column);
    buildTitle(column);
    buildColumnHeads(column);
    column->addWidget(Kit::divider(ZODColor::border(), this));

    buildOperationList(column);
    buildFooter(column);
    // Has to come last: it dereferences the list, counter, compare and apply widgets made by the
    // steps above.
    sync();
}

void ORYNAIDraftReviewPanel::buildHeader(QVBoxLayout* column)
{
    auto* header = new QWidget(this);
    QHBoxLayout* h = Kit::row(header, QMargins(16, 16, 16, 12), 12);
    h->addWidget(mono(u"ORYN DRAFT \u00B7 REVIEW"_s, 9, ORYNFontWeight::semibold, ZODColor::aiPurple(), 1.4, header));
    h->addStretch(1);
    h->addWidget(mono(m_model.headerText(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), 0, header));
    // The panel covers the window, so no frame gives it a close button: it brings its own.
    if (m_actions.onClose) {
        QPushButton* close = Kit::symbolButton(u"xmark"_s, 10, ZODColor::textSecondary(), header);
        close->setObjectName(u"close"_s);
        close->setToolTip(u"Close"_s);
        close->setAccessibleName(u"Close panel"_s);
        // Clicking or tabbing never moves the keyboard focus onto this button.
        close->setFocusPolicy(Qt::NoFocus);
        close->setFixedSize(Kit::kCloseButtonSize, Kit::kCloseButtonSize);
        connect(close, &QPushButton::clicked, this, [this] { m_actions.onClose(); });
        h->addWidget(close);
    }
    column->addWidget(header);
}

// The count is the whole plan's size, read once, so skipping rows leaves it as it is; a plan of 5
// reads "5 edits". One line in two colours is made of three labels with no gap, which is why the
// first text ends in a space.
void ORYNAIDraftReviewPanel::buildTitle(QVBoxLayout* column)
{
    auto* title = new QWidget(this);
    QVBoxLayout* t = Kit::column(title, QMargins(16, 0, 16, 12), 4);
    auto* line = new QWidget(title);
    QHBoxLayout* runs = Kit::row(line, {}, 0);
    const QString count = QString::number(m_plan.operations.size());
    // The explicit QString keeps all three pairs the same type, which the braced list needs even
    // where string concatenation yields a builder expression.
    for (const auto& [text, color] :
         {std::pair{u"ORYN VAV Vave proposed "_s, ZODColor::textPrimary()},
          std::pair{QString(count + u" edits"_s), ZODColor::aiPurple()}, std::pair{u"."_s, ZODColor::textPrimary()}}) {
        QLabel* run = Kit::label(text, 18, ORYNFontWeight::semibold, color, false, line);
        QFont font = run->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
        run->setFont(font);
        runs->addWidget(run);
    }
    runs->addStretch(1);
    t->addWidget(line);
    t->addWidget(Kit::label(u"Each is editable, comparable, undoable."_s, 12, ORYNFontWeight::regular,
                            ZODColor::textSecondary(), false, title));
    column->addWidget(title);
}

void ORYNAIDraftReviewPanel::buildColumnHeads(QVBoxLayout* column)
{
    QHBoxLayout* heads = nullptr;
    QWidget* headBar = Kit::bar(this, QMargins(16, 8, 16, 8), 8, &heads, ZODColor::bgPanel());
    heads->addWidget(mono(u"OP \u00B7 DETAIL"_s, 9, ORYNFontWeight::semibold, ZODColor::textTertiary(), 1, headBar), 1);
    QLabel* effect = mono(u"EFFECT"_s, 9, ORYNFontWeight::semibold, ZODColor::textTertiary(), 1, headBar);
    // The head widths come from the row painter's constants, so a column resized there changes
    // here as well.
    effect->setFixedWidth(AIOpRow::kEffectWidth);
    effect->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heads->addWidget(effect);
    QLabel* action = mono(u"ACTION"_s, 9, ORYNFontWeight::semibold, ZODColor::textTertiary(), 1, headBar);
    action->setFixedWidth(AIOpRow::kActionWidth);
    action->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heads->addWidget(action);
    column->addWidget(headBar);
}

void ORYNAIDraftReviewPanel::buildOperationList(QVBoxLayout* column)
{
    auto* listBox = new QWidget(this);
    QVBoxLayout* l = Kit::column(listBox, QMargins(16, 8, 16, 0));
    // Rows are painted on demand from the model's current state, so a skip needs a repaint and no
    // per-row widget to update.
    m_list = new PaintedRowList(
        AIOpRow::kHeight,
        [this](QPainter& p, const QRect& r, int i) {
            const AIEditOperation& op = m_model.operations().at(i);
            AIOpRow::paint(p, r, op, m_model.isSkipped(op), i + 1 == m_model.operations().size());
        },
        listBox);
    m_list->setObjectName(u"aiDraftOperations"_s);
    // Without a scroll bar the rows keep the full viewport width.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Kit::styleOwnLook(
        m_list, {.normal = {.fill = ZODColor::bgPanel(), .edge = Kit::SheetEdge(1, ZODColor::border()), .radius = 8}});
    // The list counts rows in int while the container's size is a qsizetype, so the value is
    // capped before the narrowing.
    m_list->setRowCount(static_cast<int>(std::min<qsizetype>(m_model.operations().size(), INT_MAX)));
    m_list->onClick([this](int index, const QPoint& inRow) {
        // The click position is relative to its row, so the row is rebuilt at the origin with its
        // real width and height before asking for the button. Clicks elsewhere in the row do
        // nothing.
        const QRect row(0, 0, m_list->viewport()->width(), m_list->heightOf(index));
        if (AIOpRow::buttonRect(row).contains(inRow))
            toggleSkip(index);
    });
    l->addWidget(m_list);
    column->addWidget(listBox, 1);
}

void ORYNAIDraftReviewPanel::buildFooter(QVBoxLayout* column)
{
    auto* footer = new QWidget(this);
    QHBoxLayout* f = Kit::row(footer, QMargins(16, 16, 16, 16), 8);
    m_reject = outlineButton(u"Reject all"_s, footer);
    connect(m_reject, &QPushButton::clicked, this, &ORYNAIDraftReviewPanel::rejectAll);
    f->addWidget(m_reject);
    m_compare = outlineButton(u"Compare A / B"_s, footer);
    connect(m_compare, &QPushButton::clicked, this, [this] {
        m_comparing = !m_comparing;
        sync();
    });
    f->addWidget(m_compare);
    f->addStretch(1);
    m_counter = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), true, footer);
    f->addWidget(m_counter);
    m_apply = new QPushButton(footer);
    m_apply->setFixedHeight(28);
    m_apply->setFont(ORYNType::uiFont(11, ORYNFontWeight::semibold));
    m_apply->setCursor(Qt::PointingHandCursor);
    Kit::styleLook(m_apply,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::aiPurple(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = {0, 16}},
                    .disabled = Kit::SheetBox{.text = ZODColor::textDisabled(),
                                              .fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.35)}});
    // Without a handler the button stays disabled in sync; the tooltip gives the reason.
    if (!m_actions.onApplyAll)
        m_apply->setToolTip(u"Applying drafts needs the timeline agent, which this build does not have yet."_s);
    connect(m_apply, &QPushButton::clicked, this, &ORYNAIDraftReviewPanel::applyAll);
    f->addWidget(m_apply);
    column->addWidget(footer);
}

ORYNAIDraftReviewPanel::~ORYNAIDraftReviewPanel() = default;

void ORYNAIDraftReviewPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset puts the one-point border wholly inside the widget: at 560 wide the
    // path runs from 0.5 to 559.5 and the stroke from 0 to 560.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(card, ZODColor::bgDeep());
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::aiPurple(), 0.35), 1));
    p.drawPath(card);
}

void ORYNAIDraftReviewPanel::keyPressEvent(QKeyEvent* event)
{
    // Without a close handler Escape falls through to QWidget, which leaves the event for the
    // parent.
    if (event->key() == Qt::Key_Escape && m_actions.onClose) {
        m_actions.onClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ORYNAIDraftReviewPanel::toggleSkip(int row)
{
    // Checked first because QList::at requires an index in range.
    if (row < 0 || row >= m_model.operations().size())
        return;
    m_model.toggleSkip(m_model.operations().at(row).id());
    sync();
}

// Call after each change to the skip state or the compare flag; nothing here observes the model.
// Apply is enabled only with at least one accepted operation and a handler.
void ORYNAIDraftReviewPanel::sync()
{
    m_counter->setText(m_model.counterText());
    m_apply->setText(m_model.applyTitle());
    m_apply->setEnabled(m_model.acceptedCount() > 0 && m_actions.onApplyAll);
    m_compare->setText(m_comparing ? u"Hide Compare"_s : u"Compare A / B"_s);
    // The rows are drawn on the viewport, so that is the widget to repaint.
    m_list->viewport()->update();
}

void ORYNAIDraftReviewPanel::applyAll()
{
    // Repeats the button's enabling condition, so no accept is recorded when nothing would be
    // applied.
    if (m_model.acceptedCount() == 0 || !m_actions.onApplyAll)
        return;
    // Each report sees the thresholds the reports before it moved: with one value
    // for the whole press, the tenth accept's profile would average the steps away.
    if (learningAllowed())
        for (const QString& tag : m_model.acceptedTags())
            m_profiler.recordAccept(m_learning.resolveThresholds(), tag);
    // The operations and the handler are held in locals, so the call does not rely on the panel's
    // members should the handler destroy the panel.
    const QList<AIEditOperation> accepted = m_model.acceptedOperations();
    const auto apply = m_actions.onApplyAll;
    apply(accepted);
}

// Unlike accepts, which are reported tag by tag, a rejection is one report carrying the whole tag
// list against one set of thresholds.
void ORYNAIDraftReviewPanel::rejectAll()
{
    if (learningAllowed())
        m_profiler.recordReject(m_learning.resolveThresholds(), m_model.rejectedTags());
    // Copied for the same reason as in applyAll, and optional.
    if (const auto reject = m_actions.onRejectAll)
        reject();
}

// Asked anew at each press, so a change of consent takes effect while the panel is open. A missing
// callback counts as no consent.
bool ORYNAIDraftReviewPanel::learningAllowed() const
{
    return m_actions.learningAllowed && m_actions.learningAllowed();
}

} // namespace oryn
