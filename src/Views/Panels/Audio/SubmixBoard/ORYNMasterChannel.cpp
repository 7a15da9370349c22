/*
 * Builds the fixed-width strip for the master bus and keeps its controls in step with the model.
 * Values come in through setMaster, which sets the controls from a MasterBus, and through
 * tickMeter, which moves the level meter. Gestures leave as signals and edit nothing here; the
 * board changes the mixer and later calls setMaster with the result. Since both directions use the
 * same widgets, setMaster has to refresh them without setting off the gesture signals.
 */
#include "Views/Panels/Audio/SubmixBoard/ORYNMasterChannel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Panels/Audio/SubmixBoard/ORYNBusChannel.h"
#include "Views/Panels/Audio/SubmixBoard/StripMeterView.h"
#include "Views/Panels/Audio/SubmixBoard/VerticalFader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {
/// The ceiling slider moves in tenths of a dB.
constexpr int kCeilingSteps = 10;
} // namespace

ORYNMasterChannel::ORYNMasterChannel(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(160);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.10f, 0.10f, 0.10f));
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);

    QLabel* title = Kit::label(QStringLiteral("MASTER"), 8, ORYNFontWeight::semibold,
                               QColor::fromRgbF(0.5f, 0.5f, 0.5f), false, this);
    QFont font = title->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    title->setFont(font);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The rows follow allCases order. setMaster picks a row by the enum's integer value and the
    // board looks a row up in allCases, so those integers have to run 0, 1, 2… in the same order.
    QStringList targets;
    for (const APSLoudnessTarget target : allCases<APSLoudnessTarget>())
        targets << rawValue(target);
    m_target = Kit::picker(targets, 9, this);
    m_target->setObjectName(QStringLiteral("loudnessTarget"));
    m_target->setFixedWidth(144);
    m_target->setToolTip(QStringLiteral("Loudness target of the master"));
    column->addWidget(m_target, 0, Qt::AlignHCenter);

    auto* meterRow = new QHBoxLayout;
    meterRow->setSpacing(6);
    meterRow->addStretch(1);
    // The view holds a pointer to m_meter, not a copy, so tickMeter has to change that member in
    // place. The master has no mute, hence the constant false.
    m_meterView = new StripMeterView(
        &m_meter, [] { return false; }, this);
    meterRow->addWidget(m_meterView);
    m_fader = new VerticalFader(0.0, kMaxVolume, this);
    m_fader->setObjectName(QStringLiteral("masterFader"));
    m_fader->setFixedSize(24, 80);
    meterRow->addWidget(m_fader);
    meterRow->addStretch(1);
    column->addLayout(meterRow);
    m_db = Kit::label(QString(), 9, ORYNFontWeight::regular, QColor::fromRgbF(0.6f, 0.6f, 0.6f), true, this);
    m_db->setAlignment(Qt::AlignCenter);
    column->addWidget(m_db);

    m_limiter = new QCheckBox(QStringLiteral("Limiter"), this);
    m_limiter->setObjectName(QStringLiteral("limiterSwitch"));
    m_limiter->setFont(ORYNType::systemFont(10));
    column->addWidget(m_limiter, 0, Qt::AlignHCenter);

    m_ceilingRow = new QWidget(this);
    auto* ceiling = new QVBoxLayout(m_ceilingRow);
    ceiling->setContentsMargins(0, 0, 0, 0);
    ceiling->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->addWidget(Kit::label(QStringLiteral("Ceiling"), 10, ORYNFontWeight::regular,
                               QColor::fromRgbF(0.45f, 0.45f, 0.45f), false, m_ceilingRow));
    line->addStretch(1);
    m_ceilingValue =
        Kit::label(QString(), 10, ORYNFontWeight::regular, QColor::fromRgbF(0.6f, 0.6f, 0.6f), true, m_ceilingRow);
    line->addWidget(m_ceilingValue);
    ceiling->addLayout(line);
    m_ceiling = new QSlider(Qt::Horizontal, m_ceilingRow);
    m_ceiling->setObjectName(QStringLiteral("ceilingSlider"));
    // Whole steps from −60 to 0 stand for −6.0 to 0.0 dBFS; step −35 leaves as ceilingMoved(−3.5).
    m_ceiling->setRange(-6 * kCeilingSteps, 0);
    ceiling->addWidget(m_ceiling);
    m_ceilingRow->setFixedWidth(144);
    column->addWidget(m_ceilingRow, 0, Qt::AlignHCenter);

    // activated fires for a user's choice only, also when the current row is picked again; the
    // board drops an edit that changes nothing.
    connect(m_target, &QComboBox::activated, this, &ORYNMasterChannel::targetChosen);
    connect(m_fader, &VerticalFader::moved, this, &ORYNMasterChannel::volumeMoved);
    connect(m_fader, &VerticalFader::released, this, &ORYNMasterChannel::volumeReleased);
    connect(m_limiter, &QCheckBox::toggled, this, &ORYNMasterChannel::limiterToggled);
    connect(m_ceiling, &QSlider::valueChanged, this,
            [this](int steps) { Q_EMIT ceilingMoved(double(steps) / kCeilingSteps); });
    connect(m_ceiling, &QSlider::sliderReleased, this, &ORYNMasterChannel::ceilingReleased);
}

void ORYNMasterChannel::setMaster(const MasterBus& master)
{
    m_master = master;
    // setChecked and setValue would otherwise emit toggled and valueChanged, and a plain refresh
    // would come back to the board as an edit. The fader needs no blocker because its setValue
    // never emits moved.
    const QSignalBlocker b1(m_target), b2(m_limiter), b3(m_ceiling);
    m_target->setCurrentIndex(int(master.loudnessTarget));
    m_fader->setValue(master.volume);
    m_db->setText(ORYNBusChannel::volumeText(master.volume) + QStringLiteral(" dB"));
    m_limiter->setChecked(master.limiterEnabled);
    m_ceilingRow->setVisible(master.limiterEnabled);
    // Rounds instead of truncating, so a product that lands just short of a whole step still
    // reaches it: −1.5 gives −15.
    m_ceiling->setValue(int(std::lround(master.limiterCeiling * kCeilingSteps)));
    m_ceilingValue->setText(QString::number(master.limiterCeiling, 'f', 1) + QStringLiteral(" dBFS"));
}

void ORYNMasterChannel::tickMeter(std::optional<double> measuredDBFS)
{
    // The copy lets a tick that moved nothing skip the repaint, which is the usual case for a
    // meter at rest.
    const StripMeterBallistics before = m_meter;
    m_meter.tick(measuredDBFS, false);
    if (!(before == m_meter))
        m_meterView->update();
}

} // namespace oryn
