/*
 * Produces transition suggestions for a timeline in a background job and lets the user filter and
 * edit them. analyze empties the list, marks the store as analyzing and starts the job, whose
 * result callback fills the list and clears the mark. The edits look a suggestion up by id through
 * find and emit only when a value really changes.
 */
#include "Core/Store/Transitions/SceneTransitionStore.h"

#include "Core/Engine/Analysis/SceneTransitionSuggester.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JobSlot.h"

namespace oryn {

SceneTransitionStore::SceneTransitionStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_job(std::make_unique<JobSlot<QList<TransitionSuggestion>>>(jobs))
{
}

// Defined here, where JobSlot.h is included, because destroying the job slot needs its complete
// type.
SceneTransitionStore::~SceneTransitionStore() = default;

const QStringList& SceneTransitionStore::categories() const
{
    return TransitionTypes::categories();
}

QList<TransitionSuggestion> SceneTransitionStore::filteredSuggestions() const
{
    if (m_filter == QLatin1StringView("All"))
        return m_suggestions;
    QList<TransitionSuggestion> out;
    for (const TransitionSuggestion& s : m_suggestions) {
        // The category comes from the current transition, so changing a suggestion's type can move
        // it out of the filtered list.
        if (TransitionTypes::category(s.suggestedTransition) == m_filter)
            out.append(s);
    }
    return out;
}

void SceneTransitionStore::setDefaultDurationFrames(int frames)
{
    if (frames == m_defaultDuration)
        return;
    // Reaches suggestions only through the next analyze; those already listed keep their own
    // durations.
    m_defaultDuration = frames;
    Q_EMIT changed();
}

void SceneTransitionStore::setAiSuggest(bool on)
{
    if (on == m_aiSuggest)
        return;
    m_aiSuggest = on;
    Q_EMIT changed();
}

void SceneTransitionStore::setFilterCategory(const QString& category)
{
    if (category == m_filter)
        return;
    m_filter = category;
    Q_EMIT changed();
}

TransitionSuggestion* SceneTransitionStore::find(const QString& id)
{
    // Iterating by mutable reference detaches a shared QList, so edits do not reach copies handed
    // out earlier. The returned pointer lasts only until the list is next changed, so callers use
    // it at once and do not keep it.
    for (TransitionSuggestion& s : m_suggestions) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

void SceneTransitionStore::setSuggestedTransition(const QString& id, TransitionType type)
{
    TransitionSuggestion* s = find(id);
    // An unknown id is ignored silently, which covers an edit arriving after analyze has emptied
    // the list.
    if (!s || s->suggestedTransition == type)
        return;
    s->suggestedTransition = type;
    Q_EMIT changed();
}

void SceneTransitionStore::setDurationFrames(const QString& id, int frames)
{
    TransitionSuggestion* s = find(id);
    if (!s || s->durationFrames == frames)
        return;
    s->durationFrames = frames;
    Q_EMIT changed();
}

void SceneTransitionStore::analyze(const std::optional<Timeline>& timeline, const std::optional<PerceptionGraph>& graph)
{
    m_analyzing = true;
    // Edits made to the earlier suggestions are discarded here, before the new result is known.
    m_suggestions.clear();
    Q_EMIT changed();
    // The work holds its own copies; the store may be gone before it ends.
    m_job->start([timeline, graph, frames = m_defaultDuration](
                     JobContext&) { return SceneTransitionSuggester::suggest(timeline, graph, frames); },
                 [this](const QList<TransitionSuggestion>& found) {
                     // List and flag are both updated before the signal, so a listener never finds
                     // the new suggestions still marked as analyzing.
                     m_suggestions = found;
                     m_analyzing = false;
                     Q_EMIT changed();
                 });
}

} // namespace oryn
