#pragma once

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Organization/Scene.h"
#include "Core/Store/Organization/SceneSortField.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// The scene organizer's cards and how they are shown: category and flag filters,
/// search text and order. Cards come from detection (one per perception scene, or
/// runs of at least 30 s of the primary storyline when the graph has no scenes) and
/// by hand; they live with the store and are never saved.
///
/// Detection starts at once and appends its cards on a later turn of the main
/// thread, numbered after the last card of the list. Main thread only; `changed()`
/// follows every change that shows.
class SceneOrganizerStore : public QObject {
    Q_OBJECT

public:
    explicit SceneOrganizerStore(QObject* parent = nullptr);

    const QList<Scene>& scenes() const { return m_scenes; }
    const std::optional<QString>& selectedSceneId() const { return m_selectedSceneId; }
    const std::optional<SceneCategory>& filterCategory() const { return m_filterCategory; }
    const QString& searchText() const { return m_searchText; }
    SceneSortField sortBy() const { return m_sortBy; }
    bool showOnlyFlagged() const { return m_showOnlyFlagged; }
    bool isDetecting() const { return m_isDetecting; }

    void setSelectedSceneId(std::optional<QString> id);
    void setFilterCategory(std::optional<SceneCategory> category);
    void setSearchText(const QString& text);
    void setSortBy(SceneSortField field);
    void setShowOnlyFlagged(bool on);

    /// The cards that pass the filters, in the chosen order (stable).
    QList<Scene> filteredScenes() const;
    /// Seconds over every card, whatever the filters.
    double totalDuration() const;
    qsizetype approvedCount() const;
    qint64 clipCount() const;
    /// The "Duration" figure: whole seconds up to 60 ("60s"), then "1m 1s"; "—"
    /// when the total is not a finite number of seconds.
    QString totalDurationText() const;

    /// Starts detection from `graph` (else `timeline`); returns at once.
    void autoDetectScenes(std::optional<PerceptionGraph> graph, std::optional<Timeline> timeline);
    void toggleFlag(const QString& id);
    void toggleApprove(const QString& id);
    /// A card after the last one: 60 s from its end, titled by its number.
    void addScene();
    /// Replaces the cards (the panel deletes through removeScene()).
    void setScenes(QList<Scene> scenes);
    /// Removes every card with `id`; the selection stays as it is.
    void removeScene(const QString& id);

    /// The cards detection makes, numbered after `baseNumber`.
    static QList<Scene> detect(const std::optional<PerceptionGraph>& graph, const std::optional<Timeline>& timeline,
                               qint64 baseNumber);
    /// The category a perception scene's mood files under.
    static SceneCategory categoryForMood(const std::optional<QString>& mood);

Q_SIGNALS:
    void changed();

private:
    QList<Scene> m_scenes;
    std::optional<QString> m_selectedSceneId;
    std::optional<SceneCategory> m_filterCategory;
    QString m_searchText;
    SceneSortField m_sortBy = SceneSortField::sceneNumber;
    bool m_showOnlyFlagged = false;
    bool m_isDetecting = false;
};

} // namespace oryn
