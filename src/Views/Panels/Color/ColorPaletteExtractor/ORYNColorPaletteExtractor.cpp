/*
 * Shows a colour palette drawn from a clip and lets the user select swatches, export them as text
 * or hand them on as a grade reference. A ColorPaletteStore holds the options, the run state, the
 * palette and the selection. Controls write to the store, and its changes return through the
 * coalescer to sync(), which picks the visible page and rebuilds the swatches. The export sheet is
 * an overlay whose text is taken from the store on each sync. All widgets must be built before the
 * first sync(), which uses them unchecked.
 */
#include "Views/Panels/Color/ColorPaletteExtractor/ORYNColorPaletteExtractor.h"

#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Store/Color/ColorPaletteStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Limits each channel to 0 to 1 for drawing, so 1.2 is painted as 1.0 and -0.1 as 0. The swatch
// itself is not changed, and the hex text and the recorded reference are taken from it directly.
QColor colourOf(const ColorSwatch& s)
{
    return QColor::fromRgbF(float(std::clamp(s.r, 0.0, 1.0)), float(std::clamp(s.g, 0.0, 1.0)),
                            float(std::clamp(s.b, 0.0, 1.0)));
}

} // namespace

// Takes two possible sources: the clip, which is preferred, and a fallback used when there is no
// clip. Either may be empty.
ORYNColorPaletteExtractor::ORYNColorPaletteExtractor(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip,
                                                     QString clipName, std::optional<ClipAnalysisSource> fallback,
                                                     ApplyReference onApply, QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_fallback(std::move(fallback))
    , m_onApply(std::move(onApply))
    , m_store(new ColorPaletteStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("colorPalettePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 480));
    buildHeader(column, clipName);
    column->addWidget(Kit::divider(this));

    buildOptionsBar(column);
    column->addWidget(Kit::divider(this));

    // These three pages have the same stretch and share one place. sync() shows exactly one of
    // them: progress during a run, results when there is a palette, and the empty state otherwise.
    column->addWidget(buildProgress(), 1);
    column->addWidget(buildResults(), 1);
    column->addWidget(buildEmptyState(), 1);
    buildExportSheet();

    // The first sync() is called by hand, as no change has been reported yet, and it copies the
    // store's options into the controls.
    m_sync->observe(m_store, &ColorPaletteStore::changed);
    sync();
}

void ORYNColorPaletteExtractor::buildHeader(QVBoxLayout* column, const QString& clipName)
{
    // Kit::header fills this pointer with the header's row, to which the name and the button are
    // then added.
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("eyedropper.full"), ZODColor::accent(),
                                  QStringLiteral("Color Palette"), &head));
    // The name belongs to the clip alone. When the fallback is the source, no name is shown.
    if (m_clip) {
        QLabel* name = Kit::label(ShownText::escaped(clipName), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                  false, this);
        name->setObjectName(QStringLiteral("clipName"));
        head->addWidget(name);
    }
    m_extract = Kit::prominentButton(QStringLiteral("Extract"), this, Kit::ButtonSize::mini);
    m_extract->setObjectName(QStringLiteral("extractButton"));
    connect(m_extract, &QPushButton::clicked, this, &ORYNColorPaletteExtractor::extract);
    head->addWidget(m_extract);
}

