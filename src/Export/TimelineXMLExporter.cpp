/*
 * Turns a timeline into an FCPXML document held in one string. Building runs in two passes: a
 * Resources object first walks the timeline and its nested compounds to give media their ids, then
 * a SpineWriter writes the project's spine and that of each compound into separate buffers. The
 * resources block is written after those spines, although it stands before the project in the
 * document, because writing a spine is what asks for the title and dissolve effects. Times are
 * held as whole frames and become exact fractions of a second through the same rate lookup, so
 * durations, offsets and the format's frame duration agree with each other.
 */
#include "Export/TimelineXMLExporter.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/FcpxmlCaptionRole.h"
#include "Export/InterchangeTime.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Export/TimelineXMLSpinePlan.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Media/CaptionMarkup.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn::TimelineXMLExporter {

namespace {

// The rates the format's tables name: their frame durations (the rate's terms
// turned over: 1001/30000s at 30000/1001 frames a second) and the suffixes of
// their format names. A rate within kRateTolerance of one of them counts as it,
// so 30000/1001 computed by division is written as 29.97 and 23.9999999 as 24.
constexpr double kRateTolerance = 0.001;

// One row of the rate table. `fps` is what a caller's rate is compared with, `rate` is the exact
// fraction written in its place, and `dropFrame` selects the timecode format of a sequence at that
// rate.
struct ListedRate {
    double fps;
    InterchangeRate rate;
    const char16_t* suffix;
    bool dropFrame;
};

// The closest neighbours, such as 23.976 and 24, lie 0.024 apart, far more than the tolerance, so
// a rate can match one row at most and the order of rows does not affect the lookup. It does set
// the order listedFrameRates() returns.
constexpr std::array<ListedRate, 9> kListedRates{{
    {23.976, {24000, 1001}, u"2398", false},
    {24, {24, 1}, u"24", false},
    {25, {25, 1}, u"25", false},
    {29.97, {30000, 1001}, u"2997", true},
    {30, {30, 1}, u"30", false},
    {48, {48, 1}, u"48", false},
    {50, {50, 1}, u"50", false},
    {59.94, {60000, 1001}, u"5994", true},
    {60, {60, 1}, u"60", false},
}};

/// The rate a document is written at, as an exact fraction.
struct WrittenRate {
    // The default of 1/1 is what an unusable rate falls back to; neither term may be zero, since
    // both end up as a numerator or denominator in the written times.
    InterchangeRate rate{1, 1};
    // Points into the static table, so it stays valid for the whole run; null when the rate is not
    // a listed one, which means no format suffix and non-drop timecode.
    const ListedRate* listed = nullptr;
};

// Tries the cases from most to least specific: a listed rate, a whole rate, an exact fraction,
// then the truncated whole part. For example 29.97003 is within 0.001 of 29.97 and gives
// 30000/1001, while 100.0004 matches no row and gives 100/1.
WrittenRate writtenRate(double fps)
{
    // A time over a rate below 1 would count seconds longer than a frame.
    if (!std::isfinite(fps) || fps < 1)
        return {};
    // The table must be tried before the whole-number test, because a listed whole rate such as 25
    // would pass that test too and come back without its table row.
    for (const ListedRate& listed : kListedRates)
        if (std::abs(fps - listed.fps) < kRateTolerance)
            return {listed.rate, &listed};
    // The upper bound keeps the rounded value inside the range of qint64, where the cast is
    // defined.
    if (std::abs(fps - std::round(fps)) < kRateTolerance && std::round(fps) < 4.6e18)
        return {{static_cast<qint64>(std::round(fps)), 1}, nullptr};
    // Any other rate as its exact fraction, never its whole part: 28.306 frames a
    // second is 14153/500, and a frame lasts 500/14153 s.
    if (const auto exact = exactInterchangeRate(fps))
        return {*exact, nullptr};
    // Reached when no exact fraction could be had. The whole part is used, and the largest 64-bit
    // value stands in when even that does not fit.
    return {{truncatedInt64(fps).value_or(std::numeric_limits<qint64>::max()), 1}, nullptr};
}

} // namespace

QList<double> listedFrameRates()
{
    QList<double> rates;
    for (const ListedRate& listed : kListedRates)
        rates.append(listed.fps);
    return rates;
}

namespace {

// A positive rate in the config wins over the timeline's own; zero, a negative value or NaN there
// means the timeline decides. The result is at least 1, so a config rate of 0.5 becomes 1 rather
// than falling back to the timeline.
double effectiveRate(const Timeline& timeline, const TimelineXMLHandoffConfig& config)
{
    double rate = config.frameRate > 0 ? config.frameRate : timeline.frameRate;
    if (!(rate >= 1)) // also catches NaN
        rate = 1;
    return rate;
}

/// Drops the characters that XML 1.0 cannot carry at all (most C0 controls,
/// unpaired surrogates, U+FFFE and U+FFFF) and writes a tab or carriage return as
/// a character reference, so the document holds neither literally.
void appendXMLText(QString& out, QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        // A valid surrogate pair is copied as a unit and the index moves past its second half. A
        // lone high half is dropped by itself, and the unit after it is still examined on the next
        // turn.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < value.size() && QChar::isLowSurrogate(value[i + 1].unicode())) {
                out.append(value[i]);
                out.append(value[i + 1]);
                ++i;
            }
            continue;
        }
        if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            continue;
        switch (c) {
        case u'&': out.append(u"&amp;"); break;
        case u'"': out.append(u"&quot;"); break;
        case u'<': out.append(u"&lt;"); break;
        case u'>': out.append(u"&gt;"); break;
        case u'\t': out.append(u"&#9;"); break;
        case u'\r': out.append(u"&#13;"); break;
        case u'\n': out.append(u'\n'); break;
        default:
            // Tab, carriage return and line feed were handled above, so what is dropped here is
            // the rest of the control characters below 0x20.
            if (c >= 0x20)
                out.append(QChar(c));
        }
    }
}

