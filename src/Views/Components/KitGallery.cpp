/*
 * Lays out samples of the kit's widgets in three columns: controls, an inspector and colour tools
 * with floating panels. Everything timed runs on one fake clock that moves only when advanced, so
 * an animation can be stopped at a chosen moment. Settings go to the gallery's own gallery.ini,
 * and the sliders are bound to slots of m_values. Order matters in the constructor: the columns
 * are built first, then the entering panel is presented and the clock moved, and last a slider
 * value is changed and the rows are synced.
 */
#include "Views/Components/KitGallery.h"
#include "Views/Components/PanelKit.h"

#include "Core/Style/InspectorSectionFlags.h"
#include "Core/Style/KitAnimation.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/OrynIcon.h"
#include "Core/Style/PerformanceHUD.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/BetaPill.h"
#include "Theme/ORYNButtonStyles.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynDesktopLook.h"
#include "Theme/OrynIcons.h"
#include "Theme/OrynMarkView.h"
#include "Views/Components/ColorWheels.h"
#include "Views/Components/DraftBadge.h"
#include "Views/Components/FloatingPanelFrame.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNAIResultToast.h"
#include "Views/Components/ORYNAudioMonitorOverlay.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/ORYNInfoRow.h"
#include "Views/Components/ORYNInspectorRow.h"
#include "Views/Components/ORYNKeyframeDiamond.h"
#include "Views/Components/ORYNMetricTile.h"
#include "Views/Components/ORYNPopupLabel.h"
#include "Views/Components/ORYNToolbarButton.h"
#include "Views/Components/ORYNToolbarToggle.h"
#include "Views/Components/ORYNXYRow.h"
#include "Views/Components/PerformanceHUDOverlay.h"
#include "Views/Components/PresetStrips.h"
#include "Views/Components/ScopeViews.h"
#include "Views/Components/SliderRow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryFile>

