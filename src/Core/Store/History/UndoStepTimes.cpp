/*
 * Notes when each undo step was first seen by rescanning the store's undo stack whenever the
 * mutation count changes. The recorder is a child of the store and shares its lifetime.
 */
#include "Core/Store/History/UndoStepTimes.h"

#include "Core/Store/EditorStore.h"

namespace oryn {

UndoStepTimes& UndoStepTimes::of(EditorStore& store)
{
    if (auto* existing = store.findChild<UndoStepTimes*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new UndoStepTimes(store);
}

UndoStepTimes::UndoStepTimes(EditorStore& store)
    : QObject(&store)
    , m_store(store)
{
    connect(&store, &EditorStore::mutationCountChanged, this, &UndoStepTimes::stamp);
    stamp();
}

void UndoStepTimes::stamp()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Known ids keep their first time, however often the stack is rescanned.
    for (const auto& step : m_store.undoStack())
        if (!m_times.contains(step->id()))
            m_times.insert(step->id(), now);
}

} // namespace oryn
