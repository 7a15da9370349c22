/*
 * Stores timelines as files for two purposes, automatic recovery copies and versions the user
 * names, and reads them back. Each save encodes and writes through AtomicFile first and deletes
 * surplus old files only after that succeeded, so a failed write costs no older copy. The readers
 * list the folder anew on each call and pass over files that do not decode. A recovery folder also
 * holds two small records, the owning package and the user's answer: latestSnapshot() heeds the
 * answer itself, while asking belongsToAnotherPackage() is left to the caller. Nothing is
 * remembered between calls except on disk and, for snapshot(), in the defaults.
 */
#include "App/HubFeatures/AutoSaveStore.h"

#include "App/HubFeatures/HubLogging.h"
#include "Core/Engine/Audio/AudioMixFile.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/SafeFileName.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/TimelineText.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/FileNameBytes.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace oryn {

Q_LOGGING_CATEGORY(lcHubFeatures, "oryn.hubfeatures")

namespace {

// Both names are part of the paths on disk: after a change here, copies already written would no
// longer be found.
constexpr const char* kRecoveryFolder = "recovery";
constexpr const char* kVersionsFolder = "versions";

// The id becomes exactly one path component. An empty id would name the whole area and ".." would
// leave it, so those are refused, and both kinds of separator are refused on every platform:
// "p1@x" can pass, "p1/x" cannot.
bool isSingleFolderName(const QString& id)
{
    return !id.isEmpty() && id != u"." && id != u".." && !id.contains(u'/') && !id.contains(u'\\')
        && !hasControlCharacter(id);
}

/// The project's folder below the application-support folder; created when asked.
std::optional<QString> projectFolder(const char* area, const QString& projectID, bool create)
{
    // Checked before any path is put together, so an unusable id never reaches the disk, whether
    // or not `create` is set.
    if (!isSingleFolderName(projectID))
        return std::nullopt;
    const auto root = StandardLocations::applicationSupport();
    if (!root)
        return std::nullopt;
    const QString folder = *root + u'/' + QLatin1String(area) + u'/' + projectID;
    if (create)
        QDir().mkpath(folder);
    return folder;
}

// One file of a listing, with the time that decides both which copy is offered first and which are
// deleted.
struct Entry {
    QString path;
    QDateTime modified; // invalid: unreadable, counts as the distant past
};

/// The folder's files whose name starts with `prefix` and ends in ".json",
/// newest first by modification time (stable for equal times).
QList<Entry> listNewestFirst(const QString& folder, QStringView prefix)
{
    QList<Entry> entries;
    // Sorting by name here gives files with equal times a fixed order, because the stable sort
    // below leaves ties as it finds them.
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos) {
        // suffix() is the text after the last dot, so "snapshot-17.json" passes and
        // "snapshot-17.json.bak" does not.
        if (!info.fileName().startsWith(prefix) || info.suffix() != u"json")
            continue;
        entries.append({info.absoluteFilePath(), info.lastModified().toUTC()});
    }
    // Files without a valid time go last. The first test also answers false when both times are
    // invalid, which the sort needs: a comparison that says "before" in both directions would be
    // undefined behaviour.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (!a.modified.isValid())
            return false;
        return !b.modified.isValid() || a.modified > b.modified;
    });
    return entries;
}

// A file that cannot be read and one that does not decode give the same empty result; callers that
// want the reason, like readNamedVersion(), do both steps themselves.
std::optional<Timeline> readTimeline(const QString& path)
{
    const auto bytes = RegularFile::read(path, RegularFile::kProjectDocumentCap);
    if (!bytes)
        return std::nullopt;
    auto timeline = decodeValue<Timeline>(*bytes);
    if (!timeline)
        return std::nullopt;
    return std::move(*timeline);
}

