/*
 * Lets the user edit a ScalerConfig whose working copy lives in the VideoScalerStore. An editing
 * control copies the store's config, changes its own field and hands the whole back through
 * setConfig(), while presets, reframe and reset call the store directly. The store's changed
 * signal leads through a SyncCoalescer to sync(), which writes the state into the controls and
 * picks the sections to show. The constructor must build the sections before the first sync(),
 * because sync() dereferences the controls and pairs several lists by index. Apply Scaling passes
 * the current config to the caller's handler.
 */
#include "Views/Panels/Video/Scaler/ORYNVideoScalerPanel.h"

#include "Core/Store/Video/VideoScalerStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Gives the symbol name for a conform mode's button.
QString symbolOf(SpatialConformMode mode)
{
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added mode; a value outside the listed ones falls through to the empty string.
    switch (mode) {
    case SpatialConformMode::fit: return QStringLiteral("rectangle.arrowtriangle.2.inward");
    case SpatialConformMode::fill: return QStringLiteral("rectangle.arrowtriangle.2.outward");
    case SpatialConformMode::none: return QStringLiteral("rectangle.slash");
    case SpatialConformMode::custom: return QStringLiteral("slider.horizontal.3");
    case SpatialConformMode::aiSmart: return QStringLiteral("sparkles");
    }
    return {};
}

// Turns an enum value into its raw text, which this panel uses both as visible caption and, for
// the modes, as part of an object name. Changing a raw value therefore changes what the user
// reads.
template <class E>
QString rawOf(E value)
{
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    const std::string_view raw = rawValueView(value);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

QLabel* title(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

// One slider row: label, slider over one field, value text.
struct ScalerSliderRow {
    const char* label;
    const char* name;
    // A pointer to member lets one getter and one setter serve each row: config.*field reads or
    // writes whichever double the row names.
    double ScalerConfig::*field;
    double lower;
    double upper;
    int labelWidth;
    int valueWidth;
    // Picks more than the colour: buildSliderSections() puts purple rows in the crop section and
    // the others in the transform section.
    bool purple;
};

// The order matters. valueText() chooses its format by row index, buildSliderSections() takes row
// 0 as the scale row, and sync() uses the same index for m_sliders and m_values. A row inserted or
// moved here needs the cases in valueText() changed with it.
constexpr std::array<ScalerSliderRow, 8> kSliderRows{{
    {"Scale", "scale", &ScalerConfig::scale, 0.1, 4.0, 50, 36, false},
    {"X Offset", "posX", &ScalerConfig::posX, -500, 500, 50, 36, false},
    {"Y Offset", "posY", &ScalerConfig::posY, -500, 500, 50, 36, false},
    {"Rotation", "rotation", &ScalerConfig::rotation, -180, 180, 50, 36, false},
    {"Left", "cropLeft", &ScalerConfig::cropLeft, 0, 0.5, 40, 32, true},
    {"Right", "cropRight", &ScalerConfig::cropRight, 0, 0.5, 40, 32, true},
    {"Top", "cropTop", &ScalerConfig::cropTop, 0, 0.5, 40, 32, true},
    {"Bottom", "cropBottom", &ScalerConfig::cropBottom, 0, 0.5, 40, 32, true},
}};

// Formats a value for the row at this index of kSliderRows. Scale 1.5 in row 0 reads "150%", an
// offset of 12.4 in row 1 reads "12px", a rotation of -12.5 in row 3 keeps its decimal, and a crop
// of 0.25 falls to the default and reads "25%".
QString valueText(size_t row, double value)
{
    switch (row) {
    case 0: return QString::asprintf("%.0f%%", value * 100.0);
    case 1:
    case 2: return QString::asprintf("%.0fpx", value);
    case 3: return QString::asprintf("%.1f\u00b0", value);
    default: return QString::asprintf("%.0f%%", value * 100.0);
    }
}

// The accent track of the kit, in the AI colour (the crop rows).
QString purpleSliderStyleSheet()
{
    return Kit::tintedSliderStyleSheet(ZODColor::aiPurple());
}

} // namespace

// Expects a non-null store, which is dereferenced at once and again by the control callbacks. The
// coalescer is created before the controls exist, but its callback needs them, so observing starts
// after the sections are built.
ORYNVideoScalerPanel::ORYNVideoScalerPanel(VideoScalerStore* store, ApplyHandler onApplyScale, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onApplyScale(std::move(onApplyScale))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // A store without a parent is adopted and deleted with the panel. One that already has a
    // parent stays with it, and must then live as long as the panel uses it.
    if (!m_store->parent())
        m_store->setParent(this);
    setObjectName(QStringLiteral("videoScalerPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));

    // The frame the host gives it: the tallest mode (custom scale) without scrolling.
    QVBoxLayout* column = Kit::panelColumn(this, QSize(340, 560));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* rows = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    rows->addWidget(buildConformSection(content));
    rows->addWidget(buildTargetSection(content));
    buildSliderSections(content, rows);
    rows->addStretch(1);
    // The stretch of 1 gives the scroll area the height left over, so the header and the apply bar
    // keep their place while the sections scroll between them.
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));
    column->addWidget(buildApplyBar());

    m_sync->observe(m_store, &VideoScalerStore::changed);
    // The first fill is made directly, as the controls start without the store's values. It also
    // styles the preset chips, which the height measured below depends on.
    sync();
    // The chips' size is known once their look is set.
    QWidget* strip = m_presetStrip->widget();
    strip->adjustSize();
    m_presetStrip->setFixedHeight(strip->sizeHint().height());
}

void ORYNVideoScalerPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header() hands back its row layout through this pointer, so the aspect label can join
    // the title's line. The label starts empty and sync() fills it.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("arrow.up.left.and.arrow.down.right"), ZODColor::accent(),
                                  QStringLiteral("Video Scaler"), &headerRow));
    m_aspect = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_aspect->setObjectName(QStringLiteral("aspectRatioLabel"));
    headerRow->addWidget(m_aspect);
}

