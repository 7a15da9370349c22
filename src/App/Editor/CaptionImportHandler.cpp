#include "App/Editor/CaptionImportHandler.h"

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorFileDialogs.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Export/InterchangeTime.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/JobSlot.h"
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
    constexpr qsizetype kNamed = 5;
    QStringList named;
    for (qsizetype i = 0; i < std::min(lines.size(), kNamed); ++i)
        named.append(QString::number(lines[i]));
    if (lines.size() > kNamed)
        named.append(QStringLiteral("…"));
    if (lines.size() == 1)
        return QStringLiteral("the caption at line %1 has a time outside what a timeline can hold.").arg(named.first());
    return QStringLiteral("%1 captions have times outside what a timeline can hold (lines %2).")
        .arg(lines.size())
        .arg(named.join(QStringLiteral(", ")));
}

} // namespace

using CaptionRead = std::pair<std::expected<QList<CaptionCue>, CaptionFileError>, CaptionReadNotes>;

struct CaptionImportHandler::Reading {
    explicit Reading(JobRegistry& jobs)
        : slot(jobs)
    {
    }
    JobSlot<CaptionRead> slot;
};

CaptionImportHandler::CaptionImportHandler(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_reading(std::make_unique<Reading>(session.jobs()))
{
    m_reading->slot.setProgressHandler([this](float fraction) {
        if (m_session.progress().analysisRun() == m_strip)
            m_session.progress().setAnalysisProgress(fraction);
    });
    connect(&session.progress(), &BackgroundProgress::analysisChanged, this, &CaptionImportHandler::onAnalysisChanged);
}

CaptionImportHandler::~CaptionImportHandler()
{
    if (m_reading->slot.isRunning())
        m_session.progress().endAnalysis(m_strip);
}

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
    return m_reading->slot.isRunning();
}

void CaptionImportHandler::onAnalysisChanged()
{
    // The strip's Stop ends the reading; its result, should it still come, is dropped.
    const BackgroundProgress& progress = m_session.progress();
    if (!m_reading->slot.isRunning() || progress.analysisRunning() || progress.endedAnalysisRun() != m_strip)
        return;
    m_reading->slot.cancel();
    m_session.showStatus(stoppedText(), WorkspaceActionTone::warning);
    Q_EMIT importFinished();
}

void CaptionImportHandler::importCaptionFile()
{
    EditorFileDialogs::OpenRequest request;
    request.title = QStringLiteral("Import Captions");
    request.nameFilters = {CaptionFileFormats::openFilter(), QStringLiteral("Text files (*.txt)"),
                           QStringLiteral("All files (*)")};
    const QStringList chosen = m_session.fileDialogs().chooseFilesToOpen(request);
    if (chosen.isEmpty())
        return;
    importCaptionFile(chosen.first());
}

void CaptionImportHandler::importCaptionFile(const QString& path)
{
    // A reading still going is replaced: its file is no longer wanted.
    const bool replacing = m_reading->slot.isRunning();
    m_session.progress().startAnalysis(readingLabel());
    m_strip = m_session.progress().analysisRun();
    if (replacing)
        Q_EMIT importFinished();
    m_reading->slot.start(
        [path](JobContext& job) -> CaptionRead {
            // The XML reader below watches the job: how far it got, and whether to stop.
            const ReaderJob reading(&job);
            CaptionReadNotes notes;
            auto read = CaptionFileReader::read(path, nullptr, &notes);
            job.setProgress(1.0f);
            return {std::move(read), std::move(notes)};
        },
        [this, path](const CaptionRead& result) {
            m_session.progress().endAnalysis(m_strip);
            if (!result.first)
                m_session.showStatus(result.first.error().description(), WorkspaceActionTone::blocked);
            else
                apply(path, *result.first, result.second);
            Q_EMIT importFinished();
        });
}

void CaptionImportHandler::apply(const QString& path, const QList<CaptionCue>& cues, const CaptionReadNotes& notes)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before) {
        m_session.showStatus(QStringLiteral("Could not read caption file."), WorkspaceActionTone::blocked);
        return;
    }
    const QString notesText = notes.text();
    const QString skippedNote = notesText.isEmpty() ? QString() : u' ' + notesText;
    if (cues.isEmpty()) {
        m_session.showStatus(notes.refusalText() + skippedNote, WorkspaceActionTone::blocked);
        return;
    }
    QList<qsizetype> refused;
    const QList<Clip> clips = CaptionClipLayout::clips(cues, before->frameRate, before->connectedClips, &refused);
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
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Import %1 Captions").arg(n), *before,
                                                            std::move(after), false));
    QString message = QStringLiteral("Imported %1 caption%2 from %3.")
                          .arg(n)
                          .arg(n == 1 ? QString() : QStringLiteral("s"), QFileInfo(path).fileName());
    if (!refused.isEmpty())
        message += QStringLiteral(" Not imported: ") + refusalText(refused);
    message += skippedNote;
    m_session.showStatus(message,
                         refused.isEmpty() && notesText.isEmpty() ? WorkspaceActionTone::success
                                                                  : WorkspaceActionTone::warning);
}

} // namespace oryn
