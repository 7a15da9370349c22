#pragma once

#include "Core/Models/CaptionCue.h"
#include "Core/Models/Clip.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace oryn {

class EditorSession;
struct Timeline;

/// The editor's caption import: asks for an SRT, WebVTT or SCC file, reads it off
/// the GUI thread and adds one title clip per cue to the current timeline's
/// connected clips, as the one undo step "Import N Captions".
///
/// A file that cannot be read, is not text, or is hostile (too large, nested too
/// deeply, too many cues) is refused as a whole with a readable message in the
/// status banner; the timeline is left as it was. A cue whose times no timeline can
/// hold is refused alone, and the banner names its line; when every cue is refused
/// nothing is imported.
///
/// Main thread only; the session must outlive the handler.
class CaptionImportHandler : public QObject {
    Q_OBJECT
public:
    explicit CaptionImportHandler(EditorSession& session, QObject* parent = nullptr);

    /// The "Import Captions" action: panel, read, import.
    void importCaptionFile();
    /// Reads and imports the file at `path` (what the action does once a file is
    /// chosen). Returns at once; `importFinished` follows.
    void importCaptionFile(const QString& path);

    /// The caption title clips for `cues` on a timeline of `frameRate`: cues whose
    /// start is not before their end are left out; so are cues whose times are not
    /// frames a timeline can hold (not finite, negative, or ending beyond
    /// kMaxInterchangeFrames), and their file lines go to `refusedLines`.
    ///
    /// Captions go on lane 3; one that would overlap a clip already there (from the
    /// timeline's `connected` clips or an earlier cue) goes on the next lane up that
    /// is free at its time, so overlapping captions keep their timing instead of
    /// being pushed apart by the lane's no-overlap rule.
    static QList<Clip> captionClips(const QList<CaptionCue>& cues, double frameRate, const QList<Clip>& connected = {},
                                    QList<qsizetype>* refusedLines = nullptr);

    static constexpr qint64 kCaptionLane = 3;
    /// Captions spread over at most this many lanes; beyond, they share the last.
    static constexpr qint64 kMaxCaptionLanes = 32;

Q_SIGNALS:
    /// The import ended (imported or refused); the status banner says how.
    void importFinished();

private:
    void apply(const QString& path, const QList<CaptionCue>& cues);

    EditorSession& m_session;
};

} // namespace oryn