QString escaped(QStringView value)
{
    QString out;
    out.reserve(value.size());
    appendXMLText(out, value);
    return out;
}

// The key under which a clip's media is registered and looked up. Clips with the same asset id
// share one resource; a clip without one is keyed by its own id and so gets a resource of its own.
// Registering and lookup must both go through this function, or references would come out empty.
QString assetKey(const Clip& clip)
{
    return clip.assetId.value_or(clip.id);
}

} // namespace

// Multiplies by the frame duration without reducing the fraction: 48 frames at 23.976 become 48 ×
// 1001 over 24000, written 48048/24000s. Zero and negative counts give 0s, so callers need not
// clamp an offset that falls before the start.
QString xmlTime(qint64 frames, double fps)
{
    if (frames < 1)
        return QStringLiteral("0s");
    frames = std::min(frames, kMaxInterchangeFrames); // keeps frames × the denominator inside 64 bits
    const InterchangeRate rate = writtenRate(fps).rate;
    return QString::number(frames * rate.den) + u'/' + QString::number(rate.num) + u's';
}

// The length of a single frame, the turned-over rate: 1/25s at 25 and 1001/30000s at 29.97. It
// uses the same lookup as xmlTime, which keeps written times on whole multiples of the frame
// duration.
QString xmlFrameDuration(double fps)
{
    const InterchangeRate rate = writtenRate(fps).rate;
    return QString::number(rate.den) + u'/' + QString::number(rate.num) + u's';
}

// Returns an empty string when the rate has no name, and the caller then leaves the attribute out.
// At 1080p, 29.97 gives FFVideoFormat1080p2997 through the table's suffix, and a whole rate
// outside the table, such as 100, gives FFVideoFormat1080p100.
QString xmlFormatName(HandoffResolution resolution, double fps)
{
    QString prefix;
    switch (resolution) {
    case HandoffResolution::hd720p: prefix = QStringLiteral("FFVideoFormat720p"); break;
    case HandoffResolution::uhd4k: prefix = QStringLiteral("FFVideoFormat4Kp"); break;
    case HandoffResolution::hd1080p:
    case HandoffResolution::vertical:
    case HandoffResolution::square: prefix = QStringLiteral("FFVideoFormat1080p"); break;
    }
    const WrittenRate written = writtenRate(fps);
    if (written.listed)
        return prefix + QString::fromUtf16(written.listed->suffix);
    // A whole rate names itself; no name stands for 28.306 frames a second, and
    // "…p28" would claim another rate.
    if (written.rate.den == 1)
        return prefix + QString::number(written.rate.num);
    return {};
}

