/*
 * Builds the sky replacement panel around a SkyReplacementStore that the panel creates. Buttons,
 * tiles, sliders and the toggle write to the store, its changed signal goes through m_sync, and
 * sync() then brings the widgets in line with it. The work has two stages: "Detect Sky" comes
 * first, and the presets and blend controls stay hidden until the store reports a sky. The build
 * methods must all have run before the first sync(), which uses their widgets without null checks.
 */
#include "Views/Panels/Video/SkyReplacement/ORYNSkyReplacementPanel.h"

#include "Core/Store/Looks/SkyReplacementStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Panels/Video/SkyReplacement/SkyPresetTile.h"
#include "Views/Panels/Video/VideoLookRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The range of 1000 gives steps of a tenth of a percent. Callers multiply a fraction by 1000, so
// 0.425 sets the bar to 425.
QProgressBar* bar(QWidget* parent)
{
    auto* b = new QProgressBar(parent);
    b->setRange(0, 1000);
    b->setTextVisible(false);
    b->setFixedHeight(4);
    Kit::styleProgressBar(b, ZODColor::bgLift(), ZODColor::aiPurple());
    return b;
}

// Takes a fraction, not a percentage, and rounds to the nearest whole number: 0.426 gives "43%".
QString percent(double fraction)
{
    return QString::number(std::lround(fraction * 100)) + QLatin1Char('%');
}

} // namespace

// The clip comes in as a function and not as a value, so it can be asked for at the moment of
// detection. The store is a child of the panel, so the chosen preset and the detection result go
// when the panel does.
ORYNSkyReplacementPanel::ORYNSkyReplacementPanel(JobRegistry& jobs,
                                                 std::function<std::optional<ClipAnalysisSource>()> clip,
                                                 ApplySky onApplySky, QWidget* parent)
    : QWidget(parent)
    , m_store(new SkyReplacementStore(jobs, this))
    , m_clip(std::move(clip))
    , m_onApplySky(std::move(onApplySky))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("skyReplacementPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 520));
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildDetectionStatus());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildDetectedSections());
    // Holds the apply bar at the bottom, also while the detected sections above are hidden and
    // take no space.
    column->addStretch(1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildApplyBar());

    m_sync->observe(m_store, &SkyReplacementStore::changed);
    // Nothing has signalled a change yet, so this call sets the opening state, including which
    // parts are hidden.
    sync();
}

QWidget* ORYNSkyReplacementPanel::buildHeader()
{
    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::header(this, QStringLiteral("cloud.sun.fill"), ZODColor::aiPurple(),
                                  QStringLiteral("Sky Replacement"), &head);
    m_detect = Kit::plainButton(QStringLiteral("Detect Sky"), 10, ZODColor::aiPurple(), header);
    m_detect->setObjectName(QStringLiteral("detectButton"));
    // The clip is looked up at each click. A missing function and a function that finds no clip
    // both reach detect() as an empty optional.
    connect(m_detect, &QPushButton::clicked, this, [this] { m_store->detect(m_clip ? m_clip() : std::nullopt); });
    head->addWidget(m_detect);
    // A fixed text in place of a moving spinner; sync() shows it only during detection.
    m_spinner = Kit::label(QStringLiteral("…"), 10, ORYNFontWeight::semibold, ZODColor::aiPurple(), false, header);
    head->addWidget(m_spinner);
    return header;
}

QWidget* ORYNSkyReplacementPanel::buildDetectionStatus()
{
    auto* detection = new QWidget(this);
    auto* detectionColumn = new QVBoxLayout(detection);
    detectionColumn->setContentsMargins(12, 12, 12, 12);
    detectionColumn->setSpacing(8);
    auto* statusRow = new QHBoxLayout;
    m_statusSymbol = new SymbolView(QStringLiteral("circle.dashed"), 10, ZODColor::textSecondary(), detection);
    statusRow->addWidget(m_statusSymbol);
    m_statusText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, detection);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    statusRow->addWidget(m_statusText);
    statusRow->addStretch(1);
    m_confidence = Kit::label({}, 9, ORYNFontWeight::regular, Kit::systemGreen(), false, detection);
    m_confidence->setObjectName(QStringLiteral("confidenceText"));
    statusRow->addWidget(m_confidence);
    detectionColumn->addLayout(statusRow);
    m_message = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, detection);
    m_message->setObjectName(QStringLiteral("detectionMessage"));
    // Wrapping lets a long message grow downwards and not widen the panel.
    m_message->setWordWrap(true);
    detectionColumn->addWidget(m_message);
    m_detectBar = bar(detection);
    detectionColumn->addWidget(m_detectBar);
    return detection;
}

