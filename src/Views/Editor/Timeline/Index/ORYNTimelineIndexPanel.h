#pragma once

#include "Core/Store/TimelineIndex/TimelineIndexVersions.h"
#include "TimelineCanvas/ORYNTimelineContentTab.h"
#include "Views/Editor/Timeline/Index/TimelineIndexCallbacks.h"

#include <QList>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class ORYNIndexRoleRow;
class SyncCoalescer;
class TimelineIndexListModel;
struct TimelineIndexRow;

/// The timeline index: the open timeline one tab at a time (clips, tags, roles,
/// captions, markers, transcript, history, versions). It reads the store and
/// hands picks back through its callbacks; it never edits the timeline itself.
/// The host chooses the tab. Each list tab is a list view over its own row
/// model, so only the rows in view are drawn; the Roles tab, six rows at most,
/// is built of widgets. A tab is built when first shown, so a window opening
/// with the index closed makes none. Hiding the panel forgets its search texts
/// and versions.
class ORYNTimelineIndexPanel : public QWidget {
    Q_OBJECT
public:
    ORYNTimelineIndexPanel(EditorStore& store, TimelineIndexCallbacks callbacks,
                           TimelineIndexVersions::Loader versionLoader, QWidget* parent = nullptr);
    ~ORYNTimelineIndexPanel() override;

    void setSelectedTab(ORYNTimelineContentTab tab);
    ORYNTimelineContentTab selectedTab() const { return m_tab; }
    void syncNow();

    // The parts of a tab, which is built when first asked for.
    QLineEdit* clipSearchField();
    QLineEdit* transcriptSearchField();
    QListView* list(ORYNTimelineContentTab tab);
    TimelineIndexListModel* rows(ORYNTimelineContentTab tab);
    /// The message the tab shows instead of its list (hidden while the list shows).
    QLabel* emptyMessage(ORYNTimelineContentTab tab);
    QList<ORYNIndexRoleRow*> roleRows();
    QPushButton* reloadButton();
    const TimelineIndexVersions& versions() const { return *m_versions; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// The tab's page, built on first use: an index opened on one tab makes only that one.
    QWidget* tabPage(ORYNTimelineContentTab tab);
    QWidget* buildListPage(ORYNTimelineContentTab tab, QWidget* top, const QString& empty);
    void activate(const TimelineIndexRow& row);
    void sync();
    /// sync() while the index is on screen; hidden, it only notes that it is behind.
    void syncIfShown();
    void syncRoles();
    void loadVersions();

    EditorStore& m_store;
    TimelineIndexCallbacks m_callbacks;
    TimelineIndexVersions* m_versions = nullptr;
    ORYNTimelineContentTab m_tab = ORYNTimelineContentTab::clips;
    std::optional<qint64> m_lastPlayhead;
    /// Rises with every change of what the Clips tab lists other than the playhead.
    quint64 m_contentGeneration = 0;
    std::optional<std::pair<quint64, QString>> m_clipRowsFor;
    SyncCoalescer* m_sync = nullptr;
    /// A change came while the index was hidden: it syncs when shown.
    bool m_behind = false;
    QStackedWidget* m_pages = nullptr;
    std::array<QWidget*, 8> m_page{};
    std::array<QListView*, 8> m_lists{};
    std::array<TimelineIndexListModel*, 8> m_models{};
    std::array<QLabel*, 8> m_empty{};
    QLineEdit* m_clipSearch = nullptr;
    QLineEdit* m_wordSearch = nullptr;
    QLabel* m_captionCount = nullptr;
    QLabel* m_markerCount = nullptr;
    QLabel* m_versionCount = nullptr;
    QPushButton* m_reload = nullptr;
    QWidget* m_captionsEmpty = nullptr;
    QWidget* m_transcriptEmpty = nullptr;
    QWidget* m_versionsEmpty = nullptr;
    QVBoxLayout* m_roleColumn = nullptr;
    QList<ORYNIndexRoleRow*> m_roleRows;
};

} // namespace oryn