// How many swatches, sampled how.
void ORYNColorPaletteExtractor::buildOptionsBar(QVBoxLayout* column)
{
    QHBoxLayout* options = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 4, 12, 4), 8, &options));
    options->addWidget(
        Kit::label(QStringLiteral("Swatches"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("swatchCount"));
    // The range is set before the signal is connected. A new spin box stands at 0, so the range
    // moves it to 3, and with the connection in place that would overwrite the store's swatch
    // count.
    m_count->setRange(3, 12);
    m_count->setFixedWidth(56);
    m_count->setStyleSheet(Kit::controlStyleSheet(10));
    Kit::decorate(m_count);
    connect(m_count, &QSpinBox::valueChanged, this, [this](int v) { m_store->setSwatchCount(v); });
    options->addWidget(m_count);
    options->addStretch(1);
    options->addWidget(
        Kit::label(QStringLiteral("Sample"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    QStringList modes;
    // The entries follow the order of the enum's cases, and both the handler below and sync()
    // convert between index and enum value by a plain cast. The cases must therefore stay in the
    // order of their values, starting at 0.
    for (const auto& c : EnumTraits<PaletteSampleMode>::cases)
        modes.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    m_mode = Kit::picker(modes, 9, this);
    m_mode->setObjectName(QStringLiteral("sampleMode"));
    m_mode->setFixedWidth(130);
    // The box is filled before it is connected, so filling it does not reach the store. The clamp
    // turns the -1 of a box without a selection into the first mode.
    connect(m_mode, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_store->setSampleMode(PaletteSampleMode(std::clamp(i, 0, 3))); });
    options->addWidget(m_mode);
}

QWidget* ORYNColorPaletteExtractor::buildProgress()
{
    m_progress = new QWidget(this);
    auto* progress = Kit::column(m_progress, QMargins(12, 32, 12, 32), 12);
    QLabel* working = Kit::label(QStringLiteral("Sampling frames and clustering colors…"), 10, ORYNFontWeight::regular,
                                 ZODColor::textSecondary(), false, m_progress);
    working->setAlignment(Qt::AlignCenter);
    progress->addWidget(working);
    progress->addStretch(1);
    return m_progress;
}

// The palette as a strip and as cards.
QWidget* ORYNColorPaletteExtractor::buildResults()
{
    m_results = new QWidget(this);
    auto* results = Kit::column(m_results);
    auto* stripBox = new QWidget(m_results);
    auto* stripOuter = Kit::column(stripBox, QMargins(12, 8, 12, 0));
    auto* strip = new QWidget(stripBox);
    strip->setFixedHeight(50);
    // Just the layouts of the strip and the cards are kept as members. rebuildSwatches() fills
    // them and finds the owning widgets through them.
    m_strip = Kit::row(strip);
    stripOuter->addWidget(strip);
    results->addWidget(stripBox);
    auto* cards = new QWidget(m_results);
    m_cards = Kit::row(cards, QMargins(12, 12, 12, 8), 8);
    // The height is fixed and both scroll bars are off, so the row of cards keeps its height
    // whatever the number of swatches.
    auto* cardScroll = new QScrollArea(m_results);
    cardScroll->setWidget(cards);
    cardScroll->setWidgetResizable(true);
    cardScroll->setFrameShape(QFrame::NoFrame);
    cardScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cardScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Kit::styleClearBackground(cardScroll);
    cardScroll->setFixedHeight(124);
    results->addWidget(cardScroll);
    results->addStretch(1);
    results->addWidget(Kit::divider(m_results));
    buildResultActions(results);
    return m_results;
}

void ORYNColorPaletteExtractor::buildResultActions(QVBoxLayout* results)
{
    QHBoxLayout* actions = nullptr;
    results->addWidget(Kit::bar(m_results, QMargins(12, 12, 12, 12), 8, &actions));
    QPushButton* exportButton = Kit::plainButton(QStringLiteral("Export…"), 10, ZODColor::accent(), m_results);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    connect(exportButton, &QPushButton::clicked, this, [this] { showExport(true); });
    actions->addWidget(exportButton);
    actions->addStretch(1);
    QPushButton* reference = Kit::prominentButton(QStringLiteral("Use as Grade Reference"), m_results);
    reference->setObjectName(QStringLiteral("referenceButton"));
    // Reads the palette at the click, so it passes on what the store holds then and not what it
    // held when the button was made.
    connect(reference, &QPushButton::clicked, this, [this] {
        if (m_onApply)
            m_onApply(m_store->palette());
    });
    actions->addWidget(reference);
}

QWidget* ORYNColorPaletteExtractor::buildEmptyState()
{
    m_empty = new QWidget(this);
    auto* empty = Kit::column(m_empty, QMargins(20, 32, 20, 32), 12);
    auto* icon = new QLabel(m_empty);
    icon->setPixmap(OrynSymbols::pixmap(QStringLiteral("eyedropper"), 40,
                                        ZODColor::withOpacity(ZODColor::accent(), 0.2), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    empty->addWidget(icon);
    m_emptyText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_empty);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    empty->addWidget(m_emptyText);
    empty->addStretch(1);
    return m_empty;
}

// The export sheet, over the panel while it is shown.
void ORYNColorPaletteExtractor::buildExportSheet()
{
    // Not added to the panel's column: showExport() positions it over the other content.
    m_sheet = new QWidget(this);
    m_sheet->setObjectName(QStringLiteral("exportSheet"));
    m_sheet->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(
        m_sheet, {.normal = {.fill = ZODColor::bgDeep(), .edge = Kit::SheetEdge(1, ZODColor::border()), .radius = 10}});
    m_sheet->setFixedWidth(300);
    auto* sheet = Kit::column(m_sheet, QMargins(20, 20, 20, 20), 12);
    sheet->addWidget(Kit::label(QStringLiteral("Export Palette"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                                false, m_sheet));
    // The order of the entries must match the tags in the handler below, which are looked up by
    // index.
    m_format = Kit::picker({QStringLiteral("HEX List"), QStringLiteral("CSS Variables"), QStringLiteral("ASE / Notes")},
                           10, m_sheet);
    m_format->setObjectName(QStringLiteral("exportFormat"));
    // Connected after the entries are in, so filling the box cannot call sync() while m_exportView
    // is still unset. Later choices store the tag and call sync() directly, because the format is
    // the panel's own state and the store reports no change for it.
    connect(m_format, &QComboBox::currentIndexChanged, this, [this](int i) {
        static const char* tags[] = {"HEX", "CSS", "ASE"};
        m_exportType = QString::fromLatin1(tags[std::clamp(i, 0, 2)]);
        sync();
    });
    sheet->addWidget(m_format);
    m_exportView = new QPlainTextEdit(m_sheet);
    m_exportView->setObjectName(QStringLiteral("exportText"));
    m_exportView->setReadOnly(true);
    m_exportView->setFixedHeight(96);
    Kit::styleLook(m_exportView,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgLift(),
                               .radius = 8,
                               .padding = 8,
                               .fontPt = 10,
                               .monospaced = true}});
    sheet->addWidget(m_exportView);
    auto* sheetActions = Kit::row(nullptr, {}, 8);
    QPushButton* copy = Kit::plainButton(QStringLiteral("Copy"), 10, ZODColor::accent(), m_sheet);
    copy->setObjectName(QStringLiteral("copyButton"));
    // Builds the text again from the store instead of reading the view, by the same exportText()
    // that fills the view.
    connect(copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(exportText()); });
    sheetActions->addWidget(copy);
    sheetActions->addStretch(1);
    QPushButton* done = Kit::prominentButton(QStringLiteral("Done"), m_sheet);
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QPushButton::clicked, this, [this] { showExport(false); });
    sheetActions->addWidget(done);
    sheet->addLayout(sheetActions);
    m_sheet->adjustSize();
    m_sheet->hide();
}

// The store and the widgets are children of the panel and are deleted with it.
ORYNColorPaletteExtractor::~ORYNColorPaletteExtractor() = default;

// Prefers the clip and falls back to the second source. With neither, the button is disabled, but
// a direct call still passes an empty optional to the store.
void ORYNColorPaletteExtractor::extract()
{
    m_store->extract(m_clip ? m_clip : m_fallback);
}

// Opening is refused while the palette is empty, as there would be nothing to export. Closing
// always goes through.
void ORYNColorPaletteExtractor::showExport(bool shown)
{
    if (shown && m_store->palette().isEmpty())
        return;
    m_sheet->setVisible(shown);
    if (shown) {
        // The size is settled before the move because the position depends on the width. In a
        // panel 400 wide, the 300 wide sheet lands at x = (400 - 300) / 2 = 50.
        m_sheet->adjustSize();
        m_sheet->move((width() - m_sheet->width()) / 2, 48);
        m_sheet->raise();
    }
    // Fills the sheet with the current text. If a run is in progress, this also hides the sheet
    // again, since sync() does not count the old palette during a run.
    sync();
}

// Any tag other than "HEX" and "CSS" gives the ASE text, so a new format needs its own branch here
// as well as a tag in the format box's handler.
QString ORYNColorPaletteExtractor::exportText() const
{
    if (m_exportType == QLatin1String("HEX"))
        return m_store->exportHex();
    if (m_exportType == QLatin1String("CSS"))
        return m_store->exportCSS();
    return m_store->exportASE();
}

// Writes one object per swatch, in palette order, for the "paletteReference" writer row. The
// channels go out as stored, without the limits used for drawing, and the hex text is sent
// alongside them.
void ORYNColorPaletteExtractor::recordReference(const PanelApplyContext& context, const QList<ColorSwatch>& palette)
{
    // Made an array explicitly, so an empty palette is sent as [] and not as null.
    Json list = Json::array();
    for (const ColorSwatch& s : palette)
        list.push_back(Json{{"id", s.id.toStdString()},
                            {"r", s.r},
                            {"g", s.g},
                            {"b", s.b},
                            {"weight", s.weight},
                            {"name", s.name.toStdString()},
                            {"hex", s.hex().toStdString()}});
    EffectWriterRows::apply(context, QStringLiteral("paletteReference"), list);
}

// The sync() after the flush makes sure the widgets match the store on return, even when no update
// was pending.
void ORYNColorPaletteExtractor::syncNow()
{
    m_sync->flush();
    sync();
}

// Throws away the strip cells and cards and makes them anew, so no widget has to be matched to a
// swatch after the palette changes. The strip and the cards show the same swatches in the same
// order, and a click in either selects by id.
void ORYNColorPaletteExtractor::rebuildSwatches()
{
    Kit::clear(m_strip);
    Kit::clear(m_cards);
    const QList<ColorSwatch>& palette = m_store->palette();
    const std::optional<QString>& selected = m_store->selectedSwatchID();
    QWidget* stripOwner = m_strip->parentWidget();
    QWidget* cardOwner = m_cards->parentWidget();
    for (const ColorSwatch& s : palette) {
        // Compared by id and not by position, so the mark stays with its swatch if the order
        // changes. With nothing selected, no swatch is marked.
        const bool chosen = selected && *selected == s.id;
        auto* cell = new QPushButton(stripOwner);
        cell->setObjectName(QStringLiteral("stripCell"));
        cell->setFlat(true);
        cell->setMinimumHeight(50);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Kit::styleLook(
            cell,
            {.normal = {.fill = colourOf(s),
                        .edge = chosen ? Kit::SheetEdge(2, ZODColor::textPrimary()) : Kit::SheetEdge::nothing(),
                        .radius = 0}});
        // Captures a copy of the id, as the palette behind s may be replaced before the click
        // comes.
        connect(cell, &QPushButton::clicked, this, [this, id = s.id] { m_store->select(id); });
        // Equal stretch gives the cells equal widths, whatever their weights. The weight is shown
        // as a percentage on the card.
        m_strip->addWidget(cell, 1);

        auto* card = new QWidget(cardOwner);
        card->setObjectName(QStringLiteral("swatchCard"));
        auto* cardColumn = Kit::column(card, {}, 4);
        auto* chip = new QPushButton(card);
        chip->setFixedSize(44, 44);
        Kit::styleLook(
            chip,
            {.normal = {.fill = colourOf(s),
                        .edge = chosen
                            ? Kit::SheetEdge(1.5, ZODColor::accent())
                            : Kit::SheetEdge(1, Kit::SheetColour::rgbaWith(QColor(0, 0, 0), QStringLiteral("0.33"))),
                        .radius = 8}});
        connect(chip, &QPushButton::clicked, this, [this, id = s.id] { m_store->select(id); });
        cardColumn->addWidget(chip);
        QLabel* hex = Kit::label(s.hex(), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), true, card);
        hex->setObjectName(QStringLiteral("swatchHex"));
        cardColumn->addWidget(hex);
        QLabel* name = Kit::label(fontMetrics().elidedText(ShownText::escaped(s.name), Qt::ElideRight, 60), 7,
                                  ORYNFontWeight::regular, ZODColor::textSecondary(), false, card);
        name->setFixedWidth(52);
        cardColumn->addWidget(name);
        // Each share is rounded by itself, so the numbers need not add up to 100: three swatches
        // of one third each read 33%, which makes 99.
        QLabel* share = Kit::label(QStringLiteral("%1%").arg(std::lround(s.weight * 100)), 7, ORYNFontWeight::regular,
                                   ZODColor::accent(), false, card);
        share->setObjectName(QStringLiteral("swatchShare"));
        cardColumn->addWidget(share);
        m_cards->addWidget(card);
    }
    // Keeps the cards together at the left. It is added on each rebuild, after the last card.
    m_cards->addStretch(1);
}

