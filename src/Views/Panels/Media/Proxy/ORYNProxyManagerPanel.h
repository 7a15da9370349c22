#pragma once

#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SyncCoalescer;

/// The "Proxy Media" panel: the project's assets with their proxy state, a
/// filter, "Generate" per asset and "Generate All Missing", and each asset's
/// proxy mode (auto, always the proxy, always the original). It shows what the
/// editor hands in (the assets from the store, the running generations from
/// `progress`) and reports choices through its callbacks; `refresh()` is called
/// when the progress changes.
class ORYNProxyManagerPanel : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QString& assetID, std::optional<bool> mode)> onUseProxyToggle;
        std::function<void(const QString& assetID)> onGenerateProxy;
        std::function<void()> onDismiss;
        std::function<QMap<QString, double>()> progress;
    };

    ORYNProxyManagerPanel(EditorStore& store, Callbacks callbacks, QWidget* parent = nullptr);
    ~ORYNProxyManagerPanel() override;

    void setSearch(const QString& text);
    void generateAllMissing();
    void refresh();
    void syncNow();
    /// The footer's count text ("3 of 12 assets have proxies").
    QString countText() const;
    QSize sizeHint() const override { return {540, 440}; }

private:
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    Callbacks m_callbacks;
    SyncCoalescer* m_sync;
    QLineEdit* m_search = nullptr;
    QPushButton* m_clear = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_generateAll = nullptr;
    QString m_shownRows;
};

} // namespace oryn
