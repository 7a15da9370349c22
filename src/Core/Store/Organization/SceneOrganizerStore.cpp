#include "Core/Store/Organization/SceneOrganizerStore.h"

#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/Uuid.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr double kRunSeconds = 30.0;
constexpr double kHandMadeSeconds = 60.0;
constexpr qsizetype kTitleLength = 40;

Scene card(qint64 number, QString title, SceneCategory category, double start, double end)
{
    Scene s;
    s.id = newUuidString();
    s.sceneNumber = number;
    s.title = title.isEmpty() ? QStringLiteral("Scene %1").arg(number) : std::move(title);
    s.category = category;
    s.startTime = start;
    s.endTime = end;
    return s;
}

} // namespace

SceneOrganizerStore::SceneOrganizerStore(QObject* parent)
    : QObject(parent)
{
}

void SceneOrganizerStore::setSelectedSceneId(std::optional<QString> id)
{
    if (m_selectedSceneId == id)
        return;
    m_selectedSceneId = std::move(id);
    Q_EMIT changed();
}

void SceneOrganizerStore::setFilterCategory(std::optional<SceneCategory> category)
{
    if (m_filterCategory == category)
        return;
    m_filterCategory = category;
    Q_EMIT changed();
}

void SceneOrganizerStore::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void SceneOrganizerStore::setSortBy(SceneSortField field)
{
    if (m_sortBy == field)
        return;
    m_sortBy = field;
    Q_EMIT changed();
}

void SceneOrganizerStore::setShowOnlyFlagged(bool on)
{
    if (m_showOnlyFlagged == on)
        return;
    m_showOnlyFlagged = on;
    Q_EMIT changed();
}

QList<Scene> SceneOrganizerStore::filteredScenes() const
{
    QList<Scene> list;
    for (const Scene& s : m_scenes) {
        if (m_filterCategory && s.category != *m_filterCategory)
            continue;
        if (m_showOnlyFlagged && !s.isFlagged)
            continue;
        if (!m_searchText.isEmpty() && !s.title.contains(m_searchText, Qt::CaseInsensitive)
            && !s.location.contains(m_searchText, Qt::CaseInsensitive))
            continue;
        list.append(s);
    }
    auto length = [](const Scene& s) { return s.endTime - s.startTime; };
    switch (m_sortBy) {
    case SceneSortField::sceneNumber:
        std::stable_sort(list.begin(), list.end(),
                         [](const Scene& a, const Scene& b) { return a.sceneNumber < b.sceneNumber; });
        break;
    case SceneSortField::duration:
        std::stable_sort(list.begin(), list.end(),
                         [&](const Scene& a, const Scene& b) { return length(a) > length(b); });
        break;
    case SceneSortField::category:
        std::stable_sort(list.begin(), list.end(), [](const Scene& a, const Scene& b) {
            return rawValueView(a.category) < rawValueView(b.category);
        });
        break;
    case SceneSortField::rating:
        std::stable_sort(list.begin(), list.end(), [](const Scene& a, const Scene& b) { return a.rating > b.rating; });
        break;
    }
    return list;
}

double SceneOrganizerStore::totalDuration() const
{
    double total = 0;
    for (const Scene& s : m_scenes)
        total += s.endTime - s.startTime;
    return total;
}

qsizetype SceneOrganizerStore::approvedCount() const
{
    return std::count_if(m_scenes.cbegin(), m_scenes.cend(), [](const Scene& s) { return s.isApproved; });
}

qint64 SceneOrganizerStore::clipCount() const
{
    qint64 total = 0;
    for (const Scene& s : m_scenes)
        total += s.clipCount;
    return total;
}

QString SceneOrganizerStore::totalDurationText() const
{
    const double total = totalDuration();
    if (!std::isfinite(total) || std::abs(total) >= 9.0e15)
        return QStringLiteral("\u2014");
    const qint64 t = qint64(std::trunc(total));
    if (t <= 60)
        return QStringLiteral("%1s").arg(t);
    return Timecode::clockText(Timecode::unitFields(t), u"m'm 's's'");
}

