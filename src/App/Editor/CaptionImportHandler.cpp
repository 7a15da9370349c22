#include "App/Editor/CaptionImportHandler.h"

#include "App/Editor/EditorFileDialogs.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/CaptionFileReader.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Export/InterchangeTime.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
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

CaptionImportHandler::CaptionImportHandler(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

void CaptionImportHandler::importCaptionFile()
{
    EditorFileDialogs::OpenRequest request;
    request.title = QStringLiteral("Import Captions");
    request.nameFilters = {QStringLiteral("Caption files (*.srt *.vtt *.scc)"), QStringLiteral("Text files (*.txt)"),
                           QStringLiteral("All files (*)")};
    const QStringList chosen = m_session.fileDialogs().chooseFilesToOpen(request);
    if (chosen.isEmpty())
        return;
    importCaptionFile(chosen.first());
}

void CaptionImportHandler::importCaptionFile(const QString& path)
{
    using Result = std::expected<QList<CaptionCue>, CaptionFileError>;
    auto job = m_session.jobs().start([path](JobContext&) -> Result { return CaptionFileReader::read(path); });
    QPointer<CaptionImportHandler> self(this);
    job.future().then(mainThreadContext(), [self, path](const Result& result) {
        if (!self)
            return;
        if (!result)
            self->m_session.showStatus(result.error().description(), WorkspaceActionTone::blocked);
        else
            self->apply(path, *result);
        Q_EMIT self->importFinished();
    });
}

QList<Clip> CaptionImportHandler::captionClips(const QList<CaptionCue>& cues, double frameRate,
                                               const QList<Clip>& connected, QList<qsizetype>* refusedLines)
{
    const double rate = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 30.0;
    // What each caption lane already holds, as start -> end; no two overlap.
    std::vector<std::map<qint64, qint64>> lanes(kMaxCaptionLanes);
    const auto overlaps = [](const std::map<qint64, qint64>& lane, qint64 start, qint64 end) {
        auto next = lane.lower_bound(end);
        return next != lane.begin() && std::prev(next)->second > start;
    };
    for (const Clip& clip : connected) {
        const qint64 lane = clip.layerIndex - kCaptionLane;
        if (lane >= 0 && lane < kMaxCaptionLanes && clip.durationFrames > 0
            && !overlaps(lanes[size_t(lane)], clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames))
            lanes[size_t(lane)][clip.timelineStartFrame] = clip.timelineStartFrame + clip.durationFrames;
    }
    QList<Clip> clips;
    for (const CaptionCue& cue : cues) {
        // Within a timeline's bounds, so no start, length or end overflows later.
        const auto start = truncatedInt64(rate * cue.start);
        const auto length = truncatedInt64(rate * (cue.end - cue.start));
        const auto end = start && length ? checkedAdd(*start, std::max<qint64>(1, *length)) : std::nullopt;
        if (!start || !length || !end || *start < 0 || *end > kMaxInterchangeFrames) {
            if (refusedLines)
                refusedLines->append(cue.line);
            continue;
        }
        if (!(cue.start < cue.end))
            continue;
        Clip clip;
        clip.id = newUuidString();
        clip.type = NLEClipType::title;
        clip.name = cue.text;
        clip.editDetails().titleText = cue.text;
        clip.timelineStartFrame = *start;
        clip.durationFrames = std::max<qint64>(1, *length);
        clip.sourceInFrame = 0;
        clip.sourceOutFrame = clip.durationFrames;
        qint64 lane = 0;
        while (lane + 1 < kMaxCaptionLanes && overlaps(lanes[size_t(lane)], *start, *start + clip.durationFrames))
            ++lane;
        if (!overlaps(lanes[size_t(lane)], *start, *start + clip.durationFrames))
            lanes[size_t(lane)][*start] = *start + clip.durationFrames;
        clip.layerIndex = kCaptionLane + lane;
        clip.connectionFrame = *start;
        clip.editDetails().semanticRole = QStringLiteral("caption");
        clip.editDetails().audio = AudioSettings::neutral();
        clips.append(std::move(clip));
    }
    return clips;
}

void CaptionImportHandler::apply(const QString& path, const QList<CaptionCue>& cues)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before) {
        m_session.showStatus(QStringLiteral("Could not read caption file."), WorkspaceActionTone::blocked);
        return;
    }
    if (cues.isEmpty()) {
        m_session.showStatus(QStringLiteral("No caption entries found in file."), WorkspaceActionTone::blocked);
        return;
    }
    QList<qsizetype> refused;
    const QList<Clip> clips = captionClips(cues, before->frameRate, before->connectedClips, &refused);
    if (clips.isEmpty()) {
        m_session.showStatus(refused.isEmpty() ? QStringLiteral("No caption entries found in file.")
                                               : QStringLiteral("No captions imported: ") + refusalText(refused),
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
    m_session.showStatus(message, refused.isEmpty() ? WorkspaceActionTone::success : WorkspaceActionTone::warning);
}

} // namespace oryn