namespace {

// Final Cut's built-in title and dissolve: a receiver that knows them shows the
// same effect, one that does not still reads the timing.
constexpr auto kBasicTitleUid = ".../Titles.localized/Bumper:Opener.localized/Basic Title.localized/Basic Title.moti";
constexpr auto kCrossDissolveUid = "FxPlug:4731E73A-8DAC-4113-9A30-AE85B1761265";

// A name and value pair, written in list order. The value goes out exactly as it stands, so text
// that comes from a user or a file must pass through escaped() before it is put here.
struct Attribute {
    QString name;
    QString value;
};
using Attributes = QList<Attribute>;

/// Writes nested elements two spaces per level, one element per line.
class XMLLines {
public:
    void open(int depth, QStringView name, const Attributes& attributes) { tag(depth, name, attributes, false); }
    void empty(int depth, QStringView name, const Attributes& attributes) { tag(depth, name, attributes, true); }
    void close(int depth, QStringView name)
    {
        indent(depth);
        m_out.append(u"</");
        m_out.append(name);
        m_out.append(u">\n");
    }
    // Unlike attribute values, `value` is escaped here, so callers pass it raw; escaping it
    // beforehand would turn an ampersand into visible entity text. The element stays on one line
    // because added line breaks or indentation would become part of the text.
    void text(int depth, QStringView name, QStringView value, const Attributes& attributes = {})
    {
        indent(depth);
        m_out.append(u'<');
        m_out.append(name);
        appendAttributes(attributes);
        m_out.append(u'>');
        appendXMLText(m_out, value);
        m_out.append(u"</");
        m_out.append(name);
        m_out.append(u">\n");
    }
    // Gives direct access to the buffer, both to read the result and to append markup that is
    // already formatted, such as a finished spine. Whatever is appended this way is neither
    // escaped nor indented.
    QString& out() { return m_out; }

private:
    void indent(int depth) { m_out.append(QString(depth * 2, u' ')); }
    void tag(int depth, QStringView name, const Attributes& attributes, bool isEmpty)
    {
        indent(depth);
        m_out.append(u'<');
        m_out.append(name);
        appendAttributes(attributes);
        m_out.append(isEmpty ? u"/>\n" : u">\n");
    }
    void appendAttributes(const Attributes& attributes)
    {
        for (const Attribute& attribute : attributes) {
            m_out.append(u' ');
            m_out.append(attribute.name);
            m_out.append(u"=\"");
            m_out.append(attribute.value);
            m_out.append(u'"');
        }
    }
    QString m_out;
};

/// The sample rates the interchange format names ("48k"); none for any other.
std::optional<QString> audioRateName(qint64 hertz)
{
    constexpr std::array<std::pair<qint64, const char*>, 7> kRates{{
        {32000, "32k"},
        {44100, "44.1k"},
        {48000, "48k"},
        {88200, "88.2k"},
        {96000, "96k"},
        {176400, "176.4k"},
        {192000, "192k"},
    }};
    for (const auto& [rate, name] : kRates)
        if (rate == hertz)
            return QString::fromLatin1(name);
    return std::nullopt;
}

// Counts above two are surround, so 6 gives surround. Zero and negative counts fall to stereo
// together with 2.
QString audioLayoutName(qint64 channels)
{
    if (channels == 1)
        return QStringLiteral("mono");
    return channels > 2 ? QStringLiteral("surround") : QStringLiteral("stereo");
}

/// The media's location as a percent-encoded file URL; empty when the path is
/// unknown or not absolute (a relative path would resolve against the receiver's
/// own folder, which names some other file).
QString mediaSource(const QString& filePath)
{
    // An empty result still leaves a src attribute in the document, only without a location.
    if (filePath.isEmpty() || !QDir::isAbsolutePath(filePath))
        return {};
    // Percent-encoding leaves plain ASCII, which is why the Latin-1 conversion loses nothing. An
    // ampersand is legal in a URL path and is not percent-encoded, so the XML escaping is still
    // needed after it.
    return escaped(QString::fromLatin1(QUrl::fromLocalFile(QDir::cleanPath(filePath)).toEncoded()));
}

// Matches by a case-sensitive substring, so a longer type name that contains either word counts as
// a dissolve as well.
bool isDissolve(const TransitionEffect& transition)
{
    return transition.type.contains(u"crossfade") || transition.type.contains(u"dissolve");
}

/// Resource ids and the lines of the resources block.
class Resources {
public:
    // Walks the whole timeline at once, so the media ids and the order of compounds are settled
    // before a spine is written. The config, assets and compounds are kept by reference and must
    // outlive this object; the timeline is not kept, apart from a copy of its caption lanes.
    Resources(const Timeline& timeline, const TimelineXMLHandoffConfig& config,
              const QHash<QString, MediaAsset>& assets, double fps, QSize frameSize,
              const QMap<QString, Timeline>& compounds)
        : m_config(config)
        , m_captionLanes(timeline.captionLanes)
        , m_assets(assets)
        , m_fps(fps)
        , m_frameSize(frameSize)
        , m_compounds(compounds)
    {
        noteTimeline(timeline, 0);
    }

    // Gives an empty string for a clip that was never noted, such as a gap or a title.
    QString assetId(const Clip& clip) const { return m_ids.value(assetKey(clip)); }
    bool hasVideo(const Clip& clip) const { return m_entries.value(assetKey(clip)).hasVideo; }

    /// The compound timelines to write, inner ones first.
    const QStringList& compoundOrder() const { return m_compoundOrder; }
    // The id must come from compoundOrder(), whose entries were found in the map when they were
    // noted. An unknown id would dereference the end iterator.
    const Timeline& compound(const QString& timelineId) const { return *m_compounds.find(timelineId); }
    /// The media resource of a compound clip, when its timeline is written before
    /// the sequence at `writing` in compoundOrder() (the project's own: its size).
    std::optional<QString> mediaOf(const Clip& clip, qsizetype writing) const
    {
        if (!ClipKind::isCompound(clip.type) || !clip.details().compoundTimelineId)
            return std::nullopt;
        // The comparison with `writing` is what breaks cycles. If A contains B and B contains A,
        // the order is B, A: while B (0) is written, its clip of A (1) is refused and becomes a
        // plain clip, but while A (1) is written, its clip of B (0) is allowed. The project passes
        // the list's size, so it may refer to any compound in the list.
        const qsizetype index = m_compoundOrder.indexOf(*clip.details().compoundTimelineId);
        if (index < 0 || index >= writing)
            return std::nullopt;
        return m_mediaIds.value(*clip.details().compoundTimelineId);
    }
    /// The spine lines of each compound timeline, by timeline id.
    void setCompoundSpine(const QString& timelineId, QString lines, QString sequenceAttributes)
    {
        m_compoundSpines.insert(timelineId, {std::move(lines), std::move(sequenceAttributes)});
    }
    /// The role a caption goes out with (see FcpxmlCaptionRole::roleOf).
    QString captionRole(const Clip& clip) const { return FcpxmlCaptionRole::roleOf(clip, m_captionLanes); }
    /// A name for one caption's text style, unique in the document.
    QString nextTextStyle() { return u"ts" + QString::number(++m_textStyles); }
    // The id is taken on first use, so the effect is listed in the resources only when a spine
    // asked for it, and later titles share it. A call made after write() would hand out an id that
    // the document never declares.
    QString titleEffect()
    {
        if (m_titleEffect.isEmpty())
            m_titleEffect = nextId();
        return m_titleEffect;
    }
    // Works like titleEffect(): the first dissolve takes the id and the later ones reuse it.
    QString dissolveEffect()
    {
        if (m_dissolveEffect.isEmpty())
            m_dissolveEffect = nextId();
        return m_dissolveEffect;
    }

