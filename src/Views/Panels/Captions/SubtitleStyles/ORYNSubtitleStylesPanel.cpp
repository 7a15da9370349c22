/*
 * Lays out a column of controls over one SubtitleStylesStore, which holds the style, the selected
 * preset and the sample text. Controls write to the store through bindings; its changed signal
 * goes through the SyncCoalescer to sync(), which puts the store's values back into the widgets
 * and redraws the preview. buildControls() appends to m_syncs the closure that refreshes its rows,
 * so it has to run before the first sync(). The style leaves the panel through the callback given
 * to the constructor, or as stylesheet text written to a file.
 */
#include "Views/Panels/Captions/SubtitleStyles/ORYNSubtitleStylesPanel.h"

#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Store/Captions/SubtitleStylesStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ProposedFileName.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Panels/Captions/SubtitlePreviewPicture.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The size the preview is rendered at. The width equals the 380 given in look(), and the height is
// also the fixed height of the preview label.
constexpr int kPreviewWidth = 380;
constexpr int kPreviewHeight = 100;

// Ties one member of the style to a control. The getter reads the store at each call, so it
// returns what the store holds at that moment. Both closures keep the raw store pointer, so a
// binding must not outlive the store.
template <class T>
Binding<T> field(SubtitleStylesStore* styles, T SubtitleStyleConfig::*member)
{
    return {[styles, member] { return styles->style().*member; },
            [styles, member](const T& value) {
                // The edit is made on a copy and the whole style handed back, so the change passes
                // through the store's setter and the other members keep their current values.
                SubtitleStyleConfig c = styles->style();
                c.*member = value;
                styles->setStyle(c);
            }};
}

// Turns an enumeration binding into the index a segmented picker works with. The getter uses the
// enumerator's own number as the index, while the setter looks the index up in
// EnumTraits<E>::cases, so the enumerators must be numbered from 0 in the order of that table.
template <class E>
Binding<int> caseField(Binding<E> value)
{
    return {[value] { return int(value.get()); },
            [value](const int& index) {
                // An index outside the table, such as -1 for no selection, is dropped and leaves
                // the style as it was.
                if (index >= 0 && index < int(EnumTraits<E>::cases.size()))
                    value.set(EnumTraits<E>::cases[size_t(index)].value);
            }};
}

Binding<int> choiceField(Binding<QString> text, QStringList choices)
{
    // A text that is not among the choices, such as a font name the list lacks, gives -1; the
    // stored text stays until a listed entry is picked.
    return {[text, choices] { return int(choices.indexOf(text.get())); },
            [text, choices](const int& index) {
                if (index >= 0 && index < choices.size())
                    text.set(choices[index]);
            }};
}

QWidget* labelled(QWidget* parent, const QString& title, int width, QWidget* control, QWidget* readout = nullptr)
{
    auto* w = new QWidget(parent);
    QHBoxLayout* row = Kit::row(w, {}, 8);
    QLabel* l = Kit::label(title, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, w);
    l->setFixedWidth(width);
    row->addWidget(l);
    // The stretch of 1 gives the control the width left over by the fixed title and the readout.
    row->addWidget(control, 1);
    if (readout)
        row->addWidget(readout);
    return w;
}

QWidget* switchRow(QWidget* parent, const QString& title, PanelSwitch* toggle)
{
    auto* w = new QWidget(parent);
    QHBoxLayout* row = Kit::row(w, {}, 8);
    row->addWidget(Kit::label(title, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, w));
    // Pushes the switch to the right edge of the row.
    row->addStretch(1);
    row->addWidget(toggle);
    return w;
}

struct Tile {
    SubtitlePresetStyle preset;
    const char* symbol;
};

