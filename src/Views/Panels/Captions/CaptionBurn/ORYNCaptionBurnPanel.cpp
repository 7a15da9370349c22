#include "Views/Panels/Captions/CaptionBurn/ORYNCaptionBurnPanel.h"

#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/Captions/CaptionBurnStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Media/SubtitleRenderer.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kStyleLabelWidth = 90;
const QSize kPreviewSize(320, 180);

template <class T>
Binding<T> styleField(CaptionBurnStore* burn, T BurnStyle::*field)
{
    return {[burn, field] { return burn->style().*field; },
            [burn, field](const T& value) {
                BurnStyle s = burn->style();
                s.*field = value;
                burn->setStyle(s);
            }};
}

Binding<double> countField(CaptionBurnStore* burn, qint64 BurnStyle::*field)
{
    return {[burn, field] { return double(burn->style().*field); },
            [burn, field](const double& value) {
                BurnStyle s = burn->style();
                s.*field = qint64(std::llround(value));
                burn->setStyle(s);
            }};
}

/// "Label  value ……… control": one row of the style tab.
QWidget* styleRow(QWidget* parent, const QString& title, QLabel** value, QWidget* control)
{
    auto* w = new QWidget(parent);
    QHBoxLayout* row = Kit::row(w, {}, 8);
    QLabel* l = Kit::label(title, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, w);
    l->setFixedWidth(kStyleLabelWidth);
    row->addWidget(l);
    *value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, w);
    row->addWidget(*value);
    row->addStretch(1);
    row->addWidget(control);
    return w;
}

/// The style drawn by the subtitle renderer on a dark frame.
QImage stylePreview(const BurnStyle& style, qreal dpr)
{
    CodableValue parameters;
    Effect effect;
    effect.type = SubtitleClips::kCaptionBurnEffect;
    if (fromJson(toJson(style), parameters) && parameters.asObject())
        effect.parameters = *parameters.asObject();
    const SubtitleRenderer renderer(
        {SubtitleCue{QStringLiteral("Captions look like this"), 0, 2000, SubtitleClips::lookOf(effect)}});
    // Drawn at the screen's pixel density, as the frame size sets the text size.
    const QSize pixels = (QSizeF(kPreviewSize) * std::clamp(dpr, 1.0, 4.0)).toSize();
    QImage frame(pixels, QImage::Format_RGB32);
    frame.fill(QColor(40, 44, 52));
    QPainter painter(&frame);
    renderer.paint(painter, pixels, 1000);
    painter.end();
    frame.setDevicePixelRatio(double(pixels.height()) / kPreviewSize.height());
    return frame;
}

} // namespace

FloatingPanelLook ORYNCaptionBurnPanel::look()
{
    return FloatingPanelLook::standard(440, 540, 0);
}

QString ORYNCaptionBurnPanel::formatTC(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 9.2e18)
        return QStringLiteral("—");
    return Timecode::clockText(Timecode::secondsFields(seconds), u"h:mm:ss");
}

