/*
 * Shows a stereo signal's phase as a dot cloud in a circle with four figures below it. The panel
 * owns a PhaseMeterStore that reads the tap, starts it when shown and stops it when hidden. Each
 * change the store reports goes through the coalescer to sync(), which rewrites the texts and asks
 * for a repaint. The circle's painter reads the store when it paints, so no points are kept here.
 */
#include "Views/Panels/Audio/PhaseMeter/ORYNAudioPhaseMeter.h"

#include "Core/Store/Audio/PhaseMeterStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Grey without a signal, green above 0.5, accent above 0 and red from 0 down: 0.5 itself still
// gives accent, and 0 gives red.
QColor correlationColor(const PhaseMeterStore& s)
{
    if (!s.hasSignal())
        return ZODColor::textSecondary();
    return s.correlationValue() > 0.5 ? ZODColor::green()
        : s.correlationValue() > 0    ? ZODColor::accent()
                                      : ZODColor::red();
}

// Edits a copy of the palette and sets it back, so that only the text colour changes.
void setColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

} // namespace

ORYNAudioPhaseMeter::ORYNAudioPhaseMeter(EditorStore& store, AudioMeterTap& tap, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_meter(new PhaseMeterStore(tap, scheduler, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("phaseMeterPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(300, 360));
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("waveform.path.ecg"), ZODColor::accent(),
                                  QStringLiteral("Phase Meter"), &row));
    // The caption is a placeholder; sync() sets it from the meter's state before the panel is
    // first seen.
    m_pause = Kit::plainButton(QStringLiteral("Resume"), 10, ZODColor::textSecondary(), this);
    m_pause->setObjectName(QStringLiteral("pauseButton"));
    // Changes only the meter; the button's caption is left to sync().
    connect(m_pause, &QPushButton::clicked, this, [this] {
        if (m_meter->isRunning())
            m_meter->stop();
        else
            m_meter->start();
    });
    row->addWidget(m_pause);
    column->addWidget(Kit::divider(this));

    auto* holder = new QWidget(this);
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(8, 8, 8, 8);
    m_goniometer = new PaintedView(
        [this](QPainter& p, const QRectF& area) {
            const double cx = area.width() / 2, cy = area.height() / 2;
            // Half the smaller side less a margin of 10: at the fixed height of 120 the radius is
            // at most 50.
            const double r = std::min(cx, cy) - 10;
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::bgLift());
            p.drawEllipse(QPointF(cx, cy), r, r);
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.1), 0.5));
            // Four angles give four full diameters, as each line runs from a rim point to the one
            // opposite: the two axes and both diagonals.
            for (double theta : {0.0, std::numbers::pi / 4, std::numbers::pi / 2, 3 * std::numbers::pi / 4})
                p.drawLine(QPointF(cx + r * std::cos(theta), cy + r * std::sin(theta)),
                           QPointF(cx - r * std::cos(theta), cy - r * std::sin(theta)));
            p.setFont(ORYNType::systemFont(8, ORYNFontWeight::regular));
            p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.3));
            // Centres for the letters, pulled inside the rim; each is drawn in a 16 by 16 box
            // around its point.
            const std::pair<const char*, QPointF> marks[] = {
                {"L", {cx - r + 6, cy}}, {"R", {cx + r - 6, cy}}, {"M", {cx, cy - r + 8}}, {"S", {cx, cy + r - 5}}};
            for (const auto& [text, at] : marks)
                p.drawText(QRectF(at - QPointF(8, 8), QSizeF(16, 16)), Qt::AlignCenter, QString::fromLatin1(text));
            // One colour for the whole cloud, from the current correlation; 0 counts as red, as in
            // correlationColor.
            const QColor dot = m_meter->correlationValue() > 0 ? ZODColor::withOpacity(ZODColor::green(), 0.6)
                                                               : ZODColor::withOpacity(ZODColor::red(), 0.5);
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            for (const QPointF& point : m_meter->lissajousPoints()) {
                // Full scale reaches the rim; louder pairs are held at its edge.
                const double x = std::clamp(point.x(), -1.0, 1.0), y = std::clamp(point.y(), -1.0, 1.0);
                // Qt's y axis points down, hence the minus: with a radius of 50, the point (0.5,
                // 0.5) lands 25 right of and 25 above the centre.
                p.drawEllipse(QPointF(cx + r * x, cy - r * y), 2, 2);
            }
        },
        holder);
    m_goniometer->setObjectName(QStringLiteral("goniometer"));
    m_goniometer->setFixedHeight(120);
    holderColumn->addWidget(m_goniometer);
    column->addWidget(holder, 1);
    column->addWidget(Kit::divider(this));

    // Points `row` at the bottom bar's layout instead of the header's. The tiles below capture
    // `row` by reference, so they must be made after this line.
    column->addWidget(Kit::bar(this, QMargins(0, 8, 0, 8), 0, &row));
    // Adds a figure with its title below as one column and returns the figure's label for sync()
    // to fill. Equal stretch gives the tiles equal shares of the width.
    auto tile = [&](const QString& title, const QColor& color) {
        auto* tileColumn = new QVBoxLayout;
        tileColumn->setSpacing(4);
        QLabel* value = Kit::label(QString(), 10, ORYNFontWeight::bold, color, true, this);
        value->setAlignment(Qt::AlignCenter);
        QLabel* label = Kit::label(title, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
        label->setAlignment(Qt::AlignCenter);
        tileColumn->addWidget(value);
        tileColumn->addWidget(label);
        row->addLayout(tileColumn, 1);
        return value;
    };
    // The green of this tile and the next is provisional, as sync() recolours both; Mid and Side
    // keep theirs.
    m_correlation = tile(QStringLiteral("Correlation"), ZODColor::green());
    m_status = tile(QStringLiteral("Status"), ZODColor::green());
    m_mid = tile(QStringLiteral("Mid"), QColor(10, 132, 255));
    m_side = tile(QStringLiteral("Side"), QColor(191, 90, 242));

    m_sync->observe(m_meter, &PhaseMeterStore::changed);
    sync();
}

