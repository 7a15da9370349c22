/*
 * Gathers everything one send needs in a hidden temporary folder and renames that folder into
 * place as the last step. The `write` function drives it: it derives one base name from the
 * project and time, writes the files the target calls for, then claims a free folder name. The
 * functions building names and JSON take their data as arguments and share no state, so they can
 * be called on their own. Until the final rename, an early return leaves the clean-up to
 * QTemporaryDir's destructor.
 */
#include "Export/HandoffBundle.h"

#include "Export/HandoffAudio.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/FileNameBytes.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

// The highest number tried is 1000, which is the " 1000" that kLongestTail has to leave room for.
constexpr int kMaxUniqueTries = 1000;

// Stores the reason and returns false, so a caller can report and fail in a single expression, as
// in `mkdir(...) || fail(...)`.
bool fail(QString& why, const QString& reason)
{
    why = reason;
    return false;
}

// Names made from the project name end at most in this many bytes: the longest
// main file's extension (".compressorjob.json"), longer than the folder's " 1000".
constexpr qsizetype kLongestTail = 19;

/// The reason the file system gave, not a guess: a full disk says so, and so does
/// a name the file system will not take.
bool writeFailed(QString& why, const QString& path, const FileError& error)
{
    return fail(why, u"“%1” cannot be written: %2"_s.arg(QFileInfo(path).fileName(), error.reason));
}

bool writeText(const QString& path, const QByteArray& bytes, QString& why)
{
    if (auto written = AtomicFile::write(path, bytes); !written)
        return writeFailed(why, path, written.error());
    return true;
}

// The audio manifest is written with sorted keys; the motion project and the encoder job are not.
bool writeJson(const QString& path, const Json& value, bool sorted, QString& why)
{
    const JsonStyle style = sorted ? JsonStyle::prettySorted() : JsonStyle{true, false, true};
    if (auto written = AtomicFile::writeJson(path, value, style); !written)
        return writeFailed(why, path, written.error());
    return true;
}

// Uses the enum value as an index into the table, so the table must list its cases in the order of
// their values, starting at 0.
QString typeName(NLEClipType type)
{
    return QString::fromUtf8(EnumTraits<NLEClipType>::cases[size_t(type)].raw.data(),
                             qsizetype(EnumTraits<NLEClipType>::cases[size_t(type)].raw.size()));
}

} // namespace

QString HandoffBundle::defaultFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::tempPath();
    return QDir(documents).filePath(u"ORYN Handoffs"_s);
}

