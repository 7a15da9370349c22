/*
 * Shows one mixer strip and turns mouse gestures on it into signals, without editing a mix itself.
 * Bus values arrive through display(), which keeps a copy and writes them to the controls. Meter
 * readings arrive through tickMeter() on a separate path, so a moving level repaints the bar alone
 * and not the whole strip. The strip owns the meter state; the bar inside it reads that state
 * through a pointer and hands clicks back through a callback to resetPeak().
 */
#include "Views/Panels/Audio/Bus/ORYNBusStrip.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/Audio/SubmixBoard/VerticalFader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// The level bar: green up to −6 dB, orange to −2, red above; the held peak as a line.
class LevelBar : public QWidget {
public:
    // Keeps a pointer to the meter, not a copy, and reads it at each paint, so the meter must stay
    // at the same address while the bar can paint. The strip passes its own member and is also the
    // bar's parent.
    LevelBar(const StripMeterBallistics* meter, std::function<void()> reset, QWidget* parent)
        : QWidget(parent)
        , m_meter(meter)
        , m_reset(std::move(reset))
    {
        setFixedSize(12, 80);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Click to reset the peak"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base handler, which would ignore the event and let it travel to the parent, is not
        // called for any button. A right click on the bar therefore stops here too, without
        // effect.
        if (event->button() == Qt::LeftButton)
            m_reset(); // not passed on: a click here does not select the strip
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 3, 3);
        p.setClipPath(clip);
        p.fillRect(rect(), ZODColor::bgLift());
        const double h = height();
        // Turns the 0 to 1 level back into decibels on a scale that is linear in dB: level 1 gives
        // 0 dB and level 0 gives kFloorDB.
        const double db = StripMeterBallistics::kFloorDB * (1 - m_meter->level);
        // The whole bar takes the one colour of its current level. Both comparisons are strict, so
        // exactly −2 dB is still orange and exactly −6 dB still green.
        const QColor color = db > -2 ? ZODColor::red() : db > -6 ? ZODColor::orange() : ZODColor::green();
        // Y grows downwards, so the fill starts at the empty part's height: at level 0.25 an
        // 80-pixel bar is filled from 60 over the last 20 pixels.
        p.fillRect(QRectF(0, h * (1 - m_meter->level), width(), h * m_meter->level), color);
        if (m_meter->peak > 0) {
            // The clamp keeps a very low peak on the last pixel row: 0.005 gives 79.6 in an
            // 80-pixel bar, which becomes 79, so the full line stays inside.
            const double y = std::min(h - 1, h * (1 - m_meter->peak));
            p.fillRect(QRectF(0, y, width(), 1), ZODColor::withOpacity(ZODColor::textPrimary(), 0.8));
        }
    }

private:
    const StripMeterBallistics* m_meter;
    std::function<void()> m_reset;
};

QPushButton* letter(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(8, ORYNFontWeight::bold));
    b->setFixedSize(16, 14);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void styleLetter(QPushButton* b, const QColor& text, const QColor& fill)
{
    PanelKit::styleLook(b,
                        {.normal = {.text = PanelKit::SheetColour::hex(text),
                                    .fill = PanelKit::SheetColour::hex(fill),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 4,
                                    .padding = 0}});
}

} // namespace

// The master's strip is slightly wider and leaves m_mute and m_solo null, so code that uses either
// button has to test for that first.
ORYNBusStrip::ORYNBusStrip(bool isMaster, QWidget* parent)
    : QWidget(parent)
    , m_isMaster(isMaster)
{
    setFixedWidth(isMaster ? 60 : 54);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 8, 2, 8);
    column->setSpacing(4);
    m_name = Kit::label(QString(), 9, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this);
    m_name->setAlignment(Qt::AlignCenter);
    column->addWidget(m_name);
    auto* meters = new QHBoxLayout;
    meters->setSpacing(4);
    meters->addStretch(1);
    m_meterView = new LevelBar(
        &m_meter, [this] { resetPeak(); }, this);
    m_meterView->setObjectName(QStringLiteral("levelBar"));
    meters->addWidget(m_meterView);
    m_fader = new VerticalFader(-60, 6, this);
    m_fader->setObjectName(QStringLiteral("fader"));
    // The height equals the level bar's, so the two stand level side by side.
    m_fader->setFixedSize(24, 80);
    m_fader->setToolTip(QStringLiteral("Bus level"));
    meters->addWidget(m_fader);
    meters->addStretch(1);
    column->addLayout(meters);
    m_pan = new QSlider(Qt::Horizontal, this);
    m_pan->setObjectName(QStringLiteral("pan"));
    // QSlider holds integers, so pan is kept in hundredths: −0.25 is −25 here and is divided by
    // 100 again before panMoved goes out.
    m_pan->setRange(-100, 100);
    m_pan->setFixedWidth(44);
    m_pan->setToolTip(QStringLiteral("Pan"));
    PanelKit::setSheet(m_pan,
                       PanelKit::sliderSheet({.groove = 2,
                                              .track = PanelKit::SheetColour::hex(ZODColor::bgHi()),
                                              .trackRadius = std::nullopt,
                                              .handle = PanelKit::SheetColour::hex(ZODColor::textSecondary()),
                                              .handleSize = 8}));
    column->addWidget(m_pan, 0, Qt::AlignHCenter);
    m_level = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, this);
    m_level->setAlignment(Qt::AlignCenter);
    column->addWidget(m_level);
    if (!isMaster) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(4);
        buttons->addStretch(1);
        m_mute = letter(QStringLiteral("M"), this);
        m_mute->setObjectName(QStringLiteral("mute"));
        m_solo = letter(QStringLiteral("S"), this);
        m_solo->setObjectName(QStringLiteral("solo"));
        buttons->addWidget(m_mute);
        buttons->addWidget(m_solo);
        buttons->addStretch(1);
        column->addLayout(buttons);
        connect(m_mute, &QPushButton::clicked, this, &ORYNBusStrip::muteClicked);
        connect(m_solo, &QPushButton::clicked, this, &ORYNBusStrip::soloClicked);
    }
    column->addStretch(1);
    connect(m_fader, &VerticalFader::moved, this, &ORYNBusStrip::volumeMoved);
    connect(m_fader, &VerticalFader::released, this, &ORYNBusStrip::released);
    // valueChanged also fires for keyboard and wheel steps and for setValue() calls, while
    // sliderReleased follows only a drag of the handle.
    connect(m_pan, &QSlider::valueChanged, this, [this](int v) { Q_EMIT panMoved(v / 100.0); });
    connect(m_pan, &QSlider::sliderReleased, this, &ORYNBusStrip::released);
}

