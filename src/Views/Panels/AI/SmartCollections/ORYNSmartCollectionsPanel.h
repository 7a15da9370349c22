#pragma once

#include "AI/Search/SmartCollection.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SmartCollectionsStore;
class SyncCoalescer;
class UserDefaults;

/// The floating "Smart Collections" panel: the built-in and the user's collections
/// with their rule and clip counts, selection (reported to `onSelectCollection`),
/// and an editor for a new or an own collection. Saving counts the library's
/// matches on the project's search worker and stores the list.
class ORYNSmartCollectionsPanel : public QWidget {
    Q_OBJECT

public:
    using SelectHandler = std::function<void(const SmartCollection&)>;

    /// `defaults` holds the stored list (the shared defaults when null).
    ORYNSmartCollectionsPanel(EditorStore& store, SelectHandler onSelectCollection, UserDefaults* defaults = nullptr,
                              QWidget* parent = nullptr);
    ~ORYNSmartCollectionsPanel() override;

    SmartCollectionsStore& collectionsStore() { return *m_collections; }
    void syncNow();
    /// "3 rules · 12 clips".
    static QString summary(const SmartCollection& collection);

private:
    void sync();
    QWidget* row(const SmartCollection& collection);
    void buildEditor();
    void saveEditing();

    EditorStore& m_store;
    SmartCollectionsStore* m_collections;
    SelectHandler m_onSelect;
    SyncCoalescer* m_sync;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_editorDivider = nullptr;
    QWidget* m_editor = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_matchAll = nullptr;
    QVBoxLayout* m_rules = nullptr;
    QString m_shownRules;
};

} // namespace oryn
