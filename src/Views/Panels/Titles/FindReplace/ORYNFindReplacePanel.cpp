/*
 * Draws the find and replace panel and turns its input into calls on a text binding and three
 * callbacks, with no search or replacement done here. Typing writes to the binding and calls
 * refresh, which reads the text back, asks for a count and passes it to sync for the badge and
 * buttons. The binding is the source of the find text, while the replacement and the case choice
 * live only in their widgets. Any callback may be empty and is checked before use.
 */
#include "Views/Panels/Titles/FindReplace/ORYNFindReplacePanel.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The panel, its header and its body all use this width.
constexpr int kWidth = 380;

// A field on the deep background with a subtle edge that turns accent while typing.
Kit::SheetLook fieldLook()
{
    return {.normal = {.text = ZODColor::textPrimary(),
                       .fill = ZODColor::bgDeep(),
                       .edge = Kit::SheetEdge(1, ZODColor::borderSubtle()),
                       .radius = 5,
                       .padding = {3, 6}},
            .focus = Kit::SheetBox{.edge = Kit::SheetEdge(1, ZODColor::accent())}};
}

// Makes a styled line edit. The placeholder colour is a palette role, so it is changed on a copy
// of the field's palette, which leaves the other roles as they were.
QLineEdit* field(const QString& placeholder, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setPlaceholderText(placeholder);
    f->setFont(ORYNType::systemFont(11));
    Kit::styleLook(f, fieldLook());
    QPalette palette = f->palette();
    palette.setColor(QPalette::PlaceholderText, ZODColor::textDisabled());
    f->setPalette(palette);
    return f;
}

QPushButton* closeButton(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("xmark"), 10, ZODColor::textDisabled(), 2.0)));
    b->setIconSize(QSize(12, 12));
    b->setFixedSize(20, 18);
    Kit::styleFlatButton(b, 0);
    return b;
}

// Replaces the button's whole style sheet, so sync can call it again and again without old colours
// piling up.
void setButtonLook(QPushButton* b, const QColor& text, const QColor& fill)
{
    b->setStyleSheet(Kit::buttonStyle(fill, text, 8, 4, 12));
}

} // namespace

// Builds the rows and ends with refresh, so the matchCount callback may already run before the
// constructor returns and must be ready by then.
ORYNFindReplacePanel::ORYNFindReplacePanel(Binding<QString> findText, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_findText(std::move(findText))
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("findReplacePanel"));
    setFixedWidth(kWidth);
    setStyleSheet(Kit::controlStyleSheet(11));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The panel is held at the layout's size hint and follows it when the content changes. That
    // hint comes from the children, which is why header and body have their own fixed width.
    column->setSizeConstraint(QLayout::SetFixedSize);

    QHBoxLayout* headerRow = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 6, &headerRow, Qt::transparent);
    header->setFixedWidth(kWidth);
    headerRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass.circle.fill"), 13, ZODColor::accent(), header));
    headerRow->addWidget(Kit::label(QStringLiteral("Find & Replace Title Text"), 12, ORYNFontWeight::semibold,
                                    ZODColor::textPrimary(), false, header));
    headerRow->addStretch(1);
    QPushButton* close = closeButton(header);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onDismiss)
            m_callbacks.onDismiss();
    });
    headerRow->addWidget(close);
    column->addWidget(header);
    column->addWidget(Kit::divider(ZODColor::borderSubtle(), this));

    auto* body = new QWidget(this);
    body->setFixedWidth(kWidth);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(8);
    // Starts a row with a caption and returns it for the caller to add the field. The fixed
    // caption width of 54 makes both fields begin at the same x. The row already belongs to the
    // body's layout.
    const auto labelled = [&](const QString& text) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel* l = Kit::label(text, 11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, body);
        l->setFixedWidth(54);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(l);
        rows->addLayout(row);
        return row;
    };
    QHBoxLayout* findRow = labelled(QStringLiteral("Find:"));
    m_find = field(QString::fromUtf8("Search title text\u2026"), body);
    m_find->setObjectName(QStringLiteral("findField"));
    m_find->setText(m_findText.get());
    // textEdited fires for the user's edits but not for setText, so refresh can update the field
    // without writing to the binding again.
    connect(m_find, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_findText.set(text);
        refresh();
    });
    // Return in the find field replaces one, while Return in the replacement field below replaces
    // all.
    connect(m_find, &QLineEdit::returnPressed, this, [this] { replace(false); });
    findRow->addWidget(m_find, 1);
    m_badge = Kit::label(QString(), 10, ORYNFontWeight::semibold, ZODColor::accent(), false, body);
    m_badge->setObjectName(QStringLiteral("countBadge"));
    m_badge->setContentsMargins(4, 2, 4, 2);
    findRow->addWidget(m_badge);

    QHBoxLayout* replaceRow = labelled(QStringLiteral("Replace:"));
    m_replace = field(QString::fromUtf8("Replacement text\u2026"), body);
    m_replace->setObjectName(QStringLiteral("replaceField"));
    connect(m_replace, &QLineEdit::returnPressed, this, [this] { replace(true); });
    replaceRow->addWidget(m_replace, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    m_case = new QCheckBox(QStringLiteral("Case Sensitive"), body);
    m_case->setObjectName(QStringLiteral("caseSensitive"));
    m_case->setFont(ORYNType::systemFont(11));
    Kit::styleCheckBoxText(m_case, ZODColor::textSecondary());
    // The case choice changes which titles match, so the count must be taken again.
    connect(m_case, &QCheckBox::toggled, this, [this] { refresh(); });
    actions->addWidget(m_case);
    actions->addStretch(1);
    m_replaceOne = new QPushButton(QStringLiteral("Replace"), body);
    m_replaceOne->setObjectName(QStringLiteral("replaceButton"));
    m_replaceAll = new QPushButton(QStringLiteral("Replace All"), body);
    m_replaceAll->setObjectName(QStringLiteral("replaceAllButton"));
    for (QPushButton* b : {m_replaceOne, m_replaceAll}) {
        b->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
        b->setCursor(Qt::PointingHandCursor);
        actions->addWidget(b);
    }
    connect(m_replaceOne, &QPushButton::clicked, this, [this] { replace(false); });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] { replace(true); });
    rows->addLayout(actions);
    column->addWidget(body);
    refresh();
}