// Whole seconds only, so two files named within the same second get the same number.
// versionFileStem() has to allow for that.
QString unixSeconds()
{
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

/// "snapshot-" + decimal seconds + ".json": the only names snapshot() writes.
bool isSnapshotName(QStringView name)
{
    if (!name.startsWith(u"snapshot-") || !name.endsWith(u".json"))
        return false;
    // 9 is the length of "snapshot-" and 5 that of ".json". For "snapshot-1700000000.json", 24
    // characters long, this takes the 10 digits from position 9. The two ends cannot overlap, so
    // the length is never negative, and "snapshot-.json" leaves an empty view that is refused
    // below.
    const QStringView digits = name.mid(9, name.size() - 9 - 5);
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
}

// Holds the path of the package the folder is written for, as plain UTF-8 text; see noteOwner()
// and ownerOf().
constexpr const char* kOwnerFile = "package.txt";

/// Every name a writer of the recovery folder gives a file: the snapshots, the
/// owner record, the answer and the mixers' copy.
bool isRecoveryFileName(QStringView name)
{
    // Handed to AtomicFile::removeStalePartials() as its name filter, so a new kind of file in the
    // recovery folder needs a term here too.
    return isSnapshotName(name) || name == QLatin1String(kOwnerFile)
        || name == QLatin1String(AutoSaveStore::kAnswerFileName) || name == QLatin1String(AudioMixFile::kFileName);
}

// Age is judged by modification time, not by the number in the name. With 12 matching files and
// `keep` 10, the entries at index 10 and 11, the two oldest, are removed. Call it after the new
// file is in place, so that the new file is counted among those kept.
void rotate(const QString& folder, QStringView prefix, int keep, bool withSidecar)
{
    const QList<Entry> entries = listNewestFirst(folder, prefix);
    for (qsizetype i = keep; i < entries.size(); ++i) {
        QFile::remove(entries[i].path);
        // chopped(4) takes off "json" but leaves the dot: "version-17-A.json" becomes
        // "version-17-A.meta".
        if (withSidecar)
            QFile::remove(entries[i].path.chopped(4) + QStringLiteral("meta"));
    }
}

/// The name a version's files take, before ".json" and ".meta": "version-", the
/// time, "-" and the sanitised name. A name too long for a file name is cut (in
/// bytes, at a character boundary) and one already taken in this second is not
/// reused; both get a short random tag so that no two versions share a file.
QString versionFileStem(const QString& folder, const QString& sanitized)
{
    // The whole name stays well within the limit, leaving room for the atomic
    // writer's hidden partial name; the stem leaves room for the extension.
    constexpr qsizetype kPreferredMaxBytes = 200;
    constexpr qsizetype kWriterOverhead = AtomicFile::kPartialOverhead;
    constexpr qsizetype kExtensionBytes = 5;
    // The budget covers the stem alone. Where the folder's limit less the writer's overhead is 200
    // bytes or more, it is 200 - 5 = 195 bytes; a stricter file system lowers it.
    const qsizetype budget =
        std::min(kPreferredMaxBytes, FileNameBytes::maxIn(folder) - kWriterOverhead) - kExtensionBytes;
    // The time is read once, so each attempt below varies the tag only and keeps the same second.
    const QString prefix = QStringLiteral("version-") + unixSeconds() + u'-';
    const QString plain = prefix + sanitized;
    // Either half of the pair makes a stem taken. A sidecar left without its timeline would
    // otherwise lend its name to a new version.
    const auto taken = [&](const QString& stem) {
        return QFileInfo::exists(folder + u'/' + stem + QStringLiteral(".json"))
            || QFileInfo::exists(folder + u'/' + stem + QStringLiteral(".meta"));
    };
    // Measured in encoded bytes, because one character can take several of them and a count of
    // characters would let long non-ASCII names through.
    if (QFile::encodeName(plain).size() <= budget && !taken(plain))
        return plain;
    QString stem;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // 24 random bits as six hexadecimal digits, padded on the left: 0xab gives "-0000ab". The
        // tag is therefore always 7 bytes long.
        const QString tag =
            u'-' + QString::number(QRandomGenerator::global()->generate() & 0xffffff, 16).rightJustified(6, u'0');
        // Only the user's part of the name is shortened; time and tag stay whole. With a budget of
        // 195, the prefix "version-1700000000-" takes 19 bytes and the tag 7, which leaves 169. If
        // nothing is left, the room is clamped to 0.
        const qsizetype room = budget - QFile::encodeName(prefix + tag).size();
        stem = prefix + FileNameBytes::fitted(sanitized, std::max<qsizetype>(0, room)) + tag;
        if (!taken(stem))
            break;
    }
    return stem;
}

} // namespace

std::optional<QString> AutoSaveStore::recoveryDir(const QString& projectID)
{
    return projectFolder(kRecoveryFolder, projectID, true);
}

std::optional<QString> AutoSaveStore::recoveryDirPath(const QString& projectID)
{
    return projectFolder(kRecoveryFolder, projectID, false);
}

