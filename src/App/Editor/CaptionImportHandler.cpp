/*
 * Reads a caption file in a background job and lays its cues out as connected clips on the current
 * timeline. Both menu actions end in importCaptionFile(), which differs for them only in how the
 * file's times are treated; the job returns the cues or an error together with the reader's notes.
 * Back in the handler, apply() shifts the cues if asked, settles open ends, builds the clips and
 * executes one snapshot command. What was refused, shifted or skipped on the way is gathered into
 * a single status message.
 */
#include "App/Editor/CaptionImportHandler.h"

#include "App/Editor/EditorFileDialogs.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/StripReading.h"
#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionProgrammeStart.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ReaderJob.h"
#include "Platform/Foundation/Uuid.h"

#include <QFileInfo>

#include <algorithm>
#include <expected>
#include <map>
#include <memory>
#include <vector>

namespace oryn {

namespace {

/// Names the lines of refused cues, the first few of them when there are many.
QString refusalText(const QList<qsizetype>& lines)
{
    // Seven refused cues are told as five line numbers followed by an ellipsis, though the count
    // still says seven. The list must not be empty: callers check that before asking for the text.
    constexpr qsizetype kNamed = 5;
    QStringList named;
    for (qsizetype i = 0; i < std::min(lines.size(), kNamed); ++i)
        named.append(QString::number(lines[i]));
    if (lines.size() > kNamed)
        named.append(QStringLiteral("…"));
    if (lines.size() == 1)
        return QStringLiteral("the caption at line %1 has a time outside what a timeline can hold.").arg(named.first());
    return QStringLiteral("%1 have times outside what a timeline can hold (lines %2).")
        .arg(CountText::of(lines.size(), u"caption"))
        .arg(named.join(QStringLiteral(", ")));
}

} // namespace

using CaptionRead = std::pair<std::expected<QList<CaptionCue>, CaptionFileError>, CaptionReadNotes>;

// Defined here so that the header needs only a forward declaration and stays free of StripReading
// and the caption reader's types.
struct CaptionImportHandler::Reading : StripReading<CaptionRead> {
    using StripReading::StripReading;
};

CaptionImportHandler::CaptionImportHandler(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_reading(std::make_unique<Reading>(session, readingLabel(), stoppedText(), [this] { Q_EMIT importFinished(); }))
{
}

// Defaulted here rather than in the header, because destroying the unique_ptr needs Reading to be
// a complete type.
CaptionImportHandler::~CaptionImportHandler() = default;

QString CaptionImportHandler::readingLabel()
{
    return QStringLiteral("Importing captions…");
}

QString CaptionImportHandler::stoppedText()
{
    return QStringLiteral("Caption import stopped: nothing was imported.");
}

bool CaptionImportHandler::isReading() const
{
    return m_reading->isRunning();
}

void CaptionImportHandler::importCaptionFile()
{
    chooseAndImport(Times::fromTimelineStart);
}

void CaptionImportHandler::importCaptionFileAtFileTimes()
{
    chooseAndImport(Times::asInFile);
}

void CaptionImportHandler::chooseAndImport(Times times)
{
    EditorFileDialogs::OpenRequest request;
    request.title = QStringLiteral("Import Captions");
    request.nameFilters = {CaptionFileFormats::openFilter(), QStringLiteral("Text files (*.txt)"),
                           QStringLiteral("All files (*)")};
    const QStringList chosen = m_session.fileDialogs().chooseFilesToOpen(request);
    // A cancelled panel ends here without a status or importFinished(), since no import began.
    if (chosen.isEmpty())
        return;
    importCaptionFile(chosen.first(), times);
}

void CaptionImportHandler::importCaptionFile(const QString& path, Times times)
{
    // The job gets its own copy of the path and does not touch the handler; session and store are
    // used only in the second function, which receives the result.
    m_reading->start(
        [path](JobContext& job) -> CaptionRead {
            // The XML reader below watches the job: how far it got, and whether to stop.
            const ReaderJob reading(&job);
            CaptionReadNotes notes;
            auto read = CaptionFileReader::read(path, nullptr, &notes);
            job.setProgress(1.0f);
            return {std::move(read), std::move(notes)};
        },
        [this, path, times](const CaptionRead& result) {
            // The status is set on both branches before importFinished() goes out, so a listener
            // finds the banner already saying how it ended.
            if (!result.first)
                m_session.showStatus(result.first.error().description(), WorkspaceActionTone::blocked);
            else
                apply(path, *result.first, result.second, times);
            Q_EMIT importFinished();
        });
}

void CaptionImportHandler::apply(const QString& path, const QList<CaptionCue>& read, const CaptionReadNotes& notes,
                                 Times times)
{
    EditorStore& store = m_session.store();
    // Taken once the reading is over, not when it began, so edits made to the timeline in the
    // meantime are part of the snapshot and are kept.
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before) {
        m_session.showStatus(QStringLiteral("Could not read caption file."), WorkspaceActionTone::blocked);
        return;
    }
    const QString notesText = notes.text();
    // Carries its own leading space, so it can be appended to any message and adds nothing when
    // there are no notes.
    const QString skippedNote = notesText.isEmpty() ? QString() : u' ' + notesText;
    if (read.isEmpty()) {
        m_session.showStatus(notes.refusalText() + skippedNote, WorkspaceActionTone::blocked);
        return;
    }
    // Left empty when the file's times are to be kept, which also leaves the shift out of the
    // message. Otherwise, with a start of 01:00:00:00, a cue at 01:00:05:00 lands five seconds
    // into the timeline.
    const std::optional<CaptionProgrammeStart> programmeStart =
        times == Times::fromTimelineStart ? CaptionProgrammeStart::of(read, notes.programmeStart) : std::nullopt;
    const QList<CaptionCue> cues = programmeStart ? programmeStart->placedAtStart(read) : read;
    CaptionClipLayout::ProgrammeEnds openEnds;
    // Works on the shifted cues, as the ends it gives must be on the same time scale as this
    // timeline.
    const QList<CaptionCue> closed = CaptionClipLayout::withProgrammeEnd(cues, *before, &openEnds);
    QList<qsizetype> refused;
    const QList<Clip> clips = CaptionClipLayout::clips(closed, before->frameRate, before->connectedClips, &refused);
    // No clips can mean that every cue was refused or that there was nothing to lay out; the list
    // of refused lines tells which message fits.
    if (clips.isEmpty()) {
        m_session.showStatus((refused.isEmpty() ? QStringLiteral("No caption entries found in file.")
                                                : QStringLiteral("No captions imported: ") + refusalText(refused))
                                 + skippedNote,
                             WorkspaceActionTone::blocked);
        return;
    }
    Timeline after = *before;
    after.connectedClips.append(clips);
    const qsizetype n = clips.size();
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Import ") + CountText::of(n, u"Caption"),
                                                            *before, std::move(after), false));
    QString message =
        QStringLiteral("Imported %1 from %2.").arg(CountText::of(n, u"caption"), QFileInfo(path).fileName());
    if (!refused.isEmpty())
        message += QStringLiteral(" Not imported: ") + refusalText(refused);
    if (programmeStart)
        message += u' ' + programmeStart->text(before->frameRate);
    const QString openEndsText = openEnds.text();
    if (!openEndsText.isEmpty())
        message += u' ' + openEndsText;
    message += skippedNote;
    // Refused cues, reader notes or open ends turn the tone to a warning even though clips were
    // added. A shift from a programme start alone is still a success.
    m_session.showStatus(message,
                         refused.isEmpty() && notesText.isEmpty() && openEndsText.isEmpty()
                             ? WorkspaceActionTone::success
                             : WorkspaceActionTone::warning);
}

} // namespace oryn
