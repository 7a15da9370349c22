#include "Core/Store/Auditions/AuditionPanelModel.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Scheduler.h"

namespace oryn {

AuditionPanelModel::AuditionPanelModel(EditorStore& store, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_scheduler(scheduler)
{
    const QList<AuditionGroup> list = groups();
    m_groupCount = list.size();
    if (!list.isEmpty())
        m_selectedGroupID = list.first().id;
    connect(&store, &EditorStore::timelineChanged, this, &AuditionPanelModel::storeChanged);
    connect(&store, &EditorStore::projectChanged, this, &AuditionPanelModel::storeChanged);
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, &AuditionPanelModel::storeChanged);
    connect(&store, &EditorStore::selectedClipIDsChanged, this, &AuditionPanelModel::changed);
}

AuditionPanelModel::~AuditionPanelModel()
{
    *m_alive = false;
}

QList<AuditionGroup> AuditionPanelModel::groups() const
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    return timeline ? timeline->auditionGroups : QList<AuditionGroup>();
}

void AuditionPanelModel::storeChanged()
{
    const QList<AuditionGroup> list = groups();
    if (list.size() != m_groupCount) {
        m_groupCount = list.size();
        const bool kept = m_selectedGroupID && std::any_of(list.begin(), list.end(), [&](const AuditionGroup& g) {
                              return g.id == *m_selectedGroupID;
                          });
        if (!kept)
            m_selectedGroupID = list.isEmpty() ? std::nullopt : std::optional<QString>(list.first().id);
    }
    Q_EMIT changed();
}

void AuditionPanelModel::selectGroup(const QString& id)
{
    if (m_selectedGroupID == id)
        return;
    m_selectedGroupID = id;
    Q_EMIT changed();
}

std::optional<AuditionGroup> AuditionPanelModel::activeGroup() const
{
    const QList<AuditionGroup> list = groups();
    if (!m_selectedGroupID)
        return list.isEmpty() ? std::nullopt : std::optional<AuditionGroup>(list.first());
    for (const AuditionGroup& g : list)
        if (g.id == *m_selectedGroupID)
            return g;
    return std::nullopt;
}

bool AuditionPanelModel::canCreate() const
{
    return !m_store.selectedClipIDs().isEmpty();
}

QString AuditionPanelModel::groupCountText(qsizetype n)
{
    return CountText::of(n, u"group");
}

QString AuditionPanelModel::takeCountText(qsizetype n)
{
    return CountText::of(n, u"take");
}

QString AuditionPanelModel::takeLabel(const AuditionGroup& group)
{
    if (group.activeIndex < 0 || group.activeIndex >= group.alternateAssetIDs.size())
        return QStringLiteral("—");
    return QStringLiteral("Take %1 · %2")
        .arg(group.activeIndex + 1)
        .arg(group.alternateAssetIDs.at(group.activeIndex).left(12));
}

void AuditionPanelModel::create()
{
    if (!canCreate())
        return;
    const QString id = m_store.createAuditionGroup(*m_store.selectedClipIDs().cbegin(), {});
    m_selectedGroupID = id;
    Q_EMIT changed();
}

void AuditionPanelModel::previousTake()
{
    if (const auto group = activeGroup())
        m_store.cycleAudition(group->id, false);
}

void AuditionPanelModel::nextTake()
{
    if (const auto group = activeGroup())
        m_store.cycleAudition(group->id, true);
}

void AuditionPanelModel::pickTake(qint64 index)
{
    if (const auto group = activeGroup())
        m_store.setAuditionActive(group->id, index);
}

void AuditionPanelModel::finalize()
{
    const auto group = activeGroup();
    if (!group)
        return;
    m_store.finalizeAudition(group->id);
    m_finalizeConfirmed = true;
    Q_EMIT changed();
    m_scheduler.schedule(kDoneMs, [this, alive = m_alive] {
        if (!*alive)
            return;
        m_finalizeConfirmed = false;
        Q_EMIT changed();
    });
}

} // namespace oryn
