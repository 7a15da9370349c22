#include "Views/Panels/Audio/Bus/ORYNAudioBusPanel.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/MixBusGraph.h"
#include "Core/Engine/Audio/TimelineAudioMixSettings.h"
#include "Core/Store/Audio/MixMeterFeed.h"
#include "Core/Store/Audio/StripMeterBallistics.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Bus/ORYNBusStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QUuid>
#include <QVBoxLayout>

#include <map>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

const QString kMaster = QStringLiteral("master");

double toDB(double gain)
{
    return gain > 0 && std::isfinite(gain) ? std::max(20.0 * std::log10(gain), -60.0) : -60.0;
}

double toGain(double db)
{
    return db <= -60.0 ? 0.0 : std::pow(10.0, db / 20.0);
}

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString busName(const AudioPostModel& mixer, const QString& id)
{
    const SubmixBus* bus = mixer.bus(id);
    return bus ? bus->name : id;
}

} // namespace

ORYNAudioBusPanel::ORYNAudioBusPanel(MixerPanelBinding binding, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
    , m_feed(std::make_unique<MixMeterFeed>(scheduler, [this] { tickMeters(); }))
{
    setObjectName(QStringLiteral("audioBusPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(320, 480));
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("slider.horizontal.3"), ZODColor::accent(),
                                  QStringLiteral("Audio Buses"), &row));
    QPushButton* add = Kit::plainButton(QStringLiteral("+ Bus"), 10, ZODColor::accent(), this);
    add->setObjectName(QStringLiteral("addBusButton"));
    connect(add, &QPushButton::clicked, this, &ORYNAudioBusPanel::addBus);
    row->addWidget(add);
    column->addWidget(Kit::divider(this));

    auto* strips = new QWidget(this);
    auto* stripsRow = new QHBoxLayout(strips);
    stripsRow->setContentsMargins(0, 0, 0, 0);
    stripsRow->setSpacing(0);
    auto* host = new QWidget;
    PanelKit::fill(host, ZODColor::bgDeep());
    m_row = new QHBoxLayout(host);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(1);
    m_row->addStretch(1);
    auto* scroll = new QScrollArea(strips);
    scroll->setWidget(host);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripsRow->addWidget(scroll, 1);
    stripsRow->addWidget(Kit::divider(strips));
    m_master = new ORYNBusStrip(true, strips);
    m_master->setObjectName(QStringLiteral("masterStrip"));
    stripsRow->addWidget(m_master);
    strips->setFixedHeight(200);
    column->addWidget(strips);
    column->addWidget(Kit::divider(this));

    auto* routingHost = new QWidget;
    m_routing = new QVBoxLayout(routingHost);
    m_routing->setContentsMargins(12, 8, 12, 8);
    m_routing->setSpacing(6);
    m_routing->addStretch(1);
    column->addWidget(PanelKit::scrollArea(routingHost, this), 1);
    column->addWidget(Kit::divider(this));
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row));
    m_status = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_status->setObjectName(QStringLiteral("busStatus"));
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);

    connect(m_master, &ORYNBusStrip::volumeMoved, this, [this](double db) {
        AudioPostModel next = m_binding.mixer();
        next.masterBus.volume = std::min(toGain(db), 1.5);
        commit(QStringLiteral("Set Master Volume"), next, QStringLiteral("bus-panel-master:%1").arg(m_gesture));
    });
    connect(m_master, &ORYNBusStrip::released, this, [this] { ++m_gesture; });
    sync();
}

ORYNAudioBusPanel::~ORYNAudioBusPanel() = default;

bool ORYNAudioBusPanel::commit(const QString& step, const AudioPostModel& next, const QString& mergeKey)
{
    if (!m_binding.edit)
        return false;
    if (const auto graph = MixBusGraph::make(next, TimelineAudioMixSettings{}); !graph) {
        m_statusText = graph.error().description();
        m_status->setText(m_statusText);
        Kit::styleBareText(m_status, ZODColor::orange());
        return false;
    }
    m_statusText.clear();
    m_binding.edit(step, next, mergeKey);
    m_sync->request();
    return true;
}