namespace oryn {

namespace {

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(ORYNType::uiFont(10, ORYNFontWeight::semibold));
    PanelKit::setTextColour(l, ZODColor::textTertiary());
    return l;
}

// Draws every OrynIcon in declaration-independent cells, filling each row from the left before
// starting the next, with the size fixed up front instead of computed from the number of icons.
class IconGrid : public QWidget {
public:
    explicit IconGrid(QWidget* parent)
        : QWidget(parent)
    {
        // 13 columns by 6 rows of 24 pixels give 312 by 144, which is room for 78 icons. A 79th
        // would land at y = 144, below the widget's edge, so the row count has to grow with the
        // enum.
        setFixedSize(13 * 24, 6 * 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        int i = 0;
        for (OrynIcon icon : allCases<OrynIcon>()) {
            // The remainder picks the column and the whole quotient the row: icon 15 gives column
            // 2, row 1, so its cell starts at (48, 24).
            const QRectF cell((i % 13) * 24, (i / 13) * 24, 24, 24);
            OrynSymbols::paint(p, cell, sfSymbolName(icon), 14, ZODColor::iconPrimary());
            ++i;
        }
    }
};

// Builds the content for one floating frame. The body text quotes the z-index passed to
// FloatingPanelLook::standard in makeColourColumn, so the two need changing together.
QWidget* galleryPanel(const QString& title, QWidget* parent)
{
    auto* panel = new Surface(SurfaceStyle{ZODColor::bgPanel(), 12, ZODColor::borderSubtle(), 1}, parent);
    auto* box = vstack(panel, 6, QMargins(14, 12, 14, 12), Qt::AlignTop);
    auto* heading = new QLabel(title, panel);
    heading->setFont(ORYNType::uiFont(12, ORYNFontWeight::semibold));
    PanelKit::setTextColour(heading, ZODColor::textPrimary());
    box->addWidget(heading);
    auto* body = new QLabel(QStringLiteral("Fixed size, painted shadow, z-index 58"), panel);
    body->setWordWrap(true);
    body->setFont(ORYNType::uiFont(10, ORYNFontWeight::regular));
    PanelKit::setTextColour(body, ZODColor::textSecondary());
    box->addWidget(body);
    return panel;
}

} // namespace

// Deleting the direct children is enough, as each takes its own descendants along. findChildren
// returns a separate list, so it stays valid while the children remove themselves from the parent.
// The InspectorSectionFlags object is a QObject but not a widget, so it is not in this list and
// outlives the sections that refer to it.
KitGallery::~KitGallery()
{
    // The widgets hold on to the gallery's clock and HUD, which go before the QWidget
    // base would delete them; delete them first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// The settings path comes from m_settingsDir, so that member must be initialised before
// m_defaults. The clock must exist before the columns are built, because they pass it by reference
// to their widgets.
KitGallery::KitGallery(QWidget* parent)
    : QWidget(parent)
    , m_defaults(std::make_unique<UserDefaults>(m_settingsDir.filePath(QStringLiteral("gallery.ini"))))
    , m_clock(std::make_unique<FakeScheduler>())
{
    OrynDesktopLook::install();
    // A child widget does not paint its palette's Window colour by itself; this flag makes it do
    // so when the gallery is embedded in another window.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ZODColor::bgDeep());
    setPalette(pal);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(14);

    // Building this column advances the clock by 500 ms for the HUD. That happens before the
    // entering panel is presented, so its spring sees only the 60 ms given below.
    grid->addWidget(makeControlsColumn(), 0, 0);
    grid->addWidget(makeInspectorColumn(), 0, 1);
    // Filled in by makeColourColumn through its reference parameter, so it can be used only after
    // that call.
    FloatingPanelFrame* entering = nullptr;
    grid->addWidget(makeColourColumn(entering), 0, 2);
    // Caught 60 ms into the command's spring: smaller and half faded.
    entering->present(true, KitAnimation::panelToggle());
    // The clock is shared, so these 60 ms also pass for the other widgets built on it, not just
    // for the panel.
    m_clock->advance(60);
    m_values[1] = -5; // show the slider bubble in still renders
    // Writing to m_values goes past the rows, so they are told to read their bindings again. The
    // search covers all descendants, which is how it reaches rows nested inside the inspector
    // sections.
    for (auto* row : findChildren<ORYNSliderRow*>())
        row->sync();
}

QWidget* KitGallery::makeControlsColumn()
{
    auto* c1 = new QWidget(this);
    auto* col1 = vstack(c1, 10);
    // A layout made without a widget has no owner until addLayout hands it to the column. The
    // widgets put into it are therefore given c1 as their parent straight away. The other rows in
    // this column follow the same pattern.
    auto* brand = hstack(nullptr, 8);
    auto* mark = new OrynMarkView(c1);
    mark->setFixedSize(36, 36);
    brand->addWidget(mark);
    auto* name = new QLabel(QStringLiteral("ORYN"), c1);
    name->setFont(ORYNType::uiFont(20, ORYNFontWeight::bold));
    PanelKit::setTextColour(name, ZODColor::textPrimary());
    brand->addWidget(name);
    brand->addWidget(new BetaPill(c1));
    brand->addStretch(1);
    col1->addLayout(brand);
    col1->addWidget(caption(QStringLiteral("Buttons"), c1));
    auto* buttons = hstack(nullptr, 8);
    buttons->addWidget(makePrimaryButton(QStringLiteral("Export"), c1));
    buttons->addWidget(makeSecondaryButton(QStringLiteral("Cancel"), c1));
    buttons->addWidget(
        new ORYNStyledButton(ORYNStyledButton::Kind::secondary, QString(), QStringLiteral("gearshape"), c1));
    buttons->addStretch(1);
    col1->addLayout(buttons);
    col1->addWidget(caption(QStringLiteral("Icons"), c1));
    col1->addWidget(new IconGrid(c1));
    col1->addWidget(caption(QStringLiteral("Toolbar"), c1));
    auto* tools = hstack(nullptr, 4);
    tools->addWidget(new ORYNToolbarButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo"), {},
                                           QStringLiteral("Nothing to undo"), false, QStringLiteral("Ctrl+Z"), *m_clock,
                                           c1));
    tools->addWidget(new ORYNToolbarButton(QStringLiteral("square.and.arrow.down"), QStringLiteral("Import"), {},
                                           std::nullopt, true, {}, *m_clock, c1));
    tools->addWidget(new ORYNToolbarButton(QStringLiteral("scissors"), QStringLiteral("Blade"), {}, std::nullopt, false,
                                           QStringLiteral("B"), *m_clock, c1));
    tools->addWidget(new ORYNToolbarToggle(QStringLiteral("square.3.layers.3d"), true, QString(), {}, c1));
    tools->addWidget(new ORYNToolbarToggle(QStringLiteral("info.circle"), false, QString(), {}, c1));
    tools->addStretch(1);
    col1->addLayout(tools);
    col1->addWidget(caption(QStringLiteral("Status"), c1));
    auto* tiles = hstack(nullptr, 8);
    // The two tiles cover opposite cases: a positive change with detail text and an icon, and a
    // negative change with both left out.
    tiles->addWidget(new ORYNMetricTile(QStringLiteral("Retention"), QStringLiteral("64%"),
                                        QStringLiteral("last 7 days"), 0.127, QStringLiteral("gauge.with.needle"),
                                        ZODColor::accent(), c1));
    tiles->addWidget(new ORYNMetricTile(QStringLiteral("Cuts"), QStringLiteral("218"), std::nullopt, -0.05,
                                        std::nullopt, ZODColor::green(), c1));
    auto* meter = new ORYNAudioMonitorOverlay(false, *m_clock, {}, c1);
    tiles->addWidget(meter, 0, Qt::AlignBottom);
    tiles->addStretch(1);
    col1->addLayout(tiles);
    col1->addWidget(new ORYNAIResultToast({true, QStringLiteral("Trim silences"), 4, 1,
                                           QStringLiteral("Trimmed 4 clips; 1 clip was locked and left alone.")},
                                          {}, c1));
    col1->addWidget(new ORYNDraftBadge(QStringLiteral("Tighten the intro"), 3, {}, {}, c1));
    // Kept as a member because the overlay refers to it after this method returns. It is built on
    // the gallery's settings and clock, so both must outlive it.
    m_hud = std::make_unique<PerformanceHUD>(m_defaults.get(), *m_clock, PerformanceHUD::readResidentBytes);
    m_hud->setVisible(true);
    // Time stands still unless it is moved here, so the HUD gets half a second after being made
    // visible and before its overlay is built. The audio meter above shares the clock and gets the
    // same half second.
    m_clock->advance(500);
    auto* hudView = new ORYNPerformanceHUDOverlay(*m_hud, c1);
    hudView->setAnimating(false);
    col1->addWidget(hudView, 0, Qt::AlignLeft);
    col1->addStretch(1);
    return c1;
}

QWidget* KitGallery::makeInspectorColumn()
{
    auto* inspector = new Surface(SurfaceStyle{ZODColor::bgPanel(), 8, ZODColor::borderSubtle(), 1}, this);
    inspector->setFixedWidth(320);
    auto* ic = vstack(inspector, 0, QMargins(0, 8, 0, 8));
    // A separate flags object on the gallery's own settings, passed explicitly because the shorter
    // section constructor would use the shared one. Both sections below use it under different
    // keys.
    auto* flags = new InspectorSectionFlags(m_defaults.get(), this);
    auto* audio = new ORYNInspectorSection(QStringLiteral("Volume & Pan"), *flags, inspector);
    // The section has already read its flag while being constructed, so this write reaches it
    // afterwards through the changed signal and its coalesced sync.
    flags->setExpanded(audio->storageKey(), true);
    ORYNSliderRowOptions ticks;
    ticks.showTicks = true;
    ticks.defaultValue = 0;
    // The slot numbers do not follow the order of the rows: volume uses slot 1, pan slot 0 and
    // temperature slot 3. The constructor writes -5 to slot 1 expecting the volume row, whose
    // range of -96 to 12 contains it.
    audio->body()->addWidget(new ORYNSliderRow(QStringLiteral("Volume (dB)"), Binding<double>::to(m_values[1]), -96, 12,
                                               ticks, *m_clock, audio));
    audio->body()->addWidget(
        new ORYNSliderRow(QStringLiteral("Pan"), Binding<double>::to(m_values[0]), -100, 100, ticks, *m_clock, audio));
    ORYNSliderRowOptions temp;
    temp.gradient = QList<QColor>{QColor(90, 140, 255), Qt::white, QColor(255, 170, 60)};
    audio->body()->addWidget(new ORYNSliderRow(QStringLiteral("Temperature"), Binding<double>::to(m_values[3]), -3, 3,
                                               temp, *m_clock, audio));
    audio->body()->addWidget(new ORYNAudioPresetStrip({}, audio));
    ic->addWidget(audio);
    auto* video = new ORYNInspectorSection(QStringLiteral("Transform"), *flags, inspector);
    flags->setExpanded(video->storageKey(), true);
    auto* opacity = hstack(nullptr, 4);
    auto* opacityBox = new QWidget;
    opacity->setContentsMargins(0, 0, 0, 0);
    // Once the layout is set on the box, widgets added to it become the box's children, which is
    // why the slider and the diamond are created without a parent.
    opacityBox->setLayout(opacity);
    opacity->addWidget(new ORYNInlineSlider(Binding<double>::to(m_values[2]), 0, 100, true));
    opacity->addWidget(new ORYNKeyframeDiamond(true, 3, {}));
    video->body()->addWidget(new ORYNInspectorRow(QStringLiteral("Opacity"), opacityBox, video));
    video->body()->addWidget(new ORYNXYRow(QStringLiteral("Position"), Binding<double>::to(m_values[4]),
                                           Binding<double>::to(m_values[5]), video));
    video->body()->addWidget(
        new ORYNInspectorRow(QStringLiteral("Blend"), new ORYNPopupLabel(QStringLiteral("Normal")), video));
    video->body()->addWidget(new ORYNCheckRow(QStringLiteral("Stabilise"), Binding<bool>::to(m_flag), video));
    video->body()->addWidget(new ORYNInfoRow(QStringLiteral("Codec"), QStringLiteral("H.264 · 1920×1080"), video));
    ic->addWidget(video);
    // Shows the plain form of the header: not collapsible and without a binding, so it creates no
    // chevron and a click changes nothing.
    ic->addWidget(
        new ORYNInspectorSectionHeader(QStringLiteral("Smart finishing"), false, std::nullopt, nullptr, inspector));
    ic->addWidget(PanelKit::divider(ZODColor::borderSubtle(), inspector, Qt::Horizontal));
    ic->addWidget(new ORYNColorGradePresetStrip({}, inspector));
    ic->addStretch(1);
    return inspector;
}

// Hands the second frame back through the parameter without presenting it. The caller starts its
// animation once all columns exist, so no earlier clock movement counts towards it.
QWidget* KitGallery::makeColourColumn(FloatingPanelFrame*& entering)
{
    auto* c3 = new QWidget(this);
    auto* col3 = vstack(c3, 10);
    col3->addWidget(caption(QStringLiteral("Colour"), c3));
    auto* wheels = new ORYNColorWheelsSection({}, std::nullopt, c3);
    wheels->toggleScopes();
    col3->addWidget(wheels);
    col3->addWidget(caption(QStringLiteral("Floating panels"), c3));
    auto* panels = hstack(nullptr, 28, QMargins(8, 4, 8, 24));
    auto* resting = new FloatingPanelFrame(galleryPanel(QStringLiteral("In place"), c3),
                                           FloatingPanelLook::standard(200, 120, 58), *m_clock, c3);
    // Presented without an animation argument, unlike the entering frame, to show the settled look
    // beside the one in motion.
    resting->present(true);
    panels->addWidget(resting);
    entering = new FloatingPanelFrame(galleryPanel(QStringLiteral("Entering"), c3),
                                      FloatingPanelLook::standard(200, 120, 58), *m_clock, c3);
    panels->addWidget(entering);
    panels->addStretch(1);
    col3->addLayout(panels);
    col3->addStretch(1);
    return c3;
}

} // namespace oryn
