#pragma once

#include "Views/Panels/Media/MediaPathChooser.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class JobRegistry;
class MediaOfflineStore;
class SymbolView;
class SyncCoalescer;

/// The floating "Media Status" panel: the project's missing files, each with a
/// suggestion from the reconnect folder to accept, a file to locate, its proxy to
/// switch to, or a skip. Accepted paths go to the editor through `onReconnect`
/// only after they pass the checks; "Use Proxy" goes through `onUseProxy`.
class ORYNMediaOfflineHandler : public QWidget {
    Q_OBJECT
public:
    using Reconnect = std::function<void(const QString& assetID, const QString& path)>;
    using UseProxy = std::function<void(const QString& assetID)>;

    ORYNMediaOfflineHandler(EditorStore& store, JobRegistry& jobs, Reconnect onReconnect, UseProxy onUseProxy,
                            MediaPathChooser chooser = {}, QWidget* parent = nullptr);
    ~ORYNMediaOfflineHandler() override;

    MediaOfflineStore& offlineStore() const { return *m_offline; }
    void rescan();
    void chooseFolder();
    void syncNow();

private:
    void sync();
    void rebuildRows();
    QWidget* entryRow(int index, QWidget* parent);

    EditorStore& m_store;
    std::unique_ptr<MediaOfflineStore> m_offline;
    MediaPathChooser m_chooser;
    SyncCoalescer* m_sync;
    SymbolView* m_headerSymbol = nullptr;
    QLabel* m_badge = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_folder = nullptr;
    QCheckBox* m_fuzzy = nullptr;
    QPushButton* m_reconnectAll = nullptr;
    QString m_shownRows;
};

} // namespace oryn
