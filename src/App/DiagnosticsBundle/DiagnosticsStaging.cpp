// The six staged files of a diagnostics bundle.

#include "App/DiagnosticsBundle/DiagnosticsBundle.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ProductVersion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace oryn {

namespace {

using Error = DiagnosticsBundleError;

constexpr qsizetype kMaxErrors = 50;
constexpr qsizetype kMaxLearningEvents = 200;
constexpr qsizetype kMaxUndoEntries = 100;
constexpr qsizetype kMaxCloudJobs = 20;

/// A reading that is not a finite number in the integer range is written as 0.
qint64 truncated(double reading)
{
    if (!std::isfinite(reading) || std::abs(reading) >= 9.0e15)
        return 0;
    return static_cast<qint64>(std::trunc(reading));
}

template <class T>
QList<T> newest(const QList<T>& oldestFirst, qsizetype count)
{
    return oldestFirst.mid(std::max<qsizetype>(0, oldestFirst.size() - count));
}

// Hand-written codec: a page of the diagnostics bundle that support reads; it is never read
// back, and its keys are the bundle's published layout, not a stored record's.
Json systemJson(const DiagnosticsSnapshot& s)
{
    Json j = Json::object();
    j["generatedAt"] = toJson(IsoDate::toString(s.generatedAt));
    j["orynVersion"] = ProductVersion::text().toStdString();
    j["buildLine"] = "closed-beta";
    j["osVersion"] = toJson(s.osVersion);
    j["performanceMode"] = toJson(rawValue(s.performanceMode));
    j["activeLearningModule"] = toJson(s.activeLearningModule);
    j["memoryMB"] = truncated(s.memoryMB);
    j["fps"] = truncated(s.fps);
    j["isAdmin"] = s.isAdmin;
    j["syncState"] = toJson(rawValue(s.syncState));
    return j;
}

// Hand-written codec: a page of the diagnostics bundle that support reads; it is never read
// back, and its keys are the bundle's published layout, not a stored record's.
Json perceptionJson(const std::optional<PerceptionGraph>& graph)
{
    Json j = Json::object();
    if (!graph) {
        j["status"] = "no perception graph available";
        return j;
    }
    const PerceptionGraph& g = *graph;
    j["projectID"] = toJson(g.projectID);
    j["timelineID"] = toJson(g.timelineID);
    j["generatedAt"] = toJson(g.generatedAtISO8601);
    Json scores = Json::object();
    scores["pacing"] = g.quality.pacingScore;
    scores["audio"] = g.quality.audioScore;
    scores["color"] = g.quality.colorScore;
    scores["framing"] = g.quality.framingScore;
    j["scores"] = scores;
    Json counts = Json::object();
    counts["shots"] = g.shots.size();
    counts["scenes"] = g.scenes.size();
    counts["subjects"] = g.subjects.size();
    counts["subjectTracks"] = g.subjectTracks.size();
    counts["beats"] = g.beats.size();
    counts["transcriptWords"] = g.transcriptWords.size();
    counts["speakers"] = g.speakers.size();
    j["counts"] = counts;
    j["tensionScenes"] = g.tensionCurve.scores.size();
    Json missing = Json::array();
    for (PerceptionSignal signal : g.quality.missingSignals)
        missing.push_back(toJson(rawValue(signal)));
    j["missingSignals"] = missing;
    return j;
}

/// One compact, key-sorted object per line, each followed by a line feed; no
/// records make an empty file.
std::expected<QByteArray, Error> jsonLines(const QList<Json>& records)
{
    QByteArray out;
    for (const Json& record : records) {
        auto line = encodeJson(record, JsonStyle{.pretty = false, .sortedKeys = true, .escapeSlashes = true});
        if (!line)
            return std::unexpected(Error{Error::Code::staging, 0, line.error().message()});
        out += *line;
        out += '\n';
    }
    return out;
}

// Hand-written codec: the bundle's log lines, a reading format for support that
// picks and renames a few fields of each entry.
QList<Json> errorLines(const QList<ActivityEntry>& activity)
{
    QList<Json> lines;
    for (const ActivityEntry& entry : activity) {
        if (entry.kind != ActivityEntry::Kind::error)
            continue;
        Json j = Json::object();
        j["detail"] = toJson(entry.detail);
        j["timestamp"] = toJson(IsoDate::toString(entry.timestamp));
        j["title"] = toJson(entry.title);
        lines.append(j);
        if (lines.size() == kMaxErrors)
            break;
    }
    return lines;
}

// Hand-written codec: the bundle's log lines, as above.
QList<Json> learningLines(const QList<AILearningEvent>& events)
{
    QList<Json> lines;
    for (const AILearningEvent& event : newest(events, kMaxLearningEvents)) {
        Json j = Json::object();
        j["createdAt"] = toJson(event.createdAtISO8601);
        j["draftID"] = toJson(event.draftID.value_or(QString()));
        j["id"] = toJson(event.id);
        j["operationCount"] = event.operationIDs.size();
        j["projectID"] = toJson(event.projectID);
        j["type"] = toJson(rawValue(event.eventType));
        lines.append(j);
    }
    return lines;
}

// Hand-written codec: the bundle's log lines, as above.
QList<Json> undoLines(const QList<CrashSafeUndoEntry>& entries)
{
    QList<Json> lines;
    for (const CrashSafeUndoEntry& entry : newest(entries, kMaxUndoEntries)) {
        Json j = Json::object();
        j["affectedClips"] = entry.affectedClipCount;
        j["afterTimelineID"] = toJson(entry.afterTimelineID);
        j["beforeTimelineID"] = toJson(entry.beforeTimelineID);
        j["commandName"] = toJson(entry.commandName);
        j["id"] = toJson(entry.id);
        j["isAIGenerated"] = entry.isAIGenerated;
        j["projectID"] = toJson(entry.projectID);
        j["timestamp"] = toJson(entry.timestampISO8601);
        lines.append(j);
    }
    return lines;
}

// Hand-written codec: a page of the diagnostics bundle that support reads; it is never read
// back, and its keys are the bundle's published layout, not a stored record's.
Json cloudJson(const QList<CloudJob>& jobs)
{
    Json list = Json::array();
    for (const CloudJob& job : jobs.mid(0, kMaxCloudJobs)) {
        Json j = Json::object();
        j["completedAt"] = toJson(job.completedAtISO8601.value_or(QString()));
        j["id"] = toJson(job.id);
        j["kind"] = toJson(rawValue(job.kind));
        j["payloadHint"] = toJson(job.payloadHint);
        j["progress"] = std::isfinite(job.progress) ? job.progress : 0.0;
        j["status"] = toJson(rawValue(job.status));
        j["submittedAt"] = toJson(job.submittedAtISO8601);
        list.push_back(j);
    }
    Json j = Json::object();
    j["jobs"] = list;
    return j;
}

std::expected<QByteArray, Error> pretty(const Json& value)
{
    auto text = encodeJson(value, JsonStyle::prettySorted());
    if (!text)
        return std::unexpected(Error{Error::Code::staging, 0, text.error().message()});
    return *text;
}

// A run stages and zips within seconds; a run folder untouched for a day was
// left by a run that crashed or was killed, and nothing will clear it otherwise.
void sweepAbandonedStaging(const QDir& area, const QDateTime& now)
{
    constexpr qint64 kAbandonedAfterSeconds = 24 * 60 * 60;
    const QFileInfoList entries = area.entryInfoList(
        {QStringLiteral("oryn-diagnostics-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isDir())
            continue;
        if (entry.lastModified().secsTo(now) > kAbandonedAfterSeconds)
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

} // namespace

std::expected<QString, DiagnosticsBundleError> DiagnosticsBundle::stage(const DiagnosticsSnapshot& snapshot,
                                                                        const QString& stagingArea,
                                                                        const std::atomic<bool>* cancel)
{
    if (stagingArea.isEmpty())
        return std::unexpected(Error{Error::Code::appSupportUnavailable, 0, {}});
    QDir area(stagingArea);
    if (!area.mkpath(QStringLiteral(".")))
        return std::unexpected(
            Error{Error::Code::staging, 0, QStringLiteral("Cannot create the folder %1").arg(stagingArea)});
    sweepAbandonedStaging(area, QDateTime::currentDateTimeUtc());
    // A folder of this run's own: a second run in the same second gets a suffix,
    // and nothing another run staged is touched.
    const QString base = QStringLiteral("oryn-diagnostics-") + QString::number(snapshot.generatedAt.toSecsSinceEpoch());
    QString name = base;
    for (int n = 2; !area.mkdir(name); ++n) {
        if (n > 1000)
            return std::unexpected(Error{Error::Code::staging, 0,
                                         QStringLiteral("Cannot create a staging folder in %1").arg(stagingArea)});
        name = base + u'-' + QString::number(n);
    }
    const QString folder = area.filePath(name);

    auto consentLine = [&]() -> std::expected<QByteArray, Error> {
        if (snapshot.consent == AILearningConsentState::agreed)
            return jsonLines(learningLines(snapshot.learningEvents));
        return (QStringLiteral("{\"status\": \"redacted — learning consent is ") + rawValue(snapshot.consent)
                + QStringLiteral("\"}\n"))
            .toUtf8();
    };
    const std::array<std::pair<const char*, std::function<std::expected<QByteArray, Error>()>>, 6> files{{
        {"system.json", [&] { return pretty(systemJson(snapshot)); }},
        {"errors-recent.jsonl", [&] { return jsonLines(errorLines(snapshot.activity)); }},
        {"perception-summary.json", [&] { return pretty(perceptionJson(snapshot.graph)); }},
        {"learning-events.jsonl", consentLine},
        {"undo-log-tail.jsonl", [&] { return jsonLines(undoLines(snapshot.undoLog)); }},
        {"cloud-queue-summary.json", [&] { return pretty(cloudJson(snapshot.cloudJobs)); }},
    }};
    for (const auto& [fileName, produce] : files) {
        if (cancel && cancel->load()) {
            QDir(folder).removeRecursively();
            return std::unexpected(Error{Error::Code::cancelled, 0, {}});
        }
        auto bytes = produce();
        std::expected<void, FileError> written = bytes
            ? AtomicFile::write(QDir(folder).filePath(QString::fromLatin1(fileName)), *bytes)
            : std::expected<void, FileError>();
        if (!bytes || !written) {
            QDir(folder).removeRecursively();
            return std::unexpected(bytes ? Error{Error::Code::staging, 0, written.error().message()} : bytes.error());
        }
    }
    return folder;
}

} // namespace oryn
