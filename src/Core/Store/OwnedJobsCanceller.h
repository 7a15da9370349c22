#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace oryn {

class EditorStore;
class TimelineChange;

/// Cancels the jobs of what leaves the document: a clip's jobs (keyed with the
/// clip's id as owner, `JobKey`) when an edit removes the clip, a media asset's
/// (its id as owner: its proxy) when it leaves the project, and the open project's
/// jobs (its id as owner) with those of all its assets when another project
/// replaces it or it closes.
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

    void cancelProject();
    QSet<QString> assetIDs() const;

    EditorStore& m_store;
    QString m_projectID;
    QSet<QString> m_assetIDs;
};

} // namespace oryn