// Conform modes, three to a row, and the subject reframe the AI mode runs.
QWidget* ORYNVideoScalerPanel::buildConformSection(QWidget* content)
{
    auto* conform = new QWidget(content);
    conform->setObjectName(QStringLiteral("conformSection"));
    QVBoxLayout* conformRows = Kit::column(conform, {}, 8);
    conformRows->addWidget(title(QStringLiteral("Spatial Conform"), conform));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int index = 0;
    // Buttons are created in the order of the enum's cases, and sync() walks the same cases to
    // find them again by position. The index also gives the cell: index 4 lands in row 1, column
    // 1.
    for (const auto& item : EnumTraits<SpatialConformMode>::cases) {
        QPushButton* button = addModeButton(item.value, conform);
        grid->addWidget(button, index / 3, index % 3);
        ++index;
    }
    // Equal stretch keeps the three columns the same width whatever the length of their captions.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    conformRows->addLayout(grid);
    m_runReframe = Kit::prominentButton(QStringLiteral("Run AI Subject Reframe"), conform);
    m_runReframe->setObjectName(QStringLiteral("runReframe"));
    Kit::setProminentTint(m_runReframe, ZODColor::aiPurple());
    connect(m_runReframe, &QPushButton::clicked, this, [this] { m_store->aiSmartReframe(); });
    conformRows->addWidget(m_runReframe, 0, Qt::AlignLeft);
    m_progress = new QProgressBar(conform);
    m_progress->setObjectName(QStringLiteral("reframeProgress"));
    // The bar takes integers, so sync() scales a fraction from 0 to 1 onto a thousand steps.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    Kit::styleProgressBar(m_progress, ZODColor::bgPanel(), ZODColor::aiPurple());
    conformRows->addWidget(m_progress);
    return conform;
}

