#pragma once

#include "Core/Models/Review/ReviewCommentChange.h"
#include "Core/Models/Review/ReviewCommentFilterMode.h"
#include "Core/Store/Collaboration/ReviewCommentConflict.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class ProjectSidecarStore;
struct ReviewChangesPage;

/// The review comments of the open project, shared with the other reviewers
/// through the review service and kept in the project's sidecar
/// "review-comments.json" ({"version", "comments", "pending"}), so they outlive
/// the collaboration panel and the session.
///
/// Two lists make up what is shown: the comments as the service last confirmed
/// them, and our changes not yet confirmed (`pending`), in the order they were
/// made, each with the revision it was made on. `comments()` is the first with
/// the second applied on top, so a change shows at once, offline too. When the
/// service acknowledges a change it leaves `pending`; when it refuses one because
/// someone else changed the comment first, the change leaves `pending` as a
/// conflict and their comment is shown: nothing of theirs is overwritten.
///
/// Every change is written to the sidecar at once. An entry of the file that does
/// not read is logged and written back unchanged. Main thread only.
class ReviewCommentStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDocumentName = "review-comments.json";
    static constexpr const char* kSignedOutAuthor = "Editor";

    /// Over the package at `packagePath` (empty: comments last as long as the store).
    ReviewCommentStore(QString packagePath, QString projectID, QObject* parent = nullptr);
    ~ReviewCommentStore() override;

    /// The store of the project open in `store`, held by it; made (and read from
    /// the project's package) on first use or when another project was opened.
    static ReviewCommentStore& of(EditorStore& store);

    const QString& projectID() const { return m_projectID; }

    // ---- what is shown

    const QList<ReviewComment>& comments() const { return m_comments; }
    std::optional<ReviewComment> comment(const QString& id) const;
    /// The comments that pass the filter, by frame (stable: equal frames keep their order).
    QList<ReviewComment> filtered() const;
    /// Comments not resolved, whatever the filter.
    int openCount() const;
    ReviewCommentFilterMode filterMode() const { return m_filterMode; }
    void setFilterMode(ReviewCommentFilterMode mode);

    /// Names the author of new comments and replies: the signed-in user's display
    /// name; "Editor" when it gives an empty name or none is set.
    void setAuthorSource(std::function<QString()> author) { m_author = std::move(author); }
    QString authorName() const;

    // ---- local changes (each shown at once and queued for the service)

    /// Appends a new comment and returns its id.
    QString addComment(qint64 frame, const QString& timecode, const QString& text, ReviewCommentPriority priority,
                       const QString& timelineID);
    void addReply(const QString& commentID, const QString& text, const QString& author);
    void resolve(const QString& commentID);
    void reopen(const QString& commentID);
    void editText(const QString& commentID, const QString& text);
    /// Removes every comment with that id.
    void remove(const QString& commentID);

    // ---- the service's side

    const QList<ReviewCommentChange>& pending() const { return m_pending; }
    /// The service version the confirmed comments are at.
    qint64 syncedVersion() const { return m_version; }
    /// The service applied the change; `confirmed` is its comment after it (none for a delete).
    void acknowledge(const QString& changeID, const std::optional<ReviewComment>& confirmed);
    /// The service refused the change: `theirs` is its current comment (none: deleted).
    void refuse(const QString& changeID, const std::optional<ReviewComment>& theirs, const QString& message);
    /// Takes in what changed on the service.
    void applyRemote(const ReviewChangesPage& page);

    const QList<ReviewCommentConflict>& conflicts() const { return m_conflicts; }
    /// Dismisses the conflict; their comment stays.
    void keepTheirs(const QUuid& conflictID);
    /// Queues our change again on their current revision. False when their
    /// comment is gone (there is nothing to apply it to).
    bool applyMineAgain(const QUuid& conflictID);

    /// How the last exchange with the service went; empty when it went well.
    const QString& syncStatus() const { return m_syncStatus; }
    void setSyncStatus(const QString& status);

    /// Why the sidecar could not be read or written; empty when it could.
    const QStringList& problems() const { return m_problems; }

Q_SIGNALS:
    void changed();
    /// A change was queued (the sync pushes it).
    void changeQueued();

private:
    void enqueue(ReviewCommentChange change);
    void rebuild();
    void persist();
    void load();
    qint64 confirmedRevision(const QString& commentID) const;

    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    QString m_projectID;
    std::function<QString()> m_author;
    QList<ReviewComment> m_confirmed;
    QList<ReviewCommentChange> m_pending;
    QList<ReviewComment> m_comments;
    QList<Json> m_unreadable;
    QList<ReviewCommentConflict> m_conflicts;
    qint64 m_version = 0;
    ReviewCommentFilterMode m_filterMode = ReviewCommentFilterMode::open;
    QString m_syncStatus;
    QStringList m_problems;
};

} // namespace oryn
