#include "Views/Panels/Video/Stabilization/ORYNStabilizationPanel.h"

#include "Core/Store/Video/StabilizationStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QLabel* title(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

QLabel* caption(const QString& text, double size, QWidget* parent)
{
    return Kit::label(text, size, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
}

template <StringEnum E>
QStringList labelsOf()
{
    QStringList labels;
    for (const auto& c : EnumTraits<E>::cases)
        labels.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    return labels;
}

QVBoxLayout* stack(int spacing)
{
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

} // namespace

ORYNStabilizationPanel::ORYNStabilizationPanel(JobRegistry& jobs, StabilizationPasses& passes,
                                               StabilizationSettings settings, std::optional<ClipAnalysisSource> clip,
                                               Commit onCommit, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_clip(std::move(clip))
    , m_onCommit(std::move(onCommit))
    , m_store(new StabilizationStore(jobs, passes, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("stabilizationPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(340, 520));
    Kit::fill(this, ZODColor::bgDeep());
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(16);

    body->addLayout(buildAnalysisSection(content));

    // The settings, shown while stabilisation is on.
    m_controls = new QWidget(content);
    QVBoxLayout* controls = stack(16);
    m_controls->setLayout(controls);

    controls->addLayout(buildModeGroup());
    controls->addLayout(buildStrengthGroup());
    controls->addLayout(buildAdvancedGroup());
    controls->addWidget(buildCropEstimate());
    body->addWidget(m_controls);
    body->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    m_sync->observe(m_store, &StabilizationStore::changed);
    sync();
}

QWidget* ORYNStabilizationPanel::buildHeader()
{
    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &head);
    header->setObjectName(QStringLiteral("panelHeader"));
    m_symbol = new SymbolView(QStringLiteral("gyroscope"), 11, ZODColor::textSecondary(), header);
    head->addWidget(m_symbol);
    head->addWidget(Kit::label(QStringLiteral("Stabilization"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                               false, header));
    head->addStretch(1);
    m_doneMark = new SymbolView(QStringLiteral("checkmark.circle.fill"), 10, ZODColor::green(), header);
    m_doneMark->setObjectName(QStringLiteral("doneMark"));
    head->addWidget(m_doneMark);
    m_enabled = new PanelSwitch({[this] { return m_settings.enabled; },
                                 [this](const bool& on) { edit([on](StabilizationSettings& s) { s.enabled = on; }); }},
                                header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    head->addWidget(m_enabled);
    return header;
}

// The analysis: its progress while it runs, the motion it found, or why it failed.
QVBoxLayout* ORYNStabilizationPanel::buildAnalysisSection(QWidget* content)
{
    QVBoxLayout* analysis = stack(8);
    m_analysing = new QWidget(content);
    QVBoxLayout* analysingBox = stack(4);
    m_analysing->setLayout(analysingBox);
    m_progress = Kit::progressLine(316, m_analysing);
    m_progress->setObjectName(QStringLiteral("analysisProgress"));
    analysingBox->addWidget(m_progress);
    m_percent = caption({}, 10, m_analysing);
    m_percent->setObjectName(QStringLiteral("analysisPercent"));
    analysingBox->addWidget(m_percent);
    analysis->addWidget(m_analysing);
    m_done = new QWidget(content);
    QVBoxLayout* doneBox = stack(4);
    m_done->setLayout(doneBox);
    m_graph = new PaintedView([this](QPainter& p, const QRectF& r) { paintGraph(p, r); }, m_done);
    m_graph->setObjectName(QStringLiteral("motionGraph"));
    m_graph->setFixedHeight(40);
    doneBox->addWidget(m_graph);
    m_tracked = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::green(), false, m_done);
    m_tracked->setObjectName(QStringLiteral("trackedText"));
    doneBox->addWidget(m_tracked);
    analysis->addWidget(m_done);
    m_failure = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, content);
    m_failure->setObjectName(QStringLiteral("failureText"));
    analysis->addWidget(m_failure);
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze Clip"), content);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    Kit::setProminentTint(m_analyze, ZODColor::teal());
    connect(m_analyze, &QPushButton::clicked, this, &ORYNStabilizationPanel::analyze);
    analysis->addWidget(m_analyze, 0, Qt::AlignLeft);
    return analysis;
}

QVBoxLayout* ORYNStabilizationPanel::buildModeGroup()
{
    QVBoxLayout* mode = stack(8);
    mode->addWidget(title(QStringLiteral("Mode"), m_controls));
    m_mode = new BoundSegmentedPicker(
        {[this] { return int(m_settings.mode); },
         [this](const int& i) { edit([i](StabilizationSettings& s) { s.mode = StabMode(i); }); }},
        labelsOf<StabMode>(), m_controls);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    mode->addWidget(m_mode);
    m_modeText = caption({}, 9, m_controls);
    m_modeText->setObjectName(QStringLiteral("modeDescription"));
    m_modeText->setWordWrap(true);
    mode->addWidget(m_modeText);
    return mode;
}

QVBoxLayout* ORYNStabilizationPanel::buildStrengthGroup()
{
    QVBoxLayout* strength = stack(8);
    strength->addWidget(title(QStringLiteral("Correction Strength"), m_controls));
    auto* strengthRow = new QHBoxLayout;
    strengthRow->setSpacing(8);
    strengthRow->addWidget(caption(QStringLiteral("Light"), 9, m_controls));
    m_strength = new BoundSlider({[this] { return m_settings.strength; },
                                  [this](const double& v) { edit([v](StabilizationSettings& s) { s.strength = v; }); }},
                                 0, 1, m_controls);
    m_strength->setObjectName(QStringLiteral("strengthSlider"));
    m_strength->setStyleSheet(Kit::accentSliderStyleSheet());
    strengthRow->addWidget(m_strength, 1);
    strengthRow->addWidget(caption(QStringLiteral("Strong"), 9, m_controls));
    strength->addLayout(strengthRow);
    auto* windowRow = new QHBoxLayout;
    windowRow->setSpacing(8);
    QLabel* smoothing = caption(QStringLiteral("Smoothing"), 10, m_controls);
    smoothing->setFixedWidth(70);
    windowRow->addWidget(smoothing);
    m_window = new BoundStepper(
        {[this] { return double(m_settings.smoothingWindow); },
         [this](const double& v) { edit([v](StabilizationSettings& s) { s.smoothingWindow = int(std::lround(v)); }); }},
        4, 120, 4, 0, m_controls);
    m_window->setObjectName(QStringLiteral("smoothingStepper"));
    m_window->setSuffix(QStringLiteral("f"));
    m_window->setFixedWidth(72);
    Kit::decorate(m_window);
    windowRow->addWidget(m_window);
    windowRow->addStretch(1);
    strength->addLayout(windowRow);
    return strength;
}

QVBoxLayout* ORYNStabilizationPanel::buildAdvancedGroup()
{
    QVBoxLayout* advanced = stack(8);
    advanced->addWidget(title(QStringLiteral("Advanced"), m_controls));
    const auto check = [&](const QString& text, bool StabilizationSettings::*field) {
        auto* box = new BoundToggle(
            {[this, field] { return m_settings.*field; },
             [this, field](const bool& on) { edit([field, on](StabilizationSettings& s) { s.*field = on; }); }},
            text, m_controls);
        box->setStyleSheet(Kit::controlStyleSheet(10));
        advanced->addWidget(box);
        return box;
    };
    m_rollingShutter =
        check(QStringLiteral("Rolling Shutter Correction"), &StabilizationSettings::rollingShutterCorrection);
    m_rollingShutter->setObjectName(QStringLiteral("rollingShutterCheck"));
    m_horizon = check(QStringLiteral("Horizon Leveling"), &StabilizationSettings::horizonLeveling);
    m_horizon->setObjectName(QStringLiteral("horizonCheck"));
    m_angleRow = new QWidget(m_controls);
    m_angleRow->setObjectName(QStringLiteral("angleRow"));
    auto* angleRow = new QHBoxLayout(m_angleRow);
    angleRow->setContentsMargins(0, 0, 0, 0);
    angleRow->setSpacing(8);
    QLabel* angle = caption(QStringLiteral("Angle"), 10, m_angleRow);
    angle->setFixedWidth(40);
    angleRow->addWidget(angle);
    m_angle =
        new BoundSlider({[this] { return m_settings.horizonAngle; },
                         [this](const double& v) { edit([v](StabilizationSettings& s) { s.horizonAngle = v; }); }},
                        -15, 15, m_angleRow);
    m_angle->setObjectName(QStringLiteral("angleSlider"));
    m_angle->setStyleSheet(Kit::accentSliderStyleSheet());
    angleRow->addWidget(m_angle, 1);
    m_angleText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_angleRow);
    m_angleText->setObjectName(QStringLiteral("angleText"));
    m_angleText->setFixedWidth(36);
    angleRow->addWidget(m_angleText);
    advanced->addWidget(m_angleRow);
    QVBoxLayout* crop = stack(4);
    crop->addWidget(caption(QStringLiteral("Crop"), 10, m_controls));
    m_crop = new BoundMenuPicker(
        {[this] { return int(m_settings.cropMode); },
         [this](const int& i) { edit([i](StabilizationSettings& s) { s.cropMode = CropMode(i); }); }},
        labelsOf<CropMode>(), m_controls);
    m_crop->setObjectName(QStringLiteral("cropPicker"));
    Kit::decorate(m_crop);
    crop->addWidget(m_crop);
    advanced->addLayout(crop);
    m_zoom = check(QStringLiteral("Zoom to fill after stabilization"), &StabilizationSettings::zoomToFillEnabled);
    m_zoom->setObjectName(QStringLiteral("zoomCheck"));
    return advanced;
}

QWidget* ORYNStabilizationPanel::buildCropEstimate()
{
    auto* estimate = new QWidget(m_controls);
    estimate->setObjectName(QStringLiteral("cropEstimate"));
    estimate->setAttribute(Qt::WA_StyledBackground);
    QColor tint = ZODColor::orange();
    tint.setAlphaF(0.08);
    Kit::styleOwnLook(estimate, {.normal = {.fill = Kit::SheetColour::hexArgb(tint), .radius = 4}});
    auto* estimateRow = new QHBoxLayout(estimate);
    estimateRow->setContentsMargins(8, 8, 8, 8);
    estimateRow->setSpacing(8);
    estimateRow->addWidget(new SymbolView(QStringLiteral("crop"), 10, ZODColor::orange(), estimate));
    m_cropText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, estimate);
    m_cropText->setObjectName(QStringLiteral("cropText"));
    estimateRow->addWidget(m_cropText, 1);
    return estimate;
}

ORYNStabilizationPanel::~ORYNStabilizationPanel() = default;

void ORYNStabilizationPanel::edit(const std::function<void(StabilizationSettings&)>& change)
{
    StabilizationSettings next = m_settings;
    change(next);
    if (next == m_settings)
        return;
    m_settings = next;
    m_sync->request();
    if (m_onCommit)
        m_onCommit(m_settings);
}

void ORYNStabilizationPanel::analyze()
{
    if (!m_clip || m_store->analysisProgress())
        return;
    m_store->analyze(m_clip, m_settings);
}

void ORYNStabilizationPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNStabilizationPanel::paintGraph(QPainter& p, const QRectF& r) const
{
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::bgLift());
    p.drawRoundedRect(r, 4, 4);
    const QList<float>& samples = m_store->motionSamples();
    if (samples.isEmpty())
        return;
    QPainterPath line;
    const double step = samples.size() > 1 ? r.width() / double(samples.size() - 1) : 0;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const QPointF at(r.left() + step * double(i), r.top() + r.height() * (1.0 - double(samples[i])));
        if (i == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    QColor teal = ZODColor::teal();
    teal.setAlphaF(0.8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(teal, 1.5));
    p.drawPath(line);
    QColor middle = ZODColor::textSecondary();
    middle.setAlphaF(0.3);
    p.setPen(QPen(middle, 0.5));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

void ORYNStabilizationPanel::sync()
{
    const StabilizationStore& store = *m_store;
    const StabilizationSettings& s = m_settings;
    m_symbol->setColor(s.enabled ? Kit::systemTeal() : ZODColor::textSecondary());
    m_doneMark->setVisible(store.analysisComplete() && !store.failureMessage());
    m_enabled->sync();
    const std::optional<double>& progress = store.analysisProgress();
    m_analysing->setVisible(progress.has_value());
    m_progress->setValue(int(std::lround(progress.value_or(0) * 1000)));
    m_percent->setText(QStringLiteral("Analyzing motion… %1%").arg(int(std::floor(progress.value_or(0) * 100))));
    m_done->setVisible(!progress && store.analysisComplete() && !store.failureMessage());
    m_tracked->setText(QStringLiteral("Motion analysis complete — ")
                       + CountText::of(store.motionSamples().size(), u"frame") + QStringLiteral(" tracked"));
    m_graph->update();
    m_failure->setVisible(!progress && store.failureMessage().has_value());
    m_failure->setText(store.failureMessage().value_or(QString()));
    m_analyze->setText(progress                       ? QStringLiteral("Analyzing…")
                           : store.analysisComplete() ? QStringLiteral("Re-Analyze")
                                                      : QStringLiteral("Analyze Clip"));
    m_analyze->setEnabled(m_clip.has_value() && !progress);
    m_controls->setVisible(s.enabled);
    m_mode->sync();
    m_modeText->setText(StabilizationSettings::modeDescription(s.mode));
    m_strength->sync();
    m_window->sync();
    m_rollingShutter->sync();
    m_horizon->sync();
    m_angleRow->setVisible(s.horizonLeveling);
    m_angle->sync();
    m_angleText->setText(QString::asprintf("%.1f°", s.horizonAngle));
    m_crop->sync();
    m_zoom->sync();
    m_cropText->setText(QStringLiteral("Estimated crop: %1% per edge").arg(QString::asprintf("%.0f", 15 * s.strength)));
}

} // namespace oryn
