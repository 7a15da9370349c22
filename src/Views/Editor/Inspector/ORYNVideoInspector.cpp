/*
 * Assembles the video tab of the inspector as a column of titled sections over a group of models
 * that share one set of callbacks. Controls write to their model; a model's changed signal reaches
 * the SyncCoalescer, which runs sync() to read the values back into the widgets. A new clip enters
 * through clipChanged() and goes to the models, not to the widgets. Scope data takes another path:
 * setClipMedia() starts a sample, and its result goes straight to the colour wheels if they exist.
 * The sections must be built before the first sync(), which uses their widgets unchecked.
 */
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/EffectInspectorRow.h"
#include "Core/Store/Inspector/VideoCompositingModel.h"
#include "Core/Store/Inspector/VideoCurvesModel.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Store/Inspector/VideoKenBurnsModel.h"
#include "Core/Store/Inspector/VideoRestorationModel.h"
#include "Core/Store/Inspector/VideoSpeedModel.h"
#include "Core/Store/Inspector/VideoTransformModel.h"
#include "Core/Store/Inspector/VideoTreatmentsModel.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Core/Style/ZODColor.h"
#include "Media/Viewer/ClipScopeSampler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/ColorWheels.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNColorCurvesEditor.h"
#include "Views/Components/ORYNHueSatCurvesEditor.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PresetStrips.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNColorBoardSection.h"
#include "Views/Editor/Inspector/ORYNKenBurnsSection.h"
#include "Views/Editor/Inspector/ORYNSpeedSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace {

// The light sliders, in the order the tab shows them; each row's label, range and
// default come from the grade's parameter schema.
constexpr VideoGradeControl kLightRows[] = {
    VideoGradeControl::exposure,   VideoGradeControl::contrast, VideoGradeControl::brightness,
    VideoGradeControl::highlights, VideoGradeControl::shadows,  VideoGradeControl::saturation,
    VideoGradeControl::hue,
};

// Gives the slider track of a control whose direction has a colour, such as cool to warm for
// temperature. The other controls get nullopt, which leaves the row's gradient option unset.
std::optional<QList<QColor>> trackGradient(VideoGradeControl control)
{
    switch (control) {
    case VideoGradeControl::temperature:
        return QList<QColor>{ZODColor::literal(0.3, 0.55, 1.0), ZODColor::textPrimary(),
                             ZODColor::literal(1.0, 0.65, 0.2)};
    case VideoGradeControl::tint:
        return QList<QColor>{ZODColor::literal(0.1, 0.72, 0.4), ZODColor::textPrimary(),
                             ZODColor::literal(0.82, 0.2, 0.6)};
    case VideoGradeControl::saturation:
        return QList<QColor>{ZODColor::textSecondary(), ZODColor::literal(0.95, 0.3, 0.2)};
    case VideoGradeControl::hue:
        // The system's standard red, orange, yellow, green, cyan, blue, purple, red.
        return QList<QColor>{QColor(255, 59, 48),  QColor(255, 149, 0), QColor(255, 204, 0),  QColor(52, 199, 89),
                             QColor(50, 173, 230), QColor(0, 122, 255), QColor(175, 82, 222), QColor(255, 59, 48)};
    default: return std::nullopt;
    }
}

// Three wheels of this radius fit side by side in the narrowest inspector column (280 points).
constexpr double kWheelRadius = 34;

// Changes only the WindowText role of the widget's own palette, the role a QLabel draws its text
// with; its other colours stay as they are.
void setTextColor(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// The slider rows' look, with the fill in `fill`.
QString tintedSliderSheet(const QColor& fill)
{
    using PanelKit::SheetColour;
    return PanelKit::sliderSheet({.groove = 3,
                                  .track = SheetColour::hex(ZODColor::bgHi()),
                                  .trackRadius = 1,
                                  .fill = SheetColour::hex(fill),
                                  .handle = SheetColour::hex(ZODColor::textPrimary()),
                                  .handleSize = 12,
                                  .overhang = 5});
}

} // namespace

