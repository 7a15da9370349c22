/*
 * Keeps the caption formats in one constant table and answers lookups by kind, file suffix or lane
 * by scanning it in row order. Rows tie the parser's and writer's functions to suffixes, lane
 * formats and text rules; a null `read` or `write` marks a direction the format lacks, and suffix
 * and lane lookups pass over such rows. A lookup that matches nothing yields SubRip, so callers
 * get a usable reference and need no null test. A second table turns refusal reasons into
 * sentences. Both tables are static, so returned references and spans stay valid, and no call has
 * to come before another.
 */
#include "Core/Engine/Captions/CaptionFileFormats.h"

#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Captions/CaptionFileWriter.h"

#include "Core/Models/Timecode.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace oryn::CaptionFileFormats {

namespace {

// Latin-1 is enough for the ASCII names, suffixes and headers passed here. The refusal sentences
// hold curly quotes, so `sentenceOf` decodes UTF-8 itself. The size is passed along, so the view
// needs no terminating null.
QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

constexpr std::string_view kSubRipSuffixes[] = {"srt"};
constexpr std::string_view kWebVTTSuffixes[] = {"vtt"};
constexpr std::string_view kSccSuffixes[] = {"scc"};
// The first entry is also the extension used for writing: putting "ttml" first would change what
// `suffixOf` and `saveFilter` give.
constexpr std::string_view kTtmlSuffixes[] = {"itt", "ttml", "dfxp", "xml"};
constexpr std::string_view kAssSuffixes[] = {"ass", "ssa"};

// Rows refer to these two objects by address, so they need static storage. One and a half seconds
// comes out as 00:00:01,500 under the first and 00:00:01.500 under the second.
constexpr CaptionTextRules kSubRipText{.header = "", .fractionMark = ',', .escapesMarkup = false};
constexpr CaptionTextRules kWebVTTText{.header = "WEBVTT\n\n", .fractionMark = '.', .escapesMarkup = true};

// `forLane` searches these lists. A lane format that no writable row lists would be written as
// SubRip without any error.
constexpr CaptionFormat kSubRipLanes[] = {CaptionFormat::srt};
constexpr CaptionFormat kWebVTTLanes[] = {CaptionFormat::vtt};
// CEA-608 and CEA-708 lanes go out as their 608 bytes, which is what SCC holds.
constexpr CaptionFormat kSccLanes[] = {CaptionFormat::scc, CaptionFormat::ceaTEA, CaptionFormat::ceaTEN};
constexpr CaptionFormat kTtmlLanes[] = {CaptionFormat::itt};

// clang-format off
constexpr CaptionRefusalReason kRefusals[] = {
    {CaptionRefusal::noCaptions, "No caption entries found in file."},
    {CaptionRefusal::noWebVttSignature,
     "No captions read: a WebVTT file starts with a line \u201cWEBVTT\u201d, and this one does not."},
    {CaptionRefusal::webVttFractionDigits,
     "No captions read: its cue times give fractions of a second in other than the three digits WebVTT "
     "asks for (00:01.500)."},
    {CaptionRefusal::webVttTimingLines,
     "No captions read: none of its cue timing lines is in WebVTT's form (00:00:01.000 --> 00:00:02.000)."},
    {CaptionRefusal::noWebVttCues, "No captions read: the WebVTT file holds no cue."},
    {CaptionRefusal::noSubRipTimings,
     "No captions read: no line of it is a SubRip timing line (00:00:01,000 --> 00:00:02,000)."},
    {CaptionRefusal::noTtmlDocument, "No captions read: it holds no timed-text document (no <tt> element)."},
    {CaptionRefusal::ttmlImageProfile,
     "No captions read: it is an IMSC image-profile file, whose captions are pictures; only text captions are "
     "imported."},
    {CaptionRefusal::noTtmlText, "No captions read: its timed-text document holds no paragraph of text."},
    {CaptionRefusal::ttmlNothingShows,
     "No captions read: none of its paragraphs has text that the document\u2019s timing ever shows."},
    {CaptionRefusal::noSccHeader,
     "No captions read: an SCC file starts with a line \u201cScenarist_SCC V1.0\u201d, and this one does not."},
    {CaptionRefusal::sccShowsNothing, "No captions read: its caption codes never put a caption on screen."},
    {CaptionRefusal::sccNoTimeCodes,
     "No captions read: none of its lines of caption codes starts with a time code SCC readers read "
     "(00:00:01:00 or 00:00:01;00)."},
    {CaptionRefusal::sccNoCodes, "No captions read: it holds no line of caption codes."},
    {CaptionRefusal::noAssEvents, "No captions read: it has no Dialogue lines in an [Events] section."},
};
// clang-format on

// clang-format off
constexpr std::array kFormats{
    CaptionFileFormat{.kind = CaptionFileKind::subRip, .name = "SRT", .suffixes = kSubRipSuffixes,
                      .read = CaptionFileParser::parseSRTCaptions,
                      .write = [](const QList<CaptionCue>& cues, const QString&) { return CaptionFileWriter::srt(cues); },
                      .laneFormats = kSubRipLanes, .text = &kSubRipText,
                      .whyNone = CaptionFileParser::whyNoSRTCaptions},
    CaptionFileFormat{.kind = CaptionFileKind::webVTT, .name = "WebVTT", .suffixes = kWebVTTSuffixes,
                      .read = CaptionFileParser::parseVTTCaptions,
                      .write = [](const QList<CaptionCue>& cues, const QString&) { return CaptionFileWriter::vtt(cues); },
                      .laneFormats = kWebVTTLanes, .keepsControls = true, .text = &kWebVTTText,
                      .whyNone = CaptionFileParser::whyNoVTTCaptions},
    CaptionFileFormat{.kind = CaptionFileKind::scc, .name = "SCC", .suffixes = kSccSuffixes,
                      .read = CaptionFileParser::parseSCCCaptions,
                      .write = [](const QList<CaptionCue>& cues, const QString&) { return CaptionFileWriter::scc(cues); },
                      .laneFormats = kSccLanes, .whyNone = CaptionFileParser::whyNoSCCCaptions,
                      .programmeStart = CaptionFileParser::sccProgrammeStart},
    CaptionFileFormat{.kind = CaptionFileKind::ttml, .name = "TTML", .suffixes = kTtmlSuffixes,
                      .read = CaptionFileParser::parseTTMLCaptions, .write = CaptionFileWriter::itt,
                      .laneFormats = kTtmlLanes, .xml = true, .whyNone = CaptionFileParser::whyNoTTMLCaptions,
                      .programmeStart = CaptionFileParser::ttmlProgrammeStart},
    CaptionFileFormat{.kind = CaptionFileKind::ass, .name = "ASS", .suffixes = kAssSuffixes,
                      .read = CaptionFileParser::parseASSCaptions, .whyNone = CaptionFileParser::whyNoASSCaptions},
};
// clang-format on

} // namespace

