/*
 * Keeps the list of upload targets in memory and writes it whole to the project's sidecar whenever
 * the list changes. The compose form is a separate copy: its setters touch neither the list nor
 * the disk, and only enqueue() brings its content into the list. List changes run in a fixed
 * order, first memory, then persist(), then changed(), so listeners also see a save error in
 * problems(). Without a package path there is no sidecar and persist() does nothing.
 */
#include "Core/Store/Publishing/PublishingQueueStore.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Publish/SocialPlatformInfo.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>
#include <QTextBoundaryFinder>

Q_LOGGING_CATEGORY(lcPublishingQueue, "oryn.publishingQueue")

namespace oryn {

namespace {

// Counts what a reader sees as characters, not UTF-16 units. The finder starts at position 0,
// which is not counted, and gives -1 past the end: "e", a combining accent and "a" have boundaries
// at 2 and 3, so the count is 2 where size() gives 3.
qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

/// A target left exporting, uploading or waiting with its export for its pack's
/// approval (queued with a message) by a session that ended cannot still be
/// running: it reads back as failed, saying so.
QueuePublishTarget interruptedAsFailed(QueuePublishTarget target)
{
    // The message tells the two kinds of queued target apart: enqueue() clears it, so a target
    // that is merely listed stays queued after a reload.
    if (target.status == QueuePublishStatus::exporting || target.status == QueuePublishStatus::uploading
        || (target.status == QueuePublishStatus::queued && target.statusMessage)) {
        target.status = QueuePublishStatus::failed;
        target.statusMessage = QStringLiteral("Publishing was interrupted when the project closed.");
    }
    return target;
}

} // namespace

PublishingQueueStore::PublishingQueueStore(QString packagePath, QObject* parent)
    : QObject(parent)
{
    if (packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(std::move(packagePath));
    const QString name = QString::fromLatin1(kDocumentName);
    const auto document = m_sidecar->loadOnly(name);
    // Copied before the check for a missing document, so a loading problem is reported even when
    // there is nothing to read.
    m_problems = m_sidecar->problems();
    if (!document)
        return;
    if (!document->is_array()) {
        // The unusable document is handed over under another file name, because the queue starts
        // empty here and the next persist() writes a new list under the usual name.
        m_problems << QStringLiteral("Could not read “%1”: not a list of targets").arg(name);
        (void)m_sidecar->setAside(name, QStringLiteral("publishing-queue-unreadable.json"), *document);
        return;
    }
    for (const Json& entry : *document) {
        QueuePublishTarget target;
        if (fromJson(entry, target))
            m_targets.append(interruptedAsFailed(std::move(target)));
        else {
            qCWarning(lcPublishingQueue) << "A stored publishing target could not be read and is kept as it is.";
            m_unreadable.append(entry);
        }
    }
}

// Defined here because the header only forward-declares ProjectSidecarStore, and the unique_ptr
// needs the complete type to delete it.
PublishingQueueStore::~PublishingQueueStore() = default;

// The queue is a direct child of the editor store, with the project's id as its object name. When
// the open project has another id, the old queue is deleted along with its compose form, so
// callers must not hold the reference across a project change; they should call of() again.
PublishingQueueStore& PublishingQueueStore::of(EditorStore& store)
{
    const QString projectID = store.project() ? store.project()->id : QString();
    auto* existing = store.findChild<PublishingQueueStore*>(QString(), Qt::FindDirectChildrenOnly);
    if (existing && existing->objectName() == projectID)
        return *existing;
    delete existing;
    auto* made = new PublishingQueueStore(store.project() ? OpenProjectPackages::path(projectID) : QString(), &store);
    made->setObjectName(projectID);
    return *made;
}

void PublishingQueueStore::persist()
{
    if (!m_sidecar)
        return;
    // Unreadable entries are written after the readable ones, so their place can change: A,
    // unreadable, B comes back as A, B, unreadable.
    Json list = toJson(m_targets);
    for (const Json& kept : std::as_const(m_unreadable))
        list.push_back(kept);
    m_sidecar->setDocument(QString::fromLatin1(kDocumentName), list);
    if (auto saved = m_sidecar->save(); !saved) {
        qCWarning(lcPublishingQueue).noquote() << saved.error();
        // A failed save replaces the earlier problems; a successful one leaves the list of
        // problems as it is.
        m_problems = {saved.error()};
    }
}

std::optional<QueuePublishTarget> PublishingQueueStore::target(const QString& id) const
{
    for (const auto& t : m_targets)
        if (t.id == id)
            return t;
    return std::nullopt;
}

int PublishingQueueStore::pendingCount() const
{
    return int(std::count_if(m_targets.cbegin(), m_targets.cend(), [](const QueuePublishTarget& t) {
        return t.status == QueuePublishStatus::queued || t.status == QueuePublishStatus::exporting
            || t.status == QueuePublishStatus::uploading;
    }));
}

// Replaces whatever the form held. The id is made now, so enqueue() finds no listed target with it
// and appends.
void PublishingQueueStore::addTarget(SocialPlatform platform)
{
    QueuePublishTarget target;
    target.id = newUuidString();
    target.platform = platform;
    target.exportPreset = SocialPlatformInfo::defaultPreset(platform);
    m_composing = target;
    m_isComposing = true;
    Q_EMIT changed();
}

void PublishingQueueStore::edit(const QString& id)
{
    const auto listed = target(id);
    if (!listed)
        return;
    m_composing = listed;
    m_isComposing = true;
    Q_EMIT changed();
}

void PublishingQueueStore::cancelComposing()
{
    if (!m_isComposing && !m_composing)
        return;
    m_isComposing = false;
    m_composing.reset();
    Q_EMIT changed();
}

void PublishingQueueStore::setComposingTitle(const QString& title)
{
    if (!m_composing || m_composing->title == title)
        return;
    m_composing->title = title;
    Q_EMIT changed();
}

void PublishingQueueStore::setComposingDescription(const QString& description)
{
    if (!m_composing || m_composing->description == description)
        return;
    m_composing->description = description;
    Q_EMIT changed();
}

// Two empty links compare equal, so clearing a link that is already clear emits nothing.
void PublishingQueueStore::setComposingPack(const std::optional<QString>& packID)
{
    if (!m_composing || m_composing->packID == packID)
        return;
    m_composing->packID = packID;
    Q_EMIT changed();
}

void PublishingQueueStore::enqueue(const QueuePublishTarget& target)
{
    // The copy must come first: the argument may be the reference composingTarget() returns, which
    // the reset below would empty. Validation is not run here, so callers use validateTarget()
    // beforehand.
    QueuePublishTarget copy = target;
    copy.status = QueuePublishStatus::queued;
    copy.statusMessage.reset();
    const auto it =
        std::find_if(m_targets.begin(), m_targets.end(), [&](const QueuePublishTarget& t) { return t.id == copy.id; });
    if (it != m_targets.end())
        *it = copy;
    else
        m_targets.append(copy);
    m_isComposing = false;
    m_composing.reset();
    persist();
    Q_EMIT changed();
}

// An open form on the removed target stays open, and enqueuing it afterwards appends it to the
// list again.
void PublishingQueueStore::remove(const QString& id)
{
    if (m_targets.removeIf([&](const QueuePublishTarget& t) { return t.id == id; }) == 0)
        return;
    persist();
    Q_EMIT changed();
}

void PublishingQueueStore::setStatus(const QString& id, QueuePublishStatus status,
                                     const std::optional<QString>& message)
{
    for (QueuePublishTarget& t : m_targets) {
        if (t.id != id)
            continue;
        // A repeated report costs neither a write nor a signal. Leaving out the message clears the
        // old one, so a change of message alone still counts as a change.
        if (t.status == status && t.statusMessage == message)
            return;
        t.status = status;
        t.statusMessage = message;
        persist();
        Q_EMIT changed();
        return;
    }
}

QStringList PublishingQueueStore::validateTarget(const QueuePublishTarget& target)
{
    QStringList messages;
    const int titleLimit = SocialPlatformInfo::titleLimit(target.platform);
    // Emptiness is judged on the trimmed title but length on the title as typed, so outer spaces
    // use up the limit: with a limit of 5, "abcde" passes and " abcde" does not. Exactly the limit
    // is allowed. The tag check runs either way, so one target can give two messages.
    if (target.title.trimmed().isEmpty())
        messages << QStringLiteral("Title is required");
    else if (graphemeCount(target.title) > titleLimit)
        messages << QStringLiteral("Title exceeds %1 chars").arg(titleLimit);
    const int tagLimit = SocialPlatformInfo::tagLimit(target.platform);
    if (target.tags.size() > tagLimit)
        messages << QStringLiteral("Too many tags (max %1)").arg(tagLimit);
    return messages;
}

} // namespace oryn
