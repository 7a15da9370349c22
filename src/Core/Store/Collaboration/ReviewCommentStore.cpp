#include "Core/Store/Collaboration/ReviewCommentStore.h"

#include "Core/Models/Project/Project.h"
#include "Core/Services/Review/ReviewChangesPage.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcReviewComments, "oryn.reviewComments")

namespace oryn {

namespace {

ReviewComment* findIn(QList<ReviewComment>& list, const QString& id)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const ReviewComment& c) { return c.id == id; });
    return it == list.end() ? nullptr : &*it;
}

void upsert(QList<ReviewComment>& list, const ReviewComment& comment)
{
    if (ReviewComment* existing = findIn(list, comment.id))
        *existing = comment;
    else
        list.append(comment);
}

/// Applies one of our changes to a list of comments, as the service would.
void applyChange(QList<ReviewComment>& list, const ReviewCommentChange& change)
{
    switch (change.kind) {
    case ReviewChangeKind::create:
        if (change.comment && !findIn(list, change.comment->id))
            list.append(*change.comment);
        return;
    case ReviewChangeKind::remove:
        list.removeIf([&](const ReviewComment& c) { return c.id == change.commentID; });
        return;
    default: break;
    }
    ReviewComment* target = findIn(list, change.commentID);
    if (!target)
        return;
    switch (change.kind) {
    case ReviewChangeKind::reply:
        if (change.reply
            && std::none_of(target->replies.cbegin(), target->replies.cend(),
                            [&](const ReviewCommentReply& r) { return r.id == change.reply->id; }))
            target->replies.append(*change.reply);
        break;
    case ReviewChangeKind::edit: target->text = change.text.value_or(target->text); break;
    case ReviewChangeKind::resolve: target->isResolved = true; break;
    case ReviewChangeKind::reopen: target->isResolved = false; break;
    default: break;
    }
}

} // namespace

ReviewCommentStore::ReviewCommentStore(QString packagePath, QString projectID, QObject* parent)
    : QObject(parent)
    , m_projectID(std::move(projectID))
{
    if (!packagePath.isEmpty()) {
        m_sidecar = std::make_unique<ProjectSidecarStore>(std::move(packagePath));
        load();
    }
    rebuild();
}

ReviewCommentStore::~ReviewCommentStore() = default;

ReviewCommentStore& ReviewCommentStore::of(EditorStore& store)
{
    const QString projectID = store.project() ? store.project()->id : QString();
    auto* existing = store.findChild<ReviewCommentStore*>(QString(), Qt::FindDirectChildrenOnly);
    if (existing && existing->projectID() == projectID)
        return *existing;
    delete existing;
    const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
    return *new ReviewCommentStore(package, projectID, &store);
}

void ReviewCommentStore::load()
{
    const QString name = QString::fromLatin1(kDocumentName);
    const std::optional<Json> document = m_sidecar->loadOnly(name);
    m_problems = m_sidecar->problems();
    if (!document)
        return;
    if (!document->is_object()) {
        m_problems << QStringLiteral("Could not read “%1”: not a review comment list").arg(name);
        (void)m_sidecar->setAside(name, QStringLiteral("review-comments-unreadable.json"), *document);
    } else {
        JsonObjectReader reader(*document);
        reader.required("version", m_version);
        if (!reader.ok() || m_version < 0)
            m_version = 0;
        if (const Json* list = reader.find("comments"); list && list->is_array()) {
            for (const Json& entry : *list) {
                ReviewComment comment;
                if (const JsonStatus read = fromJson(entry, comment); read)
                    m_confirmed.append(std::move(comment));
                else {
                    qCWarning(lcReviewComments).noquote()
                        << "A stored review comment could not be read and is kept as it is:" << read.error().message();
                    m_unreadable.append(entry);
                }
            }
        }
        if (const Json* list = reader.find("pending"); list && list->is_array()) {
            for (const Json& entry : *list) {
                ReviewCommentChange change;
                if (fromJson(entry, change))
                    m_pending.append(std::move(change));
                else
                    qCWarning(lcReviewComments) << "A queued review change could not be read and is dropped.";
            }
        }
    }
    for (const QString& problem : std::as_const(m_problems))
        qCWarning(lcReviewComments).noquote() << problem;
}