// The callbacks are moved into m_model and the other models get them from m_model->callbacks(), so
// m_model has to be initialised before them; members initialise in the order they are declared in
// the class, not in the order of this list. Without flags of its own, the inspector uses the
// shared section flags.
ORYNVideoInspector::ORYNVideoInspector(const std::optional<Clip>& clip, const std::optional<GradeParams>& autoGrade,
                                       VideoInspectorCallbacks callbacks, Scheduler& scheduler,
                                       InspectorSectionFlags* flags, QWidget* parent)
    : QWidget(parent)
    , m_model(new VideoInspectorModel(clip, autoGrade, std::move(callbacks), this))
    , m_transform(new VideoTransformModel(clip, m_model->callbacks(), this))
    , m_curves(new VideoCurvesModel(clip, m_model->callbacks(), scheduler, this))
    , m_compositing(new VideoCompositingModel(clip, m_model->callbacks(), this))
    , m_speed(new VideoSpeedModel(clip, m_model->callbacks(), this))
    , m_kenBurns(new VideoKenBurnsModel(clip, m_model->callbacks(), this))
    , m_treatments(new VideoTreatmentsModel(clip, m_model->callbacks(), this))
    , m_restoration(new VideoRestorationModel(clip.has_value(), m_model->callbacks(), scheduler, this))
    , m_scopeSampler(new ClipScopeSampler(nullptr, this))
    , m_scheduler(scheduler)
    , m_flags(flags ? *flags : InspectorSectionFlags::shared())
{
    setObjectName(QStringLiteral("videoInspector"));
    // The eight models all lead to the same sync(), which refreshes the whole tab whichever of
    // them changed. A model added later needs its own observe() line, or its changes won't show
    // until something else triggers a sync.
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(m_model, &VideoInspectorModel::changed);
    m_sync->observe(m_transform, &VideoTransformModel::changed);
    m_sync->observe(m_curves, &VideoCurvesModel::changed);
    m_sync->observe(m_compositing, &VideoCompositingModel::changed);
    m_sync->observe(m_speed, &VideoSpeedModel::changed);
    m_sync->observe(m_kenBurns, &VideoKenBurnsModel::changed);
    m_sync->observe(m_treatments, &VideoTreatmentsModel::changed);
    m_sync->observe(m_restoration, &VideoRestorationModel::changed);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // addSection() appends to the column, so the order of these calls is the order of the sections
    // on screen.
    buildAIColor();
    buildWhiteBalance();
    buildLight();
    buildLooks();
    buildColorCorrection();
    buildCurves();
    buildCompositing();
    buildBroadcastSafe();
    buildTransition();
    buildTransform();
    buildCrop();
    buildDistort();
    buildSpeed();
    buildSpatial();
    buildReduceNoise();
    buildKenBurns();
    buildTapeRestoration();
    buildUpscale();
    buildColorMatch();
    // These sections are disabled when the inspector is created without a clip. The titles must
    // match those given to addSection() letter for letter; one that matches no section is skipped
    // without a message.
    for (const char* title : {"BROADCAST SAFE", "SPEED", "TAPE / VHS RESTORATION", "AI UPSCALE & MODERNIZE"})
        if (ORYNInspectorSection* s = section(QString::fromLatin1(title)))
            s->setEnabled(clip.has_value());
    // Keeps the sections at the top when there is height to spare. It must stay the last item,
    // because setFoot() finds its place by counting back from it.
    m_column->addStretch(1);
    sync();
}

ORYNVideoInspector::~ORYNVideoInspector() = default;

// The title is also the object name, and section() looks sections up by it, so renaming a section
// means changing the callers that search for it.
ORYNInspectorSection* ORYNVideoInspector::addSection(const QString& title)
{
    auto* s = new ORYNInspectorSection(title, m_flags, this);
    s->setObjectName(title);
    m_column->addWidget(s);
    m_sections.append(s);
    return s;
}