QStringList AutoSaveStore::recoveryKeysOf(const QString& projectID)
{
    if (!isSingleFolderName(projectID))
        return {};
    const auto root = StandardLocations::applicationSupport();
    if (!root)
        return {};
    // The "@" keeps other projects out. For "p1" this finds "p1@x" but not "p10@x", and the size
    // test below also drops a bare "p1@" with no key after it.
    const QString prefix = projectID + u'@';
    QStringList keys;
    const QFileInfoList entries = QDir(*root + u'/' + QLatin1String(kRecoveryFolder))
                                      .entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // Symbolic links are passed over, so each key returned names a real folder at this place.
    for (const QFileInfo& entry : entries)
        if (!entry.isSymLink() && entry.fileName().startsWith(prefix) && entry.fileName().size() > prefix.size())
            keys.append(entry.fileName());
    return keys;
}

std::optional<QString> AutoSaveStore::snapshot(const QString& projectID, const Timeline& timeline,
                                               UserDefaults* defaults)
{
    auto path = writeSnapshot(projectID, timeline);
    // The defaults change only after a successful write; after a failed one they still name the
    // earlier snapshot.
    if (path)
        (defaults ? *defaults : UserDefaults::shared()).setString(QLatin1String(kLastSnapshotKey), *path);
    return path;
}

std::optional<QString> AutoSaveStore::writeSnapshot(const QString& projectID, const Timeline& timeline)
{
    // Asked before recoveryDir(), which creates the folder, so a refused project does not gain an
    // empty one.
    if (ProjectWriteGate::refusalForProject(projectID, ProjectWritePath::recoverySnapshot))
        return std::nullopt;
    const auto folder = recoveryDir(projectID);
    if (!folder)
        return std::nullopt;
    return writeSnapshotInto(*folder, timeline);
}

// Works on a bare folder path and does not consult ProjectWriteGate: that question belongs to
// writeSnapshot(), or to whoever calls this directly.
std::optional<QString> AutoSaveStore::writeSnapshotInto(const QString& folder, const Timeline& timeline)
{
    // The path may come from recoveryDirPath(), which creates nothing.
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/snapshot-") + unixSeconds() + QStringLiteral(".json");
    // Written clip by clip as it is encoded: the text of a long timeline is several
    // megabytes, and a copy is written after every edit.
    bool encodable = true;
    const auto written = AtomicFile::writeInPieces(
        path, [&](const std::function<bool(QByteArrayView)>& write) -> std::optional<QString> {
            // The callback's result runs the other way round from most: an empty optional means
            // the timeline was written to the end, a string is the reason it was not.
            const auto done = TimelineText::write(timeline, write);
            if (done)
                return std::nullopt;
            encodable = false;
            return done.error().message();
        });
    // Either way the folder keeps what it had; only a failure of the disk is logged.
    if (!written) {
        if (encodable)
            qCCritical(lcHubFeatures).noquote() << "Recovery snapshot write failed:" << written.error().message();
        return std::nullopt;
    }
    // Reached only once the new snapshot is complete. Rotating earlier could delete a good old
    // copy for a write that then fails.
    rotate(folder, u"snapshot-", kSnapshotsKept, false);
    // Writers killed mid-write leave whole-timeline temporary files behind.
    AtomicFile::removeStalePartials(folder, isRecoveryFileName);
    return path;
}

