/*
 * Keeps training pairs in a text file of one JSON object per line, appended only while the user's
 * consent reads as agreed. An append encodes its pair on the caller's thread and hands the line to
 * a serial queue, where consent and the file's path are asked for again before the disk is
 * touched. That queue also runs the trim to size and the purge, so the file and the running line
 * count change in one order. Counts and lookups read the file directly on the caller's thread and
 * don't see writes still queued; call waitForWrites first when they must.
 */
#include "AI/Provider/TrainingPairExporter.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <deque>

#include "Platform/Foundation/IsoDate.h"

namespace oryn {

TrainingPair TrainingPair::make(const QString& featureKey, const QString& inputSignature, const QString& teacherOutput,
                                std::optional<QString> orynOutput, std::optional<QString> userOutcome,
                                QStringList contextTags, const QDateTime& now)
{
    TrainingPair pair;
    pair.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    pair.featureKey = featureKey;
    pair.capturedAtISO8601 = IsoDate::toString(now);
    pair.inputSignature = inputSignature;
    pair.teacherOutput = teacherOutput;
    pair.orynOutput = std::move(orynOutput);
    pair.userOutcome = std::move(userOutcome);
    pair.contextTags = std::move(contextTags);
    return pair;
}

// Both directions go through the table in TrainingPair::fields(), so a new member is added there
// and these two functions stay as they are.
Json toJson(const TrainingPair& pair)
{
    return RecordJson::write(pair);
}

JsonStatus fromJson(const Json& j, TrainingPair& out)
{
    return RecordJson::read(j, out);
}

namespace {

// Every exporter gets the queue by this one name, so writes of separate instances to the same file
// follow one another too.
JobRegistry& writeQueue()
{
    return JobRegistry::serial(QStringLiteral("oryn.training.pairs"));
}

/// Calls `line` for every non-empty line of the file that is at most `maxLineBytes`
/// long (without its line feed), reading piece by piece so that an over-long line
/// costs no more memory than the bound. False when the file cannot be opened.
template <class Line>
bool forEachLine(const QString& path, qint64 maxLineBytes, Line line)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray current;
    bool overlong = false;
    char buffer[64 * 1024];
    // Ends the current line, at a line feed or at the end of the file, and clears the state for
    // the next one. Empty and over-long lines are dropped here.
    auto finish = [&] {
        if (!overlong && !current.isEmpty())
            line(QByteArrayView(current));
        current.clear();
        overlong = false;
    };
    for (;;) {
        const qint64 got = file.read(buffer, sizeof buffer);
        // A read error ends the loop as the end of the file does: the lines read so far have been
        // reported and the result is still true.
        if (got <= 0)
            break;
        qint64 from = 0;
        // One piece may hold several lines or only part of one. For "ab\ncd" this reports "ab" and
        // leaves "cd" in current, to be joined by the next piece.
        while (from < got) {
            const char* start = buffer + from;
            const char* feed = static_cast<const char*>(memchr(start, '\n', static_cast<size_t>(got - from)));
            const qint64 length = feed ? feed - start : got - from;
            if (!overlong) {
                // Checked before appending, so current never grows past the bound. With a bound of
                // 10, 6 bytes held and 5 more make 11: the line is dropped and the rest of it
                // skipped up to its feed. A line of exactly 10 bytes is kept.
                if (current.size() + length > maxLineBytes) {
                    overlong = true;
                    current.clear();
                } else {
                    current.append(start, length);
                }
            }
            from += length;
            if (feed) {
                finish();
                ++from;
            }
        }
    }
    // The last line may have no line feed; without this call it would be lost.
    finish();
    return true;
}

// None for a line that isn't JSON or doesn't fit the record, so that one damaged line is passed
// over and the others are still read.
std::optional<TrainingPair> readPair(QByteArrayView line)
{
    auto parsed = parseJson(line);
    if (!parsed)
        return std::nullopt;
    TrainingPair pair;
    if (!fromJson(*parsed, pair))
        return std::nullopt;
    return pair;
}

} // namespace

// Shared by the exporter and its queued jobs, so a job can still use it after the exporter is
// gone. The limits are set once in the constructor; the count and its path are touched only by
// jobs on the serial queue and so need no lock.
struct TrainingPairExporter::State {
    TrainingPairLogLimits limits;
    /// Lines in the file as last counted on the queue, and for which file.
    std::optional<qint64> lineCount;
    QString countedPath;
};

TrainingPairExporter::TrainingPairExporter(Locator locate, ConsentReader consent, TrainingPairLogLimits limits)
    : m_locate(std::move(locate))
    , m_consent(std::move(consent))
    , m_state(std::make_shared<State>())
{
    m_state->limits = limits;
}

TrainingPairExporter::~TrainingPairExporter() = default;

std::optional<QString> TrainingPairExporter::defaultFileLocation()
{
    auto folder = StandardLocations::applicationSupport(u"training");
    if (!folder)
        return std::nullopt;
    return *folder + QStringLiteral("/pairs.jsonl");
}

TrainingPairExporter& TrainingPairExporter::shared()
{
    static TrainingPairExporter exporter(&TrainingPairExporter::defaultFileLocation,
                                         [] { return AILearningConsentStore::load(); });
    return exporter;
}