// An exact, case-sensitive match on the title. The first hit wins, and null is returned when there
// is none.
ORYNInspectorSection* ORYNVideoInspector::section(const QString& title) const
{
    for (ORYNInspectorSection* s : m_sections)
        if (s->objectName() == title)
            return s;
    return nullptr;
}

QStringList ORYNVideoInspector::sectionTitles() const
{
    QStringList titles;
    for (ORYNInspectorSection* s : m_sections)
        titles.append(s->objectName());
    return titles;
}

void ORYNVideoInspector::buildWhiteBalance()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("WHITE BALANCE"));
    auto* buttons = new QWidget(s);
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);

    auto* autoWB = new InspectorFillButton(ZODColor::bgHover(), 8, buttons);
    autoWB->setObjectName(QStringLiteral("Auto White Balance"));
    autoWB->setToolTip(QStringLiteral("Reset temperature and tint toward neutral white balance"));
    autoWB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    autoWB->row()->setContentsMargins(8, 5, 8, 5);
    autoWB->row()->setSpacing(5);
    // This stretch and the one added after the caption centre the icon and text in a button that
    // takes up the spare width of the line; Reset stays at its own width.
    autoWB->row()->addStretch(1);
    autoWB->row()->addWidget(new SymbolView(QStringLiteral("wand.and.stars"), 10, ZODColor::accent(), autoWB));
    autoWB->row()->addWidget(
        inspectorText(QStringLiteral("Auto White Balance"), 10, ZODColor::accent(), autoWB, ORYNFontWeight::medium));
    autoWB->row()->addStretch(1);
    connect(autoWB, &QAbstractButton::clicked, m_model, &VideoInspectorModel::autoWhiteBalance);
    m_autoWB = autoWB;

    auto* reset = new InspectorFillButton(ZODColor::bgHover(), 8, buttons);
    reset->setObjectName(QStringLiteral("Reset"));
    reset->row()->setContentsMargins(10, 5, 10, 5);
    reset->row()->addWidget(inspectorText(QStringLiteral("Reset"), 10, ZODColor::textDisabled(), reset));
    connect(reset, &QAbstractButton::clicked, m_model, &VideoInspectorModel::resetWhiteBalance);
    m_resetWB = reset;

    line->addWidget(autoWB, 1);
    line->addWidget(reset);
    s->body()->addWidget(buttons);
    s->body()->addSpacing(6);

    for (VideoGradeControl control : {VideoGradeControl::temperature, VideoGradeControl::tint})
        addGradeRow(control, s);
}

// Label, range and default come from the schema of the control's parameter key, so a new grade
// slider needs no numbers here. The row reads and writes m_model through the captured control.
void ORYNVideoInspector::addGradeRow(VideoGradeControl control, ORYNInspectorSection* section)
{
    const EffectParameterSchema schema = EffectInspectorRow::gradeSchema(gradeParameterKey(control));
    ORYNSliderRowOptions options;
    options.gradient = trackGradient(control);
    // asDouble() gives a pointer, null when the default isn't a double; the row's default is then
    // 0.
    const double* fallback = schema.defaultValue.asDouble();
    options.defaultValue = fallback ? *fallback : 0.0;
    auto* row = new ORYNSliderRow(schema.label,
                                  {[this, control] { return m_model->value(control); },
                                   [this, control](const double& v) { m_model->setValue(control, v); }},
                                  schema.minimum, schema.maximum, options, m_scheduler, section);
    row->setObjectName(schema.label);
    // Indexed by the enum's value, not by the order of creation. Controls without a row leave a
    // null entry, which sync() skips.
    m_rows[static_cast<size_t>(control)] = row;
    section->body()->addWidget(row);
}

