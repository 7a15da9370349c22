/*
 * Shows what an AudioMeterStore measures and sends the user's choices back to it. The constructor
 * builds the store, the header, the loudness row, the painted bars and the footer. It then
 * observes the store, whose changed signal leads through a SyncCoalescer to sync(). Controls write
 * to the store and do not touch the labels; sync() copies the store's state into the widgets. The
 * channel bars are the exception, as they read the store while painting and need just a repaint
 * request.
 */
#include "Views/Panels/Audio/Meter/ORYNAudioMeterPanel.h"

#include "Core/Store/Audio/AudioMeterStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Anything at or below `nothing`, the store's mark for no measurement, becomes a dash, so the mark
// itself is not shown as a reading.
QString readout(double value, double nothing)
{
    return value <= nothing ? QStringLiteral("—") : Kit::fixed(value, 1);
}

// Changes the one palette role a QLabel draws its text with, on a copy of the label's palette, so
// its other colours stay as they were.
void setColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

// Stacks title, value and unit in a column and returns the value label alone, since sync()
// rewrites that one and the other two stay fixed.
QLabel* stat(QHBoxLayout* row, QWidget* parent, const QString& title, const QString& unit)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    QLabel* t = Kit::label(title, 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
    QLabel* v = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, parent);
    QLabel* u = Kit::label(unit, 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
    for (QLabel* l : {t, v, u}) {
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l);
    }
    row->addLayout(column);
    return v;
}

/// One bar a channel, from -60 dB up, with its held peak and its name under it.
void paintChannelMeters(QPainter& p, const QRectF& area, const AudioMeterStore& store)
{
    const QRectF inner = area.adjusted(8, 4, -8, 0);
    const auto& channels = store.channels();
    const int n = int(channels.size());
    if (n == 0)
        return;
    const double spacing = 4;
    // The gaps lie between bars, so n bars have n - 1 of them. An inner width of 184 with 8
    // channels gives (184 - 28) / 8 = 19.5 a bar.
    const double width = (inner.width() - spacing * (n - 1)) / n;
    const double height = area.height() - 20;
    p.setFont(ORYNType::systemFont(7, ORYNFontWeight::regular, true));
    for (int i = 0; i < n; ++i) {
        const AudioMeterChannel& ch = channels[i];
        // The bar ends 20 above the bottom of the area, which leaves room for the name. For an
        // area 200 high it is 180 - 4 = 176 high.
        const QRectF bar(inner.left() + i * (width + spacing), inner.top(), width, height - inner.top() + area.top());
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::bgLift());
        p.drawRoundedRect(bar, 4, 4);
        // Maps -60 dB to an empty bar and 0 dB to a full one: -15 dB gives 45 / 60, three quarters
        // of the height. Levels under -60 are held at zero, so the rectangle cannot get a negative
        // height.
        const double fill = std::max((ch.level + 60.0) / 60.0, 0.0) * bar.height();
        if (fill > 0) {
            // Clipping outranks the level, so a clipping channel is red however low its bar
            // stands. Exactly -6 dB is still green.
            const QColor c = ch.clipping ? ZODColor::red() : ch.level > -6 ? ZODColor::yellow() : ZODColor::green();
            // The gradient spans the filled part and not the whole bar, so the top edge of the
            // fill has the full colour at every level.
            QLinearGradient gradient(bar.bottomLeft() - QPointF(0, fill), bar.bottomLeft());
            gradient.setColorAt(0, c);
            gradient.setColorAt(1, ZODColor::withOpacity(c, 0.7));
            p.setBrush(gradient);
            p.drawRoundedRect(QRectF(bar.left(), bar.bottom() - fill, bar.width(), fill), 4, 4);
        }
        if (store.showPeakHold() && ch.peak > -55) {
            const double y = bar.bottom() - std::max((ch.peak + 60.0) / 60.0, 0.0) * bar.height();
            p.fillRect(QRectF(bar.left(), y, bar.width(), 1), ZODColor::withOpacity(ZODColor::textPrimary(), 0.8));
        }
        p.setPen(ZODColor::textSecondary());
        // The text box is 4 wider than the bar on each side, which uses the gaps, and it ends 4
        // above the bottom of the area.
        p.drawText(QRectF(bar.left() - 4, bar.bottom() + 4, bar.width() + 8, 12), Qt::AlignHCenter | Qt::AlignTop,
                   ch.label);
    }
}

} // namespace