namespace {

constexpr qint64 kOwnerFileCap = 64 * 1024;

// Resolves links and "..", so that two routes to one package compare equal. canonicalFilePath() is
// empty for a path that does not exist; the cleaned absolute path then stands in, and a package
// that is gone can still be compared.
QString canonicalPackage(const QString& packagePath)
{
    const QFileInfo info(packagePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

bool AutoSaveStore::noteOwner(const QString& folder, const QString& packagePath)
{
    // Without a package path there is nothing to note. This counts as success and leaves any
    // earlier record as it is.
    if (packagePath.isEmpty())
        return true;
    const QString owner = canonicalPackage(packagePath);
    if (ownerOf(folder) == owner)
        return true;
    QDir().mkpath(folder);
    return AtomicFile::write(folder + u'/' + QLatin1String(kOwnerFile), owner.toUtf8()).has_value();
}

std::optional<QString> AutoSaveStore::ownerOf(const QString& folder)
{
    const auto bytes = RegularFile::read(folder + u'/' + QLatin1String(kOwnerFile), kOwnerFileCap, folder);
    // An empty record counts as no record; as an owner it would differ from every package.
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

bool AutoSaveStore::belongsToAnotherPackage(const QString& folder, const QString& packagePath)
{
    const auto owner = ownerOf(folder);
    // No record, no package to compare with, or the same package: all settle the matter without
    // opening the recorded package on disk.
    if (!owner || packagePath.isEmpty() || *owner == canonicalPackage(packagePath))
        return false;
    // The record is believed only for what it says it names: a package of this
    // very project. A record naming any other folder (planted, or left by a
    // package since replaced by something else) hides nobody's recovery.
    const auto named = ProjectPackageStore::readProject(*owner);
    // The folder's own name is compared with the project id. For project "p1" a folder called "p1"
    // can match, while "p1@x" differs from the id and the answer is false.
    return named && named->id == QFileInfo(folder).fileName();
}

Json toJson(const RecoveryAnswer& answer)
{
    return RecordJson::write(answer);
}

JsonStatus fromJson(const Json& j, RecoveryAnswer& out)
{
    return RecordJson::read(j, out);
}

namespace {

constexpr qint64 kAnswerFileCap = 4 * 1024;

// A time that cannot be read becomes 0, the epoch.
qint64 modifiedMs(const QFileInfo& info)
{
    const QDateTime modified = info.lastModified();
    return modified.isValid() ? modified.toMSecsSinceEpoch() : 0;
}

} // namespace

RecoveryAnswer AutoSaveStore::answerIn(const QString& folder)
{
    const auto bytes = RegularFile::read(folder + u'/' + QLatin1String(kAnswerFileName), kAnswerFileCap, folder);
    // Having no answer file is the normal state before the first answer, so it is not logged; a
    // file that is there but does not decode is.
    if (!bytes)
        return {};
    auto answer = decodeValue<RecoveryAnswer>(*bytes);
    if (!answer) {
        qCWarning(lcHubFeatures).noquote() << "Recovery answer does not read:" << answer.error().message();
        return {};
    }
    return *answer;
}

bool AutoSaveStore::keepAnswer(const QString& folder, const RecoveryAnswer& answer)
{
    const RecoveryAnswer before = answerIn(folder);
    // Merging keeps an answer from moving backwards. If the folder holds 500 for snapshotsUpTo and
    // 300 comes in, 500 stays, the result equals what was there, and nothing is written.
    const RecoveryAnswer kept = before.merged(answer);
    if (kept == before)
        return true;
    const auto bytes = encodeValue(kept);
    if (!bytes)
        return false;
    QDir().mkpath(folder);
    if (const auto written = AtomicFile::write(folder + u'/' + QLatin1String(kAnswerFileName), *bytes); !written) {
        qCCritical(lcHubFeatures).noquote() << "Recovery answer not kept:" << written.error().message();
        return false;
    }
    return true;
}

RecoveryAnswer AutoSaveStore::coveringEverythingIn(const QString& folder)
{
    RecoveryAnswer answer;
    for (const Entry& entry : listNewestFirst(folder, u"snapshot-"))
        if (entry.modified.isValid())
            answer.snapshotsUpTo = std::max(answer.snapshotsUpTo, entry.modified.toMSecsSinceEpoch());
    const QFileInfo mixers(folder + u'/' + QLatin1String(AudioMixFile::kFileName));
    if (mixers.isFile())
        answer.mixersUpTo = modifiedMs(mixers);
    return answer;
}

std::optional<RecoverySnapshot> AutoSaveStore::latestSnapshot(const QString& projectID)
{
    const auto folder = recoveryDir(projectID);
    if (!folder)
        return std::nullopt;
    const QList<Entry> entries = listNewestFirst(*folder, u"snapshot-");
    const RecoveryAnswer answered = answerIn(*folder);
    // A damaged newest copy (a full disk, a bad sector, a hand edit) does not make
    // the older good ones worthless: the newest that reads is offered, and the
    // offer says how many newer ones were passed over. Copies the user has
    // answered are never offered again, nor anything older than them.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The comparison includes equality because coveringEverythingIn() records the newest
        // file's exact time. As the list runs from new to old, the search can end here. Answered
        // up to 500, with files at 700 (damaged), 500 and 300: 700 is passed over, 500 ends the
        // search, and 300 is not tried.
        if (entries[i].modified.isValid() && entries[i].modified.toMSecsSinceEpoch() <= answered.snapshotsUpTo)
            return std::nullopt;
        auto timeline = readTimeline(entries[i].path);
        if (!timeline) {
            qCWarning(lcHubFeatures).noquote() << "Recovery snapshot does not read:" << entries[i].path;
            continue;
        }
        RecoverySnapshot snapshot;
        snapshot.url = entries[i].path;
        // A copy without a valid file time is shown with the present moment.
        snapshot.savedAt =
            entries[i].modified.isValid() ? entries[i].modified.toLocalTime() : QDateTime::currentDateTime();
        snapshot.timeline = std::move(*timeline);
        // Each earlier turn of the loop ended in `continue`, so the index is the number of newer
        // copies passed over: 2 when entries 0 and 1 did not read.
        snapshot.damagedNewer = int(i);
        return snapshot;
    }
    return std::nullopt;
}

int AutoSaveStore::removeStalePartials(const QString& projectID)
{
    // Looks the path up without creating it, so cleaning up after a project that has no recovery
    // folder does not make one.
    const auto folder = projectFolder(kRecoveryFolder, projectID, false);
    if (!folder || !QFileInfo(*folder).isDir())
        return 0;
    return AtomicFile::removeStalePartials(*folder, isRecoveryFileName);
}

QString AutoSaveStore::trimmedName(const QString& name)
{
    // `start` and `end` bound a half-open range. "\t Cut 1 " gives 2 and 7, hence "Cut 1". For a
    // name of blanks only the first loop runs to the end, the second has nothing to do, and the
    // result is empty.
    qsizetype start = 0;
    qsizetype end = name.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(name[start]))
        ++start;
    while (end > start && blank(name[end - 1]))
        --end;
    return name.mid(start, end - start);
}

// Replaces one character by one, so the length stays the same. Different names can become equal,
// as "a/b" and "a:b" both give "a-b"; versionFileStem() keeps their files apart.
QString AutoSaveStore::sanitizedName(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Control characters (a line break kept by the trim, say) never go into a file name.
        const bool control = c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0);
        out.append(forbidden.contains(c) || control ? QChar(u'-') : c);
    }
    return out;
}

