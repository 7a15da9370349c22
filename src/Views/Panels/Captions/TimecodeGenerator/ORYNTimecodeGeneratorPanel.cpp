/*
 * Builds the timecode overlay panel and keeps its controls in step with a TimecodeGeneratorStore
 * that the panel owns. A user's edit goes through editConfig() into that store, whose changed
 * signal asks the coalescer for a sync(); sync() then reads the configuration back into the
 * controls. Changes to the editor's project, timeline or clip selection lead to the same sync(),
 * because the frame rate decides whether drop-frame can be used. The Apply button hands a copy of
 * the configuration to the callback given at construction.
 */
#include "Views/Panels/Captions/TimecodeGenerator/ORYNTimecodeGeneratorPanel.h"

#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Captions/TimecodeGeneratorStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kValueBoxWidth = 32;

// The labels follow the order of allCases, so a picker's index is also the index of its mode in
// that list. Both mode pickers convert between the two this way.
QStringList modeLabels()
{
    QStringList labels;
    for (const TimecodeDisplayMode m : allCases<TimecodeDisplayMode>())
        labels.append(rawValue(m));
    return labels;
}

// Returns a widget without a parent; the layout it is added to adopts it. The layout set here must
// stay a QVBoxLayout, because the section builders cast to that type without a check.
QWidget* section(const QString& title, const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Kit::label(title, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, w));
    return w;
}

// Adding the control to the row's layout makes it a child of the row, so hiding the returned
// widget hides label and control together.
QWidget* labelled(QWidget* parent, const QString& title, QWidget* control, double labelSize = 10)
{
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(Kit::label(title, labelSize, ORYNFontWeight::regular, ZODColor::textSecondary(), false, w));
    layout->addWidget(control, 1);
    return w;
}

// The last space-separated word of a position's name: "Top Left" reads "Left".
QString cellLabel(TimecodePosition p)
{
    // A name without a space comes back whole: split() then gives a list of one, so constLast()
    // has an element to return.
    return rawValue(p).split(QLatin1Char(' ')).constLast();
}

} // namespace

// The same 360 by 460 as in the panel's registry declaration; a new size has to be entered in both
// places.
FloatingPanelLook ORYNTimecodeGeneratorPanel::look()
{
    return FloatingPanelLook::standard(360, 460, 58);
}

// The store may be null: the panel then takes no editor signals and falls back to a fixed frame
// rate. The coalescer's callback runs sync(), which uses the controls without null checks, so they
// must all be built before a sync can run.
ORYNTimecodeGeneratorPanel::ORYNTimecodeGeneratorPanel(EditorStore* store, ApplyTimecode onApplyTimecode,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_tc(new TimecodeGeneratorStore(this))
    , m_onApplyTimecode(std::move(onApplyTimecode))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("ORYNTimecodeGeneratorPanel"));
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        Kit::header(QStringLiteral("clock.badge.checkmark"), QStringLiteral("Timecode Burn-in"), nullptr, this));
    column->addWidget(Kit::divider(this));

    auto* banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("previewBanner"));
    banner->setFixedHeight(40);
    // The alpha is 0.8 * 255 = 204, a mostly opaque black.
    Kit::fill(banner, QColor(0, 0, 0, int(0.8 * 255)));
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(8, 0, 8, 0);
    m_preview = Kit::label({}, 14, ORYNFontWeight::bold, ZODColor::textPrimary(), true, banner);
    m_preview->setObjectName(QStringLiteral("previewText"));
    m_preview->setAlignment(Qt::AlignCenter);
    bannerLayout->addWidget(m_preview);
    column->addWidget(banner);
    column->addWidget(Kit::divider(this));

    // Created without a parent, as it is handed to the scroll area below. The three section
    // builders also fill m_syncs, in the order they are called.
    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(12, 12, 12, 12);
    sections->setSpacing(12);
    sections->addWidget(buildModeSection());
    sections->addWidget(buildPositionSection());
    sections->addWidget(buildStyleSection());
    sections->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("applyBar"));
    Kit::fill(bar, ZODColor::bgPanel());
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 12, 12, 12);
    barLayout->addStretch(1);
    m_applyButton = Kit::prominentButton(QStringLiteral("Apply Timecode"), bar);
    m_applyButton->setObjectName(QStringLiteral("applyTimecodeButton"));
    connect(m_applyButton, &QAbstractButton::clicked, this, &ORYNTimecodeGeneratorPanel::apply);
    barLayout->addWidget(m_applyButton);
    column->addWidget(bar);

    // The signals are connected before the first sync(), because that call may clear drop-frame
    // and return early, counting on the changed signal to bring the next one.
    m_sync->observe(m_tc, &TimecodeGeneratorStore::changed);
    if (m_store) {
        m_sync->observe(m_store.data(), &EditorStore::projectChanged);
        m_sync->observe(m_store.data(), &EditorStore::selectedTimelineIDChanged);
        m_sync->observe(m_store.data(), &EditorStore::selectedClipIDsChanged);
        m_sync->observe(m_store.data(), &EditorStore::timelineChanged);
    }
    // Called directly rather than requested, so the controls hold real values as soon as the
    // constructor returns.
    sync();
}

