/*
 * Turns what the project properties and voice-over sheets collect into store changes and status
 * messages. Rate, size and colour space are written straight into the project, while the tempo and
 * the voice-over clip go through store commands. A take passes from startVoiceoverRecording to
 * finishVoiceoverRecording, which queues its length in m_pendingSeconds and stops the engine; the
 * engine's takeFinished then takes the oldest length and has the clip placed. The engine is built
 * on demand and is replaced only while it neither records nor encodes.
 */
#include "App/Editor/ProjectSheetHandlers.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/ProjectBackupTriggers.h"
#include "App/Editor/ProjectVersionArchive.h"
#include "Core/Engine/Timeline/BeatFramesCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/UndoStepTimes.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Media/WavTakeWriter.h"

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
    // The 0 × 0 of "Custom" is no usable size: handleProjectPropertiesApply rejects it, so typed
    // numbers have to take its place.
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
    // Reduces a name to its letters and digits in lower case, so "Rec.709" and "Rec. 709" both
    // become "rec709" and compare equal.
    const auto key = [](const QString& name) {
        QString k;
        for (const QChar c : name)
            if (c.isLetterOrNumber())
                k += c.toLower();
        return k;
    };
    const QString wanted = key(stored);
    // An empty name, or one of punctuation alone, counts as Rec. 709; projectPropertiesValues
    // relies on this when there is no project.
    if (wanted.isEmpty())
        return QStringLiteral("Rec. 709");
    // "Display P3" shares no key with a listed choice ("P3-D65" gives "p3d65"), so the loop below
    // would miss it.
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
    // The folder that takes are written to depends on the open project, so recovery runs at each
    // opening and not once here.
    connect(&m_session, &EditorSession::projectOpened, this, &ProjectSheetHandlers::recoverAbandonedTakes);
    ProjectBackupTriggers::connect(m_session, this);
    ProjectVersionArchive::install();
    // Clip History shows when each step was made, also for steps made before it opens.
    UndoStepTimes::of(m_session.store());
}

// Without pending lengths the takeFinished handler returns at once: it places no clip and reports
// nothing.
ProjectSheetHandlers::~ProjectSheetHandlers()
{
    // A take still running when the editor goes away is kept, closed and named.
    m_pendingSeconds.clear();
}

ProjectPropertiesSheetValues ProjectSheetHandlers::projectPropertiesValues() const
{
    const EditorStore& store = m_session.store();
    const auto& project = store.project();
    const std::optional<Timeline> timeline = store.currentTimeline();
    ProjectPropertiesSheetValues v;
    // The current timeline's name and rate win over the project's, because the two can differ:
    // applying the sheet changes the rate of the selected timeline only.
    v.timelineName = timeline ? timeline->name : project ? project->name : QStringLiteral("Untitled");
    v.frameRate = timeline ? timeline->frameRate : project ? project->frameRate : 30.0;
    // Size exists only on the project; without one the 1920 × 1080 defaults of the struct stand.
    if (project) {
        v.width = project->width;
        v.height = project->height;
    }
    v.colorSpace = ProjectPropertiesSheetValues::colorSpaceChoiceFor(project ? project->colorSpace : QString());
    v.currentBPM = timeline ? timeline->bpm : std::nullopt;
    // A tempo of 120 is shown as "120.0"; a stored value that is not finite leaves the text empty
    // instead of showing "nan" or "inf".
    if (v.currentBPM && std::isfinite(*v.currentBPM))
        v.tempoText = QString::asprintf("%.1f", *v.currentBPM);
    return v;
}

void ProjectSheetHandlers::handleProjectPropertiesApply(double fps, qint64 width, qint64 height,
                                                        const QString& colorSpace)
{
    // The sheet closes before the values are checked, so it also goes away when they are rejected
    // or unchanged.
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
    // The selection is copied before the change starts, so the lambda works on the project it is
    // given without asking the store.
    const std::optional<QString> selected = store.selectedTimelineID();
    // Project and selected timeline change in one commit, so no listener sees the new rate on one
    // and the old rate on the other. Other timelines keep their rates.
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
    // The rate is rounded down to whole frames for the message: 29.97 reads "29fps".
    m_session.showStatus(
        QString::fromUtf8("Project updated: %1fps, %2×%3.").arg(qint64(std::floor(fps))).arg(width).arg(height),
        WorkspaceActionTone::success);
}

