/*
 * Builds the panel that sends work to another application, out of a grid of application cards, an
 * options block and a send bar. User input goes into the send store through its setters; the
 * store's changed signal comes back through a coalescer to syncNow(), which restyles the cards and
 * refreshes the controls. The cards are matched to applications by position alone, so building and
 * syncing must walk the same enum table in the same order. The send button starts the transfer,
 * and the bar then shows the store's progress, result path or error.
 */
#include "Views/Panels/Export/SendToApplication/ORYNSendToApplicationPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Export/SendToApplicationStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr QSize kPanelSize(400, 480);

// Some applications share a colour, so a tint does not identify one. It is used for the card, the
// progress bar and the send button; the last return covers a value outside the enum.
QColor colorOf(SendToApp app)
{
    switch (app) {
    case SendToApp::audioDAW: return ZODColor::green();
    case SendToApp::motionGraphics:
    case SendToApp::audioRestoration: return ZODColor::accent();
    case SendToApp::encoderWorkflow:
    case SendToApp::audioMixSession: return ZODColor::teal();
    case SendToApp::colorAndGrading: return ZODColor::aiPurple();
    case SendToApp::vfxCompositor: return ZODColor::aiMag();
    case SendToApp::postProductionDAW: return ZODColor::orange();
    }
    return ZODColor::accent();
}

// Sets up the card's structure only; paintCard() adds fill, text colours and check state. It finds
// the children by the object names given here, so a name must be changed in both places.
QPushButton* card(SendToApp app, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(u"appCard"_s);
    button->setCheckable(true);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    QHBoxLayout* line = Kit::row(button, QMargins(8, 8, 8, 8), 8);
    auto* symbol = new SymbolView(SendToApplicationStore::info(app).icon, 16, colorOf(app), button);
    symbol->setObjectName(u"cardSymbol"_s);
    // Mouse events pass through the symbol to the button, and likewise for both labels, so the
    // whole card acts as one target.
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* name = Kit::label(rawValue(app), 9, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, button);
    name->setObjectName(u"cardName"_s);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignored keeps the text's width out of the layout's demands, so a long name is cut off
    // instead of widening its grid column.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    QLabel* format = Kit::label(SendToApplicationStore::info(app).formatLabel, 7, ORYNFontWeight::regular,
                                ZODColor::textSecondary(), false, button);
    format->setObjectName(u"cardFormat"_s);
    format->setAttribute(Qt::WA_TransparentForMouseEvents);
    format->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(format);
    line->addLayout(texts, 1);
    return button;
}

// A selected card takes the application's colour as its fill and turns its symbol and texts black
// to stand out against it. A child that is not found by name is skipped.
void paintCard(QPushButton* button, SendToApp app, bool selected)
{
    const QColor fill = selected ? colorOf(app) : ZODColor::bgPanel();
    Kit::styleOwnLook(button,
                      {.normal = {.fill = fill, .edge = Kit::SheetEdge::nothing(), .radius = 8, .alignLeft = true}});
    // The check mark follows the store here, so it must not look like user input. The blocker
    // holds back toggled, and setChecked() does not emit clicked, the signal that selects an
    // application.
    const QSignalBlocker block(button);
    button->setChecked(selected);
    if (auto* symbol = button->findChild<SymbolView*>(u"cardSymbol"_s))
        symbol->setColor(selected ? QColor(Qt::black) : colorOf(app));
    if (auto* name = button->findChild<QLabel*>(u"cardName"_s))
        Kit::setTextColour(name, selected ? QColor(Qt::black) : ZODColor::textPrimary());
    if (auto* format = button->findChild<QLabel*>(u"cardFormat"_s))
        Kit::setTextColour(format, selected ? ZODColor::withOpacity(Qt::black, 0.7) : ZODColor::textSecondary());
}

} // namespace

// `sendStore` must not be null: the first statement reparents it, which makes the panel its owner.
ORYNSendToApplicationPanel::ORYNSendToApplicationPanel(EditorStore& store, SendToApplicationStore* sendStore,
                                                       Completion onSendComplete, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_send(sendStore)
    , m_onSendComplete(std::move(onSendComplete))
{
    m_send->setParent(this);
    setObjectName(u"sendToApplicationPanel"_s);
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);
    column->addWidget(Kit::header(this, u"arrow.up.forward.app"_s, ZODColor::accent(), u"Send To Application"_s));
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* contentColumn = Kit::column(content, {}, 0);
    buildAppCards(contentColumn, content);
    contentColumn->addWidget(Kit::divider(content));

    buildOptions(contentColumn, content);
    contentColumn->addStretch(1);
    // Only the cards and options scroll. The send bar goes into the outer column, so it stays in
    // view however long the content gets.
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    buildSendBar(column);

    // The sync is wired up after all three parts are built, because it touches widgets from each
    // of them. The direct call gives the controls their first values.
    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(m_send, &SendToApplicationStore::changed);
    syncNow();
}