void ORYNVideoInspector::buildLight()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("LIGHT"));

    auto* mixRow = new QWidget(s);
    mixRow->setObjectName(QStringLiteral("Mix"));
    auto* line = new QHBoxLayout(mixRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* label = inspectorText(QStringLiteral("Mix"), 10, ZODColor::textSecondary(), mixRow, ORYNFontWeight::medium);
    label->setFixedWidth(60);
    line->addWidget(label);
    // The mix is rounded before it is stored, so a drag to 72.6 stores 73. sync() gains from this:
    // it compares the mix with exactly 100 and prints it as a whole number.
    m_mixSlider = new BoundSlider(
        {[this] { return m_model->gradeMix(); }, [this](const double& v) { m_model->setGradeMix(std::round(v)); }},
        VideoInspectorModel::kMixLower, VideoInspectorModel::kMixUpper, mixRow);
    m_mixSlider->setObjectName(QStringLiteral("mixSlider"));
    m_mixSlider->setFixedHeight(16);
    line->addWidget(m_mixSlider, 1);
    m_mixReadout = inspectorText(QString(), 10, ZODColor::textDisabled(), mixRow, ORYNFontWeight::regular, true);
    m_mixReadout->setFixedWidth(36);
    m_mixReadout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(m_mixReadout);
    auto* reset = new QToolButton(mixRow);
    reset->setObjectName(QStringLiteral("mixReset"));
    reset->setAutoRaise(true);
    reset->setFixedSize(12, 12);
    reset->setToolTip(QStringLiteral("Reset to default (100)"));
    PanelKit::styleFlatButton(reset);
    connect(reset, &QToolButton::clicked, m_model, &VideoInspectorModel::resetGradeMix);
    m_mixReset = reset;
    line->addWidget(reset);
    s->body()->addWidget(mixRow);

    for (VideoGradeControl control : kLightRows)
        addGradeRow(control, s);
}

void ORYNVideoInspector::buildLooks()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("LOOKS"));
    // The strip hands over six values, with no hue, temperature or tint among them. The sliders
    // aren't set here; they follow at the next sync().
    m_looks = new ORYNColorGradePresetStrip(
        [this](double exposure, double contrast, double brightness, double highlights, double shadows,
               double saturation) {
            m_model->applyLook(exposure, contrast, brightness, highlights, shadows, saturation);
        },
        s);
    s->body()->addWidget(m_looks);
}

void ORYNVideoInspector::buildColorCorrection()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("COLOR CORRECTION"));
    QStringList labels;
    for (const auto& c : EnumTraits<ORYNColorCorrectionMode>::cases)
        labels.append(rawValue(c.value));
    // The picker works with positions and the model with the enum, and a plain cast joins the two.
    // That holds only while the enum's values run from 0 in the same order as EnumTraits lists the
    // cases the labels come from.
    m_modePicker = new BoundSegmentedPicker(
        {[this] { return static_cast<int>(m_model->colorCorrectionMode()); },
         [this](const int& i) { m_model->setColorCorrectionMode(static_cast<ORYNColorCorrectionMode>(i)); }},
        labels, s);
    m_modePicker->setAccessibleName(QStringLiteral("Mode"));
    m_modePicker->setAttribute(Qt::WA_StyledBackground, true);
    PanelKit::styleSegments(m_modePicker, {.padding = {3, 0}, .dimWhenDisabled = true});
    for (int i = 0; i < labels.size(); ++i)
        m_modePicker->segment(i)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    s->body()->addWidget(m_modePicker);
    // showCorrectionSet() adds to m_correctionBody and takes its parent widget from m_modePicker,
    // so both have to be in place before the call.
    m_correctionBody = s->body();
    showCorrectionSet();
    // A sample may finish while the colour board is showing and no wheels exist, hence the check.
    // Nothing is lost then: wheels created later ask scopeView() for the data themselves.
    connect(m_scopeSampler, &ClipScopeSampler::sampled, this, [this] {
        if (m_wheels)
            m_wheels->setScopeData(scopeView());
    });
}

ORYNColorWheelsSection* ORYNVideoInspector::wheels() const
{
    return m_wheels;
}

ORYNColorBoardSection* ORYNVideoInspector::colorBoard() const
{
    return m_board;
}