ORYNCaptionBurnPanel::ORYNCaptionBurnPanel(EditorStore* store, BurnConfig onBurnConfig, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_burn(new CaptionBurnStore(this))
    , m_onBurnConfig(std::move(onBurnConfig))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("ORYNCaptionBurnPanel"));
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet());
    QVBoxLayout* column = Kit::column(this);

    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("captions.bubble.fill"), ZODColor::accent(),
                                  QStringLiteral("Caption Burn-In"), &headerRow));
    auto* burnToggle = new BoundToggle(
        {[this] { return m_burn->burnOnExport(); }, [this](const bool& on) { m_burn->setBurnOnExport(on); }},
        QStringLiteral("Burn on Export"), this);
    burnToggle->setObjectName(QStringLiteral("burnOnExportToggle"));
    burnToggle->setFont(ORYNType::systemFont(10));
    m_syncs.append([burnToggle] { burnToggle->sync(); });
    headerRow->addWidget(burnToggle);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* tabRow = nullptr;
    column->addWidget(Kit::bar(this, {}, 0, &tabRow));
    for (const QString& title : {QStringLiteral("Captions"), QStringLiteral("Style")}) {
        QPushButton* tab = Kit::plainButton(title, 10, ZODColor::textSecondary(), this, 8);
        tab->setObjectName(QStringLiteral("tab") + title);
        const int index = int(m_tabs.size());
        connect(tab, &QPushButton::clicked, this, [this, index] { setActiveTab(index); });
        tabRow->addWidget(tab, 1);
        m_tabs.append(tab);
    }
    column->addWidget(Kit::divider(this));

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildCaptionList());
    m_pages->addWidget(Kit::scrollArea(buildStyleTab(), this));
    m_pages->addWidget(buildImportSheet());
    column->addWidget(m_pages, 1);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* actions = nullptr;
    column->addWidget(Kit::bar(this, {12, 12, 12, 12}, 8, &actions));
    m_status = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_status->setObjectName(QStringLiteral("burnStatus"));
    actions->addWidget(m_status);
    actions->addStretch(1);
    m_configure = Kit::prominentButton(QStringLiteral("Configure Export"), this);
    m_configure->setObjectName(QStringLiteral("configureExportButton"));
    connect(m_configure, &QPushButton::clicked, this, [this] {
        if (m_onBurnConfig && m_burn->burnOnExport() && !m_burn->captions().isEmpty())
            m_onBurnConfig(m_burn->style(), m_burn->selectedCaptions());
    });
    actions->addWidget(m_configure);

    m_sync->observe(m_burn, &CaptionBurnStore::changed);
    sync();
}

ORYNCaptionBurnPanel::~ORYNCaptionBurnPanel() = default;

QWidget* ORYNCaptionBurnPanel::buildCaptionList()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = Kit::column(page);
    QHBoxLayout* tools = nullptr;
    layout->addWidget(Kit::bar(page, {12, 4, 12, 4}, 8, &tools));
    QPushButton* importButton = Kit::plainButton(QStringLiteral("Import SRT"), 9, ZODColor::accent(), page);
    importButton->setObjectName(QStringLiteral("importSRTButton"));
    connect(importButton, &QPushButton::clicked, this, [this] { setImportSheetShown(true); });
    tools->addWidget(importButton);
    QPushButton* add = Kit::plainButton(QStringLiteral("Add Blank"), 9, ZODColor::textSecondary(), page);
    add->setObjectName(QStringLiteral("addBlankButton"));
    connect(add, &QPushButton::clicked, this, [this] { m_burn->addCaption(); });
    tools->addWidget(add);
    tools->addStretch(1);
    m_importReport = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, page);
    m_importReport->setObjectName(QStringLiteral("importReport"));
    tools->addWidget(m_importReport);
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, page);
    m_count->setObjectName(QStringLiteral("captionCount"));
    tools->addWidget(m_count);
    layout->addWidget(Kit::divider(page));

    auto* list = new QWidget;
    m_rows = Kit::column(list, {8, 8, 8, 8}, 4);
    m_rows->addStretch(1);
    layout->addWidget(Kit::scrollArea(list, page), 1);
    return page;
}

QWidget* ORYNCaptionBurnPanel::buildStyleTab()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = Kit::column(page, {12, 12, 12, 12}, 12);
    addPreviewAndPresets(page, layout);
    addTextRows(page, layout);
    addOutlineRows(page, layout);
    addBackgroundRows(page, layout);
    addLineLengthRow(page, layout);
    layout->addStretch(1);
    return page;
}