    // Must run after the spines of the project and the compounds are written, since it reads the
    // effect ids and stored spine lines they leave behind. It is const and hands out no new ids.
    void write(XMLLines& xml, int depth) const
    {
        xml.empty(depth, u"format", formatAttributes());
        for (const QString& key : m_order) {
            const Entry& entry = m_entries[key];
            xml.open(depth, u"asset",
                     {{QStringLiteral("id"), m_ids.value(key)},
                      {QStringLiteral("name"), escaped(entry.name)},
                      {QStringLiteral("uid"), escaped(key)},
                      {QStringLiteral("start"), QStringLiteral("0s")},
                      {QStringLiteral("duration"), xmlTime(entry.durationFrames, m_fps)},
                      {QStringLiteral("hasVideo"), entry.hasVideo ? QStringLiteral("1") : QStringLiteral("0")},
                      {QStringLiteral("hasAudio"), entry.hasAudio ? QStringLiteral("1") : QStringLiteral("0")}});
            xml.empty(depth + 1, u"media-rep",
                      {{QStringLiteral("kind"), QStringLiteral("original-media")},
                       {QStringLiteral("src"), m_config.embedSourcePaths ? mediaSource(entry.filePath) : QString()}});
            xml.close(depth, u"asset");
        }
        if (!m_titleEffect.isEmpty())
            xml.empty(depth, u"effect",
                      {{QStringLiteral("id"), m_titleEffect},
                       {QStringLiteral("name"), QStringLiteral("Basic Title")},
                       {QStringLiteral("uid"), QString::fromLatin1(kBasicTitleUid)}});
        if (!m_dissolveEffect.isEmpty())
            xml.empty(depth, u"effect",
                      {{QStringLiteral("id"), m_dissolveEffect},
                       {QStringLiteral("name"), QStringLiteral("Cross Dissolve")},
                       {QStringLiteral("uid"), QString::fromLatin1(kCrossDissolveUid)}});
        // Compound timelines after everything they use, inner ones first, so a
        // reader in one pass knows each before a clip refers to it.
        for (const QString& timelineId : m_compoundOrder) {
            // A compound whose spine was not stored under this id is left out instead of being
            // written with an empty sequence.
            const auto spine = m_compoundSpines.constFind(timelineId);
            if (spine == m_compoundSpines.cend())
                continue;
            xml.open(depth, u"media",
                     {{QStringLiteral("id"), m_mediaIds.value(timelineId)},
                      {QStringLiteral("name"), escaped(compound(timelineId).name)}});
            // The stored attributes are already one escaped string that begins with a space, so
            // the tag is put together by hand with the indentation open() would have given it.
            xml.out().append(QString((depth + 1) * 2, u' ') + u"<sequence" + spine->second + u">\n");
            xml.open(depth + 2, u"spine", {});
            // These lines already carry their indentation. The compound's SpineWriter was given
            // depth 5, which fits because this block is written at depth 2 and its spine element
            // stands at depth 4.
            xml.out().append(spine->first);
            xml.close(depth + 2, u"spine");
            xml.close(depth + 1, u"sequence");
            xml.close(depth, u"media");
        }
    }

private:
    Attributes formatAttributes() const
    {
        // The id r1 is reserved for the format, which is why the counter for other ids starts at
        // 2. Sequences refer to it by that literal.
        Attributes format{{QStringLiteral("id"), QStringLiteral("r1")}};
        std::optional<HandoffResolution> named = m_config.resolution;
        qint64 width = handoffWidth(m_config.resolution);
        qint64 height = handoffHeight(m_config.resolution);
        // A usable frame size replaces the configured resolution completely, and the name is then
        // kept only if a known resolution has exactly the same width and height. A 1000 × 1000
        // frame, for instance, gets its size written but no name.
        if (m_frameSize.isValid() && !m_frameSize.isEmpty()) {
            width = m_frameSize.width();
            height = m_frameSize.height();
            named.reset();
            for (const auto& known : EnumTraits<HandoffResolution>::cases)
                if (handoffWidth(known.value) == width && handoffHeight(known.value) == height)
                    named = known.value;
        }
        // A size no named format has is a custom format: the receiver reads its
        // width and height, and a name would claim some other size.
        if (const QString name = named ? xmlFormatName(*named, m_fps) : QString(); !name.isEmpty())
            format.append({QStringLiteral("name"), name});
        format.append({QStringLiteral("frameDuration"), xmlFrameDuration(m_fps)});
        format.append({QStringLiteral("width"), QString::number(width)});
        format.append({QStringLiteral("height"), QString::number(height)});
        return format;
    }

    // What is known of one media resource. `durationFrames` counts timeline frames, not the
    // media's own, and grows as further clips of the same media are noted.
    struct Entry {
        QString name;
        QString filePath;
        qint64 durationFrames = 0;
        bool hasVideo = false;
        bool hasAudio = false;
    };

    QString nextId() { return u'r' + QString::number(m_next++); }

    // Compounds nested deeper than this are written as plain clips.
    static constexpr int kMaxCompoundDepth = 32;