ORYNTimecodeGeneratorPanel::~ORYNTimecodeGeneratorPanel() = default;

// Changes a copy and stores it whole, so a change that touches several fields still makes a single
// setConfig() call. The preview is refreshed only after the store has the new configuration, and
// only if the caller asks for it.
void ORYNTimecodeGeneratorPanel::editConfig(const std::function<void(TimecodeOverlayConfig&)>& change,
                                            bool refreshPreview)
{
    TimecodeOverlayConfig c = m_tc->config();
    change(c);
    m_tc->setConfig(c);
    if (refreshPreview)
        m_tc->updatePreview();
}

// The configuration's own rate wins, then the current timeline's, then 30. For example, with no
// override and a 29.97 timeline the rate tested is 29.97 and the toggle is offered; without a
// timeline it is 30, which has no drop-frame.
bool ORYNTimecodeGeneratorPanel::dropFrameOffered() const
{
    const auto timeline = m_store ? m_store->currentTimeline() : std::nullopt;
    const TimecodeOverlayConfig& c = m_tc->config();
    const double fps = c.frameRateOverride.value_or(timeline ? timeline->frameRate : 30.0);
    return RationalFrameRate::fromFramesPerSecond(fps).supportsDropFrame();
}

// Builds the mode controls. Those that need nothing but a plain refresh add themselves to m_syncs;
// the custom text, the secondary picker and the drop-frame toggle are kept as members, because
// sync() applies conditions to them.
QWidget* ORYNTimecodeGeneratorPanel::buildModeSection()
{
    QWidget* s = section(QStringLiteral("Display Mode"), QStringLiteral("modeSection"));
    auto* layout = static_cast<QVBoxLayout*>(s->layout());

    auto* primary = new BoundMenuPicker(
        {[this] { return int(allCases<TimecodeDisplayMode>().indexOf(m_tc->config().primaryMode)); },
         [this](const int& index) {
             // value() returns a default-constructed mode for an index outside the list, where
             // operator[] would be undefined.
             editConfig(
                 [index](TimecodeOverlayConfig& c) { c.primaryMode = allCases<TimecodeDisplayMode>().value(index); },
                 true);
         }},
        modeLabels(), s);
    primary->setObjectName(QStringLiteral("primaryPicker"));
    Kit::decorate(primary);
    m_syncs.append([primary] { primary->sync(); });
    layout->addWidget(labelled(s, QStringLiteral("Primary"), primary));

    m_customText = new QLineEdit(s);
    m_customText->setObjectName(QStringLiteral("customTextField"));
    m_customText->setPlaceholderText(QStringLiteral("Custom text…"));
    // textEdited fires for the user's typing but not for setText(), so the refresh in sync() can't
    // come back here as an edit.
    connect(m_customText, &QLineEdit::textEdited, this, [this](const QString& text) {
        editConfig([text](TimecodeOverlayConfig& c) { c.customText = text; }, false);
    });
    layout->addWidget(m_customText);

    auto* showSecondary = new BoundToggle(
        {[this] { return m_tc->config().showSecondary; },
         [this](const bool& on) { editConfig([on](TimecodeOverlayConfig& c) { c.showSecondary = on; }, true); }},
        QStringLiteral("Show Secondary Timecode"), s);
    showSecondary->setObjectName(QStringLiteral("showSecondaryToggle"));
    m_syncs.append([showSecondary] { showSecondary->sync(); });
    layout->addWidget(showSecondary);

    // Until an entry is chosen nothing is stored; the picker then reads "Source Timecode".
    m_secondaryPicker = new QComboBox(s);
    m_secondaryPicker->setObjectName(QStringLiteral("secondaryPicker"));
    m_secondaryPicker->addItems(modeLabels());
    Kit::decorate(m_secondaryPicker);
    // activated fires on a user's choice even if the entry is the one already shown. That lets the
    // user store the source mode while the picker merely displays it as the fallback.
    connect(m_secondaryPicker, &QComboBox::activated, this, [this](int index) {
        editConfig(
            [index](TimecodeOverlayConfig& c) { c.secondaryMode = allCases<TimecodeDisplayMode>().value(index); },
            true);
    });
    m_secondaryRow = labelled(s, QStringLiteral("Secondary"), m_secondaryPicker);
    layout->addWidget(m_secondaryRow);

    // Left out of m_syncs on purpose: sync() must first check whether the rate allows drop-frame,
    // and only then refresh this toggle.
    m_dropFrame = new BoundToggle(
        {[this] { return m_tc->config().dropFrame; },
         [this](const bool& on) { editConfig([on](TimecodeOverlayConfig& c) { c.dropFrame = on; }, false); }},
        QStringLiteral("Drop Frame"), s);
    m_dropFrame->setObjectName(QStringLiteral("dropFrameToggle"));
    layout->addWidget(m_dropFrame);
    return s;
}

