#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class McSyncCandidateRow;
class MulticamSyncStore;
class SheetHost;

/// The floating "Multicam Sync" panel: camera angles picked from the project's
/// media in a sheet, "Auto-Sync" measuring each one's offset by its sound, and
/// "Create Multicam" handing the offsets with the group name to the editor. A thin
/// view over its own MulticamSyncStore, dropped with the panel (a running pass with it).
class ORYNMulticamSyncPanel : public QWidget {
    Q_OBJECT
public:
    using CreateMulticam = std::function<void(const QList<std::pair<QString, qint64>>& offsets, const QString& name)>;
    ORYNMulticamSyncPanel(EditorStore& store, CreateMulticam onCreateMulticam, QWidget* parent = nullptr);
    ~ORYNMulticamSyncPanel() override;

    MulticamSyncStore& syncStore() { return *m_sync; }
    const QStringList& selectedAssets() const { return m_selectedAssets; }
    bool isAssetSelectorShown() const { return m_showAssetSelector; }
    QWidget* assetSelector() const;

    void showAssetSelector(bool shown);
    /// Ticks or unticks an asset in the sheet.
    void toggleAsset(const QString& assetID);
    /// The sheet's load button: builds the candidates of the ticked assets.
    void loadSelected();
    void createMulticam();
    void sync();

private:
    QWidget* makeSheet(QWidget* layer);
    void syncSheet();

    EditorStore& m_store;
    std::unique_ptr<MulticamSyncStore> m_sync;
    CreateMulticam m_onCreateMulticam;
    bool m_showAssetSelector = false;
    QStringList m_selectedAssets;
    QString m_refusal;
    SheetHost* m_sheet = nullptr;
    QHBoxLayout* m_methods = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<McSyncCandidateRow*> m_rowViews;
    QWidget* m_empty = nullptr;
    QWidget* m_errorBanner = nullptr;
    QLabel* m_errorText = nullptr;
    QLabel* m_success = nullptr;
    QLineEdit* m_groupName = nullptr;
    QPushButton* m_autoSync = nullptr;
    QPushButton* m_create = nullptr;
    QPointer<QVBoxLayout> m_sheetRows;
    QPointer<QPushButton> m_load;
};

} // namespace oryn