QPushButton* ORYNVideoScalerPanel::addModeButton(SpatialConformMode mode, QWidget* conform)
{
    auto* button = new QPushButton(conform);
    button->setObjectName(QStringLiteral("mode-%1").arg(rawOf(mode)));
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QVBoxLayout* face = Kit::column(button, QMargins(4, 8, 4, 8), 4);
    auto* symbol = new SymbolView(symbolOf(mode), 14, ZODColor::textSecondary(), button);
    // The symbol and the caption lie on top of the button; letting mouse events pass through them
    // makes a click on either one reach the button.
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->addWidget(symbol, 0, Qt::AlignHCenter);
    QLabel* text = Kit::label(rawOf(mode), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, button);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->addWidget(text);
    // A push button's own size hint is based on its text and icon, not on a layout placed inside
    // it, so the height for the symbol and caption has to be set by hand.
    button->setMinimumHeight(face->sizeHint().height());
    // The mode is captured by value because the lambda outlives this call. Starting from a copy of
    // the current config leaves the other settings as they are.
    connect(button, &QPushButton::clicked, this, [this, mode] {
        ScalerConfig next = m_store->config();
        next.conformMode = mode;
        m_store->setConfig(next);
    });
    m_modeButtons << button;
    return button;
}

// Target size: preset chips, then width, height and the lock.
QWidget* ORYNVideoScalerPanel::buildTargetSection(QWidget* content)
{
    auto* target = new QWidget(content);
    target->setObjectName(QStringLiteral("targetResSection"));
    QVBoxLayout* targetRows = Kit::column(target, {}, 8);
    targetRows->addWidget(title(QStringLiteral("Target Resolution"), target));
    auto* strip = new QWidget;
    QHBoxLayout* chips = Kit::row(strip, {}, 8);
    const QFont chipFont = ORYNType::systemFont(8, ORYNFontWeight::regular);
    // One chip per preset, appended in list order, since sync() matches chips to presets by index.
    // The lambda keeps its own copy of the preset, as the loop's reference does not last until the
    // click.
    for (const ScalerTargetPreset& preset : m_store->presets()) {
        QPushButton* chip = Kit::chipButton(preset.name, chipFont, 8, 4, strip);
        chip->setObjectName(QStringLiteral("preset-%1").arg(preset.name));
        connect(chip, &QPushButton::clicked, this, [this, preset] { m_store->applyPreset(preset); });
        chips->addWidget(chip);
        m_presetChips << chip;
    }
    m_presetStrip = new QScrollArea(target);
    m_presetStrip->setObjectName(QStringLiteral("presetStrip"));
    m_presetStrip->setWidget(strip);
    m_presetStrip->setFrameShape(QFrame::NoFrame);
    m_presetStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_presetStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps its own width instead of being squeezed into the viewport. That also means
    // the scroll area will not size it, which is why the constructor calls adjustSize() on it.
    m_presetStrip->setWidgetResizable(false);
    Kit::styleClearScrollArea(m_presetStrip);
    m_presetStrip->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    targetRows->addWidget(m_presetStrip);
    targetRows->addWidget(buildSizeRow(target));
    return target;
}