// The order here is the order on screen and in m_tiles. sync() pairs the two lists by index, so
// the constructor has to create one tile per entry, in this order.
constexpr Tile kTiles[] = {
    {SubtitlePresetStyle::standard, "text.bubble"},
    {SubtitlePresetStyle::bold, "bold"},
    {SubtitlePresetStyle::minimal, "textformat.size"},
    {SubtitlePresetStyle::cinematic, "film"},
    {SubtitlePresetStyle::news, "newspaper"},
    {SubtitlePresetStyle::social, "hand.thumbsup"},
    {SubtitlePresetStyle::podcast, "mic"},
    {SubtitlePresetStyle::accessibility, "accessibility"},
};

} // namespace

FloatingPanelLook ORYNSubtitleStylesPanel::look()
{
    return FloatingPanelLook::standard(380, 500, 0);
}

// The store and the coalescer are children of the panel and are deleted with it. The body creates
// the widgets from top to bottom and starts to observe the store last, because sync() uses the
// preview label, the tiles and the closure from buildControls().
ORYNSubtitleStylesPanel::ORYNSubtitleStylesPanel(ApplyToAll onApplyToAll, QWidget* parent)
    : QWidget(parent)
    , m_styles(new SubtitleStylesStore(this))
    , m_onApplyToAll(std::move(onApplyToAll))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("ORYNSubtitleStylesPanel"));
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::column(this);

    // The header fills in this pointer with its own row, so that the Export button can be added to
    // it.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("captions.bubble.fill"), ZODColor::teal(),
                                  QStringLiteral("Subtitle Styles"), &headerRow));
    QPushButton* exportButton = Kit::borderedButton(QStringLiteral("Export"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setIcon(OrynSymbols::pixmap(QStringLiteral("square.and.arrow.up"), 9, ZODColor::textPrimary(), 2.0));
    connect(exportButton, &QPushButton::clicked, this, [this] { chooseExportFile(); });
    headerRow->addWidget(exportButton);
    column->addWidget(Kit::divider(this));

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("previewBanner"));
    m_preview->setFixedHeight(kPreviewHeight);
    m_preview->setAlignment(Qt::AlignCenter);
    column->addWidget(m_preview);
    column->addWidget(Kit::divider(this));

    // Created without a parent: setWidget() below hands it to the scroll area. Its layout is in
    // place before that call, since a layout added afterwards would leave the tiles unshown.
    auto* tiles = new QWidget;
    QHBoxLayout* tileRow = Kit::row(tiles, {12, 8, 12, 8}, 4);
    for (const Tile& t : kTiles) {
        auto* tile = new QToolButton(tiles);
        tile->setText(label(t.preset));
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setIconSize(QSize(12, 12));
        tile->setFont(ORYNType::systemFont(8));
        tile->setCursor(Qt::PointingHandCursor);
        tile->setObjectName(QStringLiteral("tile") + label(t.preset));
        tile->setFixedSize(56, 44);
        // Kept on the button because sync() draws the icon again in the colour of the tile's state
        // and needs the name each time.
        tile->setProperty("symbol", QString::fromLatin1(t.symbol));
        const SubtitlePresetStyle preset = t.preset;
        // A click changes just the store. The highlight follows in sync(), which compares each
        // tile with the selected preset.
        connect(tile, &QToolButton::clicked, this, [this, preset] { m_styles->applyPreset(preset); });
        tileRow->addWidget(tile);
        m_tiles.append(tile);
    }
    auto* tileScroll = new QScrollArea(this);
    tileScroll->setWidget(tiles);
    tileScroll->setFrameShape(QFrame::NoFrame);
    // Eight tiles of 56 with seven gaps of 4 and margins of 12 make 448 + 28 + 24 = 500 pixels,
    // more than the panel's 380, so the strip has to scroll. Hidden bars keep it from losing
    // height to them.
    tileScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tileScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Exactly the tile height plus the margins above and below: 8 + 44 + 8.
    tileScroll->setFixedHeight(60);
    Kit::fill(tiles, ZODColor::bgPanel());
    Kit::styleBorderlessBackground(tileScroll, ZODColor::bgPanel());
    Kit::fill(tileScroll->viewport(), ZODColor::bgPanel());
    column->addWidget(tileScroll);
    column->addWidget(Kit::divider(this));
    column->addWidget(Kit::scrollArea(buildControls(), this), 1);

    QHBoxLayout* actions = nullptr;
    column->addWidget(Kit::bar(this, {12, 12, 12, 12}, 8, &actions));
    QPushButton* reset = Kit::borderedButton(QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("resetButton"));
    // Reset stores a default-constructed style, so its values come from SubtitleStyleConfig itself
    // and not from one of the preset tiles.
    connect(reset, &QPushButton::clicked, this, [this] { m_styles->setStyle(SubtitleStyleConfig{}); });
    actions->addWidget(reset);
    m_status = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_status->setObjectName(QStringLiteral("exportStatus"));
    actions->addWidget(m_status, 1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply to All"), this);
    apply->setObjectName(QStringLiteral("applyAllButton"));
    connect(apply, &QPushButton::clicked, this, [this] {
        // The callback may be empty, and calling an empty std::function would throw.
        if (m_onApplyToAll)
            m_onApplyToAll(m_styles->style());
    });
    actions->addWidget(apply);

    // From here on a change in the store leads to a refresh; the direct sync() gives the widgets
    // their first values, as no change has been reported yet.
    m_sync->observe(m_styles, &SubtitleStylesStore::changed);
    sync();
}

ORYNSubtitleStylesPanel::~ORYNSubtitleStylesPanel() = default;

// Returns the page without a parent; the caller passes it to the scroll area. The controls do not
// listen to the store themselves, so the closure at the end has to refresh them.
QWidget* ORYNSubtitleStylesPanel::buildControls()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = Kit::column(page, {12, 12, 12, 12}, 12);
    const QStringList fonts = SubtitleStylesStore::availableFonts();
    // One list serves as both the menu entries and the binding's choices, so an index means the
    // same font in both.
    auto* font = new BoundMenuPicker(choiceField(field(m_styles, &SubtitleStyleConfig::fontName), fonts), fonts, page);
    font->setObjectName(QStringLiteral("fontPicker"));
    Kit::decorate(font);
    layout->addWidget(labelled(page, QStringLiteral("Font"), 50, font));
    // These strings are the values stored in fontWeight as well as the labels. With a changed
    // spelling, a style holding the old one would match no entry.
    const QStringList weights{QStringLiteral("Ultralight"), QStringLiteral("Light"),    QStringLiteral("Regular"),
                              QStringLiteral("Medium"),     QStringLiteral("Semibold"), QStringLiteral("Bold"),
                              QStringLiteral("Heavy"),      QStringLiteral("Black")};
    auto* weight =
        new BoundMenuPicker(choiceField(field(m_styles, &SubtitleStyleConfig::fontWeight), weights), weights, page);
    weight->setObjectName(QStringLiteral("weightPicker"));
    Kit::decorate(weight);
    layout->addWidget(labelled(page, QStringLiteral("Weight"), 50, weight));

    auto* size = new BoundSlider(field(m_styles, &SubtitleStyleConfig::fontSize), 16, 120, page);
    size->setObjectName(QStringLiteral("sizeSlider"));
    size->setStyleSheet(Kit::accentSliderStyleSheet());
    QLabel* sizeReadout = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::teal(), false, page);
    sizeReadout->setObjectName(QStringLiteral("sizeReadout"));
    sizeReadout->setFixedWidth(36);
    sizeReadout->setAlignment(Qt::AlignCenter);
    layout->addWidget(labelled(page, QStringLiteral("Size"), 35, size, sizeReadout));

    // The labels must stand in the order of the enumerators, since caseField() treats the
    // segment's index as the case; the same holds for Position below.
    auto* align =
        new BoundSegmentedPicker(caseField(field(m_styles, &SubtitleStyleConfig::alignment)),
                                 {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}, page);
    align->setObjectName(QStringLiteral("alignPicker"));
    layout->addWidget(labelled(page, QStringLiteral("Align"), 35, align));
    auto* position =
        new BoundSegmentedPicker(caseField(field(m_styles, &SubtitleStyleConfig::verticalPosition)),
                                 {QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")}, page);
    position->setObjectName(QStringLiteral("positionPicker"));
    layout->addWidget(labelled(page, QStringLiteral("Position"), 50, position));

    auto* box = new PanelSwitch(field(m_styles, &SubtitleStyleConfig::bgEnabled), page);
    box->setObjectName(QStringLiteral("boxSwitch"));
    layout->addWidget(switchRow(page, QStringLiteral("Background Box"), box));
    auto* radius = new BoundSlider(field(m_styles, &SubtitleStyleConfig::bgCornerRadius), 0, 20, page);
    radius->setObjectName(QStringLiteral("radiusSlider"));
    radius->setStyleSheet(Kit::accentSliderStyleSheet());
    QLabel* radiusReadout = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::teal(), false, page);
    radiusReadout->setObjectName(QStringLiteral("radiusReadout"));
    radiusReadout->setFixedWidth(30);
    radiusReadout->setAlignment(Qt::AlignCenter);
    // Kept in a member so that the refresh can hide the whole row, title and readout included,
    // while the box is off.
    m_radiusRow = labelled(page, QStringLiteral("BG Radius"), 65, radius, radiusReadout);
    layout->addWidget(m_radiusRow);
    auto* shadow = new PanelSwitch(field(m_styles, &SubtitleStyleConfig::shadowEnabled), page);
    shadow->setObjectName(QStringLiteral("shadowSwitch"));
    layout->addWidget(switchRow(page, QStringLiteral("Drop Shadow"), shadow));
    auto* caps = new PanelSwitch(field(m_styles, &SubtitleStyleConfig::allCaps), page);
    caps->setObjectName(QStringLiteral("capsSwitch"));
    layout->addWidget(switchRow(page, QStringLiteral("All Caps"), caps));
    auto* speaker = new PanelSwitch(field(m_styles, &SubtitleStyleConfig::speakerNameEnabled), page);
    speaker->setObjectName(QStringLiteral("speakerSwitch"));
    layout->addWidget(switchRow(page, QStringLiteral("Speaker Name"), speaker));

    const Binding<qint64> charsField = field(m_styles, &SubtitleStyleConfig::maxCharsPerLine);
    // The slider works in doubles and the field holds whole numbers. The fraction is cut off, so
    // 42.9 is stored as 42.
    auto* chars = new BoundSlider({[charsField] { return double(charsField.get()); },
                                   [charsField](const double& v) { charsField.set(qint64(std::trunc(v))); }},
                                  20, 80, page);
    chars->setObjectName(QStringLiteral("charsSlider"));
    QLabel* charsReadout = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::accent(), false, page);
    charsReadout->setObjectName(QStringLiteral("charsReadout"));
    charsReadout->setFixedWidth(24);
    charsReadout->setAlignment(Qt::AlignCenter);
    layout->addWidget(labelled(page, QStringLiteral("Chars/Line"), 65, chars, charsReadout));

    auto* sample = new QLineEdit(page);
    sample->setObjectName(QStringLiteral("previewTextField"));
    sample->setPlaceholderText(QStringLiteral("Preview text…"));
    // textEdited fires for the user's typing and not for setText(), so the refresh below cannot
    // write back into the store.
    connect(sample, &QLineEdit::textEdited, this, [this](const QString& text) { m_styles->setPreviewText(text); });
    layout->addWidget(sample);
    layout->addStretch(1);

    // Copies the local widget pointers, because the closure stays in m_syncs after this method
    // returns. A control added above needs its sync() here too, or a click on a preset would leave
    // it showing the old value.
    m_syncs.append([=, this] {
        const SubtitleStyleConfig& c = m_styles->style();
        for (auto* s : {size, radius, chars})
            s->sync();
        font->sync();
        weight->sync();
        align->sync();
        position->sync();
        for (auto* t : {box, shadow, caps, speaker})
            t->sync();
        // The readout cuts the fraction and the style keeps it: a size of 47.6 reads "47pt".
        sizeReadout->setText(QString::number(qint64(std::trunc(c.fontSize))) + QStringLiteral("pt"));
        radiusReadout->setText(QString::number(qint64(std::trunc(c.bgCornerRadius))) + QStringLiteral("px"));
        charsReadout->setText(QString::number(c.maxCharsPerLine));
        m_radiusRow->setVisible(c.bgEnabled);
        // setText() moves the cursor to the end, so writing an unchanged text would disturb
        // someone typing in the middle of it.
        if (sample->text() != m_styles->previewText())
            sample->setText(m_styles->previewText());
    });
    return page;
}