std::span<const CaptionFileFormat> all()
{
    return kFormats;
}

// The fallback is the table's front row, so SubRip has to stay first for it to hold.
const CaptionFileFormat& of(CaptionFileKind kind)
{
    const auto found = std::find_if(kFormats.begin(), kFormats.end(), [&](const auto& f) { return f.kind == kind; });
    return found == kFormats.end() ? kFormats.front() : *found;
}

// Expects the suffix without its dot: "VTT" finds WebVTT, while ".vtt" matches no entry and ends
// as SubRip. If two rows shared a suffix, the earlier would win.
const CaptionFileFormat& forSuffix(QStringView suffix)
{
    for (const CaptionFileFormat& format : kFormats)
        if (format.read)
            for (const std::string_view s : format.suffixes)
                if (suffix.compare(QLatin1StringView(s.data(), qsizetype(s.size())), Qt::CaseInsensitive) == 0)
                    return format;
    return of(CaptionFileKind::subRip);
}

const CaptionFileFormat& forLane(CaptionFormat lane)
{
    // Rows without a writer, such as ASS, are passed over, so the returned format's `write` can be
    // called directly.
    for (const CaptionFileFormat& format : kFormats)
        if (format.write && std::ranges::find(format.laneFormats, lane) != format.laneFormats.end())
            return format;
    return of(CaptionFileKind::subRip);
}