namespace {

/// Writes the version; its display name and timeline file.
// Hand-written codec: the named version's side file holds its name and the save time only,
// the two lines the version list shows; it is no record of the store.
std::optional<std::pair<QString, QString>> writeNamedVersion(const QString& projectID, const Timeline& timeline,
                                                             const QString& name)
{
    // Comes before projectFolder(), which would create the versions folder even for a project that
    // may not be written.
    if (const auto refused = ProjectWriteGate::refusalForProject(projectID, ProjectWritePath::namedVersions)) {
        qCWarning(lcHubFeatures).noquote() << "Version not saved:" << *refused;
        return std::nullopt;
    }
    const auto folder = projectFolder(kVersionsFolder, projectID, true);
    if (!folder)
        return std::nullopt;
    const auto bytes = TimelineText::compact(timeline);
    if (!bytes)
        return std::nullopt;
    QString displayName = AutoSaveStore::trimmedName(name);
    // The dots in the time let this name pass sanitizedName() unchanged, where colons would turn
    // into "-".
    if (displayName.isEmpty())
        displayName = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    // Only the file name uses the sanitised form; the sidecar and the caller get `displayName`
    // itself.
    const QString base = *folder + u'/' + versionFileStem(*folder, AutoSaveStore::sanitizedName(displayName));
    // The timeline goes first, so if it cannot be written no sidecar is left behind.
    if (const auto written = AtomicFile::write(base + QStringLiteral(".json"), *bytes); !written) {
        qCCritical(lcHubFeatures).noquote() << "Named version timeline write failed:" << written.error().message();
        return std::nullopt;
    }
    Json meta = Json::object();
    meta["name"] = toJson(displayName);
    meta["savedAt"] = toJson(IsoDate::toString(QDateTime::currentDateTimeUtc()));
    // A missing sidecar does not fail the save: the timeline is already stored, and
    // namedVersions() then shows the file's base name instead.
    if (const auto written = AtomicFile::writeJson(base + QStringLiteral(".meta"), meta, JsonStyle::compact());
        !written)
        qCCritical(lcHubFeatures).noquote() << "Named version meta write failed:" << written.error().message();
    rotate(*folder, u"version-", AutoSaveStore::kVersionsKept, true);
    return std::pair{displayName, base + QStringLiteral(".json")};
}

} // namespace

