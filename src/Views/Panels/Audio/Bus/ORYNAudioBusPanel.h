#pragma once

#include "Views/Panels/Audio/SubmixBoard/MixerPanelBinding.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace oryn {

struct SubmixBus;
struct APSBusSend;
class ORYNBusStrip;
class Scheduler;
class MixMeterFeed;
class SyncCoalescer;

/// "Audio Buses": the same bus list as the submix board (one mixer per timeline),
/// as compact strips with measured levels and held peaks, pan, level in dB, mute
/// and solo, the master at the right; "+ Bus" adds a bus. Under the strips, the
/// selected bus's output and sends (pre or post fader): a routing that would make
/// a loop is refused, naming its buses. Every change is one named undo step.
class ORYNAudioBusPanel : public QWidget {
    Q_OBJECT
public:
    ORYNAudioBusPanel(MixerPanelBinding binding, Scheduler& scheduler, QWidget* parent = nullptr);
    ~ORYNAudioBusPanel() override;

    void sync();
    void tickMeters();
    void addBus();
    void selectBus(const QString& id);
    const std::optional<QString>& selectedBusID() const { return m_selected; }
    /// Adds a post-fader send at unity from the selected bus to `targetID`.
    void addSend(const QString& targetID);
    void setOutput(const QString& busID, const std::optional<QString>& outputID);
    const QString& status() const { return m_statusText; }
    QList<ORYNBusStrip*> strips() const { return m_strips; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildOutputRow(const AudioPostModel& mixer, const SubmixBus& bus);
    QWidget* buildSendRow(const AudioPostModel& mixer, const QString& id, const APSBusSend& send);
    void connectSend(const QString& id, const QString& sendID, QSlider* level, QLabel* value, QCheckBox* pre,
                     QPushButton* remove);
    QComboBox* buildAddSendPicker(const AudioPostModel& mixer, const QString& id);
    void rebuildStrips(const AudioPostModel& mixer);
    void rebuildRouting(const AudioPostModel& mixer);
    bool commit(const QString& step, const AudioPostModel& next, const QString& mergeKey = {});
    void listen();

    MixerPanelBinding m_binding;
    SyncCoalescer* m_sync;
    std::optional<QString> m_selected;
    QHBoxLayout* m_row = nullptr;
    QList<ORYNBusStrip*> m_strips;
    QList<QString> m_stripIDs;
    ORYNBusStrip* m_master = nullptr;
    QVBoxLayout* m_routing = nullptr;
    QList<QWidget*> m_routingWidgets;
    QLabel* m_status = nullptr;
    QString m_statusText;
    std::unique_ptr<MixMeterFeed> m_feed;
    int m_gesture = 0;
    bool m_dragging = false;
};

} // namespace oryn