void ProjectSheetHandlers::applyProjectProperties(double fps, qint64 width, qint64 height, const QString& colorSpace,
                                                  std::optional<double> bpm)
{
    handleProjectPropertiesApply(fps, width, height, colorSpace);
    EditorStore& store = m_session.store();
    // Read after the properties are written, so this snapshot already has the new frame rate.
    // Taken earlier, it would bring the old rate back when "Set BPM" is applied or undone.
    const std::optional<Timeline> before = store.currentTimeline();
    // Without a current timeline the properties are still applied, but the tempo has nowhere to go
    // and is dropped.
    if (!before)
        return;
    Timeline after = *before;
    // Zero, negative and non-finite tempos all mean "no tempo", which is what decides below
    // whether the beat markers are cleared.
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

// Used both to name new takes and to find cut-off ones, so the two stay in step; takes left under
// an earlier prefix would no longer be searched for if this changed.
constexpr QStringView kTakePrefix = u"Voiceover ";

// The user's "Voiceovers" folder stands in for a project without a package.
QString takeFolderOrSupport(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    // When there is no application-support folder to be had, takes go to the system's temporary
    // folder.
    auto support = StandardLocations::applicationSupport(u"Voiceovers");
    return support ? *support : QDir::tempPath();
}

} // namespace

// The engine is given its inputs when it is built, so an idle one is dropped here and the next use
// builds it with the new ones. A busy engine keeps the old inputs until it is replaced.
void ProjectSheetHandlers::useVoiceoverInputs(QList<AudioInput::Device> inputs,
                                              VoiceoverRecordingEngine::InputOpener opener)
{
    m_inputs = std::move(inputs);
    m_opener = std::move(opener);
    if (m_engine && !m_engine->isRecording() && !m_engine->isEncoding())
        m_engine.reset();
}

// Builds the engine on first use, and again when the folder has changed while it was idle. A
// returned reference must therefore not be kept across later calls, nor across useVoiceoverInputs.
VoiceoverRecordingEngine& ProjectSheetHandlers::voiceoverEngine()
{
    const QString folder = takeFolderOrSupport(takeFolder());
    // A take being recorded or saved keeps the engine (and so the folder) it began with.
    if (m_engine && m_engineFolder != folder && !m_engine->isRecording() && !m_engine->isEncoding())
        m_engine.reset();
    if (!m_engine) {
        // Remembered to compare with on the next call; a differing folder is what tells that the
        // project or its write access changed.
        m_engineFolder = folder;
        m_engine = std::make_unique<VoiceoverRecordingEngine>(folder, m_session.jobs(), m_session.scheduler(), m_inputs,
                                                              m_opener);
        m_engine->keepTakesAsWav(kTakePrefix.toString());
        m_engine->setCountdownEnabled(false);
        connect(m_engine.get(), &VoiceoverRecordingEngine::takeFinished, this, [this](const QString& path) {
            // Only finishVoiceoverRecording queues a length, so with none waiting this take was
            // not ended through the sheet's stop and gets no clip.
            if (m_pendingSeconds.isEmpty())
                return;
            // Lengths are matched to files by order alone: the first take stopped has to be the
            // first one finished. The length is removed on failure too, or the next take would get
            // it.
            const double seconds = m_pendingSeconds.takeFirst();
            if (!path.isEmpty())
                insertVoiceoverClip(seconds, path);
            else
                m_session.showStatus(QStringLiteral("The voice-over could not be saved: ") + m_engine->errorMessage(),
                                     WorkspaceActionTone::warning);
            Q_EMIT voiceoverSaved();
        });
        // A take the engine had to stop (a full disk) says so.
        connect(m_engine.get(), &VoiceoverRecordingEngine::changed, this, [this] {
            const QString& error = m_engine->errorMessage();
            // The signal can come without a new error, so the same text is shown once. An error
            // that clears is noted as empty, and the same text can then be shown again.
            if (error == m_shownError)
                return;
            m_shownError = error;
            // An error while the engine cannot record is noted but not shown here;
            // startVoiceoverRecording has its own message for that case.
            if (!error.isEmpty() && m_engine->canRecord())
                m_session.showStatus(error, WorkspaceActionTone::warning);
        });
    }
    return *m_engine;
}

bool ProjectSheetHandlers::canRecordVoiceover()
{
    // Asking may build or replace the engine, which is why this method is not const.
    return voiceoverEngine().canRecord();
}

bool ProjectSheetHandlers::isRecording() const
{
    return m_engine && m_engine->isRecording();
}

bool ProjectSheetHandlers::startVoiceoverRecording()
{
    // A second start during a take counts as success and leaves the running take alone.
    if (isRecording())
        return true;
    VoiceoverRecordingEngine& engine = voiceoverEngine();
    if (!engine.canRecord()) {
        m_session.showStatus(noMicrophoneMessage(), WorkspaceActionTone::blocked);
        return false;
    }
    if (!engine.startRecording(m_session.store().playheadFrame())) {
        m_session.showStatus(engine.errorMessage(), WorkspaceActionTone::blocked);
        return false;
    }
    return true;
}

double ProjectSheetHandlers::recordedSeconds() const
{
    return m_engine ? m_engine->recordingSeconds() : 0.0;
}

void ProjectSheetHandlers::cancelVoiceover()
{
    discardVoiceoverTake();
    m_session.updateWindowState([](EditorWindowState& w) { w.showVoiceoverSheet = false; });
}

