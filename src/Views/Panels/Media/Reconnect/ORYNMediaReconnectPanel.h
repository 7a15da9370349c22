#pragma once

#include "Views/Panels/Media/MediaPathChooser.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class JobRegistry;
class MediaReconnectStore;
class SyncCoalescer;

/// The floating "Media Reconnect" panel: the project's missing files with why
/// each is offline, the search strategy and folders, the search with its
/// progress, relinks by hand, and "Relink All Found", which hands every relink
/// (asset id to path) to `onRelinkComplete`.
class ORYNMediaReconnectPanel : public QWidget {
    Q_OBJECT
public:
    using RelinkComplete = std::function<void(const QHash<QString, QString>& assetRelinks)>;

    ORYNMediaReconnectPanel(EditorStore& store, JobRegistry& jobs, RelinkComplete onRelinkComplete,
                            MediaPathChooser chooser = {}, QWidget* parent = nullptr);
    ~ORYNMediaReconnectPanel() override;

    MediaReconnectStore& reconnectStore() const { return *m_reconnect; }
    void addLocation();
    void relinkAllFound();
    void syncNow();

private:
    void buildCountTiles(QVBoxLayout* column);
    void buildSearchSection(QVBoxLayout* column);
    void buildFileList(QVBoxLayout* column);
    void buildActions(QVBoxLayout* column);
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    std::unique_ptr<MediaReconnectStore> m_reconnect;
    RelinkComplete m_onRelinkComplete;
    MediaPathChooser m_chooser;
    SyncCoalescer* m_sync;
    QLabel* m_tiles[3] = {};
    QComboBox* m_strategy = nullptr;
    QLabel* m_roots = nullptr;
    QPushButton* m_search = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_relinkAll = nullptr;
    QString m_shownRows;
};

} // namespace oryn
