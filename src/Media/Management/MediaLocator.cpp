/*
 * Finds files that may stand in for missing media: it walks the requested root folders and gives
 * each query a ranked list of candidate paths. A run first indexes the wanted names and stems,
 * then one recursive walk tests each directory entry against those indexes, and fingerprints then
 * confirm, drop or add candidates. The walk's state object writes into the result being built,
 * whose cancelled and truncated flags stop the work early. The lists are sorted last, and taking
 * the best candidate depends on that order. The same run can be called directly without a job
 * context or started as a job, which adds progress and cancellation.
 */
#include "Media/Management/MediaLocator.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Media/MediaProbe.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace oryn {
namespace {

// These values set the ranking between kinds of match. A fingerprint match without a name match
// (0.85) sits above a bare stem match (0.8, then 0.7 and 0.6 for one and two edits) but below a
// file of the same name, so changing one value can reorder the results.
constexpr double kExactPath = 1.0;
constexpr double kSameName = 0.95;
constexpr double kSameNameOtherCase = 0.9;
constexpr double kSameStem = 0.8;
constexpr double kPerEdit = 0.1;
constexpr double kFingerprintAndName = 0.99;
constexpr double kFingerprintAndStem = 0.97;
constexpr double kFingerprintOnly = 0.85;
constexpr int kMaxEdits = 2;
constexpr int kCancelCheckEvery = 256;

// Uses stat, which follows links, so a link to a regular file passes, while a broken link or a
// folder does not.
bool isRegularFile(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Gives the part after the last dot in lower case, so "CLIP.MOV" yields "mov". A dot in first
// place does not count, so ".mov" has no extension.
QString extensionOf(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.mid(dot + 1).toLower() : QString();
}

/// The walk's state for one run.
struct Walker {
    const LocatorRequest& request;
    JobContext* context;
    LocatorResult& result;
    /// Lower-cased names wanted, with the queries that want them.
    QHash<QString, QList<int>> byName;
    QHash<QString, QList<int>> byStem;
    // Holds one entry per query at the query's own index, empty when there is nothing to compare.
    QList<QString> stems;
    QSet<QString> probeExtensions;
    /// Candidates found by name or stem, per query, before probing.
    std::vector<QHash<QString, LocatorCandidate>> found;
    /// Files of a probed extension that no name matched.
    QStringList probeOnly;
    // Counts calls since the job was last asked about cancellation.
    qint64 sinceCheck = 0;

    // The flags latch: once either is set, each later call returns true at once, which unwinds the
    // whole recursion. Cancellation is polled only on every 256th call, while the entry limit is
    // tested on each one.
    bool stopped()
    {
        if (result.cancelled || result.truncated)
            return true;
        if (++sinceCheck >= kCancelCheckEvery) {
            sinceCheck = 0;
            if (context && context->isCancelled())
                result.cancelled = true;
        }
        if (result.entriesVisited >= request.maxEntries)
            result.truncated = true;
        return result.cancelled || result.truncated;
    }

    // Keeps one candidate per path and query, the one with the highest confidence. A file already
    // offered by its exact path at 1.0 is therefore not lowered to 0.95 when the walk meets the
    // same path again.
    void offer(int query, const QString& path, double confidence, LocatorStrategy strategy)
    {
        auto& map = found[size_t(query)];
        const auto it = map.constFind(path);
        if (it == map.cend() || it->confidence < confidence)
            map.insert(path, LocatorCandidate{path, confidence, strategy});
    }

    // Tries the name, then the stem, then the extension, each only if the earlier ones matched
    // nothing. A file whose name matches one query is therefore not compared by stem with the
    // others.
    void consider(const QString& name, const QString& path, bool regularKnown)
    {
        const QString lower = name.toLower();
        bool matched = false;
        bool regular = regularKnown;
        bool checked = regularKnown;
        // Checks the file type at most once, and only after a name, stem or extension has made the
        // entry interesting, which spares a stat for each unrelated link.
        const auto regularFile = [&] {
            if (!checked) {
                regular = isRegularFile(path);
                checked = true;
            }
            return regular;
        };
        if (const auto it = byName.constFind(lower); it != byName.cend() && regularFile()) {
            for (const int query : *it) {
                const bool sameCase = request.queries[query].fileName == name;
                offer(query, path, sameCase ? kSameName : kSameNameOtherCase, LocatorStrategy::fileName);
                matched = true;
            }
        }
        if (request.fuzzy && !matched) {
            const QString stem = MediaLocator::normalizedStem(name);
            if (!stem.isEmpty()) {
                for (int query = 0; query < stems.size(); ++query) {
                    const QString& wanted = stems[query];
                    // Each edit changes the length by one at most, so a larger difference in
                    // length rules the stem out before the costlier comparison.
                    if (wanted.isEmpty() || std::abs(wanted.size() - stem.size()) > kMaxEdits)
                        continue;
                    const int edits = wanted == stem ? 0 : MediaLocator::editDistance(wanted, stem, kMaxEdits);
                    if (edits > kMaxEdits || !regularFile())
                        continue;
                    // With "beach" wanted and "beech" found there is one edit, giving 0.8 - 0.1 =
                    // 0.7.
                    offer(query, path, kSameStem - kPerEdit * edits, LocatorStrategy::fuzzyName);
                    matched = true;
                }
            }
        }
        if (request.fingerprint && !matched && probeExtensions.contains(extensionOf(name)) && regularFile())
            probeOnly.append(path);
    }

    // Depth is 0 for a root, so a maxDepth of 0 lists only the root's own files. Only a root that
    // cannot be opened is reported; an unreadable folder further down is passed over.
    void walk(const QString& folder, int depth)
    {
        if (stopped())
            return;
        DIR* dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir) {
            if (depth == 0)
                result.unreadableRoots.append(folder);
            return;
        }
        // Subfolders are gathered now and walked after closedir, so only one directory handle is
        // open at a time however deep the tree goes.
        QStringList subfolders;
        while (dirent* entry = ::readdir(dir)) {
            const char* raw = entry->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            ++result.entriesVisited;
            if (stopped())
                break;
            const QString name = QFile::decodeName(raw);
            const QString path =
                folder.endsWith(QLatin1Char('/')) ? QString(folder + name) : QString(folder + QLatin1Char('/') + name);
            unsigned char type = entry->d_type;
            // Some file systems do not fill in the entry type. lstat is used here because stat
            // would report a link as its target, and a link to a folder would then be walked,
            // possibly in a circle.
            if (type == DT_UNKNOWN) {
                struct stat st { };
                if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                    continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : 0;
            }
            if (type == DT_DIR) {
                if (depth < request.maxDepth)
                    subfolders.append(path);
            } else if (type == DT_REG) {
                consider(name, path, true);
            } else if (type == DT_LNK) {
                // A link is a candidate only as a link to a regular file; links to
                // folders are never followed.
                consider(name, path, false);
            }
        }
        ::closedir(dir);
        for (const QString& sub : subfolders) {
            walk(sub, depth + 1);
            if (result.cancelled || result.truncated)
                return;
        }
    }
};

// Highest confidence first, with ties broken by path, so the order does not depend on how the hash
// happened to store the candidates.
void sortCandidates(QList<LocatorCandidate>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const LocatorCandidate& a, const LocatorCandidate& b) {
        if (a.confidence != b.confidence)
            return a.confidence > b.confidence;
        return a.path < b.path;
    });
}

} // namespace

