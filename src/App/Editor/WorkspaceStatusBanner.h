#pragma once

#include "App/Editor/WorkspaceActionStatus.h"

#include <QObject>

#include <optional>

namespace oryn {

class Scheduler;

/// The model of the editor's status banner: at most one message on show; a new
/// message replaces the current one at once (no queue, no history).
///
/// A `success` or `blocked` message clears itself 3 s after it was shown (a
/// standing message, if any, shows again then). The
/// timer belongs to that message: it clears the banner only while that same
/// message is still on show, so a later message is never cut short by an earlier
/// message's timer.
///
/// Main thread only; timing goes through the injected Scheduler.
class WorkspaceStatusBanner : public QObject {
    Q_OBJECT
public:
    explicit WorkspaceStatusBanner(Scheduler& scheduler, QObject* parent = nullptr);
    ~WorkspaceStatusBanner() override;

    /// The message on show; none hides the banner.
    const std::optional<WorkspaceActionStatus>& status() const { return m_status; }

    /// Shows a new message (always a new status, even for the same text), as data:
    /// line breaks and format characters escaped, its length bounded (ShownText).
    void showStatus(const QString& message, WorkspaceActionTone tone);
    /// The banner's close button: hides the message at once (a standing one stays).
    void dismiss();
    /// A message that stays while its condition holds (a read-only window): shown
    /// whenever no other message is, never clearing itself; none removes it.
    void setStandingStatus(const std::optional<QString>& message, WorkspaceActionTone tone);

Q_SIGNALS:
    /// The message on show changed (shown, replaced or hidden).
    void statusChanged();

private:
    void clearIfStillShowing(const QUuid& id);

    Scheduler& m_scheduler;
    void showStanding();

    std::optional<WorkspaceActionStatus> m_status;
    std::optional<WorkspaceActionStatus> m_standing;
    quint64 m_timer = 0;
};

} // namespace oryn
