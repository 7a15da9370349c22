#pragma once

#include "Export/HandoffAudioClip.h"
#include "Export/HandoffBundleRequest.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <expected>

namespace oryn {

class JobContext;

/// The files of one hand-off to another application, as one folder in the
/// hand-off folder named after the project and the time of the send:
/// - audio targets: the interchange document (".orynxml"), the audio manifest
///   (".orynomf.json") and an "Audio" folder with one WAV per clip with sound;
/// - motion graphics: the motion project (".motionjson");
/// - the batch encoder: the encoder job (".compressorjob.json"), and the render
///   when one was made;
/// - grading and compositing: the interchange document, and the render when one
///   was made.
/// The folder is built under a temporary name beside its final place and moved
/// there whole once every file is written, so a failed or cancelled send leaves
/// nothing; two sends with one name get distinct folders ("… 2").
namespace HandoffBundle {

/// "ORYN Handoffs" in the user's Documents folder, else in the temporary folder.
QString defaultFolder();
/// The project name with "/" as "-" and spaces as "_", control characters and
/// other separators dropped, never "." or "..".
QString safeProjectName(const QString& projectName);
/// "2026-03-01T09-30-05Z": ISO-8601 in UTC with dashes for colons.
QString timeStamp(const QDateTime& now);
/// "<safe project name>_<time stamp>", the project name cut (at a character, by
/// its UTF-8 bytes, as file names are limited) so that every name made from it
/// fits in `nameBytes` (the folder's limit; 255 on most file systems).
QString baseName(const QString& projectName, const QDateTime& now, qsizetype nameBytes = 255);
/// The main file's extension (".orynxml", ".motionjson", ".compressorjob.json").
QString mainExtension(SendToApp target);
bool isAudioTarget(SendToApp target);

/// The audio manifest: every clip with sound and its WAV file.
Json audioManifest(const Timeline& timeline, const QList<HandoffAudioClip>& clips);
/// The motion project's tracks: every storyline clip.
Json motionTracks(const Timeline& timeline);
/// The motion project: the timeline's clips at its rate, in a frame of `width` × `height`.
Json motionProject(const QString& projectName, const Timeline& timeline, qint64 width, qint64 height);
Json encoderJob(const HandoffBundleRequest& request, const QString& movieName);

/// Writes the bundle and returns the main file's path. Blocks (it decodes sound):
/// run it on a pool thread; `context` (optional) takes progress and cancel.
std::expected<QString, QString> write(const HandoffBundleRequest& request, JobContext* context = nullptr);

} // namespace HandoffBundle

} // namespace oryn
