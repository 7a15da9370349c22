#pragma once

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace oryn {

struct VideoTrack;
struct AudioTrack;
class TrackStackStore;
class SyncCoalescer;

/// The floating track stack: a video and an audio stack of the panel's own tracks
/// with their switches, blend modes and levels. It takes no inputs and hands
/// nothing back; its store lives and dies with the panel.
class ORYNTrackStackPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNTrackStackPanel(QWidget* parent = nullptr);
    ~ORYNTrackStackPanel() override;

    TrackStackStore& store() const { return *m_store; }
    void syncNow();

private:
    QWidget* videoTrackRow(const VideoTrack& v);
    QWidget* audioTrackRow(const AudioTrack& a, bool solo);
    QWidget* levelsStrip(const AudioTrack& a, QWidget* box);
    void rebuild();

    std::unique_ptr<TrackStackStore> m_store;
    SyncCoalescer* m_sync = nullptr;
    QVBoxLayout* m_video = nullptr;
    QVBoxLayout* m_audio = nullptr;
};

} // namespace oryn
