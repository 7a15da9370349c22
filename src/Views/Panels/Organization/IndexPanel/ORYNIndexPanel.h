#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class IndexPanelStore;
class SyncCoalescer;
struct IndexClip;
enum class IndexCategory;

/// The floating "Index" panel over the current timeline: clips with search and a
/// role filter, a tag cloud, clips per role and markers, under six tabs.
class ORYNIndexPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNIndexPanel(std::unique_ptr<IndexPanelStore> store, QWidget* parent = nullptr);
    ~ORYNIndexPanel() override;

    IndexPanelStore& store() { return *m_store; }
    QString headerCount() const;
    void syncNow();

private:
    void sync();
    // Each part of the panel that sync() brings up to date.
    void syncTabs(IndexCategory current);
    void syncFilters(IndexCategory current);
    void syncTagGrid();
    void syncRoles();
    void syncMarkers();
    QWidget* clipRow(const IndexClip& clip, QWidget* owner);

    std::unique_ptr<IndexPanelStore> m_store;
    SyncCoalescer* m_sync;
    QLabel* m_count = nullptr;
    QHBoxLayout* m_tabs = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_clear = nullptr;
    QStackedWidget* m_content = nullptr;
    QComboBox* m_role = nullptr;
    QVBoxLayout* m_clips = nullptr;
    QWidget* m_tagGrid = nullptr;
    QVBoxLayout* m_roles = nullptr;
    QVBoxLayout* m_markers = nullptr;
};

} // namespace oryn