QStringList suffixes()
{
    QStringList all;
    for (const CaptionFileFormat& format : kFormats)
        if (format.read)
            for (const std::string_view s : format.suffixes)
                all.append(text(s));
    return all;
}

QString openFilter()
{
    // Qt's file dialogs take the patterns inside the parentheses separated by spaces, so all
    // formats share a single filter entry.
    QStringList patterns;
    for (const QString& suffix : suffixes())
        patterns.append(QStringLiteral("*.") + suffix);
    return QStringLiteral("Caption files (%1)").arg(patterns.join(u' '));
}

// Offers only the suffix used for writing, so the TTML row gives "TTML captions (*.itt)" although
// it reads four extensions.
QString saveFilter(const CaptionFileFormat& format)
{
    // not a count: the format's name, "SubRip captions (*.srt)"
    return QStringLiteral("%1 captions (*.%2)").arg(nameOf(format), suffixOf(format));
}

QString nameOf(const CaptionFileFormat& format)
{
    return text(format.name);
}

QString headerOf(const CaptionTextRules& rules)
{
    return text(rules.header);
}

QString timeText(const CaptionTextRules& rules, qint64 seconds, int milliseconds)
{
    Timecode::ClockFields fields = Timecode::unitFields(seconds);
    // The milliseconds travel in the frames field, which the "fff" of the pattern prints. Values
    // out of range are clamped, not carried: 1000 becomes 999 and the second stays the same, so
    // callers carry over first. With SubRip's rules, 3661 and 5 give "01:01:01,005".
    fields.frames = std::clamp(milliseconds, 0, 999);
    return Timecode::clockText(
        fields, QString(QStringLiteral("hh:mm:ss") + QLatin1Char(rules.fractionMark) + QStringLiteral("fff")));
}

// The order of steps matters: split, blank out controls, shorten arrows, trim, then escape. Line
// breaks are themselves mostly control characters, so replacing controls before the split would
// run lines together. The result is an empty list when nothing visible is left.
QStringList cueLines(const CaptionTextRules& rules, const QString& cue)
{
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\r\\v\\f\\x{2028}\\x{2029}\\x{85}]"));
    QStringList lines;
    for (QString line : cue.split(breaks)) {
        // Works on UTF-16 units; surrogate halves have a category of their own, so characters
        // beyond the basic plane pass unchanged.
        for (QChar& c : line)
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                c = u' ';
        while (line.contains(QStringLiteral("-->"))) // "--->" would leave "-->" after one pass
            line.replace(QStringLiteral("-->"), QStringLiteral("->"));
        // Trimming follows the replacement above, so a line made only of control characters is now
        // empty and gets dropped.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // The ampersand goes first, or the "&" of a fresh "&lt;" would be escaped again into
        // "&amp;lt;". Escaping comes after the arrow step, which looks for a bare ">": "a --> b"
        // ends as "a -&gt; b".
        if (rules.escapesMarkup) {
            line.replace(u'&', QStringLiteral("&amp;"));
            line.replace(u'<', QStringLiteral("&lt;"));
            line.replace(u'>', QStringLiteral("&gt;"));
        }
        lines.append(line);
    }
    return lines;
}

std::span<const CaptionRefusalReason> refusals()
{
    return kRefusals;
}

QString sentenceOf(CaptionRefusal refusal)
{
    // A reason with no row falls back to the first sentence, so the general "no caption entries"
    // row must stay at the top.
    const auto found = std::ranges::find(kRefusals, refusal, &CaptionRefusalReason::refusal);
    const std::string_view sentence = found == std::end(kRefusals) ? kRefusals[0].sentence : found->sentence;
    return QString::fromUtf8(sentence.data(), qsizetype(sentence.size()));
}

// An empty suffix list is tested first because calling `front` on an empty span is undefined.
QString suffixOf(const CaptionFileFormat& format)
{
    return format.suffixes.empty() ? QString() : text(format.suffixes.front());
}

} // namespace oryn::CaptionFileFormats
