#pragma once

#include "Creator/CreatorOSHome.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QGridLayout;
class QVBoxLayout;
class QPropertyAnimation;

namespace oryn {

class CreatorBriefStore;
class DashboardFeatureCardView;
class Scheduler;
class SheetHost;

/// What the Creator OS home screen is given by the screen that shows it.
struct CreatorOSDashboardLinks {
    /// "Projects →": to the project browser (the shell) or closing the sheet (the sidebar).
    std::function<void()> onOpenProjectBrowser;
    /// A feature card to point the user at when the screen is shown.
    std::optional<QString> initialCardID;
    /// The approval centre's pending count; none counts 0.
    std::function<qint64()> pendingApprovals;
    /// Builds the approval inbox shown as a sheet (given a close action); none
    /// leaves the bell and "Review" disabled.
    std::function<QWidget*(QWidget* parent, std::function<void()> close)> makeApprovalInbox;
    /// Builds the plan room shown as a sheet by "View Plan"; none leaves it disabled.
    std::function<QWidget*(QWidget* parent)> makePlanRoom;
};

/// The Creator OS home screen: where the creator's AI plan and approvals stand,
/// ten AI feature cards, the way into the project browser and the safety banner.
/// Every available card and "Create Brief" open the Brief Lab (saved under
/// "dashboard"); the plan row counts the shared plan room, which "View Plan" opens
/// in a sheet. It writes nothing itself. Call refresh() when the counts may have changed.
class CreatorOSDashboard : public QWidget {
    Q_OBJECT
public:
    CreatorOSDashboard(CreatorOSDashboardLinks links, CreatorBriefStore& briefs, Scheduler& scheduler,
                       QWidget* parent = nullptr);
    ~CreatorOSDashboard() override;

    /// Re-reads the counts and rebuilds what follows them.
    void refresh();

    const CreatorOSCounts& counts() const { return m_counts; }
    const std::optional<QString>& highlightedCardID() const { return m_highlightedCardID; }
    bool isBriefSheetShown() const { return m_showBriefSheet; }
    bool isApprovalInboxShown() const { return m_showApprovalInbox; }
    QWidget* briefSheet() const;
    /// The plan room sheet while it is shown.
    QWidget* planRoomSheet() const;
    /// The scroll position the page is moving to (or rests at) after pointing at
    /// the feature section; none before that.
    std::optional<int> featureScrollTarget() const { return m_scrollTarget; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader(QWidget* parent);
    QWidget* makeSectionLabel(const QString& title, const QString& icon, QWidget* parent);
    QWidget* makeProjectsRow(QWidget* parent);
    QWidget* makeSafetyBanner(QWidget* parent);
    void rebuildPlanAndApprovals();
    void rebuildFeatureGrid();
    void tapped(const DashboardFeatureCard& card);
    void pointAtInitialCard();
    void setBriefSheetShown(bool shown);
    void setApprovalInboxShown(bool shown);
    void setPlanRoomShown(bool shown);

    CreatorOSDashboardLinks m_links;
    CreatorBriefStore& m_briefs;
    Scheduler& m_scheduler;
    CreatorOSCounts m_counts;
    std::optional<QString> m_highlightedCardID;
    bool m_showBriefSheet = false;
    bool m_showApprovalInbox = false;
    bool m_showPlanRoom = false;
    std::optional<int> m_scrollTarget;

    QScrollArea* m_scroll = nullptr;
    QPushButton* m_bell = nullptr;
    QLabel* m_bellBadge = nullptr;
    QVBoxLayout* m_planArea = nullptr;
    QWidget* m_featuresLabel = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<DashboardFeatureCardView*> m_tiles;
    SheetHost* m_briefHost = nullptr;
    SheetHost* m_inboxHost = nullptr;
    SheetHost* m_planRoomHost = nullptr;
    QPropertyAnimation* m_scrollAnimation = nullptr;
};

} // namespace oryn