// Does not block: open() returns at once, so the dialog lives on the heap and deletes itself when
// closed. The path arrives later through fileSelected, which is not emitted on cancel.
void ORYNSubtitleStylesPanel::chooseExportFile()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Export Stylesheet"), {},
                                   QStringLiteral("Advanced SubStation Alpha (*.ass)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no suffix: "captions" becomes "captions.ass".
    dialog->setDefaultSuffix(QStringLiteral("ass"));
    dialog->selectFile(ProposedFileName::withExtension(label(m_styles->selectedPreset()), QStringLiteral("ass")));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { exportStylesheet(path); });
    dialog->open();
}

bool ORYNSubtitleStylesPanel::exportStylesheet(const QString& path)
{
    // The result tests true on success and otherwise carries the error, which is read just in the
    // failing branch of the message below.
    const auto written = AtomicFile::write(path, m_styles->stylesheet().toUtf8());
    m_status->setText(written ? QStringLiteral("Stylesheet saved.")
                              : QStringLiteral("Could not save the stylesheet: ") + written.error().message());
    Kit::setTextColour(m_status, written ? ZODColor::teal() : ZODColor::red());
    return bool(written);
}

void ORYNSubtitleStylesPanel::syncNow()
{
    // After the flush sync() runs regardless, so the widgets and previewImage() match the store on
    // return even if no refresh was waiting.
    m_sync->flush();
    sync();
}

