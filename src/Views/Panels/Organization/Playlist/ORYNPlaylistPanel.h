#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace oryn {

class PlaylistStore;

/// The floating "Playlist" panel: the playlist's ranges with play, enable and
/// delete on each row (rows reorder by dragging), the transport (previous,
/// play/pause, next, Loop, Repeat), "Add Selection" and "Add Range", and "Export"
/// of the enabled items to the clipboard. A thin view over PlaylistStore.
class ORYNPlaylistPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNPlaylistPanel(std::unique_ptr<PlaylistStore> store, QWidget* parent = nullptr);
    ~ORYNPlaylistPanel() override;

    PlaylistStore& playlist() { return *m_store; }
    QListWidget* list() const { return m_list; }
    void sync();

private:
    QWidget* makeTransport();
    void rowsMoved(int from, int to);

    std::unique_ptr<PlaylistStore> m_store;
    QLabel* m_count = nullptr;
    QPushButton* m_playPause = nullptr;
    QPushButton* m_loop = nullptr;
    QPushButton* m_repeat = nullptr;
    QStackedWidget* m_content = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    bool m_rebuilding = false;
};

} // namespace oryn
