#pragma once

#include "App/Launch/ProjectBrowserModel.h"
#include "App/Launch/ProjectTemplate.h"
#include "Core/Models/Project/ProjectCreationSettings.h"

#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class BrowserActionButton;
class NewProjectSheet;
class ProjectTemplatesRow;
class ProjectCardView;
class ProjectThumbnailLoader;
class RenameProjectSheet;
class Scheduler;

/// The screen shown while no project is open: sidebar of sections with counts, toolbar
/// with the project actions, search and sort, the chip row and the grid of cards, with
/// loading, empty and no-match states, the error bar and the drop highlight. Every
/// decision leaves through a callback; the application refreshes the inputs.
class ProjectBrowserView : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const ProjectCreationSettings&)> onCreateProject;
        std::function<void(const QUuid&)> onOpenProject;
        std::function<void()> onOpenSelectedProject;
        std::function<void()> onOpenExternalProject;
        std::function<void()> onImportProject;
        std::function<void(const QUuid&)> onToggleFavorite;
        std::function<void(const QUuid&, const QString&)> onRenameProject;
        std::function<void(const QUuid&)> onDuplicateProject;
        std::function<void(const QUuid&)> onRevealProject;
        std::function<void(const QUuid&)> onArchiveProject;
        std::function<void(const QUuid&)> onDeleteProject;
        std::function<void()> onRefresh;
        std::function<void(const std::optional<QUuid>&)> onSelectProject;
        /// A quick-start card was chosen: make its module active and store its preset.
        std::function<void(ProjectTemplate)> onApplyTemplate;
    };
    enum class ContentState { loading, empty, noMatches, list };
    static constexpr qint64 kInitialLoadMs = 600;

    ProjectBrowserView(Callbacks callbacks, Scheduler& scheduler, QWidget* parent = nullptr);
    ~ProjectBrowserView() override;

    /// The application's inputs, applied on every change of the catalog.
    void setInputs(const QList<ProjectCatalogItem>& projects, const std::optional<QUuid>& selectedProjectID,
                   const std::optional<QString>& errorMessage, const QUrl& defaultProjectLocation);
    void setDropTargeted(bool targeted);

    const ProjectBrowserModel& model() const { return m_model; }
    void setSelectedFilter(ProjectBrowserFilter filter);
    void setSearchText(const QString& text);
    void setSortOrder(ProjectSortOrder order);
    void setTagFilter(const QString& chip);
    ContentState contentState() const;
    QList<ProjectCardView*> cards() const;
    ProjectCardView* card(const QUuid& id) const;
    QLineEdit* searchField() const { return m_search; }
    BrowserActionButton* toolbarButton(const QString& text) const;
    QWidget* sectionButton(ProjectBrowserFilter filter) const;
    QLabel* errorLabel() const { return m_errorText; }
    bool errorBarVisible() const;
    bool isDropTargeted() const { return m_dropTargeted; }

    void showNewProjectSheet();
    /// A quick-start card: its module and preset, then the new-project sheet with
    /// the card's aspect ratio and frame rate chosen.
    void startFromTemplate(ProjectTemplate kind);
    ProjectTemplatesRow* templatesRow() const { return m_templates; }
    void showRenameSheet(const ProjectCatalogItem& project);
    NewProjectSheet* newProjectSheet() const;
    RenameProjectSheet* renameSheet() const;
    ProjectThumbnailLoader& thumbnails() { return *m_thumbnails; }
    /// The size, in device pixels, the cards' pictures are read or drawn at.
    QSize thumbnailRequestSize() const;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* buildSidebar();
    QWidget* buildToolbar();
    QWidget* buildContent();
    QWidget* buildTemplates();
    QWidget* buildErrorBar();
    void rebuild();
    void layoutGrid();
    void syncSidebar();
    void syncToolbar();
    void syncChips();

    Callbacks m_callbacks;
    Scheduler& m_scheduler;
    ProjectBrowserModel m_model;
    QList<ProjectCatalogItem> m_projects;
    std::optional<QUuid> m_selected;
    std::optional<QString> m_error;
    QUrl m_defaultLocation;
    bool m_isInitialLoad = true;
    bool m_loadTimerStarted = false;
    bool m_dropTargeted = false;

    QList<QWidget*> m_sectionButtons;
    QLabel* m_title = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_clearSearch = nullptr;
    QWidget* m_sortButton = nullptr;
    QList<BrowserActionButton*> m_toolbarButtons;
    QStackedWidget* m_content = nullptr;
    QList<QWidget*> m_chips;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_grid = nullptr;
    QWidget* m_skeletonGrid = nullptr;
    QList<ProjectCardView*> m_cards;
    QWidget* m_errorBar = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_dropOverlay = nullptr;
    QPointer<NewProjectSheet> m_newSheet;
    ProjectTemplatesRow* m_templates = nullptr;
    QPointer<RenameProjectSheet> m_renameSheet;
    ProjectThumbnailLoader* m_thumbnails = nullptr;
};

} // namespace oryn
