/*
 * Builds the floating panel for a constant-speed retime and keeps its controls in step with one
 * settings record. A user change goes through edit(), which alters a copy, stores it in m_settings
 * and the RetimingStore, requests a coalesced sync() and hands the record to the commit handler.
 * sync() runs the other way: it writes the record into the widgets and blocks signals where a
 * write could come back as an edit. It uses the widgets without null checks, so the constructor
 * runs the build methods before the first sync().
 */
#include "Views/Panels/Video/Retiming/ORYNVideoRetimingPanel.h"

#include "Core/Store/Motion/RetimingStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Both values are fractions of the full circle: 0.7 of it is 252 degrees, which leaves 108 degrees
// open.
constexpr double kArcStart = 0.15;
constexpr double kArcSpan = 0.7;

QString qualityDescription(RetimeQuality quality)
{
    switch (quality) {
    case RetimeQuality::frame: return QStringLiteral("Fast \u2014 duplicates/drops frames. No artifacts.");
    case RetimeQuality::optical: return QStringLiteral("Interpolates new frames between existing ones.");
    case RetimeQuality::opticalBetter: return QStringLiteral("Higher quality optical flow. Slower render.");
    case RetimeQuality::nearestFrame: return QStringLiteral("Snaps to nearest real frame. No blur.");
    }
    // Reached by a value that matches none of the cases; the description label then shows an empty
    // text.
    return {};
}

// The sign is dropped, so -2 and 2 give the same arc: 2 × 0.125 = 0.25 and 0.15 + 0.7 × 0.25 =
// 0.325. Speed 0 stays at 0.15 and anything from 8 up stops at 0.85. A non-finite speed counts as
// a full arc, which keeps NaN out of the animation and the painter.
double arcEndFor(double speed)
{
    const double share = std::isfinite(speed) ? std::min(std::abs(speed) * 0.125, 1.0) : 1.0;
    return kArcStart + kArcSpan * share;
}

// Exactly 1.0 is the neutral colour. Zero and negative speeds fall under the second test and share
// the slow-motion colour.
QColor arcColorFor(double speed)
{
    if (speed > 1.0)
        return ZODColor::orange();
    if (speed < 1.0)
        return ZODColor::accent();
    return ZODColor::green();
}

// Two arcs open at the bottom: the track, and the speed's share of it (full at 8×),
// eased towards a new value over 0.3 s.
class RetimeSpeedGauge : public QWidget {
public:
    explicit RetimeSpeedGauge(QWidget* parent)
        : QWidget(parent)
        , m_motion(new QVariantAnimation(this))
    {
        setFixedSize(100, 100);
        m_motion->setDuration(300);
        m_motion->setEasingCurve(QEasingCurve::InOutQuad);
        // m_shown follows the animation step by step, so it holds the arc end as currently drawn
        // even when the animation is stopped halfway.
        connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_shown = value.toDouble();
            update();
        });
    }

    void setSpeed(double speed)
    {
        const double target = arcEndFor(speed);
        m_color = arcColorFor(speed);
        // The colour can change while the arc end does not, as between -2 and 2, so a repaint is
        // still needed. An animation already heading for this target is left running.
        if (target == m_target) {
            update();
            return;
        }
        m_target = target;
        m_motion->stop();
        // A hidden gauge jumps straight to its value. The first sync() runs in the panel's
        // constructor, before anything is shown, so the panel opens with the arc in place rather
        // than sweeping up from empty.
        if (!isVisible()) {
            m_shown = target;
            update();
            return;
        }
        // Starting from the drawn position instead of the previous target avoids a jump when a new
        // speed arrives in mid-animation, as it does during a slider drag.
        m_motion->setStartValue(m_shown);
        m_motion->setEndValue(target);
        m_motion->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 8-pixel pen is centred on the outline, so an inset of 4 keeps the outer half of the
        // stroke inside the widget.
        const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
        // Outline fractions run clockwise from the bottom (a quarter turn from the
        // right-hand start), so the gap between 0.85 and 0.15 sits at the bottom.
        auto arc = [&](double from, double to, const QColor& color, Qt::PenCapStyle cap) {
            if (to <= from)
                return;
            QPen pen(color, 8);
            pen.setCapStyle(cap);
            painter.setPen(pen);
            // drawArc() takes sixteenths of a degree, with zero at three o'clock and positive
            // angles running counter-clockwise, hence the minus signs. For the full track, 0.15
            // gives -90 - 54 = -144 degrees, or -2304, and the span of 0.7 gives -252 degrees, or
            // -4032.
            const int start = int(std::lround((-90.0 - from * 360.0) * 16));
            const int span = int(std::lround(-(to - from) * 360.0 * 16));
            painter.drawArc(box, start, span);
        };
        arc(kArcStart, kArcStart + kArcSpan, ZODColor::bgLift(), Qt::FlatCap);
        arc(kArcStart, m_shown, m_color, Qt::RoundCap);
    }

