#include "Export/RenderCache.h"

#include "Core/Store/EditorStore.h"
#include "Export/QueuedExport.h"
#include "Export/RenderCacheNotifier.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace oryn {

namespace {

constexpr QLatin1StringView kMadeBy("ORYN render cache");
constexpr qint64 kManifestCap = 64 * 1024;

// Selection is not content: a clip drawn the same way selected or not.
void dropSelection(Json& j)
{
    if (j.is_object()) {
        j.erase("selected");
        for (auto& [key, value] : j.items())
            dropSelection(value);
    } else if (j.is_array()) {
        for (Json& value : j)
            dropSelection(value);
    }
}

bool reaches(const Json& clip, qint64 start, qint64 end)
{
    const auto from = clip.find("timelineStartFrame");
    const auto length = clip.find("durationFrames");
    if (from == clip.end() || length == clip.end() || !from->is_number_integer() || !length->is_number_integer())
        return true; // unreadable: keep it in the digest
    const qint64 s = from->get<qint64>();
    return s < end && s + length->get<qint64>() > start;
}

// Keeps the clips of `list` that reach into the range, and notes their media.
void keepReaching(Json& list, qint64 start, qint64 end, QSet<std::string>& assets)
{
    if (!list.is_array())
        return;
    Json kept = Json::array();
    for (const Json& clip : list) {
        if (!reaches(clip, start, end))
            continue;
        if (const auto asset = clip.find("assetId"); asset != clip.end() && asset->is_string())
            assets.insert(asset->get<std::string>());
        kept.push_back(clip);
    }
    list = std::move(kept);
}

qint64 integerOr(const Json& j, const char* key, qint64 fallback)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<qint64>() : fallback;
}

} // namespace

QString RenderCache::defaultFolder()
{
    const auto folder = StandardLocations::applicationSupport(u"RenderCache");
    return folder ? *folder : QString();
}

QString RenderCache::keyOf(const Json& source)
{
    Json content = source;
    // What names or describes the programme, not what it shows.
    for (const char* key : {"title", "durationSeconds", "sources"})
        content.erase(key);
    dropSelection(content);
    const qint64 start = integerOr(content, "inPoint", 0);
    const qint64 end = integerOr(content, "outPoint", std::numeric_limits<qint64>::max());
    QSet<std::string> used;
    if (auto timeline = content.find("timeline"); timeline != content.end() && timeline->is_object()) {
        for (const char* lane : {"primaryStoryline", "connectedClips"})
            if (auto list = timeline->find(lane); list != timeline->end())
                keepReaching(*list, start, end, used);
        // The timeline's own length moves with edits elsewhere.
        timeline->erase("durationFrames");
    }
    if (auto assets = content.find("assets"); assets != content.end() && assets->is_array()) {
        Json kept = Json::array();
        for (const Json& asset : *assets) {
            const auto id = asset.find("id");
            if (id != asset.end() && id->is_string() && used.contains(id->get<std::string>()))
                kept.push_back(asset);
        }
        *assets = std::move(kept);
    }
    const std::string text = content.dump();
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(text.data(), qsizetype(text.size())), QCryptographicHash::Sha256)
            .toHex());
}