// Builds one button per position, three to a row in the order of allCases. The cells carry no
// state of their own; sync() colours the current one.
QWidget* ORYNTimecodeGeneratorPanel::buildPositionSection()
{
    QWidget* s = section(QStringLiteral("Position"), QStringLiteral("positionSection"));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    const QList<TimecodePosition> positions = allCases<TimecodePosition>();
    for (int i = 0; i < positions.size(); ++i) {
        const TimecodePosition p = positions[i];
        auto* cell = new QPushButton(cellLabel(p), s);
        // Spaces are dropped from the object name, so "Top Left" gives positionCell_TopLeft.
        cell->setObjectName(QStringLiteral("positionCell_") + rawValue(p).remove(QLatin1Char(' ')));
        cell->setFlat(true);
        cell->setCursor(Qt::PointingHandCursor);
        cell->setFont(ORYNType::systemFont(8));
        cell->setMinimumWidth(10);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(cell, &QAbstractButton::clicked, this,
                [this, p] { editConfig([p](TimecodeOverlayConfig& c) { c.position = p; }, false); });
        // The list keeps the order of allCases, since sync() matches cell i with position i.
        m_positionCells.append(cell);
        // Index 4, for instance, lands in row 4 / 3 = 1 and column 4 % 3 = 1, the middle of the
        // second row.
        grid->addWidget(cell, i / 3, i % 3);
    }
    // Equal stretch shares spare width evenly among the columns, whatever the length of their
    // labels.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    static_cast<QVBoxLayout*>(s->layout())->addLayout(grid);
    return s;
}