// Reads the find text from the binding, recounts and updates the view. An empty text or a missing
// callback counts as 0 without asking.
void ORYNFindReplacePanel::refresh()
{
    const QString find = m_findText.get();
    // setText moves the cursor to the end and drops the undo history, so it runs only when the
    // text was changed elsewhere. While the user types, the binding already holds the same text
    // and the field is left alone.
    if (m_find->text() != find)
        m_find->setText(find);
    m_count = find.isEmpty() || !m_callbacks.matchCount ? 0 : m_callbacks.matchCount(find, m_case->isChecked());
    sync();
}

// Passes the request on with the replacement and case choice as they stand now; an empty
// replacement goes through too. It does not recount: a new count comes when the owner calls
// refresh.
void ORYNFindReplacePanel::replace(bool all)
{
    const QString find = m_findText.get();
    if (find.isEmpty())
        return;
    if (m_callbacks.onReplace)
        m_callbacks.onReplace(find, m_replace->text(), all, m_case->isChecked());
}

// Shows the stored count without asking for a new one, so refresh must have set m_count first.
// With a find text and 3 matches the badge reads "3" in accent and both buttons work; with 0 it
// reads "0" in the disabled colour and both are off.
void ORYNFindReplacePanel::sync()
{
    const bool hasText = !m_findText.get().isEmpty();
    const bool matches = m_count > 0;
    // No find text hides the badge, which sets "nothing to look for" apart from "nothing found".
    m_badge->setVisible(hasText);
    m_badge->setText(QString::number(m_count));
    const QColor badge = matches ? ZODColor::accent() : ZODColor::textDisabled();
    Kit::styleLook(m_badge, {.normal = {.text = badge, .fill = ZODColor::withOpacity(badge, 0.15), .radius = 4}});
    const bool enabled = hasText && matches;
    m_replaceOne->setEnabled(enabled);
    m_replaceAll->setEnabled(enabled);
    setButtonLook(m_replaceOne, enabled ? ZODColor::textPrimary() : ZODColor::textDisabled(), ZODColor::bgHover());
    setButtonLook(m_replaceAll, matches ? QColor(Qt::white) : ZODColor::textDisabled(),
                  matches ? ZODColor::accent() : ZODColor::bgHover());
}

void ORYNFindReplacePanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A pen 1 wide is centred on its path, so the shape is inset by half a pixel. At a width of
    // 380 the edges lie at 0.5 and 379.5, and the strokes cover 0 to 1 and 379 to 380, inside the
    // widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(shape, ZODColor::bgPanel());
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.drawPath(shape);
}

// The focus is set from the event loop, after the showing has been dealt with. m_find is the
// timer's context, so the call is dropped if the field is gone by then.
void ORYNFindReplacePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing starts in the find field.
    QTimer::singleShot(0, m_find, [find = m_find] { find->setFocus(Qt::OtherFocusReason); });
}

void ORYNFindReplacePanel::keyPressEvent(QKeyEvent* event)
{
    // Plain Escape dismisses the panel and goes no further; with a modifier held it is handled
    // like any other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_callbacks.onDismiss)
            m_callbacks.onDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace oryn
