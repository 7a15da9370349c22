/*
 * Shows and edits the state of an AIRelightStore. Chips, plus buttons, light rows and sliders
 * write straight to the store and do not update other widgets themselves. The store's changed
 * signal goes to the SyncCoalescer, whose callback is sync(), and sync() reads the store back into
 * the widgets. Light rows are rebuilt from there only when the set of lights differs from what is
 * shown. Depth analysis and applying also run through the store, which receives the selected
 * clip's asset for the first and the apply callback for the second.
 */
#include "Views/Panels/AI/Relight/ORYNAIRelightPanel.h"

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
#include "Views/Panels/AI/Relight/RelightCanvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;
namespace Vision = ClipVisionKit;

namespace {

// The title is empty, so the tinted symbol is all the button shows; callers that need a name for
// it set a tooltip or object name.
QPushButton* iconButton(const QString& symbol, const QColor& color, QWidget* parent)
{
    QPushButton* button = Kit::plainButton(QString(), 9, color, parent);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 9, color, 2.0)));
    button->setIconSize(QSize(9, 9));
    return button;
}

} // namespace

// The store must exist before any section is built, since the canvas takes a reference to it. The
// order of the build calls is the order of the sections on screen.
ORYNAIRelightPanel::ORYNAIRelightPanel(EditorStore& store, Apply onApplyRelight, JobRegistry* jobs,
                                       std::shared_ptr<const VisionRequests> requests, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onApply(std::move(onApplyRelight))
    , m_relightStore(new AIRelightStore(jobs, std::move(requests), this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("aiRelightPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 540));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildPresetChips(column);
    column->addWidget(Kit::divider(this));

    m_canvas = new RelightCanvas(*m_relightStore, this);
    column->addWidget(m_canvas);
    column->addWidget(Kit::divider(this));

    buildLightList(column);
    column->addWidget(Kit::divider(this));

    buildGlobalSliders(column);
    column->addWidget(Kit::divider(this));

    buildApplyBar(column);

    // Observed only after every section exists, because sync() uses the widget pointers without
    // null checks. The direct call then fills in the starting state.
    m_sync->observe(m_relightStore, &AIRelightStore::changed);
    sync();
}

void ORYNAIRelightPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("lightbulb.max.fill"), ZODColor::yellow(),
                                  QStringLiteral("AI Relight"), &head));
    m_analyze = Kit::plainButton(QStringLiteral("Analyze Depth"), 10, ZODColor::yellow(), this);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNAIRelightPanel::analyzeDepth);
    head->addWidget(m_analyze);
    m_spinner = Vision::progress(ZODColor::yellow(), this);
    // An empty range puts a QProgressBar in its busy state, without a percentage. The measured
    // analysis progress appears in the apply bar instead.
    m_spinner->setRange(0, 0);
    m_spinner->setFixedWidth(24);
    head->addWidget(m_spinner);
}

