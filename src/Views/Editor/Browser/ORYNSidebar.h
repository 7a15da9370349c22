#pragma once

#include "Core/Engine/Project/ProjectCatalogItem.h"
#include "Media/Browser/SidebarSection.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Browser/ORYNCreatorDashboardSidebarPanel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace oryn {

class AccountStore;
class EditorStore;
class ORYNSidebarGroup;

/// What the sidebar's items and panels call.
struct SidebarCallbacks {
    /// Insert actions of the Titles, Generators and Transitions items; when empty,
    /// those items show no insert button.
    std::function<void(const QString& name)> onInsertTitle;
    std::function<void(const QString& name)> onInsertGenerator;
    std::function<void(const QString& name)> onInsertTransition;
    /// Where the creator card's links lead (disabled when empty).
    ORYNCreatorDashboardSidebarPanel::Destinations creatorDestinations;
    /// The user's projects, most recent first: the Libraries "Projects" group
    /// (left out when empty). A tap on one opens it through `onOpenProject`.
    std::function<QList<ProjectCatalogItem>()> userProjects;
    std::function<void(const QUuid& id)> onOpenProject;
    /// Shows one of the browser's smart collections (by its raw name); a tap on a
    /// collection without it writes the filter text like any other item.
    std::function<void(const QString& collection)> onSmartCollection;
    /// Builds the plan room the AI Plan Room section shows in place of groups; when
    /// empty that section shows only the creator card.
    std::function<QWidget*(QWidget* parent)> makePlanRoom;
    /// Builds the AI controls the Analysis section shows below its groups; when
    /// empty that section shows only the creator card.
    std::function<QWidget*(QWidget* parent)> makeAnalysis;
};

/// The narrow column left of the browser: ten section tabs with badges, the
/// creator card, and the selected section's groups of items. A tab writes the
/// section; an item writes the browser's filter text (the window owns both, so
/// the browser filters by them). The filter text is also the groups' search, so
/// a filter narrows and highlights the items of every section but Plugins and
/// Generative.
///
/// Analysis and AI Plan Room embed panels that live elsewhere: AI Plan Room shows
/// the plan room given by `makePlanRoom`; Analysis the AI controls given by `makeAnalysis`.
class ORYNSidebar : public QWidget {
    Q_OBJECT
public:
    /// `store` may be null (no badge for Analysis, no keywords, a card without a
    /// project); `accounts` defaults to the shared account store. Not owned.
    ORYNSidebar(Binding<ORYNSidebarSection> section, Binding<QString> browserFilter, EditorStore* store,
                SidebarCallbacks callbacks = {}, AccountStore* accounts = nullptr, QWidget* parent = nullptr);

    /// Re-reads the bindings and the store (the window's state changed).
    void refresh();
    void flush();

    /// The tab badge of a section.
    std::optional<qint64> badgeCount(ORYNSidebarSection section) const;
    /// The keyword list of the project's media.
    QStringList assetKeywords() const;
    /// The names of the user's projects the Libraries section lists.
    QStringList projectNames() const;
    void selectSection(ORYNSidebarSection section);
    void tapItem(const QString& item);
    /// The index of the section shown before the latest change (the content slides from there).
    int previousSectionIndex() const { return m_previousIndex; }

    QList<ORYNSidebarGroup*> groups() const;
    ORYNCreatorDashboardSidebarPanel* creatorPanel() const { return m_creator; }
    QWidget* tabStrip() const { return m_tabs; }

private:
    void sync();
    void rebuildContent();

    Binding<ORYNSidebarSection> m_section;
    Binding<QString> m_filter;
    QPointer<EditorStore> m_store;
    SidebarCallbacks m_callbacks;
    SyncCoalescer* m_sync;
    int m_previousIndex = 0;
    ORYNSidebarSection m_shownSection = ORYNSidebarSection::libraries;
    QString m_shownFilter;
    QStringList m_shownKeywords;
    QList<ProjectCatalogItem> m_shownProjects;
    bool m_built = false;

    QWidget* m_tabs;
    ORYNCreatorDashboardSidebarPanel* m_creator;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_scrollColumn;
};

} // namespace oryn
