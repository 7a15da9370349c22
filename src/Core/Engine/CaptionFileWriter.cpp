/*
 * Serializes cues as SubRip, WebVTT, SCC or iTT bytes, with write() choosing the format. Each
 * format first passes the cues through writable(), which leaves finite, positive spans in order of
 * start, and the text through textLines(), so a cue with no visible text is left out everywhere.
 * SCC goes further: rows() wraps the text to the caption grid, popOnPairs() encodes it as byte
 * pairs with parity, and sccWords() prints them in hexadecimal.
 */
#include "Core/Engine/CaptionFileWriter.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <algorithm>
#include <bit>
#include <cmath>

namespace oryn::CaptionFileWriter {

namespace {

constexpr int kRowChars = 32;
constexpr int kMaxRows = 4;

/// The cues worth writing, in time order.
QList<CaptionCue> writable(const QList<CaptionCue>& cues)
{
    QList<CaptionCue> out;
    for (CaptionCue cue : cues) {
        // Must precede the sort: a NaN start would break the ordering that stable_sort depends on.
        if (!std::isfinite(cue.start) || !std::isfinite(cue.end))
            continue;
        cue.start = std::max(0.0, cue.start);
        cue.end = std::max(0.0, cue.end);
        // Tested after clamping, so a cue from -2 to 3 becomes 0 to 3, while one from -3 to -1
        // shrinks to nothing and is dropped.
        if (cue.start < cue.end)
            out.append(std::move(cue));
    }
    // Stable, so cues with the same start keep the order they were given in. scc() relies on the
    // sorting when it looks at the next cue.
    std::stable_sort(out.begin(), out.end(),
                     [](const CaptionCue& a, const CaptionCue& b) { return a.start < b.start; });
    return out;
}

/// The text's lines without empty ones, each free of anything that ends a cue.
QStringList textLines(const QString& text)
{
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines;
    for (QString line : flat.split(QRegularExpression(QStringLiteral("[\\n\\r\\v\\f\\x{2028}\\x{2029}\\x{85}]")))) {
        // Control and format characters become spaces before the trim, so a line made up of
        // nothing else ends up empty and is dropped.
        for (QChar& c : line)
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                c = u' ';
        line.replace(QStringLiteral("-->"), QStringLiteral("->"));
        line = line.trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

qint64 milliseconds(double seconds)
{
    // Capped before the conversion, because casting a double too large for qint64 is undefined.
    // The cap prints as 99:59:59.999, which keeps the hours at two digits.
    return qint64(std::min(seconds * 1000.0, 359'999'999.0)); // below 100 hours
}

// Expects a time that is not negative, as writable() leaves it. 3723.5 with a comma is 3723500 ms
// and gives "01:02:03,500".
QString clock(double seconds, QChar fractionMark)
{
    const qint64 ms = milliseconds(seconds);
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(ms / 3'600'000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(fractionMark)
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString escapeMarkup(QString text)
{
    // The ampersand goes first; replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}

// Sets bit 7 where needed to make the number of one bits odd, as CEA-608 requires: 0x14 has two
// and becomes 0x94, 0x2F has five and stays.
quint8 withParity(quint8 b)
{
    b &= 0x7F;
    return std::popcount(unsigned(b)) % 2 == 0 ? quint8(b | 0x80) : b;
}

quint16 pairOf(quint8 a, quint8 b)
{
    return quint16(withParity(a) << 8 | withParity(b));
}

/// The CEA-608 basic character for `c`, or 0 when it has none.
quint8 basicCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'á': return 0x2A;
    case u'é': return 0x5C;
    case u'í': return 0x5E;
    case u'ó': return 0x5F;
    case u'ú': return 0x60;
    case u'ç': return 0x7B;
    case u'÷': return 0x7C;
    case u'Ñ': return 0x7D;
    case u'ñ': return 0x7E;
    // These ASCII characters have no place in the set, as their codes stand for the letters and
    // the sign above: 0x2A is "á" here, not "*". Passing them through would show the wrong
    // character.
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
    const char16_t u = c.unicode();
    return u >= 0x20 && u < 0x7F ? quint8(u) : 0;
}

/// Lines cut at word breaks to the row width, at most four rows.
QStringList rows(const QString& text)
{
    // Fills rows greedily. A word that does not fit closes the row and is tried again on an empty
    // one; a word longer than a row is cut, so 70 characters give rows of 32, 32 and 6. Rows
    // beyond the fourth are dropped.
    QStringList out;
    for (const QString& line : textLines(text)) {
        QString row;
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
            QString rest = word;
            while (!rest.isEmpty()) {
                // The extra 1 is the space before the word. On a full row the room is -1, so the
                // row is closed.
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

QString sccTime(double seconds)
{
    // Rounds to the nearest frame at 30 per second: 10.5 is frame 315 and gives "00:00:10:15". The
    // cap keeps hours at two digits, so these strings sort in time order, which scc() uses.
    const qint64 frames = qint64(std::llround(std::min(seconds, 359'999.0) * 30.0));
    return QStringLiteral("%1:%2:%3:%4")
        .arg(frames / 108'000, 2, 10, QLatin1Char('0'))
        .arg(frames / 1800 % 60, 2, 10, QLatin1Char('0'))
        .arg(frames / 30 % 60, 2, 10, QLatin1Char('0'))
        .arg(frames % 30, 2, 10, QLatin1Char('0'));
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
    QString out;
    qsizetype index = 0;
    for (const CaptionCue& cue : writable(cues)) {
        const QStringList lines = textLines(cue.text);
        if (lines.isEmpty())
            continue;
        // The index grows just for cues that are written, so the numbering has no gaps.
        // textLines() leaves no empty line that could end the cue early.
        out += QString::number(++index) + u'\n' + clock(cue.start, u',') + QStringLiteral(" --> ")
            + clock(cue.end, u',') + u'\n' + lines.join(u'\n') + QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

QByteArray vtt(const QList<CaptionCue>& cues)
{
    QString out = QStringLiteral("WEBVTT\n\n");
    for (const CaptionCue& cue : writable(cues)) {
        const QStringList lines = textLines(cue.text);
        if (lines.isEmpty())
            continue;
        // Escaped after the lines are cut, so the markup characters of the text reach a reader as
        // text.
        out += clock(cue.start, u'.') + QStringLiteral(" --> ") + clock(cue.end, u'.') + u'\n'
            + escapeMarkup(lines.join(u'\n')) + QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

// Encodes one caption to be loaded out of sight and then shown by its last code. Control codes and
// row addresses are sent twice, the CEA-608 guard against a lost pair; characters are sent once.
// `unwritable` may be null; otherwise it is added to, not reset, so it can total several captions.
QList<quint16> popOnPairs(const QString& text, qsizetype* unwritable)
{
    const quint16 loadCaption = pairOf(0x14, 0x20);
    const quint16 eraseHidden = pairOf(0x14, 0x2E);
    const quint16 endOfCaption = pairOf(0x14, 0x2F);
    QList<quint16> pairs{loadCaption, loadCaption, eraseHidden, eraseHidden};
    const QStringList lines = rows(text);
    // Places the rows at the bottom of the screen: one line goes on row 15, four go on rows 12 to
    // 15. The limit in rows() keeps this within what rowAddress() knows.
    int row = 16 - int(lines.size());
    for (const QString& line : lines) {
        pairs.append(rowAddress(row));
        pairs.append(rowAddress(row));
        ++row;
        QList<quint8> bytes;
        for (QChar c : line) {
            quint8 b = basicCharacter(c);
            if (b == 0) {
                if (unwritable)
                    ++*unwritable;
                // A space stands in for a character without a code, so the rest of the row keeps
                // its columns.
                b = 0x20;
            }
            bytes.append(b);
        }
        // Pairs need two bytes, so an odd row is filled with a null, which becomes 0x80 with
        // parity. "HI!" gives c849 a180.
        if (bytes.size() % 2)
            bytes.append(0x00);
        for (qsizetype i = 0; i < bytes.size(); i += 2)
            pairs.append(pairOf(bytes[i], bytes[i + 1]));
    }
    pairs.append(endOfCaption);
    pairs.append(endOfCaption);
    return pairs;
}

QByteArray scc(const QList<CaptionCue>& cues, qsizetype* unwritable)
{
    QString out = QStringLiteral("Scenarist_SCC V1.0\n\n");
    const QList<CaptionCue> list = writable(cues);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const CaptionCue& cue = list[i];
        if (rows(cue.text).isEmpty())
            continue;
        out += sccTime(cue.start) + u'\t' + sccWords(popOnPairs(cue.text, unwritable)) + QStringLiteral("\n\n");
        // The next caption replaces this one when it comes at once.
        if (i + 1 < list.size() && sccTime(list[i + 1].start) <= sccTime(cue.end))
            continue;
        out += sccTime(cue.end) + u'\t' + sccWords({kEraseDisplayed, kEraseDisplayed}) + QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

QByteArray itt(const QList<CaptionCue>& cues, const QString& language)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Declared before any element is open, so Qt puts these namespaces on the next one, the root
    // `tt`.
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/ns/ttml"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/ns/ttml#parameter"), QStringLiteral("ttp"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/ns/ttml#styling"), QStringLiteral("tts"));
    xml.writeStartElement(QStringLiteral("tt"));
    xml.writeAttribute(QStringLiteral("xml:lang"), language.trimmed().isEmpty() ? QStringLiteral("en") : language);
    xml.writeAttribute(QStringLiteral("http://www.w3.org/ns/ttml#parameter"), QStringLiteral("timeBase"),
                       QStringLiteral("media"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeStartElement(QStringLiteral("styling"));
    // Attributes written after writeEmptyElement() belong to that element until the next one
    // starts, so the order of these calls matters.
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
        xml.writeAttribute(QStringLiteral("begin"), clock(cue.start, u'.'));
        xml.writeAttribute(QStringLiteral("end"), clock(cue.end, u'.'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Breaks go between lines and not after the last; the text itself is escaped by
            // writeCharacters().
            if (i > 0)
                xml.writeEmptyElement(QStringLiteral("br"));
            xml.writeCharacters(lines[i]);
        }
        xml.writeEndElement(); // p
    }
    // Also closes the elements still open here: div, body and tt.
    xml.writeEndDocument();
    return bytes;
}

// `extension` may be null; otherwise it receives the suffix that fits the bytes returned.
// `language` matters for iTT alone.
QByteArray write(CaptionFormat format, const QList<CaptionCue>& cues, const QString& language, QString* extension)
{
    const auto named = [&](const char* ext) {
        if (extension)
            *extension = QLatin1String(ext);
    };
    switch (format) {
    case CaptionFormat::srt: named("srt"); return srt(cues);
    case CaptionFormat::vtt: named("vtt"); return vtt(cues);
    case CaptionFormat::itt: named("itt"); return itt(cues, language);
    // Both CEA formats are written as SCC too, so they share its bytes and its extension.
    case CaptionFormat::scc:
    case CaptionFormat::ceaTEA:
    case CaptionFormat::ceaTEN: break;
    }
    named("scc");
    return scc(cues);
}

} // namespace oryn::CaptionFileWriter