QWidget* ORYNVideoScalerPanel::buildSizeRow(QWidget* target)
{
    auto* sizeRow = new QWidget(target);
    QHBoxLayout* sizeLine = Kit::row(sizeRow, {}, 8);
    // Adds a caption and its line edit to the row and returns the edit, so the width and height
    // fields are built alike.
    auto sizeField = [&](const QString& caption, const QString& placeholder, const QString& name) {
        sizeLine->addWidget(Kit::label(caption, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, sizeRow));
        auto* field = new QLineEdit(sizeRow);
        field->setObjectName(name);
        field->setPlaceholderText(placeholder);
        field->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular));
        field->setFixedWidth(60);
        sizeLine->addWidget(field);
        return field;
    };
    m_width = sizeField(QStringLiteral("W:"), QStringLiteral("1920"), QStringLiteral("targetWidth"));
    // textEdited is emitted for typing but not for setText(), so the text sync() writes does not
    // come back here as an edit.
    connect(m_width, &QLineEdit::textEdited, this, &ORYNVideoScalerPanel::setWidthText);
    m_height = sizeField(QStringLiteral("H:"), QStringLiteral("1080"), QStringLiteral("targetHeight"));
    connect(m_height, &QLineEdit::textEdited, this, &ORYNVideoScalerPanel::setHeightText);
    m_lock = new QCheckBox(QStringLiteral("Lock"), sizeRow);
    m_lock->setObjectName(QStringLiteral("maintainAspect"));
    Kit::styleLook(m_lock, {.normal = {.fontPx = 9}});
    // toggled is emitted for changes made in code as well as for clicks, so sync() has to block it
    // while it sets the box.
    connect(m_lock, &QCheckBox::toggled, this, [this](bool on) {
        ScalerConfig next = m_store->config();
        next.maintainAspect = on;
        m_store->setConfig(next);
    });
    sizeLine->addWidget(m_lock);
    sizeLine->addStretch(1);
    return sizeRow;
}

// Sliders: the transform rows, then the padding style, then the crop rows in their
// own section.
void ORYNVideoScalerPanel::buildSliderSections(QWidget* content, QVBoxLayout* rows)
{
    auto* transform = new QWidget(content);
    transform->setObjectName(QStringLiteral("transformSection"));
    QVBoxLayout* transformRows = Kit::column(transform, {}, 8);
    // Creates m_padding, so it must run before the section is added to the rows below.
    buildPaddingSection(content);
    m_crop = new QWidget(content);
    m_crop->setObjectName(QStringLiteral("cropSection"));
    QVBoxLayout* cropRows = Kit::column(m_crop, {}, 8);
    cropRows->addWidget(title(QStringLiteral("Crop"), m_crop));
    // Walks the table once and sends each row to its section. Rows must be added in table order,
    // as addSliderRow() appends to the lists that sync() indexes.
    for (size_t i = 0; i < kSliderRows.size(); ++i) {
        const ScalerSliderRow& r = kSliderRows[i];
        QWidget* line = addSliderRow(i, r.purple ? m_crop : transform);
        (r.purple ? cropRows : transformRows)->addWidget(line);
        // Kept apart because the scale row is shown or hidden on its own, while the other
        // transform rows stay visible.
        if (i == 0)
            m_scaleRow = line;
    }
    rows->addWidget(transform);
    rows->addWidget(m_padding);
    rows->addWidget(m_crop);
}

void ORYNVideoScalerPanel::buildPaddingSection(QWidget* content)
{
    m_padding = new QWidget(content);
    m_padding->setObjectName(QStringLiteral("paddingSection"));
    QVBoxLayout* paddingRows = Kit::column(m_padding, {}, 8);
    paddingRows->addWidget(title(QStringLiteral("Padding Style"), m_padding));
    QStringList styles;
    for (const auto& item : EnumTraits<PaddingStyle>::cases)
        styles << rawOf(item.value);
    // The picker works with positions in the enum's cases, the same order as the captions in
    // styles. Reading turns the stored style into its position, or 0 if it is not among the cases;
    // writing ignores a position outside the list, such as -1.
    m_paddingPicker = new BoundSegmentedPicker({[this] {
                                                    int i = 0;
                                                    for (const auto& item : EnumTraits<PaddingStyle>::cases) {
                                                        if (item.value == m_store->config().paddingStyle)
                                                            return i;
                                                        ++i;
                                                    }
                                                    return 0;
                                                },
                                                [this](const int& i) {
                                                    const auto& cases = EnumTraits<PaddingStyle>::cases;
                                                    if (i < 0 || size_t(i) >= cases.size())
                                                        return;
                                                    ScalerConfig next = m_store->config();
                                                    next.paddingStyle = cases[size_t(i)].value;
                                                    m_store->setConfig(next);
                                                }},
                                               styles, m_padding);
    m_paddingPicker->setObjectName(QStringLiteral("paddingStyle"));
    paddingRows->addWidget(m_paddingPicker);
}

