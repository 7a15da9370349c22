/*
 * Lets the user tick audio stems, pick a format and a folder, and hand the choice to the export
 * callback. StemsExportPanelModel holds that state; the controls write to it, and its changed
 * signal runs syncNow, which redraws the controls from it. Stem rows are rebuilt only when
 * something other than a tick differs from m_listedStems, the copy of what the rows show. The
 * build methods run once, in the constructor, before the first syncNow. The panel has a fixed
 * width and a height that follows its contents.
 */
#include "Views/Panels/Export/StemsExport/ORYNStemsExportPanel.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "Export/StemsExportPanelModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/TurningArc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Also enters the output button's width and sizeHint, so those follow a change here.
constexpr int kPanelWidth = 360;

// Scales the colour's own alpha instead of replacing it: an opaque colour at 0.45 gives 0.45, a
// half transparent one 0.225. The number is written in the shortest form that reads back the same.
PanelKit::SheetColour rgba(const QColor& c, double opacity)
{
    return PanelKit::SheetColour::rgbaWith(c,
                                           QString::number(c.alphaF() * opacity, 'g', QLocale::FloatingPointShortest));
}

/// A fixed-width, trailing, monospaced secondary cell of the stem list.
QLabel* cell(const QString& text, int width, QWidget* parent, bool header = false)
{
    QLabel* l = header ? Kit::label(text, 9, ORYNFontWeight::medium, ZODColor::textDisabled(), false, parent)
                       : Kit::label(text, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), true, parent);
    // Heads and rows are separate layouts, so their columns line up only because both ask for the
    // same widths, 40 for clips and 60 for duration.
    l->setFixedWidth(width);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The base of the panel's buttons. Tab can focus them but a click does not, so clicking leaves the
// focus where it was.
QPushButton* plainButton(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// The sections are added from top to bottom in the order of the build calls. onClose must hold a
// function, as the close and cancel buttons call it without a test; onExport may be empty.
ORYNStemsExportPanel::ORYNStemsExportPanel(const std::optional<Timeline>& timeline, std::function<void()> onClose,
                                           ExportHandler onExport, QWidget* parent)
    : QWidget(parent)
    , m_model(new StemsExportPanelModel(this))
    , m_onClose(std::move(onClose))
    , m_onExport(std::move(onExport))
{
    setObjectName(QStringLiteral("stemsExportPanel"));
    // Leaves the corners outside the rounded shape of paintEvent see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kPanelWidth);
    setStyleSheet(Kit::controlStyleSheet(10));
    // The folder dialog is kept behind a function, so chooseOutputDir depends just on its result:
    // the chosen path, or an empty string if the dialog was cancelled. The call blocks until the
    // dialog closes.
    m_chooser = [](QWidget* owner) {
        QFileDialog dialog(owner, QStringLiteral("Select a folder to export audio stems into"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildStemList(column);
    buildEmptyState(column);
    column->addWidget(Kit::divider(this));

    buildOptions(column);
    buildStatusArea(column);
    column->addWidget(Kit::divider(this));

    buildFooter(column);

    // Connected before the timeline is set, so that change is already heard. The syncNow that
    // follows fills the panel even if the model had nothing to announce.
    connect(m_model, &StemsExportPanelModel::changed, this, &ORYNStemsExportPanel::syncNow);
    m_model->setTimeline(timeline);
    syncNow();
}

void ORYNStemsExportPanel::buildHeader(QVBoxLayout* column)
{
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 16, 16, 12);
    headerRow->setSpacing(6);
    headerRow->addWidget(
        new SymbolView(QStringLiteral("waveform.and.magnifyingglass"), 13, ZODColor::textPrimary(), header));
    headerRow->addWidget(Kit::label(QStringLiteral("Export Audio Stems"), 13, ORYNFontWeight::semibold,
                                    ZODColor::textPrimary(), false, header));
    headerRow->addStretch(1);
    auto* close = plainButton(header);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("xmark.circle.fill"), 14, ZODColor::textSecondary(), 2.0)));
    close->setIconSize(QSize(14, 14));
    close->setFixedSize(18, 18);
    Kit::styleFlatButton(close);
    connect(close, &QPushButton::clicked, this, [this] { m_onClose(); });
    headerRow->addWidget(close);
    column->addWidget(header);
}