void ReviewCommentStore::persist()
{
    if (!m_sidecar)
        return;
    Json comments = toJson(m_confirmed);
    for (const Json& kept : std::as_const(m_unreadable))
        comments.push_back(kept);
    Json document = Json::object();
    document["version"] = m_version;
    document["comments"] = std::move(comments);
    document["pending"] = toJson(m_pending);
    m_sidecar->setDocument(QString::fromLatin1(kDocumentName), document);
    if (auto saved = m_sidecar->save(); !saved) {
        qCWarning(lcReviewComments).noquote() << saved.error();
        m_problems = {saved.error()};
    } else {
        m_problems.clear();
    }
}

void ReviewCommentStore::rebuild()
{
    QList<ReviewComment> shown = m_confirmed;
    for (const ReviewCommentChange& change : std::as_const(m_pending))
        applyChange(shown, change);
    m_comments = std::move(shown);
}

std::optional<ReviewComment> ReviewCommentStore::comment(const QString& id) const
{
    for (const ReviewComment& c : m_comments)
        if (c.id == id)
            return c;
    return std::nullopt;
}

QList<ReviewComment> ReviewCommentStore::filtered() const
{
    QList<ReviewComment> kept;
    for (const ReviewComment& c : m_comments) {
        if (m_filterMode == ReviewCommentFilterMode::open && c.isResolved)
            continue;
        if (m_filterMode == ReviewCommentFilterMode::resolved && !c.isResolved)
            continue;
        kept.append(c);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ReviewComment& a, const ReviewComment& b) { return a.frame < b.frame; });
    return kept;
}

int ReviewCommentStore::openCount() const
{
    return int(
        std::count_if(m_comments.cbegin(), m_comments.cend(), [](const ReviewComment& c) { return !c.isResolved; }));
}

void ReviewCommentStore::setFilterMode(ReviewCommentFilterMode mode)
{
    if (m_filterMode == mode)
        return;
    m_filterMode = mode;
    Q_EMIT changed();
}

QString ReviewCommentStore::authorName() const
{
    const QString name = m_author ? m_author().trimmed() : QString();
    return name.isEmpty() ? QString::fromLatin1(kSignedOutAuthor) : name;
}

qint64 ReviewCommentStore::confirmedRevision(const QString& commentID) const
{
    for (const ReviewComment& c : m_confirmed)
        if (c.id == commentID)
            return c.revision;
    return 0;
}

void ReviewCommentStore::enqueue(ReviewCommentChange change)
{
    change.id = newUuidString();
    change.baseRevision = confirmedRevision(change.commentID);
    // A change made on top of our own unconfirmed ones starts from the revision
    // the service will give after them; acknowledge() moves it along.
    m_pending.append(std::move(change));
    rebuild();
    persist();
    Q_EMIT changed();
    Q_EMIT changeQueued();
}

QString ReviewCommentStore::addComment(qint64 frame, const QString& timecode, const QString& text,
                                       ReviewCommentPriority priority, const QString& timelineID)
{
    ReviewComment comment;
    comment.id = newUuidString();
    comment.frame = frame;
    comment.timecodeString = timecode;
    comment.text = text;
    comment.author = authorName();
    comment.createdAt = QDateTime::currentDateTimeUtc();
    comment.priority = priority;
    comment.timelineID = timelineID;
    ReviewCommentChange change;
    change.kind = ReviewChangeKind::create;
    change.commentID = comment.id;
    change.comment = comment;
    enqueue(std::move(change));
    return comment.id;
}

void ReviewCommentStore::addReply(const QString& commentID, const QString& text, const QString& author)
{
    if (!comment(commentID))
        return;
    ReviewCommentReply reply{newUuidString(), text, author, QDateTime::currentDateTimeUtc()};
    ReviewCommentChange change;
    change.kind = ReviewChangeKind::reply;
    change.commentID = commentID;
    change.reply = reply;
    enqueue(std::move(change));
}

void ReviewCommentStore::resolve(const QString& commentID)
{
    if (!comment(commentID))
        return;
    ReviewCommentChange change;
    change.kind = ReviewChangeKind::resolve;
    change.commentID = commentID;
    enqueue(std::move(change));
}

void ReviewCommentStore::reopen(const QString& commentID)
{
    if (!comment(commentID))
        return;
    ReviewCommentChange change;
    change.kind = ReviewChangeKind::reopen;
    change.commentID = commentID;
    enqueue(std::move(change));
}