    // Visits the primary storyline before the connected clips, which fixes the order in which ids
    // are handed out. `depth` is 0 for the project and one more for each level of nesting.
    void noteTimeline(const Timeline& timeline, int depth)
    {
        for (const auto* list : {&timeline.primaryStoryline, &timeline.connectedClips})
            for (const Clip& clip : *list)
                note(clip, depth);
    }

    // Registers what a clip refers to. Gaps and titles have no media and are skipped; a compound
    // leads to its inner timeline; anything else gets an asset entry, or extends the one it has. A
    // compound that is unknown, too deep or inside itself also ends up with an asset entry, so the
    // plain clip written for it has an id to refer to.
    void note(const Clip& clip, int depth)
    {
        if (ClipKind::isGap(clip.type) || ClipKind::isTitle(clip.type))
            return;
        if (ClipKind::isCompound(clip.type) && clip.details().compoundTimelineId) {
            const QString& timelineId = *clip.details().compoundTimelineId;
            // Already noted completely, so a second clip of the same compound adds nothing.
            if (m_mediaIds.contains(timelineId))
                return;
            // One that is still being noted contains itself: it stays a plain clip.
            if (const auto inner = m_compounds.constFind(timelineId);
                inner != m_compounds.cend() && depth < kMaxCompoundDepth && !m_compoundsSeen.contains(timelineId)) {
                // Depth first: its own compounds come before it.
                m_compoundsSeen.insert(timelineId);
                // The id must be marked as seen before this call and gets its media id only after
                // it. A clip met in between that finds the id seen but without a media id
                // therefore knows it lies inside that same compound.
                noteTimeline(*inner, depth + 1);
                m_compoundOrder.append(timelineId);
                m_mediaIds.insert(timelineId, nextId());
                return;
            }
        }
        const QString key = assetKey(clip);
        // The asset has to reach at least as far as the clip reads into it. A clip starting at
        // source frame 10 and lasting 50 needs 60; if another clip of the same media needs 100,
        // the entry ends at 100. A negative start counts as 0 and an empty clip as one frame.
        const qint64 used =
            saturatingAdd(std::max<qint64>(0, clip.sourceInFrame), std::max<qint64>(1, clip.durationFrames));
        if (const auto it = m_entries.find(key); it != m_entries.end()) {
            it->durationFrames = std::max(it->durationFrames, used);
            return;
        }
        Entry entry;
        entry.name = clip.name;
        entry.durationFrames = used;
        // Without a known asset, the clip's own type is the only hint of what the media holds; a
        // match in the asset list below replaces both flags.
        entry.hasVideo = !ClipKind::isAudio(clip.type);
        entry.hasAudio = ClipKind::isAudio(clip.type);
        if (clip.assetId) {
            if (const auto media = m_assets.constFind(*clip.assetId); media != m_assets.cend()) {
                entry.name = media->name.isEmpty() ? clip.name : media->name;
                entry.filePath = media->filePath;
                entry.hasVideo = media->type != NLEMediaAssetType::audio;
                entry.hasAudio = media->type == NLEMediaAssetType::audio || media->hasAudio.value_or(false);
                // The whole media, in timeline frames, when its own rate is known.
                if (media->frameRate > 0 && std::isfinite(media->frameRate) && media->durationFrames > 0) {
                    // Converts between rates and rounds up, so a partial last frame is still
                    // covered: 300 media frames at 60 a second on a 24 fps timeline give 300 × 24
                    // / 60 = 120. A result at or beyond the limit is ignored, which also keeps the
                    // cast to an integer in range.
                    const double frames = std::ceil(double(media->durationFrames) * m_fps / media->frameRate);
                    if (frames < double(kMaxInterchangeFrames))
                        entry.durationFrames = std::max(entry.durationFrames, qint64(frames));
                }
            }
        }
        m_entries.insert(key, entry);
        m_order.append(key);
        m_ids.insert(key, nextId());
    }

    const TimelineXMLHandoffConfig& m_config;
    // The lanes of the project's timeline, which also decide the roles of captions inside
    // compounds.
    std::optional<QList<CaptionLane>> m_captionLanes;
    // One counter for the whole document, because the project and its compounds are written by
    // different SpineWriters whose style names must not collide.
    qint64 m_textStyles = 0;
    const QHash<QString, MediaAsset>& m_assets;
    double m_fps;
    QSize m_frameSize;
    const QMap<QString, Timeline>& m_compounds;
    QSet<QString> m_compoundsSeen;
    QStringList m_compoundOrder;
    QHash<QString, QString> m_mediaIds;
    // Timeline id to the finished spine lines (first) and the sequence's attribute string
    // (second).
    QHash<QString, std::pair<QString, QString>> m_compoundSpines;
    qint64 m_next = 2;
    // Keeps the keys in the order they were noted. The entries live in a hash, whose iteration
    // order is not stable, so writing from it directly would shuffle the assets.
    QStringList m_order;
    QHash<QString, Entry> m_entries;
    QHash<QString, QString> m_ids;
    QString m_titleEffect;
    QString m_dissolveEffect;
};

// Writes one timeline's spine into a buffer of its own, asking Resources for ids as it goes. Spine
// items and connected clips share writeClip and writeElement, which call each other for one level
// of connected clips.
class SpineWriter {
public:
    /// `writing` is the place in Resources::compoundOrder() of the timeline written
    /// (its size for the project's own).
    SpineWriter(XMLLines& xml, Resources& resources, const TimelineXMLHandoffConfig& config, double fps,
                qsizetype writing)
        : m_xml(xml)
        , m_resources(resources)
        , m_config(config)
        , m_fps(fps)
        , m_writing(writing)
    {
    }

