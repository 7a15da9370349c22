#pragma once

#include <QObject>
#include <QString>

namespace oryn {

class EditorStore;
class TimelineChange;

/// Cancels the jobs of what leaves the document: a clip's jobs (keyed with the
/// clip's id as owner, `JobKey`) when an edit removes the clip, and the open
/// project's jobs (its id as owner) when another project replaces it or it closes.
/// Their work sees the request at its next check and their results are dropped by
/// their slots as usual; a clip brought back by undo starts its work again when
/// someone asks for it.
///
/// Threading: the main thread, like the store it watches.
class OwnedJobsCanceller : public QObject {
    Q_OBJECT
public:
    explicit OwnedJobsCanceller(EditorStore& store, QObject* parent = nullptr);
    /// Closing the editor closes its project.
    ~OwnedJobsCanceller() override;

private:
    void onTimelineChanged(const QString& timelineID, const TimelineChange& change);
    void onProjectChanged();

    EditorStore& m_store;
    QString m_projectID;
};

} // namespace oryn
