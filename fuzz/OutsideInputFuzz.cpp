// Feeds arbitrary bytes to the readers of what comes from outside that have no
// target of their own; the first byte picks the reader:
//   0  caption burn-in: the bytes read as a caption file (the second byte picks
//      the format), laid out as caption import lays them, and each cue drawn by
//      the text-layer renderer on a small picture
//   1  the plugin manifest, installed from a bundle folder holding it
//   2  the render queue's journal, read back at start (its recovery of
//      interrupted runs) and then read again from what it wrote
//   3  the reply bodies of the outside services: analysis, media generation,
//      channel reference, account, review, publishing and the language model
// Besides the sanitizers' findings it checks what each reader promises.

#include "AI/AIAnalysisResponse.h"
#include "AI/Agent/ParsedNLCommand.h"
#include "App/PluginSDK/PluginRegistry.h"
#include "Core/CreatorStyle/RemoteStyleDNA.h"
#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Models/MediaGeneration/CuratedTrackInfo.h"
#include "Core/Models/MediaGeneration/MediaGenHealth.h"
#include "Core/Models/MediaGeneration/MediaJobResponse.h"
#include "Core/Models/Publish/PublishAnalytics.h"
#include "Core/Models/Publish/PublishResult.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Services/AccountWireFormat.h"
#include "Core/Services/BackendClient.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Services/Review/ReviewClient.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/SubtitleRenderer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace {

using namespace oryn;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// One folder for the whole run, emptied after each input; relative paths an
// input names (a journal's output paths) resolve inside it too.
std::unique_ptr<QTemporaryDir> workFolder;

