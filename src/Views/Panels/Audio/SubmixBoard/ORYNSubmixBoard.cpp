/*
 * Lays out one strip per bus beside a fixed master strip and a loudness footer, and routes their
 * gestures into mixer edits. Each edit copies the mixer from the binding, changes the copy and
 * hands it back with a step name and a merge key; the coalescer then requests a sync that shows
 * the new state. sync keeps the existing strips while the bus ids and their order are unchanged
 * and rebuilds them otherwise. Metering runs beside this: showing the board starts the feed, each
 * tick passes readings to the strips, and hiding it stops the feed.
 */
#include "Views/Panels/Audio/SubmixBoard/ORYNSubmixBoard.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Store/Audio/LoudnessMeterScale.h"
#include "Core/Store/Audio/MixMeterFeed.h"
#include "Core/Store/Audio/StripMeterBallistics.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Components/LoudnessMeterView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/SubmixBoard/ORYNBusChannel.h"
#include "Views/Panels/Audio/SubmixBoard/ORYNMasterChannel.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>

namespace oryn {

namespace Kit = PanelKit;

namespace {
// The feed takes this id in the same list as the bus ids, so no bus may carry it.
const QString kMaster = QStringLiteral("master");
}

// Builds the frame, the master strip and the footer, connects them, and leaves the bus strips to
// the closing sync. Metering doesn't start here: the board isn't visible yet, and showEvent begins
// it.
ORYNSubmixBoard::ORYNSubmixBoard(MixerPanelBinding binding, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
    , m_feed(std::make_unique<MixMeterFeed>(scheduler, [this] { tickMeters(); }))
{
    setObjectName(QStringLiteral("submixBoard"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(600, 440));
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("slider.horizontal.3"), ZODColor::accent(),
                                  QStringLiteral("Submix Board"), &header));
    header->addWidget(Kit::label(QStringLiteral("Solo and mute are heard in playback only"), 9, ORYNFontWeight::regular,
                                 ZODColor::textSecondary(), false, this));
    column->addWidget(Kit::divider(this));

    auto* body = new QWidget(this);
    body->setAutoFillBackground(true);
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.06f, 0.06f, 0.07f));
    body->setPalette(palette);
    auto* bodyRow = new QHBoxLayout(body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);

    auto* stripsHost = new QWidget;
    stripsHost->setAutoFillBackground(true);
    stripsHost->setPalette(palette);
    m_row = new QHBoxLayout(stripsHost);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    // The stretch stays last in the row and packs the strips to the left; rebuildStrips inserts in
    // front of it.
    m_row->addStretch(1);
    auto* scroll = new QScrollArea(body);
    scroll->setWidget(stripsHost);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    bodyRow->addWidget(scroll, 1);

    auto* rule = new QWidget(body);
    rule->setFixedWidth(1);
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::Window, QColor::fromRgbF(0.14f, 0.14f, 0.14f));
    rule->setPalette(rulePalette);
    bodyRow->addWidget(rule);
    // Placed beside the scroll area, not inside it, so the master stays in view however far the
    // bus strips scroll.
    m_master = new ORYNMasterChannel(body);
    bodyRow->addWidget(m_master);
    column->addWidget(body, 1);
    column->addWidget(Kit::divider(this));
    QHBoxLayout* footer = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 12, &footer));
    QLabel* loudnessTitle = Kit::label(QStringLiteral("MASTER LOUDNESS"), 8, ORYNFontWeight::semibold,
                                       ZODColor::textSecondary(), false, this);
    footer->addWidget(loudnessTitle, 0, Qt::AlignTop);
    m_loudness = new LoudnessMeterView(this);
    m_loudness->setFixedSize(300, 84);
    footer->addWidget(m_loudness);
    footer->addStretch(1);
    QPushButton* resetLoudness = Kit::plainButton(QStringLiteral("Reset"), 10, ZODColor::accent(), this);
    resetLoudness->setObjectName(QStringLiteral("resetLoudness"));
    resetLoudness->setToolTip(QStringLiteral("Start the loudness measurement again"));
    connect(resetLoudness, &QPushButton::clicked, this, [this] {
        // The read-out is cleared by hand because tickMeters only replaces it when a new loudness
        // value arrives; the old figure would stay on screen until then.
        m_feed->resetLoudness(kMaster);
        m_loudness->setMeasurement(std::nullopt);
    });
    footer->addWidget(resetLoudness, 0, Qt::AlignTop);

    connect(m_master, &ORYNMasterChannel::targetChosen, this, [this](int index) {
        // The index refers to the same allCases order that filled the picker. The bounds check
        // also turns away −1, a combo box's index for no row.
        const QList<APSLoudnessTarget> targets = allCases<APSLoudnessTarget>();
        if (index >= 0 && index < targets.size())
            editMaster(QStringLiteral("Set Loudness Target"), {},
                       [&](MasterBus& m) { m.loudnessTarget = targets[index]; });
    });
    connect(m_master, &ORYNMasterChannel::volumeMoved, this, [this](double v) {
        // Moves within one drag share a key such as "master-volume:4". The release raises
        // m_gesture, so the next drag uses "master-volume:5" and is kept apart as a step of its
        // own. Faders and ceiling use the same counter; their prefixes keep the keys distinct.
        editMaster(QStringLiteral("Set Master Volume"), QStringLiteral("master-volume:%1").arg(m_gesture),
                   [&](MasterBus& m) { m.volume = v; });
    });
    connect(m_master, &ORYNMasterChannel::volumeReleased, this, [this] { ++m_gesture; });
    connect(m_master, &ORYNMasterChannel::limiterToggled, this, [this](bool on) {
        // One click is a whole gesture, so the merge key is empty.
        editMaster(on ? QStringLiteral("Turn Limiter On") : QStringLiteral("Turn Limiter Off"), {},
                   [&](MasterBus& m) { m.limiterEnabled = on; });
    });
    connect(m_master, &ORYNMasterChannel::ceilingMoved, this, [this](double db) {
        editMaster(QStringLiteral("Set Limiter Ceiling"), QStringLiteral("master-ceiling:%1").arg(m_gesture),
                   [&](MasterBus& m) { m.limiterCeiling = std::clamp(db, -6.0, 0.0); });
    });
    connect(m_master, &ORYNMasterChannel::ceilingReleased, this, [this] { ++m_gesture; });
    // Needs m_row, m_master and m_loudness, so it comes after all of them are made.
    sync();
}

