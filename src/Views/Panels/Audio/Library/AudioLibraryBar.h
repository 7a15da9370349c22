#pragma once

#include "Views/Components/PanelProgressLine.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace oryn {

class AudioLibraryStore;
class SyncCoalescer;

/// The strip of the music and sound library panels that shows the user's library:
/// how many folders and files it holds, "Add Folder…" (a folder dialog), the
/// "Folders" menu (Rescan, and Remove for each folder), and while the folders are
/// indexed the progress with its Cancel. The store's last word is its status line.
class AudioLibraryBar : public QWidget {
    Q_OBJECT
public:
    /// `library` is not owned and must outlive the bar.
    AudioLibraryBar(AudioLibraryStore& library, QWidget* parent = nullptr);
    ~AudioLibraryBar() override;

    /// The dialog "Add Folder…" opens; tests replace it (it hands the chosen folder on).
    void setFolderChooser(std::function<void(std::function<void(const QString&)> chosen)> chooser);
    void syncNow();

private:
    void sync();
    void chooseFolder();
    void showFolderMenu();

    AudioLibraryStore& m_library;
    SyncCoalescer* m_sync;
    std::function<void(std::function<void(const QString&)>)> m_chooser;
    QLabel* m_summary = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_folders = nullptr;
    PanelProgressLine m_progress;
};

} // namespace oryn
