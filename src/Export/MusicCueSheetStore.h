#pragma once

#include "Core/Models/Audio/MusicCue.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace oryn {

class UserDefaults;
struct Clip;
struct Timeline;
template <class T>
class PersistedList;

/// The music cue sheet: one list of cues for the whole application, kept in the
/// user defaults under "oryn.musicCueSheet.v1" as a compact JSON array.
///
/// Cues are read one by one: a stored cue that does not read is left out of the
/// list, counted in `unreadableCount()` and written back unchanged with every save,
/// so deleting or adding a cue never loses what could not be read. A stored value
/// that is not a JSON array (or too large to be a cue sheet) is refused and kept
/// aside before the next save replaces it; `loadProblem()` then says so. Adding,
/// editing, deleting and filling from the timeline save at once. GUI thread.
class MusicCueSheetStore : public QObject {
    Q_OBJECT
public:
    explicit MusicCueSheetStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~MusicCueSheetStore() override;

    const QList<MusicCue>& cues() const;
    qsizetype unlicensedCount() const;
    qsizetype unreadableCount() const;
    /// Empty when the stored list read; else a sentence for the panel.
    QString loadProblem() const;
    /// The key under which a stored value that could not be used is kept.
    std::optional<QString> keptAsideName() const;

    bool showAddSheet() const { return m_showAddSheet; }
    void setShowAddSheet(bool show);
    /// The cue the add/edit form edits: none for a new cue.
    const std::optional<MusicCue>& editingCue() const { return m_editing; }
    void beginEditing(const std::optional<QString>& cueID);

    /// A new cue numbered one past the highest; its id is made when it is empty.
    MusicCue newCue() const;
    /// Stores `cue` in place of the cue of its id, or appends it. False when the
    /// list could not be saved (the change is kept for this run).
    bool saveCue(MusicCue cue);
    /// Removes every cue with that id and saves.
    bool removeCue(const QString& id);
    /// One cue per clip of the music role (storyline, then connected clips, by
    /// start), titled by the clip's name, at the clip's timeline start and length,
    /// numbered after the existing cues; clips already listed (same title and start)
    /// are skipped. Returns how many were added.
    qsizetype fillFromTimeline(const Timeline& timeline);
    /// The clips a fill reads: those of either list whose sound plays the music role.
    static QList<Clip> musicClips(const Timeline& timeline);
    static qsizetype musicClipCount(const Timeline& timeline);

    /// The sheet as CSV: the header line and one row per cue, line feeds only, no
    /// line end after the last row. Text fields are written so a spreadsheet reads
    /// them as text (a leading "=", "+", "-" or "@" gets an apostrophe) and quoted
    /// when they hold a comma, a quote or a line break.
    QString exportCSV() const;
    static QString csvText(const QList<MusicCue>& cues);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PersistedList<MusicCue>> m_list;
    bool m_showAddSheet = false;
    std::optional<MusicCue> m_editing;
};

} // namespace oryn
