#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class MusicCueSheetStore;
class ORYNMusicCueForm;
class SyncCoalescer;
struct Timeline;

/// The floating "Music Cue Sheet" panel over a `MusicCueSheetStore`: the cues with
/// their licence marks and an unlicensed badge, delete and edit per row, an add
/// form, "Fill from Timeline" (one cue per music clip) and the CSV export sheet
/// with Copy. A stored list that could not be read wholly is said in a notice.
class ORYNMusicCueSheet : public QWidget {
    Q_OBJECT
public:
    /// Takes ownership of `store`; `timeline` gives the timeline to fill from.
    ORYNMusicCueSheet(MusicCueSheetStore* store, std::function<std::optional<Timeline>()> timeline,
                      QWidget* parent = nullptr);
    ~ORYNMusicCueSheet() override;

    MusicCueSheetStore& cueStore() { return *m_store; }
    bool isShowingExport() const;
    bool isShowingForm() const;
    void syncNow();

private:
    QWidget* buildSheetPage();
    void buildHeader(QWidget* main, QVBoxLayout* column);
    QWidget* buildEmptyState(QWidget* main);
    void buildFooter(QWidget* main, QVBoxLayout* column);
    QWidget* buildExportPage();
    void sync();
    void rebuildRows();
    void showExport(bool show);

    MusicCueSheetStore* m_store;
    std::function<std::optional<Timeline>()> m_timeline;
    SyncCoalescer* m_sync;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_badge = nullptr;
    QLabel* m_notice = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_fill = nullptr;
    QPlainTextEdit* m_csv = nullptr;
    ORYNMusicCueForm* m_form = nullptr;
};

} // namespace oryn
