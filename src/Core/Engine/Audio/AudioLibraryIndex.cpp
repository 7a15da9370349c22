#include "Core/Engine/Audio/AudioLibraryIndex.h"

#include "Core/Engine/Audio/AudioFingerprinter.h"
#include "Core/Engine/Audio/BeatDetectionResult.h"
#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Engine/Audio/LoudnessReport.h"
#include "Core/Engine/Audio/ORYNBeatDetector.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/AudioPcmReader.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

namespace oryn::AudioLibraryIndex {
namespace {

constexpr qsizetype kMaxTagLength = 1024;
constexpr qint64 kMaxIndexBytes = 256ll * 1024 * 1024;

QString plainTag(const TagLib::String& text)
{
    QString s = QString::fromStdString(text.to8Bit(true));
    if (s.size() > kMaxTagLength)
        s.truncate(kMaxTagLength);
    // Plain text on one line: control characters (and stray replacement marks of
    // broken UTF-8 stay as they are) become spaces.
    for (QChar& c : s) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char(' ');
    }
    return s.trimmed();
}

QString firstProperty(const TagLib::PropertyMap& properties, const char* key)
{
    const auto it = properties.find(key);
    if (it == properties.end() || it->second.isEmpty())
        return {};
    return plainTag(it->second.front());
}

void readTags(const QString& path, AudioLibraryEntry& entry)
{
    const QByteArray local = QFile::encodeName(path);
    TagLib::FileRef file(local.constData(), false);
    if (file.isNull() || !file.tag())
        return;
    const TagLib::Tag* tag = file.tag();
    entry.title = plainTag(tag->title());
    entry.artist = plainTag(tag->artist());
    entry.genre = plainTag(tag->genre());
    entry.comment = plainTag(tag->comment());
    const TagLib::PropertyMap properties = file.file()->properties();
    if (entry.comment.isEmpty())
        entry.comment = firstProperty(properties, "COMMENT");
    entry.key = firstProperty(properties, "INITIALKEY");
    bool ok = false;
    const double bpm = firstProperty(properties, "BPM").toDouble(&ok);
    if (ok && std::isfinite(bpm) && bpm > 0 && bpm < 1000) {
        entry.bpm = bpm;
        entry.bpmFromTag = true;
    }
}

/// Length, peak outline and fingerprint from one decode.
bool readSound(const QString& path, AudioLibraryEntry& entry)
{
    auto reader = AudioPcmReader::open(path);
    if (!reader) {
        entry.problem = description(reader.error());
        return false;
    }
    const int rate = (*reader)->sampleRate();
    const int channels = std::max((*reader)->channelCount(), 1);
    if (rate <= 0) {
        entry.problem = QStringLiteral("The file has no sound that can be read.");
        return false;
    }
    AudioFingerprinter fingerprinter(rate, channels);
    // The largest sample of every hundredth of a second, folded into the buckets at the end.
    const qint64 stretch = std::max(rate / 100, 1);
    QList<double> stretches;
    double current = 0;
    qint64 inStretch = 0, frames = 0;
    const auto read = (*reader)->readInterleavedS16([&](std::span<const qint16> interleaved) {
        fingerprinter.feed(interleaved);
        for (size_t i = 0; i + size_t(channels) <= interleaved.size(); i += size_t(channels)) {
            for (int c = 0; c < channels; ++c)
                current = std::max(current, std::abs(double(interleaved[i + size_t(c)])) / 32768.0);
            ++frames;
            if (++inStretch == stretch) {
                stretches.append(current);
                current = 0;
                inStretch = 0;
            }
        }
        return true;
    });
    if (!read || frames == 0) {
        entry.problem = read ? QStringLiteral("The file holds no sound.") : description(read.error());
        return false;
    }
    if (inStretch > 0)
        stretches.append(current);
    entry.durationSeconds = double(frames) / rate;
    // Each bucket spans its share of the stretches, at least one (a short sound
    // repeats a stretch rather than leaving buckets empty).
    const qsizetype n = stretches.size();
    entry.peaks = QList<double>(AudioLibraryEntry::kPeakBuckets, 0.0);
    for (qsizetype b = 0; b < AudioLibraryEntry::kPeakBuckets; ++b) {
        const qsizetype from = std::min(b * n / AudioLibraryEntry::kPeakBuckets, n - 1);
        const qsizetype to = std::max((b + 1) * n / AudioLibraryEntry::kPeakBuckets, from + 1);
        for (qsizetype i = from; i < to && i < n; ++i)
            entry.peaks[b] = std::max(entry.peaks[b], std::min(stretches[i], 1.0));
    }
    entry.fingerprint = fingerprinter.finish();
    return true;
}

/// The canonical folders the library may read, for checking where file links lead.
QStringList canonicalRoots(const QStringList& folders)
{
    QStringList roots;
    for (const QString& f : folders) {
        const QString canonical = QFileInfo(f).canonicalFilePath();
        if (!canonical.isEmpty())
            roots.append(canonical + QLatin1Char('/'));
    }
    return roots;
}

} // namespace