private:
    QVariantAnimation* m_motion;
    // Lies outside the 0.15 to 0.85 that arcEndFor() returns, so the first setSpeed() is taken as
    // a change.
    double m_target = -1;
    double m_shown = kArcStart;
    QColor m_color = ZODColor::green();
};

QString seconds(double value)
{
    return QString::asprintf("%.2fs", value);
}

} // namespace

// A negative clip length is stored as 0. The coalescer gets a callback to sync(), which may run
// only once the widgets exist.
ORYNVideoRetimingPanel::ORYNVideoRetimingPanel(const ClipRetimingSettings& settings, qint64 clipDurationFrames,
                                               double timelineFrameRate, CommitHandler onCommit,
                                               std::function<void()> onOpenSpeedRamp, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_clipDurationFrames(std::max<qint64>(clipDurationFrames, 0))
    , m_frameRate(timelineFrameRate)
    , m_onCommit(std::move(onCommit))
    , m_onOpenSpeedRamp(std::move(onOpenSpeedRamp))
    , m_store(new RetimingStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("videoRetimingPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    // The store must hold the same record and frame rate as the panel, because sync() takes the
    // speed readout and the output duration factor from it.
    m_store->setSettings(m_settings);
    m_store->setFrameRate(m_frameRate);

    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 480));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* rows = Kit::column(content, QMargins(12, 12, 12, 12), 16);

    rows->addWidget(buildGauge(content), 0, Qt::AlignHCenter);
    rows->addWidget(buildPresetGrid(content));
    rows->addWidget(buildCustomSpeedRow(content));
    rows->addWidget(buildQualitySection(content));
    rows->addWidget(buildDurations(content));
    rows->addWidget(buildAdvancedSection(content));
    rows->addStretch(1);

    column->addWidget(Kit::scrollArea(content, this), 1);

    // Connected after the store is seeded and the widgets are built, so a change signal from the
    // seeding cannot request an early refresh. The direct call below then fills the labels that
    // were created empty.
    connect(m_store, &RetimingStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

void ORYNVideoRetimingPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header() hands its row back through this pointer, so that the speed readout can be
    // appended to it.
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("gauge.with.needle"), ZODColor::accent(), QStringLiteral("Retiming"), &row));
    m_headerSpeed = Kit::label(QString(), 14, ORYNFontWeight::bold, ZODColor::textSecondary(), true, this);
    m_headerSpeed->setObjectName(QStringLiteral("headerSpeed"));
    row->addWidget(m_headerSpeed);
}

QWidget* ORYNVideoRetimingPanel::buildGauge(QWidget* content)
{
    // The gauge with the readout and the "REVERSED" badge in its middle.
    m_gauge = new RetimeSpeedGauge(content);
    m_gauge->setObjectName(QStringLiteral("speedDisplay"));
    // The layout sits on the gauge itself, so the labels are its children and are painted over the
    // arcs. The stretches above and below keep the readout centred whether or not the badge is
    // visible.
    QVBoxLayout* centre = Kit::column(m_gauge, {}, 4);
    centre->addStretch(1);
    m_gaugeSpeed = Kit::label(QString(), 20, ORYNFontWeight::bold, ZODColor::textPrimary(), true, m_gauge);
    m_gaugeSpeed->setObjectName(QStringLiteral("gaugeSpeed"));
    m_gaugeSpeed->setAlignment(Qt::AlignCenter);
    centre->addWidget(m_gaugeSpeed);
    m_reversedBadge =
        Kit::label(QStringLiteral("REVERSED"), 8, ORYNFontWeight::bold, ZODColor::orange(), false, m_gauge);
    m_reversedBadge->setObjectName(QStringLiteral("reversedBadge"));
    m_reversedBadge->setAlignment(Qt::AlignCenter);
    centre->addWidget(m_reversedBadge);
    centre->addStretch(1);
    return m_gauge;
}

