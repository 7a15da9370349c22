/*
 * Lays out one result row and redraws it from a single RowLook value. setLook() is the one place
 * that turns a look into symbol, texts, colours and visible buttons; the constructor ends with it
 * so that a new row already agrees with its default look. Clicks go through the press methods to
 * the callbacks given at construction, and the row changes nothing about itself on a click: the
 * owner answers with another setLook(). The file also defines two styling helpers of
 * GenerativeStudioLook that the row uses.
 */
#include "Views/Editor/Browser/Generative/GenerativeResultRow.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/GraphemeText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Browser/Generative/GenerativeStudioLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace GenerativeStudioLook {

// Sets format, font and colour together, so a label can be restyled at any time by calling this
// again. Plain text matters because prompts are free text and must not be read as markup.
void styleLabel(QLabel* label, double size, const QColor& colour, bool semibold)
{
    label->setTextFormat(Qt::PlainText);
    label->setFont(ORYNType::systemFont(size, semibold ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
    PanelKit::styleBox(label,
                       {.text = PanelKit::SheetColour::hexArgb(colour), .fill = PanelKit::SheetColour::transparent()});
}

// Strips a button of fill, border and padding, leaving just its icon or text. Tab focus alone
// means that a click does not take the keyboard focus from another widget.
void makePlain(QAbstractButton* button)
{
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    PanelKit::styleLookFor<QToolButton, QPushButton>(button,
                                                     {.normal = {.fill = PanelKit::SheetColour::transparent(),
                                                                 .edge = PanelKit::SheetEdge::nothing(),
                                                                 .padding = 0}});
}

} // namespace GenerativeStudioLook

using namespace GenerativeStudioLook;

namespace {

// Makes a bare 16-point button with the symbol's name in its "symbol" property. It has no icon
// yet: setSymbol() must follow, as the constructor does for cancel and setLook() for preview.
QToolButton* symbolButton(const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    makePlain(button);
    button->setIconSize(QSize(11, 11));
    button->setFixedSize(16, 16);
    button->setProperty("symbol", symbol);
    return button;
}

// Property and icon are changed together so that the name read from the button matches what it
// shows.
void setSymbol(QToolButton* button, const QString& symbol, const QColor& colour)
{
    button->setProperty("symbol", symbol);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 9, colour, 2.0)));
}

} // namespace

// Any of the callbacks may be empty; the press methods test for that before calling.
GenerativeResultRow::GenerativeResultRow(std::function<void()> onInsert, std::function<void()> onCancel,
                                         std::function<void()> onPreview, QWidget* parent)
    : QWidget(parent)
    , m_onInsert(std::move(onInsert))
    , m_onCancel(std::move(onCancel))
    , m_onPreview(std::move(onPreview))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    m_symbol = new SymbolView(QStringLiteral("clock"), 14, grey(0.5), this);
    m_symbol->setFixedWidth(20);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->setContentsMargins(0, 0, 0, 0);
    m_prompt = new QLabel(this);
    m_summary = new QLabel(this);
    // A small minimum lets the layout squeeze the labels; otherwise a long text would set the
    // least width of the whole row.
    m_prompt->setMinimumWidth(10);
    m_summary->setMinimumWidth(10);
    text->addWidget(m_prompt);
    text->addWidget(m_summary);
    // The stretch gives the text column all spare width, which pushes the buttons to the right
    // edge.
    row->addLayout(text, 1);

    m_cancel = symbolButton(QStringLiteral("xmark"), this);
    setSymbol(m_cancel, QStringLiteral("xmark"), grey(0.4));
    connect(m_cancel, &QToolButton::clicked, this, [this] { pressCancel(); });
    m_preview = symbolButton(QStringLiteral("play.fill"), this);
    connect(m_preview, &QToolButton::clicked, this, [this] { pressPreview(); });
    m_insert = new QToolButton(this);
    makePlain(m_insert);
    m_insert->setText(QStringLiteral("Insert"));
    m_insert->setFont(ORYNType::systemFont(10));
    PanelKit::styleLook(m_insert,
                        {.normal = {.text = PanelKit::SheetColour::hex(QColor::fromRgbF(0.18f, 0.47f, 0.96f)),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing()}});
    connect(m_insert, &QToolButton::clicked, this, [this] { pressInsert(); });
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    row->addWidget(m_preview, 0, Qt::AlignVCenter);
    row->addWidget(m_insert, 0, Qt::AlignVCenter);
    // The default look is queued, so this shows cancel and hides preview and insert before the row
    // first appears.
    setLook(m_look);
}