// Presets and blend controls, once a sky is known.
QWidget* ORYNSkyReplacementPanel::buildDetectedSections()
{
    // Has to be set first, because the two builders called below use m_detected as the parent of
    // their widgets.
    m_detected = new QWidget(this);
    auto* detectedColumn = new QVBoxLayout(m_detected);
    detectedColumn->setContentsMargins(0, 0, 0, 0);
    detectedColumn->setSpacing(0);
    detectedColumn->addWidget(buildPresetGrid());
    detectedColumn->addWidget(Kit::divider(m_detected));
    detectedColumn->addWidget(buildBlendControls());
    return m_detected;
}

// The presets, a row of tiles per category.
QScrollArea* ORYNSkyReplacementPanel::buildPresetGrid()
{
    auto* gridContent = new QWidget(m_detected);
    auto* rows = new QVBoxLayout(gridContent);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(8);
    for (const auto& c : EnumTraits<SkyPreset::SkyCategory>::cases) {
        const QList<SkyPreset> presets = m_store->presets(c.value);
        // A category without presets gets neither a heading nor an empty row.
        if (presets.isEmpty())
            continue;
        // The text is passed with its length, so the conversion does not depend on a closing null
        // character.
        QLabel* heading = Kit::label(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())), 9,
                                     ORYNFontWeight::semibold, ZODColor::textSecondary(), false, gridContent);
        heading->setContentsMargins(12, 0, 0, 0);
        rows->addWidget(heading);
        // Kept for categoryHeadings(), which reads the titles back from the labels.
        m_headings.append(heading);
        auto* tiles = new QHBoxLayout;
        tiles->setContentsMargins(12, 0, 12, 0);
        tiles->setSpacing(8);
        for (const SkyPreset& p : presets) {
            auto* tile = new SkyPresetTile(p, gridContent);
            // The preset is captured by value, because the list it comes from lives only for this
            // turn of the loop.
            connect(tile, &QAbstractButton::clicked, this, [this, p] { m_store->setSelectedPreset(p); });
            tiles->addWidget(tile);
            m_tiles.append(tile);
        }
        // Takes the rest of the row, so a category with few tiles keeps them at the left.
        tiles->addStretch(1);
        rows->addLayout(tiles);
    }
    QScrollArea* grid = Kit::scrollArea(gridContent, m_detected);
    // Further rows scroll inside this height and don't push the blend controls down.
    grid->setMaximumHeight(200);
    return grid;
}

QWidget* ORYNSkyReplacementPanel::buildBlendControls()
{
    auto* blend = new QWidget(m_detected);
    auto* blendColumn = new QVBoxLayout(blend);
    blendColumn->setContentsMargins(12, 12, 12, 12);
    blendColumn->setSpacing(8);
    // Adds one line of label, slider and percentage, and records the slider and the value for
    // sync(). The outer lambda may capture by reference because it is called only within this
    // method; get and set are copied into the inner ones, which outlive it.
    const auto slider = [&](const QString& label, const QColor& tint, std::function<double()> get,
                            std::function<void(double)> set) {
        auto* line = new QHBoxLayout;
        line->addWidget(Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, blend));
        // The slider runs from 0 to 1, the same scale percent() expects.
        auto* s = new BoundSlider({get, [set](const double& v) { set(v); }}, 0, 1, blend);
        s->setStyleSheet(VideoLookRows::sliderStyle(tint));
        line->addWidget(s, 1);
        QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, tint, true, blend);
        // A fixed width keeps the slider from changing length as the text goes from "5%" to
        // "100%".
        value->setFixedWidth(32);
        line->addWidget(value);
        blendColumn->addLayout(line);
        m_sliders.append(s);
        // The label is stored with the function that makes its text, so sync() can refresh the
        // values in one loop without knowing which setting each belongs to.
        m_values.append({value, [get] { return percent(get()); }});
    };
    slider(
        QStringLiteral("Edge Blend"), ZODColor::aiPurple(), [this] { return m_store->edgeBlend(); },
        [this](double v) { m_store->setEdgeBlend(v); });
    slider(
        QStringLiteral("Light Match"), ZODColor::orange(), [this] { return m_store->lightingMatch(); },
        [this](double v) { m_store->setLightingMatch(v); });
    slider(
        QStringLiteral("Reflection"), ZODColor::teal(), [this] { return m_store->reflectionStrength(); },
        [this](double v) { m_store->setReflectionStrength(v); });
    m_depth = new BoundToggle(
        {[this] { return m_store->depthFade(); }, [this](const bool& on) { m_store->setDepthFade(on); }},
        QStringLiteral("Depth Fade"), blend);
    blendColumn->addWidget(m_depth);
    return blend;
}

