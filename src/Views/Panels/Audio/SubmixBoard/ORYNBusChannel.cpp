#include "Views/Panels/Audio/SubmixBoard/ORYNBusChannel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/Audio/SubmixBoard/StripMeterView.h"
#include "Views/Panels/Audio/SubmixBoard/VerticalFader.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

const QColor kSelectedBlue = QColor::fromRgbF(0.18f, 0.47f, 0.96f);

QString chipText(const SubmixBus& bus, int i)
{
    return i < bus.roles.size() ? rawValue(bus.roles[i]) : bus.customRoles.value(i - bus.roles.size());
}

QColor chipColor(const SubmixBus& bus, int i)
{
    return i < bus.roles.size() ? defaultColor(bus.roles[i]) : defaultColor(APSAudioRole::custom);
}

/// The role chips, one per line, each in its role's colour.
class RoleChips : public QWidget {
public:
    explicit RoleChips(const SubmixBus* bus, QWidget* parent)
        : QWidget(parent)
        , m_bus(bus)
    {
    }
    QSize sizeHint() const override
    {
        const int n = int(m_bus->roles.size() + m_bus->customRoles.size());
        return {48, n * 14};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = ORYNType::systemFont(7, ORYNFontWeight::medium);
        p.setFont(font);
        const QFontMetricsF metrics(font);
        const int n = int(m_bus->roles.size() + m_bus->customRoles.size());
        for (int i = 0; i < n; ++i) {
            const QString text = metrics.elidedText(chipText(*m_bus, i), Qt::ElideRight, width() - 8);
            // Role colours are dark on purpose; the text is lifted so it reads on the board.
            const QColor color = chipColor(*m_bus, i);
            const double w = std::min<double>(metrics.horizontalAdvance(text) + 8, width());
            const QRectF chip((width() - w) / 2, i * 14 + 1, w, 12);
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::withOpacity(color, 0.35));
            p.drawRoundedRect(chip, 4, 4);
            p.setPen(color.lighter(190));
            p.drawText(chip, Qt::AlignCenter, text);
        }
    }

private:
    const SubmixBus* m_bus;
};

QPushButton* letterButton(const QString& letter, QWidget* parent)
{
    auto* b = new QPushButton(letter, parent);
    b->setFont(ORYNType::systemFont(9, ORYNFontWeight::bold));
    b->setFixedSize(18, 16);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

ORYNBusChannel::ORYNBusChannel(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(64);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    m_chips = new RoleChips(&m_bus, this);
    column->addWidget(m_chips);
    column->addStretch(1);

    auto* meterRow = new QHBoxLayout;
    meterRow->setSpacing(6);
    meterRow->addStretch(1);
    m_meterView = new StripMeterView(
        &m_meter, [this] { return m_bus.muted; }, this);
    meterRow->addWidget(m_meterView);
    m_fader = new VerticalFader(0.0, kMaxVolume, this);
    m_fader->setObjectName(QStringLiteral("busFader"));
    m_fader->setFixedSize(24, 80);
    meterRow->addWidget(m_fader);
    meterRow->addStretch(1);
    column->addLayout(meterRow);

    m_db = Kit::label(QString(), 9, ORYNFontWeight::regular, QColor::fromRgbF(0.6f, 0.6f, 0.6f), true, this);
    m_db->setAlignment(Qt::AlignCenter);
    column->addWidget(m_db);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    m_mute = letterButton(QStringLiteral("M"), this);
    m_mute->setObjectName(QStringLiteral("muteButton"));
    m_mute->setToolTip(QStringLiteral("Mute (heard in playback only)"));
    m_solo = letterButton(QStringLiteral("S"), this);
    m_solo->setObjectName(QStringLiteral("soloButton"));
    m_solo->setToolTip(QStringLiteral("Solo (heard in playback only)"));
    buttons->addStretch(1);
    buttons->addWidget(m_mute);
    buttons->addWidget(m_solo);
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_name = Kit::label(QString(), 9, ORYNFontWeight::semibold, QColor::fromRgbF(0.6f, 0.6f, 0.6f), false, this);
    m_name->setAlignment(Qt::AlignCenter);
    column->addWidget(m_name);

    connect(m_fader, &VerticalFader::moved, this, &ORYNBusChannel::volumeMoved);
    connect(m_fader, &VerticalFader::released, this, &ORYNBusChannel::volumeReleased);
    connect(m_mute, &QPushButton::clicked, this, &ORYNBusChannel::muteClicked);
    connect(m_solo, &QPushButton::clicked, this, &ORYNBusChannel::soloClicked);
}

QString ORYNBusChannel::volumeText(double volume)
{
    const double db = volume > 0 && std::isfinite(volume) ? 20.0 * std::log10(volume) : -60.0;
    return QString::number(std::max(db, -60.0), 'f', 1);
}

void ORYNBusChannel::setBus(const SubmixBus& bus, bool selected)
{
    const bool chipsChanged = bus.roles != m_bus.roles || bus.customRoles != m_bus.customRoles;
    m_bus = bus;
    m_selected = selected;
    if (chipsChanged)
        m_chips->updateGeometry();
    m_fader->setValue(bus.volume);
    m_db->setText(volumeText(bus.volume) + QStringLiteral(" dB"));
    PanelKit::styleLetterButton(m_mute, bus.muted ? QColor(Qt::black) : QColor::fromRgbF(0.55f, 0.55f, 0.55f),
                                bus.muted ? ZODColor::yellow() : QColor::fromRgbF(0.16f, 0.16f, 0.16f), 3);
    PanelKit::styleLetterButton(m_solo, bus.soloed ? QColor(Qt::white) : QColor::fromRgbF(0.55f, 0.55f, 0.55f),
                                bus.soloed ? kSelectedBlue : QColor::fromRgbF(0.16f, 0.16f, 0.16f), 3);
    const QFontMetricsF metrics(m_name->font());
    m_name->setText(metrics.elidedText(bus.name, Qt::ElideRight, 48));
    m_name->setToolTip(bus.name);
    PanelKit::styleBox(
        m_name,
        {.text = PanelKit::SheetColour::hex(selected ? kSelectedBlue : QColor::fromRgbF(0.7f, 0.7f, 0.7f)),
         .fill = PanelKit::SheetColour::transparent()});
    m_chips->update();
    m_meterView->update();
    update();
}

void ORYNBusChannel::tickMeter(std::optional<double> measuredDBFS)
{
    const StripMeterBallistics before = m_meter;
    m_meter.tick(measuredDBFS, m_bus.muted);
    if (!(before == m_meter))
        m_meterView->update();
}

void ORYNBusChannel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT selectRequested();
}

void ORYNBusChannel::paintEvent(QPaintEvent*)
{
    if (!m_selected)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
}

} // namespace oryn
