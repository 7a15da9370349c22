#pragma once

#include "Core/Models/Captions/BurnCaption.h"
#include "Core/Models/Captions/BurnStyle.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class CaptionBurnStore;
class EditorStore;
class SyncCoalescer;

/// The floating panel that sets up captions burned into the picture: a list of
/// timed captions pasted as SubRip text or added blank, each ticked to be burned,
/// and the one burn style with its four format presets. "Configure Export" hands
/// the style and the ticked captions to the editor, which makes them caption clips.
/// Owns a fresh `CaptionBurnStore`; the widgets only show it and write to it.
class ORYNCaptionBurnPanel : public QWidget {
    Q_OBJECT

public:
    using BurnConfig = std::function<void(const BurnStyle&, const QList<BurnCaption>&)>;

    static FloatingPanelLook look();
    /// A time in whole seconds as H:MM:SS (hours without limit); "—" for a time no
    /// clock shows (negative, not finite or beyond a 32-bit hour count).
    static QString formatTC(double seconds);

    ORYNCaptionBurnPanel(EditorStore* store, BurnConfig onBurnConfig, QWidget* parent = nullptr);
    ~ORYNCaptionBurnPanel() override;

    CaptionBurnStore& burnStore() const { return *m_burn; }
    /// 0 the captions, 1 the style.
    void setActiveTab(int tab);
    /// Shows or hides the import sheet.
    void setImportSheetShown(bool shown);
    void syncNow();

private:
    QWidget* buildCaptionList();
    QWidget* buildStyleTab();
    void addPreviewAndPresets(QWidget* page, QVBoxLayout* layout);
    void addTextRows(QWidget* page, QVBoxLayout* layout);
    void addOutlineRows(QWidget* page, QVBoxLayout* layout);
    void addBackgroundRows(QWidget* page, QVBoxLayout* layout);
    void addLineLengthRow(QWidget* page, QVBoxLayout* layout);
    QWidget* buildImportSheet();
    void rebuildRows();
    void sync();

    QPointer<EditorStore> m_store;
    CaptionBurnStore* m_burn;
    BurnConfig m_onBurnConfig;
    SyncCoalescer* m_sync;
    QList<std::function<void()>> m_syncs;
    int m_activeTab = 0;
    bool m_sheetShown = false;

    QList<QPushButton*> m_tabs;
    QStackedWidget* m_pages = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QStringList m_rowIDs;
    QLabel* m_count = nullptr;
    QLabel* m_importReport = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_configure = nullptr;
    QPlainTextEdit* m_srtText = nullptr;
    QPushButton* m_import = nullptr;
    QList<QPushButton*> m_chips;
    QWidget* m_widthRow = nullptr;
    QWidget* m_opacityRow = nullptr;
};

} // namespace oryn
