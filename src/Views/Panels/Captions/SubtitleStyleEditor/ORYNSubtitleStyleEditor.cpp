/*
 * Builds the subtitle style panel and keeps its controls, preset list and preview in step with one
 * style store. A control changes the style by writing a modified copy to the store; the store's
 * change signal reaches sync() through the coalescer, and sync() reads the values back into the
 * controls. The tab builders register what must be refreshed as closures in m_syncs, so a new
 * control needs its own entry there. The preview is rendered on a worker from copied values, while
 * syncNow() draws it in place. Nothing reaches the editor until an apply button passes the current
 * style to its callback.
 */
#include "Views/Panels/Captions/SubtitleStyleEditor/ORYNSubtitleStyleEditor.h"

#include "Actions/Handlers/SubtitleStyleHandler.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Store/Captions/SubtitleStyleStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/JobSlot.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/Captions/SubtitlePreviewPicture.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kLabelWidth = 70;
constexpr int kPreviewHeight = 80;
// The panel's 420 width less the 12 margin on each side of the preview.
constexpr int kPreviewWidth = 396;

// Binds a control to one member of the current style. A write takes the whole style, replaces that
// member and stores the copy, so the other members keep their latest values and the store sees one
// complete change.
template <class T>
Binding<T> field(SubtitleStyleStore* styles, T SubtitleStyle::*member)
{
    return {[styles, member] { return styles->currentStyle().*member; },
            [styles, member](const T& value) {
                SubtitleStyle s = styles->currentStyle();
                s.*member = value;
                styles->setCurrentStyle(s);
            }};
}

// Like field(), for whole-number members edited by a stepper that works in doubles. Writes round
// to the nearest integer: 41.6 is stored as 42.
Binding<double> countField(SubtitleStyleStore* styles, qint64 SubtitleStyle::*member)
{
    return {[styles, member] { return double(styles->currentStyle().*member); },
            [styles, member](const double& value) {
                SubtitleStyle s = styles->currentStyle();
                s.*member = qint64(std::llround(value));
                styles->setCurrentStyle(s);
            }};
}

/// A text field as the index of its value in `choices` (-1 for another value).
Binding<int> choiceField(Binding<QString> text, QStringList choices)
{
    return {[text, choices] { return int(choices.indexOf(text.get())); },
            [text, choices](const int& index) {
                // An index outside the list, such as -1 for no selection, leaves the text as it
                // was.
                if (index >= 0 && index < choices.size())
                    text.set(choices[index]);
            }};
}

// Presents an enum as a picker index. Reading casts the value to int, while writing looks the
// index up in the cases table, so the two agree only while the enumerators are numbered from 0 in
// the table's order. An index outside the table is ignored.
template <class E>
Binding<int> caseField(Binding<E> value)
{
    return {[value] { return int(value.get()); },
            [value](const int& index) {
                if (index >= 0 && index < int(EnumTraits<E>::cases.size()))
                    value.set(EnumTraits<E>::cases[size_t(index)].value);
            }};
}

// Picker titles in the order of the cases table, which is what makes a picked position a valid
// index for caseField().
template <class E>
QStringList labels()
{
    QStringList out;
    for (const auto& c : EnumTraits<E>::cases)
        out.append(QString::fromLatin1(c.raw));
    return out;
}

// Puts a fixed-width title before the controls, so the controls of successive rows start at the
// same x. With stretch they share the remaining width; without it they keep their own size and the
// spare room goes to the right.
QWidget* labelledRow(QWidget* parent, const QString& title, std::initializer_list<QWidget*> controls, bool stretch)
{
    auto* w = new QWidget(parent);
    QHBoxLayout* row = Kit::row(w, {}, 8);
    QLabel* l = Kit::label(title, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, w);
    l->setFixedWidth(kLabelWidth);
    row->addWidget(l);
    for (QWidget* c : controls)
        row->addWidget(c, stretch ? 1 : 0);
    if (!stretch)
        row->addStretch(1);
    return w;
}

// Creates a page without a parent and returns its column through layout; the constructor then
// hands the page to a scroll area.
QWidget* tabPage(QVBoxLayout** layout, int spacing)
{
    auto* page = new QWidget;
    *layout = Kit::column(page, {12, 12, 12, 12}, spacing);
    return page;
}