void ProjectSheetHandlers::discardVoiceoverTake()
{
    // Only the take being recorded: one already saving goes on to its clip.
    if (isRecording())
        m_engine->discardRecording();
}

double ProjectSheetHandlers::inputLevel() const
{
    // Zero outside a take, whatever level the engine measured last.
    return isRecording() ? double(m_engine->inputLevel()) : 0.0;
}

QString ProjectSheetHandlers::takeFolder() const
{
    // A read-only window records into no package, as a project without one.
    return ProjectWriteGate::writableMediaFolder(m_session.store(), m_session.projectFilePath());
}

void ProjectSheetHandlers::finishVoiceoverRecording()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showVoiceoverSheet = false; });
    // With no take running, the call has only closed the sheet.
    if (!isRecording())
        return;
    // Read before the engine is stopped; the clip's length comes from this number, not from the
    // finished file.
    const double seconds = m_engine->recordingSeconds();
    // Written as a negation so that NaN is caught along with zero. Such a take is dropped without
    // a queued length.
    if (!(seconds > 0)) {
        m_engine->discardRecording();
        return;
    }
    // The file is closed on a worker; its clip is placed once it is there.
    m_pendingSeconds.append(seconds);
    // The length must be queued before this call: a takeFinished that found the list empty would
    // place no clip.
    m_engine->stopRecording();
}

// The folder is worked out in the lambda's capture, on the calling thread, so the worker reads
// neither the session nor the store.
void ProjectSheetHandlers::recoverAbandonedTakes()
{
    // Only the session's own folders: the package's media folder and, without a
    // package, the user's "Voiceovers" folder.
    auto job = m_session.jobs().start([folder = takeFolderOrSupport(takeFolder())](JobContext&) {
        // The recorder panel's takes are named "oryn_vo_…", the ambience panel's room tone "Room Tone …".
        return WavTakeWriter::recoverAbandoned(folder, kTakePrefix)
            + WavTakeWriter::recoverAbandoned(folder, u"oryn_vo_")
            + WavTakeWriter::recoverAbandoned(folder, u"Room Tone ");
    });
    // The result is delivered through the main thread's context, not through this object, so the
    // handlers may be gone by then; the QPointer tells.
    FutureThen::onLater(job.future(), mainThreadContext(), [self = QPointer(this)](const QStringList& kept) {
        if (!self || kept.isEmpty())
            return;
        const QString where = QDir::toNativeSeparators(kept.first());
        self->m_session.showStatus(
            kept.size() == 1
                ? QStringLiteral("A voice-over take cut off when the editor stopped was kept: %1").arg(where)
                : QStringLiteral("%1 cut off when the editor stopped were kept, such as %2")
                      .arg(CountText::of(kept.size(), u"voice-over take"))
                      .arg(where),
            WorkspaceActionTone::warning);
    });
}

void ProjectSheetHandlers::insertVoiceoverClip(double durationSecs, const std::optional<QString>& recordingPath)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    // Without a timeline neither clip nor asset is added; a recorded file is left where it is.
    if (!before || !std::isfinite(durationSecs))
        return;
    // At least 1 fps, so a timeline with a zero or negative rate still yields a usable length.
    const double rate = std::max(before->frameRate, 1.0);
    // A partial last frame is cut: 2.55 s at 30 fps is 76.5 frames and becomes 76.
    const double frames = std::floor(durationSecs * rate);
    // Less than one frame places nothing (0.02 s at 30 fps gives 0). The upper bound keeps the
    // conversion to qint64 within range.
    if (!(frames >= 1) || frames > 1e12)
        return;
    const qint64 length = qint64(frames);
    qint64 lowest = 0;
    bool anyAudio = false;
    for (const Clip& c : before->connectedClips) {
        if (!ClipKind::isAudio(c.type))
            continue;
        // The first audio clip sets the value outright; comparing it with the initial 0 would hide
        // lanes that are all above 0.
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
    // Audio on lanes -1 and -3 puts the clip on -4. With no audio, or audio only on lane 2, it
    // goes on -1, so it is always below lane 0.
    clip.layerIndex = std::min<qint64>((anyAudio ? lowest : 0) - 1, -1);
    clip.editDetails().semanticRole = QStringLiteral("dialogue");
    if (recordingPath) {
        MediaAsset asset;
        asset.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        asset.filePath = *recordingPath;
        asset.name = QFileInfo(*recordingPath).fileName();
        asset.type = NLEMediaAssetType::audio;
        // The asset counts frames at the timeline's rate, so its duration and the clip's source
        // range use the same unit.
        asset.frameRate = rate;
        asset.durationFrames = length;
        asset.hasAudio = true;
        asset.audioChannels = 1;
        // The asset is in the project before the clip that refers to it. It is no part of the undo
        // step below, which holds only the timeline before and after.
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