QWidget* ORYNVideoRetimingPanel::buildPresetGrid(QWidget* content)
{
    auto* grid = new QWidget(content);
    grid->setObjectName(QStringLiteral("presetGrid"));
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(8);
    const QList<RetimingPreset>& presets = m_store->presets();
    for (int i = 0; i < presets.size(); ++i) {
        auto* button = new QPushButton(presets[i].name, grid);
        button->setObjectName(QStringLiteral("preset-%1").arg(presets[i].name));
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button carries only its index; applyPreset() looks the preset up again. Position i
        // in m_presetButtons must therefore stay preset i, which sync() relies on for the
        // highlight as well.
        connect(button, &QPushButton::clicked, this, [this, i] { applyPreset(i); });
        // Three to a row: index 4 lands in row 1, column 1, counted from zero.
        cells->addWidget(button, i / 3, i % 3);
        m_presetButtons << button;
    }
    for (int c = 0; c < 3; ++c)
        cells->setColumnStretch(c, 1);
    return grid;
}

QWidget* ORYNVideoRetimingPanel::buildCustomSpeedRow(QWidget* content)
{
    auto* custom = new QWidget(content);
    custom->setObjectName(QStringLiteral("customSpeedRow"));
    QHBoxLayout* customRow = Kit::row(custom, {}, 8);
    QLabel* customLabel =
        Kit::label(QStringLiteral("Custom %"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, custom);
    customLabel->setFixedWidth(60);
    customRow->addWidget(customLabel);
    // The slider covers 0.1 to 8, while the record may hold a speed outside that range, such as
    // the 0 that a typed "0" gives.
    m_slider = new BoundSlider({[this] { return m_settings.speed; },
                                [this](const double& v) { edit([v](ClipRetimingSettings& s) { s.speed = v; }); }},
                               0.1, 8.0, custom);
    m_slider->setObjectName(QStringLiteral("speedSlider"));
    m_slider->setStyleSheet(Kit::accentSliderStyleSheet());
    customRow->addWidget(m_slider, 1);
    m_percent = new QLineEdit(custom);
    m_percent->setObjectName(QStringLiteral("speedPercent"));
    m_percent->setFixedWidth(44);
    QFont mono = m_percent->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(10);
    m_percent->setFont(mono);
    // textEdited is sent for typing but not for setText(), so the text that sync() writes does not
    // return as an edit.
    connect(m_percent, &QLineEdit::textEdited, this, &ORYNVideoRetimingPanel::setPercentText);
    customRow->addWidget(m_percent);
    customRow->addWidget(
        Kit::label(QStringLiteral("%"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, custom));
    return custom;
}

QWidget* ORYNVideoRetimingPanel::buildQualitySection(QWidget* content)
{
    auto* quality = new QWidget(content);
    quality->setObjectName(QStringLiteral("qualitySection"));
    QVBoxLayout* qualityRows = Kit::column(quality, {}, 8);
    qualityRows->addWidget(
        Kit::label(QStringLiteral("Quality"), 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, quality));
    QStringList qualities;
    // Picker rows are the enum's cases in list order, and the handler below maps a row back
    // through the same list.
    for (const auto& item : EnumTraits<RetimeQuality>::cases)
        qualities << QString::fromUtf8(item.raw.data(), qsizetype(item.raw.size()));
    m_quality = Kit::picker(qualities, 10, quality);
    m_quality->setObjectName(QStringLiteral("qualityPicker"));
    // activated is sent only when the user picks a row, not by setCurrentIndex() in sync(). A row
    // outside the list changes nothing.
    connect(m_quality, &QComboBox::activated, this, [this](int index) {
        const auto& cases = EnumTraits<RetimeQuality>::cases;
        if (index >= 0 && index < int(cases.size()))
            edit([&](ClipRetimingSettings& s) { s.quality = cases[size_t(index)].value; });
    });
    qualityRows->addWidget(m_quality, 0, Qt::AlignLeft);
    m_qualityText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, quality);
    m_qualityText->setObjectName(QStringLiteral("qualityDescription"));
    m_qualityText->setWordWrap(true);
    qualityRows->addWidget(m_qualityText);
    return quality;
}

// The clip's length before and after the retime.
QWidget* ORYNVideoRetimingPanel::buildDurations(QWidget* content)
{
    auto* info = new QWidget(content);
    info->setObjectName(QStringLiteral("outputInfo"));
    // Makes Qt paint a style sheet background for this plain QWidget.
    info->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(info, ZODColor::bgPanel(), 8);
    QHBoxLayout* infoRow = Kit::row(info, QMargins(12, 12, 12, 12), 12);
    // The label pointer comes in by reference, so each call sets the member that sync() later
    // fills. The column is created without a parent and is adopted by the row in addLayout().
    auto duration = [&](QLabel*& value, const QString& caption, const QColor& color, const QString& name) {
        QVBoxLayout* lines = Kit::column(nullptr, {}, 4);
        value = Kit::label(QString(), 14, ORYNFontWeight::semibold, color, true, info);
        value->setObjectName(name);
        lines->addWidget(value);
        lines->addWidget(Kit::label(caption, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, info));
        infoRow->addLayout(lines);
    };
    duration(m_input, QStringLiteral("Input"), ZODColor::textPrimary(), QStringLiteral("inputDuration"));
    infoRow->addWidget(new SymbolView(QStringLiteral("arrow.right"), 11, ZODColor::textSecondary(), info));
    duration(m_output, QStringLiteral("Output"), ZODColor::accent(), QStringLiteral("outputDuration"));
    infoRow->addStretch(1);
    return info;
}

QWidget* ORYNVideoRetimingPanel::buildAdvancedSection(QWidget* content)
{
    auto* advanced = new QWidget(content);
    advanced->setObjectName(QStringLiteral("advancedSection"));
    QVBoxLayout* advancedRows = Kit::column(advanced, {}, 8);
    advancedRows->addWidget(
        Kit::label(QStringLiteral("Advanced"), 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, advanced));
    // The pointer to member lets one handler serve several checkboxes, each writing its own flag
    // of the record. toggled is also sent for setChecked(), which is why sync() blocks signals
    // around that call.
    auto toggle = [&](const QString& title, const QString& name, bool ClipRetimingSettings::*member) {
        auto* box = new QCheckBox(title, advanced);
        box->setObjectName(name);
        connect(box, &QCheckBox::toggled, this,
                [this, member](bool on) { edit([&](ClipRetimingSettings& s) { s.*member = on; }); });
        advancedRows->addWidget(box);
        return box;
    };
    m_reverse =
        toggle(QStringLiteral("Reverse clip"), QStringLiteral("reverseToggle"), &ClipRetimingSettings::reversed);
    m_pitch = toggle(QStringLiteral("Preserve pitch (audio)"), QStringLiteral("pitchToggle"),
                     &ClipRetimingSettings::preservePitch);
    m_freeze = toggle(QStringLiteral("Freeze at clip end"), QStringLiteral("freezeToggle"),
                      &ClipRetimingSettings::freezeAtEnd);
    m_freezeRow = new QWidget(advanced);
    m_freezeRow->setObjectName(QStringLiteral("freezeRow"));
    QHBoxLayout* freezeRow = Kit::row(m_freezeRow, {}, 8);
    QLabel* freezeLabel = Kit::label(QStringLiteral("Freeze"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                     false, m_freezeRow);
    freezeLabel->setFixedWidth(40);
    freezeRow->addWidget(freezeLabel);
    m_freezeFrames = new QSpinBox(m_freezeRow);
    m_freezeFrames->setObjectName(QStringLiteral("freezeFrames"));
    m_freezeFrames->setRange(1, 300);
    m_freezeFrames->setSuffix(QStringLiteral("f"));
    Kit::decorate(m_freezeFrames);
    // Connected after setRange(), which lifts the initial 0 to 1 and would otherwise arrive here
    // as an edit while the panel is still being built.
    connect(m_freezeFrames, &QSpinBox::valueChanged, this,
            [this](int frames) { edit([frames](ClipRetimingSettings& s) { s.freezeDurationFrames = frames; }); });
    freezeRow->addWidget(m_freezeFrames);
    m_freezeSeconds = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_freezeRow);
    m_freezeSeconds->setObjectName(QStringLiteral("freezeSeconds"));
    freezeRow->addWidget(m_freezeSeconds);
    freezeRow->addStretch(1);
    advancedRows->addWidget(m_freezeRow);
    advancedRows->addWidget(Kit::divider(advanced));
    QPushButton* openRamp =
        Kit::plainButton(QStringLiteral("Open Variable Speed Editor\u2026"), 10, ZODColor::accent(), advanced);
    openRamp->setObjectName(QStringLiteral("openSpeedRamp"));
    // Decided once at construction, from whether a callback was passed in.
    openRamp->setEnabled(bool(m_onOpenSpeedRamp));
    connect(openRamp, &QPushButton::clicked, this, [this] {
        if (m_onOpenSpeedRamp)
            m_onOpenSpeedRamp();
    });
    advancedRows->addWidget(openRamp, 0, Qt::AlignLeft);
    return advanced;
}

ORYNVideoRetimingPanel::~ORYNVideoRetimingPanel() = default;

void ORYNVideoRetimingPanel::setTimelineFrameRate(double fps)
{
    // The rate is not part of the record, so nothing is committed; only the texts given in seconds
    // need a refresh.
    m_frameRate = fps;
    m_store->setFrameRate(fps);
    m_sync->request();
}

void ORYNVideoRetimingPanel::edit(const std::function<void(ClipRetimingSettings&)>& change)
{
    // The change is made on a copy so that it can be compared with the current record. If nothing
    // differs, neither the store, the widgets nor the commit handler hear of it, which also ends
    // echoes from a control that reports the value it already has.
    ClipRetimingSettings next = m_settings;
    change(next);
    if (next == m_settings)
        return;
    m_settings = next;
    // The working copy follows every change, so the readouts track a drag and a
    // preset starts from what is shown.
    m_store->setSettings(next);
    m_sync->request();
    // The commit comes last, so a handler that reads the panel or its store finds the new record
    // in both.
    if (m_onCommit)
        m_onCommit(next);
}

void ORYNVideoRetimingPanel::applyPreset(int index)
{
    const QList<RetimingPreset>& presets = m_store->presets();
    if (index < 0 || index >= presets.size())
        return;
    // The store works the preset out on its own copy, which edit() keeps equal to m_settings. The
    // result is taken by value because edit() writes to the store again. m_settings is still the
    // old record here, so edit() sees the difference and commits it.
    m_store->applyPreset(presets[index]);
    const ClipRetimingSettings applied = m_store->settings();
    edit([&](ClipRetimingSettings& s) { s = applied; });
}

bool ORYNVideoRetimingPanel::presetActive(int index) const
{
    const QList<RetimingPreset>& presets = m_store->presets();
    if (index < 0 || index >= presets.size())
        return false;
    // A negative factor stands for reverse playback: -1 matches a reversed record with speed 1. A
    // factor of 0 matches speed 0 in either direction. A positive one needs forward playback and
    // allows a small tolerance, so 0.5004 still lights up a 0.5 preset.
    const double f = presets[index].speedFactor;
    if (f < 0)
        return m_settings.reversed && m_settings.speed == std::abs(f);
    if (f == 0)
        return m_settings.speed == 0;
    return !m_settings.reversed && std::abs(m_settings.speed - f) < 0.001;
}

void ORYNVideoRetimingPanel::setPercentText(const QString& text)
{
    // The whole text must be the number: a blank before or after it is refused too.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return;
    bool ok = false;
    const double percent = text.toDouble(&ok);
    if (!ok || !std::isfinite(percent))
        return;
    edit([percent](ClipRetimingSettings& s) { s.speed = percent / 100.0; });
}

double ORYNVideoRetimingPanel::gaugeArcEnd() const
{
    // Computed from the record, so this is where the arc comes to rest, not its position in
    // mid-animation.
    return arcEndFor(m_settings.speed);
}

QString ORYNVideoRetimingPanel::inputDurationText() const
{
    // A frame rate below 1 counts as 1, which rules out a division by zero. 300 frames at 30 fps
    // read "10.00s".
    return seconds(double(m_clipDurationFrames) / std::max(m_frameRate, 1.0));
}

QString ORYNVideoRetimingPanel::outputDurationText() const
{
    // The factor comes from the store's copy of the record: with a factor of 0.5, a 10-second clip
    // reads "5.00s".
    return seconds(double(m_clipDurationFrames) / std::max(m_frameRate, 1.0) * m_store->outputDurationFactor());
}

void ORYNVideoRetimingPanel::syncNow()
{
    // Flushing deals with a pending request first; the direct call then refreshes the widgets even
    // if none was pending.
    m_sync->flush();
    sync();
}

void ORYNVideoRetimingPanel::sync()
{
    const ClipRetimingSettings& s = m_settings;
    const QString readout = m_store->displaySpeed();
    m_headerSpeed->setText(readout);
    Kit::setTextColour(m_headerSpeed, s.speed != 1.0 ? ZODColor::accent() : ZODColor::textSecondary());
    m_gaugeSpeed->setText(readout);
    m_reversedBadge->setVisible(s.reversed);
    // m_gauge is a plain QWidget pointer because the gauge class is local to this source. The cast
    // holds as long as buildGauge() creates that class.
    static_cast<RetimeSpeedGauge*>(m_gauge)->setSpeed(s.speed);

    for (int i = 0; i < m_presetButtons.size(); ++i) {
        const bool active = presetActive(i);
        Kit::styleLook(
            m_presetButtons[i],
            {.normal = {.text = active ? ZODColor::accent() : ZODColor::textPrimary(),
                        .fill = active ? ZODColor::withOpacity(ZODColor::accent(), 0.15) : ZODColor::bgLift(),
                        .edge = Kit::SheetEdge(
                            1, active ? Kit::SheetColour(ZODColor::accent()) : Kit::SheetColour::transparent()),
                        .radius = 8,
                        .padding = {8, 0},
                        .fontPx = 10}});
    }

    m_slider->sync();
    const QString percent = QString::asprintf("%.0f", s.speed * 100);
    // The field is left alone while it has the focus, or rounding would overwrite what is being
    // typed: "33.3" is stored as 0.333 and would turn into "33".
    if (!m_percent->hasFocus() && m_percent->text() != percent) {
        const QSignalBlocker block(m_percent);
        m_percent->setText(percent);
    }
    {
        const QSignalBlocker block(m_quality);
        // Uses the enum's numeric value as the row, so the enumerators have to be numbered in the
        // order of the EnumTraits list that filled the picker.
        m_quality->setCurrentIndex(int(s.quality));
    }
    m_qualityText->setText(qualityDescription(s.quality));
    m_input->setText(inputDurationText());
    m_output->setText(outputDurationText());

    for (auto [box, on] :
         {std::pair{m_reverse, s.reversed}, std::pair{m_pitch, s.preservePitch}, std::pair{m_freeze, s.freezeAtEnd}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    m_freezeRow->setVisible(s.freezeAtEnd);
    {
        // The block matters most here: the value is clamped to the spin box's range, so a record
        // with 0 frames is shown as 1, and without the block merely showing it would commit that
        // 1.
        const QSignalBlocker block(m_freezeFrames);
        m_freezeFrames->setValue(int(std::clamp<qint64>(s.freezeDurationFrames, 1, 300)));
    }
    // 45 frames at 30 fps read "1.50s"; the rate has the same lower limit of 1 as the clip
    // durations.
    m_freezeSeconds->setText(seconds(double(s.freezeDurationFrames) / std::max(m_frameRate, 1.0)));
}

} // namespace oryn
