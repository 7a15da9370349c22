#include "Platform/Media/CaptionTextReplace.h"

#include "Platform/Media/CaptionMarkup.h"

#include <algorithm>

namespace oryn {

namespace {

using Source = CaptionMarkup::Source;

/// Whether a match may begin or end before shown unit `k`: not between the two
/// units of one stored character.
bool wholeAt(const QList<Source>& sources, qsizetype k)
{
    return k == 0 || k >= sources.size() || sources[k].start != sources[k - 1].start;
}

QList<qsizetype> occurrences(const QString& shown, const QList<Source>& sources, const QString& find,
                             Qt::CaseSensitivity cs)
{
    QList<qsizetype> at;
    if (find.isEmpty())
        return at;
    for (qsizetype from = 0; from + find.size() <= shown.size();) {
        const qsizetype k = shown.indexOf(find, from, cs);
        if (k < 0)
            break;
        if (wholeAt(sources, k) && wholeAt(sources, k + find.size())) {
            at.append(k);
            from = k + find.size();
        } else {
            from = k + 1;
        }
    }
    return at;
}

/// Text in a form no neighbour can join into markup: every "&", "<" and "{"
/// as a reference.
QString strictLiteral(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'{')
            out += u"&#123;";
        else
            out += c;
    }
    return out;
}

void appendStyled(QList<CaptionMarkup::Span>& spans, qsizetype at, qsizetype length, const CaptionMarkup::Style& style)
{
    if (length <= 0)
        return;
    if (spans.isEmpty() || spans.back().style != style)
        spans.append({at, 0, style});
    spans.back().length += length;
}

struct Composed {
    QString stored;
    CaptionMarkup expected; ///< what the stored text must read back as
};

/// The stored text with each match's stored characters left out and the
/// replacement in the place of its first; the markup between stays. `strict`
/// also writes every other character of text in a form no neighbour can join
/// into markup.
Composed compose(const QString& stored, const CaptionMarkup& shown, const QList<Source>& sources,
                 const QList<qsizetype>& at, qsizetype findLength, const QString& replacement, bool strict)
{
    Composed c;
    c.stored.reserve(stored.size() + at.size() * (replacement.size() + 8));
    c.expected.alignment = shown.alignment;
    c.expected.position = shown.position;
    const QString storedReplacement = strict ? strictLiteral(replacement) : CaptionMarkup::literal(replacement);
    qsizetype pos = 0;
    qsizetype next = 0; // the next match in `at`
    qsizetype matchEnd = 0; // shown units before it belong to a replaced match
    for (qsizetype k = 0; k < sources.size(); ++k) {
        const Source& s = sources[k];
        const bool sameCharacter = k > 0 && s.start == sources[k - 1].start;
        if (!sameCharacter) {
            c.stored += QStringView(stored).mid(pos, s.start - pos); // markup before it
            pos = s.end;
        }
        if (next < at.size() && at[next] == k) {
            c.stored += storedReplacement;
            appendStyled(c.expected.spans, c.expected.text.size(), replacement.size(), shown.styleAt(k));
            c.expected.text += replacement;
            matchEnd = k + findLength;
            ++next;
            continue;
        }
        if (k < matchEnd)
            continue;
        if (!sameCharacter) {
            const QStringView text = QStringView(stored).mid(s.start, s.end - s.start);
            c.stored += strict && text.size() == 1 ? strictLiteral(text) : text.toString();
        }
        appendStyled(c.expected.spans, c.expected.text.size(), 1, shown.styleAt(k));
        c.expected.text += shown.text[k];
    }
    c.stored += QStringView(stored).mid(pos);
    return c;
}

} // namespace

QList<qsizetype> CaptionTextReplace::matches(const QString& stored, const QString& find, Qt::CaseSensitivity cs)
{
    if (find.isEmpty())
        return {};
    // Without a character that starts markup (or a carriage return, which never
    // shows) the text shows as stored, one unit for one: counting a long list of
    // plain captions reads none of them.
    if (std::none_of(stored.begin(), stored.end(),
                     [](QChar c) { return c == u'<' || c == u'&' || c == u'{' || c == u'\r'; })) {
        QList<qsizetype> at;
        for (qsizetype k = stored.indexOf(find, 0, cs); k >= 0; k = stored.indexOf(find, k + find.size(), cs))
            at.append(k);
        return at;
    }
    QList<Source> sources;
    const CaptionMarkup shown = CaptionMarkup::read(stored, &sources);
    return occurrences(shown.text, sources, find, cs);
}

std::optional<CaptionTextReplace::Result> CaptionTextReplace::replaceAll(const QString& stored, const QString& find,
                                                                         const QString& replacement,
                                                                         Qt::CaseSensitivity cs)
{
    QList<Source> sources;
    const CaptionMarkup shown = CaptionMarkup::read(stored, &sources);
    const QList<qsizetype> at = occurrences(shown.text, sources, find, cs);
    if (at.isEmpty())
        return Result{stored, 0};
    // The plain form keeps the rest of the text as it was stored; where a
    // replacement's edge would join its neighbours into markup ("&" + "lt;", "<" +
    // "b>"), every character of text is written in a form that cannot.
    for (const bool strict : {false, true}) {
        Composed c = compose(stored, shown, sources, at, find.size(), replacement, strict);
        if (CaptionMarkup::read(c.stored) == c.expected)
            return Result{std::move(c.stored), at.size()};
    }
    return std::nullopt;
}

} // namespace oryn
