#include "Views/Panels/Audio/AmbientSound/AmbientLayerRow.h"

#include "Core/Store/Audio/AmbientSoundStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

const AmbientLayer* layerOf(const AmbientSoundStore& store, const QString& id)
{
    for (const AmbientLayer& layer : store.layers()) {
        if (layer.id == id)
            return &layer;
    }
    return nullptr;
}

QString presetSymbol(AmbientPreset preset)
{
    switch (preset) {
    case AmbientPreset::indoorRoom:
    case AmbientPreset::openOffice: return QStringLiteral("house.fill");
    case AmbientPreset::outdoorUrban:
    case AmbientPreset::cityTraffic: return QStringLiteral("building.2.fill");
    case AmbientPreset::cafeChatter: return QStringLiteral("cup.and.saucer.fill");
    case AmbientPreset::pureSilence:
    case AmbientPreset::custom: return QStringLiteral("speaker.slash.fill");
    default: return QStringLiteral("leaf.fill");
    }
}

/// The layer's decorative curve: one bar per sample, as tall as level × sample.
class AmbientWaveformStrip : public QWidget {
public:
    AmbientWaveformStrip(const AmbientSoundStore& store, QString id, QWidget* parent)
        : QWidget(parent)
        , m_store(store)
        , m_id(std::move(id))
    {
        setFixedHeight(16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath surface;
        surface.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(surface, ZODColor::bgLift());
        const AmbientLayer* layer = layerOf(m_store, m_id);
        if (!layer || layer->waveformSamples.isEmpty())
            return;
        QColor bar = ZODColor::accent();
        bar.setAlphaF(0.5);
        const double w = width(), h = height();
        const qsizetype n = layer->waveformSamples.size();
        const double step = w / double(n);
        for (qsizetype i = 0; i < n; ++i) {
            const double barHeight = h * (layer->volume * double(layer->waveformSamples[i]));
            p.fillRect(QRectF(step * double(i), (h - barHeight) * 0.5, std::max(step - 0.5, 1.0), barHeight), bar);
        }
    }

private:
    const AmbientSoundStore& m_store;
    QString m_id;
};

QString percent(double fraction)
{
    return QString::asprintf("%.0f%%", fraction * 100.0);
}

} // namespace

QString AmbientLayerRow::symbolOf(AmbientPreset preset)
{
    return presetSymbol(preset);
}

QString AmbientLayerRow::panText(double pan)
{
    if (pan == 0.0)
        return QStringLiteral("C");
    return QString::asprintf("%s%.0f", pan < 0 ? "L" : "R", std::abs(pan * 100.0));
}

AmbientLayerRow::AmbientLayerRow(AmbientSoundStore& store, QString layerID, bool selected, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_id(std::move(layerID))
    , m_selected(selected)
{
    const AmbientLayer* layer = layerOf(store, m_id);
    const AmbientPreset preset = layer ? layer->preset : AmbientPreset::custom;
    setObjectName(QStringLiteral("ambientLayerRow"));
    setCursor(Qt::PointingHandCursor);
    QVBoxLayout* column = Kit::column(this, QMargins(8, 8, 8, 8), 4);
    QHBoxLayout* line = Kit::row(nullptr, {}, 8);
    const QString id = m_id;
    m_enabled = new BoundToggle({[this] {
                                     const AmbientLayer* l = layerOf(m_store, m_id);
                                     return l && l->enabled;
                                 },
                                 [this](const bool& on) { m_store.setLayerEnabled(m_id, on); }},
                                {}, this);
    m_enabled->setObjectName(QStringLiteral("layerEnabled"));
    line->addWidget(m_enabled);
    line->addWidget(new SymbolView(AmbientLayerRow::symbolOf(preset), 10, ZODColor::accent(), this));
    QLabel* name = Kit::label(rawValue(preset), 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, this);
    name->setObjectName(QStringLiteral("layerName"));
    line->addWidget(name);
    line->addStretch(1);
    m_level = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, this);
    m_level->setObjectName(QStringLiteral("layerLevel"));
    line->addWidget(m_level);
    auto* remove = new QPushButton(this);
    remove->setObjectName(QStringLiteral("layerRemove"));
    remove->setFlat(true);
    remove->setToolTip(QStringLiteral("Remove Layer"));
    QColor red = ZODColor::red();
    red.setAlphaF(0.6);
    remove->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("minus.circle"), 10, red, 2.0)));
    remove->setIconSize(QSize(12, 12));
    Kit::styleFlatButton(remove, 2);
    connect(remove, &QPushButton::clicked, this, [this] { m_store.removeLayer(m_id); });
    line->addWidget(remove);
    column->addLayout(line);

    if (m_selected) {
        m_volume = new BoundSlider({[this] {
                                        const AmbientLayer* l = layerOf(m_store, m_id);
                                        return l ? l->volume : 0.0;
                                    },
                                    [this](const double& v) { m_store.setLayerVolume(m_id, v); }},
                                   0.0, 1.0, this);
        m_volume->setObjectName(QStringLiteral("layerVolume"));
        m_volume->setStyleSheet(Kit::accentSliderStyleSheet());
        column->addWidget(m_volume);
        QHBoxLayout* panRow = Kit::row(nullptr, {}, 8);
        QLabel* panLabel =
            Kit::label(QStringLiteral("Pan"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
        panLabel->setFixedWidth(26);
        panRow->addWidget(panLabel);
        m_pan = new BoundSlider({[this] {
                                     const AmbientLayer* l = layerOf(m_store, m_id);
                                     return l ? l->pan : 0.0;
                                 },
                                 [this](const double& v) { m_store.setLayerPan(m_id, v); }},
                                -1.0, 1.0, this);
        m_pan->setObjectName(QStringLiteral("layerPan"));
        m_pan->setStyleSheet(Kit::accentSliderStyleSheet());
        panRow->addWidget(m_pan, 1);
        m_panValue = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textPrimary(), true, this);
        m_panValue->setObjectName(QStringLiteral("layerPanValue"));
        m_panValue->setFixedWidth(26);
        panRow->addWidget(m_panValue);
        column->addLayout(panRow);
        m_waveform = new AmbientWaveformStrip(m_store, m_id, this);
        m_waveform->setObjectName(QStringLiteral("layerWaveform"));
        column->addWidget(m_waveform);
    }
    sync();
}

void AmbientLayerRow::sync()
{
    const AmbientLayer* layer = layerOf(m_store, m_id);
    if (!layer)
        return;
    m_enabled->sync();
    m_level->setText(percent(layer->volume));
    if (m_volume) {
        m_volume->sync();
        m_pan->sync();
        m_panValue->setText(panText(layer->pan));
        m_waveform->update();
    }
    Kit::setDrawnOpacity(this, layer->enabled ? 1.0 : 0.5);
    update();
}

void AmbientLayerRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_store.selectLayer(m_id);
    QWidget::mousePressEvent(event);
}

void AmbientLayerRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, ZODColor::bgPanel());
    if (m_selected) {
        QColor tint = ZODColor::accent();
        tint.setAlphaF(0.06);
        p.fillPath(path, tint);
    }
}

} // namespace oryn
