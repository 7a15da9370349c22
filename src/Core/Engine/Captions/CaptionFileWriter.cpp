#include "Core/Engine/Captions/CaptionFileWriter.h"

#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/Cea608Characters.h"
#include "Core/Models/Timecode.h"
#include "Platform/Media/CaptionMarkup.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace oryn::CaptionFileWriter {

namespace {

constexpr int kRowChars = 32;
/// iTT's clock times: "hh:mm:ss.fff".
constexpr CaptionTextRules kTimedTextClock{.header = "", .fractionMark = '.', .escapesMarkup = false};
constexpr int kMaxRows = 4;

/// The cues worth writing, in time order.
QList<CaptionCue> writable(const QList<CaptionCue>& cues)
{
    QList<CaptionCue> out;
    for (CaptionCue cue : cues) {
        if (!std::isfinite(cue.start) || !std::isfinite(cue.end))
            continue;
        cue.start = std::max(0.0, cue.start);
        cue.end = std::max(0.0, cue.end);
        if (cue.start < cue.end)
            out.append(std::move(cue));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const CaptionCue& a, const CaptionCue& b) { return a.start < b.start; });
    return out;
}

/// The words the text shows (its markup read, not written), in lines without empty
/// ones, each free of anything that ends a cue: what formats without the stored
/// text's markup (SCC, timed text) write.
QStringList textLines(const QString& text)
{
    return CaptionFileFormats::cueLines(CaptionTextRules{}, CaptionMarkup::read(text).text);
}

/// The nearest whole millisecond, so a time read back lands on the frame it came from.
qint64 milliseconds(double seconds)
{
    return std::llround(std::min(seconds * 1000.0, 359'999'999.0)); // below 100 hours
}

QString clock(const CaptionTextRules& rules, double seconds)
{
    const qint64 ms = milliseconds(seconds);
    return CaptionFileFormats::timeText(rules, ms / 1000, int(ms % 1000));
}