    void write(const TimelineXMLSpinePlan& plan, int depth)
    {
        // Set first, because connected clips look up their markers in the plan. Only the address
        // is kept, so the plan must live until this call returns.
        m_plan = &plan;
        for (const TimelineXMLSpinePlan::Item& item : plan.spine) {
            writeItem(item, depth);
            // A transition is a sibling in the spine and follows directly after the item that
            // carries it.
            if (item.transition)
                writeTransition(item, depth);
        }
    }

private:
    QString time(qint64 frames) const { return xmlTime(frames, m_fps); }

    void writeItem(const TimelineXMLSpinePlan::Item& item, int depth)
    {
        // An item without a clip is a hole in the storyline, while a gap clip keeps its own name
        // and disabled state. Both can still carry connected clips and markers, so they go through
        // writeElement like other items.
        if (!item.clip || ClipKind::isGap(item.clip->type)) {
            Attributes attributes{
                {QStringLiteral("name"), item.clip ? escaped(item.clip->name) : QStringLiteral("Gap")},
                {QStringLiteral("offset"), time(item.offset)},
                {QStringLiteral("duration"), time(item.duration)}};
            if (item.start > 0)
                attributes.append({QStringLiteral("start"), time(item.start)});
            if (item.clip && item.clip->disabled)
                attributes.append({QStringLiteral("enabled"), QStringLiteral("0")});
            writeElement(u"gap", attributes, {}, item, depth);
            return;
        }
        writeClip(*item.clip, std::nullopt, item.offset, item.offset, item.duration, item.start, &item, depth);
    }

    /// One clip of the spine (`item` set) or one connected to it (`lane` set,
    /// `offset` in its parent's local time); `timelineStart` places its markers.
    void writeClip(const Clip& clip, std::optional<qint64> lane, qint64 offset, qint64 timelineStart, qint64 duration,
                   qint64 start, const TimelineXMLSpinePlan::Item* item, int depth)
    {
        // A caption goes out as a caption, which the receiver shows as a closed
        // caption of its language rather than burning it into the picture.
        const bool caption = lane && FcpxmlCaptionRole::isCaption(clip);
        const bool title = ClipKind::isTitle(clip.type);
        const std::optional<QString> media = m_resources.mediaOf(clip, m_writing);
        Attributes attributes;
        // A caption has no `ref`, and its lane is worked out again from the layer index in place
        // of the one passed in. A title refers to the shared effect, a compound to its media, and
        // the rest to their asset.
        if (caption)
            lane = FcpxmlCaptionRole::laneOf(clip.layerIndex);
        else if (title)
            attributes.append({QStringLiteral("ref"), m_resources.titleEffect()});
        else
            attributes.append({QStringLiteral("ref"), media.value_or(m_resources.assetId(clip))});
        if (lane)
            attributes.append({QStringLiteral("lane"), QString::number(*lane)});
        attributes.append({QStringLiteral("name"), escaped(clip.name)});
        attributes.append({QStringLiteral("offset"), time(offset)});
        attributes.append({QStringLiteral("duration"), time(duration)});
        attributes.append({QStringLiteral("start"), time(start)});
        if (clip.disabled)
            attributes.append({QStringLiteral("enabled"), QStringLiteral("0")});
        if (caption)
            attributes.append({QStringLiteral("role"), escaped(m_resources.captionRole(clip))});
        if (!title && !media) {
            // Only the sound of a picture's file, or only the picture.
            if (ClipKind::isAudio(clip.type) && m_resources.hasVideo(clip))
                attributes.append({QStringLiteral("srcEnable"), QStringLiteral("audio")});
            else if (!ClipKind::isAudio(clip.type) && clip.details().audioDetached.value_or(false))
                attributes.append({QStringLiteral("srcEnable"), QStringLiteral("video")});
        }
        if (ClipKind::isAudio(clip.type))
            attributes.append(
                {QStringLiteral("audioRole"),
                 clip.details().semanticRole ? escaped(*clip.details().semanticRole) : QStringLiteral("dialogue")});
        // A spine item brings its own markers; those of a connected clip are found in the plan by
        // clip id.
        QList<const Marker*> markers = item ? item->markers : m_plan->anchoredMarkers.value(clip.id);
        TimelineXMLSpinePlan::Item local;
        local.offset = timelineStart;
        local.duration = duration;
        local.start = start;
        local.markers = std::move(markers);
        // Connected clips get no `anchored` list, so the recursion through writeElement ends after
        // one level.
        if (item)
            local.anchored = item->anchored;
        local.clip = &clip;
        writeElement(caption     ? u"caption"
                         : title ? u"title"
                         : media ? u"ref-clip"
                                 : u"asset-clip",
                     attributes, title ? titleTextOf(clip) : QString(), local, depth);
    }

    // Falls back to the clip's name when the title text is missing or empty.
    static QString titleTextOf(const Clip& clip)
    {
        const auto& text = clip.details().titleText;
        return text && !text->isEmpty() ? *text : clip.name;
    }

