#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace oryn {

class SyncCoalescer;
class WaveformTrimmerModel;

/// The floating "Waveform Trimmer": the whole media file's envelope with its
/// silences dimmed, the trimmed-away parts shaded, a green in and a red out handle,
/// the trimmer's own playhead, the times, "Reset" and "Apply Trim". While the file
/// is read a progress line shows how far; a file that cannot be read shows "Media
/// offline" and the handles still work. A thin view over WaveformTrimmerModel.
class ORYNWaveformTrimmerPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNWaveformTrimmerPanel(std::unique_ptr<WaveformTrimmerModel> model, QWidget* parent = nullptr);
    ~ORYNWaveformTrimmerPanel() override;

    WaveformTrimmerModel& model() { return *m_model; }
    QWidget* canvas() const { return m_canvas; }
    void syncNow();

private:
    void sync();

    std::unique_ptr<WaveformTrimmerModel> m_model;
    SyncCoalescer* m_sync = nullptr;
    QWidget* m_canvas = nullptr;
    QWidget* m_times = nullptr;
    QLabel* m_in = nullptr;
    QLabel* m_out = nullptr;
    QLabel* m_duration = nullptr;
    QLabel* m_offline = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