ORYNAudioMeterPanel::ORYNAudioMeterPanel(AudioMeterTap& tap, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_store(new AudioMeterStore(tap, scheduler, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("audioMeterPanel"));
    // The size the floating panel host gives it.
    QVBoxLayout* column = Kit::panelColumn(this, QSize(200, 340));
    buildHeader(column);
    buildLoudnessRow(column);
    m_meters =
        new PaintedView([this](QPainter& p, const QRectF& area) { paintChannelMeters(p, area, *m_store); }, this);
    m_meters->setObjectName(QStringLiteral("meters"));
    column->addWidget(m_meters, 1);
    column->addWidget(Kit::divider(this));
    buildFooter(column);

    // The widgets must exist by now, because sync() uses their pointers without checking them. The
    // direct call after this fills in the first state, before the store has reported any change.
    m_sync->observe(m_store, &AudioMeterStore::changed);
    sync();
}

/// The title, and under it the meter style and "Peak Hold".
void ORYNAudioMeterPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;

    column->addWidget(
        Kit::header(this, QStringLiteral("waveform.circle"), ZODColor::green(), QStringLiteral("Audio Meters"), &row));
    // The panel's 200 points hold the title and the frame's close button; the
    // meter's controls take a row of their own under them, on the header's ground.
    Kit::leaveRoomForClose(row);
    // From here `row` is the layout of the controls' bar, so anything meant for the title row has
    // to be done before this call.
    column->addWidget(Kit::bar(this, QMargins(12, 0, 12, 8), 8, &row));
    row->setObjectName(QStringLiteral("meterControls"));
    QStringList styles;
    for (auto s : AudioMeterStore::allMeterStyles())
        styles << AudioMeterStore::rawValue(s);
    m_style = Kit::picker(styles, 9, this);
    m_style->setObjectName(QStringLiteral("meterStylePicker"));
    // The index is looked up in allMeterStyles(), so the picker's entries must keep that list's
    // order. The activated signal comes from a user's pick and not from setCurrentIndex in sync().
    connect(m_style, &QComboBox::activated, this,
            [this](int i) { m_store->setMeterStyle(AudioMeterStore::allMeterStyles().value(i)); });
    row->addWidget(m_style);
    row->addStretch(1);
    m_peakHold = Kit::borderedButton(QStringLiteral("Peak Hold"), this);
    m_peakHold->setObjectName(QStringLiteral("peakHoldToggle"));
    m_peakHold->setCheckable(true);
    connect(m_peakHold, &QPushButton::toggled, this, [this](bool on) { m_store->setShowPeakHold(on); });
    row->addWidget(m_peakHold);
    column->addWidget(Kit::divider(this));
}

/// Short-term and integrated loudness, true peak and the distance from the target.
void ORYNAudioMeterPanel::buildLoudnessRow(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 4, 12, 4), 8, &row));
    m_short = stat(row, this, QStringLiteral("Short"), QStringLiteral("LUFS"));
    m_integrated = stat(row, this, QStringLiteral("Integrated"), QStringLiteral("LUFS"));
    m_truePeak = stat(row, this, QStringLiteral("True Peak"), QStringLiteral("dBTP"));
    row->addStretch(1);
    m_deviation = Kit::label(QString(), 11, ORYNFontWeight::bold, ZODColor::green(), true, this);
    m_deviation->setObjectName(QStringLiteral("deviation"));
    row->addWidget(m_deviation);
    column->addWidget(Kit::divider(this));
}

void ORYNAudioMeterPanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::bar(this, QMargins(8, 8, 8, 8), 8, &row));
    // Made without a parent; adding it to the row's layout gives it one.
    m_status = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green());
    row->addWidget(m_status);
    row->addStretch(1);
    QPushButton* reset = Kit::borderedButton(QStringLiteral("Reset Peaks"), this);
    reset->setObjectName(QStringLiteral("resetPeaksButton"));
    connect(reset, &QPushButton::clicked, this, [this] { m_store->resetPeaks(); });
    row->addWidget(reset);
    m_startStop = Kit::prominentButton(QStringLiteral("Start"), this, Kit::ButtonSize::mini);
    m_startStop->setObjectName(QStringLiteral("startStopButton"));
    // Asks the store at the time of the click and does not rely on the button's text, which
    // changes at the next sync().
    connect(m_startStop, &QPushButton::clicked, this, [this] {
        if (m_store->isRunning())
            m_store->stopMetering();
        else
            m_store->startMetering();
    });
    row->addWidget(m_startStop);
}

ORYNAudioMeterPanel::~ORYNAudioMeterPanel() = default;

// Nothing here starts the meter again on show, so a panel that comes back stays stopped until
// Start is pressed.
void ORYNAudioMeterPanel::hideEvent(QHideEvent* event)
{
    m_store->stopMetering();
    QWidget::hideEvent(event);
}

void ORYNAudioMeterPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNAudioMeterPanel::sync()
{
    {
        // setChecked emits toggled, which would send the store's own value back to it as if the
        // user had clicked.
        const QSignalBlocker b1(m_style), b2(m_peakHold);
        m_style->setCurrentIndex(int(AudioMeterStore::allMeterStyles().indexOf(m_store->meterStyle())));
        m_peakHold->setChecked(m_store->showPeakHold());
    }
    const double none = AudioMeterStore::kNoLoudness;
    const std::pair<QLabel*, double> stats[] = {{m_short, m_store->shortTermLUFS()},
                                                {m_integrated, m_store->integratedLUFS()},
                                                {m_truePeak, m_store->truePeak()}};
    for (const auto& [label, value] : stats) {
        label->setText(readout(value, none));
        setColor(label, value > -1 ? ZODColor::red() : ZODColor::textPrimary());
    }
    // Without an integrated loudness the difference from the target would be a meaningless number,
    // so a grey dash stands in its place.
    if (m_store->integratedLUFS() <= none) {
        m_deviation->setText(QStringLiteral("—"));
        setColor(m_deviation, ZODColor::textSecondary());
    } else {
        // The sign tells louder from quieter, while the colour goes by distance. At -20.5 against
        // a target of -23, d is 2.5, which is yellow; exactly 2 is yellow too, and exactly 5 is
        // red.
        const double d = m_store->integratedLUFS() - m_store->targetLUFS();
        m_deviation->setText(Kit::signedFixed(d, 1));
        setColor(m_deviation,
                 std::abs(d) < 2       ? ZODColor::green()
                     : std::abs(d) < 5 ? ZODColor::yellow()
                                       : ZODColor::red());
    }
    m_status->setText(m_store->status());
    m_startStop->setText(m_store->isRunning() ? QStringLiteral("Stop") : QStringLiteral("Start"));
    m_meters->update();
}

} // namespace oryn
