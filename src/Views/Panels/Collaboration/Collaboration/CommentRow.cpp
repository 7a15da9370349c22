/*
 * Lays out one comment as a row of nested layouts and turns input on it into calls of the
 * CommentRowActions callbacks. A click on the summary comes through the row's own mouse handlers,
 * a menu choice goes through trigger() by its title, and typing in the reply field is written
 * straight through the caller's draft pointer. The row changes no comment itself, so a new state
 * shows only once the caller builds a new row from it.
 */
#include "Views/Panels/Collaboration/Collaboration/CommentRow.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace oryn {

namespace {

// True for empty text and for text of spaces and tabs alone; a line break counts as content, so
// "\n" is not blank.
bool blank(const QString& text)
{
    for (const QChar c : text)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

} // namespace

QColor CommentRow::priorityColor(ReviewCommentPriority priority)
{
    switch (priority) {
    case ReviewCommentPriority::low: return ZODColor::textSecondary();
    case ReviewCommentPriority::normal: return PanelKit::systemBlue();
    case ReviewCommentPriority::high: return PanelKit::systemOrange();
    case ReviewCommentPriority::critical: return PanelKit::systemRed();
    }
    // Reached only by a value that matches no case above.
    return ZODColor::textSecondary();
}

// `replyDraft` is read only for an expanded row, where it must not be null and must outlive the
// row, because the field keeps writing to it. A collapsed row returns early, so its replyField()
// and replyButton() are null.
CommentRow::CommentRow(const ReviewComment& comment, bool expanded, QString* replyDraft, CommentRowActions actions,
                       QWidget* parent)
    : QWidget(parent)
    , m_comment(comment)
    , m_expanded(expanded)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("commentRow"));
    auto* column = PanelKit::column(this, QMargins(10, 8, 8, 8), 6);
    column->addWidget(buildSummary(comment, expanded));
    if (!expanded)
        return;
    for (const ReviewCommentReply& reply : comment.replies)
        column->addLayout(replyLine(reply));
    column->addLayout(buildReplyInput(replyDraft));
}

/// The priority dot, author, timecode, the text (two lines while collapsed) and the menu.
QWidget* CommentRow::buildSummary(const ReviewComment& comment, bool expanded)
{
    // m_summary has to exist before summaryText() and buildMenuButton() run, as both make their
    // widgets its children. mouseReleaseEvent() also uses its geometry as the clickable area.
    m_summary = new QWidget(this);
    m_summary->setCursor(Qt::PointingHandCursor);
    auto* summary = PanelKit::row(m_summary, {}, 8);
    auto* dot = new QWidget(m_summary);
    dot->setFixedSize(7, 7);
    PanelKit::styleRoundedBackground(dot, priorityColor(comment.priority), 3);
    summary->addWidget(dot, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto* line = new QHBoxLayout();
    line->setSpacing(6);
    line->addWidget(
        PanelKit::label(comment.author, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_summary));
    line->addWidget(PanelKit::label(QStringLiteral("@") + comment.timecodeString, 9, ORYNFontWeight::regular,
                                    ZODColor::textSecondary(), true, m_summary));
    if (comment.isResolved) {
        QLabel* badge = PanelKit::label(QStringLiteral("Resolved"), 8, ORYNFontWeight::semibold, ZODColor::green(),
                                        false, m_summary);
        badge->setObjectName(QStringLiteral("resolvedBadge"));
        PanelKit::styleBadge(badge, ZODColor::green(), ZODColor::withOpacity(ZODColor::green(), 0.15), 4, 1, 5);
        line->addWidget(badge);
    }
    line->addStretch(1);
    texts->addLayout(line);
    texts->addWidget(summaryText(comment, expanded));
    summary->addLayout(texts, 1);
    summary->addWidget(buildMenuButton(), 0, Qt::AlignTop);
    return m_summary;
}

QLabel* CommentRow::summaryText(const ReviewComment& comment, bool expanded)
{
    QString shown = comment.text;
    if (!expanded) {
        // Two lines at most while collapsed.
        const QStringList lines = shown.split(u'\n');
        // "a\nb\nc" is shown as "a\nb…", while "a\nb" stays as it is.
        if (lines.size() > 2)
            shown = lines.mid(0, 2).join(u'\n') + QStringLiteral("…");
    }
    QLabel* text = PanelKit::label(shown, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, m_summary);
    text->setObjectName(QStringLiteral("commentText"));
    text->setWordWrap(true);
    // The cut above counts line breaks only, so one long paragraph can still wrap to many lines.
    // The height limit holds that to two: with a line spacing of 12 pixels it is 12 * 2 + 2 = 26.
    if (!expanded)
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
    return text;
}

/// The "…" button and its menu of what can be done with the comment.
QToolButton* CommentRow::buildMenuButton()
{
    auto* menuButton = new QToolButton(m_summary);
    menuButton->setObjectName(QStringLiteral("commentMenu"));
    menuButton->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("ellipsis"), 11, ZODColor::textSecondary(), 2.0)));
    menuButton->setIconSize(QSize(11, 11));
    menuButton->setFixedSize(20, 18);
    menuButton->setAutoRaise(true);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    PanelKit::styleLook(
        menuButton,
        {.normal = {.fill = PanelKit::SheetColour::transparent(), .edge = PanelKit::SheetEdge::nothing()},
         .menuIndicator = PanelKit::SheetMenuIndicator::hidden});
    auto* menu = new QMenu(menuButton);
    // The titles are fixed when the menu is built, and each action carries its own title to
    // trigger().
    for (const QString& title : menuTitles()) {
        if (title.isEmpty())
            menu->addSeparator();
        else
            menu->addAction(title, this, [this, title] { trigger(title); });
    }
    menuButton->setMenu(menu);
    return menuButton;
}

