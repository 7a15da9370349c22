/*
 * Builds a column of depth-of-field controls once, in the constructor, and afterwards only
 * refreshes them from the panel's AIPortraitBlurStore. A change made in a control goes through
 * edit(), which writes a whole new config to the store; the coalescer observes the store's changed
 * signal and runs sync(), which copies the store's state back into the widgets. The settings live
 * in the store alone, so a control without a sync() step would stop following them. The build
 * methods must all have run before the first sync(), because it uses the widgets they create
 * without null checks.
 */
#include "Views/Panels/AI/PortraitBlur/ORYNAIPortraitBlurPanel.h"

#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/ClipVision/ClipVisionKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace oryn {

namespace Kit = PanelKit;
namespace Vision = ClipVisionKit;

namespace {

// Paired by position with allCases<DOFStyle>(): buildStyleTiles() takes entry i for style i.
// Adding or reordering styles means changing this list in the same way.
constexpr std::array<const char*, 6> kStyleSymbols{"person.crop.circle", "camera.aperture", "building.2",
                                                   "arrow.up.to.line",   "circle.dashed",   "pencil.tip"};

/// A style's tile label: its text up to the first " (".
QString tileLabel(DOFStyle style)
{
    const QString text = rawValue(style);
    // The space is part of the match, so no trailing blank is left: "Soft (wide)" would become
    // "Soft". A text without " (" is used whole.
    const qsizetype cut = text.indexOf(QStringLiteral(" ("));
    return cut < 0 ? text : text.left(cut);
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

QString pixels(double v)
{
    // Only the shown text is rounded: 12.6 reads "13px" while the config keeps 12.6.
    return QString::asprintf("%.0fpx", v);
}

/// One titled group of the settings, its lines in a column of their own.
QWidget* dofSection(QVBoxLayout* stack, QWidget* content, QVBoxLayout** lines)
{
    // Callers get two things back: the box, to be the parent of their controls, and through lines
    // the column those controls are added to.
    auto* box = new QWidget(content);
    *lines = Kit::column(box, {}, 8);
    stack->addWidget(box);
    return box;
}

} // namespace

// The jobs and requests arguments are only passed on to the store. The store is created before any
// control, since the getters and setters given to the controls read it through m_dofStore.
ORYNAIPortraitBlurPanel::ORYNAIPortraitBlurPanel(EditorStore& store, Apply onApplyDOF, JobRegistry* jobs,
                                                 std::shared_ptr<const VisionRequests> requests, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onApply(std::move(onApplyDOF))
    , m_dofStore(new AIPortraitBlurStore(jobs, std::move(requests), this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("aiPortraitBlurPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 540));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildStyleTiles(column);
    column->addWidget(Kit::divider(this));

    // The four settings sections share one scrolling page, while the header, the style tiles and
    // the apply bar stay in view around it.
    auto* content = new QWidget(this);
    QVBoxLayout* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    buildDepthSection(stack, content);
    buildBlurSection(stack, content);
    buildBokehSection(stack, content);
    buildAdvancedSection(stack, content);
    // Takes up spare height below the last section, so that the sections stay together at the top
    // of a tall panel.
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    // The parts of the work bar are kept in members because sync() shows, fills and disables them
    // separately while an apply runs.
    const Vision::WorkBar foot = Vision::workBar(QStringLiteral("Apply DOF Blur"), QStringLiteral("applyButton"), this);
    m_applying = foot.working;
    m_applyProgress = foot.progress;
    m_applyText = foot.text;
    m_apply = foot.action;
    connect(m_apply, &QPushButton::clicked, this, &ORYNAIPortraitBlurPanel::applyBlur);
    column->addWidget(foot.bar);

    m_sync->observe(m_dofStore, &AIPortraitBlurStore::changed);
    // Fills the controls for the first time without waiting for a change signal. It has to come
    // after all the build calls.
    sync();
}

void ORYNAIPortraitBlurPanel::buildHeader(QVBoxLayout* column)
{
    // The header hands its row back through head, so the button and the spinner can be added to
    // it.
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("camera.aperture"), ZODColor::aiPurple(),
                                  QStringLiteral("AI Portrait Blur"), &head));
    m_estimate = Kit::plainButton(QStringLiteral("Estimate Depth"), 10, ZODColor::aiPurple(), this);
    m_estimate->setObjectName(QStringLiteral("estimateButton"));
    connect(m_estimate, &QPushButton::clicked, this, &ORYNAIPortraitBlurPanel::estimateDepth);
    head->addWidget(m_estimate);
    m_spinner = Vision::progress(ZODColor::aiPurple(), this);
    // An empty range makes QProgressBar show a busy indicator with no percentage; the measured
    // progress is in the depth section.
    m_spinner->setRange(0, 0);
    m_spinner->setFixedWidth(24);
    head->addWidget(m_spinner);
}

void ORYNAIPortraitBlurPanel::buildStyleTiles(QVBoxLayout* column)
{
    QHBoxLayout* tiles = nullptr;
    column->addWidget(Vision::chipStrip(this, &tiles));
    // Tile i stands for style i. sync() asks for the same list again and relies on that order to
    // find the chosen tile.
    const QList<DOFStyle> styles = allCases<DOFStyle>();
    for (qsizetype i = 0; i < styles.size(); ++i) {
        const DOFStyle style = styles[i];
        auto* tile = new QToolButton(this);
        tile->setText(tileLabel(style));
        // The symbol's name is stored on the tile because the icon's colour depends on the
        // selection, so sync() has to draw it anew.
        tile->setProperty("symbol", QString::fromLatin1(kStyleSymbols[size_t(i)]));
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setFont(ORYNType::systemFont(8, ORYNFontWeight::regular, false));
        tile->setIconSize(QSize(12, 12));
        tile->setCursor(Qt::PointingHandCursor);
        tile->setFocusPolicy(Qt::NoFocus);
        // The style is captured by value, as the loop variable is gone by the time the tile is
        // clicked.
        connect(tile, &QToolButton::clicked, this, [this, style] { edit([style](DOFConfig& c) { c.style = style; }); });
        tiles->addWidget(tile);
        m_styles.append(tile);
    }
    tiles->addStretch(1);
}

// Serves each numeric setting through a pointer to its config field, so the getter and setter need
// no code per setting. The returned row lets a caller show or hide the whole line, as is done for
// the refocus duration.
QWidget* ORYNAIPortraitBlurPanel::addSlider(QWidget* box, QVBoxLayout* lines, const QString& label,
                                            double DOFConfig::*field, double lower, double upper,
                                            std::function<QString(const DOFConfig&)> text, const char* name)
{
    // The setter's inner lambda may capture v by reference because edit() runs it before
    // returning. The getter reads the config anew at each call and never holds on to an old copy.
    const Vision::SliderLine line =
        Vision::sliderLine(label,
                           {[this, field] { return m_dofStore->config().*field; },
                            [this, field](const double& v) { edit([&](DOFConfig& c) { c.*field = v; }); }},
                           lower, upper, ZODColor::aiPurple(), ZODColor::aiPurple(), box, 84);
    // The name becomes two object names: "focusDepth" gives "focusDepthSlider" and
    // "focusDepthValue".
    line.slider->setObjectName(QString::fromLatin1(name) + QStringLiteral("Slider"));
    line.value->setObjectName(QString::fromLatin1(name) + QStringLiteral("Value"));
    lines->addWidget(line.row);
    // Registers the line for sync(), which moves the slider and rewrites its text. A line left out
    // would keep its first text when the config changes.
    m_rows.append({line.slider, line.value, std::move(text)});
    return line.row;
}

// The on/off counterpart of addSlider(), using a pointer to a bool field. The toggle joins
// m_toggles so that sync() refreshes it along with the others.
void ORYNAIPortraitBlurPanel::addToggle(QWidget* box, QVBoxLayout* lines, const QString& label, bool DOFConfig::*field,
                                        const char* name)
{
    auto* check = new BoundToggle({[this, field] { return m_dofStore->config().*field; },
                                   [this, field](const bool& on) { edit([&](DOFConfig& c) { c.*field = on; }); }},
                                  label, box);
    check->setObjectName(QString::fromLatin1(name));
    check->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular, false));
    lines->addWidget(check);
    m_toggles.append(check);
}