// Sets the controls, the visible page and the export text from the store. The text comes last, so
// it reflects the same state as the page above it.
void ORYNColorPaletteExtractor::sync()
{
    const ColorPaletteStore& s = *m_store;
    // Disabled during a run, so the button cannot start a second one, and when there is neither a
    // clip nor a fallback to sample.
    m_extract->setEnabled(!s.isExtracting() && (m_clip || m_fallback));
    {
        // Setting the controls would otherwise emit their change signals, and the handlers would
        // write the values back to the store in the middle of a refresh. The inner scope ends the
        // blocking as soon as both are set.
        const QSignalBlocker a(m_count);
        const QSignalBlocker b(m_mode);
        m_count->setValue(s.swatchCount());
        m_mode->setCurrentIndex(int(s.sampleMode()));
    }
    m_progress->setVisible(s.isExtracting());
    const bool hasPalette = !s.isExtracting() && !s.palette().isEmpty();
    m_results->setVisible(hasPalette);
    m_empty->setVisible(!s.isExtracting() && !hasPalette);
    // A failure is reported on the empty page in place of the usual invitation. If a palette is
    // still shown, the message stays out of sight.
    m_emptyText->setText(s.failureMessage() ? *s.failureMessage()
                                            : QStringLiteral("Extract dominant colors from your clip or sequence."));
    // Without a palette the old swatches stay in the hidden results page until the next palette
    // replaces them.
    if (hasPalette)
        rebuildSwatches();
    // An open sheet closes when its palette goes away or a new run begins. It does not open again
    // by itself once the run is done.
    if (!hasPalette && m_sheet->isVisible())
        m_sheet->hide();
    m_exportView->setPlainText(exportText());
}

} // namespace oryn
