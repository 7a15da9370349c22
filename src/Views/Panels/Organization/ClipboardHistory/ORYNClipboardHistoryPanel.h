#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ClipboardHistoryStore;
class SyncCoalescer;
struct ClipboardEntry;

/// The floating "Clipboard History" panel over the session's clipboard history:
/// filter chips, a search, pinned entries first, pin, remove and clear; "Paste"
/// hands the entry to `onPasteEntry`, which puts its payload on the selected clips.
class ORYNClipboardHistoryPanel : public QWidget {
    Q_OBJECT
public:
    using PasteHandler = std::function<void(const ClipboardEntry&)>;

    ORYNClipboardHistoryPanel(ClipboardHistoryStore& history, PasteHandler onPasteEntry, QWidget* parent = nullptr);
    ~ORYNClipboardHistoryPanel() override;

    void paste(const QString& id);
    void syncNow();

private:
    void sync();

    ClipboardHistoryStore& m_history;
    PasteHandler m_onPaste;
    SyncCoalescer* m_sync;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_chips;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oryn