void ReviewCommentStore::editText(const QString& commentID, const QString& text)
{
    const auto current = comment(commentID);
    if (!current || current->text == text)
        return;
    ReviewCommentChange change;
    change.kind = ReviewChangeKind::edit;
    change.commentID = commentID;
    change.text = text;
    enqueue(std::move(change));
}

void ReviewCommentStore::remove(const QString& commentID)
{
    if (!comment(commentID))
        return;
    // A comment the service never saw only needs its queued changes dropped.
    const bool unconfirmed = std::none_of(m_confirmed.cbegin(), m_confirmed.cend(),
                                          [&](const ReviewComment& c) { return c.id == commentID; });
    if (unconfirmed) {
        m_pending.removeIf([&](const ReviewCommentChange& c) { return c.commentID == commentID; });
        rebuild();
        persist();
        Q_EMIT changed();
        return;
    }
    ReviewCommentChange change;
    change.kind = ReviewChangeKind::remove;
    change.commentID = commentID;
    enqueue(std::move(change));
}

void ReviewCommentStore::acknowledge(const QString& changeID, const std::optional<ReviewComment>& confirmed)
{
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const ReviewCommentChange& c) { return c.id == changeID; });
    if (it == m_pending.end())
        return;
    const ReviewCommentChange change = *it;
    m_pending.erase(it);
    if (confirmed) {
        upsert(m_confirmed, *confirmed);
        // Our later changes on this comment were made on the revision this one
        // started from; when the service's revision is exactly the next one, no
        // one else came between and they now start from it.
        if (confirmed->revision == change.baseRevision + 1)
            for (ReviewCommentChange& later : m_pending)
                if (later.commentID == change.commentID && later.baseRevision == change.baseRevision)
                    later.baseRevision = confirmed->revision;
    } else {
        m_confirmed.removeIf([&](const ReviewComment& c) { return c.id == change.commentID; });
    }
    rebuild();
    persist();
    Q_EMIT changed();
}

void ReviewCommentStore::refuse(const QString& changeID, const std::optional<ReviewComment>& theirs,
                                const QString& message)
{
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const ReviewCommentChange& c) { return c.id == changeID; });
    if (it == m_pending.end())
        return;
    ReviewCommentConflict conflict;
    conflict.mine = *it;
    conflict.theirs = theirs;
    conflict.message = message;
    conflict.event.id = QUuid::createUuid();
    conflict.event.conflictType = rawValue(it->kind);
    conflict.event.localVersion = QString::number(it->baseRevision);
    conflict.event.remoteVersion = theirs ? QString::number(theirs->revision) : QStringLiteral("deleted");
    m_pending.erase(it);
    if (theirs)
        upsert(m_confirmed, *theirs);
    else
        m_confirmed.removeIf([&](const ReviewComment& c) { return c.id == conflict.mine.commentID; });
    m_conflicts.append(std::move(conflict));
    rebuild();
    persist();
    Q_EMIT changed();
}

void ReviewCommentStore::applyRemote(const ReviewChangesPage& page)
{
    const QList<ReviewComment> before = m_confirmed;
    const qint64 versionBefore = m_version;
    for (const ReviewComment& c : page.comments)
        upsert(m_confirmed, c);
    for (const QString& id : page.deletedIDs)
        m_confirmed.removeIf([&](const ReviewComment& c) { return c.id == id; });
    m_version = std::max(m_version, page.version);
    if (m_confirmed == before && m_version == versionBefore)
        return;
    rebuild();
    persist();
    Q_EMIT changed();
}

void ReviewCommentStore::keepTheirs(const QUuid& conflictID)
{
    const auto removed = m_conflicts.removeIf([&](const ReviewCommentConflict& c) { return c.event.id == conflictID; });
    if (removed > 0)
        Q_EMIT changed();
}

bool ReviewCommentStore::applyMineAgain(const QUuid& conflictID)
{
    const auto it = std::find_if(m_conflicts.begin(), m_conflicts.end(),
                                 [&](const ReviewCommentConflict& c) { return c.event.id == conflictID; });
    if (it == m_conflicts.end() || !it->theirs)
        return false;
    ReviewCommentChange again = it->mine;
    m_conflicts.erase(it);
    enqueue(std::move(again));
    return true;
}

void ReviewCommentStore::setSyncStatus(const QString& status)
{
    if (m_syncStatus == status)
        return;
    m_syncStatus = status;
    Q_EMIT changed();
}

} // namespace oryn