QWidget* ORYNSkyReplacementPanel::buildApplyBar()
{
    auto* apply = new QWidget(this);
    Kit::fill(apply, ZODColor::bgPanel());
    auto* applyColumn = new QVBoxLayout(apply);
    applyColumn->setContentsMargins(12, 12, 12, 12);
    applyColumn->setSpacing(8);
    // Groups the bar and its text, so both appear and vanish together.
    m_replacing = new QWidget(apply);
    auto* replacing = new QVBoxLayout(m_replacing);
    replacing->setContentsMargins(0, 0, 0, 0);
    m_replaceBar = bar(m_replacing);
    replacing->addWidget(m_replaceBar);
    m_replaceText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_replacing);
    replacing->addWidget(m_replaceText);
    applyColumn->addWidget(m_replacing);
    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch(1);
    m_replace = Kit::prominentButton(QStringLiteral("Replace Sky"), apply);
    m_replace->setObjectName(QStringLiteral("replaceButton"));
    Kit::setProminentTint(m_replace, ZODColor::aiPurple());
    // The apply runs at the next turn of the event loop, as a task would.
    connect(m_replace, &QPushButton::clicked, this, [this] {
        // With the panel as context, Qt drops the queued call if the panel is destroyed before its
        // turn comes.
        QMetaObject::invokeMethod(
            this, [this] { m_store->replace(m_onApplySky); }, Qt::QueuedConnection);
    });
    applyRow->addWidget(m_replace);
    applyColumn->addLayout(applyRow);
    return apply;
}

ORYNSkyReplacementPanel::~ORYNSkyReplacementPanel() = default;

// Lists the headings in the order shown, so a category without presets is absent.
QStringList ORYNSkyReplacementPanel::categoryHeadings() const
{
    QStringList out;
    for (QLabel* l : m_headings)
        out.append(l->text());
    return out;
}

// Flushes the coalescer and then syncs in any case, so a caller sees the store's present state in
// the widgets on return.
void ORYNSkyReplacementPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Derives what is shown from the store alone and keeps no memory of the last pass, so calling it
// again with nothing changed gives the same display.
void ORYNSkyReplacementPanel::sync()
{
    const SkyReplacementStore& s = *m_store;
    m_detect->setEnabled(!s.isDetecting());
    m_spinner->setVisible(s.isDetecting());
    m_statusSymbol->setSymbol(s.skyDetected() ? QStringLiteral("checkmark.circle.fill")
                                              : QStringLiteral("circle.dashed"));
    m_statusSymbol->setColor(s.skyDetected() ? Kit::systemGreen() : ZODColor::textSecondary());
    m_statusText->setText(s.skyDetected() ? QStringLiteral("Sky region detected")
                                          : QStringLiteral("No sky detected yet"));
    Kit::setTextColour(m_statusText, s.skyDetected() ? ZODColor::textPrimary() : ZODColor::textSecondary());
    // A confidence of zero counts as nothing to report and hides the label.
    m_confidence->setVisible(s.detectionConfidence() > 0);
    m_confidence->setText(QString::number(std::lround(s.detectionConfidence() * 100)) + QStringLiteral("% confidence"));
    // Orange marks a confidence above zero for which the store still reports no sky.
    Kit::setTextColour(m_confidence, s.skyDetected() ? Kit::systemGreen() : Kit::systemOrange());
    // An earlier message is held back while a new detection runs, and returns afterwards only if
    // the store still has one.
    m_message->setVisible(!s.isDetecting() && s.detectionMessage().has_value());
    m_message->setText(s.detectionMessage().value_or(QString()));
    m_detectBar->setVisible(s.isDetecting());
    m_detectBar->setValue(int(std::lround(s.detectionConfidence() * 1000)));
    m_detected->setVisible(s.skyDetected());
    // Tiles are matched by preset id. With no preset selected the test stops before the optional
    // is read, and the tiles are all shown as unselected.
    for (SkyPresetTile* tile : m_tiles)
        tile->setSelected(s.selectedPreset() && s.selectedPreset()->id == tile->preset().id);
    for (BoundSlider* slider : m_sliders)
        slider->sync();
    // Each stored function reads the store again, so a percentage follows its setting even when
    // the change did not come from the slider.
    for (const auto& [label, text] : m_values)
        label->setText(text());
    m_depth->sync();
    m_replacing->setVisible(s.isReplacing());
    // Replacement progress is a fraction too: 0.5 puts the bar at 500 and makes the text below end
    // in "50%".
    m_replaceBar->setValue(int(std::lround(s.replacementProgress() * 1000)));
    m_replaceText->setText(QStringLiteral("Replacing sky… ") + percent(s.replacementProgress()));
    // Needs a chosen preset and no replacement under way, so the button is disabled until a tile
    // has been picked and again during a run.
    m_replace->setEnabled(s.selectedPreset().has_value() && !s.isReplacing());
}

} // namespace oryn