// Repacks the sampler's measurement into the form the wheels take. It is empty as long as the
// sampler has no data, and the wheels are then created without any.
std::optional<ScopeViewData> ORYNVideoInspector::scopeView() const
{
    const auto& measured = m_scopeSampler->scopeData();
    if (!measured)
        return std::nullopt;
    return ScopeViewData{measured->vectorscopePoints, measured->paradeR, measured->paradeG, measured->paradeB};
}

void ORYNVideoInspector::showCorrectionSet()
{
    // Only the set of the current mode exists: the other goes with its pucks, so a
    // set shown again starts centred, whatever the grade holds.
    const ORYNColorCorrectionMode mode = m_model->colorCorrectionMode();
    // sync() calls this on every pass, so an unchanged mode must leave the set alone; rebuilding
    // it would centre the pucks again after each edit. The test for an existing set lets the very
    // first call through, even if m_shownMode already equals the mode.
    if (m_shownMode == mode && (m_wheels || m_board))
        return;
    m_shownMode = mode;
    // At most one of the two is set, and deleting a null pointer does nothing. Both are cleared
    // afterwards because the sampled handler and the accessors rely on null meaning "not shown".
    delete m_wheels;
    delete m_board;
    m_wheels = nullptr;
    m_board = nullptr;
    // The new set gets the same parent as the picker, so it belongs to the section's widget tree
    // and is destroyed with it.
    QWidget* host = m_modePicker->parentWidget();
    if (mode == ORYNColorCorrectionMode::board) {
        m_board = new ORYNColorBoardSection([this](ColorBoardTab tab, const ColorBoardPucks& pucks,
                                                   bool reset) { m_model->applyBoard(tab, pucks, reset); },
                                            host);
        m_correctionBody->addWidget(m_board);
    } else {
        m_wheels = new ORYNColorWheelsSection(
            [this](QSizeF shadows, QSizeF midtones, QSizeF highlights) {
                m_model->applyWheels(shadows, midtones, highlights);
            },
            scopeView(), host, kWheelRadius);
        m_correctionBody->addWidget(m_wheels);
    }
}

void ORYNVideoInspector::buildSpeed()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("SPEED"));
    m_speedSection = new ORYNSpeedSection(*m_speed, m_scheduler, s);
    s->body()->addWidget(m_speedSection);
    s->setEnabled(m_model->clip().has_value());
}

void ORYNVideoInspector::buildKenBurns()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("KEN BURNS"));
    m_kenBurnsSection = new ORYNKenBurnsSection(*m_kenBurns, m_scheduler, s);
    s->body()->addWidget(m_kenBurnsSection);
}

void ORYNVideoInspector::buildCurves()
{
    ORYNInspectorSection* rgb = addSection(QStringLiteral("CURVES"));
    m_curvesEditor = new ORYNColorCurvesEditor(
        {[this] { return m_curves->curves(); }, [this](const CurveAdjustment& curves) { m_curves->setCurves(curves); }},
        rgb);
    // Edits reach the model through setCurves() while the pointer moves, and the end of the drag
    // calls flush() on it. The hue and saturation editor below shares m_curves and ends its drags
    // the same way.
    connect(m_curvesEditor, &ORYNColorCurvesEditor::dragFinished, m_curves, &VideoCurvesModel::flush);
    rgb->body()->addSpacing(4);
    rgb->body()->addWidget(m_curvesEditor);
    rgb->body()->addSpacing(4);

    ORYNInspectorSection* hsl = addSection(QStringLiteral("HUE/SAT CURVES"));
    m_hueSatEditor =
        new ORYNHueSatCurvesEditor({[this] { return m_curves->hslCurves(); },
                                    [this](const HSLCurveAdjustment& curves) { m_curves->setHSLCurves(curves); }},
                                   hsl);
    connect(m_hueSatEditor, &ORYNHueSatCurvesEditor::dragFinished, m_curves, &VideoCurvesModel::flush);
    hsl->body()->addSpacing(4);
    hsl->body()->addWidget(m_hueSatEditor);
    hsl->body()->addSpacing(4);
}