// Relies on the list being sorted. The pointer refers into this result, so it is good only while
// the result exists and its candidates are unchanged.
const LocatorCandidate* LocatorResult::best(const QString& key) const
{
    const auto it = candidates.constFind(key);
    return it == candidates.cend() || it->isEmpty() ? nullptr : &it->first();
}

// Turns a length in frames into seconds, so 240 frames at 24 per second give 10 s. The negated
// comparison also rejects a rate that is not a number.
std::optional<MediaFingerprint> MediaFingerprint::of(const MediaAsset& asset)
{
    if (asset.durationFrames <= 0 || !(asset.frameRate > 0) || !std::isfinite(asset.frameRate))
        return std::nullopt;
    return MediaFingerprint{double(asset.durationFrames) / asset.frameRate,
                            asset.frameRate,
                            asset.width,
                            asset.height,
                            asset.codec,
                            asset.audioChannels};
}

std::optional<MediaFingerprint> MediaFingerprint::probe(const QString& path)
{
    const auto probed = MediaProbe::probeNow(QUrl::fromLocalFile(path));
    if (!probed)
        return std::nullopt;
    // A file without a usable frame rate is given 30, which sets its duration tolerance in
    // matches() to 1/30 s unless the other side has a faster rate.
    return MediaFingerprint{probed->durationSeconds, probed->frameRate > 0 ? probed->frameRate : 30.0,
                            probed->width,           probed->height,
                            probed->codec,           probed->audioChannels};
}