QIcon swatch(const QColor& color)
{
    // 72 by 36 pixels for a 36 by 18 icon. The ratio is set before painting, so the drawing below
    // is in points.
    QPixmap p(QSize(36, 18) * 2);
    p.setDevicePixelRatio(2);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-point inset centres the 1-point outline inside the icon; at the bare edge half of
    // it would be cut off.
    path.addRoundedRect(QRectF(0.5, 0.5, 35, 17), 4, 4);
    painter.fillPath(path, color);
    painter.setPen(QPen(ZODColor::border(), 1));
    painter.drawPath(path);
    return QIcon(p);
}

/// The renderer's picture of `style` on the preview's box, at half its size, as on
/// a 540-line frame.
QImage previewOf(const SubtitleStyle& style, const QString& text)
{
    Effect effect;
    effect.type = SubtitleClips::kSubtitleStyleEffect;
    // Goes through the same record parameters and look conversion that an effect uses, rather than
    // reading the style directly. If no parameters come back, the new effect's own stay in place.
    // The function touches only its arguments, so it can run on the worker as well as on the GUI
    // thread.
    effect.parameters = SubtitleStyleHandler::recordParameters(toJson(style)).value_or(effect.parameters);
    return SubtitlePreviewPicture::render(SubtitleClips::lookOf(effect), text, QSize(kPreviewWidth, kPreviewHeight),
                                          0.5, QColor(0, 0, 0, 204), 8);
}

} // namespace

FloatingPanelLook ORYNSubtitleStyleEditor::look()
{
    return FloatingPanelLook::standard(420, 560, 0);
}

QStringList ORYNSubtitleStyleEditor::fontFamilies()
{
    return {QStringLiteral("Inter"), QStringLiteral("Geist"),       QStringLiteral("Georgia"), QStringLiteral("Impact"),
            QStringLiteral("Arial"), QStringLiteral("Avenir Next"), QStringLiteral("Futura")};
}

// Builds the panel from top to bottom: header, preview, tab bar, pages and apply buttons. The
// store is created in the initialiser list because the tab builders bind controls to it. The first
// sync() comes last, since it uses the pages, the Save button and the name field that the builders
// create.
ORYNSubtitleStyleEditor::ORYNSubtitleStyleEditor(EditorStore* store, UserDefaults& defaults, ApplyStyle onApplyGlobal,
                                                 ApplyStyle onApplyToSelected, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_styles(new SubtitleStyleStore(defaults, this))
    , m_onApplyGlobal(std::move(onApplyGlobal))
    , m_onApplyToSelected(std::move(onApplyToSelected))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
    , m_previewJob(std::make_unique<JobSlot<QImage>>())
{
    setObjectName(QStringLiteral("ORYNSubtitleStyleEditor"));
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet());
    QVBoxLayout* column = Kit::column(this);

    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("captions.bubble.fill"), ZODColor::accent(),
                                  QStringLiteral("Subtitle Style"), &headerRow));
    QPushButton* presets = Kit::plainButton(QStringLiteral("Presets ▾"), 10, ZODColor::accent(), this);
    presets->setObjectName(QStringLiteral("presetsButton"));
    // 4 is the Presets page, the last entry of the tab titles and of the page list below.
    connect(presets, &QPushButton::clicked, this, [this] { setActiveTab(4); });
    headerRow->addWidget(presets);
    column->addWidget(Kit::divider(this));

    auto* previewBox = new QWidget(this);
    QVBoxLayout* previewLayout = Kit::column(previewBox, {12, 8, 12, 8});
    m_preview = new QLabel(previewBox);
    m_preview->setObjectName(QStringLiteral("subtitlePreview"));
    // The same size previewOf() renders for, so the picture fills the label without scaling.
    m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
    previewLayout->addWidget(m_preview, 0, Qt::AlignHCenter);
    column->addWidget(previewBox);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* tabRow = nullptr;
    column->addWidget(Kit::bar(this, {}, 0, &tabRow));
    const QStringList titles{QStringLiteral("Font"), QStringLiteral("BG"), QStringLiteral("Position"),
                             QStringLiteral("Anim"), QStringLiteral("Presets")};
    // A tab's position is the page index it opens, so the titles must stay in the order in which
    // the pages are added below.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QPushButton* tab = Kit::plainButton(titles[i], 9, ZODColor::textSecondary(), this, 8);
        tab->setObjectName(QStringLiteral("tab") + titles[i]);
        connect(tab, &QPushButton::clicked, this, [this, i] { setActiveTab(int(i)); });
        tabRow->addWidget(tab, 1);
        m_tabs.append(tab);
    }
    column->addWidget(Kit::divider(this));

    m_pages = new QStackedWidget(this);
    // A braced list is evaluated from left to right, so the builders run, and fill m_syncs, in tab
    // order.
    for (QWidget* page :
         {buildFontTab(), buildBackgroundTab(), buildPositionTab(), buildAnimationTab(), buildPresetsTab()})
        m_pages->addWidget(Kit::scrollArea(page, this));
    column->addWidget(m_pages, 1);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* actions = nullptr;
    column->addWidget(Kit::bar(this, {12, 12, 12, 12}, 8, &actions));
    QPushButton* selected = Kit::plainButton(QStringLiteral("Apply to Selected"), 10, ZODColor::accent(), this);
    selected->setObjectName(QStringLiteral("applySelectedButton"));
    connect(selected, &QPushButton::clicked, this, [this] {
        // Either callback may be empty, and calling an empty std::function throws.
        if (m_onApplyToSelected)
            m_onApplyToSelected(m_styles->currentStyle());
    });
    actions->addWidget(selected);
    actions->addStretch(1);
    QPushButton* global = Kit::prominentButton(QStringLiteral("Apply Globally"), this);
    global->setObjectName(QStringLiteral("applyGlobalButton"));
    connect(global, &QPushButton::clicked, this, [this] {
        if (m_onApplyGlobal)
            m_onApplyGlobal(m_styles->currentStyle());
    });
    actions->addWidget(global);

    // From here on, store changes ask for a sync; the direct call after it gives the controls
    // their first values.
    m_sync->observe(m_styles, &SubtitleStyleStore::changed);
    sync();
}