SceneCategory SceneOrganizerStore::categoryForMood(const std::optional<QString>& mood)
{
    if (!mood)
        return SceneCategory::dialogue;
    const QString m = mood->toLower();
    // The perception builder names its moods "tense" and "energetic"; the older
    // names stay for graphs made elsewhere.
    if (m == u"action" || m == u"intense" || m == u"tense" || m == u"energetic")
        return SceneCategory::action;
    if (m == u"calm" || m == u"peaceful")
        return SceneCategory::establishing;
    if (m == u"transition")
        return SceneCategory::transition;
    return SceneCategory::dialogue;
}

QList<Scene> SceneOrganizerStore::detect(const std::optional<PerceptionGraph>& graph,
                                         const std::optional<Timeline>& timeline, qint64 baseNumber)
{
    double fps = 30;
    if (timeline)
        fps = std::isfinite(timeline->frameRate) ? std::max(timeline->frameRate, 1.0) : 1.0;
    QList<Scene> made;
    if (graph && !graph->scenes.isEmpty()) {
        made.reserve(graph->scenes.size());
        qint64 i = 0;
        for (const PerceptionScene& scene : graph->scenes) {
            const qint64 number = baseNumber + i + 1;
            made.append(card(number, scene.summary.left(kTitleLength), categoryForMood(scene.mood),
                             double(scene.startFrame) / fps, double(scene.endFrame) / fps));
            ++i;
        }
        return made;
    }
    if (!timeline)
        return made;
    double boundary = 0;
    qint64 k = 0;
    for (const Clip& clip : timeline->primaryStoryline) {
        if (ClipKind::isGap(clip.type))
            continue;
        const double end = double(clip.timelineStartFrame) / fps + double(clip.durationFrames) / fps;
        if (end >= boundary + kRunSeconds) {
            made.append(card(baseNumber + k + 1, clip.name, SceneCategory::dialogue, boundary, end));
            boundary = end;
            ++k;
        }
    }
    return made;
}

void SceneOrganizerStore::autoDetectScenes(std::optional<PerceptionGraph> graph, std::optional<Timeline> timeline)
{
    m_isDetecting = true;
    Q_EMIT changed();
    // The cards are made on a later turn of the event loop, numbered after the
    // cards that are there by then.
    QTimer::singleShot(0, this, [this, graph = std::move(graph), timeline = std::move(timeline)] {
        const qint64 base = m_scenes.isEmpty() ? 0 : m_scenes.last().sceneNumber;
        const QList<Scene> made = detect(graph, timeline, base);
        m_scenes.append(made);
        m_isDetecting = false;
        Q_EMIT changed();
    });
}

void SceneOrganizerStore::toggleFlag(const QString& id)
{
    for (Scene& s : m_scenes) {
        if (s.id == id) {
            s.isFlagged = !s.isFlagged;
            Q_EMIT changed();
            return;
        }
    }
}

void SceneOrganizerStore::toggleApprove(const QString& id)
{
    for (Scene& s : m_scenes) {
        if (s.id == id) {
            s.isApproved = !s.isApproved;
            Q_EMIT changed();
            return;
        }
    }
}

void SceneOrganizerStore::addScene()
{
    const qint64 number = m_scenes.isEmpty() ? 1 : m_scenes.last().sceneNumber + 1;
    const double start = m_scenes.isEmpty() ? 0.0 : m_scenes.last().endTime;
    m_scenes.append(card(number, QString(), SceneCategory::dialogue, start, start + kHandMadeSeconds));
    Q_EMIT changed();
}

void SceneOrganizerStore::setScenes(QList<Scene> scenes)
{
    if (m_scenes == scenes)
        return;
    m_scenes = std::move(scenes);
    Q_EMIT changed();
}

void SceneOrganizerStore::removeScene(const QString& id)
{
    if (m_scenes.removeIf([&](const Scene& s) { return s.id == id; }) > 0)
        Q_EMIT changed();
}

} // namespace oryn