void ORYNAudioBusPanel::sync()
{
    if (m_dragging)
        return;
    const AudioPostModel mixer = m_binding.mixer ? m_binding.mixer() : AudioPostModel::defaults();
    QList<QString> ids;
    for (const SubmixBus& bus : mixer.buses)
        ids.append(bus.id);
    if (ids != m_stripIDs)
        rebuildStrips(mixer);
    if (m_selected && !mixer.bus(*m_selected))
        m_selected.reset();
    if (!m_selected && !mixer.buses.isEmpty())
        m_selected = mixer.buses.first().id;
    for (qsizetype i = 0; i < m_strips.size(); ++i) {
        const SubmixBus& bus = mixer.buses[i];
        m_strips[i]->display({bus.name, toDB(bus.volume), bus.pan, bus.muted, bus.soloed, m_selected == bus.id});
    }
    m_master->display({QStringLiteral("Master"), toDB(mixer.masterBus.volume), 0, false, false, false});
    rebuildRouting(mixer);
    if (m_statusText.isEmpty()) {
        m_status->setText(QStringLiteral("Mute and solo are heard in playback only."));
        Kit::styleBareText(m_status, ZODColor::textSecondary());
    }
}

void ORYNAudioBusPanel::rebuildStrips(const AudioPostModel& mixer)
{
    // A bus that stays keeps its meter: adding a bus must not blank the others.
    QHash<QString, StripMeterBallistics> meters;
    for (qsizetype i = 0; i < m_strips.size(); ++i)
        meters.insert(m_stripIDs[i], m_strips[i]->meter());
    for (QWidget* w : m_strips)
        w->deleteLater();
    m_strips.clear();
    m_stripIDs.clear();
    int at = 0;
    for (const SubmixBus& bus : mixer.buses) {
        auto* strip = new ORYNBusStrip(false);
        strip->setObjectName(QStringLiteral("busStrip_") + bus.id);
        strip->setMeter(meters.value(bus.id));
        const QString id = bus.id;
        const auto editBus = [this, id](const QString& step, const QString& key,
                                        const std::function<void(SubmixBus&)>& change) {
            AudioPostModel next = m_binding.mixer();
            for (SubmixBus& b : next.buses)
                if (b.id == id)
                    change(b);
            commit(step, next, key);
        };
        connect(strip, &ORYNBusStrip::selectRequested, this, [this, id] { selectBus(id); });
        connect(strip, &ORYNBusStrip::volumeMoved, this, [this, editBus, id](double db) {
            editBus(QStringLiteral("Set Bus Volume"), QStringLiteral("bus-panel-volume:%1:%2").arg(id).arg(m_gesture),
                    [&](SubmixBus& b) { b.volume = std::min(toGain(db), 2.0); });
        });
        connect(strip, &ORYNBusStrip::panMoved, this, [this, editBus, id](double pan) {
            editBus(QStringLiteral("Set Bus Pan"), QStringLiteral("bus-panel-pan:%1:%2").arg(id).arg(m_gesture),
                    [&](SubmixBus& b) { b.pan = std::clamp(pan, -1.0, 1.0); });
        });
        connect(strip, &ORYNBusStrip::released, this, [this] { ++m_gesture; });
        connect(strip, &ORYNBusStrip::muteClicked, this, [this, editBus, id] {
            const SubmixBus* current = m_binding.mixer().bus(id);
            const bool mute = current && !current->muted;
            editBus(mute ? QStringLiteral("Mute Bus") : QStringLiteral("Unmute Bus"), {},
                    [&](SubmixBus& b) { b.muted = mute; });
        });
        connect(strip, &ORYNBusStrip::soloClicked, this, [this, editBus, id] {
            const SubmixBus* current = m_binding.mixer().bus(id);
            const bool solo = current && !current->soloed;
            editBus(solo ? QStringLiteral("Solo Bus") : QStringLiteral("Unsolo Bus"), {},
                    [&](SubmixBus& b) { b.soloed = solo; });
        });
        m_row->insertWidget(at++, strip);
        m_strips.append(strip);
        m_stripIDs.append(id);
    }
    if (isVisible())
        listen();
}