// Defaulted here and not in the header, where JobSlot is only forward declared: destroying the
// unique_ptr needs the complete type.
ORYNSubtitleStyleEditor::~ORYNSubtitleStyleEditor() = default;

// A slider bound to one double member, with a readout beside it. Both are refreshed by the closure
// added to m_syncs, so the number follows the store and not the slider itself. It shows one
// decimal and the unit, so 24 with "pt" reads "24.0pt"; an empty unit leaves the bare number.
QWidget* ORYNSubtitleStyleEditor::sliderRow(QWidget* parent, const QString& title, double SubtitleStyle::*member,
                                            double lower, double upper, const QString& unit, const QString& name)
{
    auto* slider = new BoundSlider(field(m_styles, member), lower, upper, parent);
    slider->setObjectName(name);
    slider->setStyleSheet(Kit::accentSliderStyleSheet());
    QLabel* readout = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, parent);
    readout->setObjectName(name + QStringLiteral("Readout"));
    readout->setFixedWidth(40);
    m_syncs.append([this, slider, readout, member, unit] {
        slider->sync();
        readout->setText(QString::asprintf("%.1f", m_styles->currentStyle().*member) + unit);
    });
    return labelledRow(parent, title, {slider, readout}, true);
}

// A button showing the colour of one hex string member; a click opens a colour dialog for it. The
// swatch and the tooltip are redrawn from the store on sync, so a colour that arrives with a
// preset shows up too.
QWidget* ORYNSubtitleStyleEditor::colorRow(QWidget* parent, const QString& title, QString SubtitleStyle::*member,
                                           const QString& name)
{
    auto* well = new QPushButton(parent);
    well->setObjectName(name);
    well->setFlat(true);
    well->setCursor(Qt::PointingHandCursor);
    well->setIconSize(QSize(36, 18));
    Kit::styleFlatButton(well, 0);
    connect(well, &QPushButton::clicked, this, [this, member, title] {
        // Non-modal: the colour panel reports back through its signal.
        auto* dialog = new QColorDialog(SubtitleStyle::colorFromHex(m_styles->currentStyle().*member), this);
        // Each click creates a new dialog, so it has to delete itself when closed or they would
        // pile up as children of the panel.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QColorDialog::ShowAlphaChannel);
        dialog->setWindowTitle(title);
        connect(dialog, &QColorDialog::colorSelected, this, [this, member](const QColor& color) {
            // The style is read again when the colour is accepted, so changes made since the
            // dialog opened are kept. Cancelling does not emit colorSelected and leaves the style
            // alone.
            SubtitleStyle s = m_styles->currentStyle();
            s.*member = SubtitleStyle::toHex(color);
            m_styles->setCurrentStyle(s);
        });
        dialog->open();
    });
    m_syncs.append([this, well, member] {
        well->setIcon(swatch(SubtitleStyle::colorFromHex(m_styles->currentStyle().*member)));
        well->setToolTip(m_styles->currentStyle().*member);
    });
    return labelledRow(parent, title, {well}, false);
}

