#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class MediaRelinkStore;
class SyncCoalescer;

/// The sheet over a web hand-off project whose media is not located yet: one row
/// per announced file with its state, "Locate All in Folder", and the two ways
/// out, "Skip Relink" and "Apply & Open".
///
/// It keeps no state: it shows the relink store and calls its operations (the
/// file panels and copies are the store's), following every change of the store
/// once per event-loop turn. Main thread only; the store must outlive the sheet.
class ORYNMediaRelinkSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kListMaxHeight = 320;

    /// `onApply` runs after the located files were copied; `onSkip` after the store
    /// was marked skipped and asked to close the sheet.
    ORYNMediaRelinkSheet(MediaRelinkStore& store, std::function<void()> onApply, std::function<void()> onSkip,
                         QWidget* parent = nullptr);

    /// "2 of 3 files not yet located": the plural follows the total.
    static QString countLine(qsizetype unresolved, qsizetype total);
    /// Whole seconds as "m:ss" (59.9 s: "0:59"; 3600 s: "60:00").
    static QString formattedDuration(double seconds);
    /// "%.0f MB" below 1000 MB, else "%.1f GB".
    static QString formattedSize(qint64 bytes);

    /// Runs a pending refresh now (tests, rendering).
    void flush();

    // ---- parts, for tests
    QLabel* countLabel() const { return m_count; }
    QPushButton* locateAllButton() const { return m_locateAll; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* applyButton() const { return m_apply; }
    QScrollArea* entryList() const { return m_scroll; }
    /// The row of an entry id, when shown.
    QWidget* rowFor(const QString& entryID) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();
    QWidget* buildRow(int index, bool last);

    MediaRelinkStore& m_store;
    std::function<void()> m_onApply;
    std::function<void()> m_onSkip;
    SyncCoalescer* m_sync = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_locateAll = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowStack = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
