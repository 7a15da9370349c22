#pragma once

#include "Creator/CreatorStyleDashboardModel.h"

#include <QFrame>
#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

struct RemoteStyleDNA;

class ChannelReferenceClient;
class ChannelSearchView;
class ChannelStyleCard;
class EditorStore;
class LearningModuleStore;
class LocalCreatorStyleLibrary;

/// The 700 × 560 "Creator Style Library" sheet: a header with the library's counts,
/// search, shuffle and close; the segment bar (Library, Your Channels, YouTube
/// Search), the sort menu and the active style; then the profile list with its
/// empty state, or the channel search. Cards apply a style, make an inspired edit,
/// open the blend sheet or ask to delete a user profile. A thin view over
/// CreatorStyleDashboardModel; a new sheet starts from a fresh model.
class ORYNCreatorStyleDashboard : public QFrame {
    Q_OBJECT

public:
    struct DashboardServices {
        LocalCreatorStyleLibrary* library = nullptr;
        EditorStore* store = nullptr;
        ChannelReferenceClient* client = nullptr;
        LearningModuleStore* learning = nullptr;
        CreatorStyleDashboardModel::RandomIndex random;
        /// Asks the user for videos in the add-channel sheet; the desktop's file
        /// dialog when not set.
        std::function<std::optional<QStringList>(QWidget* parent)> chooseVideos;
        /// Shows the production panel; without it "Edit Like This" is disabled.
        std::function<void()> openProductionPanel;
    };

    ORYNCreatorStyleDashboard(DashboardServices services, std::function<void()> dismiss, QWidget* parent = nullptr);
    ~ORYNCreatorStyleDashboard() override;

    CreatorStyleDashboardModel& model() const { return *m_model; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* searchClearButton() const { return m_searchClear; }
    QPushButton* shuffleButton() const { return m_shuffle; }
    QPushButton* addChannelButton() const { return m_add; }
    QPushButton* closeButton() const { return m_close; }
    QList<QPushButton*> segmentTabs() const { return m_tabs; }
    QComboBox* sortPicker() const { return m_sort; }
    QLabel* countsLabel() const { return m_counts; }
    QWidget* overrideIndicator() const { return m_indicator; }
    QLabel* overrideText() const { return m_indicatorText; }
    QPushButton* overrideClearButton() const { return m_indicatorClear; }
    QWidget* emptyState() const { return m_empty; }
    QLabel* emptyTitle() const { return m_emptyTitle; }
    QPushButton* emptyAddButton() const { return m_emptyAdd; }
    ChannelSearchView* searchView() const { return m_searchView; }
    QLabel* statusLabel() const { return m_status; }
    /// The cards shown, in list order.
    QList<ChannelStyleCard*> cards() const;
    /// The open blend sheet, or null.
    QWidget* blendSheet() const { return m_blend; }
    /// The add-channel sheet while it is open.
    QWidget* addChannelSheet() const { return m_addSheet; }
    /// The delete confirmation while it is shown, or null.
    QWidget* deleteConfirmation() const { return m_confirm; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeSegmentBar();
    QWidget* makeListArea();
    void sync();
    void syncCards();
    void showStatus(const QString& text);
    void openBlend(const ChannelStyleProfile& profile);
    void openAddChannel();
    void editLikeThis(const RemoteStyleDNA& dna);
    void closeOverlay(QWidget*& overlay);
    QWidget* overlayFor(QWidget* content);
    void syncDeleteConfirmation();

    DashboardServices m_services;
    CreatorStyleDashboardModel* m_model = nullptr;
    std::function<void()> m_dismiss;
    bool m_syncQueued = false;

    QLabel* m_counts = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_searchClear = nullptr;
    QPushButton* m_shuffle = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_close = nullptr;
    QList<QPushButton*> m_tabs;
    QList<QWidget*> m_tabBars;
    QComboBox* m_sort = nullptr;
    QWidget* m_indicator = nullptr;
    QLabel* m_indicatorText = nullptr;
    QPushButton* m_indicatorClear = nullptr;
    QLabel* m_status = nullptr;
    QStackedWidget* m_body = nullptr;
    QStackedWidget* m_listPages = nullptr;
    QVBoxLayout* m_listRows = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyHint = nullptr;
    QPushButton* m_emptyAdd = nullptr;
    ChannelSearchView* m_searchView = nullptr;
    /// The card of each profile id, kept while the profile is listed so a card keeps its confirmations.
    QMap<QString, ChannelStyleCard*> m_cards;
    QWidget* m_blend = nullptr;
    QWidget* m_addSheet = nullptr;
    QWidget* m_confirm = nullptr;
    QLabel* m_confirmTitle = nullptr;
};

} // namespace oryn
