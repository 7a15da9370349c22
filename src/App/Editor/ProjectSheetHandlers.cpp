#include "App/Editor/ProjectSheetHandlers.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/ProjectBackupTriggers.h"
#include "App/Editor/ProjectVersionArchive.h"
#include "Core/Engine/BeatFramesCommand.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/UndoStepTimes.h"
#include "Platform/Audio/AudioInput.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Media/AudioFileWriter.h"
#include "Platform/Media/WavTakeWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include <cmath>

namespace oryn {

QList<ProjectPropertiesSheetValues::RateChoice> ProjectPropertiesSheetValues::rateChoices()
{
    return {{QStringLiteral("23.976 fps"), 23.976}, {QStringLiteral("24 fps"), 24}, {QStringLiteral("25 fps"), 25},
            {QStringLiteral("29.97 fps"), 29.97},   {QStringLiteral("30 fps"), 30}, {QStringLiteral("50 fps"), 50},
            {QStringLiteral("59.94 fps"), 59.94},   {QStringLiteral("60 fps"), 60}};
}

QList<ProjectPropertiesSheetValues::SizeChoice> ProjectPropertiesSheetValues::sizeChoices()
{
    return {{QString::fromUtf8("720p HD (1280×720)"), 1280, 720},
            {QString::fromUtf8("1080p HD (1920×1080)"), 1920, 1080},
            {QString::fromUtf8("2K (2048×1080)"), 2048, 1080},
            {QString::fromUtf8("4K UHD (3840×2160)"), 3840, 2160},
            {QString::fromUtf8("4K DCI (4096×2160)"), 4096, 2160},
            {QString::fromUtf8("6K (6144×3456)"), 6144, 3456},
            {QStringLiteral("Custom"), 0, 0}};
}

QStringList ProjectPropertiesSheetValues::colorSpaceChoices()
{
    return {QStringLiteral("Rec. 709"), QStringLiteral("Rec. 2020"), QStringLiteral("P3-D65"),
            QStringLiteral("P3-DCI"),   QStringLiteral("sRGB"),      QStringLiteral("Wide Gamut HDR")};
}

QString ProjectPropertiesSheetValues::colorSpaceChoiceFor(const QString& stored)
{
    const auto key = [](const QString& name) {
        QString k;
        for (const QChar c : name)
            if (c.isLetterOrNumber())
                k += c.toLower();
        return k;
    };
    const QString wanted = key(stored);
    if (wanted.isEmpty())
        return QStringLiteral("Rec. 709");
    if (wanted == QLatin1String("displayp3"))
        return QStringLiteral("P3-D65");
    for (const QString& choice : colorSpaceChoices())
        if (key(choice) == wanted)
            return choice;
    return stored;
}

ProjectSheetHandlers::ProjectSheetHandlers(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    connect(&m_session, &EditorSession::projectOpened, this, &ProjectSheetHandlers::recoverAbandonedTakes);
    ProjectBackupTriggers::connect(m_session, this);
    ProjectVersionArchive::install();
    // Clip History shows when each step was made, also for steps made before it opens.
    UndoStepTimes::of(m_session.store());
}

ProjectSheetHandlers::~ProjectSheetHandlers() = default;

ProjectPropertiesSheetValues ProjectSheetHandlers::projectPropertiesValues() const
{
    const EditorStore& store = m_session.store();
    const auto& project = store.project();
    const std::optional<Timeline> timeline = store.currentTimeline();
    ProjectPropertiesSheetValues v;
    v.timelineName = timeline ? timeline->name : project ? project->name : QStringLiteral("Untitled");
    v.frameRate = timeline ? timeline->frameRate : project ? project->frameRate : 30.0;
    if (project) {
        v.width = project->width;
        v.height = project->height;
    }
    v.colorSpace = ProjectPropertiesSheetValues::colorSpaceChoiceFor(project ? project->colorSpace : QString());
    v.currentBPM = timeline ? timeline->bpm : std::nullopt;
    if (v.currentBPM && std::isfinite(*v.currentBPM))
        v.tempoText = QString::asprintf("%.1f", *v.currentBPM);
    return v;
}

void ProjectSheetHandlers::handleProjectPropertiesApply(double fps, qint64 width, qint64 height,
                                                        const QString& colorSpace)
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showProjectProperties = false; });
    EditorStore& store = m_session.store();
    const auto& project = store.project();
    // Typed values that are not usable rates or sizes change nothing.
    if (!project || !std::isfinite(fps) || fps <= 0 || fps > 1000 || width <= 0 || height <= 0 || width > 32768
        || height > 32768)
        return;
    if (project->frameRate == fps && project->width == width && project->height == height
        && project->colorSpace == colorSpace)
        return;
    const std::optional<QString> selected = store.selectedTimelineID();
    store.commitProjectChange([&](Project& p) {
        p.frameRate = fps;
        p.width = width;
        p.height = height;
        p.colorSpace = colorSpace;
        for (Timeline& t : p.timelines) {
            if (selected && t.id == *selected) {
                t.frameRate = fps;
                break;
            }
        }
    });
    m_session.showStatus(
        QString::fromUtf8("Project updated: %1fps, %2×%3.").arg(qint64(std::floor(fps))).arg(width).arg(height),
        WorkspaceActionTone::success);
}