QWidget* ORYNSubtitleStyleEditor::buildFontTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = tabPage(&layout, 12);
    // The binding and the picker get the same list, so an index means the same family in both. A
    // style whose family is not listed reads as -1.
    auto* family = new BoundMenuPicker(choiceField(field(m_styles, &SubtitleStyle::fontFamily), fontFamilies()),
                                       fontFamilies(), page);
    family->setObjectName(QStringLiteral("fontPicker"));
    family->setFont(ORYNType::systemFont(10));
    Kit::decorate(family);
    layout->addWidget(labelledRow(page, QStringLiteral("Font"), {family}, false));
    const QStringList weights{QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Black")};
    auto* weight =
        new BoundSegmentedPicker(choiceField(field(m_styles, &SubtitleStyle::fontWeight), weights), weights, page);
    weight->setObjectName(QStringLiteral("weightPicker"));
    layout->addWidget(labelledRow(page, QStringLiteral("Weight"), {weight}, false));
    // The pickers are captured as plain pointers, which works because they live as children of the
    // page for as long as the panel does.
    m_syncs.append([family, weight] {
        family->sync();
        weight->sync();
    });
    layout->addWidget(sliderRow(page, QStringLiteral("Size"), &SubtitleStyle::fontSize, 12, 72, QStringLiteral("pt"),
                                QStringLiteral("sizeSlider")));
    layout->addWidget(sliderRow(page, QStringLiteral("Stroke"), &SubtitleStyle::strokeWidth, 0, 8, QStringLiteral("px"),
                                QStringLiteral("strokeSlider")));
    layout->addWidget(
        colorRow(page, QStringLiteral("Text Color"), &SubtitleStyle::fontColor, QStringLiteral("textColorWell")));
    layout->addWidget(
        colorRow(page, QStringLiteral("Stroke Color"), &SubtitleStyle::strokeColor, QStringLiteral("strokeColorWell")));
    // Stored as an integer and limited here to 20 to 80 characters.
    auto* chars = new BoundStepper(countField(m_styles, &SubtitleStyle::maxCharsPerLine), 20, 80, 1, 0, page);
    chars->setObjectName(QStringLiteral("maxCharsStepper"));
    chars->setFixedWidth(64);
    Kit::decorate(chars);
    m_syncs.append([chars] { chars->sync(); });
    layout->addWidget(labelledRow(page, QStringLiteral("Max chars/line"), {chars}, false));
    layout->addStretch(1);
    return page;
}

QWidget* ORYNSubtitleStyleEditor::buildBackgroundTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = tabPage(&layout, 12);
    layout->addWidget(colorRow(page, QStringLiteral("BG Color"), &SubtitleStyle::backgroundColor,
                               QStringLiteral("backgroundColorWell")));
    layout->addWidget(sliderRow(page, QStringLiteral("Opacity"), &SubtitleStyle::backgroundOpacity, 0, 1, {},
                                QStringLiteral("opacitySlider")));
    layout->addWidget(sliderRow(page, QStringLiteral("Corner Radius"), &SubtitleStyle::backgroundCornerRadius, 0, 20,
                                QStringLiteral("px"), QStringLiteral("radiusSlider")));
    layout->addStretch(1);
    return page;
}

