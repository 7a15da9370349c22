#pragma once

#include "Core/Models/Media/AssetRangeRating.h"
#include "Core/Models/PersistedKeys.h"
#include "Media/Browser/BrowserDisplayAsset.h"
#include "Media/Browser/BrowserDisplayInputs.h"
#include "Media/Browser/BrowserTimelineUsage.h"
#include "Media/Browser/BrowserTimelineUsageCache.h"
#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Media/Browser/SidebarSection.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Components/ShownValue.h"
#include "Views/Components/SyncCoalescer.h"

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QShortcut;
class QSlider;
class QToolButton;

namespace oryn {

class EditorStore;
class LazyTileGrid;
class TitleTemplatePreviews;
class ThumbnailCache;
class UserDefaults;

/// The window state the browser reads and writes (the window owns it).
struct BrowserPanelBindings {
    /// An asset id, a template drag identifier, or empty.
    Binding<QString> selectedAssetID;
    Binding<ORYNBrowserViewMode> viewMode;
    std::function<QSet<QString>()> favoriteIDs;
    std::function<QString()> sidebarFilter;
    std::function<ORYNSidebarSection()> sidebarSection;
};

/// Where the browser's actions go. The optional ones, when empty, remove their
/// controls (import button, favourite toggle and rating entries, keyword entry).
struct BrowserPanelCallbacks {
    std::function<void()> onAddSelectedToTimeline;
    std::function<void(const ORYNBrowserTemplate&)> onAddTemplateToTimeline;
    std::function<void()> onImport;
    std::function<void(const QString& assetID, AssetRangeRating rating)> onAssetRatingChange;
    std::function<void(const QString& assetID, const QString& keyword)> onAssetKeywordAdd;
    /// Shows a file in the file manager (the desktop's file manager by default).
    std::function<void(const QUrl& file)> revealFile;
    /// Builds the generative studio, shown in place of the template grid while the
    /// Generative section is selected; built anew each time the section is shown.
    std::function<QWidget*(QWidget* parent)> makeGenerativeStudio;
};

/// The media browser: the project's media as a filmstrip, grid or list (or the
/// built-in templates in template sections), searched, filtered and sorted by the
/// display pipeline; a header with search, view modes and sort; a filter row with
/// type pills, thumbnail height, smart collections and the row count; keyword
/// chips; the J/K/L legend; and a footer with the selection summary and Add.
///
/// It owns no document data. It reads the project's media and the current
/// timeline from the store, the filmstrips from the thumbnail cache (asking it to
/// load the tiles on screen), and the window's selection, view mode, favourites
/// and sidebar choice through the bindings; its edits leave through callbacks.
/// Five choices persist in the user defaults (oryn.browser.*). It repaints once
/// per event-loop turn after any of its sources changes; the window calls
/// refresh() when its own state changes.
class ORYNBrowserPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTypeFilterKey = PersistedKeys::kBrowserTypeFilter;
    static constexpr const char* kSmartCollectionKey = PersistedKeys::kBrowserSmartCollection;
    static constexpr const char* kSortKeyKey = PersistedKeys::kBrowserSortKey;
    static constexpr const char* kSortAscendingKey = PersistedKeys::kBrowserSortAscending;
    static constexpr const char* kThumbnailHeightKey = PersistedKeys::kBrowserThumbnailHeight;

    /// `defaults` and `scheduler` default to the shared ones; none is owned.
    ORYNBrowserPanel(EditorStore& store, ThumbnailCache& thumbnails, BrowserPanelBindings bindings,
                     BrowserPanelCallbacks callbacks, UserDefaults* defaults = nullptr, Scheduler* scheduler = nullptr,
                     QWidget* parent = nullptr);
    ~ORYNBrowserPanel() override;

    /// The colour of a colour-label name ("blue" is the accent; unknown names grey).
    static QColor colorForLabel(const QString& label);

    /// Re-reads every source now (the window's state changed).
    void refresh();

protected:
    /// A narrow panel drops the thumbnail-height slider so the type pills keep their text.
    void resizeEvent(QResizeEvent* event) override;

public:
    /// Runs a pending refresh at once (tests, rendering).
    void flush();

    // ---- state, for the window and tests
    QString filterText() const { return m_filterText; }
    void setFilterText(const QString& text);
    bool searchExpanded() const { return m_searchExpanded; }
    const std::optional<QString>& keywordFilter() const { return m_keywordFilter; }
    void setKeywordFilter(std::optional<QString> keyword);
    QString typeFilterRaw() const;
    QString smartCollectionRaw() const;
    QString sortKeyRaw() const;
    bool sortAscending() const;
    double thumbnailHeight() const;
    void setTypeFilterRaw(const QString& raw);
    void setSmartCollectionRaw(const QString& raw);
    void setThumbnailHeight(double height);
    /// The sort menu's choice: the current key toggles the direction, another sorts ascending by it.
    void chooseSortKey(const QString& raw);
    void openSearch();
    void closeSearch();

