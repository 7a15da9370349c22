#pragma once

#include "Core/Models/Timeline/Marker.h"
#include "Core/Store/Notes/MarkerKindFilter.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ChapterExportSheet;
class EditorStore;
class SyncCoalescer;

/// The floating "Markers & Chapters" panel over the current timeline's markers:
/// lists them by frame with their timecode and kind, filtered by kind and a search
/// text; adds markers, chapters and to-dos at the playhead (or through the "Add
/// Marker" sheet); jumps to, renames, annotates and deletes markers, each change one
/// undo step through the store; and opens the chapter list for a video description.
/// It keeps no copy of the markers: every change of the timeline re-lists them.
class ORYNMarkerNotesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNMarkerNotesPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNMarkerNotesPanel() override;

    QList<Marker> filteredMarkers() const;
    void setFilter(MarkerKindFilter filter);
    void setSearchText(const QString& text);
    void addMarkerAtPlayhead(MarkerKind kind);
    /// Expands the marker's row for editing (loading its name and note), or collapses it.
    void toggleEditing(const QString& id);
    /// The expanded row's "Save": one undo step, only when the name or the note changed.
    void saveEditing(const QString& name, const QString& note);
    void jumpTo(const QString& id);
    void remove(const QString& id);
    void showAddSheet();
    /// The add sheet's "Add": a marker at the playhead with the typed name, kind and note.
    void addFromSheet(const QString& name, MarkerKind kind, const QString& note);
    void showChapterExport();
    void closeSheet();
    ChapterExportSheet* chapterSheet() const { return m_chapterSheet; }
    const std::optional<QString>& editingMarkerID() const { return m_editingID; }
    void syncNow();

private:
    void sync();
    // The panel's bars, its marker list and the add-marker sheet.
    void buildHeader(QVBoxLayout* column);
    void buildFilterBar(QVBoxLayout* column);
    void buildMarkerList();
    void buildAddSheet();
    void buildActionBar(QVBoxLayout* column);
    void rebuildRows(const QList<Marker>& shown, double fps);

    EditorStore& m_store;
    SyncCoalescer* m_sync;
    MarkerKindFilter m_filter = MarkerKindFilter::all;
    QString m_searchText;
    std::optional<QString> m_editingID;
    QList<QPushButton*> m_filterButtons;
    QLabel* m_count = nullptr;
    QStackedWidget* m_content = nullptr;
    QStackedWidget* m_listPages = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_exportChapters = nullptr;
    QWidget* m_addSheet = nullptr;
    QLineEdit* m_addName = nullptr;
    QButtonGroup* m_addKind = nullptr;
    QPlainTextEdit* m_addNotes = nullptr;
    ChapterExportSheet* m_chapterSheet = nullptr;
    QLineEdit* m_editName = nullptr;
    QPlainTextEdit* m_editNotes = nullptr;
    /// The rows shown, so a playhead move does not rebuild them.
    QList<Marker> m_shown;
};

} // namespace oryn