void ORYNAIPortraitBlurPanel::buildDepthSection(QVBoxLayout* stack, QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    QWidget* depth = dofSection(stack, content, &lines);
    QHBoxLayout* depthHead = Kit::row(nullptr, {}, 8);
    depthHead->addWidget(sectionTitle(QStringLiteral("Depth Map"), depth));
    depthHead->addStretch(1);
    m_depthMark = new SymbolView(QStringLiteral("checkmark.circle.fill"), 10, ZODColor::green(), depth);
    depthHead->addWidget(m_depthMark);
    m_layers = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, depth);
    m_layers->setObjectName(QStringLiteral("layerCount"));
    depthHead->addWidget(m_layers);
    lines->addLayout(depthHead);
    // The bar and its text share a container, so sync() can show or hide both with one call.
    m_estimating = new QWidget(depth);
    QVBoxLayout* estimating = Kit::column(m_estimating, {}, 4);
    m_depthProgress = Vision::progress(ZODColor::aiPurple(), m_estimating);
    m_depthProgress->setObjectName(QStringLiteral("depthProgress"));
    estimating->addWidget(m_depthProgress);
    m_depthText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_estimating);
    m_depthText->setObjectName(QStringLiteral("depthText"));
    estimating->addWidget(m_depthText);
    lines->addWidget(m_estimating);
    // Takes turns with the progress lines and the check mark: sync() shows it only when no
    // estimate exists and none is running.
    m_hint = Kit::label(QStringLiteral("Estimate depth to enable accurate subject isolation. Without it, simple radial "
                                       "blur is used."),
                        8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, depth);
    m_hint->setObjectName(QStringLiteral("depthHint"));
    m_hint->setWordWrap(true);
    lines->addWidget(m_hint);
    addSlider(
        depth, lines, QStringLiteral("Focus Depth"), &DOFConfig::focusPlaneDepth, 0, 1,
        [](const DOFConfig& c) { return Vision::percent(c.focusPlaneDepth); }, "focusDepth");
    // The slider starts at 0.05, so it cannot set a focus range of zero.
    addSlider(
        depth, lines, QStringLiteral("Focus Range"), &DOFConfig::focusRange, 0.05, 0.8,
        [](const DOFConfig& c) { return Vision::percent(c.focusRange); }, "focusRange");
}

