/*
 * Lets the user fill in a form, turn it into a brief and read that brief as cards or as export
 * text, on the three pages of one stacked widget. The store holds the state: input handlers write
 * edits straight into its public members, and sync() copies them back into the widgets and picks
 * the page. The store's changed signal reaches sync() through m_sync, while showExport() goes
 * through syncNow() to refresh before it returns. sync() uses the widgets without null checks, so
 * the constructor builds them all before its first call.
 */
#include "Views/Panels/AI/BriefWriter/ORYNAIBriefWriter.h"

#include "Core/Style/ZODColor.h"
#include "Creator/AIBriefWriterStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// These values are page indexes in m_content, so their order has to match the order in which the
// constructor and buildExportSheet() add the pages.
enum Page { formPage, briefPage, exportPage };

// Hands back two things: the box to place in a layout, and through `lines` the column inside it
// that takes the card's labels.
QWidget* card(QWidget* parent, QVBoxLayout** lines)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("briefCard"));
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, ZODColor::bgPanel(), 8);
    *lines = Kit::column(box, QMargins(8, 8, 8, 8), 4);
    return box;
}

// QLabel guesses the format of its text by default, so a logline typed as <b>Hi</b> would lose its
// tags and turn bold. Forcing plain text shows it as typed. The same label is returned so that the
// call can wrap Kit::label() in place.
QLabel* plain(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

ORYNAIBriefWriter::ORYNAIBriefWriter(QWidget* parent)
    : QWidget(parent)
    , m_brief(new AIBriefWriterStore({}, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("briefWriterPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 560));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    auto* form = new QWidget;
    QVBoxLayout* formColumn = Kit::column(form, QMargins(12, 12, 12, 12), 12);
    buildTextFields(formColumn, form);
    buildPickers(formColumn, form);
    buildDurationRow(formColumn, form);
    QPushButton* generate = Kit::prominentButton(QStringLiteral("Generate Brief"), form, Kit::ButtonSize::large);
    Kit::setProminentTint(generate, ZODColor::aiPurple(), Kit::ButtonSize::large);
    generate->setObjectName(QStringLiteral("generateBrief"));
    // Nothing is passed along, because the input handlers have already written each edit into the
    // store by the time the button is clicked.
    connect(generate, &QPushButton::clicked, this, [this] { m_brief->generate(); });
    formColumn->addWidget(generate);
    formColumn->addStretch(1);
    m_content->addWidget(Kit::scrollArea(form, m_content));

    auto* display = new QWidget;
    // Kept as a member because fillBrief() empties and refills this column whenever a new brief is
    // shown.
    m_cards = Kit::column(display, QMargins(12, 12, 12, 12), 12);
    m_content->addWidget(Kit::scrollArea(display, m_content));

    // Has to come after the two addWidget() calls above: it appends the export sheet, which must
    // land at index 2, exportPage.
    buildExportSheet();
    column->addWidget(m_content, 1);

    connect(m_brief, &AIBriefWriterStore::changed, m_sync, &SyncCoalescer::request);
    // The first pass is made by hand, since no change signal has come yet. It loads the store's
    // starting values into the inputs, hides the two header buttons while there is no brief and
    // selects the page.
    sync();
}

// Both buttons are made here, but sync() decides whether they show, as they have a use only while
// a brief exists.
void ORYNAIBriefWriter::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("doc.text.fill"), ZODColor::aiPurple(),
                                  QStringLiteral("Brief Writer"), &header));
    m_newBrief = Kit::plainButton(QStringLiteral("New Brief"), 10, ZODColor::textSecondary(), this);
    m_newBrief->setObjectName(QStringLiteral("newBrief"));
    connect(m_newBrief, &QPushButton::clicked, this, [this] {
        // Export mode is left before the brief goes, so m_exporting is already false if another
        // brief follows and that one opens on its cards.
        showExport(false);
        m_brief->clearBrief();
    });
    header->addWidget(m_newBrief);
    m_export = Kit::plainButton(QStringLiteral("Export"), 10, ZODColor::accent(), this);
    m_export->setObjectName(QStringLiteral("exportBrief"));
    connect(m_export, &QPushButton::clicked, this, [this] { showExport(true); });
    header->addWidget(m_export);
}

