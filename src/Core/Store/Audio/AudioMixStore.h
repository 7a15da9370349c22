#pragma once

#include "Core/Models/Audio/AudioPostModel.h"
#include "Platform/Foundation/FileError.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <functional>

namespace oryn {

class EditorStore;
class Scheduler;

/// The mixers of an editor window's timelines: the one bus list (with the master,
/// sends and automation) that the submix board, the bus panel, playback, export
/// and mixdown all read, per timeline (a timeline never edited has the defaults).
///
/// Undo: each edit is one named step of the editor store's history (a step that
/// leaves the timeline as it is), so Undo and Redo name it, and the modified flag
/// and saving follow it. The mixer store remembers the mixers before and after
/// each of its steps and puts them back when the history moves across one.
/// Keyed edits (a fader drag) fold into the step before them while the same key
/// continues inside a gesture or within the store's merge window, and the
/// document has not been saved in between.
///
/// One per editor store, made on first use as its child (`of`), so it lives and
/// dies with the window. Main thread only.
class AudioMixStore : public QObject {
    Q_OBJECT
public:
    static AudioMixStore& of(EditorStore& store);
    /// The mixer of a timeline of `store`'s window (the defaults when none was changed).
    static AudioPostModel mixerOf(const EditorStore& store, const QString& timelineID);

    /// The current timeline's mixer (the defaults without a timeline).
    AudioPostModel mixer() const;
    AudioPostModel mixer(const QString& timelineID) const;
    /// The mixers someone changed, by timeline id (what the package file holds).
    const QHash<QString, AudioPostModel>& mixers() const { return m_mixers; }

    /// The mixers of a project just opened; no undo step, the document stays clean.
    void load(QHash<QString, AudioPostModel> mixers);
    /// Writes the mixers into the package's audio_mix.json (see AudioMixFile); a
    /// package whose mixers were never changed gets no file.
    std::expected<void, FileError> save(const QString& packagePath) const;
    /// The same for a copy of the mixers, on any thread (the session's save queue).
    static std::expected<void, FileError> save(const QString& packagePath,
                                               const QHash<QString, AudioPostModel>& mixers);

    /// Applies `change` to the current timeline's mixer as the undo step `name`;
    /// `change` returns false to refuse. False when nothing was recorded.
    bool edit(const QString& name, const std::function<bool(AudioPostModel&)>& change, const QString& mergeKey = {});
    /// Puts back every timeline's mixer (recovered after a crash) as one undo step
    /// `name`; false when they already are these.
    bool replaceAll(const QString& name, const QHash<QString, AudioPostModel>& mixers);

    /// Counts the changes of the mixers (edits, undo, redo, loads): a save that
    /// took a copy at one revision wrote what the mixers hold while it is unchanged.
    /// An edit folded into the step before it changes this but not the store's
    /// history.
    qint64 revision() const { return m_revision; }

    /// The clock of the merge window (the shared scheduler by default; not owned).
    void setScheduler(Scheduler& scheduler);

    /// Playback found clip files it cannot read (they play silent): one notice for
    /// the files not reported before, none when all were.
    void reportUnreadable(const QStringList& paths);

Q_SIGNALS:
    /// A mixer changed (an edit, an undo or redo across a mixer step, or a load).
    void changed();
    /// Someone edited a mixer (a new step or one folded into the step before):
    /// what autosave and crash recovery follow.
    void edited();
    /// A line for the window's banner.
    void soundNotice(const QString& text);

private:
    explicit AudioMixStore(EditorStore& store);
    QString currentKey() const;
    void historyMoved();
    void put(const QString& key, const AudioPostModel& model);

    void setAll(const QHash<QString, AudioPostModel>& mixers);
    bool recordStep(const QString& name, const QString& key, QHash<QString, AudioPostModel> before,
                    const QString& mergeKey);

    // A step keeps every timeline's mixer before and after it (copies share their
    // data), so one step can also put back all of them.
    struct Step {
        QString key;
        QHash<QString, AudioPostModel> before, after;
    };

    EditorStore& m_store;
    Scheduler* m_scheduler;
    QHash<QString, AudioPostModel> m_mixers;
    qint64 m_revision = 0;
    QSet<QString> m_reportedUnreadable;
    QHash<QUuid, Step> m_steps;
    QUuid m_undoTop, m_redoTop;
    // The step keyed edits fold into.
    QString m_mergeKey;
    QUuid m_mergeStep;
    qint64 m_mergeAtMs = 0;
};

} // namespace oryn