QWidget* ORYNTimecodeGeneratorPanel::buildStyleSection()
{
    QWidget* s = section(QStringLiteral("Style"), QStringLiteral("styleSection"));
    auto* layout = static_cast<QVBoxLayout*>(s->layout());

    // Builds a title, slider and readout in one row and registers their refresh. The readout is
    // named after the slider, as in fontSizeSliderValue.
    const auto sliderRow = [this, s](const QString& title, Binding<double> value, double lower, double upper,
                                     std::function<QString(double)> text, const QString& name) {
        auto* w = new QWidget(s);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(Kit::label(title, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, w));
        auto* slider = new BoundSlider(value, lower, upper, w);
        slider->setObjectName(name);
        slider->setStyleSheet(Kit::accentSliderStyleSheet());
        row->addWidget(slider, 1);
        QLabel* readout = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::accent(), true, w);
        readout->setObjectName(name + QStringLiteral("Value"));
        // A fixed width keeps the slider from changing length as the number gains or loses digits.
        readout->setFixedWidth(kValueBoxWidth);
        readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(readout);
        // Everything is captured by value, because this refresh runs long after the helper and its
        // arguments are gone. The readout is written from the stored value, not from the slider's
        // position.
        m_syncs.append([slider, readout, value, text] {
            slider->sync();
            readout->setText(text(value.get()));
        });
        return w;
    };

    // The readout rounds to whole points while the store keeps the exact value: 24.4 is shown as
    // "24pt".
    layout->addWidget(sliderRow(
        QStringLiteral("Font Size"),
        {[this] { return m_tc->config().fontSize; },
         [this](const double& v) { editConfig([v](TimecodeOverlayConfig& c) { c.fontSize = v; }, false); }},
        16, 96, [](double v) { return QString::asprintf("%.0fpt", v); }, QStringLiteral("fontSizeSlider")));

    auto* box = new BoundToggle(
        {[this] { return m_tc->config().hasBackground; },
         [this](const bool& on) { editConfig([on](TimecodeOverlayConfig& c) { c.hasBackground = on; }, false); }},
        QStringLiteral("Background Box"), s);
    box->setObjectName(QStringLiteral("backgroundToggle"));
    m_syncs.append([box] { box->sync(); });
    layout->addWidget(box);

    // Opacity is stored from 0 to 1 and shown as a percentage, so 0.75 reads "75%". The row is
    // kept as a member because sync() hides it when the background box is off.
    m_opacityRow = sliderRow(
        QStringLiteral("BG Opacity"),
        {[this] { return m_tc->config().backgroundOpacity; },
         [this](const double& v) { editConfig([v](TimecodeOverlayConfig& c) { c.backgroundOpacity = v; }, false); }},
        0, 1, [](double v) { return QString::asprintf("%.0f%%", v * 100); }, QStringLiteral("opacitySlider"));
    layout->addWidget(m_opacityRow);

    auto* outline = new BoundToggle(
        {[this] { return m_tc->config().hasOutline; },
         [this](const bool& on) { editConfig([on](TimecodeOverlayConfig& c) { c.hasOutline = on; }, false); }},
        QStringLiteral("Outline"), s);
    outline->setObjectName(QStringLiteral("outlineToggle"));
    m_syncs.append([outline] { outline->sync(); });
    layout->addWidget(outline);
    return s;
}

// Hands the configuration to the callback, with the applying flag raised around the call. A second
// call made while the first is still running returns at once, so one click can't apply twice.
void ORYNTimecodeGeneratorPanel::apply()
{
    if (m_tc->isApplying())
        return;
    m_tc->setApplying(true);
    // A copy, so the callback's argument stays the same even if the store changes during the call.
    const TimecodeOverlayConfig config = m_tc->config();
    if (m_onApplyTimecode)
        m_onApplyTimecode(config);
    m_tc->setApplying(false);
}

// The preview's font size depends on the panel's width, so a resize needs a sync too. It is
// requested, not run, so that a drag with many resize events can share one refresh.
void ORYNTimecodeGeneratorPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sync->request();
}

