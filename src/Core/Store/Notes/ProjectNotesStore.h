#pragma once

#include "Core/Store/Notes/ProjectNote.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class ProjectSidecarStore;
class Scheduler;

/// The project notes sheet's store: notes kept with the project in its package's
/// sidecar "project-notes.json", newest first, with the sheet's search, tag and
/// pinned-only filters and its add form. A new note records the playhead's
/// position as timecode. Every change is written at once (edits of a note's text
/// a moment after typing stops, and when the store goes); a note in the file that
/// does not read is logged, left out and written back unchanged. Main thread.
class ProjectNotesStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDocumentName = "project-notes.json";
    static constexpr qsizetype kMaxTitleLength = 1000;
    static constexpr qsizetype kMaxBodyBytes = 1024 * 1024;
    /// How long after the last keystroke an edited note is written.
    static constexpr qint64 kEditSaveDelayMs = 500;

    /// Over the package at `packagePath` (empty: notes live for this store only).
    /// `playheadTimecode` gives the position a new note records.
    ProjectNotesStore(QString packagePath, std::function<QString()> playheadTimecode, Scheduler& scheduler,
                      QObject* parent = nullptr);
    ~ProjectNotesStore() override;

    const QList<ProjectNote>& notes() const { return m_notes; }
    /// The notes on display: the filters combined, pinned notes first, each group
    /// in stored order.
    QList<ProjectNote> filteredNotes() const;
    /// The note open in the detail view; none when no note has the selected id.
    std::optional<ProjectNote> selectedNote() const;

    std::optional<QString> selectedNoteId;
    QString searchQuery;
    std::optional<NoteTag> filterTag;
    bool showPinnedOnly = false;
    QString newNoteTitle;
    QString newNoteBody;
    NoteTag newNoteTag = NoteTag::idea;
    bool showAddNote = false;
    const QString& status() const { return m_status; }

    /// Adds a note from the form; a title empty after trimming adds nothing and
    /// says nothing; one too long is refused with a status.
    void addNote();
    void deleteNote(const QString& id);
    void togglePin(const QString& id);
    /// Edits the selected note's title and body (the detail view); too long texts
    /// are refused with a status.
    void editSelected(const QString& title, const QString& body);
    /// The notes on display as plain text for the clipboard, and the status saying
    /// how many; the caller puts it on the clipboard.
    QString exportNotes();
    /// Writes a pending edit now.
    void flush();
    /// Why the file could not be read or written; empty when it could.
    const QStringList& problems() const { return m_problems; }

Q_SIGNALS:
    void changed();

private:
    void persist();

    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    std::function<QString()> m_playheadTimecode;
    Scheduler& m_scheduler;
    QList<ProjectNote> m_notes;
    QList<Json> m_unreadable;
    QString m_status;
    QStringList m_problems;
    quint64 m_pendingSave = 0;
};

} // namespace oryn