const QStringList& soundFileSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("wav"),  QStringLiteral("aif"),  QStringLiteral("aiff"),
                                         QStringLiteral("aifc"), QStringLiteral("caf"),  QStringLiteral("mp3"),
                                         QStringLiteral("m4a"),  QStringLiteral("aac"),  QStringLiteral("flac"),
                                         QStringLiteral("ogg"),  QStringLiteral("opus"), QStringLiteral("wma")};
    return suffixes;
}

QStringList soundFilesIn(const QStringList& folders, const std::atomic<bool>* cancel)
{
    const QStringList roots = canonicalRoots(folders);
    QStringList files;
    for (const QString& folder : folders) {
        // Without FollowSymlinks the iterator does not descend into linked folders.
        QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return files;
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            if (!soundFileSuffixes().contains(info.suffix().toLower()))
                continue;
            if (info.isSymLink()) {
                const QString target = info.canonicalFilePath();
                const QFileInfo resolved(target);
                const bool inside =
                    std::any_of(roots.begin(), roots.end(), [&](const QString& r) { return target.startsWith(r); });
                if (target.isEmpty() || !resolved.isFile() || !inside)
                    continue;
            } else if (!info.isFile()) {
                continue;
            }
            files.append(QDir::cleanPath(path));
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

AudioLibraryEntry indexFile(const QString& path)
{
    AudioLibraryEntry entry;
    entry.path = path;
    const QFileInfo info(path);
    entry.size = info.size();
    entry.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    if (!info.isFile() || !info.isReadable()) {
        entry.problem = QStringLiteral("The file cannot be read.");
        return entry;
    }
    readTags(path, entry);
    if (!readSound(path, entry)) {
        const QString problem = entry.problem;
        entry = AudioLibraryEntry{};
        entry.path = path;
        entry.size = info.size();
        entry.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        entry.problem = problem.isEmpty() ? QStringLiteral("The file cannot be read.") : problem;
        return entry;
    }
    const LoudnessReport loudness = LoudnessMeter::measure(path, 25.0);
    if (loudness.integrated > LoudnessReport::kNotMeasured)
        entry.loudnessLUFS = loudness.integrated;
    if (!entry.bpm) {
        const BeatDetectionResult beats = ORYNBeatDetector::detect(path, 25.0);
        if (beats.bpm > 0)
            entry.bpm = beats.bpm;
    }
    return entry;
}

QList<AudioLibraryEntry> scan(const QStringList& folders, const QList<AudioLibraryEntry>& previous,
                              const std::atomic<bool>* cancel, const std::function<void(float)>& progress)
{
    QHash<QString, AudioLibraryEntry> known;
    for (const AudioLibraryEntry& e : previous)
        known.insert(e.path, e);
    const QStringList files = soundFilesIn(folders, cancel);
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    // A walk cut short found only some of the files: none of the others is gone.
    if (cancelled())
        return previous;
    // Files whose size and time are those they were indexed at keep their entry;
    // the others are read on the compute threads, each file by one of them.
    std::vector<std::optional<AudioLibraryEntry>> read(size_t(files.size()));
    std::vector<qsizetype> toRead;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto it = known.constFind(files[i]);
        const QFileInfo info(files[i]);
        if (it != known.constEnd() && it->size == info.size()
            && it->modifiedMs == info.lastModified().toMSecsSinceEpoch())
            read[size_t(i)] = *it;
        else
            toRead.push_back(i);
    }
    const qsizetype unchanged = files.size() - qsizetype(toRead.size());
    std::atomic<size_t> next{0};
    std::atomic<qsizetype> done{unchanged};
    std::mutex reporting;
    qsizetype reported = -1;
    const auto report = [&](qsizetype count) {
        if (!progress || files.isEmpty())
            return;
        // One report at a time and never backwards, whichever thread finished.
        const std::lock_guard lock(reporting);
        if (count <= reported)
            return;
        reported = count;
        progress(float(count) / float(files.size()));
    };
    report(unchanged);
    const int workers = int(std::min<size_t>(toRead.size(), size_t(std::max(1, WorkPools::computeThreads()))));
    WorkPools::shareRuns(workers, [&](int) {
        for (size_t k = next.fetch_add(1); k < toRead.size() && !cancelled(); k = next.fetch_add(1)) {
            const qsizetype i = toRead[k];
            read[size_t(i)] = indexFile(files[i]);
            report(done.fetch_add(1) + 1);
        }
    });
    QList<AudioLibraryEntry> entries;
    entries.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (read[size_t(i)]) {
            entries.append(std::move(*read[size_t(i)]));
        } else if (const auto it = known.constFind(files[i]); it != known.constEnd()) {
            entries.append(*it); // not reached before the cancel: kept as it was
        }
    }
    flagDuplicates(entries);
    return entries;
}