void ORYNTimecodeGeneratorPanel::syncNow()
{
    m_sync->flush();
}

// Brings each control in line with the store. It can be repeated at will: apart from clearing an
// impossible drop-frame setting, it writes nothing back.
void ORYNTimecodeGeneratorPanel::sync()
{
    const TimecodeOverlayConfig& c = m_tc->config();
    // The banner keeps the whole preview in view: long texts get a smaller face.
    QFont face = ORYNType::systemFont(14, ORYNFontWeight::bold, true);
    // The 16 is the banner's left and right margin of 8 each: a width of 360 leaves 344. The floor
    // of 40 keeps the room positive while the panel is very narrow.
    const int room = std::max(40, width() - 16);
    // Shrinks one pixel at a time and stops at 9, so a very long text can still be wider than the
    // room.
    while (face.pixelSize() > 9 && QFontMetrics(face).horizontalAdvance(m_tc->previewText()) > room)
        face.setPixelSize(face.pixelSize() - 1);
    m_preview->setFont(face);
    m_preview->setText(m_tc->previewText());
    for (const auto& syncControl : m_syncs)
        syncControl();

    m_customText->setVisible(c.primaryMode == TimecodeDisplayMode::custom);
    // While the field has focus its text is left alone, as setText() would move the cursor to the
    // end during typing. The comparison avoids a pointless reset.
    if (!m_customText->hasFocus() && m_customText->text() != c.customText) {
        const QSignalBlocker block(m_customText);
        m_customText->setText(c.customText);
    }
    m_secondaryRow->setVisible(c.showSecondary);
    {
        // An unset secondary mode is displayed as the source mode without being stored. The
        // blocker keeps the picker's index signals quiet, since this is not a user's choice.
        const QSignalBlocker block(m_secondaryPicker);
        m_secondaryPicker->setCurrentIndex(
            int(allCases<TimecodeDisplayMode>().indexOf(c.secondaryMode.value_or(TimecodeDisplayMode::source))));
    }
    const bool dropOffered = dropFrameOffered();
    // Reached, for example, when the timeline changes from 29.97 to 25 fps with drop-frame on. The
    // next sync finds the flag cleared, so it passes this test and does the steps below; the early
    // return can't loop.
    if (!dropOffered && c.dropFrame) {
        // Counting drop-frame at a rate that has none would be wrong; clear it.
        editConfig([](TimecodeOverlayConfig& config) { config.dropFrame = false; }, false);
        return; // the change schedules another sync
    }
    m_dropFrame->sync();
    m_dropFrame->setEnabled(dropOffered);
    m_dropFrame->setToolTip(dropOffered ? QString() : QStringLiteral("Drop frame exists only at 29.97 and 59.94 fps."));

    // Must be the same list the cells were built from, since the two are paired by index.
    const QList<TimecodePosition> positions = allCases<TimecodePosition>();
    for (int i = 0; i < m_positionCells.size(); ++i) {
        const bool current = positions[i] == c.position;
        PanelKit::styleLook(
            m_positionCells[i],
            {.normal = {.text = PanelKit::SheetColour::hex(current ? QColor(Qt::black) : ZODColor::textSecondary()),
                        .fill = PanelKit::SheetColour::hex(current ? ZODColor::accent() : ZODColor::bgPanel()),
                        .edge = PanelKit::SheetEdge::nothing(),
                        .radius = 4,
                        .padding = {4, 0}}});
    }
    // Hiding the row leaves the stored opacity untouched, so it shows the same value when the
    // background is switched on again.
    m_opacityRow->setVisible(c.hasBackground);
    m_applyButton->setText(m_tc->isApplying() ? QStringLiteral("Applying…") : QStringLiteral("Apply Timecode"));
    m_applyButton->setEnabled(!m_tc->isApplying());
}

} // namespace oryn