QWidget* ORYNSubtitleStyleEditor::buildPositionTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = tabPage(&layout, 12);
    // The titles and the binding both come from the alignment enum's case table, so an added case
    // appears here without further edits.
    auto* align = new BoundSegmentedPicker(caseField(field(m_styles, &SubtitleStyle::alignment)),
                                           labels<SubtitleStyle::SubtitleAlignment>(), page);
    align->setObjectName(QStringLiteral("alignmentPicker"));
    m_syncs.append([align] { align->sync(); });
    layout->addWidget(labelledRow(page, QStringLiteral("Alignment"), {align}, false));
    // This and the margin below have no unit, so their readouts show the number alone.
    layout->addWidget(sliderRow(page, QStringLiteral("Vertical Pos"), &SubtitleStyle::verticalPosition, 0, 1, {},
                                QStringLiteral("verticalSlider")));
    layout->addWidget(sliderRow(page, QStringLiteral("H Margin"), &SubtitleStyle::horizontalMargin, 0, 0.3, {},
                                QStringLiteral("marginSlider")));
    auto* lines = new BoundStepper(countField(m_styles, &SubtitleStyle::maxLines), 1, 4, 1, 0, page);
    lines->setObjectName(QStringLiteral("maxLinesStepper"));
    lines->setFixedWidth(64);
    Kit::decorate(lines);
    m_syncs.append([lines] { lines->sync(); });
    layout->addWidget(labelledRow(page, QStringLiteral("Max Lines"), {lines}, false));
    layout->addStretch(1);
    return page;
}

// Binds the animation kind and its duration. The preview is rendered with animation off, so
// neither shows as motion there; they take effect through the applied style.
QWidget* ORYNSubtitleStyleEditor::buildAnimationTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = tabPage(&layout, 12);
    auto* animation = new BoundMenuPicker(caseField(field(m_styles, &SubtitleStyle::animation)),
                                          labels<SubtitleStyle::SubtitleAnimation>(), page);
    animation->setObjectName(QStringLiteral("animationPicker"));
    animation->setFont(ORYNType::systemFont(10));
    Kit::decorate(animation);
    m_syncs.append([animation] { animation->sync(); });
    layout->addWidget(labelledRow(page, QStringLiteral("Animation"), {animation}, false));
    layout->addWidget(sliderRow(page, QStringLiteral("In/Out Duration"), &SubtitleStyle::animationDuration, 0, 0.5,
                                QStringLiteral("s"), QStringLiteral("durationSlider")));
    layout->addStretch(1);
    return page;
}

QWidget* ORYNSubtitleStyleEditor::buildPresetsTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = tabPage(&layout, 8);
    layout->addWidget(Kit::label(QStringLiteral("Built-in Presets"), 10, ORYNFontWeight::semibold,
                                 ZODColor::textPrimary(), false, page));
    // Stays empty here; rebuildPresets() fills it on the first sync and again when the preset ids
    // change.
    auto* list = new QWidget(page);
    m_presetRows = Kit::column(list, {}, 8);
    layout->addWidget(list);
    layout->addWidget(Kit::divider(page));
    auto* saveRow = new QWidget(page);
    QHBoxLayout* row = Kit::row(saveRow, {}, 8);
    m_presetName = Kit::entryField(QStringLiteral("New preset name…"), ORYNType::systemFont(10), ZODColor::bgLift(),
                                   false, 8, 4, saveRow);
    m_presetName->setObjectName(QStringLiteral("presetNameField"));
    row->addWidget(m_presetName, 1);
    m_save = Kit::plainButton(QStringLiteral("Save"), 10, ZODColor::accent(), saveRow);
    m_save->setObjectName(QStringLiteral("savePresetButton"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString name = m_presetName->text();
        // Save is disabled for an empty name only at the next sync, so the handler checks the text
        // itself.
        if (name.isEmpty())
            return;
        m_styles->saveAsPreset(name);
        // Cleared after saving. This emits textChanged, whose sync then disables Save again.
        m_presetName->clear();
    });
    // Typing does not change the store, so the sync that updates Save's enabled state must be
    // requested here.
    connect(m_presetName, &QLineEdit::textChanged, this, [this] { m_sync->request(); });
    row->addWidget(m_save);
    layout->addWidget(saveRow);
    layout->addStretch(1);
    return page;
}