// Defined here, where MixMeterFeed is a complete type; the header only declares it, and unique_ptr
// can't delete an incomplete type.
ORYNSubmixBoard::~ORYNSubmixBoard() = default;

// Reads the mixer afresh on each call, or the defaults when the binding has no mixer function.
// Strips are matched to buses by position, so a reordered list counts as a change just like an
// added or removed bus.
void ORYNSubmixBoard::sync()
{
    const AudioPostModel mixer = m_binding.mixer ? m_binding.mixer() : AudioPostModel::defaults();
    bool sameBuses = m_strips.size() == mixer.buses.size();
    // Sizes are compared first, so the index is valid in both lists; the loop stops at the first
    // id that differs.
    for (qsizetype i = 0; sameBuses && i < m_strips.size(); ++i)
        sameBuses = m_strips[i]->bus().id == mixer.buses[i].id;
    if (!sameBuses)
        rebuildStrips(mixer);
    // Both lists now have the same length and order. If the selected bus is gone, no id matches
    // and no strip is shown as selected.
    for (qsizetype i = 0; i < m_strips.size(); ++i)
        m_strips[i]->setBus(mixer.buses[i], m_selected == mixer.buses[i].id);
    m_master->setMaster(mixer.masterBus);
    m_loudness->setTarget(mixer.masterBus.loudnessTarget);
}

