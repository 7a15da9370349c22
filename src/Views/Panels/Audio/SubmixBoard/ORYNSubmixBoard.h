#pragma once

#include "Views/Panels/Audio/SubmixBoard/MixerPanelBinding.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;

namespace oryn {

class LoudnessMeterView;
class MixMeterFeed;
class ORYNBusChannel;
class ORYNMasterChannel;
class Scheduler;
class SyncCoalescer;

/// The submix board: one strip per bus of the current timeline's mixer, in order,
/// closed on the right by the master strip. Every edit (fader, mute, solo, target,
/// limiter, ceiling) is one named undo step through the binding; solo is heard in
/// playback (the other buses fall silent there), never in a movie. While the board
/// is on screen a 1/24-second tick reads each bus's tap and the master's and moves
/// their meters; the meters rest when the board is hidden.
class ORYNSubmixBoard : public QWidget {
    Q_OBJECT
public:
    ORYNSubmixBoard(MixerPanelBinding binding, Scheduler& scheduler, QWidget* parent = nullptr);
    ~ORYNSubmixBoard() override;

    /// Shows the mixer as it is now (the host calls it when the mixer changed).
    void sync();
    /// One meter tick now (the timer calls it; tests may too).
    void tickMeters();
    const std::optional<QString>& selectedBusID() const { return m_selected; }
    void selectBus(const QString& id);
    QList<ORYNBusChannel*> strips() const { return m_strips; }
    ORYNMasterChannel* master() const { return m_master; }
    LoudnessMeterView* loudness() const { return m_loudness; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildStrips(const AudioPostModel& mixer);
    void editBus(const QString& id, const QString& step, const QString& mergeKey,
                 const std::function<void(SubmixBus&)>& change);
    void editMaster(const QString& step, const QString& mergeKey, const std::function<void(MasterBus&)>& change);
    void listen();

    MixerPanelBinding m_binding;
    SyncCoalescer* m_sync;
    std::optional<QString> m_selected;
    QHBoxLayout* m_row = nullptr;
    QList<ORYNBusChannel*> m_strips;
    QList<QWidget*> m_dividers;
    ORYNMasterChannel* m_master = nullptr;
    LoudnessMeterView* m_loudness = nullptr;
    std::unique_ptr<MixMeterFeed> m_feed;
    int m_gesture = 0;
};

} // namespace oryn
