#include "Platform/Media/CaptionMarkup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace oryn {

namespace {

/// The longest tag read as one: a "<" whose ">" is further on is text, so a
/// stray "<" costs a bounded look ahead.
constexpr qsizetype kLongestTag = 256;
/// Open elements kept for their ends; deeper ones are read but not kept.
constexpr qsizetype kDeepestNesting = 64;

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

bool isNameChar(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_';
}

/// The colour classes WebVTT gives every cue (its default text colours).
std::optional<QColor> classColor(QStringView name)
{
    static constexpr std::array<std::pair<std::u16string_view, QRgb>, 8> kClasses{{
        {u"white", 0xFFFFFFFF},
        {u"lime", 0xFF00FF00},
        {u"cyan", 0xFF00FFFF},
        {u"red", 0xFFFF0000},
        {u"yellow", 0xFFFFFF00},
        {u"magenta", 0xFFFF00FF},
        {u"blue", 0xFF0000FF},
        {u"black", 0xFF000000},
    }};
    for (const auto& [cls, rgb] : kClasses)
        if (name.compare(QStringView(cls.data(), qsizetype(cls.size())), Qt::CaseInsensitive) == 0)
            return QColor::fromRgba(rgb);
    return std::nullopt;
}

/// "red", "#f00", "#FF0000", "FF0000": a font tag's colour as SubRip writers give it.
std::optional<QColor> htmlColor(QStringView value)
{
    value = value.trimmed();
    if (value.isEmpty() || value.size() > 32)
        return std::nullopt;
    QString name = value.toString();
    const bool hex = std::all_of(name.begin(), name.end(), [](QChar c) { return hexValue(c) >= 0; });
    if (hex && (name.size() == 3 || name.size() == 6 || name.size() == 8))
        name.prepend(u'#');
    QColor color = QColor::fromString(name);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

/// An override colour: "&HBBGGRR&" (an alpha byte before it is not the colour's).
std::optional<QColor> assColor(QStringView value)
{
    qsizetype i = 0;
    while (i < value.size() && value[i] == u'&')
        ++i;
    if (i < value.size() && (value[i] == u'H' || value[i] == u'h'))
        ++i;
    quint32 v = 0;
    int digits = 0;
    for (; i < value.size() && digits < 8 && hexValue(value[i]) >= 0; ++i, ++digits)
        v = v * 16 + quint32(hexValue(value[i]));
    if (digits == 0)
        return std::nullopt;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

/// A font tag's "color" attribute: color="red", color='#ff0000' or color=red.
std::optional<QColor> fontColorAttribute(QStringView attributes)
{
    const qsizetype at = attributes.indexOf(u"color", 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    qsizetype i = at + 5;
    while (i < attributes.size() && attributes[i].isSpace())
        ++i;
    if (i >= attributes.size() || attributes[i] != u'=')
        return std::nullopt;
    ++i;
    while (i < attributes.size() && attributes[i].isSpace())
        ++i;
    QChar quote;
    if (i < attributes.size() && (attributes[i] == u'"' || attributes[i] == u'\''))
        quote = attributes[i++];
    qsizetype end = i;
    while (end < attributes.size() && (quote.isNull() ? !attributes[end].isSpace() : attributes[end] != quote))
        ++end;
    return htmlColor(attributes.mid(i, end - i));
}

/// The named character references read as text.
constexpr std::array<std::pair<std::u16string_view, char32_t>, 8> kNamed{{
    {u"lt", U'<'},
    {u"gt", U'>'},
    {u"amp", U'&'},
    {u"quot", U'"'},
    {u"apos", U'\''},
    {u"nbsp", U'\u00A0'},
    {u"lrm", U'\u200E'},
    {u"rlm", U'\u200F'},
}};

/// The elements whose text shows (with their style where they have one).
constexpr std::u16string_view kSpans[] = {u"c", u"v", u"lang", u"ruby", u"rt", u"font",  u"span",
                                          u"i", u"b", u"u",    u"s",    u"em", u"strong"};

/// The override tags read; any other is dropped.
constexpr std::u16string_view kOverrides[] = {u"i", u"b", u"u", u"s", u"c", u"1c", u"3c", u"4c", u"r", u"an", u"pos"};

QString toQString(std::u16string_view s)
{
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

/// The character reference at the start of `text` ("&lt;", "&#123;", "&#x7B;"):
/// its length and the code point it stands for, or a length of 0 when the "&"
/// starts none (and is text).
std::pair<qsizetype, char32_t> referenceAt(QStringView text)
{
    constexpr qsizetype kLongestReference = 12;
    const qsizetype semicolon = text.left(kLongestReference).indexOf(u';');
    if (semicolon < 2)
        return {0, 0};
    const QStringView name = text.mid(1, semicolon - 1);
    if (name.startsWith(u'#')) {
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const QStringView digits = name.mid(hex ? 2 : 1);
        if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [&](QChar c) {
                return hex ? hexValue(c) >= 0 : isAsciiDigit(c);
            }))
            return {0, 0};
        bool ok = false;
        const uint code = digits.toUInt(&ok, hex ? 16 : 10);
        // No NUL, no surrogate halves, nothing past the last code point: such a
        // reference stands for the replacement character, as readers of the formats do.
        const bool valid = ok && code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        return {semicolon + 1, valid ? char32_t(code) : char32_t(QChar::ReplacementCharacter)};
    }
    for (const auto& [n, code] : kNamed)
        if (name == QStringView(n.data(), qsizetype(n.size())))
            return {semicolon + 1, code};
    return {0, 0};
}

class MarkupReader {
public:
    explicit MarkupReader(const QString& text, QString* webVtt = nullptr,
                          QList<CaptionMarkup::Source>* sources = nullptr)
        : m_in(text)
        , m_webVtt(webVtt)
        , m_sources(sources)
    {
    }

    CaptionMarkup read()
    {
        m_out.text.reserve(m_in.size());
        if (m_sources) {
            m_sources->clear();
            m_sources->reserve(m_in.size());
        }
        qsizetype close = m_in.indexOf(u'}');
        for (qsizetype i = 0; i < m_in.size();) {
            const QChar c = m_in[i];
            m_from = i;
            m_to = i + 1;
            if (c == u'<') {
                if (const qsizetype end = tag(i); end > i) {
                    if (m_webVtt && !m_lineBreak)
                        *m_webVtt += QStringView(m_in).mid(i, end - i);
                    m_lineBreak = false;
                    i = end;
                    continue;
                }
            } else if (c == u'&') {
                // A reference is text, read after the tags: "&lt;b&gt;" shows "<b>".
                if (const auto [length, code] = referenceAt(QStringView(m_in).mid(i)); length > 0) {
                    if (m_webVtt)
                        *m_webVtt += QStringView(m_in).mid(i, length);
                    const char32_t codes[] = {code};
                    m_to = i + length;
                    for (const QChar unit : QString::fromUcs4(codes, 1))
                        append(unit, false);
                    i += length;
                    continue;
                }
            } else if (c == u'{' && i + 1 < m_in.size() && m_in[i + 1] == u'\\' && close >= 0) {
                // Where the next "}" is, is looked for once and kept, so many "{"
                // do not search the rest of the text again each.
                if (close < i)
                    close = m_in.indexOf(u'}', i);
                if (close >= 0) {
                    overrides(QStringView(m_in).mid(i + 1, close - i - 1));
                    i = close + 1;
                    continue;
                }
            } else if (c == u'\r') {
                ++i;
                continue;
            }
            append(c);
            ++i;
        }
        return std::move(m_out);
    }

private:
    struct Open {
        QString name;
        std::optional<QColor> color;
    };

    CaptionMarkup::Style style() const
    {
        CaptionMarkup::Style s;
        s.italic = m_italic.value_or(m_italicDepth > 0);
        s.bold = m_bold.value_or(m_boldDepth > 0);
        s.underline = m_underline.value_or(m_underlineDepth > 0);
        s.strikeOut = m_strikeOut.value_or(m_strikeDepth > 0);
        s.color = m_color;
        if (!s.color) {
            for (auto it = m_open.crbegin(); it != m_open.crend(); ++it) {
                if (it->color) {
                    s.color = it->color;
                    break;
                }
            }
        }
        s.outlineColor = m_outlineColor;
        s.shadowColor = m_shadowColor;
        return s;
    }

    void append(QChar c, bool echo = true)
    {
        if (m_webVtt && echo) {
            if (c == u'&')
                *m_webVtt += u"&amp;";
            else if (c == u'<')
                *m_webVtt += u"&lt;";
            else if (c == u'>')
                *m_webVtt += u"&gt;";
            else
                *m_webVtt += c;
        }
        const CaptionMarkup::Style now = style();
        if (m_out.spans.isEmpty() || m_out.spans.back().style != now)
            m_out.spans.append({m_out.text.size(), 0, now});
        m_out.text += c;
        ++m_out.spans.back().length;
        if (m_sources)
            m_sources->append({m_from, m_to});
    }

    /// Reads the tag that starts at `at`; returns where it ends, or `at` when the
    /// "<" there starts no tag (and is text).
    qsizetype tag(qsizetype at)
    {
        const qsizetype limit = std::min(m_in.size(), at + kLongestTag);
        qsizetype i = at + 1;
        const bool closing = i < limit && m_in[i] == u'/';
        if (closing)
            ++i;
        if (i >= limit)
            return at;
        if (!closing && isAsciiDigit(m_in[i])) {
            // A WebVTT timestamp of karaoke timing: <00:00:01.000>.
            qsizetype j = i;
            while (j < limit && QStringView(u"0123456789:.").contains(m_in[j]))
                ++j;
            return j < limit && m_in[j] == u'>' ? j + 1 : at;
        }
        if (!isAsciiLetter(m_in[i]))
            return at;
        qsizetype nameEnd = i;
        while (nameEnd < limit && isNameChar(m_in[nameEnd]))
            ++nameEnd;
        qsizetype end = nameEnd;
        while (end < limit && m_in[end] != u'>' && m_in[end] != u'<' && m_in[end] != u'\n')
            ++end;
        if (end >= limit || m_in[end] != u'>')
            return at;
        const QString name = QStringView(m_in).mid(i, nameEnd - i).toString().toLower();
        const QStringView rest = QStringView(m_in).mid(nameEnd, end - nameEnd);
        m_to = end + 1; // a line feed a tag writes comes from the whole tag
        if (closing)
            closeElement(name);
        else
            openElement(name, rest);
        return end + 1;
    }

    int* depthOf(const QString& name)
    {
        if (name == u"i" || name == u"em")
            return &m_italicDepth;
        if (name == u"b" || name == u"strong")
            return &m_boldDepth;
        if (name == u"u")
            return &m_underlineDepth;
        if (name == u"s")
            return &m_strikeDepth;
        return nullptr;
    }

    static bool isSpanElement(const QString& name)
    {
        return std::any_of(std::begin(kSpans), std::end(kSpans), [&](std::u16string_view s) {
            return QStringView(name) == QStringView(s.data(), qsizetype(s.size()));
        });
    }

    void openElement(const QString& name, QStringView rest)
    {
        if (name == u"br") {
            append(u'\n');
            m_lineBreak = true; // written as the line feed, not as the tag
            return;
        }
        if (!isSpanElement(name))
            return; // a tag no drawing shows: dropped
        if (int* depth = depthOf(name))
            *depth = std::min(*depth + 1, 1 << 20);
        std::optional<QColor> color;
        if (name == u"font") {
            color = fontColorAttribute(rest);
        } else if (rest.startsWith(u'.')) {
            // WebVTT classes: <c.yellow.bg_blue Annotation>
            qsizetype end = 0;
            while (end < rest.size() && !rest[end].isSpace())
                ++end;
            for (const QStringView cls : rest.mid(1, end - 1).split(u'.'))
                if (!color)
                    color = classColor(cls);
        }
        if (m_open.size() < kDeepestNesting)
            m_open.append({name, color});
    }

    void closeElement(const QString& name)
    {
        if (int* depth = depthOf(name))
            *depth = std::max(*depth - 1, 0);
        for (qsizetype k = m_open.size() - 1; k >= 0; --k) {
            if (m_open[k].name == name) {
                m_open.remove(k);
                return;
            }
        }
    }

    static std::optional<bool> onOff(QStringView arg, bool weight = false)
    {
        arg = arg.trimmed();
        if (arg.isEmpty())
            return std::nullopt; // back to the style's own
        bool ok = false;
        const long n = arg.toLong(&ok);
        if (!ok)
            return std::nullopt;
        return weight && n >= 100 ? n >= 600 : n != 0;
    }

    /// One override block's tags ("\i1\an8\pos(10,20)"), without its braces.
    void overrides(QStringView block)
    {
        qsizetype i = 0;
        while (i < block.size()) {
            if (block[i] != u'\\') {
                ++i;
                continue;
            }
            ++i;
            const qsizetype nameStart = i;
            if (i < block.size() && isAsciiDigit(block[i]))
                ++i;
            while (i < block.size() && isAsciiLetter(block[i]))
                ++i;
            const QString name = block.mid(nameStart, i - nameStart).toString();
            QStringView arg;
            if (i < block.size() && block[i] == u'(') {
                int depth = 0;
                const qsizetype from = i;
                for (; i < block.size(); ++i) {
                    depth += block[i] == u'(' ? 1 : block[i] == u')' ? -1 : 0;
                    if (depth == 0) {
                        ++i;
                        break;
                    }
                }
                arg = block.mid(from, i - from);
            } else {
                const qsizetype from = i;
                while (i < block.size() && block[i] != u'\\')
                    ++i;
                arg = block.mid(from, i - from);
            }
            override(name, arg);
        }
    }

    void resetOverrides()
    {
        m_italic = m_bold = m_underline = m_strikeOut = std::nullopt;
        m_color = m_outlineColor = m_shadowColor = std::nullopt;
    }

    void override(const QString& name, QStringView arg)
    {
        if (std::none_of(std::begin(kOverrides), std::end(kOverrides), [&](std::u16string_view known) {
                return QStringView(name) == QStringView(known.data(), qsizetype(known.size()));
            }))
            return;
        // Ambiguous prefixes (\bord, \shad, \iclip) have longer names and land in
        // no branch: unknown tags are dropped.
        if (name == u"i")
            m_italic = onOff(arg);
        else if (name == u"b")
            m_bold = onOff(arg, true);
        else if (name == u"u")
            m_underline = onOff(arg);
        else if (name == u"s")
            m_strikeOut = onOff(arg);
        else if (name == u"c" || name == u"1c")
            m_color = assColor(arg);
        else if (name == u"3c")
            m_outlineColor = assColor(arg);
        else if (name == u"4c")
            m_shadowColor = assColor(arg);
        else if (name == u"r")
            resetOverrides();
        else if (name == u"an") {
            // The first placement of a caption holds, as renderers of the format do it.
            const QStringView a = arg.trimmed();
            if (!m_out.alignment && a.size() == 1 && a[0] >= u'1' && a[0] <= u'9')
                m_out.alignment = a[0].unicode() - u'0';
        } else if (name == u"pos" && !m_out.position && arg.startsWith(u'(') && arg.endsWith(u')')) {
            const QList<QStringView> xy = arg.mid(1, arg.size() - 2).split(u',');
            bool okX = false, okY = false;
            const double x = xy.size() == 2 ? xy[0].trimmed().toDouble(&okX) : 0;
            const double y = xy.size() == 2 ? xy[1].trimmed().toDouble(&okY) : 0;
            if (okX && okY && std::isfinite(x) && std::isfinite(y))
                m_out.position = QPointF(x, y);
        }
    }

    const QString& m_in;
    /// When set, the text as WebVTT writes it gathers here: tags as they stand,
    /// references kept, override blocks left out, other "&", "<" and ">" escaped.
    QString* m_webVtt = nullptr;
    /// When set, where each shown unit comes from; [m_from, m_to) is the stored
    /// stretch being read.
    QList<CaptionMarkup::Source>* m_sources = nullptr;
    qsizetype m_from = 0, m_to = 0;
    bool m_lineBreak = false;
    CaptionMarkup m_out;
    int m_italicDepth = 0, m_boldDepth = 0, m_underlineDepth = 0, m_strikeDepth = 0;
    QList<Open> m_open;
    std::optional<bool> m_italic, m_bold, m_underline, m_strikeOut;
    std::optional<QColor> m_color, m_outlineColor, m_shadowColor;
};

} // namespace

CaptionMarkup CaptionMarkup::read(const QString& text)
{
    return MarkupReader(text).read();
}

CaptionMarkup CaptionMarkup::read(const QString& text, QList<Source>* sources)
{
    return MarkupReader(text, nullptr, sources).read();
}

const CaptionMarkup::Vocabulary& CaptionMarkup::vocabulary()
{
    static const Vocabulary kVocabulary = [] {
        Vocabulary v;
        for (const std::u16string_view name : kSpans)
            v.elements.append(toQString(name));
        v.elements.append(QStringLiteral("br"));
        for (const std::u16string_view name : kOverrides)
            v.overrides.append(toQString(name));
        for (const auto& [name, code] : kNamed)
            v.references.append({toQString(name), code});
        return v;
    }();
    return kVocabulary;
}

QString CaptionMarkup::literal(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only what `read` would take for markup is escaped, so most text is
        // stored as it stands: an "&" that starts a reference, a "<" that could
        // start a tag, a "{" that could open an override block.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'&' && referenceAt(text.mid(i)).first > 0)
            out += u"&amp;";
        else if (c == u'<' && (isAsciiLetter(next) || isAsciiDigit(next) || next == u'/'))
            out += u"&lt;";
        else if (c == u'{' && next == u'\\')
            out += u"&#123;";
        else
            out += c;
    }
    return out;
}

QString CaptionMarkup::webVttText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    MarkupReader(text, &out).read();
    return out;
}

CaptionMarkup::Style CaptionMarkup::styleAt(qsizetype index) const
{
    const auto it =
        std::upper_bound(spans.begin(), spans.end(), index, [](qsizetype i, const Span& s) { return i < s.start; });
    if (it == spans.begin())
        return {};
    return std::prev(it)->style;
}

} // namespace oryn