void flagDuplicates(QList<AudioLibraryEntry>& entries)
{
    constexpr double kSameRecording = 0.85;
    for (AudioLibraryEntry& e : entries)
        e.duplicateOf.clear();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        AudioLibraryEntry& later = entries[i];
        if (later.fingerprint.isEmpty())
            continue;
        for (qsizetype j = 0; j < i; ++j) {
            const AudioLibraryEntry& earlier = entries[j];
            if (earlier.fingerprint.isEmpty() || !earlier.duplicateOf.isEmpty())
                continue;
            const double longer = std::max(later.durationSeconds, earlier.durationSeconds);
            if (std::abs(later.durationSeconds - earlier.durationSeconds) > std::max(1.0, 0.05 * longer))
                continue;
            if (AudioFingerprinter::similarity(later.fingerprint, earlier.fingerprint) >= kSameRecording) {
                later.duplicateOf = earlier.path;
                break;
            }
        }
    }
}

std::expected<QString, QString> defaultIndexPath()
{
    const auto folder = StandardLocations::applicationSupport();
    if (!folder)
        return std::unexpected(folder.error().message());
    return *folder + QStringLiteral("/audio-library.json");
}

std::expected<QList<AudioLibraryEntry>, QString> load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QList<AudioLibraryEntry>{};
    if (file.size() > kMaxIndexBytes)
        return std::unexpected(QStringLiteral("The audio library index is too large to read."));
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(QStringLiteral("The audio library index cannot be read: ") + file.errorString());
    const auto parsed = parseJson(file.readAll());
    if (!parsed || !parsed->is_object() || !parsed->contains("entries") || !(*parsed)["entries"].is_array())
        return std::unexpected(QStringLiteral("The audio library index is damaged; the library will be read again."));
    QList<AudioLibraryEntry> entries;
    for (const Json& element : (*parsed)["entries"]) {
        AudioLibraryEntry entry;
        if (fromJson(element, entry))
            entries.append(entry);
    }
    return entries;
}

std::expected<void, QString> save(const QString& path, const QList<AudioLibraryEntry>& entries)
{
    Json array = Json::array();
    for (const AudioLibraryEntry& e : entries)
        array.push_back(toJson(e));
    const Json document = {{"version", 1}, {"entries", array}};
    const auto text = encodeJson(document, JsonStyle::compact());
    if (!text)
        return std::unexpected(QStringLiteral("The audio library index could not be written."));
    const auto written = AtomicFile::write(path, *text, AtomicFile::ParentFolder::create);
    if (!written)
        return std::unexpected(written.error().message());
    return {};
}

} // namespace oryn::AudioLibraryIndex
