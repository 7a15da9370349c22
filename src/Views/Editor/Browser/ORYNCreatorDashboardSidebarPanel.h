#pragma once

#include "Media/Browser/CreatorDashboardSummary.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace oryn {

class AccountStore;
class EditorStore;
class SymbolView;

/// The compact creator card at the top of the sidebar: a header that folds the
/// card with the project health score, then the project name and creator handle,
/// Health and Clips tiles, six quick links and "See All Features →".
///
/// It reads the store when built or refreshed (it does not observe it) and
/// follows the account store. The quick links open Creator OS at a card or the
/// approval inbox through the two callbacks; without them those links are
/// disabled.
class ORYNCreatorDashboardSidebarPanel : public QWidget {
    Q_OBJECT
public:
    struct Destinations {
        /// Opens Creator OS, at a feature card when one is given.
        std::function<void(const std::optional<QString>& cardID)> openCreatorOS;
        std::function<void()> openApprovalInbox;
    };

    /// `accounts` defaults to the shared account store; neither store is owned.
    explicit ORYNCreatorDashboardSidebarPanel(EditorStore* store, Destinations destinations = {},
                                              AccountStore* accounts = nullptr, QWidget* parent = nullptr);

    /// Re-reads the store and the session.
    void refresh();
    bool expanded() const { return m_expanded; }
    void toggle();
    int healthScore() const { return m_score; }
    /// The Creator OS card the next opening starts at (set by a quick link).
    const std::optional<QString>& dashboardCardID() const { return m_cardID; }
    /// Runs a quick link by label ("Growth", "Inbox", …).
    void openQuickLink(const QString& label);
    /// "See All Features →".
    void openAllFeatures();
    /// Creator OS was closed: the next opening starts without a card.
    void creatorOSDismissed() { m_cardID.reset(); }
    QWidget* body() const { return m_body; }
    /// The header's health score; hidden until the timeline has a clip to judge.
    QWidget* healthPill() const { return m_pill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The quick links and "See All Features": built once, they show nothing of the project.
    void buildLinks();

    QPointer<EditorStore> m_store;
    Destinations m_destinations;
    AccountStore& m_accounts;
    bool m_expanded = true;
    std::optional<QString> m_cardID;
    int m_score = 60;
    /// What the card shows now; a refresh that would show the same rebuilds nothing.
    std::optional<CreatorDashboardSummary> m_shown;
    SymbolView* m_chevron = nullptr;
    QLabel* m_scoreLabel = nullptr;
    QWidget* m_scoreDot = nullptr;
    QWidget* m_pill = nullptr;
    QWidget* m_body = nullptr;
    /// The body's project names and metric tiles, built again when the summary changes.
    QWidget* m_summary = nullptr;
};

} // namespace oryn