// Appends one button to m_cards per enum case, in table order; syncNow() relies on that order to
// tell which application a button stands for.
void ORYNSendToApplicationPanel::buildAppCards(QVBoxLayout* contentColumn, QWidget* content)
{
    auto* grid = new QWidget(content);
    auto* cards = new QGridLayout(grid);
    cards->setContentsMargins(12, 12, 12, 12);
    cards->setHorizontalSpacing(8);
    cards->setVerticalSpacing(8);
    int index = 0;
    for (const auto& entry : EnumTraits<SendToApp>::cases) {
        const SendToApp app = entry.value;
        QPushButton* button = card(app, grid);
        connect(button, &QPushButton::clicked, m_send, [this, app] { m_send->setSelectedApp(app); });
        // Two cards to a row: index 5 lands in row 2, column 1, both counted from 0.
        cards->addWidget(button, index / 2, index % 2);
        m_cards.append(button);
        ++index;
    }
    contentColumn->addWidget(grid);
}

void ORYNSendToApplicationPanel::buildOptions(QVBoxLayout* contentColumn, QWidget* content)
{
    auto* options = new QWidget(content);
    QVBoxLayout* optionColumn = Kit::column(options, QMargins(12, 12, 12, 12), 8);
    QHBoxLayout* scopeRow = Kit::row(nullptr, {}, 8);
    scopeRow->addWidget(Kit::label(u"Scope"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, options));
    QStringList scopes;
    // The raw text is passed with its length, so it need not end in a zero byte. The entries keep
    // the table's order, which lets the handler below turn an index back into a scope.
    for (const auto& entry : EnumTraits<SendScope>::cases)
        scopes << QString::fromUtf8(entry.raw.data(), qsizetype(entry.raw.size()));
    m_scope = Kit::picker(scopes, 10, options);
    m_scope->setObjectName(u"scopePicker"_s);
    connect(m_scope, &QComboBox::currentIndexChanged, m_send, [this](int i) {
        // A combo box reports -1 when nothing is selected, so the index is checked before it is
        // used on the table.
        if (i >= 0 && i < int(EnumTraits<SendScope>::cases.size()))
            m_send->setScope(EnumTraits<SendScope>::cases[size_t(i)].value);
    });
    scopeRow->addWidget(m_scope);
    scopeRow->addStretch(1);
    optionColumn->addLayout(scopeRow);
    m_render = new QCheckBox(u"Render Before Sending"_s, options);
    m_render->setObjectName(u"renderBeforeSendingCheck"_s);
    m_render->setStyleSheet(Kit::controlStyleSheet(10));
    connect(m_render, &QCheckBox::toggled, m_send, &SendToApplicationStore::setRenderBeforeSend);
    optionColumn->addWidget(m_render);
    // The label and picker sit in a widget of their own so that syncNow() can hide them together.
    m_qualityRow = new QWidget(options);
    QHBoxLayout* qualityRow = Kit::row(m_qualityRow, {}, 8);
    qualityRow->addWidget(
        Kit::label(u"Quality"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_qualityRow));
    m_quality = Kit::picker(SendToApplicationStore::renderQualities(), 10, m_qualityRow);
    m_quality->setObjectName(u"qualityPicker"_s);
    // Quality is exchanged with the store as text, unlike the scope, which goes by index.
    connect(m_quality, &QComboBox::currentTextChanged, m_send, &SendToApplicationStore::setRenderQuality);
    qualityRow->addWidget(m_quality);
    qualityRow->addStretch(1);
    optionColumn->addWidget(m_qualityRow);
    m_open = new QCheckBox(u"Open in App After Export"_s, options);
    m_open->setObjectName(u"openAfterExportCheck"_s);
    m_open->setStyleSheet(Kit::controlStyleSheet(10));
    connect(m_open, &QCheckBox::toggled, m_send, &SendToApplicationStore::setOpenAfterExport);
    optionColumn->addWidget(m_open);
    m_summary = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, options);
    m_summary->setObjectName(u"summaryText"_s);
    m_summary->setWordWrap(true);
    m_summary->setContentsMargins(8, 8, 8, 8);
    Kit::styleRoundedBackground(m_summary, ZODColor::bgLift(), 8, ZODColor::textSecondary());
    optionColumn->addWidget(m_summary);
    contentColumn->addWidget(options);
}