// Builds the fixed column heads and the scrolling area beneath them; rebuildRows fills the area
// and sets its height.
void ORYNStemsExportPanel::buildStemList(QVBoxLayout* column)
{
    m_listArea = new QWidget(this);
    auto* listColumn = new QVBoxLayout(m_listArea);
    listColumn->setContentsMargins(0, 0, 0, 8);
    listColumn->setSpacing(4);
    auto* heads = new QWidget(m_listArea);
    auto* headsRow = new QHBoxLayout(heads);
    headsRow->setContentsMargins(16, 8, 16, 0);
    headsRow->setSpacing(12);
    headsRow->addWidget(
        Kit::label(QStringLiteral("STEM"), 9, ORYNFontWeight::medium, ZODColor::textDisabled(), false, heads), 1);
    headsRow->addWidget(cell(QStringLiteral("CLIPS"), 40, heads, true));
    headsRow->addWidget(cell(QStringLiteral("DURATION"), 60, heads, true));
    listColumn->addWidget(heads);
    // Has no parent here; the scroll area takes ownership of it in setWidget.
    auto* rowsHost = new QWidget;
    rowsHost->setObjectName(QStringLiteral("stemRows"));
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    m_scroll = new QScrollArea(m_listArea);
    m_scroll->setWidget(rowsHost);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Without scroll bars the rows keep the full width and stay aligned with the heads. A list
    // taller than the area still scrolls with the wheel.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelKit::styleScrollAreaAndPage(
        m_scroll, {.fill = PanelKit::SheetColour::transparent(), .edge = PanelKit::SheetEdge::nothing()});
    listColumn->addWidget(m_scroll);
    column->addWidget(m_listArea);
}

// The message that takes the stem list's place when there are no stems; syncNow switches between
// the two areas.
void ORYNStemsExportPanel::buildEmptyState(QVBoxLayout* column)
{
    m_emptyArea = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(m_emptyArea);
    emptyColumn->setContentsMargins(16, 16, 16, 16);
    m_empty = Kit::label(QStringLiteral("No audio stems found in this timeline."), 11, ORYNFontWeight::regular,
                         ZODColor::textSecondary(), false, m_emptyArea);
    m_empty->setObjectName(QStringLiteral("emptyText"));
    emptyColumn->addWidget(m_empty);
    column->addWidget(m_emptyArea);
}

