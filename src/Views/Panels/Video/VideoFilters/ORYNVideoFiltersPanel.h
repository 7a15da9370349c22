#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class PanelSwitch;
class SyncCoalescer;
class VideoFilterTile;
class VideoFiltersStore;

/// The floating "Video Filters" panel: category chips, a name search, the grid of
/// filter tiles (select, favourite, apply) and the panel's applied list. The
/// applied list stays in the panel's VideoFiltersStore — no clip is changed, and
/// the list says so.
class ORYNVideoFiltersPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNVideoFiltersPanel(QWidget* parent = nullptr);
    ~ORYNVideoFiltersPanel() override;

    VideoFiltersStore& store() { return *m_store; }
    QList<VideoFilterTile*> tiles() const { return m_tiles; }
    QLineEdit* searchField() const { return m_search; }
    QWidget* appliedSection() const { return m_applied; }
    QString appliedHeading() const;
    void syncNow();

private:
    QWidget* buildHeader();
    QScrollArea* buildCategoryChips();
    QWidget* buildSearchBar();
    QWidget* buildAppliedList();
    void sync();
    void rebuildTiles();
    void rebuildApplied();

    VideoFiltersStore* m_store;
    SyncCoalescer* m_sync;
    PanelSwitch* m_preview = nullptr;
    QList<QPushButton*> m_chips;
    QLineEdit* m_search = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<VideoFilterTile*> m_tiles;
    QList<QString> m_tileIds;
    QWidget* m_applied = nullptr;
    QLabel* m_heading = nullptr;
    QVBoxLayout* m_appliedRows = nullptr;
    QList<QString> m_appliedIds;
};

} // namespace oryn
