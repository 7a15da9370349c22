#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;

namespace oryn {

class EditorStore;
struct Marker;
class InspectorFillButton;
class MarkersInspectorModel;
class SyncCoalescer;

/// The Markers tab: the current timeline's markers with a search field and colour
/// pills, a row per marker (click to seek, context menu to edit or delete, inline
/// name and note editor), and a footer with the count and "Delete All". It reads
/// the store on every change; edits go through MarkersInspectorModel as undo steps.
class ORYNMarkersInspector : public QWidget {
    Q_OBJECT
public:
    explicit ORYNMarkersInspector(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNMarkersInspector() override;

    MarkersInspectorModel& model() const { return *m_model; }
    QLineEdit* searchField() const { return m_search; }
    /// The row widget of a listed marker, or null.
    QWidget* rowFor(const QString& markerID) const;
    InspectorFillButton* pill(const QString& label) const;
    QLabel* countLabel() const { return m_count; }
    QAbstractButton* deleteAllButton() const;
    void syncNow();

private:
    void sync();
    QWidget* makeRow(const Marker& marker);

    std::unique_ptr<MarkersInspectorModel> m_model;
    SyncCoalescer* m_sync;
    QLineEdit* m_search;
    QHBoxLayout* m_pills;
    QVBoxLayout* m_list;
    QLabel* m_count;
    QAbstractButton* m_deleteAll;
};

} // namespace oryn