// Carries values one way, from the store to the widgets: first the tiles, then the controls, then
// the preview.
void ORYNSubtitleStylesPanel::sync()
{
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        QToolButton* tile = m_tiles[i];
        const bool on = kTiles[i].preset == m_styles->selectedPreset();
        const QColor ink = on ? ZODColor::accent() : ZODColor::textSecondary();
        Kit::styleLook(
            tile,
            {.normal = {.text = Kit::SheetColour::hex(ink),
                        .fill = on ? ZODColor::withOpacity(ZODColor::accent(), 0.2) : ZODColor::bgLift(),
                        .edge = Kit::SheetEdge(
                            1, on ? ZODColor::withOpacity(ZODColor::accent(), 0.4) : QColor(Qt::transparent)),
                        .radius = 8,
                        .padding = 2}});
        // The colour is part of the drawn pixmap, so a change of state needs a new icon.
        tile->setIcon(OrynSymbols::pixmap(tile->property("symbol").toString(), 12, ink, 2.0));
    }
    for (const auto& s : m_syncs)
        s();
    // The renderer's look is derived from an effect, so the style is turned into one: written as
    // JSON, read back as a CodableValue and stored as the effect's parameters. If that conversion
    // fails, the effect carries its type and no parameters taken from the style.
    Effect effect;
    effect.type = SubtitleClips::kSubtitleStyleEffect;
    CodableValue parameters;
    if (fromJson(toJson(m_styles->style()), parameters) && parameters.asObject())
        effect.parameters = *parameters.asObject();
    // Capitals are applied to the rendered text alone and the stored sample keeps its case. The
    // length can change: "straße" becomes "STRASSE".
    const QString text = m_styles->style().allCaps ? m_styles->previewText().toUpper() : m_styles->previewText();
    m_previewImage =
        SubtitlePreviewPicture::render(SubtitleClips::lookOf(effect), text, QSize(kPreviewWidth, kPreviewHeight), 0.4,
                                       ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), 0);
    m_preview->setPixmap(QPixmap::fromImage(m_previewImage));
}

} // namespace oryn
