#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SubclipLibraryStore;
class SyncCoalescer;
struct SubclipEntry;

/// The floating "Subclip Library": the kept subclips by bin, search, minimum stars
/// and sort, each with its stars, favourite heart, "Insert" and delete. "+" keeps
/// the selected clip's asset and source range as a new entry. A thin view over
/// SubclipLibraryStore; an entry's use count rises only when the insert placed a
/// clip.
class ORYNSubclipLibrary : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        /// True when a clip was inserted.
        std::function<bool(const SubclipEntry&)> onInsertSubclip;
    };

    ORYNSubclipLibrary(EditorStore& store, std::unique_ptr<SubclipLibraryStore> library, Callbacks callbacks,
                       QWidget* parent = nullptr);
    ~ORYNSubclipLibrary() override;

    SubclipLibraryStore& library() { return *m_library; }
    void syncNow();

private:
    void sync();
    void insert(const SubclipEntry& entry);
    QWidget* makeRow(const SubclipEntry& entry, QWidget* parent);

    EditorStore& m_store;
    std::unique_ptr<SubclipLibraryStore> m_library;
    Callbacks m_callbacks;
    SyncCoalescer* m_sync = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_chips;
    QComboBox* m_sort = nullptr;
    QLabel* m_minStars = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oryn