// "a/b c" becomes "a-b_c". Removing every leading dot turns ".." into nothing, which gives
// "Untitled", and also keeps the folder from being hidden. The cut to 120 counts characters;
// baseName limits the bytes.
QString HandoffBundle::safeProjectName(const QString& projectName)
{
    QString safe;
    for (const QChar c : projectName) {
        if (c == u'/')
            safe += u'-';
        else if (c == u' ')
            safe += u'_';
        else if (c == u'\\' || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        else
            safe += c;
    }
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.isEmpty() ? u"Untitled"_s : safe.left(120);
}

// Precise to the second, so two sends of one project within the same second get the same name and
// rely on the numbering in `write`.
QString HandoffBundle::timeStamp(const QDateTime& now)
{
    return now.toUTC().toString(Qt::ISODate).replace(u':', u'-');
}

// The stamp is kept whole and the project name gives way. With 255 bytes, a stamp of 21 with its
// underscore and a tail of 19, the project name gets 215.
QString HandoffBundle::baseName(const QString& projectName, const QDateTime& now, qsizetype nameBytes)
{
    const QString stamp = u'_' + timeStamp(now);
    const qsizetype room = nameBytes - QFile::encodeName(stamp).size() - kLongestTail;
    // The floor of 16 bytes keeps part of the project name even where the folder's limit leaves
    // little or no room.
    return FileNameBytes::fitted(safeProjectName(projectName), std::max<qsizetype>(room, 16)) + stamp;
}

// Names the same four targets as the audio branch of `write`; a new audio target has to be added
// in both places.
bool HandoffBundle::isAudioTarget(SendToApp target)
{
    return target == SendToApp::audioDAW || target == SendToApp::audioRestoration
        || target == SendToApp::audioMixSession || target == SendToApp::postProductionDAW;
}

// The default covers the audio, grading and compositing targets, whose main file is the
// interchange document.
QString HandoffBundle::mainExtension(SendToApp target)
{
    switch (target) {
    case SendToApp::motionGraphics: return u".motionjson"_s;
    case SendToApp::encoderWorkflow: return u".compressorjob.json"_s;
    default: return u".orynxml"_s;
    }
}

// Hand-written codec: the receiving application's manifest layout.
Json HandoffBundle::audioManifest(const Timeline& timeline, const QList<HandoffAudioClip>& clips)
{
    Json list = Json::array();
    for (const HandoffAudioClip& c : clips) {
        Json j = Json::object();
        j["id"] = toJson(c.clipId);
        j["name"] = toJson(c.clipName);
        j["role"] = toJson(c.role);
        j["offsetFrames"] = c.offsetFrames;
        j["durationFrames"] = c.durationFrames;
        j["sourceInFrame"] = c.sourceInFrame;
        j["audioFile"] = toJson(u"Audio/"_s + c.fileName);
        j["fileStartSeconds"] = c.fileStartSeconds;
        j["handleBeforeSeconds"] = c.handleBeforeSeconds;
        j["handleAfterSeconds"] = c.handleAfterSeconds;
        j["sampleRate"] = HandoffAudio::kSampleRate;
        j["bitDepth"] = 24;
        list.push_back(std::move(j));
    }
    Json manifest = Json::object();
    manifest["clips"] = std::move(list);
    manifest["frameRate"] = timeline.frameRate;
    manifest["trackCount"] = 1;
    manifest["type"] = "oryn.audio.manifest.v1";
    return manifest;
}

// Hand-written codec: the receiving application's track layout.
Json HandoffBundle::motionTracks(const Timeline& timeline)
{
    Json tracks = Json::array();
    for (const Clip& clip : timeline.primaryStoryline) {
        Json j = Json::object();
        j["id"] = toJson(clip.id);
        j["name"] = toJson(clip.name);
        j["type"] = toJson(typeName(clip.type));
        j["offsetFrames"] = clip.timelineStartFrame;
        j["durationFrames"] = clip.durationFrames;
        tracks.push_back(std::move(j));
    }
    return tracks;
}

// Hand-written codec: the receiving application's project layout.
Json HandoffBundle::motionProject(const QString& projectName, const Timeline& timeline, qint64 width, qint64 height)
{
    Json j = Json::object();
    j["type"] = "oryn.motion.project.v1";
    j["projectName"] = toJson(projectName);
    j["resolution"] = Json{{"w", width}, {"h", height}};
    j["frameRate"] = timeline.frameRate;
    j["tracks"] = motionTracks(timeline);
    return j;
}

// Hand-written codec: the job file is the layout the outside encoder reads (its "type" tag
// and its keys are that tool's), not a record of ours.
Json HandoffBundle::encoderJob(const HandoffBundleRequest& request, const QString& movieName)
{
    Json j = Json::object();
    j["type"] = "oryn.compressor.job.v1";
    j["projectName"] = toJson(request.projectName);
    j["renderQuality"] = toJson(request.renderQuality);
    j["renderBeforeSend"] = request.renderBeforeSend;
    j["clipCount"] = qint64(request.timeline.primaryStoryline.size());
    j["durationFrames"] = request.timeline.durationFrames;
    j["frameRate"] = request.timeline.frameRate;
    if (!movieName.isEmpty())
        j["sourceMovie"] = toJson(movieName);
    return j;
}

// The order matters: folder, render, documents and sound, then the claim of the final name. Errors
// inside the switch are collected in `ok` and `why` and returned after it.
std::expected<QString, QString> HandoffBundle::write(const HandoffBundleRequest& request, JobContext* context)
{
    const auto cancelled = [&] { return context && context->isCancelled(); };
    const auto progress = [&](double p) {
        if (context)
            context->setProgress(float(p));
    };
    if (request.folder.isEmpty() || !QDir().mkpath(request.folder))
        return std::unexpected(u"The hand-off folder “%1” cannot be made."_s.arg(request.folder));
    // Built beside its final place, so the move into place is one rename.
    QTemporaryDir building(QDir(request.folder).filePath(u".handoff-XXXXXX"_s));
    if (!building.isValid())
        return std::unexpected(u"The hand-off folder “%1” cannot be written to."_s.arg(request.folder));
    // Worked out once and used for the folder, the main file, the manifest and the movie, so they
    // all carry the same name and time.
    const QString base = baseName(request.projectName, request.now, FileNameBytes::maxIn(request.folder));
    const QDir dir(building.path());
    const QString main = dir.filePath(base + mainExtension(request.target));
    QString why;
    QString movieName;
    if (!request.renderedMovie.isEmpty()) {
        movieName = base + u'.' + QFileInfo(request.renderedMovie).suffix();
        // Moves the render and does not copy it, so after this the request's path no longer holds
        // the file.
        if (!QFile::rename(request.renderedMovie, dir.filePath(movieName)))
            return std::unexpected(u"The render could not be moved into the hand-off."_s);
    }

    bool ok = true;
    switch (request.target) {
    case SendToApp::motionGraphics:
        ok = writeJson(main,
                       motionProject(request.projectName, request.timeline, request.frameWidth, request.frameHeight),
                       false, why);
        break;
    case SendToApp::encoderWorkflow: ok = writeJson(main, encoderJob(request, movieName), false, why); break;
    case SendToApp::colorAndGrading:
    case SendToApp::vfxCompositor: ok = writeText(main, request.xml.toUtf8(), why); break;
    case SendToApp::audioDAW:
    case SendToApp::audioRestoration:
    case SendToApp::audioMixSession:
    case SendToApp::postProductionDAW: {
        ok = writeText(main, request.xml.toUtf8(), why);
        QList<HandoffAudioClip> clips;
        int index = 0;
        // The loop copies each clip because `measure` changes it. The index advances only for
        // clips that are accepted, so the WAV numbers run 001, 002, 003 without gaps even when a
        // source has no readable sound.
        for (HandoffAudioClip clip : HandoffAudio::clipsWithSound(request.timeline, request.nested, request.assets))
            if (HandoffAudio::measure(clip, index)) {
                clips.append(clip);
                ++index;
            }
        // With no sound to write, no "Audio" folder is made, but the manifest below is still
        // written with an empty list.
        if (ok && !clips.isEmpty())
            ok = dir.mkdir(u"Audio"_s) || fail(why, u"The folder “Audio” cannot be made in the hand-off."_s);
        // Stops at the first failure through `ok`. The flag is also handed to writeWav, so a
        // cancel takes effect within a long clip and not just between clips.
        for (qsizetype i = 0; ok && i < clips.size(); ++i) {
            if (cancelled())
                return std::unexpected(u"Cancelled"_s);
            const auto written = HandoffAudio::writeWav(clips[i], dir.filePath(u"Audio/"_s + clips[i].fileName),
                                                        context ? context->cancelFlag().get() : nullptr);
            if (!written)
                ok = fail(why, written.error());
            // Sound takes the first nine tenths of the progress; with 3 of 4 clips written it
            // stands at 0.675. The rest is reported after the final move.
            progress(0.9 * double(i + 1) / double(clips.size()));
        }
        // Written after the sound, so the manifest does not name a WAV that failed.
        if (ok)
            ok = writeJson(dir.filePath(base + u".orynomf.json"_s), audioManifest(request.timeline, clips), true, why);
        break;
    }
    }
    if (!ok)
        return std::unexpected(why);
    // The last point at which a cancel is heeded; from here on the send is put in place.
    if (cancelled())
        return std::unexpected(u"Cancelled"_s);

    // Claim a name no other send has (an empty folder of our own), then move onto it.
    QString target = QDir(request.folder).filePath(base);
    // Making a directory fails when the name is taken, so the test and the claim are one step and
    // two sends at once cannot both win. The names tried are "base", "base 2", "base 3" and so on.
    for (int n = 2; !QDir().mkdir(target); ++n) {
        if (n > kMaxUniqueTries)
            return std::unexpected(u"The hand-off folder “%1” cannot be written to."_s.arg(request.folder));
        target = QDir(request.folder).filePath(base + u' ' + QString::number(n));
    }
    // POSIX rename replaces an empty directory, which is why the claimed folder can be the
    // destination. If the move fails, the empty claim is removed so that it does not remain as a
    // bundle without files.
    if (std::rename(QFile::encodeName(building.path()).constData(), QFile::encodeName(target).constData()) != 0) {
        QDir().rmdir(target);
        return std::unexpected(u"The hand-off could not be moved into “%1”."_s.arg(request.folder));
    }
    // The folder now lives under its final name, so the temporary object must give up its
    // clean-up.
    building.setAutoRemove(false);
    progress(1.0);
    // `main` still points into the temporary folder, so just its file name is kept and joined to
    // the final one.
    return QDir(target).filePath(QFileInfo(main).fileName());
}

} // namespace oryn
