#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class BoundSegmentedPicker;
class EditorStore;
class SharesModel;
class SyncCoalescer;

/// The floating "Shares" panel: the share destinations, of which the selected one
/// is shared with "Share Now" (or its row's "Share"), and the queue of shares with
/// each one's state and progress. The model outlives the panel.
class ORYNSharesPanel : public QWidget {
    Q_OBJECT
public:
    ORYNSharesPanel(SharesModel& model, const EditorStore& store, QWidget* parent = nullptr);

    SharesModel& model() { return m_model; }
    /// Opens the desktop's mail composer with `file` attached (xdg-email), or shows
    /// the file in the file manager when there is none.
    static void composeMail(const QString& file);
    void syncNow();

private:
    QWidget* buildDestinations();
    QWidget* buildQueue();
    void rebuildDestinationRows();
    void rebuildQueueRows();

    SharesModel& m_model;
    const EditorStore& m_store;
    BoundSegmentedPicker* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QVBoxLayout* m_destinationRows = nullptr;
    QLabel* m_destinationsFooter = nullptr;
    QPushButton* m_shareNow = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_queueHost = nullptr;
    QVBoxLayout* m_queueRows = nullptr;
    QLabel* m_queueFooter = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