void TrainingPairExporter::append(const TrainingPair& pair)
{
    // Without a consent reader nothing is accepted, which is why the job below can call its copy
    // unchecked.
    if (!m_consent || m_consent() != AILearningConsentState::agreed)
        return;
    auto encoded = encodeJson(toJson(pair), JsonStyle::compact());
    // The same bound, also without the line feed, that forEachLine applies: a longer line would be
    // written but never read back.
    if (!encoded || encoded->size() > m_state->limits.maxLineBytes)
        return;
    QByteArray line = *std::move(encoded);
    line.append('\n');
    // Writes ignore a cancel: a line accepted (and still consented at its turn) is written.
    writeQueue().start([locate = m_locate, consent = m_consent, state = m_state, line](JobContext&) {
        if (consent() != AILearningConsentState::agreed)
            return;
        const auto path = locate ? locate() : std::nullopt;
        if (!path)
            return;
        // The locator is asked at each write and may name another file; a count taken for the old
        // one doesn't apply.
        if (state->countedPath != *path)
            state->lineCount.reset();
        if (!QFileInfo::exists(*path)) {
            if (!AtomicFile::write(*path, line, AtomicFile::ParentFolder::create))
                return;
            state->lineCount = 1;
            state->countedPath = *path;
        } else {
            QFile file(*path);
            if (!QFileInfo(*path).isFile() || !file.open(QIODevice::ReadWrite))
                return;
            QByteArray bytes;
            const qint64 size = file.size();
            // A last line cut short gets its line feed, so the new pair is not glued to it.
            if (size > 0 && file.seek(size - 1)) {
                char last = '\n';
                if (file.getChar(&last) && last != '\n')
                    bytes.append('\n');
            }
            bytes.append(line);
            if (!file.seek(size) || file.write(bytes) != bytes.size() || !file.flush())
                return;
            file.close();
            // A known count is just raised, which spares reading the whole file at each append.
            // The first count is taken after the write and so already includes the new line.
            if (state->lineCount) {
                ++*state->lineCount;
            } else {
                qint64 lines = 0;
                forEachLine(*path, state->limits.maxLineBytes, [&](QByteArrayView) { ++lines; });
                state->lineCount = lines;
                state->countedPath = *path;
            }
        }
        const TrainingPairLogLimits& limits = state->limits;
        const qint64 bytesNow = QFileInfo(*path).size();
        if (*state->lineCount <= limits.maxLines && bytesNow <= limits.maxBytes)
            return;
        // Past a bound: keep the newest lines within the trimmed bounds of both.
        QList<QByteArray> lines;
        forEachLine(*path, limits.maxLineBytes, [&](QByteArrayView l) { lines.append(l.toByteArray()); });
        const qint64 keepLines = static_cast<qint64>(static_cast<double>(limits.maxLines) * limits.trimFraction);
        const qint64 keepBytes = static_cast<qint64>(static_cast<double>(limits.maxBytes) * limits.trimFraction);
        qint64 kept = 0;
        qint64 keptBytes = 0;
        // Walks back from the newest line and stops at the first that doesn't fit, so what is kept
        // is an unbroken tail of the file. The 1 is the line feed.
        for (qsizetype i = lines.size() - 1; i >= 0 && kept < keepLines; --i) {
            if (keptBytes + lines.at(i).size() + 1 > keepBytes)
                break;
            keptBytes += lines.at(i).size() + 1;
            ++kept;
        }
        QByteArray text;
        text.reserve(keptBytes);
        for (qsizetype i = lines.size() - kept; i < lines.size(); ++i) {
            text.append(lines.at(i));
            text.append('\n');
        }
        if (AtomicFile::write(*path, text))
            state->lineCount = kept;
        else
            state->lineCount.reset();
    });
}

// Counts non-empty lines within the length bound without parsing them, so it can exceed the sum
// over all feature keys. Zero without a path or a readable file.
qint64 TrainingPairExporter::count() const
{
    const auto path = m_locate ? m_locate() : std::nullopt;
    qint64 lines = 0;
    if (path)
        forEachLine(*path, m_state->limits.maxLineBytes, [&](QByteArrayView) { ++lines; });
    return lines;
}

qint64 TrainingPairExporter::count(const QString& featureKey) const
{
    return recent(featureKey, std::numeric_limits<qint64>::max()).size();
}

// The newest matches, oldest of them first. The deque drops its front once it passes the limit, so
// memory follows the limit and not the file: matches A, B, C with limit 2 give B, C.
QList<TrainingPair> TrainingPairExporter::recent(const QString& featureKey, qint64 limit) const
{
    const auto path = m_locate ? m_locate() : std::nullopt;
    if (!path || limit <= 0)
        return {};
    std::deque<TrainingPair> newest;
    forEachLine(*path, m_state->limits.maxLineBytes, [&](QByteArrayView line) {
        auto pair = readPair(line);
        if (!pair || pair->featureKey != featureKey)
            return;
        newest.push_back(*std::move(pair));
        if (static_cast<qint64>(newest.size()) > limit)
            newest.pop_front();
    });
    return QList<TrainingPair>(newest.begin(), newest.end());
}

void TrainingPairExporter::purge()
{
    // After the writes already queued, which check consent again as they run.
    writeQueue().start([locate = m_locate, state = m_state](JobContext&) {
        state->lineCount.reset();
        const auto path = locate ? locate() : std::nullopt;
        // Only the pairs file itself: a folder or a link in its place is left alone.
        if (path && QFileInfo(*path).isFile() && !QFileInfo(*path).isSymLink())
            QFile::remove(*path);
    });
}

void TrainingPairExporter::waitForWrites()
{
    writeQueue().waitForIdle();
}

} // namespace oryn