bool RenderCache::isKey(const QString& key)
{
    if (key.size() != 64)
        return false;
    return std::ranges::all_of(key, [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

QString RenderCache::moviePath(const QString& folder, const QString& key)
{
    return QDir(folder).filePath(key + QStringLiteral(".mov"));
}

QString RenderCache::manifestPath(const QString& folder, const QString& key)
{
    return QDir(folder).filePath(key + QStringLiteral(".json"));
}

// Hand-written codec: the manifest names the program that made the cache ("madeBy") beside the
// segment, so another build's cache files are told apart; it is a file layout, not the segment's record.
bool RenderCache::writeManifest(const QString& folder, const RenderCacheSegment& segment)
{
    if (!isKey(segment.key))
        return false;
    Json j = Json::object();
    j["madeBy"] = kMadeBy.data();
    j["key"] = toJson(segment.key);
    j["timelineId"] = toJson(segment.timelineId);
    j["startFrame"] = segment.startFrame;
    j["endFrame"] = segment.endFrame;
    if (!AtomicFile::writeJson(manifestPath(folder, segment.key), j, JsonStyle::prettySorted()))
        return false;
    RenderCacheNotifier::shared().announce(folder);
    return true;
}

QList<RenderCacheSegment> RenderCache::segments(const QString& folder)
{
    QList<RenderCacheSegment> found;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::NoSymLinks)) {
        const QString key = info.completeBaseName();
        if (!isKey(key))
            continue;
        const auto bytes = RegularFile::read(info.filePath(), kManifestCap, folder);
        if (!bytes)
            continue;
        const auto parsed = parseJson(*bytes);
        if (!parsed || !parsed->is_object())
            continue;
        const Json& j = *parsed;
        RenderCacheSegment segment;
        JsonObjectReader reader(j);
        QString madeBy;
        reader.required("madeBy", madeBy)
            .required("key", segment.key)
            .required("timelineId", segment.timelineId)
            .required("startFrame", segment.startFrame)
            .required("endFrame", segment.endFrame);
        if (!reader.ok() || madeBy != kMadeBy || segment.key != key || segment.endFrame <= segment.startFrame)
            continue;
        segment.moviePath = moviePath(folder, key);
        const QFileInfo movie(segment.moviePath);
        if (!movie.isFile() || movie.isSymLink())
            continue;
        found.append(segment);
    }
    return found;
}

// Hand-written codec: an export source cut down to a range, edited as a tree.
std::optional<Json> RenderCache::rangeSource(const EditorStore& store, qint64 startFrame, qint64 endFrame)
{
    if (endFrame <= startFrame || startFrame < 0)
        return std::nullopt;
    auto job = QueuedExport::fromStore(store, QString(), QueuedExportSettings{}, QString());
    if (!job)
        return std::nullopt;
    Json source = std::move(job->source);
    source["inPoint"] = startFrame;
    source["outPoint"] = endFrame;
    if (const auto timeline = store.currentTimeline(); timeline && timeline->frameRate > 0)
        source["durationSeconds"] = double(endFrame - startFrame) / timeline->frameRate;
    return source;
}

std::optional<RenderCacheSegment> RenderCache::currentAt(const EditorStore& store, qint64 frame, const QString& folder)
{
    for (const RenderCacheSegment& segment : currentSegments(store, folder))
        if (frame >= segment.startFrame && frame < segment.endFrame)
            return segment;
    return std::nullopt;
}

QList<RenderCacheSegment> RenderCache::currentSegments(const EditorStore& store, const QString& folder)
{
    const auto check = currentCheck(store, folder);
    return check ? check() : QList<RenderCacheSegment>{};
}

std::function<QList<RenderCacheSegment>()> RenderCache::currentCheck(const EditorStore& store, const QString& folder)
{
    if (!store.currentTimeline() || folder.isEmpty())
        return {};
    return currentCheck(store, segments(folder));
}

std::function<QList<RenderCacheSegment>()> RenderCache::currentCheck(const EditorStore& store,
                                                                     const QList<RenderCacheSegment>& listed)
{
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return {};
    QList<RenderCacheSegment> candidates;
    for (const RenderCacheSegment& segment : listed)
        if (segment.timelineId == timeline->id)
            candidates.append(segment);
    if (candidates.isEmpty())
        return {};
    // One copy of the timeline serves every range: only the marks differ.
    auto source = rangeSource(store, 0, 1);
    if (!source)
        return {};
    return [candidates = std::move(candidates), source = std::move(*source)]() {
        QList<RenderCacheSegment> current;
        Json ranged = source;
        for (const RenderCacheSegment& segment : candidates) {
            ranged["inPoint"] = segment.startFrame;
            ranged["outPoint"] = segment.endFrame;
            if (keyOf(ranged) == segment.key)
                current.append(segment);
        }
        std::ranges::sort(current, {}, &RenderCacheSegment::startFrame);
        return current;
    };
}

qsizetype RenderCache::clear(const QString& folder, const std::function<bool()>& stop)
{
    qsizetype removed = 0;
    for (const RenderCacheSegment& segment : segments(folder)) {
        if (stop && stop())
            break;
        if (QFile::remove(segment.moviePath))
            ++removed;
        QFile::remove(manifestPath(folder, segment.key));
    }
    if (removed > 0)
        RenderCacheNotifier::shared().announce(folder);
    return removed;
}

} // namespace oryn