// Can be called repeatedly with fresh values. The copy in m_shown is what paintEvent() later reads
// for the selection and tickMeter() for the mute state.
void ORYNBusStrip::display(const Shown& shown)
{
    m_shown = shown;
    // The 4 pixels are the column's left and right margins of 2 each, which leaves 50 for the name
    // on a 54-pixel strip. The tooltip carries the uncut name.
    m_name->setText(QFontMetrics(m_name->font()).elidedText(shown.name, Qt::ElideRight, width() - 4));
    m_name->setToolTip(shown.name);
    Kit::styleBareText(m_name, shown.selected ? ZODColor::accent() : ZODColor::textPrimary());
    m_fader->setValue(shown.volumeDB);
    {
        // Without the blocker, setValue() would emit valueChanged, and panMoved would report a
        // value that was merely being shown as if the user had moved the slider.
        const QSignalBlocker blocker(m_pan);
        // Rounds instead of truncating, because a pan such as 0.29 times 100 can land just under
        // 29 and would otherwise become 28.
        m_pan->setValue(int(std::lround(shown.pan * 100)));
    }
    const double rounded = std::round(shown.volumeDB);
    // A level of −0.3 rounds to negative zero, which compares equal to 0 and is replaced by plain
    // 0.0, so the label doesn't read "-0 dB".
    m_level->setText(QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0) + QStringLiteral(" dB"));
    // Tests the unrounded level, so 0.4 dB reads "0 dB" but is already orange.
    Kit::styleBareText(m_level, shown.volumeDB > 0 ? ZODColor::orange() : ZODColor::textSecondary());
    // Stands for both buttons, since the constructor creates mute and solo together or not at all.
    if (m_mute) {
        styleLetter(m_mute, shown.muted ? QColor(Qt::white) : ZODColor::textSecondary(),
                    shown.muted ? ZODColor::red() : ZODColor::bgLift());
        styleLetter(m_solo, shown.soloed ? QColor(Qt::black) : ZODColor::textSecondary(),
                    shown.soloed ? ZODColor::yellow() : ZODColor::bgLift());
    }
    PanelKit::setDrawnOpacity(this, shown.muted ? 0.5 : 1.0);
    update();
}

// Advances the ballistics by one step, using the mute state from the latest display(). Comparing
// with a copy taken beforehand avoids repainting a bar whose state did not change.
void ORYNBusStrip::tickMeter(std::optional<double> measuredDBFS)
{
    const StripMeterBallistics before = m_meter;
    m_meter.tick(measuredDBFS, m_shown.muted);
    if (!(before == m_meter))
        m_meterView->update();
}

void ORYNBusStrip::resetPeak()
{
    // Drops to the current level and not to zero, so the peak line lands on the top edge of the
    // bar while sound is playing.
    m_meter.peak = m_meter.level;
    m_meter.holdTicks = 0;
    m_meterView->update();
}

void ORYNBusStrip::mousePressEvent(QMouseEvent* event)
{
    // The master can't be selected, so its clicks emit nothing.
    if (event->button() == Qt::LeftButton && !m_isMaster)
        Q_EMIT selectRequested();
}

void ORYNBusStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The selected fill is only 10 percent opaque, so the parent's background shows through it.
    p.fillRect(rect(), m_shown.selected ? ZODColor::withOpacity(ZODColor::accent(), 0.10) : ZODColor::bgPanel());
}

} // namespace oryn