    /// An element with its children in the order the format wants them: a title's
    /// text, the connected clips, then markers and keywords (all in local time).
    void writeElement(QStringView name, const Attributes& attributes, const QString& titleText,
                      const TimelineXMLSpinePlan::Item& item, int depth)
    {
        const Clip* clip = item.clip;
        const bool isGap = name == u"gap";
        const bool keyword = !isGap && clip && m_config.includeAIAnnotations && clip->details().semanticRole;
        const bool text = name == u"title" || name == u"caption";
        // Titles and captions show their text themselves. Another kind of clip that has title text
        // gets it as a marker at its start instead.
        const bool clipMarker =
            !isGap && !text && clip && m_config.includeMarkers && clip->details().titleText.has_value();
        if (titleText.isEmpty() && item.anchored.isEmpty() && item.markers.isEmpty() && !keyword && !clipMarker) {
            m_xml.empty(depth, name, attributes);
            return;
        }
        m_xml.open(depth, name, attributes);
        if (name == u"caption")
            writeCaptionText(titleText, depth + 1);
        else if (!titleText.isEmpty())
            m_xml.text(depth + 1, u"text", titleText);
        for (const Clip* anchored : item.anchored) {
            // The receiver counts a connected clip's offset in its parent's local time, which
            // begins at the parent's `start`. With a parent at timeline frame 100 and start 20, a
            // clip at frame 130 is written at 20 + 130 - 100 = 50.
            const qint64 at = std::max<qint64>(0, anchored->timelineStartFrame);
            writeClip(*anchored, TimelineXMLSpinePlan::laneOf(*anchored), saturatingAdd(item.start, at - item.offset),
                      at, std::max<qint64>(1, anchored->durationFrames), std::max<qint64>(0, anchored->sourceInFrame),
                      nullptr, depth + 1);
        }
        if (clipMarker)
            m_xml.empty(depth + 1, u"marker",
                        {{QStringLiteral("start"), time(item.start)},
                         {QStringLiteral("value"), escaped(*clip->details().titleText)}});
        for (const Marker* marker : item.markers)
            writeMarker(*marker, item, depth + 1);
        if (keyword)
            m_xml.empty(depth + 1, u"keyword",
                        {{QStringLiteral("start"), time(item.start)},
                         {QStringLiteral("duration"), time(item.duration)},
                         {QStringLiteral("value"), u"oryn:" + escaped(*clip->details().semanticRole)}});
        m_xml.close(depth, name);
    }

    /// A caption's text in one styled run, and the style it refers to: white on
    /// black at the receiver's caption size, as captions are shown.
    void writeCaptionText(const QString& value, int depth)
    {
        const QString style = m_resources.nextTextStyle();
        m_xml.open(depth, u"text", {{QStringLiteral("placement"), QStringLiteral("bottom")}});
        // The words the caption shows: its stored markup is not FCPXML's.
        m_xml.text(depth + 1, u"text-style", CaptionMarkup::read(value).text, {{QStringLiteral("ref"), style}});
        m_xml.close(depth, u"text");
        m_xml.open(depth, u"text-style-def", {{QStringLiteral("id"), style}});
        m_xml.empty(depth + 1, u"text-style",
                    {{QStringLiteral("font"), QStringLiteral("Helvetica")},
                     {QStringLiteral("fontSize"), QStringLiteral("13")},
                     {QStringLiteral("fontFace"), QStringLiteral("Regular")},
                     {QStringLiteral("fontColor"), QStringLiteral("1 1 1 1")},
                     {QStringLiteral("backgroundColor"), QStringLiteral("0 0 0 1")}});
        m_xml.close(depth, u"text-style-def");
    }

    void writeMarker(const Marker& marker, const TimelineXMLSpinePlan::Item& item, int depth)
    {
        // The same change to local time as for connected clips: with an item at 100 and start 20,
        // a marker at 130 is written at 50. A marker that would land before local zero is written
        // as 0s by xmlTime.
        const qint64 local = saturatingAdd(item.start, std::max<qint64>(0, marker.frame) - item.offset);
        const bool chapter = marker.kind == MarkerKind::chapter;
        Attributes attributes{
            {QStringLiteral("start"), time(local)},
            {QStringLiteral("value"), escaped(chapter && marker.chapterTitle ? *marker.chapterTitle : marker.name)}};
        // `completed` is what makes a marker a to-do, so it is written for the two to-do kinds and
        // left out for others, where even a 0 would change the meaning.
        if (!chapter && marker.kind == MarkerKind::todoIncomplete)
            attributes.append({QStringLiteral("completed"), QStringLiteral("0")});
        if (!chapter && marker.kind == MarkerKind::todoCompleted)
            attributes.append({QStringLiteral("completed"), QStringLiteral("1")});
        if (marker.note && !marker.note->isEmpty())
            attributes.append({QStringLiteral("note"), escaped(*marker.note)});
        m_xml.empty(depth, chapter ? u"chapter-marker" : u"marker", attributes);
    }