// One table drives all three inputs, pairing each with the store member it edits. Its order is
// also the order of m_fields and must match the `texts` array in sync(): index 1 is the logline in
// both places, and its object name is briefField1.
void ORYNAIBriefWriter::buildTextFields(QVBoxLayout* formColumn, QWidget* form)
{
    const struct {
        const char* label;
        const char* placeholder;
        QString AIBriefWriterStore::*member;
    } fields[] = {{"Project Name", "My Awesome Video", &AIBriefWriterStore::projectName},
                  {"Logline", "A story about…", &AIBriefWriterStore::logline},
                  {"Target Audience", "Who is this for?", &AIBriefWriterStore::targetAudience}};
    QFont fieldFont = font();
    fieldFont.setPixelSize(10);
    for (int i = 0; i < 3; ++i) {
        // A layout made without a parent gets its owner when addLayout() puts it into the form
        // column below.
        QVBoxLayout* field = Kit::column(nullptr, {}, 4);
        field->addWidget(Kit::label(QString::fromUtf8(fields[i].label), 9, ORYNFontWeight::regular,
                                    ZODColor::textSecondary(), false, form));
        m_fields[i] =
            Kit::entryField(QString::fromUtf8(fields[i].placeholder), fieldFont, ZODColor::bgLift(), true, 8, 5, form);
        m_fields[i]->setObjectName(QStringLiteral("briefField%1").arg(i));
        // The member pointer is captured by value because `fields` is a local array that no longer
        // exists when the user types.
        connect(m_fields[i], &QLineEdit::textChanged, this,
                [this, member = fields[i].member](const QString& text) { m_brief->*member = text; });
        field->addWidget(m_fields[i]);
        formColumn->addLayout(field);
    }
}

void ORYNAIBriefWriter::buildPickers(QVBoxLayout* formColumn, QWidget* form)
{
    QHBoxLayout* pickers = Kit::row(nullptr, {}, 8);
    // Builds a titled box and returns it through `out`. Both columns get stretch 1, so the two
    // pickers share the row's width evenly.
    const auto pickerColumn = [&](const QString& title, const QStringList& options, QComboBox** out) {
        QVBoxLayout* c = Kit::column(nullptr, {}, 4);
        c->addWidget(Kit::label(title, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, form));
        *out = Kit::picker(options, 10, form);
        c->addWidget(*out);
        pickers->addLayout(c, 1);
    };
    pickerColumn(QStringLiteral("Tone"), AIBriefWriterStore::toneOptions(), &m_tone);
    pickerColumn(QStringLiteral("Platform"), AIBriefWriterStore::platformOptions(), &m_platform);
    // Connected after the boxes have received their options, so the selection made while filling
    // them does not overwrite the store's own choice. The store keeps the option's text, not its
    // index, and sync() finds the entry again by that text.
    connect(m_tone, &QComboBox::currentTextChanged, this, [this](const QString& t) { m_brief->selectedTone = t; });
    connect(m_platform, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { m_brief->selectedPlatform = t; });
    formColumn->addLayout(pickers);
}