QString GenerativeResultRow::symbolFor(GenerativeStatus status)
{
    switch (status) {
    case GenerativeStatus::queued: return QStringLiteral("clock");
    case GenerativeStatus::generating: return QStringLiteral("circle.dotted");
    case GenerativeStatus::completed: return QStringLiteral("checkmark.circle.fill");
    case GenerativeStatus::failed: return QStringLiteral("xmark.circle.fill");
    }
    // Reached just for a value outside the four enumerators; the symbol name is then empty.
    return {};
}

QColor GenerativeResultRow::colorFor(GenerativeStatus status)
{
    switch (status) {
    case GenerativeStatus::queued: return grey(0.5);
    case GenerativeStatus::generating: return QColor::fromRgbF(0.95f, 0.68f, 0.08f);
    case GenerativeStatus::completed: return QColor::fromRgbF(0.06f, 0.72f, 0.44f);
    case GenerativeStatus::failed: return ZODColor::red();
    }
    // An invalid colour, for the same case as in symbolFor().
    return {};
}

// Applies a whole look at once. Nothing is merged with the previous one, so the caller must fill
// in every field it wants to keep.
void GenerativeResultRow::setLook(const RowLook& look)
{
    m_look = look;
    const bool previewing = look.previewing;
    // An empty preview symbol keeps the status symbol and its colour, even while previewing.
    if (previewing && !look.previewSymbol.isEmpty()) {
        m_symbol->setSymbol(look.previewSymbol);
        m_symbol->setColor(look.previewAccent);
    } else {
        m_symbol->setSymbol(symbolFor(look.status));
        m_symbol->setColor(colorFor(look.status));
    }
    // Just the label is shortened; look() still returns the whole prompt.
    m_prompt->setText(GraphemeText::left(look.prompt, 40));
    styleLabel(m_prompt, 11, grey(previewing ? 0.95 : 0.8));
    m_summary->setText(look.summary);
    // The accent and its alpha count during a preview alone; otherwise the summary is grey and
    // both are ignored.
    styleLabel(m_summary, 9, previewing ? withAlpha(look.previewAccent, look.summaryPreviewAlpha) : grey(0.4));

    // Queued and generating show cancel, completed shows preview and insert, and failed is
    // neither, so it shows no button.
    const bool running = look.status == GenerativeStatus::queued || look.status == GenerativeStatus::generating;
    const bool completed = look.status == GenerativeStatus::completed;
    m_cancel->setVisible(running);
    m_preview->setVisible(completed);
    m_insert->setVisible(completed);
    setSymbol(m_preview, previewing ? QStringLiteral("stop.fill") : QStringLiteral("play.fill"),
              previewing ? look.previewAccent : grey(0.55));
    m_preview->setToolTip(previewing ? QStringLiteral("Stop preview") : look.previewTooltip);
    // paintEvent() picks the background from m_look, so the row itself needs a repaint besides its
    // children.
    update();
}

QStringList GenerativeResultRow::controls() const
{
    QStringList shown;
    // isHidden() asks about the button's own flag. isVisible() would be false for every button
    // until the row and its window are on screen.
    if (!m_cancel->isHidden())
        shown << QStringLiteral("cancel");
    if (!m_preview->isHidden())
        shown << QStringLiteral("preview");
    if (!m_insert->isHidden())
        shown << QStringLiteral("insert");
    return shown;
}

QString GenerativeResultRow::statusSymbol() const
{
    return m_symbol->symbol();
}

QColor GenerativeResultRow::statusColor() const
{
    return m_symbol->color();
}

QString GenerativeResultRow::promptText() const
{
    return m_prompt->text();
}

QString GenerativeResultRow::summaryText() const
{
    return m_summary->text();
}

QString GenerativeResultRow::previewTooltip() const
{
    return m_preview->toolTip();
}

// Runs the callback whatever the status is: the limits lie in which buttons are shown, not here.
void GenerativeResultRow::pressCancel()
{
    if (m_onCancel)
        m_onCancel();
}

// Does not flip `previewing`; the button stays as it is until the owner sets a new look.
void GenerativeResultRow::pressPreview()
{
    if (m_onPreview)
        m_onPreview();
}

void GenerativeResultRow::pressInsert()
{
    if (m_onInsert)
        m_onInsert();
}

void GenerativeResultRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Both flags are needed, so a row can preview with its symbol and text colours alone and keep
    // the grey background.
    const bool tinted = m_look.previewing && m_look.tintWhilePreviewing;
    QPainterPath shape;
    // The half-point inset centres the 1-point border so that its outer edge meets the widget's
    // edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(shape, tinted ? withAlpha(ZODColor::aiPurple(), 0.1) : grey(0.09));
    if (tinted) {
        p.setPen(QPen(withAlpha(ZODColor::aiPurple(), 0.35), 1));
        // The painter has no brush set, so this strokes the outline and leaves the fill below it
        // as it is.
        p.drawPath(shape);
    }
}

} // namespace oryn