ORYNAudioPhaseMeter::~ORYNAudioPhaseMeter() = default;

// Starts the meter without asking whether it was paused, so a pause does not outlast hiding the
// panel.
void ORYNAudioPhaseMeter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_meter->start();
}

// Without this the meter would go on running for a panel that nobody sees.
void ORYNAudioPhaseMeter::hideEvent(QHideEvent* event)
{
    m_meter->stop();
    QWidget::hideEvent(event);
}

// Flushes what is pending, then syncs in any case, so the labels are current on return.
void ORYNAudioPhaseMeter::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNAudioPhaseMeter::sync()
{
    m_pause->setText(m_meter->isRunning() ? QStringLiteral("Pause") : QStringLiteral("Resume"));
    const QColor color = correlationColor(*m_meter);
    // Without a signal the three numbers give way to a dash, so that a silent input is not read as
    // a measured value.
    const bool signal = m_meter->hasSignal();
    m_correlation->setText(signal ? Kit::fixed(m_meter->correlationValue(), 2) : QStringLiteral("—"));
    setColor(m_correlation, color);
    m_status->setText(m_meter->correlationLabel());
    setColor(m_status, color);
    // The levels are fractions: 0.42 becomes "42%". Only %1 is replaced; the last percent sign is
    // plain text.
    m_mid->setText(signal ? QStringLiteral("%1%").arg(Kit::fixed(m_meter->midLevel() * 100, 0)) : QStringLiteral("—"));
    m_side->setText(signal ? QStringLiteral("%1%").arg(Kit::fixed(m_meter->sideLevel() * 100, 0))
                           : QStringLiteral("—"));
    m_goniometer->update();
}

} // namespace oryn
