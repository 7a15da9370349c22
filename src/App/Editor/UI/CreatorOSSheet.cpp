/*
 * Keeps the open state of one sheet and lets a SheetHost build or remove the dashboard to match
 * it. The host reads and writes that state through a binding, so closing from either side passes
 * through setOpen, which is where the owner is notified. State changes first and the widget
 * follows on sync; when closing through close(), that sync is queued. The dashboard draws on
 * shared approval, brief and plan stores.
 */
#include "App/Editor/UI/CreatorOSSheet.h"

#include "App/HubFeatures/UI/ORYNApprovalInbox.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Creator/AIPlanRoom.h"
#include "Creator/CreatorBriefStore.h"
#include "Creator/CreatorOSHome.h"
#include "Views/Components/Presentation.h"
#include "Views/Creator/CreatorOSDashboard.h"
#include "Views/Creator/PlanRoom/ORYNPlanRoomPanel.h"

#include <QWidget>

namespace oryn {

CreatorOSSheet::CreatorOSSheet(QWidget* host, Scheduler& scheduler, std::function<void()> onClosed)
    : QObject(host)
    , m_host(host)
    , m_scheduler(scheduler)
    , m_onClosed(std::move(onClosed))
{
    // The binding's setter is setOpen rather than a plain assignment, so a close that starts in
    // the host also runs `m_onClosed`.
    m_sheet = new SheetHost(
        host, Binding<bool>{[this] { return m_open; }, [this](bool open) { setOpen(open); }},
        [this](QWidget* layer) -> QWidget* {
            CreatorOSDashboardLinks links;
            links.onOpenProjectBrowser = [this] { close(); };
            links.initialCardID = m_cardID;
            links.pendingApprovals = [] { return qint64(ApprovalCenter::shared().pendingCount()); };
            links.makeApprovalInbox = [](QWidget* parent, std::function<void()> close) -> QWidget* {
                return new ORYNApprovalInbox(ApprovalCenter::shared(), std::move(close), parent);
            };
            links.makePlanRoom = [](QWidget* parent) -> QWidget* {
                return new ORYNPlanRoomPanel(AIPlanRoom::shared(), CreatorBriefStore::shared(),
                                             QString::fromLatin1(CreatorOSHome::kBriefProjectID), parent);
            };
            auto* screen = new CreatorOSDashboard(std::move(links), CreatorBriefStore::shared(), m_scheduler, layer);
            // The dashboard is the receiver, so Qt drops this connection when the dashboard is
            // destroyed and repeated opening leaves no stale ones.
            QObject::connect(&ApprovalCenter::shared(), &ApprovalCenter::changed, screen, &CreatorOSDashboard::refresh);
            // As large as the window allows, with a margin to show it is a sheet.
            const QSize room = m_host ? m_host->size() - QSize(80, 80) : QSize(900, 760);
            // The lower limit is applied before the upper one. A 1200×700 window leaves 1120×620
            // and gives 900×620; a 500×400 window leaves 420×320, which is raised to 480×360.
            screen->setFixedSize(QSize(900, 760).boundedTo(room.expandedTo(QSize(480, 360))));
            return screen;
        });
}

CreatorOSSheet::~CreatorOSSheet() = default;

QWidget* CreatorOSSheet::dashboard() const
{
    return m_sheet->sheet();
}

// Opening while already open does nothing, and the new card ID is dropped too. The ID has to be
// stored before sync, because the builder reads it when it creates the dashboard.
void CreatorOSSheet::open(const std::optional<QString>& cardID)
{
    if (m_open)
        return;
    m_cardID = cardID;
    m_open = true;
    m_sheet->sync();
}

void CreatorOSSheet::close()
{
    if (!m_open)
        return;
    // The state is closed and `m_onClosed` has run before the widget goes. The queued call is tied
    // to this object and is discarded if the object is destroyed first.
    setOpen(false);
    // The screen's own button may be asking: take it down after the event.
    QMetaObject::invokeMethod(
        this, [this] { m_sheet->sync(); }, Qt::QueuedConnection);
}

// The transition is worked out before `m_open` is overwritten, so the callback runs once per
// change from open to closed and not on a repeated close. It already sees isOpen() as false.
void CreatorOSSheet::setOpen(bool open)
{
    const bool closing = m_open && !open;
    m_open = open;
    if (closing && m_onClosed)
        m_onClosed();
}

} // namespace oryn