void ORYNStemsExportPanel::buildOptions(QVBoxLayout* column)
{
    auto* options = new QWidget(this);
    auto* optionsColumn = new QVBoxLayout(options);
    optionsColumn->setContentsMargins(16, 12, 16, 12);
    optionsColumn->setSpacing(8);
    // Puts a control behind a right-aligned title of fixed width, so that the controls of all
    // option rows start at the same edge. It captures by reference and is used only within this
    // method.
    auto optionRow = [&](const QString& title, QWidget* control) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel* l = Kit::label(title, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, options);
        l->setFixedWidth(56);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(l);
        row->addWidget(control);
        row->addStretch(1);
        optionsColumn->addLayout(row);
    };
    m_format = new QComboBox(options);
    m_format->setObjectName(QStringLiteral("formatPicker"));
    // Each item carries its format as data, and both directions go through that number, so the
    // order of the list is free to change.
    for (StemFormat f : StemFormats::allCases())
        m_format->addItem(StemFormats::rawValue(f), int(f));
    m_format->setFixedWidth(130);
    Kit::decorate(m_format);
    // Sent only when the user picks an item, not when code sets the index, so a sync does not come
    // back as a choice.
    connect(m_format, &QComboBox::activated, this,
            [this](int index) { m_model->setFormat(StemFormat(m_format->itemData(index).toInt())); });
    optionRow(QStringLiteral("Format"), m_format);
    m_output = plainButton(options);
    m_output->setObjectName(QStringLiteral("outputButton"));
    Kit::styleFlatButton(m_output, 0);
    // Icon and text are laid out inside the button, as the text has to be coloured and shortened
    // separately in syncNow.
    auto* outputRow = new QHBoxLayout(m_output);
    outputRow->setContentsMargins(0, 0, 0, 0);
    outputRow->setSpacing(4);
    m_outputIcon = new SymbolView(QStringLiteral("folder"), 10, ZODColor::accent(), m_output);
    m_outputText = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::accent(), false, m_output);
    m_outputText->setObjectName(QStringLiteral("outputText"));
    outputRow->addWidget(m_outputIcon);
    outputRow->addWidget(m_outputText, 1);
    // What the row leaves over: 360 less 32 for the side margins, 56 for the title and 8 for the
    // gap gives 264. A fixed width keeps a long path from widening the row.
    m_output->setFixedSize(kPanelWidth - 32 - 56 - 8, 18);
    connect(m_output, &QPushButton::clicked, this, &ORYNStemsExportPanel::chooseOutputDir);
    optionRow(QStringLiteral("Output"), m_output);
    column->addWidget(options);
}

// The status line wraps, so a long message adds height; the area is hidden while the message is
// empty and then takes no room.
void ORYNStemsExportPanel::buildStatusArea(QVBoxLayout* column)
{
    m_statusArea = new QWidget(this);
    auto* statusColumn = new QVBoxLayout(m_statusArea);
    statusColumn->setContentsMargins(16, 0, 16, 8);
    m_status = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_statusArea);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setWordWrap(true);
    statusColumn->addWidget(m_status);
    column->addWidget(m_statusArea);
}

void ORYNStemsExportPanel::buildFooter(QVBoxLayout* column)
{
    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 12, 16, 12);
    footerRow->setSpacing(8);
    m_summary = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textDisabled(), false, footer);
    m_summary->setObjectName(QStringLiteral("selectionSummary"));
    footerRow->addWidget(m_summary);
    footerRow->addStretch(1);
    // Does the same as the close button in the header: it calls onClose and leaves the model as it
    // is.
    auto* cancel = plainButton(footer);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setText(QStringLiteral("Cancel"));
    cancel->setFont(ORYNType::systemFont(11, ORYNFontWeight::regular));
    PanelKit::styleLook(cancel,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textSecondary()),
                                    .fill = PanelKit::SheetColour::hex(ZODColor::bgHover()),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 8,
                                    .padding = {4, 12}}});
    connect(cancel, &QPushButton::clicked, this, [this] { m_onClose(); });
    footerRow->addWidget(cancel);
    m_export = plainButton(footer);
    m_export->setObjectName(QStringLiteral("exportButton"));
    // Spinner and text sit inside the button. Its size is not set here, because it depends on what
    // syncNow shows in it.
    auto* exportRow = new QHBoxLayout(m_export);
    exportRow->setContentsMargins(12, 4, 12, 4);
    exportRow->setSpacing(4);
    m_spinner = new TurningArc(12, 1.5, 270, ZODColor::textPrimary(), Qt::transparent, m_export);
    m_exportText = Kit::label(QString(), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_export);
    exportRow->addWidget(m_spinner);
    exportRow->addWidget(m_exportText);
    connect(m_export, &QPushButton::clicked, this, &ORYNStemsExportPanel::startExport);
    footerRow->addWidget(m_export);
    column->addWidget(footer);
}

ORYNStemsExportPanel::~ORYNStemsExportPanel() = default;