bool MediaFingerprint::matches(const MediaFingerprint& other) const
{
    const double rate = std::max({frameRate, other.frameRate, 1.0});
    if (std::abs(durationSeconds - other.durationSeconds) > 1.0 / rate + 1e-6)
        return false;
    // A property counts against the match only when both sides know it; one missing on either side
    // is ignored.
    const auto differ = [](const auto& a, const auto& b) { return a && b && *a != *b; };
    return !differ(width, other.width) && !differ(height, other.height) && !differ(codec, other.codec)
        && !differ(audioChannels, other.audioChannels);
}

// Reduces a name to its lower-case letters and digits without take, version or copy suffixes:
// "Scene_v2_03.mov" loses "_03", then "_v2", and gives "scene".
QString MediaLocator::normalizedStem(const QString& fileName)
{
    QString stem = fileName;
    const int dot = stem.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        stem.truncate(dot);
    stem = stem.toLower();
    // Take and copy numbers at the end: "_take 3", "-tk02", "_t4", " (2)", "_v2", "_03".
    static const QRegularExpression take(
        QStringLiteral("(?:[\\s_.-]*(?:take|tk)[\\s_.-]*\\d+|[\\s_.-]+[tv]?\\d{1,3}|\\s*\\(\\d+\\))$"));
    // Each round strips one suffix, up to four. A name that is nothing but a suffix is kept, so
    // "Take 3.mov" gives "take3" and not an empty stem. Four-digit endings such as "_2024" stay,
    // as the pattern takes three digits at most after a separator.
    for (int guard = 0; guard < 4; ++guard) {
        const QString stripped = QString(stem).remove(take);
        if (stripped == stem || stripped.isEmpty())
            break;
        stem = stripped;
    }
    QString out;
    out.reserve(stem.size());
    for (const QChar c : std::as_const(stem)) {
        if (c.isLetterOrNumber())
            out.append(c);
    }
    return out;
}

// Levenshtein distance using two rows in place of the full table. A return of limit + 1 means only
// "more than limit", not the real distance.
int MediaLocator::editDistance(const QString& a, const QString& b, int limit)
{
    if (std::abs(a.size() - b.size()) > limit)
        return limit + 1;
    std::vector<int> previous(size_t(b.size() + 1));
    std::vector<int> current(size_t(b.size() + 1));
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        int rowBest = current[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            current[size_t(j)] =
                std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, previous[size_t(j - 1)] + cost});
            rowBest = std::min(rowBest, current[size_t(j)]);
        }
        // Values in later rows cannot fall below the smallest one in this row, so the answer is
        // already past the limit.
        if (rowBest > limit)
            return limit + 1;
        std::swap(previous, current);
    }
    // The last swap moved the finished row into previous. With an empty a the loop never runs, and
    // previous still holds the right first row.
    return std::min(previous[size_t(b.size())], limit + 1);
}

