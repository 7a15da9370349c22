// The store's notice of a changed timeline: which clips changed, on demand.

#include "Core/Store/TimelineChange.h"

#include "Core/Models/Timeline/ClipIdTable.h"

#include <initializer_list>
#include <mutex>
#include <utility>

namespace oryn {

namespace {

/// The part of two states of one clip list that is not the same shared clips
/// at the same places: [begin, beforeEnd) of `before` against [begin, afterEnd)
/// of `after`. Clips outside it are one value in both states.
struct ChangedWindow {
    qsizetype begin = 0;
    qsizetype beforeEnd = 0;
    qsizetype afterEnd = 0;
};

ChangedWindow changedWindow(const ClipList& before, const ClipList& after)
{
    const auto [head, tail] = before.sharedEnds(after);
    return {head, before.size() - tail, after.size() - tail};
}

/// Ids of the clips that differ between two states of one timeline. Only the
/// clips the two states do not share are looked at, so a one-clip edit of a
/// long storyline costs a walk over pointers, not a comparison of every clip.
QSet<QString> changedClipIDs(const Timeline& before, const Timeline& after)
{
    const ChangedWindow primary = changedWindow(before.primaryStoryline, after.primaryStoryline);
    const ChangedWindow connected = changedWindow(before.connectedClips, after.connectedClips);
    QSet<QString> changed;
    // A ripple changes every clip after the edit: room for all of them up front
    // spares the set its growing.
    changed.reserve((primary.afterEnd - primary.begin) + (connected.afterEnd - connected.begin));
    // Where both states hold the same id at the same place, counted from the
    // front or from the back (a ripple shifts clips without reordering them),
    // the clips are compared right there.
    ChangedWindow aligned[] = {primary, connected};
    const std::pair<const ClipList*, const ClipList*> lists[] = {{&before.primaryStoryline, &after.primaryStoryline},
                                                                 {&before.connectedClips, &after.connectedClips}};
    for (int n = 0; n < 2; ++n) {
        const auto [was, now] = lists[n];
        ChangedWindow& window = aligned[n];
        while (window.begin < window.beforeEnd && window.begin < window.afterEnd
               && sameId(was->at(window.begin).id, now->at(window.begin).id)) {
            if (was->at(window.begin) != now->at(window.begin))
                changed.insert(now->at(window.begin).id);
            ++window.begin;
        }
        // And from the back, where an inserted or removed clip leaves the rest aligned.
        while (window.beforeEnd > window.begin && window.afterEnd > window.begin
               && sameId(was->at(window.beforeEnd - 1).id, now->at(window.afterEnd - 1).id)) {
            if (was->at(window.beforeEnd - 1) != now->at(window.afterEnd - 1))
                changed.insert(now->at(window.afterEnd - 1).id);
            --window.beforeEnd;
            --window.afterEnd;
        }
    }
    // The clips between, by id. Filled back to front, so that (the first entry
    // staying) the last clip of a repeated id stands for it.
    ClipIdTable<const Clip*> old((aligned[0].beforeEnd - aligned[0].begin) + (aligned[1].beforeEnd - aligned[1].begin));
    for (int n = 1; n >= 0; --n)
        for (qsizetype i = aligned[n].beforeEnd - 1; i >= aligned[n].begin; --i)
            old.insert(lists[n].first->at(i).id, &lists[n].first->at(i));
    ClipIdTable<bool> seen(old.size());
    for (int n = 0; n < 2; ++n) {
        for (qsizetype i = aligned[n].begin; i < aligned[n].afterEnd; ++i) {
            const Clip& clip = lists[n].second->at(i);
            seen.insert(clip.id, true);
            const Clip* const* found = old.find(clip.id);
            if (!found || **found != clip)
                changed.insert(clip.id);
        }
    }
    old.forEach([&](QStringView id, const Clip* clip) {
        if (!seen.contains(id))
            changed.insert(clip->id);
    });
    // Same clips in another order: a move on the storyline.
    if (changed.isEmpty()
        && (before.primaryStoryline != after.primaryStoryline || before.connectedClips != after.connectedClips)) {
        for (const auto* list : {&after.primaryStoryline, &after.connectedClips})
            for (const Clip& clip : *list)
                changed.insert(clip.id);
    }
    return changed;
}

} // namespace

struct TimelineChange::State {
    Timeline before;
    Timeline after;
    std::once_flag once;
    QSet<QString> ids;
    qsizetype unshared = 0;
};

TimelineChange::TimelineChange(Timeline before, Timeline after)
    : m_state(std::make_shared<State>())
{
    m_state->before = std::move(before);
    m_state->after = std::move(after);
    // A walk over the two pointer arrays from each end; no clip is looked at.
    for (const auto& [was, now] : {std::pair{&m_state->before.primaryStoryline, &m_state->after.primaryStoryline},
                                   std::pair{&m_state->before.connectedClips, &m_state->after.connectedClips}}) {
        const ChangedWindow window = changedWindow(*was, *now);
        m_state->unshared += (window.beforeEnd - window.begin) + (window.afterEnd - window.begin);
    }
}

qsizetype TimelineChange::unsharedClipCount() const
{
    return m_state ? m_state->unshared : 0;
}

const QSet<QString>& TimelineChange::clipIDs() const
{
    static const QSet<QString> none;
    if (!m_state)
        return none;
    std::call_once(m_state->once, [this] {
        m_state->ids = changedClipIDs(m_state->before, m_state->after);
        // The states are not needed once the ids are known.
        m_state->before = Timeline();
        m_state->after = Timeline();
    });
    return m_state->ids;
}

} // namespace oryn