std::optional<QString> AutoSaveStore::saveNamedVersion(const QString& projectID, const Timeline& timeline,
                                                       const QString& name)
{
    if (auto written = writeNamedVersion(projectID, timeline, name))
        return written->first;
    return std::nullopt;
}

std::optional<QString> AutoSaveStore::saveNamedVersionFile(const QString& projectID, const Timeline& timeline,
                                                           const QString& name)
{
    if (auto written = writeNamedVersion(projectID, timeline, name))
        return written->second;
    return std::nullopt;
}

std::expected<Timeline, QString> AutoSaveStore::readNamedVersion(const QString& file)
{
    const QFileInfo info(file);
    auto fail = [&](const QString& reason) {
        return std::unexpected(QStringLiteral("Could not read “%1”: %2").arg(info.fileName(), reason));
    };
    const auto root = StandardLocations::applicationSupport();
    // Both this folder and the file's parent are made canonical, so links and ".." in the given
    // path are resolved before the comparison. The result is empty when the versions folder does
    // not exist, and every file is then refused.
    const QString versions =
        root ? QFileInfo(*root + u'/' + QLatin1String(kVersionsFolder)).canonicalFilePath() : QString();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    // The file has to lie exactly one project folder deep. "versions/p1/version-17-A.json" passes;
    // "versions/version-17-A.json" does not, since its parent is the versions folder itself.
    if (versions.isEmpty() || parent.isEmpty() || QFileInfo(parent).absolutePath() != versions
        || !info.fileName().startsWith(u"version-") || info.suffix() != u"json")
        return fail(QStringLiteral("it is not one of the saved versions"));
    const auto bytes = RegularFile::read(file, RegularFile::kProjectDocumentCap, parent);
    if (!bytes)
        return fail(bytes.error().reason);
    auto timeline = decodeValue<Timeline>(*bytes);
    if (!timeline)
        return fail(timeline.error().message());
    return std::move(*timeline);
}

QList<NamedVersion> AutoSaveStore::namedVersions(const QString& projectID)
{
    const auto folder = projectFolder(kVersionsFolder, projectID, false);
    if (!folder || !QFileInfo(*folder).isDir())
        return {};
    QList<NamedVersion> versions;
    // Read once, so versions without a valid file time all get the same moment and stay in name
    // order among themselves.
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfoList infos =
        QDir(*folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos) {
        if (!info.fileName().startsWith(u"version-") || info.suffix() != u"json")
            continue;
        // Each version is decoded in full just to be listed, so the cost grows with the number and
        // length of the timelines. One that does not read is left out and the rest are still
        // returned.
        auto timeline = readTimeline(info.absoluteFilePath());
        if (!timeline)
            continue;
        NamedVersion version;
        version.url = info.absoluteFilePath();
        // The name shown unless the sidecar supplies a better one. completeBaseName() drops only
        // the last extension, so dots inside the name survive.
        version.name = info.completeBaseName();
        const QString metaPath = info.absoluteFilePath().chopped(4) + QStringLiteral("meta");
        if (const auto metaBytes = RegularFile::read(metaPath, 64 * 1024)) {
            const auto meta = parseJson(*metaBytes);
            // The sidecar is taken as a whole or not at all: a single value that is not a string,
            // such as a number under "savedAt", makes its "name" ignored too.
            if (meta && meta->is_object() && !meta->empty()
                && std::all_of(meta->begin(), meta->end(), [](const Json& v) { return v.is_string(); })
                && meta->contains("name"))
                version.name = QString::fromStdString((*meta)["name"].get<std::string>());
        }
        // The time comes from the timeline file, the same source rotate() uses, so the order shown
        // matches the order in which versions are removed. The sidecar's "savedAt" is not read
        // here.
        const QDateTime modified = info.lastModified();
        version.savedAt = modified.isValid() ? modified : now;
        version.timeline = std::move(*timeline);
        versions.append(std::move(version));
    }
    std::stable_sort(versions.begin(), versions.end(),
                     [](const NamedVersion& a, const NamedVersion& b) { return a.savedAt > b.savedAt; });
    return versions;
}

} // namespace oryn