void ProjectSheetHandlers::applyProjectProperties(double fps, qint64 width, qint64 height, const QString& colorSpace,
                                                  std::optional<double> bpm)
{
    handleProjectPropertiesApply(fps, width, height, colorSpace);
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    after.bpm = bpm && std::isfinite(*bpm) && *bpm > 0 ? bpm : std::nullopt;
    // Without a tempo the placed beats go too, in the same undo step.
    if (after.bpm || store.beatMarkerFrames().isEmpty())
        store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Set BPM"), *before, after, false));
    else
        store.execute(std::make_shared<BeatFramesCommand>(QStringLiteral("Set BPM"), *before, after,
                                                          BeatFramesChange::replacing({})));
}

QString ProjectSheetHandlers::noMicrophoneMessage()
{
    return QStringLiteral("No microphone is available to record a voice-over.");
}

namespace {

constexpr QStringView kTakePrefix = u"Voiceover ";

// The user's "Voiceovers" folder stands in for a project without a package.
QString takeFolderOrSupport(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    auto support = StandardLocations::applicationSupport(u"Voiceovers");
    return support ? *support : QDir::tempPath();
}

QString takeStem()
{
    return kTakePrefix.toString() + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss");
}

} // namespace

bool ProjectSheetHandlers::startVoiceoverRecording()
{
    if (m_input)
        return true;
    m_take.clear();
    QPointer<ProjectSheetHandlers> self(this);
    m_input = AudioInput::openDefault(kRecordingRate, 1, [self](const float* samples, qint64 frames) {
        if (self)
            self->appendRecordedSamples(samples, frames);
    });
    if (!m_input || !m_input->start()) {
        m_input.reset();
        m_session.showStatus(noMicrophoneMessage(), WorkspaceActionTone::blocked);
        return false;
    }
    return true;
}

void ProjectSheetHandlers::appendRecordedSamples(const float* samples, qint64 frames)
{
    if (!m_takeFile && !m_takeFileFailed && frames > 0) {
        auto started = WavTakeWriter::start(takeFolderOrSupport(takeFolder()), takeStem(), kRecordingRate, 1);
        if (started)
            m_takeFile = std::move(*started);
        else
            m_takeFileFailed = true;
    }
    if (m_takeFile && !m_takeFile->append(samples, frames))
        m_takeFileFailed = true;
    m_take.reserve(m_take.size() + frames);
    for (qint64 i = 0; i < frames; ++i)
        m_take.append(std::clamp(samples[i], -1.0f, 1.0f));
}

double ProjectSheetHandlers::recordedSeconds() const
{
    return double(m_take.size()) / kRecordingRate;
}

void ProjectSheetHandlers::cancelVoiceover()
{
    discardVoiceoverTake();
    m_session.updateWindowState([](EditorWindowState& w) { w.showVoiceoverSheet = false; });
}

void ProjectSheetHandlers::discardVoiceoverTake()
{
    m_input.reset();
    m_take.clear();
    if (m_takeFile)
        m_takeFile->discard();
    m_takeFile.reset();
    m_takeFileFailed = false;
}

double ProjectSheetHandlers::inputLevel() const
{
    const qsizetype window = kRecordingRate / 10;
    float peak = 0;
    for (qsizetype i = std::max<qsizetype>(0, m_take.size() - window); i < m_take.size(); ++i)
        peak = std::max(peak, std::abs(m_take[i]));
    return double(peak);
}

QString ProjectSheetHandlers::takeFolder() const
{
    if (!m_session.projectFilePath().isEmpty())
        return QDir(m_session.projectFilePath()).filePath(QStringLiteral("media"));
    return {};
}

namespace {

// A new file name for a take in `folder` (the user's "Voiceovers" folder when
// empty); creates the folder. Runs off the GUI thread.
QString newTakePath(QString folder)
{
    folder = takeFolderOrSupport(folder);
    QDir().mkpath(folder);
    const QString stem = takeStem();
    QString path = QDir(folder).filePath(stem + u".wav");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 %2.wav").arg(stem).arg(n));
    return path;
}

} // namespace