// Feeds the models only. The widgets catch up through the models' changed signals, or at once
// through syncNow().
void ORYNVideoInspector::clipChanged(const std::optional<Clip>& clip)
{
    m_model->clipChanged(clip);
    m_transform->clipChanged(clip);
    m_curves->clipChanged(clip);
    m_compositing->clipChanged(clip);
    m_speed->clipChanged(clip);
    m_kenBurns->clipChanged(clip);
    m_treatments->clipChanged(clip);
}

// The samples aren't returned here. They arrive through the sampler's sampled signal, which hands
// them to the wheels if those are showing.
void ORYNVideoInspector::setClipMedia(const std::optional<QString>& path, double inPointSeconds)
{
    m_mediaPath = path;
    m_scopeSampler->sample(path, inPointSeconds);
}

void ORYNVideoInspector::syncNow()
{
    m_sync->flush();
}

// Takes one foot for the life of the inspector. A null foot or a second call is ignored before
// anything is touched, so a refused widget keeps its parent; an accepted one becomes a child of
// the inspector and is destroyed with it.
void ORYNVideoInspector::setFoot(QWidget* foot)
{
    if (!foot || m_foot)
        return;
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("footDivider"));
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground, true);
    PanelKit::styleBox(divider, {.fill = PanelKit::SheetColour::hexArgb(ZODColor::borderSubtle())});
    foot->setParent(this);
    // Lifts any size limits the widget brought along, QWIDGETSIZE_MAX being Qt's value for no
    // limit. The Maximum policy then keeps the foot from growing taller than its size hint, which
    // leaves spare height to the stretch.
    foot->setMinimumSize(0, 0);
    foot->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    foot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Above the closing stretch, right under the Save Effects Preset row.
    m_column->insertWidget(m_column->count() - 1, divider);
    // count() has grown by one since the divider went in, so the same expression again points at
    // the stretch. With 20 items the divider goes to index 19; with 21 the foot goes to 20, and
    // the stretch ends up last at 21.
    m_column->insertWidget(m_column->count() - 1, foot);
    m_foot = foot;
}

// Reads the models into the widgets, whichever model changed, so it must stay cheap and
// repeatable: showCorrectionSet() returns early when the mode is the same.
void ORYNVideoInspector::sync()
{
    for (ORYNSliderRow* row : m_rows)
        if (row)
            row->sync();
    const double mix = m_model->gradeMix();
    m_mixSlider->sync();
    // A mix above 100 turns the slider's fill to the warning colour; at exactly 100 it still has
    // the accent colour.
    PanelKit::setSheet(m_mixSlider, tintedSliderSheet(mix > 100 ? ZODColor::warning() : ZODColor::accent()));
    const bool neutral = mix == 100;
    m_mixReadout->setText(QString::number(static_cast<qint64>(mix)) + QLatin1Char('%'));
    setTextColor(m_mixReadout, neutral ? ZODColor::textDisabled() : ZODColor::textSecondary());
    // m_mixReset is kept as a more general type, and the cast is valid because buildLight() stores
    // a QToolButton in it; setIcon() on another kind of widget would need this line changed.
    auto* reset = static_cast<QToolButton*>(m_mixReset);
    QColor arrow = neutral ? ZODColor::textDisabled() : ZODColor::textSecondary();
    // At 100 there is nothing to reset, so the arrow fades to 0.4 opacity on top of the disabled
    // colour. Only the icon changes; the button itself stays enabled.
    if (neutral)
        arrow = ZODColor::withOpacity(arrow, 0.4);
    reset->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("arrow.counterclockwise"), 8, arrow, 2)));
    m_modePicker->sync();
    // Swaps wheels and board if the mode was changed in the model, so a switch that didn't come
    // from the picker shows as well.
    showCorrectionSet();
    m_curvesEditor->sync();
    m_hueSatEditor->sync();
    syncGeometry();
    syncCompositing();
    m_speedSection->sync();
    m_kenBurnsSection->sync();
    syncTreatments();
    syncRestoration();
    syncColorMatch();
    syncAIColor();
}

} // namespace oryn
