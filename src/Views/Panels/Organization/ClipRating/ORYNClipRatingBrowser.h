#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oryn {

class ClipRatingBrowserModel;
class SyncCoalescer;
struct MediaAsset;

/// The floating "Clip Ratings" browser: the project's media searched, filtered by
/// rating and flag, sorted, rated with stars, flagged and rejected, with batch
/// actions on the ticked rows. A double click (or "Open") hands the asset to
/// `onSelect`, which inserts it at the playhead.
class ORYNClipRatingBrowser : public QWidget {
    Q_OBJECT
public:
    using OpenHandler = std::function<void(const MediaAsset&)>;

    ORYNClipRatingBrowser(std::unique_ptr<ClipRatingBrowserModel> model, OpenHandler onSelect,
                          QWidget* parent = nullptr);
    ~ORYNClipRatingBrowser() override;

    ClipRatingBrowserModel& model() { return *m_model; }
    void syncNow();

private:
    void sync();
    void rebuildFilters();
    void rebuildRows();
    QWidget* makeRow(const MediaAsset& asset, QWidget* owner);

    std::unique_ptr<ClipRatingBrowserModel> m_model;
    OpenHandler m_onSelect;
    SyncCoalescer* m_sync;
    QLineEdit* m_search = nullptr;
    QComboBox* m_sort = nullptr;
    QHBoxLayout* m_filters = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_batch = nullptr;
    QLabel* m_batchCount = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