/// The sample caption in the current style, and the format presets under it.
void ORYNCaptionBurnPanel::addPreviewAndPresets(QWidget* page, QVBoxLayout* layout)
{
    auto* preview = new QLabel(page);
    preview->setObjectName(QStringLiteral("stylePreview"));
    preview->setFixedSize(kPreviewSize);
    m_syncs.append([this, preview] {
        QPixmap shown = QPixmap::fromImage(stylePreview(m_burn->style(), std::max(2.0, preview->devicePixelRatioF())));
        preview->setPixmap(shown);
    });
    layout->addWidget(preview, 0, Qt::AlignHCenter);

    auto* chips = new QWidget(page);
    QHBoxLayout* chipRow = Kit::row(chips, {}, 8);
    for (const QString& name : CaptionBurnStore::formatPresets().keys()) {
        QPushButton* chip = Kit::chipButton(name, ORYNType::systemFont(9, ORYNFontWeight::medium), 8, 4, chips);
        chip->setObjectName(QStringLiteral("preset") + name);
        connect(chip, &QPushButton::clicked, this, [this, name] { m_burn->applyFormatPreset(name); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    layout->addWidget(chips);
}

/// The font size and where the caption stands.
void ORYNCaptionBurnPanel::addTextRows(QWidget* page, QVBoxLayout* layout)
{
    QLabel* sizeValue = nullptr;
    auto* size = new BoundStepper(styleField(m_burn, &BurnStyle::fontSize), 20, 80, 2, 0, page);
    size->setObjectName(QStringLiteral("fontSizeStepper"));
    size->setFixedWidth(64);
    Kit::decorate(size);
    layout->addWidget(styleRow(page, QStringLiteral("Font Size"), &sizeValue, size));
    m_syncs.append([this, size, sizeValue] {
        size->sync();
        sizeValue->setText(QString::number(qint64(std::trunc(m_burn->style().fontSize))) + QStringLiteral("pt"));
    });

    QStringList positions;
    for (const auto& c : EnumTraits<BurnStyle::CaptionPosition>::cases)
        positions.append(QString::fromLatin1(c.raw));
    QLabel* positionValue = nullptr;
    auto* position = new BoundMenuPicker({[this] { return int(m_burn->style().position); },
                                          [this](const int& index) {
                                              BurnStyle s = m_burn->style();
                                              s.position =
                                                  static_cast<BurnStyle::CaptionPosition>(std::clamp(index, 0, 3));
                                              m_burn->setStyle(s);
                                          }},
                                         positions, page);
    position->setObjectName(QStringLiteral("positionPicker"));
    position->setFont(ORYNType::systemFont(9));
    Kit::decorate(position);
    layout->addWidget(styleRow(page, QStringLiteral("Position"), &positionValue, position));
    m_syncs.append([this, position, positionValue, positions] {
        position->sync();
        positionValue->setText(positions.value(int(m_burn->style().position)));
    });
}

void ORYNCaptionBurnPanel::addOutlineRows(QWidget* page, QVBoxLayout* layout)
{
    auto* outline = new BoundToggle(styleField(m_burn, &BurnStyle::hasOutline), QStringLiteral("Outline"), page);
    outline->setObjectName(QStringLiteral("outlineToggle"));
    layout->addWidget(outline);
    m_widthRow = new QWidget(page);
    QHBoxLayout* widthRow = Kit::row(m_widthRow, {}, 8);
    widthRow->addWidget(
        Kit::label(QStringLiteral("Width"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_widthRow));
    auto* width = new BoundStepper(styleField(m_burn, &BurnStyle::outlineWidth), 1, 6, 0.5, 1, m_widthRow);
    width->setObjectName(QStringLiteral("outlineWidthStepper"));
    width->setSuffix(QStringLiteral("px"));
    width->setFixedWidth(70);
    Kit::decorate(width);
    widthRow->addWidget(width);
    widthRow->addStretch(1);
    layout->addWidget(m_widthRow);
    m_syncs.append([this, outline, width] {
        outline->sync();
        width->sync();
        m_widthRow->setVisible(m_burn->style().hasOutline);
    });
}

void ORYNCaptionBurnPanel::addBackgroundRows(QWidget* page, QVBoxLayout* layout)
{
    auto* box = new BoundToggle(styleField(m_burn, &BurnStyle::hasBackground), QStringLiteral("Background Box"), page);
    box->setObjectName(QStringLiteral("backgroundToggle"));
    layout->addWidget(box);
    m_opacityRow = new QWidget(page);
    QHBoxLayout* opacityRow = Kit::row(m_opacityRow, {}, 8);
    opacityRow->addWidget(Kit::label(QStringLiteral("Opacity"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                     false, m_opacityRow));
    auto* opacity = new BoundSlider(styleField(m_burn, &BurnStyle::backgroundOpacity), 0, 1, m_opacityRow);
    opacity->setObjectName(QStringLiteral("backgroundOpacitySlider"));
    opacity->setStyleSheet(Kit::accentSliderStyleSheet());
    opacityRow->addWidget(opacity, 1);
    QLabel* readout = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, m_opacityRow);
    readout->setObjectName(QStringLiteral("opacityReadout"));
    readout->setFixedWidth(36);
    opacityRow->addWidget(readout);
    layout->addWidget(m_opacityRow);
    m_syncs.append([this, box, opacity, readout] {
        box->sync();
        opacity->sync();
        readout->setText(QString::asprintf("%.0f%%", m_burn->style().backgroundOpacity * 100));
        m_opacityRow->setVisible(m_burn->style().hasBackground);
    });
}

void ORYNCaptionBurnPanel::addLineLengthRow(QWidget* page, QVBoxLayout* layout)
{
    QLabel* charsValue = nullptr;
    auto* chars = new BoundStepper(countField(m_burn, &BurnStyle::maxCharsPerLine), 20, 60, 1, 0, page);
    chars->setObjectName(QStringLiteral("maxCharsStepper"));
    chars->setFixedWidth(64);
    Kit::decorate(chars);
    layout->addWidget(styleRow(page, QStringLiteral("Max Chars/Line"), &charsValue, chars));
    m_syncs.append([this, chars, charsValue] {
        chars->sync();
        charsValue->setText(QString::number(m_burn->style().maxCharsPerLine));
    });
}

QWidget* ORYNCaptionBurnPanel::buildImportSheet()
{
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("importSheet"));
    QVBoxLayout* layout = Kit::column(sheet, {20, 20, 20, 20}, 12);
    layout->addWidget(
        Kit::label(QStringLiteral("Import SRT"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, sheet));
    m_srtText = new QPlainTextEdit(sheet);
    m_srtText->setObjectName(QStringLiteral("srtText"));
    m_srtText->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular, true));
    m_srtText->setPlaceholderText(QStringLiteral("1\n00:00:01,000 --> 00:00:03,000\nPaste SubRip captions here"));
    PanelKit::styleLook(m_srtText,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = PanelKit::SheetColour::hex(ZODColor::bgLift()),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 8,
                                    .padding = 8}});
    layout->addWidget(m_srtText, 1);
    auto* buttons = new QWidget(sheet);
    QHBoxLayout* row = Kit::row(buttons, {}, 8);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::textSecondary(), buttons);
    cancel->setObjectName(QStringLiteral("cancelImportButton"));
    connect(cancel, &QPushButton::clicked, this, [this] { setImportSheetShown(false); });
    row->addWidget(cancel);
    row->addStretch(1);
    m_import = Kit::prominentButton(QStringLiteral("Import"), buttons);
    m_import->setObjectName(QStringLiteral("importButton"));
    connect(m_import, &QPushButton::clicked, this, [this] {
        m_burn->importSRT(m_srtText->toPlainText());
        setImportSheetShown(false);
    });
    row->addWidget(m_import);
    layout->addWidget(buttons);
    connect(m_srtText, &QPlainTextEdit::textChanged, this, [this] { m_sync->request(); });
    return sheet;
}

