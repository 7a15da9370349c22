#pragma once

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ClipInfoStore;
class SyncCoalescer;

/// The floating "Clip Info" panel: the selected clip's 22 properties by category,
/// its notes (kept in its media asset) and a copy button that puts the listed rows
/// on the clipboard.
class ORYNClipInfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNClipInfoPanel(std::unique_ptr<ClipInfoStore> store, QWidget* parent = nullptr);
    ~ORYNClipInfoPanel() override;

    ClipInfoStore& store() { return *m_store; }
    /// The header's copy button.
    void copyAll();
    void syncNow();

private:
    void sync();

    std::unique_ptr<ClipInfoStore> m_store;
    SyncCoalescer* m_sync;
    QStackedWidget* m_content = nullptr;
    QHBoxLayout* m_chips = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