void ORYNAIRelightPanel::buildPresetChips(QVBoxLayout* column)
{
    QHBoxLayout* chips = nullptr;
    column->addWidget(Vision::chipStrip(this, &chips));
    for (const RelightPreset preset : allCases<RelightPreset>()) {
        QPushButton* chip = Vision::chip(rawValue(preset), 9, this);
        Vision::setChipColors(chip, ZODColor::textSecondary(), ZODColor::bgPanel());
        connect(chip, &QPushButton::clicked, this, [this, preset] { m_relightStore->applyPreset(preset); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
}

// The heading and its plus buttons are built once, one button per light type. The light rows get a
// container of their own, so rebuildLights() can empty it without touching the heading or the
// stretch that keeps the rows at the top.
void ORYNAIRelightPanel::buildLightList(QVBoxLayout* column)
{
    auto* lights = new QWidget(this);
    QVBoxLayout* lightColumn = Kit::column(lights, QMargins(0, 0, 0, 8), 4);
    QHBoxLayout* lightHead = Kit::row(nullptr, QMargins(12, 8, 12, 0), 8);
    lightHead->addWidget(
        Kit::label(QStringLiteral("Lights"), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, lights));
    lightHead->addStretch(1);
    for (const LightSource::LightType type : allCases<LightSource::LightType>()) {
        QPushButton* add = iconButton(QStringLiteral("plus"), ZODColor::accent(), lights);
        // Spaces are dropped from the object name: a raw value of "Rim Light" would give
        // "addRimLight". The tooltip keeps the raw value.
        add->setObjectName(QStringLiteral("add") + rawValue(type).remove(QLatin1Char(' ')));
        add->setToolTip(rawValue(type));
        connect(add, &QPushButton::clicked, this, [this, type] { m_relightStore->addLight(type); });
        lightHead->addWidget(add);
    }
    lightColumn->addLayout(lightHead);
    auto* rows = new QWidget(lights);
    m_lightRows = Kit::column(rows, {}, 4);
    lightColumn->addWidget(rows);
    lightColumn->addStretch(1);
    column->addWidget(lights, 1);
}

// Each slider gets a getter and a setter on the store, so the panel holds no copy of the levels.
// The labels beside them change only in sync(). Fill runs to 1, but the ambient slider's full
// travel is 0.5.
void ORYNAIRelightPanel::buildGlobalSliders(QVBoxLayout* column)
{
    auto* global = new QWidget(this);
    QVBoxLayout* globalColumn = Kit::column(global, QMargins(12, 12, 12, 12), 8);
    const Vision::SliderLine fill = Vision::sliderLine(
        QStringLiteral("Fill Ratio"),
        {[this] { return m_relightStore->fillRatio(); }, [this](const double& v) { m_relightStore->setFillRatio(v); }},
        0, 1, ZODColor::accent(), ZODColor::accent(), global, 56);
    const Vision::SliderLine ambient =
        Vision::sliderLine(QStringLiteral("Ambient"),
                           {[this] { return m_relightStore->ambientLevel(); },
                            [this](const double& v) { m_relightStore->setAmbientLevel(v); }},
                           0, 0.5, ZODColor::textSecondary(), ZODColor::textSecond(), global, 56);
    m_fill = fill.slider;
    m_fillValue = fill.value;
    m_fillValue->setObjectName(QStringLiteral("fillValue"));
    m_ambient = ambient.slider;
    m_ambientValue = ambient.value;
    m_ambientValue->setObjectName(QStringLiteral("ambientValue"));
    globalColumn->addWidget(fill.row);
    globalColumn->addWidget(ambient.row);
    column->addWidget(global);
}

// The hint, status line and both progress bars are all created here; sync() decides which of them
// are visible, so a new one needs a visibility rule there too.
void ORYNAIRelightPanel::buildApplyBar(QVBoxLayout* column)
{
    auto* bar = new QWidget(this);
    Kit::fill(bar, ZODColor::bgPanel());
    QVBoxLayout* barColumn = Kit::column(bar, QMargins(12, 12, 12, 12), 8);
    m_hint = new QWidget(bar);
    m_hint->setObjectName(QStringLiteral("depthHint"));
    QHBoxLayout* hint = Kit::row(m_hint, {}, 8);
    hint->addWidget(new SymbolView(QStringLiteral("info.circle"), 10, ZODColor::yellow(), m_hint));
    hint->addWidget(Kit::label(QStringLiteral("Analyze depth first for best results."), 9, ORYNFontWeight::regular,
                               ZODColor::textSecondary(), false, m_hint),
                    1);
    barColumn->addWidget(m_hint);
    m_status = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, bar);
    m_status->setObjectName(QStringLiteral("statusText"));
    barColumn->addWidget(m_status);
    m_analysisProgress = Vision::progress(ZODColor::yellow(), bar);
    m_analysisProgress->setObjectName(QStringLiteral("analysisProgress"));
    barColumn->addWidget(m_analysisProgress);
    m_applyProgress = Vision::progress(ZODColor::yellow(), bar);
    barColumn->addWidget(m_applyProgress);
    QHBoxLayout* actions = Kit::row(nullptr);
    actions->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Relight"), bar);
    Kit::setProminentTint(m_apply, ZODColor::yellow());
    // Dark text reads better on the yellow.
    Kit::addLook(m_apply, {.normal = {.text = Kit::SheetColour::black()}});
    m_apply->setObjectName(QStringLiteral("applyButton"));
    connect(m_apply, &QPushButton::clicked, this, &ORYNAIRelightPanel::applyRelight);
    actions->addWidget(m_apply);
    barColumn->addLayout(actions);
    column->addWidget(bar);
}

ORYNAIRelightPanel::~ORYNAIRelightPanel() = default;

// Qt also sends hide events when the window system hides a window, for example on minimising, so
// work can be cancelled without the panel being closed.
void ORYNAIRelightPanel::hideEvent(QHideEvent* event)
{
    m_relightStore->cancel();
    QWidget::hideEvent(event);
}

// The guard is needed besides the disabled button, because this method is public and the button is
// disabled only at the next sync(). With no selected clip media the store is still called, with an
// empty optional, and deals with that case itself.
void ORYNAIRelightPanel::analyzeDepth()
{
    if (m_relightStore->isAnalyzing())
        return;
    const std::optional<SelectedClipMedia> media = SelectedClipMedia::of(m_store);
    m_relightStore->analyzeDepth(media ? std::optional<MediaAsset>(media->asset) : std::nullopt);
}

// The lights and levels live in the store, so only the callback is passed. Progress comes back
// through the store's state, read in sync().
void ORYNAIRelightPanel::applyRelight()
{
    m_relightStore->apply(m_onApply);
}

// A pass that is already queued is dealt with first; the direct call then brings the widgets up to
// date even if none was queued.
void ORYNAIRelightPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Rows are compared by id and name, in order. Changing an intensity from 0.5 to 0.8 leaves the
// list equal, so the slider being dragged survives; adding, removing, renaming or reordering a
// light rebuilds every row. Any other value shown in a row must therefore be refreshed by sync().
void ORYNAIRelightPanel::rebuildLights()
{
    QStringList shown;
    for (const LightSource& l : m_relightStore->lights())
        shown.append(l.id + l.name);
    if (shown == m_shownLights)
        return;
    m_shownLights = shown;
    // The rows and their records go together, because m_rows holds plain pointers to the widgets
    // in this layout.
    Kit::clear(m_lightRows);
    m_rows.clear();
    QWidget* owner = m_lightRows->parentWidget();
    for (const LightSource& light : m_relightStore->lights()) {
        const QString id = light.id;
        // Looks the light up by id on each call, since the list can change after the row is built
        // and a kept pointer or index could go stale. For a removed light it gives null, which the
        // getters turn into false or 0.0.
        const auto find = [this, id]() -> const LightSource* {
            for (const LightSource& l : m_relightStore->lights())
                if (l.id == id)
                    return &l;
            return nullptr;
        };
        auto* line = new QWidget(owner);
        line->setObjectName(QStringLiteral("lightRow"));
        QHBoxLayout* row = Kit::row(line, QMargins(12, 0, 12, 0), 8);
        LightRowWidgets w;
        w.id = id;
        w.enabled = new BoundToggle({[find] { return find() && find()->isEnabled; },
                                     [this, id](const bool& on) { m_relightStore->setLightEnabled(id, on); }},
                                    QString(), line);
        w.enabled->setObjectName(QStringLiteral("lightEnabled"));
        row->addWidget(w.enabled);
        w.dot = new QWidget(line);
        w.dot->setFixedSize(8, 8);
        // This is a bare QWidget with no paint code, so Qt is asked to draw its styled background;
        // sync() supplies the colour.
        w.dot->setAttribute(Qt::WA_StyledBackground);
        row->addWidget(w.dot);
        QLabel* name = Kit::label(light.name, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line);
        name->setFixedWidth(70);
        row->addWidget(name);
        w.temperature = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::teal(), false, line);
        w.temperature->setObjectName(QStringLiteral("lightTemperature"));
        w.temperature->setFixedWidth(34);
        row->addWidget(w.temperature);
        w.intensity = new BoundSlider({[find] { return find() ? find()->intensity : 0.0; },
                                       [this, id](const double& v) { m_relightStore->setLightIntensity(id, v); }},
                                      0, 2, line);
        w.intensity->setObjectName(QStringLiteral("lightIntensity"));
        w.intensity->setStyleSheet(Vision::sliderStyle(ZODColor::yellow()));
        row->addWidget(w.intensity, 1);
        QPushButton* remove = iconButton(QStringLiteral("minus"), ZODColor::withOpacity(ZODColor::red(), 0.5), line);
        remove->setObjectName(QStringLiteral("removeLight"));
        // Only the store is changed here. The row itself goes when sync() next finds a different
        // list of lights.
        connect(remove, &QPushButton::clicked, this, [this, id] { m_relightStore->removeLight(id); });
        row->addWidget(remove);
        m_lightRows->addWidget(line);
        m_rows.append(w);
    }
}

// Copies state in one direction, from store to widgets. The rows are brought in line first, so the
// loop below works on current widgets.
void ORYNAIRelightPanel::sync()
{
    const AIRelightStore& s = *m_relightStore;
    m_analyze->setEnabled(!s.isAnalyzing());
    m_spinner->setVisible(s.isAnalyzing());
    rebuildLights();
    for (const LightRowWidgets& w : m_rows) {
        // Matched by id rather than position; a row whose light is gone is left as it is.
        const auto it =
            std::find_if(s.lights().cbegin(), s.lights().cend(), [&](const LightSource& l) { return l.id == w.id; });
        if (it == s.lights().cend())
            continue;
        w.enabled->sync();
        w.intensity->sync();
        // Intensity can reach 2 on the slider, but opacity stops at 1: a light at 0.5 gets a half
        // transparent dot, one at 1.5 a solid one. Radius 4 makes the 8 pixel square a circle.
        Kit::styleRoundedBackground(w.dot,
                                    ZODColor::withOpacity(ZODColor::yellow(), std::clamp(it->intensity, 0.0, 1.0)), 4);
        w.temperature->setText(QString::asprintf("%.0fK", it->temperature));
        // The limit is exclusive: 3200 shows in orange, while exactly 4000 is already teal.
        Kit::setTextColour(w.temperature, it->temperature < 4000 ? ZODColor::orange() : ZODColor::teal());
    }
    m_fill->sync();
    m_fillValue->setText(Vision::percent(s.fillRatio()));
    m_ambient->sync();
    m_ambientValue->setText(Vision::percent(s.ambientLevel()));
    m_hint->setVisible(!s.depthEstimated() && !s.isAnalyzing());
    m_status->setVisible(!s.isAnalyzing() && !s.statusMessage().isEmpty());
    m_status->setText(s.statusMessage());
    // Once depth is estimated, the layer count takes the place of the store's message, so the line
    // is shown even when that message is empty.
    if (s.depthEstimated())
        m_status->setText(CountText::of(s.depthLayers(), u"depth layer"));
    m_status->setVisible(!s.isAnalyzing() && (s.depthEstimated() || !s.statusMessage().isEmpty()));
    m_analysisProgress->setVisible(s.isAnalyzing());
    // The bars are fed in thousandths, so a progress of 0.25 becomes 250.
    m_analysisProgress->setValue(int(s.analysisProgress() * 1000));
    m_applyProgress->setVisible(s.isApplying());
    m_applyProgress->setValue(int(s.applyProgress() * 1000));
    m_apply->setEnabled(!s.isApplying());
    // The canvas draws from the same store and needs an explicit repaint to follow changes made
    // elsewhere in the panel.
    m_canvas->update();
}

} // namespace oryn