void ProjectSheetHandlers::finishVoiceoverRecording()
{
    m_input.reset();
    m_session.updateWindowState([](EditorWindowState& w) { w.showVoiceoverSheet = false; });
    const double seconds = recordedSeconds();
    if (m_take.isEmpty())
        return;
    InterleavedAudio audio;
    audio.sampleRate = kRecordingRate;
    audio.channels = 1;
    audio.samples = std::exchange(m_take, {});
    std::shared_ptr<WavTakeWriter> takeFile = std::exchange(m_takeFile, {});
    // A take whose file could not be written completely stays on disk as far as
    // it got; the copy in memory is written afresh under a new name.
    if (std::exchange(m_takeFileFailed, false))
        takeFile.reset();
    // A long take is many megabytes: it is finished (or written) on a worker, and
    // its clip is placed once the file is there.
    auto job = m_session.jobs().start(
        [audio = std::move(audio), folder = takeFolder(), takeFile](JobContext&) -> std::expected<QString, QString> {
            if (takeFile)
                if (auto finished = takeFile->finish())
                    return finished;
            const QString path = newTakePath(folder);
            if (auto written = AudioFileWriter::write(audio, path, AudioFileWriter::Kind::wav); !written)
                return std::unexpected(written.error());
            return path;
        });
    FutureThen::on(job.future(), mainThreadContext(),
                   [this, self = QPointer(this), seconds](const std::expected<QString, QString>& path) {
                       if (!self)
                           return;
                       if (path)
                           insertVoiceoverClip(seconds, *path);
                       else
                           m_session.showStatus(QStringLiteral("The voice-over could not be saved: ") + path.error(),
                                                WorkspaceActionTone::warning);
                       Q_EMIT voiceoverSaved();
                   });
}

void ProjectSheetHandlers::recoverAbandonedTakes()
{
    // Only the session's own folders: the package's media folder and, without a
    // package, the user's "Voiceovers" folder.
    auto job = m_session.jobs().start([folder = takeFolderOrSupport(takeFolder())](JobContext&) {
        // The recorder panel's takes are named "oryn_vo_…".
        return WavTakeWriter::recoverAbandoned(folder, kTakePrefix)
            + WavTakeWriter::recoverAbandoned(folder, u"oryn_vo_");
    });
    FutureThen::on(job.future(), mainThreadContext(), [self = QPointer(this)](const QStringList& kept) {
        if (!self || kept.isEmpty())
            return;
        const QString where = QDir::toNativeSeparators(kept.first());
        self->m_session.showStatus(
            kept.size() == 1
                ? QStringLiteral("A voice-over take cut off when the editor stopped was kept: %1").arg(where)
                : QStringLiteral("%1 voice-over takes cut off when the editor stopped were kept, such as %2")
                      .arg(kept.size())
                      .arg(where),
            WorkspaceActionTone::warning);
    });
}

void ProjectSheetHandlers::insertVoiceoverClip(double durationSecs, const std::optional<QString>& recordingPath)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before || !std::isfinite(durationSecs))
        return;
    const double rate = std::max(before->frameRate, 1.0);
    const double frames = std::floor(durationSecs * rate);
    if (!(frames >= 1) || frames > 1e12)
        return;
    const qint64 length = qint64(frames);
    qint64 lowest = 0;
    bool anyAudio = false;
    for (const Clip& c : before->connectedClips) {
        if (c.type != NLEClipType::audio)
            continue;
        lowest = anyAudio ? std::min(lowest, c.layerIndex) : c.layerIndex;
        anyAudio = true;
    }
    Clip clip;
    clip.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    clip.type = NLEClipType::audio;
    clip.name = QStringLiteral("Voiceover");
    clip.timelineStartFrame = store.playheadFrame();
    clip.durationFrames = length;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = length;
    clip.layerIndex = std::min<qint64>((anyAudio ? lowest : 0) - 1, -1);
    clip.editDetails().semanticRole = QStringLiteral("dialogue");
    if (recordingPath) {
        MediaAsset asset;
        asset.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        asset.filePath = *recordingPath;
        asset.name = QFileInfo(*recordingPath).fileName();
        asset.type = NLEMediaAssetType::audio;
        asset.frameRate = rate;
        asset.durationFrames = length;
        asset.hasAudio = true;
        asset.audioChannels = 1;
        store.commitProjectChange([&](Project& p) { p.mediaAssets.append(asset); });
        clip.assetId = asset.id;
    }
    Timeline after = *before;
    after.connectedClips.append(clip);
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Insert Voiceover"), *before, after, false));
    store.setSelectedClipIDs({clip.id});
    m_session.showStatus(QStringLiteral("Voiceover clip added (%1 s).").arg(QString::asprintf("%.1f", durationSecs)),
                         WorkspaceActionTone::success);
}

} // namespace oryn
