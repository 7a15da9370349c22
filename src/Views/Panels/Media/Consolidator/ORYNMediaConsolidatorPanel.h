#pragma once

#include "Views/Components/PanelProgressLine.h"
#include "Views/Panels/Media/MediaPathChooser.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace oryn {

class EditorStore;
class JobRegistry;
class MediaConsolidatorStore;
class SyncCoalescer;

/// The floating "Media Consolidator" panel: the project's media files as local,
/// external or missing with their sizes, which to copy, the destination, and the
/// copy with its progress, Cancel and error lines. It changes no document.
class ORYNMediaConsolidatorPanel : public QWidget {
    Q_OBJECT
public:
    ORYNMediaConsolidatorPanel(EditorStore& store, JobRegistry& jobs, MediaPathChooser chooser = {},
                               QWidget* parent = nullptr);
    ~ORYNMediaConsolidatorPanel() override;

    MediaConsolidatorStore& consolidator() const { return *m_consolidator; }
    void rescan();
    void chooseDestination();
    void syncNow();

private:
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    std::unique_ptr<MediaConsolidatorStore> m_consolidator;
    MediaPathChooser m_chooser;
    SyncCoalescer* m_sync;
    QPushButton* m_rescan = nullptr;
    QLabel* m_counts[3] = {};
    QWidget* m_dots[3] = {};
    QLabel* m_total = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_errorArea = nullptr;
    QLabel* m_errors = nullptr;
    QLabel* m_destination = nullptr;
    QWidget* m_copying = nullptr;
    QWidget* m_startRow = nullptr;
    PanelProgressLine m_progress;
    QLabel* m_toCopy = nullptr;
    QPushButton* m_consolidate = nullptr;
    QString m_shownRows;
};

} // namespace oryn