void ORYNCaptionBurnPanel::setActiveTab(int tab)
{
    m_activeTab = tab == 0 ? 0 : 1;
    sync();
}

void ORYNCaptionBurnPanel::setImportSheetShown(bool shown)
{
    m_sheetShown = shown;
    sync();
}

void ORYNCaptionBurnPanel::rebuildRows()
{
    QStringList ids;
    for (const BurnCaption& c : m_burn->captions())
        ids.append(c.id + (c.selected ? QStringLiteral("+") : QStringLiteral("-")));
    if (ids == m_rowIDs)
        return;
    m_rowIDs = ids;
    Kit::clear(m_rows, 1);
    qsizetype at = 0;
    for (const BurnCaption& c : m_burn->captions()) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("captionRow"));
        Kit::fill(row, ZODColor::bgPanel());
        QHBoxLayout* line = Kit::row(row, {8, 4, 8, 4}, 8);
        const QString id = c.id;
        auto* tick = new BoundToggle({[this, id] {
                                          for (const BurnCaption& x : m_burn->captions())
                                              if (x.id == id)
                                                  return x.selected;
                                          return false;
                                      },
                                      [this, id](const bool& on) { m_burn->setSelected(id, on); }},
                                     {}, row);
        tick->setObjectName(QStringLiteral("captionTick"));
        tick->sync();
        line->addWidget(tick);
        auto* texts = new QWidget(row);
        QVBoxLayout* stack = Kit::column(texts, {}, 4);
        const QStringList lines = c.text.split(QLatin1Char('\n'));
        QLabel* text = Kit::label(lines.mid(0, 2).join(QLatin1Char('\n')), 10, ORYNFontWeight::regular,
                                  ZODColor::textPrimary(), false, texts);
        text->setObjectName(QStringLiteral("captionText"));
        text->setWordWrap(true);
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
        stack->addWidget(text);
        stack->addWidget(Kit::label(formatTC(c.startSeconds) + QStringLiteral(" → ") + formatTC(c.endSeconds), 8,
                                    ORYNFontWeight::regular, ZODColor::textSecondary(), true, texts));
        line->addWidget(texts, 1);
        QPushButton* trash = Kit::plainButton(QString(), 9, ZODColor::red(), row);
        trash->setObjectName(QStringLiteral("deleteCaption"));
        trash->setIcon(
            OrynSymbols::pixmap(QStringLiteral("trash"), 9, ZODColor::withOpacity(ZODColor::red(), 0.5), 2.0));
        trash->setIconSize(QSize(11, 11));
        trash->setToolTip(QStringLiteral("Remove this caption"));
        connect(trash, &QPushButton::clicked, this, [this, id] { m_burn->removeCaption(id); });
        line->addWidget(trash);
        Kit::setDrawnOpacity(row, c.selected ? 1.0 : 0.5);
        m_rows->insertWidget(int(at++), row);
        row->show();
    }
}

void ORYNCaptionBurnPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNCaptionBurnPanel::sync()
{
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        const bool active = i == m_activeTab;
        m_tabs[i]->setStyleSheet(Kit::buttonStyle(active ? ZODColor::bgLift() : QColor(Qt::transparent),
                                                  active ? ZODColor::textPrimary() : ZODColor::textSecondary(), 0, 8,
                                                  0));
    }
    m_pages->setCurrentIndex(m_sheetShown ? 2 : m_activeTab);
    for (QPushButton* chip : m_chips) {
        const bool marked = chip->text() == m_burn->selectedFormatPreset();
        Kit::setChipLook(chip, marked ? QColor(Qt::black) : ZODColor::textSecondary(),
                         marked ? ZODColor::accent() : ZODColor::bgPanel());
    }
    for (const auto& s : m_syncs)
        s();
    rebuildRows();
    m_count->setText(QStringLiteral("%1/%2").arg(m_burn->selectedCount()).arg(m_burn->captions().size()));
    const auto& report = m_burn->lastImport();
    if (!report.refusal.isEmpty())
        m_importReport->setText(report.refusal);
    else if (report.skipped > 0)
        m_importReport->setText(QStringLiteral("%1 skipped").arg(report.skipped));
    else
        m_importReport->clear();
    m_importReport->setToolTip(report.skipped > 0
                                   ? QStringLiteral("Blocks whose times could not be read or end before they start.")
                                   : QString());
    const bool on = m_burn->burnOnExport();
    m_status->setText(on ? QStringLiteral("Will burn on next export") : QStringLiteral("Disabled"));
    Kit::setTextColour(m_status, on ? ZODColor::green() : ZODColor::textSecondary());
    m_configure->setEnabled(on && !m_burn->captions().isEmpty());
    m_import->setEnabled(!m_srtText->toPlainText().isEmpty());
}

} // namespace oryn