// Recreates the preset buttons only when the list of ids, order included, differs from the one
// last shown. sync() runs on each style change, and without this test a slider drag would keep
// replacing the buttons.
void ORYNSubtitleStyleEditor::rebuildPresets()
{
    const QList<SubtitlePreset> presets = m_styles->presets();
    QStringList ids;
    for (const SubtitlePreset& p : presets)
        ids.append(p.id);
    if (ids == m_presetIDs)
        return;
    m_presetIDs = ids;
    Kit::clear(m_presetRows);
    for (const SubtitlePreset& p : presets) {
        QPushButton* button = Kit::plainButton(p.name, 10, ZODColor::textPrimary(), nullptr);
        button->setObjectName(QStringLiteral("presetRow"));
        Kit::setSheet(button,
                      Kit::buttonStyle(ZODColor::bgPanel(), ZODColor::textPrimary(), 8, 8, 8)
                          + Kit::lookSheet({Kit::ownTypeSelector(button)}, {.normal = {.alignLeft = true}}));
        // Right-to-left direction places the icon after the name instead of before it.
        button->setLayoutDirection(Qt::RightToLeft);
        button->setIcon(OrynSymbols::pixmap(QStringLiteral("arrow.down.circle"), 10, ZODColor::accent(), 2.0));
        // The click handler outlives this loop and its list, so it keeps its own copy of the id.
        const QString id = p.id;
        connect(button, &QPushButton::clicked, this, [this, id] { m_styles->choosePreset(id); });
        m_presetRows->addWidget(button);
        // Rows can be added while the panel is already on screen, so each is shown explicitly.
        // This follows addWidget, which gives the button its parent; shown before that, it would
        // open as a window of its own.
        button->show();
    }
}

// Starts a render only when the style or the sample text differs from the last request.
// m_previewOf is empty at first and an empty optional equals no value, so the first call draws.
void ORYNSubtitleStyleEditor::drawPreview()
{
    std::pair<SubtitleStyle, QString> wanted{m_styles->currentStyle(), m_styles->previewText()};
    if (m_previewOf == wanted)
        return;
    m_previewOf = wanted;
    // The job owns copies of the style and text and does not touch the store or widgets; only the
    // callback, which shows the result, uses the panel.
    m_previewJob->start([style = wanted.first, text = wanted.second](JobContext&) { return previewOf(style, text); },
                        [this](const QImage& image) { showPreview(image); });
}

void ORYNSubtitleStyleEditor::showPreview(const QImage& image)
{
    // Kept as an image for previewImage(); the label gets a pixmap made from it.
    m_previewImage = image;
    m_preview->setPixmap(QPixmap::fromImage(image));
}

// Takes an index from 0 to 4 and pulls others to the nearest end: 7 opens Presets, -1 opens Font.
// It syncs directly, so the page has changed when the call returns.
void ORYNSubtitleStyleEditor::setActiveTab(int tab)
{
    m_activeTab = std::clamp(tab, 0, 4);
    sync();
}

// Flushes the coalescer, then syncs in any case, so the controls are current even if no request
// was waiting. If the preview is still being rendered, that job is cancelled and the same picture
// is drawn here. m_previewOf can be dereferenced because sync() has just gone through
// drawPreview(), which sets it.
void ORYNSubtitleStyleEditor::syncNow()
{
    m_sync->flush();
    sync();
    if (m_previewJob->isRunning()) {
        m_previewJob->cancel();
        showPreview(previewOf(m_previewOf->first, m_previewOf->second));
    }
}

void ORYNSubtitleStyleEditor::sync()
{
    // A tab's sheet is set only when the active tab moved: each setting restyles it.
    for (qsizetype i = 0; i < m_tabs.size() && m_styledTab != m_activeTab; ++i) {
        const bool active = i == m_activeTab;
        m_tabs[i]->setFont(ORYNType::systemFont(9, active ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        m_tabs[i]->setStyleSheet(
            Kit::buttonStyle(active ? ZODColor::withOpacity(ZODColor::accent(), 0.08) : QColor(Qt::transparent),
                             active ? ZODColor::accent() : ZODColor::textSecondary(), 0, 8, 0));
    }
    // Updated after the loop because the loop's condition reads it: set inside, it would stop the
    // restyling after one tab. It starts at -1, so the first sync styles all the tabs.
    m_styledTab = m_activeTab;
    m_pages->setCurrentIndex(m_activeTab);
    // Refreshes the controls on all pages, hidden ones included, so switching tabs never reveals
    // old values.
    for (const auto& s : m_syncs)
        s();
    rebuildPresets();
    m_save->setEnabled(!m_presetName->text().isEmpty());
    drawPreview();
}

} // namespace oryn