// Hands the new timeline to the model and touches no widget; the display follows through the
// model's changed signal.
void ORYNStemsExportPanel::setTimeline(const std::optional<Timeline>& timeline, const QSet<QString>& soundingAssets,
                                       const QMap<QString, Timeline>& nested)
{
    m_model->setTimeline(timeline, soundingAssets, nested);
}

void ORYNStemsExportPanel::chooseOutputDir()
{
    // The result is passed on as it is, so after a cancelled dialog the model receives an empty
    // string and decides what that means for the folder.
    if (m_chooser)
        m_model->setOutputDir(m_chooser(this));
}

void ORYNStemsExportPanel::startExport()
{
    // Checked again at the click, whatever state the button was last drawn in. The dereferenced
    // folder further down relies on this test passing only when one is chosen.
    if (!m_model->canExport())
        return;
    // The model starts first and returns the stems to export. If it returns none, the handler is
    // not called; otherwise it gets the stems, format and folder together.
    const auto stems = m_model->startExport();
    if (stems && m_onExport)
        m_onExport(*stems, m_model->format(), *m_model->outputDir());
}

// Makes a row per stem and records what was shown, so that the next syncNow can tell whether the
// rows are out of date. The ticks are not set here but in syncNow.
void ORYNStemsExportPanel::rebuildRows()
{
    // A row's own check box may have started this rebuild.
    Kit::clear(m_rows);
    // Emptied along with the rows, since these pointers lead to check boxes of the rows just
    // cleared.
    m_checks.clear();
    m_listedStems.clear();
    const QList<AudioStem>& stems = m_model->stems();
    for (int i = 0; i < stems.size(); ++i) {
        const AudioStem& s = stems[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("stemRow%1").arg(i));
        // Every second row, starting with the second, gets a faint background.
        if (i % 2 == 1)
            Kit::fill(row, [] {
                QColor c = ZODColor::bgHover();
                c.setAlphaF(0.4f);
                return c;
            }());
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 4, 16, 4);
        layout->setSpacing(12);
        auto* check = new QCheckBox(row);
        check->setAccessibleName(s.displayName);
        // The captured index is valid as long as the row stands for the same stem, which holds
        // because a changed list leads to new rows. A tick goes to the model, and its changed
        // signal brings the panel back to syncNow.
        connect(check, &QCheckBox::toggled, this, [this, i](bool on) { m_model->setSelected(i, on); });
        layout->addWidget(check);
        auto* dot = new QWidget(row);
        dot->setFixedSize(8, 8);
        // A radius of half the 8 pixel side turns the square into a round dot.
        PanelKit::styleBox(dot, {.fill = PanelKit::SheetColour::hex(s.color), .radius = 4});
        layout->addWidget(dot);
        QLabel* name = Kit::label(s.displayName, 11, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
        // With the minimum at 0 and its width hint ignored, a long name is cut off at the column's
        // edge instead of pushing the number cells out of line. The tooltip has the full name.
        name->setMinimumWidth(0);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setToolTip(s.displayName);
        layout->addWidget(name, 1);
        layout->addWidget(cell(QString::number(s.clipCount), 40, row));
        layout->addWidget(cell(StemsExportPanelModel::durationLabel(s.totalDuration), 60, row));
        m_rows->addWidget(row);
        m_checks.append(check);
        m_listedStems.append(s);
        // Ticks are left out of the record, so ticking a stem doesn't count as a change of the
        // rows.
        m_listedStems.last().selected = false;
    }
    m_rows->addStretch(1);
    // The first row stands for the height of all of them. With no stems, item 0 is the stretch
    // just added, which has no widget, so the list must be tested first.
    const int rowHeight = stems.isEmpty() ? 0 : m_rows->itemAt(0)->widget()->sizeHint().height();
    // Rows plus the gaps between them: three rows of 24 with a spacing of 4 need 72 + 8 = 80. The
    // lower bound of 0 avoids a negative gap count for an empty list.
    const int content = int(stems.size()) * rowHeight + std::max<int>(0, int(stems.size()) - 1) * m_rows->spacing();
    // The area is as tall as its rows up to 170, then scrolls: ten rows of 24 would need 276 and
    // get 170.
    m_scroll->setFixedHeight(std::min(content, 200 - 30));
}

