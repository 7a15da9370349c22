#pragma once

#include "Core/Models/Workspace/DeclaredResult.h"
#include "Media/Browser/SidebarSection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

struct MediaAsset;

/// One collapsible group of the sidebar: its title, symbol and item names, and,
/// for a group whose items insert something at the playhead, what each item's
/// insert gives (one per item, in item order; empty for a group that only
/// narrows the browser).
struct SidebarGroupSpec {
    QString title;
    QString icon;
    QStringList items;
    QList<DeclaredResult> inserts;
    bool operator==(const SidebarGroupSpec&) const = default;
};

/// The sidebar's fixed catalogues and the rules that turn a section into groups,
/// a tab badge and a filter text. Constant data and pure functions.
struct SidebarCatalog {
    /// Title of the Libraries group that lists the user's projects.
    static constexpr const char* kProjectsGroup = "Projects";
    /// Title of the Libraries group of the browser's smart collections.
    static constexpr const char* kCollectionsGroup = "Smart Collections";

    /// The Libraries groups with the user's projects (most recent first; the group
    /// is left out when there are none) and the browser's smart collections.
    static QList<SidebarGroupSpec> libraries(const QStringList& projectNames = {});
    static const QList<SidebarGroupSpec>& photoCategories();
    static const QList<SidebarGroupSpec>& audioCategories();
    static const QList<SidebarGroupSpec>& titleTemplates();
    static const QList<SidebarGroupSpec>& generatorCategories();

    /// The groups a section lists, with the Libraries "Keywords" group when
    /// `keywords` is not empty. Analysis and AI Plan Room embed panels: no groups.
    static QList<SidebarGroupSpec> groups(ORYNSidebarSection section, const QStringList& keywords,
                                          const QStringList& projectNames = {});
    /// Whether the section's groups narrow by the filter text (all but Plugins and Generative).
    static bool groupsFollowFilter(ORYNSidebarSection section);
    /// The tab badge, only where it counts something of the project: the media of
    /// the project for Libraries, the shots found for Analysis; none when zero and
    /// none for the sections that list fixed catalogues.
    static std::optional<qint64> badgeCount(ORYNSidebarSection section, qint64 perceptionShots, qint64 mediaAssets = 0);
    /// Distinct non-empty keywords of the assets, ordinal order.
    static QStringList assetKeywords(const QList<MediaAsset>& assets);
    /// What the insert button of the item `name` of `section` gives, as its
    /// catalogue declares it; none for a section or a name without one.
    static std::optional<DeclaredResult> insertResult(ORYNSidebarSection section, const QString& name);
    /// The filter text a tap on `item` writes: the name, but "All Video" in Libraries clears it.
    static QString filterForTap(ORYNSidebarSection section, const QString& item);
    /// The items that contain `query` (case-insensitive); all of them for an empty query.
    static QStringList filteredItems(const QStringList& items, const QString& query);
    /// A non-empty query that the name contains.
    static bool isMatch(const QString& name, const QString& query);
};

} // namespace oryn