// The progress, success and error parts are separate widgets because syncNow() shows and hides
// each one; a hidden widget takes up no room in the layout.
void ORYNSendToApplicationPanel::buildSendBar(QVBoxLayout* column)
{
    auto* bar = new QWidget(this);
    QVBoxLayout* barColumn = Kit::column(bar, QMargins(12, 12, 12, 12), 8);
    m_progressBox = new QWidget(bar);
    QVBoxLayout* progressColumn = Kit::column(m_progressBox, {}, 4);
    m_progress = Kit::progressLine(0, m_progressBox);
    m_progress->setObjectName(u"sendProgress"_s);
    m_progress->setMinimumWidth(0);
    m_progress->setMaximumWidth(QWIDGETSIZE_MAX);
    progressColumn->addWidget(m_progress);
    m_progressText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progressBox);
    m_progressText->setObjectName(u"progressText"_s);
    progressColumn->addWidget(m_progressText);
    barColumn->addWidget(m_progressBox);
    m_successRow = new QWidget(bar);
    QHBoxLayout* success = Kit::row(m_successRow, {}, 8);
    success->addWidget(new SymbolView(u"checkmark.circle.fill"_s, 12, ZODColor::green(), m_successRow));
    m_successText = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_successRow);
    m_successText->setObjectName(u"successText"_s);
    // Plain text keeps characters such as < or & in a path from being read as markup.
    m_successText->setTextFormat(Qt::PlainText);
    // A long path is cut off here instead of widening the panel; syncNow() puts the full path in
    // the tooltip.
    m_successText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    success->addWidget(m_successText, 1);
    barColumn->addWidget(m_successRow);
    m_errorRow = new QWidget(bar);
    m_errorRow->setObjectName(u"errorRow"_s);
    m_errorRow->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(m_errorRow, ZODColor::withOpacity(ZODColor::orange(), 0.08), 6);
    QHBoxLayout* error = Kit::row(m_errorRow, QMargins(8, 8, 8, 8), 8);
    error->addWidget(new SymbolView(u"exclamationmark.triangle.fill"_s, 11, ZODColor::orange(), m_errorRow), 0,
                     Qt::AlignTop);
    m_errorText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_errorRow);
    m_errorText->setObjectName(u"errorText"_s);
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    error->addWidget(m_errorText, 1);
    barColumn->addWidget(m_errorRow);
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    buttons->addStretch(1);
    m_sendButton = Kit::prominentButton({}, bar);
    m_sendButton->setObjectName(u"sendButton"_s);
    // The callback is passed without being moved from, so it is still there for the next send.
    connect(m_sendButton, &QPushButton::clicked, this, [this] { m_send->send(m_store, m_onSendComplete); });
    buttons->addWidget(m_sendButton);
    barColumn->addLayout(buttons);
    column->addWidget(bar);
}

// Brings every part in line with the store, and also decides which parts of the send bar are
// visible.
void ORYNSendToApplicationPanel::syncNow()
{
    const SendToApp selected = m_send->selectedApp();
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        // Position i in m_cards corresponds to case i of the table, as buildAppCards() added them.
        const SendToApp app = EnumTraits<SendToApp>::cases[size_t(i)].value;
        paintCard(m_cards[i], app, app == selected);
    }
    {
        // The blockers last until the closing brace, so these four controls don't send the store's
        // own values back to it as if the user had edited them.
        const QSignalBlocker blockScope(m_scope);
        // The enum's number serves as the picker index, so the scope values must count up from 0
        // in the order of the table.
        m_scope->setCurrentIndex(int(m_send->scope()));
        const QSignalBlocker blockRender(m_render);
        m_render->setChecked(m_send->renderBeforeSend());
        const QSignalBlocker blockQuality(m_quality);
        m_quality->setCurrentText(m_send->renderQuality());
        const QSignalBlocker blockOpen(m_open);
        m_open->setChecked(m_send->openAfterExport());
    }
    // The quality row follows the stored choice, while the check box is enabled according to the
    // selected application.
    m_qualityRow->setVisible(m_send->renderBeforeSend());
    m_render->setEnabled(SendToApplicationStore::takesRender(selected));
    // The tooltip explains a disabled box; the empty string clears it again when the application
    // does take a render.
    m_render->setToolTip(SendToApplicationStore::takesRender(selected)
                             ? QString()
                             : u"Only the grading suite and the batch encoder take a render."_s);
    m_summary->setText(SendToApplicationStore::info(selected).summary);

    const bool sending = m_send->isSending();
    m_progressBox->setVisible(sending);
    // The fraction becomes thousandths for the bar and a whole percentage for the text: 0.75 gives
    // 750 and "75%". The text is rounded, so 0.996 already reads "100%".
    m_progress->setValue(int(m_send->sendProgress() * 1000));
    Kit::styleProgressBar(m_progress, ZODColor::bgLift(), colorOf(selected));
    m_progressText->setText(u"Preparing export… %1%"_s.arg(QString::number(m_send->sendProgress() * 100.0, 'f', 0)));
    // The outcome of an earlier send stays hidden while another is running. Afterwards the path
    // and the error are each shown if present.
    m_successRow->setVisible(!sending && m_send->lastSentPath().has_value());
    // value_or() makes it fine to set the text with no path yet, as the row is hidden in that
    // case.
    m_successText->setText(u"Exported to: "_s + m_send->lastSentPath().value_or(QString()));
    m_successText->setToolTip(m_send->lastSentPath().value_or(QString()));
    m_errorRow->setVisible(!sending && m_send->errorMessage().has_value());
    m_errorText->setText(m_send->errorMessage().value_or(QString()));
    m_sendButton->setText(u"Send to "_s + rawValue(selected));
    Kit::setProminentTint(m_sendButton, colorOf(selected));
    // Disabled during a send, so that a second click cannot start another one on top of it.
    m_sendButton->setEnabled(!sending);
}

} // namespace oryn