    const QList<BrowserDisplayAsset>& displayAssets() const { return m_rows; }
    const QList<ORYNBrowserTemplate>& displayTemplates() const { return m_templates; }
    QStringList allKeywords() const { return m_keywords; }
    /// "1 clip selected", "12 clips", "6 items" …
    QString selectionSummary() const;
    /// "1 clip" or "N clips".
    QString rowCountText() const;
    /// The footer's Add: a template selection goes to onAddTemplateToTimeline, anything else to onAddSelected.
    /// Only a selection the browser shows is added: with the selected item hidden by
    /// the search or the filters (or no item shown at all) nothing is added and the
    /// footer says why (`nothingToAdd()`).
    void add();
    /// The selection when the browser shows it; empty when nothing is selected or it is hidden.
    QString shownSelection() const;
    /// Why Add adds nothing now (no item shown, or the selected one hidden); empty when it adds.
    QString nothingToAdd() const;
    /// Reveals an asset's file when it exists as a regular local file; false otherwise.
    bool revealAsset(const QString& assetID);

    /// Which content shows: "templates", "generativeStudio", "noMedia", "noResults", "list" or "tiles".
    QString contentKind() const;
    LazyTileGrid* grid() const { return m_grid; }
    /// The title templates' preview pictures the tiles show.
    TitleTemplatePreviews* titlePreviews() const { return m_titlePreviews; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* addButton() const { return m_add; }
    QWidget* filterBlock() const { return m_filterBlock; }
    QWidget* legend() const { return m_legend; }
    QSlider* thumbnailSlider() const { return m_slider; }
    QToolButton* sortMenuButton() const { return m_sortButton; }
    QToolButton* smartCollectionButton() const { return m_smartButton; }
    /// The tile or row of an asset, or the template tile of a drag identifier, when on screen.
    QWidget* itemWidget(const QString& id) const;

private:
    void buildHeader(QHBoxLayout* row);
    void buildFilterRow(QHBoxLayout* row);
    QWidget* buildNoMedia();
    QWidget* buildNoResults();
    void sync();
    void syncHeader();
    void syncFilterBlock();
    void syncContent();
    QString contentKindFor(const BrowserDisplayInputs& in, ORYNBrowserViewMode mode, bool studio) const;
    void syncStudio(bool studio);
    void showTemplates(const QString& selected);
    struct RowFacts;
    void showList(const std::shared_ptr<const RowFacts>& facts, const QStringList& keys);
    void showTiles(const std::shared_ptr<const RowFacts>& facts, const QStringList& keys, ORYNBrowserViewMode mode);
    void syncFooter();
    void select(const QString& id);
    BrowserDisplayInputs inputs() const;
    void persistString(const char* key, const QString& value);

    EditorStore& m_store;
    QPointer<ThumbnailCache> m_thumbnails;
    BrowserPanelBindings m_bindings;
    BrowserPanelCallbacks m_callbacks;
    UserDefaults& m_defaults;
    Scheduler& m_scheduler;
    TitleTemplatePreviews* m_titlePreviews = nullptr;
    SyncCoalescer* m_sync;

    // View-local state.
    QString m_filterText;
    bool m_searchExpanded = false;
    std::optional<QString> m_keywordFilter;
    Scheduler::TaskId m_focusTask = 0;

    // Derived on each sync.
    QList<MediaAsset> m_assets;
    QList<BrowserDisplayAsset> m_rows;
    QList<ORYNBrowserTemplate> m_templates;
    QStringList m_keywords;
    BrowserTimelineUsage m_usage;
    BrowserTimelineUsageCache m_usageCache;
    QString m_contentKind;
    /// What the grid's built cells are (content kind and view mode), so a switch rebuilds them.
    QString m_builtCells;

    // Controls.
    QWidget* m_searchCapsule = nullptr;
    QToolButton* m_magnifier = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QHBoxLayout* m_modeButtons = nullptr;
    ORYNBrowserViewMode m_shownMode = ORYNBrowserViewMode::filmstrip;
    bool m_modeButtonsBuilt = false;
    QToolButton* m_sortButton = nullptr;
    QWidget* m_filterBlock = nullptr;
    QList<QPushButton*> m_typePills;
    QWidget* m_sliderBox = nullptr;
    QSlider* m_slider = nullptr;
    QToolButton* m_smartButton = nullptr;
    QLabel* m_count = nullptr;
    QScrollArea* m_chipStrip = nullptr;
    QWidget* m_chips = nullptr;
    QStringList m_shownChips;
    std::optional<QString> m_shownChipFilter;
    LazyTileGrid* m_grid = nullptr;
    /// The generative studio while its section shows.
    QWidget* m_studio = nullptr;
    QWidget* m_noMedia = nullptr;
    QPushButton* m_importButton = nullptr;
    QWidget* m_noResults = nullptr;
    QWidget* m_legend = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_add = nullptr;
    QShortcut* m_escape = nullptr;
    // What the controls show, so a sync restyles only what changed.
    ShownValue<bool> m_shownSearch;
    ShownValue<std::pair<QString, bool>> m_shownSort;
    ShownValue<QString> m_shownTypeFilter;
    ShownValue<QString> m_shownCollection;
    ShownValue<bool> m_shownCanAdd;
    /// What an Add without any selection said, shown in the footer until an item is selected.
    QString m_addRefusal;
};

} // namespace oryn