// Replaces all strips and dividers to match the mixer's buses. The caller must still call setBus
// on each new strip, since only its id, meter and connections are set here.
void ORYNSubmixBoard::rebuildStrips(const AudioPostModel& mixer)
{
    // A bus that stays keeps its meter: adding a bus must not blank the others.
    QHash<QString, StripMeterBallistics> meters;
    for (const ORYNBusChannel* strip : m_strips)
        meters.insert(strip->bus().id, strip->meter());
    // Deletion waits for the event loop because this can run inside a strip's own signal:
    // selectRequested leads to selectBus, sync and then here. Deleting at once would destroy the
    // sender while it is still emitting.
    for (QWidget* w : m_strips)
        w->deleteLater();
    for (QWidget* w : m_dividers)
        w->deleteLater();
    m_strips.clear();
    m_dividers.clear();
    int at = 0;
    for (const SubmixBus& bus : mixer.buses) {
        auto* strip = new ORYNBusChannel;
        strip->setObjectName(QStringLiteral("busStrip_") + bus.id);
        // A bus without an earlier strip gets a default meter from value().
        strip->setMeter(meters.value(bus.id));
        // The handlers hold the id, not a reference to the bus, because the loop's mixer may be
        // gone by the time of a click.
        const QString id = bus.id;
        connect(strip, &ORYNBusChannel::selectRequested, this, [this, id] { selectBus(id); });
        connect(strip, &ORYNBusChannel::volumeMoved, this, [this, id](double v) {
            editBus(id, QStringLiteral("Set Bus Volume"), QStringLiteral("bus-volume:%1:%2").arg(id).arg(m_gesture),
                    [&](SubmixBus& b) { b.volume = v; });
        });
        connect(strip, &ORYNBusChannel::volumeReleased, this, [this] { ++m_gesture; });
        connect(strip, &ORYNBusChannel::muteClicked, this, [this, strip, id] {
            // The state is read from the strip at click time, so the click reverses what the strip
            // shows, and the step name says which way it went.
            const bool mute = !strip->bus().muted;
            editBus(id, mute ? QStringLiteral("Mute Bus") : QStringLiteral("Unmute Bus"), {},
                    [&](SubmixBus& b) { b.muted = mute; });
        });
        connect(strip, &ORYNBusChannel::soloClicked, this, [this, strip, id] {
            const bool solo = !strip->bus().soloed;
            editBus(id, solo ? QStringLiteral("Solo Bus") : QStringLiteral("Unsolo Bus"), {},
                    [&](SubmixBus& b) { b.soloed = solo; });
        });
        // Inserting from the front puts bus n at 2n and its divider at 2n + 1, ahead of the
        // stretch: three buses fill places 0 to 5.
        m_row->insertWidget(at++, strip);
        auto* divider = new QWidget;
        divider->setFixedWidth(1);
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, QColor::fromRgbF(0.14f, 0.14f, 0.14f));
        divider->setPalette(palette);
        m_row->insertWidget(at++, divider);
        m_strips.append(strip);
        m_dividers.append(divider);
    }
    // The feed was started with the old ids and needs the new list. While hidden it stays stopped,
    // and showEvent will pass the current ids.
    if (isVisible())
        listen();
}

// Selection is a state of the board, not of the mixer, so it makes no undo step and refreshes at
// once.
void ORYNSubmixBoard::selectBus(const QString& id)
{
    if (m_selected == id)
        return;
    m_selected = id;
    sync();
}

// Applies a change to a fresh copy of the mixer and sends the whole copy to the binding. An id
// that no longer exists makes no edit. The change runs before this returns, which is why callers
// may capture locals by reference.
void ORYNSubmixBoard::editBus(const QString& id, const QString& step, const QString& mergeKey,
                              const std::function<void(SubmixBus&)>& change)
{
    if (!m_binding.mixer || !m_binding.edit)
        return;
    AudioPostModel next = m_binding.mixer();
    for (SubmixBus& bus : next.buses) {
        if (bus.id == id) {
            change(bus);
            m_binding.edit(step, next, mergeKey);
            m_sync->request();
            return;
        }
    }
}

// Works like editBus on the master bus, but sends nothing when the change leaves it equal to what
// it was, so choosing the current target again adds no undo step.
void ORYNSubmixBoard::editMaster(const QString& step, const QString& mergeKey,
                                 const std::function<void(MasterBus&)>& change)
{
    if (!m_binding.mixer || !m_binding.edit)
        return;
    AudioPostModel next = m_binding.mixer();
    const MasterBus before = next.masterBus;
    change(next.masterBus);
    if (next.masterBus == before)
        return;
    m_binding.edit(step, next, mergeKey);
    m_sync->request();
}

// Reads the ids from m_strips, so it has to run after the strips are in place.
void ORYNSubmixBoard::listen()
{
    QStringList ids;
    for (const ORYNBusChannel* strip : m_strips)
        ids.append(strip->bus().id);
    ids.append(kMaster);
    // The master's listener measures loudness too, for the loudness read-out.
    m_feed->start(m_binding.tap, ids, kMaster);
}

void ORYNSubmixBoard::tickMeters()
{
    // Strips without a reading are ticked too, with an empty value, so their meters can go on
    // moving after the sound stops.
    for (ORYNBusChannel* strip : m_strips)
        strip->tickMeter(m_feed->takePeakDB(strip->bus().id));
    // Taken once per tick and used for both the peak meter and the loudness read-out. Without a
    // reading the meter still ticks, while the read-out keeps its last measurement.
    const auto reading = m_feed->take(kMaster);
    m_master->tickMeter(reading ? StripMeterBallistics::measuredPeakDB(*reading) : std::nullopt);
    if (!reading)
        return;
    if (const auto loudness = LoudnessMeterScale::fromReading(*reading))
        m_loudness->setMeasurement(loudness);
}

void ORYNSubmixBoard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    listen();
}

void ORYNSubmixBoard::hideEvent(QHideEvent* event)
{
    // Ends the ticks that showEvent started; strips and their meters stay as they are for the next
    // showing.
    QWidget::hideEvent(event);
    m_feed->stop();
}

} // namespace oryn
