#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace oryn {

struct CaptionCue;
struct CaptionReadNotes;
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
/// The file is read as a job of the session: the analysis strip shows "Importing
/// captions…" with how far the reading got, and its Stop ends the import (nothing is
/// added; the status says so). A new import replaces one still reading.
///
/// A file timed from a programme start (01:00:00:00, 10:00:00:00, or a start the
/// file names: CaptionProgrammeStart) is placed from the timeline's start, and the
/// status says by how much; "Import Captions at File Times" keeps its times as
/// they stand.
///
/// Main thread only; the session must outlive the handler.
class CaptionImportHandler : public QObject {
    Q_OBJECT
public:
    explicit CaptionImportHandler(EditorSession& session, QObject* parent = nullptr);
    ~CaptionImportHandler() override;

    /// What the analysis strip shows while a file is read.
    static QString readingLabel();
    /// The status after the strip's Stop ended an import.
    static QString stoppedText();
    /// A file is being read.
    bool isReading() const;

    /// Where the captions of a file timed from a programme start go.
    enum class Times {
        /// From the timeline's start: the programme start is taken off every cue.
        fromTimelineStart,
        /// At the file's times as they stand.
        asInFile,
    };

    /// The "Import Captions" action: panel, read, import.
    void importCaptionFile();
    /// The "Import Captions at File Times" action: the same, keeping the file's times.
    void importCaptionFileAtFileTimes();
    /// Reads and imports the file at `path` (what the actions do once a file is
    /// chosen). Returns at once; `importFinished` follows.
    void importCaptionFile(const QString& path, Times times = Times::fromTimelineStart);

Q_SIGNALS:
    /// The import ended (imported or refused); the status banner says how.
    void importFinished();

private:
    struct Reading;

    void chooseAndImport(Times times);
    void apply(const QString& path, const QList<CaptionCue>& cues, const CaptionReadNotes& notes, Times times);

    EditorSession& m_session;
    std::unique_ptr<Reading> m_reading;
};

} // namespace oryn
