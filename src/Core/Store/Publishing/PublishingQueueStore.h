#pragma once

#include "Core/Models/Publish/QueuePublishTarget.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class ProjectSidecarStore;

/// The publishing queue of the open project: the upload targets, the one being
/// composed, and the validation rules. It belongs to the session, not to the
/// panel, and is kept in the project's sidecar "publishing-queue.json", so a
/// target handed to "Export & Publish" is still there, with its real status,
/// after the panel closes. Main thread only.
class PublishingQueueStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDocumentName = "publishing-queue.json";

    /// Over the package at `packagePath` (empty: the queue lasts as long as the store).
    explicit PublishingQueueStore(QString packagePath, QObject* parent = nullptr);
    ~PublishingQueueStore() override;

    /// The queue of the project open in `store`, held by it.
    static PublishingQueueStore& of(EditorStore& store);

    const QList<QueuePublishTarget>& targets() const { return m_targets; }
    std::optional<QueuePublishTarget> target(const QString& id) const;
    const std::optional<QueuePublishTarget>& composingTarget() const { return m_composing; }
    bool isComposing() const { return m_isComposing; }
    /// Targets queued, exporting or uploading.
    int pendingCount() const;

    /// A new draft target for the platform in the compose form (not yet listed).
    void addTarget(SocialPlatform platform);
    /// Opens the form on a listed target (a copy; the list keeps its own until enqueued).
    void edit(const QString& id);
    /// Closes the form and drops its edits.
    void cancelComposing();
    /// Changes the composing copy's title or description.
    void setComposingTitle(const QString& title);
    void setComposingDescription(const QString& description);
    /// Links the composing copy to a publishing pack (none: no pack holds its upload).
    void setComposingPack(const std::optional<QString>& packID);
    /// Puts a copy of the target, queued, in place of the listed one with its id
    /// (or at the end), then closes the form.
    void enqueue(const QueuePublishTarget& target);
    void remove(const QString& id);
    /// Sets a listed target's status and message (what the publishing run reports).
    void setStatus(const QString& id, QueuePublishStatus status, const std::optional<QString>& message = {});

    /// The target's validation messages in rule order; empty when it is valid. A
    /// title of spaces counts as empty.
    static QStringList validateTarget(const QueuePublishTarget& target);

    const QStringList& problems() const { return m_problems; }

Q_SIGNALS:
    void changed();

private:
    void persist();

    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    QList<QueuePublishTarget> m_targets;
    QList<Json> m_unreadable;
    std::optional<QueuePublishTarget> m_composing;
    bool m_isComposing = false;
    QStringList m_problems;
};

} // namespace oryn