void ORYNAudioBusPanel::rebuildRouting(const AudioPostModel& mixer)
{
    for (QWidget* w : m_routingWidgets)
        w->deleteLater();
    m_routingWidgets.clear();
    const SubmixBus* bus = m_selected ? mixer.bus(*m_selected) : nullptr;
    int at = 0;
    const auto add = [&](QWidget* w) {
        m_routing->insertWidget(at++, w);
        m_routingWidgets.append(w);
    };
    if (!bus) {
        add(Kit::label(QStringLiteral("Add a bus to route it."), 9, ORYNFontWeight::regular,
                       ZODColor::textSecondary()));
        return;
    }
    const QString id = bus->id;
    QLabel* title = Kit::label(QStringLiteral("ROUTING · ") + bus->name.toUpper(), 8, ORYNFontWeight::semibold,
                               ZODColor::textSecondary());
    title->setTextFormat(Qt::PlainText);
    add(title);
    add(buildOutputRow(mixer, *bus));
    for (const APSBusSend& send : bus->sends)
        add(buildSendRow(mixer, id, send));
    if (QComboBox* sendPicker = buildAddSendPicker(mixer, id))
        add(sendPicker);
}

/// Where the bus goes: the master or another bus.
QWidget* ORYNAudioBusPanel::buildOutputRow(const AudioPostModel& mixer, const SubmixBus& bus)
{
    const QString id = bus.id;
    auto* outputRow = new QWidget;
    auto* output = new QHBoxLayout(outputRow);
    output->setContentsMargins(0, 0, 0, 0);
    output->setSpacing(8);
    QLabel* outputLabel =
        Kit::label(QStringLiteral("Output"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, outputRow);
    outputLabel->setFixedWidth(44);
    output->addWidget(outputLabel);
    QStringList names{QStringLiteral("Master")};
    QList<std::optional<QString>> targets{std::nullopt};
    for (const SubmixBus& other : mixer.buses)
        if (other.id != id) {
            names << other.name;
            targets << other.id;
        }
    QComboBox* picker = Kit::picker(names, 9, outputRow);
    picker->setObjectName(QStringLiteral("outputPicker"));
    picker->setCurrentIndex(std::max<int>(0, int(targets.indexOf(bus.outputBusID))));
    connect(picker, &QComboBox::activated, this, [this, id, targets](int i) {
        if (i >= 0 && i < targets.size())
            setOutput(id, targets[i]);
    });
    output->addWidget(picker, 1);
    return outputRow;
}

QWidget* ORYNAudioBusPanel::buildSendRow(const AudioPostModel& mixer, const QString& id, const APSBusSend& send)
{
    auto* sendRow = new QWidget;
    auto* line = new QHBoxLayout(sendRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    QLabel* target = Kit::label(QStringLiteral("→ ") + busName(mixer, send.targetBusID), 9, ORYNFontWeight::regular,
                                ZODColor::textPrimary(), false, sendRow);
    target->setTextFormat(Qt::PlainText);
    target->setFixedWidth(72);
    line->addWidget(target);
    auto* level = new QSlider(Qt::Horizontal, sendRow);
    level->setRange(-600, 60);
    level->setValue(int(std::lround(toDB(send.sendLevel) * 10)));
    level->setStyleSheet(PanelKit::accentSliderStyleSheet());
    line->addWidget(level, 1);
    QLabel* value = Kit::label(Kit::signedFixed(toDB(send.sendLevel), 0) + QStringLiteral(" dB"), 9,
                               ORYNFontWeight::regular, ZODColor::textSecondary(), true, sendRow);
    value->setFixedWidth(42);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(value);
    auto* pre = new QCheckBox(QStringLiteral("Pre"), sendRow);
    pre->setFont(ORYNType::systemFont(9));
    pre->setChecked(send.preFader);
    pre->setToolTip(QStringLiteral("Send before the bus fader"));
    line->addWidget(pre);
    QPushButton* remove = Kit::plainButton(QStringLiteral("✕"), 9, ZODColor::textSecondary(), sendRow);
    remove->setToolTip(QStringLiteral("Remove Send"));
    line->addWidget(remove);
    connectSend(id, send.id, level, value, pre, remove);
    return sendRow;
}

/// A send's level, its pre-fader switch and its removal, each one named undo step.
void ORYNAudioBusPanel::connectSend(const QString& id, const QString& sendID, QSlider* level, QLabel* value,
                                    QCheckBox* pre, QPushButton* remove)
{
    const auto editSend = [this, id, sendID](const QString& step, const QString& key,
                                             const std::function<void(QList<APSBusSend>&)>& change) {
        AudioPostModel next = m_binding.mixer();
        for (SubmixBus& b : next.buses)
            if (b.id == id)
                change(b.sends);
        commit(step, next, key);
    };
    connect(level, &QSlider::sliderPressed, this, [this] { m_dragging = true; });
    connect(level, &QSlider::valueChanged, this, [this, editSend, sendID, value](int v) {
        value->setText(Kit::signedFixed(v / 10.0, 0) + QStringLiteral(" dB"));
        editSend(QStringLiteral("Set Send Level"), QStringLiteral("send:%1:%2").arg(sendID).arg(m_gesture),
                 [&](QList<APSBusSend>& sends) {
                     for (APSBusSend& s : sends)
                         if (s.id == sendID)
                             s.sendLevel = toGain(v / 10.0);
                 });
    });
    connect(level, &QSlider::sliderReleased, this, [this] {
        m_dragging = false;
        ++m_gesture;
        m_sync->request();
    });
    connect(pre, &QCheckBox::toggled, this, [editSend, sendID](bool on) {
        editSend(on ? QStringLiteral("Send Before Fader") : QStringLiteral("Send After Fader"), {},
                 [&](QList<APSBusSend>& sends) {
                     for (APSBusSend& s : sends)
                         if (s.id == sendID)
                             s.preFader = on;
                 });
    });
    connect(remove, &QPushButton::clicked, this, [editSend, sendID] {
        editSend(QStringLiteral("Remove Send"), {}, [&](QList<APSBusSend>& sends) {
            sends.removeIf([&](const APSBusSend& s) { return s.id == sendID; });
        });
    });
}

/// "+ Send to…" over the other buses; none where there is no other bus.
QComboBox* ORYNAudioBusPanel::buildAddSendPicker(const AudioPostModel& mixer, const QString& id)
{
    QStringList sendNames{QStringLiteral("+ Send to…")};
    QList<QString> sendTargets{QString()};
    for (const SubmixBus& other : mixer.buses)
        if (other.id != id) {
            sendNames << other.name;
            sendTargets << other.id;
        }
    if (sendTargets.size() <= 1)
        return nullptr;
    QComboBox* sendPicker = Kit::picker(sendNames, 9, nullptr);
    sendPicker->setObjectName(QStringLiteral("addSendPicker"));
    sendPicker->setFixedWidth(120);
    connect(sendPicker, &QComboBox::activated, this, [this, sendTargets](int i) {
        if (i > 0 && i < sendTargets.size())
            addSend(sendTargets[i]);
    });
    return sendPicker;
}

void ORYNAudioBusPanel::addBus()
{
    if (!m_binding.mixer)
        return;
    AudioPostModel next = m_binding.mixer();
    SubmixBus bus;
    bus.id = newID();
    bus.name = QStringLiteral("Bus %1").arg(next.buses.size() + 1);
    next.buses.append(bus);
    commit(QStringLiteral("Add Bus"), next);
}

void ORYNAudioBusPanel::selectBus(const QString& id)
{
    if (m_selected == id)
        return;
    m_selected = id;
    sync();
}

void ORYNAudioBusPanel::addSend(const QString& targetID)
{
    if (!m_binding.mixer || !m_selected)
        return;
    AudioPostModel next = m_binding.mixer();
    for (SubmixBus& b : next.buses)
        if (b.id == *m_selected)
            b.sends.append(APSBusSend{newID(), targetID, 1.0, false});
    if (!commit(QStringLiteral("Add Send"), next))
        m_sync->request();
}

void ORYNAudioBusPanel::setOutput(const QString& busID, const std::optional<QString>& outputID)
{
    if (!m_binding.mixer)
        return;
    AudioPostModel next = m_binding.mixer();
    for (SubmixBus& b : next.buses)
        if (b.id == busID)
            b.outputBusID = outputID;
    if (!commit(QStringLiteral("Set Bus Output"), next))
        m_sync->request();
}

void ORYNAudioBusPanel::listen()
{
    m_feed->start(m_binding.tap, m_stripIDs + QList<QString>{kMaster});
}

void ORYNAudioBusPanel::tickMeters()
{
    for (qsizetype i = 0; i < m_strips.size(); ++i)
        m_strips[i]->tickMeter(m_feed->takePeakDB(m_stripIDs[i]));
    m_master->tickMeter(m_feed->takePeakDB(kMaster));
}

void ORYNAudioBusPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    listen();
}

void ORYNAudioBusPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_feed->stop();
}

} // namespace oryn