    void writeTransition(const TimelineXMLSpinePlan::Item& item, int depth)
    {
        const TransitionEffect& transition = *item.transition;
        const Attributes attributes{{QStringLiteral("name"), escaped(transition.displayName())},
                                    {QStringLiteral("offset"), time(item.transitionOffset)},
                                    {QStringLiteral("duration"), time(item.transitionDuration)}};
        // A transition of another type keeps its name and timing but names no effect. It returns
        // before dissolveEffect() is called, so it does not add the dissolve to the resources.
        if (!isDissolve(transition)) {
            m_xml.empty(depth, u"transition", attributes);
            return;
        }
        m_xml.open(depth, u"transition", attributes);
        m_xml.empty(depth + 1, u"filter-video",
                    {{QStringLiteral("ref"), m_resources.dissolveEffect()},
                     {QStringLiteral("name"), QStringLiteral("Cross Dissolve")}});
        m_xml.close(depth, u"transition");
    }

    XMLLines& m_xml;
    Resources& m_resources;
    const TimelineXMLHandoffConfig& m_config;
    double m_fps;
    qsizetype m_writing = 0;
    const TimelineXMLSpinePlan* m_plan = nullptr;
};

/// The attributes of a sequence element of `timeline`, written out.
QString sequenceAttributes(const Timeline& timeline, const TimelineXMLSpinePlan& plan,
                           const TimelineXMLHandoffConfig& config, double fps)
{
    // Drop-frame timecode follows from the table row, so it applies at 29.97 and 59.94; a rate
    // outside the table is non-drop.
    const WrittenRate written = writtenRate(fps);
    const bool dropFrame = written.listed && written.listed->dropFrame;
    // The longer of the timeline's stated duration and the end of its planned spine is used, so
    // the sequence is never shorter than its content: 100 stated frames with a spine ending at 120
    // give 120.
    QString out = u" format=\"r1\" duration=\"" + xmlTime(std::max(timeline.durationFrames, plan.end), fps)
        + u"\" tcStart=\"0s\" tcFormat=\"" + (dropFrame ? u"DF" : u"NDF") + u"\" audioLayout=\""
        + audioLayoutName(config.audioChannels) + u'"';
    // A sample rate without a name in the format is left out, not rounded to a near one.
    if (const auto rate = audioRateName(config.audioSampleRate))
        out += u" audioRate=\"" + *rate + u'"';
    return out;
}

} // namespace

// Without an asset list, resources take their names from the clips and have no file location.
QString buildXML(const Timeline& timeline, const TimelineXMLHandoffConfig& config, const QString& projectName)
{
    return buildXML(timeline, config, projectName, {});
}

QString buildXML(const Timeline& timeline, const TimelineXMLHandoffConfig& config, const QString& projectName,
                 const QHash<QString, MediaAsset>& assets)
{
    // The invalid size makes the format follow the configured resolution, and with no compound
    // timelines given, compound clips are written as plain ones.
    return buildXML(timeline, config, projectName, assets, QSize(), {});
}

QString buildXML(const Timeline& timeline, const TimelineXMLHandoffConfig& config, const QString& projectName,
                 const QHash<QString, MediaAsset>& assets, QSize frameSize,
                 const QMap<QString, Timeline>& compoundTimelines)
{
    const double fps = effectiveRate(timeline, config);
    const TimelineXMLSpinePlan plan = TimelineXMLSpinePlan::make(timeline, config.includeMarkers);
    Resources resources(timeline, config, assets, fps, frameSize, compoundTimelines);

    // The spines first: they decide which effects the resources must hold.
    XMLLines spine;
    // Depth 6 matches the place these lines are pasted into later: the project's spine element
    // stands at depth 5. Both numbers have to change together.
    SpineWriter(spine, resources, config, fps, resources.compoundOrder().size()).write(plan, 6);
    // The position in the order is passed on as `writing`, so a compound refers only to those
    // before it. The order was fixed when Resources was built and does not change in this loop.
    for (qsizetype i = 0; i < resources.compoundOrder().size(); ++i) {
        const Timeline& inner = resources.compound(resources.compoundOrder()[i]);
        const TimelineXMLSpinePlan innerPlan = TimelineXMLSpinePlan::make(inner, config.includeMarkers);
        XMLLines lines;
        SpineWriter(lines, resources, config, fps, i).write(innerPlan, 5);
        resources.setCompoundSpine(inner.id, lines.out(), sequenceAttributes(inner, innerPlan, config, fps));
    }

    XMLLines xml;
    xml.out().append(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE fcpxml>\n");
    xml.open(0, u"fcpxml", {{QStringLiteral("version"), QStringLiteral("1.10")}});
    xml.open(1, u"resources", {});
    // From here on no new effect may be requested; the spines above have already asked for theirs.
    resources.write(xml, 2);
    xml.close(1, u"resources");
    // A library has no name in the format: it is the file the receiver opens.
    xml.open(1, u"library", {});
    xml.open(2, u"event", {{QStringLiteral("name"), escaped(config.eventName)}});
    xml.open(3, u"project", {{QStringLiteral("name"), escaped(projectName)}});
    // Eight spaces are the indentation of depth 4, which the closing tag below uses through
    // close().
    xml.out().append(QString(8, u' ') + u"<sequence" + sequenceAttributes(timeline, plan, config, fps) + u">\n");
    xml.open(5, u"spine", {});
    xml.out().append(spine.out());
    xml.close(5, u"spine");
    xml.close(4, u"sequence");
    xml.close(3, u"project");
    xml.close(2, u"event");
    xml.close(1, u"library");
    xml.out().append(u"</fcpxml>");
    return xml.out();
}

} // namespace oryn::TimelineXMLExporter
