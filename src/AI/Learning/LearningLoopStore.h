#pragma once

#include "AI/Learning/LearningReviewSession.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>

namespace oryn {

class UserDefaults;

/// Holds the project retrospectives (review sessions with their prompts and draft
/// notes) and keeps them under PersistedKeys::learningReviewSessions().
///
/// The sessions load when the store is made and are saved on every change. A stored
/// session that does not read is logged and kept aside verbatim, and written back
/// with every save, so one damaged session never costs the user the others.
///
/// Main thread only.
class LearningLoopStore : public QObject {
    Q_OBJECT

public:
    /// Reads the stored sessions from `defaults` (the shared defaults when null; not owned).
    explicit LearningLoopStore(UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    const QList<LearningReviewSession>& sessions() const { return m_sessions.items(); }
    /// Replaces every session and saves.
    void setSessions(QList<LearningReviewSession> sessions);

Q_SIGNALS:
    void sessionsChanged();

private:
    PersistedList<LearningReviewSession> m_sessions;
};

} // namespace oryn
