#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QUuid>

namespace oryn {

class EditorStore;

/// When each undo step of an editor store was recorded: a child of the store that
/// stamps each new newest step as it appears. Steps recorded before it was made
/// get the moment it first saw them. Main thread.
class UndoStepTimes : public QObject {
    Q_OBJECT

public:
    /// The store's one instance, made on first use.
    static UndoStepTimes& of(EditorStore& store);

    QDateTime timeOf(const QUuid& stepID) const { return m_times.value(stepID); }
    /// A copy for a worker.
    QHash<QUuid, QDateTime> times() const { return m_times; }

private:
    explicit UndoStepTimes(EditorStore& store);
    void stamp();

    EditorStore& m_store;
    QHash<QUuid, QDateTime> m_times;
};

} // namespace oryn