void ORYNAIBriefWriter::buildDurationRow(QVBoxLayout* formColumn, QWidget* form)
{
    QHBoxLayout* durationRow = Kit::row(nullptr, {}, 8);
    durationRow->addWidget(
        Kit::label(QStringLiteral("Duration"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, form));
    m_minutes = new QSpinBox(form);
    m_minutes->setObjectName(QStringLiteral("briefMinutes"));
    // The range is set before valueChanged is connected. A new spin box holds 0, so a minimum of 1
    // moves it to 1 and emits the signal; with the handler already in place, that 1 would replace
    // the store's duration.
    m_minutes->setRange(1, 60);
    m_minutes->setSuffix(QStringLiteral(" min"));
    Kit::decorate(m_minutes);
    connect(m_minutes, &QSpinBox::valueChanged, this, [this](int v) { m_brief->targetDurationMinutes = v; });
    durationRow->addWidget(m_minutes);
    durationRow->addStretch(1);
    durationRow->addWidget(
        Kit::label(QStringLiteral("Budget"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, form));
    m_budget = Kit::picker(AIBriefWriterStore::budgetOptions(), 10, form);
    connect(m_budget, &QComboBox::currentTextChanged, this, [this](const QString& t) { m_brief->budget = t; });
    durationRow->addWidget(m_budget);
    formColumn->addLayout(durationRow);
}

// Builds the sheet with an empty text label; sync() fills it from the store. The caller must have
// added the form and card pages first.
void ORYNAIBriefWriter::buildExportSheet()
{
    auto* sheet = new QWidget;
    Kit::fill(sheet, ZODColor::bgDeep());
    QVBoxLayout* sheetColumn = Kit::column(sheet, QMargins(20, 20, 20, 20), 12);
    sheetColumn->addWidget(
        Kit::label(QStringLiteral("Export Brief"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, sheet),
        0, Qt::AlignHCenter);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("exportBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, ZODColor::bgLift(), 8);
    QVBoxLayout* inner = Kit::column(box, QMargins(8, 8, 8, 8), 0);
    m_exportText = plain(Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, box));
    m_exportText->setObjectName(QStringLiteral("exportText"));
    // A QLabel's text cannot be selected by default; this lets the user copy just a part of the
    // export.
    m_exportText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_exportText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(m_exportText);
    inner->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(box, sheet);
    // The fixed height makes a long export scroll inside its box and not push the buttons down.
    scroll->setFixedHeight(160);
    sheetColumn->addWidget(scroll);
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* copy = Kit::plainButton(QStringLiteral("Copy"), 11, ZODColor::accent(), sheet);
    copy->setObjectName(QStringLiteral("copyBrief"));
    connect(copy, &QPushButton::clicked, this, &ORYNAIBriefWriter::copyExport);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    QPushButton* done = Kit::prominentButton(QStringLiteral("Done"), sheet);
    done->setObjectName(QStringLiteral("exportDone"));
    connect(done, &QPushButton::clicked, this, [this] { showExport(false); });
    buttons->addWidget(done);
    sheetColumn->addLayout(buttons);
    sheetColumn->addStretch(1);
    m_content->addWidget(sheet);
}

ORYNAIBriefWriter::~ORYNAIBriefWriter() = default;

// Reads the page actually on screen, not m_exporting, so it reflects the last sync().
bool ORYNAIBriefWriter::isShowingExport() const
{
    return m_content->currentIndex() == exportPage;
}

// A request to show the export without a brief leaves m_exporting false. The refresh runs at once,
// so isShowingExport() is up to date when this returns.
void ORYNAIBriefWriter::showExport(bool show)
{
    m_exporting = show && m_brief->brief().has_value();
    syncNow();
}

// Takes the text from the store and not from the label, so the result does not depend on a sync
// having run or on the export page being visible.
void ORYNAIBriefWriter::copyExport()
{
    QGuiApplication::clipboard()->setText(m_brief->exportText());
}

// The explicit sync() makes sure that a refresh happens even when no request was waiting in
// m_sync.
void ORYNAIBriefWriter::syncNow()
{
    m_sync->flush();
    sync();
}

// Rebuilds the card page from nothing. The brief is dereferenced without a check, so call this
// only while the store has one, as sync() does.
void ORYNAIBriefWriter::fillBrief()
{
    Kit::clear(m_cards);
    const ProductionBrief& b = *m_brief->brief();
    // Cards need a widget as parent, not a layout, so the page that carries the column is looked
    // up here.
    QWidget* owner = m_cards->parentWidget();
    const auto section = [&](const QString& title, const QString& value, const QColor& color) {
        QVBoxLayout* lines = nullptr;
        QWidget* c = card(owner, &lines);
        lines->addWidget(Kit::label(title, 8, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, c));
        lines->addWidget(plain(Kit::label(value, 10, ORYNFontWeight::regular, color, false, c)));
        m_cards->addWidget(c);
    };
    // One row per entry; an empty list still gives a card, with just its title.
    const auto bullets = [&](const QString& title, const QList<QString>& entries) {
        QVBoxLayout* lines = nullptr;
        QWidget* c = card(owner, &lines);
        lines->addWidget(Kit::label(title, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, c));
        for (const QString& entry : entries) {
            QHBoxLayout* row = Kit::row(nullptr, {}, 8);
            auto* dot = new QWidget(c);
            dot->setFixedSize(4, 4);
            // A radius of 2 on a 4 × 4 widget makes it a round dot.
            Kit::styleRoundedBackground(dot, ZODColor::accent(), 2);
            row->addWidget(dot, 0, Qt::AlignVCenter);
            row->addWidget(plain(Kit::label(entry, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, c)), 1);
            lines->addLayout(row);
        }
        m_cards->addWidget(c);
    };
    section(QStringLiteral("Project"), b.projectName, ZODColor::aiPurple());
    section(QStringLiteral("Logline"), b.logline, ZODColor::textPrimary());
    section(QStringLiteral("Audience"), b.targetAudience, ZODColor::textPrimary());
    // Three values share one card: "Calm", "Web" and "5 min" would read "Calm · Web · 5 min".
    section(QString::fromUtf8("Tone · Platform · Duration"),
            QStringList{b.tone, b.platform, b.duration}.join(QString::fromUtf8(" · ")), ZODColor::accent());
    bullets(QStringLiteral("Deliverables"), b.deliverables);
    bullets(QStringLiteral("Distribution"), b.distributionPlan);
    QVBoxLayout* lines = nullptr;
    QWidget* specs = card(owner, &lines);
    lines->addWidget(Kit::label(QStringLiteral("Technical Specs"), 9, ORYNFontWeight::semibold,
                                ZODColor::textSecondary(), false, specs));
    const std::pair<QString, QString> rows[] = {{QStringLiteral("Camera"), b.technicalSpecs.camera},
                                                {QStringLiteral("Resolution"), b.technicalSpecs.resolution},
                                                {QStringLiteral("Audio"), b.technicalSpecs.audio},
                                                {QStringLiteral("Lighting"), b.technicalSpecs.lighting}};
    for (const auto& [label, value] : rows) {
        QHBoxLayout* row = Kit::row(nullptr, {}, 8);
        QLabel* name = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, specs);
        // One width for the four names lines their values up in a column.
        name->setFixedWidth(70);
        row->addWidget(name);
        row->addWidget(plain(Kit::label(value, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, specs)), 1);
        lines->addLayout(row);
    }
    m_cards->addWidget(specs);
    m_cards->addStretch(1);
}

// Copies the store into the widgets. Signals are blocked while inputs are set, so these writes do
// not run the edit handlers and go back into the store.
void ORYNAIBriefWriter::sync()
{
    const bool hasBrief = m_brief->brief().has_value();
    // Losing the brief also ends export mode; otherwise the next brief would open on the export
    // page.
    m_exporting = m_exporting && hasBrief;
    m_newBrief->setVisible(hasBrief);
    m_export->setVisible(hasBrief);
    const QString* texts[] = {&m_brief->projectName, &m_brief->logline, &m_brief->targetAudience};
    for (int i = 0; i < 3; ++i) {
        // setText() moves the cursor to the end, so rewriting an unchanged field would make the
        // cursor jump while the user types in the middle of it.
        if (m_fields[i]->text() != *texts[i]) {
            const QSignalBlocker block(m_fields[i]);
            m_fields[i]->setText(*texts[i]);
        }
    }
    for (auto [picker, value] :
         {std::pair{m_tone, m_brief->selectedTone}, std::pair{m_platform, m_brief->selectedPlatform},
          std::pair{m_budget, m_brief->budget}}) {
        const QSignalBlocker block(picker);
        picker->setCurrentText(value);
    }
    {
        const QSignalBlocker block(m_minutes);
        // The spin box limits what it shows to 1…60: a stored 90 appears as 60, and with signals
        // blocked the store keeps its 90.
        m_minutes->setValue(static_cast<int>(m_brief->targetDurationMinutes));
    }
    // The current index is still the page from before this sync, so this is true when a brief has
    // just replaced the form. Later syncs on the card or export page leave the cards alone. It
    // must therefore run before setCurrentIndex() below.
    if (hasBrief && m_content->currentIndex() == formPage)
        fillBrief();
    m_exportText->setText(m_brief->exportText());
    // Without a brief the form wins; with one, m_exporting chooses between the export sheet and
    // the cards.
    m_content->setCurrentIndex(!hasBrief ? formPage : m_exporting ? exportPage : briefPage);
}

} // namespace oryn