/// A SubRip or WebVTT file by its row's rules: the header, then each cue with text
/// to show (numbered when `numbered`), each ending in a blank line.
QByteArray textFile(CaptionFileKind kind, const QList<CaptionCue>& cues, bool numbered)
{
    const CaptionTextRules& rules = *CaptionFileFormats::of(kind).text;
    QString out = CaptionFileFormats::headerOf(rules);
    qsizetype index = 0;
    for (const CaptionCue& cue : writable(cues)) {
        // SubRip shares the stored text's markup and takes it as it stands; WebVTT
        // gets its own form of it, with what it cannot hold left out.
        const QStringList lines = rules.escapesMarkup
            ? CaptionFileFormats::cueLines(CaptionTextRules{}, CaptionMarkup::webVttText(cue.text))
            : CaptionFileFormats::cueLines(rules, cue.text);
        if (lines.isEmpty() || CaptionMarkup::read(cue.text).text.trimmed().isEmpty())
            continue;
        if (numbered)
            out += QString::number(++index) + u'\n';
        out += clock(rules, cue.start) + QStringLiteral(" --> ") + clock(rules, cue.end) + u'\n' + lines.join(u'\n')
            + QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

quint8 withParity(quint8 b)
{
    b &= 0x7F;
    return std::popcount(unsigned(b)) % 2 == 0 ? quint8(b | 0x80) : b;
}

quint16 pairOf(quint8 a, quint8 b)
{
    return quint16(withParity(a) << 8 | withParity(b));
}

/// The CEA-608 basic character for `c`, or 0 when it has none. The basic set is
/// ASCII except for nine places that hold accented letters and signs instead.
quint8 basicCharacter(char16_t c)
{
    switch (c) {
    case u'á': return 0x2A;
    case u'é': return 0x5C;
    case u'í': return 0x5E;
    case u'ó': return 0x5F;
    case u'ú': return 0x60;
    case u'ç': return 0x7B;
    case u'÷': return 0x7C;
    case u'Ñ': return 0x7D;
    case u'ñ': return 0x7E;
    case u'█': return 0x7F;
    case u'’': return 0x27;
    case u'*':
    case u'\\':
    case u'^':
    case u'_':
    case u'`':
    case u'{':
    case u'|':
    case u'}':
    case u'~': return 0;
    default: break;
    }
    return c >= 0x20 && c < 0x7F ? quint8(c) : 0;
}

/// A character of the special (first byte 0x11) or the two extended (0x12, 0x13)
/// sets, with the basic character an older decoder shows in its place.
struct SetCharacter {
    quint8 set = 0;
    quint8 code = 0;
    char fallback = 0; ///< sent before an extended character, which replaces it
};

std::optional<SetCharacter> setCharacter(char16_t c)
{
    for (int set = 0x11; set <= 0x13; ++set) {
        const char16_t* table = Cea608Characters::characterSet(set);
        for (int code = set == 0x11 ? 0x30 : 0x20; code <= 0x3F; ++code) {
            if (table[code - 0x20] != c || c == 0)
                continue;
            char fallback = 0;
            if (set != 0x11) {
                const QString plain = QString(QChar(c)).normalized(QString::NormalizationForm_D);
                const quint8 b = plain.isEmpty() ? 0 : basicCharacter(plain.front().unicode());
                fallback = b >= 0x41 && b <= 0x7A && QChar(b).isLetter() ? char(b) : ' ';
                const char16_t punctuation[][2] = {{u'{', u'('}, {u'}', u')'}, {u'\\', u'/'}, {u'|', u'!'},
                                                   {u'~', u'-'}, {u'_', u'-'}, {u'*', u'.'},  {u'«', u'"'},
                                                   {u'»', u'"'}, {u'“', u'"'}, {u'”', u'"'},  {u'—', u'-'},
                                                   {u'©', u'c'}, {u'•', u'.'}, {u'¡', u'!'},  {u'^', u'\''}};
                for (const auto& [from, to] : punctuation)
                    if (from == c)
                        fallback = char(to);
            }
            return SetCharacter{quint8(set), quint8(code), fallback};
        }
    }
    return std::nullopt;
}

/// Lines cut at word breaks to the row width, at most four rows.
QStringList rows(const QString& text)
{
    QStringList out;
    for (const QString& line : textLines(text)) {
        QString row;
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
            QString rest = word;
            while (!rest.isEmpty()) {
                const qsizetype room = row.isEmpty() ? kRowChars : kRowChars - row.size() - 1;
                if (rest.size() <= room) {
                    row += (row.isEmpty() ? QString() : QStringLiteral(" ")) + rest;
                    rest.clear();
                } else if (row.isEmpty()) {
                    out.append(rest.left(kRowChars));
                    rest = rest.mid(kRowChars);
                } else {
                    out.append(row);
                    row.clear();
                }
            }
        }
        if (!row.isEmpty())
            out.append(row);
    }
    if (out.size() > kMaxRows)
        out = out.mid(0, kMaxRows);
    return out;
}

/// The preamble address of a bottom row (12 to 15), column 0, white.
quint16 rowAddress(int row)
{
    switch (row) {
    case 12: return pairOf(0x13, 0x40);
    case 13: return pairOf(0x13, 0x60);
    case 14: return pairOf(0x14, 0x40);
    default: return pairOf(0x14, 0x60);
    }
}

/// The pairs that load `text` into the hidden caption memory: resume caption
/// loading, erase the hidden memory, then each row's address and characters.
QList<quint16> loadPairs(const QString& text, qsizetype* unwritable)
{
    const quint16 loadCaption = pairOf(0x14, 0x20);
    const quint16 eraseHidden = pairOf(0x14, 0x2E);
    QList<quint16> pairs{loadCaption, loadCaption, eraseHidden, eraseHidden};
    const QStringList lines = rows(text);
    int row = 16 - int(lines.size());
    for (const QString& line : lines) {
        pairs.append(rowAddress(row));
        pairs.append(rowAddress(row));
        ++row;
        int pending = -1; // a basic character waiting for its partner
        const auto flush = [&] {
            if (pending >= 0)
                pairs.append(pairOf(quint8(pending), 0x00));
            pending = -1;
        };
        const auto basic = [&](quint8 b) {
            if (pending >= 0) {
                pairs.append(pairOf(quint8(pending), b));
                pending = -1;
            } else {
                pending = b;
            }
        };
        for (const QChar c : line) {
            if (const quint8 b = basicCharacter(c.unicode())) {
                basic(b);
                continue;
            }
            if (const auto special = setCharacter(c.unicode())) {
                if (special->fallback)
                    basic(quint8(special->fallback));
                flush();
                // Sent twice, as control codes are; a decoder acts on the first. The
                // same character again needs a null pair between, or it reads as the repeat.
                const quint16 code = pairOf(special->set, special->code);
                if (!pairs.isEmpty() && pairs.last() == code)
                    pairs.append(0x8080);
                pairs.append(code);
                pairs.append(code);
                continue;
            }
            // Not in any CEA-608 set: the letter without its accent, else a space.
            const QString plain = QString(c).normalized(QString::NormalizationForm_D);
            const quint8 b = plain.isEmpty() ? 0 : basicCharacter(plain.front().unicode());
            if (unwritable)
                ++*unwritable;
            basic(b && QChar(b).isLetter() ? b : quint8(0x20));
        }
        flush();
    }
    return pairs;
}

/// Frames of 29.97 (30000/1001) video, as SCC files count them.
qint64 sccFrame(double seconds)
{
    return std::llround(std::clamp(seconds, 0.0, 359'999.0) * 30000.0 / 1001.0);
}

/// The drop-frame timecode of a frame at 29.97: frame labels 0 and 1 are skipped at
/// the start of every minute but every tenth, so the label follows the clock.
QString sccTime(qint64 frame)
{
    return Timecode::format(frame, TimecodeFormat::hmsfDrop, RationalFrameRate{30000, 1001});
}

QString sccWords(const QList<quint16>& pairs)
{
    QStringList words;
    for (quint16 p : pairs)
        words.append(QStringLiteral("%1").arg(p, 4, 16, QLatin1Char('0')));
    return words.join(u' ');
}

} // namespace

QByteArray srt(const QList<CaptionCue>& cues)
{
    return textFile(CaptionFileKind::subRip, cues, true);
}

QByteArray vtt(const QList<CaptionCue>& cues)
{
    return textFile(CaptionFileKind::webVTT, cues, false);
}

QList<quint16> popOnPairs(const QString& text, qsizetype* unwritable)
{
    QList<quint16> pairs = loadPairs(text, unwritable);
    const quint16 endOfCaption = pairOf(0x14, 0x2F);
    pairs.append(endOfCaption);
    pairs.append(endOfCaption);
    return pairs;
}

QByteArray scc(const QList<CaptionCue>& cues, qsizetype* unwritable)
{
    const quint16 endOfCaption = pairOf(0x14, 0x2F);
    QList<CaptionCue> list;
    for (const CaptionCue& cue : writable(cues))
        if (!rows(cue.text).isEmpty())
            list.append(cue);
    // One pair a frame. Each caption's end of caption goes on the frame it shows in,
    // its loading on the free frames before (after the previous caption was shown),
    // and an erase on its end frame unless the next caption replaces it by then.
    // A caption with more to load than there are frames since the previous one showed
    // is loaded by one line of its own on the first free frame: readers take a
    // line's codes at the line's time, so it still shows on its frame instead of
    // as many frames late as it is long.
    std::map<qint64, quint16> slots;
    std::map<qint64, QList<quint16>> packed; // lines of loading that run past later lines' times
    std::set<qint64> lineStarts; // a display code starts its own line, so its time is the line's
    const auto taken = [&](qint64 f) { return slots.contains(f) || packed.contains(f); };
    qint64 floor = 0; // the first frame the next caption may load in
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QList<quint16> load = loadPairs(list[i].text, unwritable);
        qint64 show = std::max(sccFrame(list[i].start), floor);
        QList<qint64> free;
        for (qint64 f = show - 1; f >= floor && free.size() < load.size(); --f)
            if (!taken(f))
                free.prepend(f);
        if (free.size() == load.size()) {
            for (qsizetype k = 0; k < load.size(); ++k)
                slots[free[k]] = load[k];
        } else {
            qint64 f = floor;
            while (taken(f))
                ++f;
            packed[f] = load;
            show = std::max(show, f + 1); // a frame to load in, when the captions come that close
        }
        qint64 shown = show;
        while (taken(shown) || taken(shown + 1))
            ++shown;
        slots[shown] = slots[shown + 1] = endOfCaption;
        lineStarts.insert(shown);
        floor = shown + 2;
        const qint64 end = std::max(sccFrame(list[i].end), floor);
        const bool replaced = i + 1 < list.size() && sccFrame(list[i + 1].start) < end + 2;
        if (!replaced) {
            slots[end] = slots[end + 1] = kEraseDisplayed;
            lineStarts.insert(end);
        }
    }
    QString out = QStringLiteral("Scenarist_SCC V1.0\n");
    QList<quint16> line;
    qint64 lineFrame = 0;
    qint64 previous = -2;
    const auto endLine = [&] {
        if (!line.isEmpty())
            out += u'\n' + sccTime(lineFrame) + u'\t' + sccWords(line) + u'\n';
        line.clear();
    };
    auto pack = packed.cbegin();
    for (const auto& [frame, pair] : slots) {
        for (; pack != packed.cend() && pack->first < frame; ++pack) {
            endLine();
            lineFrame = pack->first;
            line = pack->second;
            endLine();
            previous = -2;
        }
        if (frame != previous + 1 || lineStarts.contains(frame)) {
            endLine();
            lineFrame = frame;
        }
        line.append(pair);
        previous = frame;
    }
    endLine();
    for (; pack != packed.cend(); ++pack) {
        lineFrame = pack->first;
        line = pack->second;
        endLine();
    }
    return out.toUtf8();
}

QByteArray itt(const QList<CaptionCue>& cues, const QString& language)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/ns/ttml"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/ns/ttml#parameter"), QStringLiteral("ttp"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/ns/ttml#styling"), QStringLiteral("tts"));
    xml.writeStartElement(QStringLiteral("tt"));
    xml.writeAttribute(QStringLiteral("xml:lang"), language.trimmed().isEmpty() ? QStringLiteral("en") : language);
    xml.writeAttribute(QStringLiteral("http://www.w3.org/ns/ttml#parameter"), QStringLiteral("timeBase"),
                       QStringLiteral("media"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeStartElement(QStringLiteral("styling"));
    xml.writeEmptyElement(QStringLiteral("style"));
    xml.writeAttribute(QStringLiteral("xml:id"), QStringLiteral("normal"));
    const QString styling = QStringLiteral("http://www.w3.org/ns/ttml#styling");
    xml.writeAttribute(styling, QStringLiteral("fontFamily"), QStringLiteral("sansSerif"));
    xml.writeAttribute(styling, QStringLiteral("color"), QStringLiteral("white"));
    xml.writeAttribute(styling, QStringLiteral("textAlign"), QStringLiteral("center"));
    xml.writeEndElement(); // styling
    xml.writeStartElement(QStringLiteral("layout"));
    xml.writeEmptyElement(QStringLiteral("region"));
    xml.writeAttribute(QStringLiteral("xml:id"), QStringLiteral("bottom"));
    xml.writeAttribute(styling, QStringLiteral("origin"), QStringLiteral("0% 80%"));
    xml.writeAttribute(styling, QStringLiteral("extent"), QStringLiteral("100% 20%"));
    xml.writeAttribute(styling, QStringLiteral("displayAlign"), QStringLiteral("after"));
    xml.writeEndElement(); // layout
    xml.writeEndElement(); // head
    xml.writeStartElement(QStringLiteral("body"));
    xml.writeAttribute(QStringLiteral("region"), QStringLiteral("bottom"));
    xml.writeAttribute(QStringLiteral("style"), QStringLiteral("normal"));
    xml.writeStartElement(QStringLiteral("div"));
    for (const CaptionCue& cue : writable(cues)) {
        const QStringList lines = textLines(cue.text);
        if (lines.isEmpty())
            continue;
        xml.writeStartElement(QStringLiteral("p"));
        xml.writeAttribute(QStringLiteral("begin"), clock(kTimedTextClock, cue.start));
        xml.writeAttribute(QStringLiteral("end"), clock(kTimedTextClock, cue.end));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                xml.writeEmptyElement(QStringLiteral("br"));
            xml.writeCharacters(lines[i]);
        }
        xml.writeEndElement(); // p
    }
    xml.writeEndDocument();
    return bytes;
}

QByteArray write(CaptionFormat format, const QList<CaptionCue>& cues, const QString& language, QString* extension)
{
    const CaptionFileFormat& file = CaptionFileFormats::forLane(format);
    if (extension)
        *extension = CaptionFileFormats::suffixOf(file);
    return file.write(cues, language);
}

} // namespace oryn::CaptionFileWriter