QString freshFolder(const QString& name)
{
    QDir folder(workFolder->filePath(name));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    return folder.path();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void burnIn(const QByteArray& bytes, std::uint8_t choice)
{
    const std::span<const CaptionFileFormat> formats = CaptionFileFormats::all();
    const auto cues = CaptionFileReader::parse(bytes, CaptionFileFormats::suffixOf(formats[choice % formats.size()]));
    if (!cues)
        return;
    // The title clips caption import makes of them, drawn as their text and times.
    constexpr double kRate = 25;
    QList<SubtitleCue> subtitles;
    for (const Clip& clip : CaptionClipLayout::clips(*cues, kRate)) {
        check(clip.durationFrames > 0);
        SubtitleCue cue;
        cue.text = clip.details().titleText.value_or(clip.name);
        cue.startMs = qint64(std::llround(double(clip.timelineStartFrame) * 1000 / kRate));
        cue.endMs = qint64(std::llround(double(clip.timelineStartFrame + clip.durationFrames) * 1000 / kRate));
        // The looks burn-in offers besides the plain one: boxed, outlined, animated.
        cue.look.box = (choice & 0x10) != 0;
        cue.look.outlineWidth = (choice & 0x20) ? 3 : 0;
        cue.look.animation = (choice & 0x40) ? SubtitleLook::Animation::typewriter : SubtitleLook::Animation::none;
        cue.look.allCaps = (choice & 0x80) != 0;
        subtitles.append(std::move(cue));
    }
    // Each cue at its entrance and again within it (drawn from the kept picture),
    // a few of them: libass lays out the same way for every one.
    QList<qint64> times;
    for (qsizetype i = 0; i < subtitles.size() && i < 4; ++i)
        times << subtitles[i].startMs << (subtitles[i].startMs + subtitles[i].endMs) / 2;
    const SubtitleRenderer renderer(std::move(subtitles));
    for (const qint64 ms : times) {
        const QImage picture = renderer.render(QSize(96, 54), ms);
        check(picture.size() == QSize(96, 54));
    }
}

void pluginManifest(const QByteArray& bytes)
{
    const QString bundle = freshFolder(QStringLiteral("bundle"));
    if (!writeFile(bundle + QStringLiteral("/manifest.json"), bytes))
        return;
    PluginRegistry registry;
    const qsizetype before = registry.plugins().size();
    const auto installed = registry.install(bundle);
    if (!installed) {
        check(!installed.error().description().isEmpty());
        check(registry.plugins().size() == before);
        return;
    }
    check(registry.plugins().size() == before + 1);
    const PluginManifest& manifest = registry.plugins().constLast();
    check(manifest.bundlePath == QDir(bundle).absolutePath());
    const PluginSandbox* sandbox = registry.sandbox(manifest.id);
    check(sandbox != nullptr);
    // A bundle from disk is held to the sandboxed grant, whatever it asks for.
    for (const PluginPermission permission : sandbox->grantedPermissions())
        check(permission == PluginPermission::readMedia || permission == PluginPermission::notifications);
    check(!registry.install(bundle));
}

void renderQueueJournal(const QByteArray& bytes)
{
    static JobRegistry jobs(1);
    const QString folder = freshFolder(QStringLiteral("queue"));
    if (!writeFile(folder + QStringLiteral("/RenderQueue.json"), bytes))
        return;
    const auto now = [] { return qint64(1'700'000'000'000); };
    QList<RenderQueueJob> read;
    {
        const RenderQueue queue(folder, jobs, now);
        check(!queue.isReadOnly());
        read = queue.jobs();
        QSet<QString> ids;
        qsizetype finished = 0;
        for (const RenderQueueJob& job : read) {
            check(!ids.contains(job.id));
            ids.insert(job.id);
            // Nothing runs before start(): an interrupted run is queued again.
            check(job.state != RenderJobState::running);
            check(std::isfinite(job.progress));
            finished += isFinishedRenderJobState(job.state) ? 1 : 0;
        }
        check(finished <= RenderQueue::kMaxHistory);
    }
    // What the queue wrote back reads as it was, whole and without a complaint.
    const RenderQueue again(folder, jobs, now);
    check(again.loadMessage().isEmpty());
    check(again.jobs() == read);
}

template <class T>
void replyOf(const QByteArray& body)
{
    (void)decodeValue<T>(body);
}

void serviceReplies(const QByteArray& body)
{
    replyOf<AIAnalysisResponse>(body);
    replyOf<MediaJobResponse>(body);
    replyOf<MediaGenHealth>(body);
    replyOf<QList<CuratedTrackInfo>>(body);
    replyOf<RemoteStyleDNA>(body);
    replyOf<PublishResult>(body);
    replyOf<PublishAnalytics>(body);
    for (const qint64 status : {200, 401, 500, -1}) {
        // An undecodable body is a decoding fault within 2xx, the server's outside it.
        const auto auth = BackendClient::classify<RemoteAuthResponse>(status, body);
        const auto expected =
            status >= 200 && status <= 299 ? BackendError::Kind::decoding : BackendError::Kind::server;
        check(auth || auth.error().kind == expected);
        (void)BackendClient::classify<RemoteRefreshResponse>(status, body);
    }
    if (const auto tree = parseJson(body)) {
        if (const auto comment = ReviewClient::readComment(*tree); !comment)
            check(!comment.error().isEmpty());
        if (tree->is_object())
            if (const auto it = tree->find("comments"); it != tree->end() && it->is_array())
                for (const Json& entry : *it)
                    (void)ReviewClient::readComment(entry);
    }
    // A reading that is not faulted has a confidence from 0 to 1.
    for (const auto& command : {ParsedNLCommand::fromCompletion(body), ParsedNLCommand::fromReply(body)})
        if (command && !command->replyFault)
            check(command->confidence >= 0 && command->confidence <= 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("oryn.*=false"));
    workFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/oryn-fuzz-outside-XXXXXX"));
    QDir::setCurrent(workFolder->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    switch (data[0] % 4) {
    case 0: burnIn(bytes, data[1]); break;
    case 1: pluginManifest(bytes); break;
    case 2: renderQueueJournal(bytes); break;
    default: serviceReplies(bytes); break;
    }
    return 0;
}