// The widgets are children of the row from the start; the returned layout has no parent until the
// constructor adds it to the column.
QHBoxLayout* CommentRow::replyLine(const ReviewCommentReply& reply)
{
    auto* entry = new QHBoxLayout();
    entry->setContentsMargins(12, 0, 0, 0);
    entry->setSpacing(8);
    QWidget* bar = PanelKit::divider(ZODColor::border(), this, Qt::Vertical);
    bar->setFixedWidth(2);
    entry->addWidget(bar);
    auto* words = new QVBoxLayout();
    words->setSpacing(1);
    words->addWidget(
        PanelKit::label(reply.author, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, this));
    QLabel* body = PanelKit::label(reply.text, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, this);
    body->setObjectName(QStringLiteral("replyText"));
    body->setWordWrap(true);
    words->addWidget(body);
    entry->addLayout(words, 1);
    return entry;
}

/// The reply field, kept in `replyDraft` as it is typed, and "Reply".
QHBoxLayout* CommentRow::buildReplyInput(QString* replyDraft)
{
    auto* input = new QHBoxLayout();
    input->setSpacing(6);
    m_replyField = new QLineEdit(this);
    m_replyField->setObjectName(QStringLiteral("replyField"));
    m_replyField->setPlaceholderText(QStringLiteral("Reply…"));
    // The draft goes in before textChanged is connected, so restoring it does not run the handler.
    // That is why the button's first state is set separately below.
    m_replyField->setText(*replyDraft);
    input->addWidget(m_replyField, 1);
    m_replyButton = PanelKit::prominentButton(QStringLiteral("Reply"), this, PanelKit::ButtonSize::mini);
    m_replyButton->setObjectName(QStringLiteral("replyButton"));
    m_replyButton->setEnabled(!blank(*replyDraft));
    input->addWidget(m_replyButton);
    // Writing each change back at once lets the text survive this row: the next row built with the
    // same draft starts from it.
    connect(m_replyField, &QLineEdit::textChanged, this, [this, replyDraft](const QString& typed) {
        *replyDraft = typed;
        m_replyButton->setEnabled(!blank(typed));
    });
    connect(m_replyButton, &QPushButton::clicked, this, [this] {
        if (m_actions.onReply)
            m_actions.onReply();
    });
    return input;
}

// The titles double as keys: trigger() compares the same strings, so a title changed here must be
// changed there too, or its item does nothing.
QStringList CommentRow::menuTitles() const
{
    return {QStringLiteral("Jump to Frame"),
            m_comment.isResolved ? QStringLiteral("Reopen") : QStringLiteral("Mark Resolved"), QString(),
            QStringLiteral("Delete")};
}

// A title that matches no branch, the divider's empty one included, is ignored, and so is an
// action whose callback is not set. The comment's state is not checked: "Reopen" runs onReopen
// even on an open comment.
void CommentRow::trigger(const QString& title)
{
    const auto run = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    if (title == QStringLiteral("Jump to Frame"))
        run(m_actions.onJump);
    else if (title == QStringLiteral("Mark Resolved"))
        run(m_actions.onResolve);
    else if (title == QStringLiteral("Reopen"))
        run(m_actions.onReopen);
    else if (title == QStringLiteral("Delete"))
        run(m_actions.onDelete);
}

void CommentRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The inset is half the 0.5 pen width, so the outline stays inside the widget: in a row 100
    // wide the path's left edge lies at 0.25 and its stroke covers 0 to 0.5.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
    // A resolved comment gets its background at half opacity, which sets it apart from the open
    // ones.
    p.fillPath(shape, ZODColor::withOpacity(ZODColor::bgPanel(), m_comment.isResolved ? 0.5 : 1.0));
    p.setPen(QPen(ZODColor::withOpacity(priorityColor(m_comment.priority), 0.2), 0.5));
    p.drawPath(shape);
}

// Accepting the press keeps it from travelling on to the widgets behind the row.
void CommentRow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CommentRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The whole summary answers a click, its empty space included.
    if (event->button() == Qt::LeftButton && m_summary->geometry().contains(event->position().toPoint())
        && m_actions.onToggleExpand)
        m_actions.onToggleExpand();
}

} // namespace oryn
