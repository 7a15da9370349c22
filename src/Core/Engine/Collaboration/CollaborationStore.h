/*
 * Keeps collaboration state in two independent QObjects, one for the review session and its sync
 * status, the other for connected users and cursors. Data enters through setters that replace a
 * whole value, and listeners of changed() read it back through the getters. The signal carries no
 * argument, so a listener cannot tell which property moved.
 */
#pragma once

#include "Core/Engine/Collaboration/CollaborationModel.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace oryn {

/// Holder of the shared review state. Nothing drives it yet; each setter
/// announces the change.
class CollaborationStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<CollaborationSession>& session() const { return m_session; }
    // Assigns first and emits second, so directly connected slots already see the new session.
    // There is no comparison with the old value: setting the same one again still emits, and a
    // slot that answers by calling a setter unconditionally would recurse.
    void setSession(std::optional<CollaborationSession> session) { m_session = std::move(session); Q_EMIT changed(); }
    bool isConnected() const { return m_isConnected; }
    void setConnected(bool connected) { m_isConnected = connected; Q_EMIT changed(); }
    bool isSyncing() const { return m_isSyncing; }
    void setSyncing(bool syncing) { m_isSyncing = syncing; Q_EMIT changed(); }
    const QList<ConflictEvent>& pendingConflicts() const { return m_pendingConflicts; }
    void setPendingConflicts(QList<ConflictEvent> conflicts) { m_pendingConflicts = std::move(conflicts); Q_EMIT changed(); }
    qint64 unreadCommentCount() const { return m_unreadCommentCount; }
    void setUnreadCommentCount(qint64 count) { m_unreadCommentCount = count; Q_EMIT changed(); }

    /// Not published.
    QPointer<QTimer> syncTimer;

Q_SIGNALS:
    void changed();

private:
    std::optional<CollaborationSession> m_session;
    bool m_isConnected = false;
    bool m_isSyncing = false;
    QList<ConflictEvent> m_pendingConflicts;
    qint64 m_unreadCommentCount = 0;
};

/// Holder of the live presence state.
class CollabSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QList<CollabUser>& connectedUsers() const { return m_connectedUsers; }
    void setConnectedUsers(QList<CollabUser> users) { m_connectedUsers = std::move(users); Q_EMIT changed(); }
    const QList<CollabCursor>& cursors() const { return m_cursors; }
    // Replaces the whole list; to move one cursor, change a copy and pass it back. References to
    // elements of the old list must not be kept across this call.
    void setCursors(QList<CollabCursor> cursors) { m_cursors = std::move(cursors); Q_EMIT changed(); }
    bool isConnected() const { return m_isConnected; }
    void setConnected(bool connected) { m_isConnected = connected; Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    QList<CollabUser> m_connectedUsers;
    QList<CollabCursor> m_cursors;
    // Separate from the connection flag of CollaborationStore; setting one leaves the other as it
    // is.
    bool m_isConnected = false;
};

} // namespace oryn
