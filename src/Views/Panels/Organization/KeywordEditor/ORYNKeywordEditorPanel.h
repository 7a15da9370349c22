#pragma once

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oryn {

class KeywordEditorStore;
class SyncCoalescer;
struct Keyword;

/// The floating "Keyword Editor": collections as chips, the chosen collection's
/// keywords with their colour, shortcut label and usage, a search, "Apply" (which
/// tags the selected clips, or the browser's selected clip) and an add row.
class ORYNKeywordEditorPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNKeywordEditorPanel(std::unique_ptr<KeywordEditorStore> store, QWidget* parent = nullptr);
    ~ORYNKeywordEditorPanel() override;

    KeywordEditorStore& store() { return *m_store; }
    void syncNow();

private:
    void sync();
    void createCollection();
    QWidget* makeRow(const Keyword& keyword, QWidget* owner);

    std::unique_ptr<KeywordEditorStore> m_store;
    SyncCoalescer* m_sync;
    bool m_showAddCollection = false;
    QHBoxLayout* m_chips = nullptr;
    QWidget* m_addCollection = nullptr;
    QLineEdit* m_collectionName = nullptr;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLineEdit* m_newKeyword = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