// Blocks until done; context may be null, in which case there is no progress or cancellation. A
// cancelled or truncated run still returns what it had found.
LocatorResult MediaLocator::run(const LocatorRequest& request, JobContext* context)
{
    LocatorResult result;
    // Filled by position, so the order of these values must follow the order of the Walker's
    // fields. It holds references to request and result, and what it finds about the walk goes
    // straight into the returned object.
    Walker walker{request, context, result, {}, {}, {}, {}, {}, {}, 0};
    walker.found.resize(size_t(request.queries.size()));
    for (int i = 0; i < request.queries.size(); ++i) {
        const LocatorQuery& query = request.queries[i];
        const QString name = query.fileName.isEmpty() ? QFileInfo(query.originalPath).fileName() : query.fileName;
        // Appended even when fuzzy matching is off, to keep stems in step with the query indexes.
        walker.stems.append(request.fuzzy ? normalizedStem(name) : QString());
        if (!name.isEmpty())
            walker.byName[name.toLower()].append(i);
        if (request.fingerprint && query.fingerprint)
            walker.probeExtensions.insert(extensionOf(name));
        if (!query.originalPath.isEmpty() && isRegularFile(query.originalPath))
            walker.offer(i, query.originalPath, kExactPath, LocatorStrategy::exactPath);
    }
    // A wanted name without an extension would otherwise make every unmatched file without one a
    // candidate for probing.
    walker.probeExtensions.remove(QString());

    if (request.byName) {
        QSet<QString> seenRoots;
        for (int r = 0; r < request.roots.size(); ++r) {
            const QString root = QDir::cleanPath(request.roots[r]);
            // Only identical cleaned paths are skipped, such as "/media" and "/media/". A root
            // inside another is walked again, its entries count towards the limit twice, and
            // offer() merges the repeated candidates.
            if (root.isEmpty() || seenRoots.contains(root))
                continue;
            seenRoots.insert(root);
            walker.walk(root, 0);
            // The walk fills the first half of the progress when fingerprints follow, or all of it
            // otherwise.
            if (context)
                context->setProgress(float(r + 1) / float(request.roots.size()) * (request.fingerprint ? 0.5f : 1.0f));
            if (result.cancelled || result.truncated)
                break;
        }
    }

    // Fingerprints: confirm (or rule out) every name candidate, then look at files
    // of the same kind whose names did not match.
    if (request.fingerprint && !result.cancelled) {
        // Counts real probes against maxProbes across both loops below. A truncated walk still
        // gets this step; only a cancelled one skips it.
        int probes = 0;
        QHash<QString, std::optional<MediaFingerprint>> probed;
        // Probes each path once, caching failures too. The returned reference points into the hash
        // and must not be kept across another call, since an insert can move the entries.
        const auto fingerprintOf = [&](const QString& path) -> const std::optional<MediaFingerprint>& {
            auto it = probed.find(path);
            if (it == probed.end()) {
                ++probes;
                it = probed.insert(path, MediaFingerprint::probe(path));
            }
            return *it;
        };
        for (int i = 0; i < request.queries.size() && !result.cancelled; ++i) {
            const auto& wanted = request.queries[i].fingerprint;
            if (!wanted)
                continue;
            auto& map = walker.found[size_t(i)];
            for (auto it = map.begin(); it != map.end();) {
                // The file at its original path is accepted as it stands, without a probe.
                if (it->strategy == LocatorStrategy::exactPath) {
                    ++it;
                    continue;
                }
                // Once the probes are used up, only cached fingerprints count. A candidate with
                // none is treated like a failed probe and removed.
                const auto& print = probes < request.maxProbes ? fingerprintOf(it.key()) : probed.value(it.key());
                if (!print || !wanted->matches(*print)) {
                    it = map.erase(it);
                    continue;
                }
                // Must read the strategy before the next line overwrites it.
                it->confidence = it->strategy == LocatorStrategy::fileName ? kFingerprintAndName : kFingerprintAndStem;
                it->strategy = LocatorStrategy::fingerprint;
                ++it;
            }
            if (context && context->isCancelled())
                result.cancelled = true;
        }
        for (qsizetype p = 0; p < walker.probeOnly.size() && probes < request.maxProbes && !result.cancelled; ++p) {
            const QString& path = walker.probeOnly[p];
            const auto& print = fingerprintOf(path);
            if (print) {
                for (int i = 0; i < request.queries.size(); ++i) {
                    const auto& wanted = request.queries[i].fingerprint;
                    if (wanted && wanted->matches(*print)
                        && extensionOf(path) == extensionOf(request.queries[i].fileName))
                        walker.offer(i, path, kFingerprintOnly, LocatorStrategy::fingerprint);
                }
            }
            if (context) {
                context->setProgress(0.5f + 0.5f * float(p + 1) / float(walker.probeOnly.size()));
                if (context->isCancelled())
                    result.cancelled = true;
            }
        }
    }

    // Each query key gets an entry, with an empty list if nothing was found. After a cancel,
    // candidates that were not yet probed keep their name-based confidence.
    for (int i = 0; i < request.queries.size(); ++i) {
        QList<LocatorCandidate> list = walker.found[size_t(i)].values();
        sortCandidates(list);
        result.candidates.insert(request.queries[i].key, list);
    }
    if (context && !result.cancelled)
        context->setProgress(1.0f);
    return result;
}

Job<LocatorResult> MediaLocator::start(JobRegistry& jobs, LocatorRequest request)
{
    // The request is moved into the job so that it outlives this call; the walk only refers to it.
    return jobs.start([request = std::move(request)](JobContext& context) { return run(request, &context); });
}

} // namespace oryn
