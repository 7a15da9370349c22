#pragma once

#include "Core/Store/ClipMetadata/IndexCategory.h"
#include "Core/Store/ClipMetadata/IndexClip.h"
#include "Core/Store/ClipMetadata/IndexMarker.h"
#include "Core/Store/ClipMetadata/IndexTagCount.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
struct Project;
struct Timeline;

/// The index panel's store: the current timeline's clips and markers as index
/// records, with the panel's tab, search, role filter and selected row, and the
/// lists derived from them.
///
/// Over an editor store it refreshes once per turn of the event loop after the
/// store's document, timeline or selection changed. Clip records: the clip's name,
/// length, audio role, tags (its keywords, then its asset's keywords not already
/// among them), the asset's rating as stars (a favourite 5, else 0), in and out,
/// a marker badge (a marker on the clip or inside its range) and a caption badge
/// (a caption clip over its range). Main thread only.
class IndexPanelStore : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxSearchLength = 1000;

    /// Without a store the lists are what setClips/setMarkers put in.
    explicit IndexPanelStore(EditorStore* store = nullptr, QObject* parent = nullptr);
    ~IndexPanelStore() override;

    /// The index of `timeline` in `project`.
    static QList<IndexClip> clipsOf(const Timeline& timeline, const Project& project);
    static QList<IndexMarker> markersOf(const Timeline& timeline);

    IndexCategory selectedCategory() const { return m_category; }
    void setSelectedCategory(IndexCategory category);
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    const QList<IndexClip>& clips() const { return m_clips; }
    void setClips(QList<IndexClip> clips);
    const QList<IndexMarker>& markers() const { return m_markers; }
    void setMarkers(QList<IndexMarker> markers);
    const std::optional<QString>& selectedClipId() const { return m_selectedClipId; }
    void setSelectedClipId(std::optional<QString> id);
    const QString& selectedRole() const { return m_selectedRole; }
    void setSelectedRole(const QString& role);

    /// "All", then the distinct roles in plain text order.
    QList<QString> allRoles() const;
    QList<IndexClip> filteredClips() const;
    QList<IndexMarker> filteredMarkers() const;
    /// Counts over all clips, most first; equal counts in alphabetical order, ignoring case.
    QList<IndexTagCount> tagCloud() const;
    /// Clips per role (all clips), in the order of allRoles() without "All".
    QList<QPair<QString, qint64>> roleSummary() const;

    /// Reads the current timeline now (the store does it by itself a turn later).
    void refresh();

Q_SIGNALS:
    void changed();

private:
    void requestRefresh();

    EditorStore* m_store;
    IndexCategory m_category = IndexCategory::clips;
    QString m_searchText;
    QList<IndexClip> m_clips;
    QList<IndexMarker> m_markers;
    std::optional<QString> m_selectedClipId;
    QString m_selectedRole = QStringLiteral("All");
    bool m_refreshQueued = false;
};

} // namespace oryn
