#include "App/Editor/WorkspaceStatusBanner.h"

#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/ShownText.h"

namespace oryn {

WorkspaceStatusBanner::WorkspaceStatusBanner(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

WorkspaceStatusBanner::~WorkspaceStatusBanner()
{
    m_scheduler.cancel(m_timer);
}

void WorkspaceStatusBanner::showStatus(const QString& message, WorkspaceActionTone tone)
{
    WorkspaceActionStatus status;
    // Messages quote names, paths, hosts and replies from outside: whatever they
    // hold, no line of theirs reads as the program's, and none runs on for ever.
    status.message = ShownText::escaped(message, ShownText::kMessageBound);
    status.tone = tone;
    const QUuid id = status.id;
    m_status = std::move(status);
    // The timer of the message being replaced has nothing left to clear.
    m_scheduler.cancel(m_timer);
    m_timer = 0;
    if (WorkspaceActionStatus::dismissesItself(tone))
        m_timer = scheduleFor(m_scheduler, WorkspaceActionStatus::kAutoDismissMs, this,
                              [this, id] { clearIfStillShowing(id); });
    Q_EMIT statusChanged();
}

void WorkspaceStatusBanner::dismiss()
{
    if (!m_status || (m_standing && m_status->id == m_standing->id))
        return;
    m_scheduler.cancel(m_timer);
    m_timer = 0;
    showStanding();
}

void WorkspaceStatusBanner::setStandingStatus(const std::optional<QString>& message, WorkspaceActionTone tone)
{
    const bool standingShown = m_standing && m_status && m_status->id == m_standing->id;
    if (!message) {
        if (!m_standing)
            return;
        m_standing.reset();
        if (standingShown) {
            m_status.reset();
            Q_EMIT statusChanged();
        }
        return;
    }
    if (m_standing && m_standing->message == *message && m_standing->tone == tone)
        return;
    WorkspaceActionStatus status;
    status.message = *message;
    status.tone = tone;
    m_standing = std::move(status);
    // Another message on show keeps its time; the standing one follows it.
    if (!m_status || standingShown) {
        m_scheduler.cancel(m_timer);
        m_timer = 0;
        showStanding();
    }
}

void WorkspaceStatusBanner::showStanding()
{
    m_status = m_standing;
    Q_EMIT statusChanged();
}

void WorkspaceStatusBanner::clearIfStillShowing(const QUuid& id)
{
    m_timer = 0;
    if (!m_status || m_status->id != id)
        return;
    showStanding();
}

} // namespace oryn