// The object names follow the labels rather than the fields: blurRadius is edited by
// "backgroundSlider" and frontBlurRadius by "foregroundSlider".
void ORYNAIPortraitBlurPanel::buildBlurSection(QVBoxLayout* stack, QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    QWidget* blur = dofSection(stack, content, &lines);
    lines->addWidget(sectionTitle(QStringLiteral("Blur"), blur));
    addSlider(
        blur, lines, QStringLiteral("Background"), &DOFConfig::blurRadius, 0, 80,
        [](const DOFConfig& c) { return pixels(c.blurRadius); }, "background");
    addSlider(
        blur, lines, QStringLiteral("Foreground"), &DOFConfig::frontBlurRadius, 0, 40,
        [](const DOFConfig& c) { return pixels(c.frontBlurRadius); }, "foreground");
    addSlider(
        blur, lines, QStringLiteral("Edge Feather"), &DOFConfig::edgeFeather, 0, 40,
        [](const DOFConfig& c) { return pixels(c.edgeFeather); }, "edgeFeather");
}

void ORYNAIPortraitBlurPanel::buildBokehSection(QVBoxLayout* stack, QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    QWidget* bokeh = dofSection(stack, content, &lines);
    lines->addWidget(sectionTitle(QStringLiteral("Bokeh"), bokeh));
    QHBoxLayout* shapeRow = Kit::row(nullptr, {}, 8);
    shapeRow->addWidget(
        Kit::label(QStringLiteral("Shape"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, bokeh));
    // The config stores the shape as text while the picker works with an index, so both directions
    // go through bokehShapes(). A shape that is not in the list reads as -1.
    m_shape = new BoundMenuPicker(
        {[this] { return int(AIPortraitBlurStore::bokehShapes().indexOf(m_dofStore->config().bokehShape)); },
         [this](const int& i) {
             // An index outside the list, -1 included, is ignored and leaves the config as it was.
             const QStringList& shapes = AIPortraitBlurStore::bokehShapes();
             if (i >= 0 && i < shapes.size())
                 edit([&](DOFConfig& c) { c.bokehShape = shapes[i]; });
         }},
        AIPortraitBlurStore::bokehShapes(), bokeh);
    m_shape->setObjectName(QStringLiteral("shapePicker"));
    shapeRow->addWidget(m_shape);
    shapeRow->addStretch(1);
    lines->addLayout(shapeRow);
    addToggle(bokeh, lines, QStringLiteral("Bokeh Highlights"), &DOFConfig::bokehHighlights, "bokehHighlights");
    addToggle(bokeh, lines, QStringLiteral("Chromatic Aberration"), &DOFConfig::chromaticAberration,
              "chromaticAberration");
}

void ORYNAIPortraitBlurPanel::buildAdvancedSection(QVBoxLayout* stack, QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    QWidget* advanced = dofSection(stack, content, &lines);
    lines->addWidget(sectionTitle(QStringLiteral("Advanced"), advanced));
    addToggle(advanced, lines, QStringLiteral("AI Subject Refinement"), &DOFConfig::subjectRefine, "subjectRefine");
    addToggle(advanced, lines, QStringLiteral("Animate Refocus"), &DOFConfig::animateRefocus, "animateRefocus");
    // The row is kept because sync() shows it only while "Animate Refocus" is on.
    m_refocusRow = addSlider(
        advanced, lines, QStringLiteral("Refocus Duration"), &DOFConfig::refocusDurationSeconds, 0.3, 5.0,
        [](const DOFConfig& c) { return QString::asprintf("%.1fs", c.refocusDurationSeconds); }, "refocusDuration");
}

ORYNAIPortraitBlurPanel::~ORYNAIPortraitBlurPanel() = default;

void ORYNAIPortraitBlurPanel::hideEvent(QHideEvent* event)
{
    // Runs on each hide event, whether or not an estimate is in progress. Qt also sends one when
    // the window system hides the window, for example on minimising.
    m_dofStore->cancel();
    QWidget::hideEvent(event);
}

// The one path by which the controls change settings. It alters a copy and hands the whole config
// back, so moving "Background" to 30 sets blurRadius and carries the other fields over. The change
// runs before this returns, which is why callers can capture locals by reference.
void ORYNAIPortraitBlurPanel::edit(const std::function<void(DOFConfig&)>& change)
{
    DOFConfig c = m_dofStore->config();
    change(c);
    m_dofStore->setConfig(c);
}

void ORYNAIPortraitBlurPanel::estimateDepth()
{
    // Guards direct calls to this public method too, which the disabled button does not cover.
    if (m_dofStore->isEstimatingDepth())
        return;
    const std::optional<SelectedClipMedia> media = SelectedClipMedia::of(m_store);
    // With no media for a selected clip the store is still called, with an empty optional, and the
    // outcome is left to it.
    m_dofStore->estimateDepth(media ? std::optional<MediaAsset>(media->asset) : std::nullopt);
}

void ORYNAIPortraitBlurPanel::applyBlur()
{
    // The callback is handed to the store instead of being called here, so the store decides when
    // it runs.
    m_dofStore->apply(m_onApply);
}

void ORYNAIPortraitBlurPanel::syncNow()
{
    // The direct sync() after the flush brings the widgets up to date on return even when no
    // update was waiting.
    m_sync->flush();
    sync();
}

// Rewrites every state-dependent widget from the store instead of tracking what changed, so it can
// be run at any time and any number of times once the panel is built.
void ORYNAIPortraitBlurPanel::sync()
{
    const AIPortraitBlurStore& s = *m_dofStore;
    const DOFConfig& c = s.config();
    m_estimate->setText(s.depthEstimated() ? QStringLiteral("Re-estimate") : QStringLiteral("Estimate Depth"));
    Kit::styleLook(m_estimate,
                   {.normal = {.text = s.depthEstimated() ? ZODColor::textSecondary() : ZODColor::aiPurple(),
                               .fill = Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge::nothing(),
                               .padding = {0, 2}},
                    .disabled = Kit::SheetBox{.text = ZODColor::textDisabled()}});
    m_estimate->setEnabled(!s.isEstimatingDepth());
    m_spinner->setVisible(s.isEstimatingDepth());
    const QList<DOFStyle> styles = allCases<DOFStyle>();
    for (qsizetype i = 0; i < m_styles.size(); ++i) {
        const bool chosen = styles[i] == c.style;
        // One colour serves both text and icon, so they stay alike when the selection moves.
        const QColor fore = chosen ? QColor(Qt::black) : ZODColor::textSecondary();
        Kit::styleLook(m_styles[i],
                       {.normal = {.text = fore,
                                   .fill = chosen ? ZODColor::aiPurple() : ZODColor::bgPanel(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .radius = 8,
                                   .padding = {6, 8}}});
        // The colour is drawn into the pixmap, so restyling the tile would not recolour its icon.
        m_styles[i]->setIcon(QIcon(OrynSymbols::pixmap(m_styles[i]->property("symbol").toString(), 12, fore, 2.0)));
        m_styles[i]->setProperty("chosen", chosen);
    }
    m_depthMark->setVisible(s.depthEstimated());
    m_layers->setVisible(s.depthEstimated());
    m_layers->setText(CountText::of(s.depthLayers(), u"depth layer"));
    m_estimating->setVisible(s.isEstimatingDepth());
    // Progress is a fraction and the bar takes whole thousandths, cut off rather than rounded:
    // 0.4567 sets 456.
    m_depthProgress->setValue(int(s.depthProgress() * 1000));
    m_depthText->setText(QStringLiteral("Estimating depth\u2026 ") + Vision::percent(s.depthProgress()));
    m_hint->setVisible(!s.isEstimatingDepth() && !s.depthEstimated());
    for (const DOFSliderRow& row : m_rows) {
        row.slider->sync();
        // The text is made from the config, not from the slider's position, so it shows the stored
        // value.
        row.value->setText(row.text(c));
    }
    // Hiding the row leaves refocusDurationSeconds untouched, so the duration is still there when
    // the toggle goes back on.
    m_refocusRow->setVisible(c.animateRefocus);
    m_shape->sync();
    for (BoundToggle* t : m_toggles)
        t->sync();
    m_applying->setVisible(s.isApplying());
    m_applyProgress->setValue(int(s.applyProgress() * 1000));
    m_applyText->setText(QStringLiteral("Rendering depth-of-field\u2026 ") + Vision::percent(s.applyProgress()));
    // Disabled while an apply runs, so the button cannot start a second one on top of it.
    m_apply->setEnabled(!s.isApplying());
}

} // namespace oryn