// Builds the caption, slider and value label for one table row. The value label stays empty until
// sync() writes it.
QWidget* ORYNVideoScalerPanel::addSliderRow(size_t row, QWidget* owner)
{
    const ScalerSliderRow& r = kSliderRows[row];
    auto* line = new QWidget(owner);
    line->setObjectName(QStringLiteral("row-%1").arg(QLatin1StringView(r.name)));
    QHBoxLayout* cells = Kit::row(line, {}, 8);
    const QColor& tint = r.purple ? ZODColor::aiPurple() : ZODColor::accent();
    QLabel* caption =
        Kit::label(QString::fromLatin1(r.label), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
    caption->setFixedWidth(r.labelWidth);
    cells->addWidget(caption);
    // The closures hold this member pointer by value and ask the store for its config on each
    // call, so the slider reads the current value and not the one from construction.
    double ScalerConfig::*field = r.field;
    auto* slider = new BoundSlider({[this, field] { return m_store->config().*field; },
                                    [this, field](const double& v) {
                                        ScalerConfig next = m_store->config();
                                        next.*field = v;
                                        m_store->setConfig(next);
                                    }},
                                   r.lower, r.upper, line);
    slider->setObjectName(QStringLiteral("slider-%1").arg(QLatin1StringView(r.name)));
    slider->setStyleSheet(r.purple ? purpleSliderStyleSheet() : Kit::accentSliderStyleSheet());
    cells->addWidget(slider, 1);
    QLabel* value = Kit::label(QString(), 9, ORYNFontWeight::regular, tint, true, line);
    value->setObjectName(QStringLiteral("value-%1").arg(QLatin1StringView(r.name)));
    value->setFixedWidth(r.valueWidth);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cells->addWidget(value);
    // The slider and its value label are appended together, which keeps both lists at the same
    // index as the table row.
    m_sliders << slider;
    m_values << value;
    return line;
}

QWidget* ORYNVideoScalerPanel::buildApplyBar()
{
    QHBoxLayout* applyRow = nullptr;
    QWidget* applyBar = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &applyRow);
    applyBar->setObjectName(QStringLiteral("applyBar"));
    QPushButton* reset = Kit::plainButton(QStringLiteral("Reset"), 10, ZODColor::textSecondary(), applyBar);
    reset->setObjectName(QStringLiteral("reset"));
    connect(reset, &QPushButton::clicked, this, [this] { m_store->reset(); });
    applyRow->addWidget(reset);
    applyRow->addStretch(1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply Scaling"), applyBar);
    apply->setObjectName(QStringLiteral("applyScaling"));
    // The config is read at the moment of the click, so the handler gets the latest edits. With an
    // empty handler the click does nothing; calling an empty std::function would throw.
    connect(apply, &QPushButton::clicked, this, [this] {
        if (m_onApplyScale)
            m_onApplyScale(m_store->config());
    });
    applyRow->addWidget(apply);
    return applyBar;
}

ORYNVideoScalerPanel::~ORYNVideoScalerPanel() = default;

// Stores a typed width. The text is read by the default locale's rules, so under an English one
// both "1920" and "1,920" give 1920. Text that is no whole number, including an empty field,
// leaves the store untouched.
void ORYNVideoScalerPanel::setWidthText(const QString& text)
{
    bool ok = false;
    const qint64 value = QLocale().toLongLong(text.trimmed(), &ok);
    if (!ok)
        return;
    // The height and the lock go back to setConfig() as they were; no matching height is worked
    // out here.
    ScalerConfig next = m_store->config();
    next.targetWidth = value;
    m_store->setConfig(next);
}

// Works as setWidthText() does, for the target height.
void ORYNVideoScalerPanel::setHeightText(const QString& text)
{
    bool ok = false;
    const qint64 value = QLocale().toLongLong(text.trimmed(), &ok);
    if (!ok)
        return;
    ScalerConfig next = m_store->config();
    next.targetHeight = value;
    m_store->setConfig(next);
}

void ORYNVideoScalerPanel::syncNow()
{
    m_sync->flush();
}

// Copies the store's state into the controls. It relies on the build methods having filled the
// button, chip and slider lists in the same order as the sequences walked here.
void ORYNVideoScalerPanel::sync()
{
    const ScalerConfig& config = m_store->config();
    m_aspect->setText(m_store->aspectRatioLabel());
    int i = 0;
    for (const auto& item : EnumTraits<SpatialConformMode>::cases) {
        QPushButton* button = m_modeButtons[i++];
        const bool on = item.value == config.conformMode;
        const QColor fore = on ? QColor(Qt::black) : ZODColor::textSecondary();
        button->setStyleSheet(Kit::buttonStyle(on ? ZODColor::accent() : ZODColor::bgPanel(), fore, 8, 0, 0));
        // The symbol and caption are widgets of their own, so they are recoloured along with the
        // button to stay readable on its new background.
        for (SymbolView* symbol : button->findChildren<SymbolView*>())
            symbol->setColor(fore);
        for (QLabel* text : button->findChildren<QLabel*>())
            Kit::styleBareText(text, fore);
    }
    // The reframe button shows only in the AI mode and is disabled while a run is in progress; the
    // bar needs both that mode and a running reframe.
    const bool ai = config.conformMode == SpatialConformMode::aiSmart;
    m_runReframe->setVisible(ai);
    m_runReframe->setEnabled(!m_store->isReframing());
    m_progress->setVisible(ai && m_store->isReframing());
    // Progress outside 0 to 1 is held at the ends of the bar: 0.5 gives 500, and 1.2 gives 1000.
    m_progress->setValue(int(std::clamp(m_store->reframeProgress(), 0.0, 1.0) * 1000));

    // The chips were made once, at construction. The index p fits only while the store's preset
    // list keeps its length and order.
    const QList<ScalerTargetPreset>& presets = m_store->presets();
    for (int p = 0; p < presets.size(); ++p) {
        const bool on = m_store->presetActive(presets[p]);
        Kit::setSheet(m_presetChips[p],
                      Kit::buttonStyle(on ? ZODColor::accent() : ZODColor::bgPanel(),
                                       on ? QColor(Qt::black) : ZODColor::textSecondary(), 8, 4, 8));
        Kit::addLook(m_presetChips[p], {.normal = {.fontPx = 8}});
        m_presetChips[p]->setProperty("active", on);
    }
    const QLocale locale;
    for (auto [field, value] : {std::pair{m_width, config.targetWidth}, std::pair{m_height, config.targetHeight}}) {
        bool ok = false;
        // A field being typed in keeps its text while it reads as the same number.
        if (field->hasFocus() && locale.toLongLong(field->text().trimmed(), &ok) == value && ok)
            continue;
        field->setText(locale.toString(value));
    }
    {
        // Without the blocker, setChecked() could emit toggled and call setConfig() in the middle
        // of this sync.
        const QSignalBlocker block(m_lock);
        m_lock->setChecked(config.maintainAspect);
    }
    // Custom shows the scale row and the crop section, fill shows crop, and fit shows padding. The
    // other modes leave just the offset and rotation sliders.
    const bool custom = config.conformMode == SpatialConformMode::custom;
    m_scaleRow->setVisible(custom);
    m_padding->setVisible(config.conformMode == SpatialConformMode::fit);
    m_crop->setVisible(custom || config.conformMode == SpatialConformMode::fill);
    m_paddingPicker->sync();
    // Hidden rows are updated too, so they already hold the right values when a change of mode
    // reveals them.
    for (size_t r = 0; r < kSliderRows.size(); ++r) {
        m_sliders[qsizetype(r)]->sync();
        m_values[qsizetype(r)]->setText(valueText(r, config.*kSliderRows[r].field));
    }
}

} // namespace oryn