// Redraws the panel from the model. It must run to the end in this order, because the closing size
// steps measure the texts and visibilities set before them.
void ORYNStemsExportPanel::syncNow()
{
    const QList<AudioStem>& stems = m_model->stems();
    // A row shows its stem's name, clip count and length: any change but a tick
    // makes the rows again.
    QList<AudioStem> shown = stems;
    // Ticks are cleared in the copy to match m_listedStems, where they are cleared too; otherwise
    // each tick would rebuild the list under the user's pointer.
    for (AudioStem& s : shown)
        s.selected = false;
    // The count test also makes sure that the loop below finds a check box for each stem.
    if (shown != m_listedStems || m_checks.size() != stems.size())
        rebuildRows();
    for (int i = 0; i < stems.size(); ++i) {
        // Without the blocker, setChecked would emit toggled and write the value straight back to
        // the model in the middle of a sync.
        const QSignalBlocker block(m_checks[i]);
        m_checks[i]->setChecked(stems[i].selected);
    }
    m_listArea->setVisible(!stems.isEmpty());
    m_emptyArea->setVisible(stems.isEmpty());
    {
        // In its own scope, so the picker's signals are held back for this one change only.
        const QSignalBlocker block(m_format);
        m_format->setCurrentIndex(m_format->findData(int(m_model->format())));
    }
    const bool chosen = m_model->outputDir().has_value();
    const QColor outputColor = chosen ? ZODColor::textPrimary() : ZODColor::accent();
    m_outputIcon->setColor(outputColor);
    // Inside a styled button a palette colour does not reach the label; a style does.
    PanelKit::styleBox(m_outputText,
                       {.text = PanelKit::SheetColour::hex(outputColor), .fill = PanelKit::SheetColour::transparent()});
    const QString label = m_model->outputLabel();
    // Cut in the middle, so the start and the end of a long path stay readable. The 18 pixels kept
    // back cover the icon, the gap and a little slack, leaving 246 of 264 for the text.
    m_outputText->setText(m_outputText->fontMetrics().elidedText(label, Qt::ElideMiddle, m_output->width() - 18));
    // The whole path, or an empty tooltip while no folder is chosen.
    m_output->setToolTip(m_model->outputDir().value_or(QString()));
    m_status->setText(m_model->statusMessage());
    m_statusArea->setVisible(!m_model->statusMessage().isEmpty());
    m_summary->setText(m_model->selectionSummary());

    const bool can = m_model->canExport();
    m_export->setEnabled(can);
    // The look is set on each sync because the fill carries the state: full accent when an export
    // can start, 45% of it when not.
    PanelKit::styleLook(m_export,
                        {.normal = {.fill = rgba(ZODColor::accent(), can ? 1.0 : 0.45),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 8}});
    m_spinner->setVisible(m_model->exporting());
    m_exportText->setText(m_model->exporting() ? QStringLiteral("Exporting…") : QStringLiteral("Export Stems"));
    // Measured after the spinner and text are set, as a hidden spinner takes no room in the hint;
    // the button is thus wider while exporting.
    m_export->setFixedSize(m_export->layout()->sizeHint());
    // Fits the panel to its new height after rows, status or areas have come or gone.
    adjustSize();
}

// The width never follows the contents; just the height comes from the layout.
QSize ORYNStemsExportPanel::sizeHint() const
{
    return {kPanelWidth, layout()->sizeHint().height()};
}

// Fills a rectangle with corners of radius 12 and paints nothing outside it. Antialiasing smooths
// the curved edge against whatever lies behind.
void ORYNStemsExportPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, ZODColor::bgPanel());
}

} // namespace oryn
