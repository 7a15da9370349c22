#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ClipHistoryStore;
class EditorStore;
class SyncCoalescer;
struct HistoryEntry;

/// The floating "Clip History" panel: the selected clip's history from the undo
/// stack, newest first, one row per step that changed it with its category and
/// the value it changed, filtered by category, a search text and milestones.
/// "Restore" on a row hands the entry to `onRevertTo`, which puts that state of
/// the clip back as one undo step.
class ORYNClipHistoryPanel : public QWidget {
    Q_OBJECT
public:
    using RevertHandler = std::function<void(const HistoryEntry&)>;

    ORYNClipHistoryPanel(EditorStore& store, std::unique_ptr<ClipHistoryStore> history, RevertHandler onRevertTo,
                         QWidget* parent = nullptr);
    ~ORYNClipHistoryPanel() override;

    ClipHistoryStore& historyStore() { return *m_history; }
    /// A row's "Restore": marks the entry current, then reverts the clip to it.
    void restore(const QString& entryID);
    QString headerCount() const;
    void syncNow();

private:
    void reload();
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    std::unique_ptr<ClipHistoryStore> m_history;
    RevertHandler m_onRevert;
    SyncCoalescer* m_sync;
    QLabel* m_clipName = nullptr;
    QLabel* m_count = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_category = nullptr;
    QPushButton* m_milestones = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oryn
