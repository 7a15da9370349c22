// Find and replace in caption text works on the words that show: every form of
// markup the reader knows, taken from its own vocabulary, is neither found nor
// broken, and a replacement shows exactly as given, in its match's style.
#include "Platform/Media/CaptionTextReplace.h"
#include "Platform/Media/CaptionMarkup.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

/// A stored text around one markup form, with what it must show.
struct FormCase {
    QString name;
    QString stored;
};

/// An opening tag for each element as files write it.
QString opening(const QString& element)
{
    if (element == u"font")
        return u"<font color=\"#00ff00\">"_s;
    if (element == u"c")
        return u"<c.yellow>"_s;
    if (element == u"v")
        return u"<v Ann Lee>"_s;
    if (element == u"lang")
        return u"<lang en>"_s;
    return u'<' + element + u'>';
}

/// An override tag's argument as files write it.
QString argument(const QString& tag)
{
    if (tag.endsWith(u'c'))
        return u"&H0000FF&"_s;
    if (tag == u"an")
        return u"8"_s;
    if (tag == u"pos")
        return u"(10,20)"_s;
    if (tag == u"r")
        return {};
    return u"1"_s;
}

/// Every form the reader knows, each around "Bob" words and stored "<", "&" and
/// "{\" so both markup and the references that hold markup characters are in play.
QList<FormCase> everyForm()
{
    const CaptionMarkup::Vocabulary& v = CaptionMarkup::vocabulary();
    QList<FormCase> cases;
    for (const QString& e : v.elements) {
        if (e == u"br")
            cases.append({u"<br>"_s, u"Bob<br>Bob &lt;b&gt; Bob<br/>b"_s});
        else
            cases.append({u"<"_s + e + u'>', u"Bob "_s + opening(e) + u"Bob &lt;b&gt;</"_s + e + u"> Bob"_s});
    }
    for (const QString& o : v.overrides)
        cases.append({u"{\\"_s + o + u'}', u"Bob {\\"_s + o + argument(o) + u"}Bob &#123;\\b1} {\\r}Bob"_s});
    for (const auto& [name, code] : v.references) {
        const QString ref = u'&' + name + u';';
        cases.append({ref, u"Bob"_s + ref + u"b <i>"_s + ref + u"</i> &amp;b"_s});
    }
    for (const QString& numeric : {u"&#60;"_s, u"&#x3C;"_s, u"&#X3c;"_s, u"&#98;"_s, u"&#x1F600;"_s})
        cases.append({numeric, u"Bob"_s + numeric + u"b <b>"_s + numeric + u"</b> b"_s});
    cases.append({u"timestamp"_s, u"Bob<00:00:01.000>Bob <00:01.500>b"_s});
    cases.append({u"unknown tag"_s, u"Bob<xyz a=1>Bob</xyz> b"_s});
    cases.append({u"carriage return"_s, u"Bob\r\nBob b"_s});
    cases.append({u"no markup"_s, u"Bob \U0001F600Bob b"_s});
    return cases;
}

/// `after` reads back as `shown` with `find` replaced by a replacement of the same
/// length, every unit in the style and place it had.
void expectSameStyles(const CaptionMarkup& before, const CaptionMarkup& after, const QString& name)
{
    ASSERT_EQ(after.text.size(), before.text.size()) << name.toStdString();
    for (qsizetype k = 0; k < before.text.size(); ++k)
        EXPECT_EQ(after.styleAt(k), before.styleAt(k)) << name.toStdString() << " unit " << k;
    EXPECT_EQ(after.alignment, before.alignment) << name.toStdString();
    EXPECT_EQ(after.position, before.position) << name.toStdString();
}

TEST(CaptionTextReplace, EveryMarkupFormIsNeitherFoundNorBroken)
{
    const QList<FormCase> cases = everyForm();
    ASSERT_GT(cases.size(), 30);
    struct Edit {
        QString find, replacement;
        Qt::CaseSensitivity cs;
    };
    // Finds that hit tag names, reference names and markup characters; the
    // replacements hold markup characters of their own.
    const Edit edits[] = {
        {u"b"_s, u"x"_s, Qt::CaseSensitive},   {u"B"_s, u"<"_s, Qt::CaseSensitive},
        {u"b"_s, u"&"_s, Qt::CaseInsensitive}, {u"<"_s, u"{"_s, Qt::CaseSensitive},
        {u"ob"_s, u"<b"_s, Qt::CaseSensitive}, {u"&"_s, u"\\"_s, Qt::CaseSensitive},
        {u" "_s, u";"_s, Qt::CaseSensitive},
    };
    for (const FormCase& c : cases) {
        const CaptionMarkup before = CaptionMarkup::read(c.stored);
        ASSERT_TRUE(before.text.contains(u"Bob"_s)) << c.name.toStdString();
        // A form's own spelling is never found.
        for (const QString& spelled : {u"lt"_s, u"amp"_s, u"font"_s, u"color"_s, u"#"_s, u"\\"_s, u"00:"_s}) {
            if (!before.text.contains(spelled, Qt::CaseInsensitive)) {
                EXPECT_TRUE(CaptionTextReplace::matches(c.stored, spelled, Qt::CaseInsensitive).isEmpty())
                    << c.name.toStdString() << " finds " << spelled.toStdString();
            }
        }
        for (const Edit& e : edits) {
            const QString label = c.name + u": " + e.find + u" -> " + e.replacement;
            QList<qsizetype> expected;
            for (qsizetype at = before.text.indexOf(e.find, 0, e.cs); at >= 0;
                 at = before.text.indexOf(e.find, at + e.find.size(), e.cs))
                expected.append(at);
            EXPECT_EQ(CaptionTextReplace::matches(c.stored, e.find, e.cs), expected) << label.toStdString();

            const auto result = CaptionTextReplace::replaceAll(c.stored, e.find, e.replacement, e.cs);
            ASSERT_TRUE(result) << label.toStdString();
            EXPECT_EQ(result->replaced, expected.size()) << label.toStdString();
            const CaptionMarkup after = CaptionMarkup::read(result->stored);
            EXPECT_EQ(after.text, QString(before.text).replace(e.find, e.replacement, e.cs)) << label.toStdString();
            if (e.find.size() == e.replacement.size())
                expectSameStyles(before, after, label);
        }
    }
}

TEST(CaptionTextReplace, TheMarkupAroundAReplacementStaysAsStored)
{
    struct Case {
        const char* name;
        QString stored, find, replacement, result;
    };
    const Case cases[] = {
        {"tags keep their names", u"<b>Bob</b>"_s, u"b"_s, u"x"_s, u"<b>Box</b>"_s},
        {"a stored < is found", u"1 &lt; 2 <i>x</i>"_s, u"<"_s, u"≤"_s, u"1 ≤ 2 <i>x</i>"_s},
        {"a typed < and & stay text", u"<i>a</i>"_s, u"a"_s, u"<b>&amp;"_s, u"<i>&lt;b>&amp;amp;</i>"_s},
        {"override blocks stay", u"{\\an8}{\\i1}Hi{\\i0} there"_s, u"i"_s, u"ey"_s, u"{\\an8}{\\i1}Hey{\\i0} there"_s},
        {"a match over a style change takes its first character's style", u"<b>B</b>ob"_s, u"Bo"_s, u"X"_s,
         u"<b>X</b>b"_s},
        {"a match over a line break", u"one<br>two"_s, u"e\nt"_s, u"-"_s, u"on-wo"_s},
        {"a voice stays on its words", u"<v Ann>Hi Bob</v>"_s, u"Bob"_s, u"Ann"_s, u"<v Ann>Hi Ann</v>"_s},
    };
    for (const Case& c : cases) {
        const auto result = CaptionTextReplace::replaceAll(c.stored, c.find, c.replacement, Qt::CaseSensitive);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->stored, c.result) << c.name;
    }
    // The spanning match: the replacement is bold, the rest is not.
    const CaptionMarkup spanned = CaptionMarkup::read(u"<b>X</b>b"_s);
    EXPECT_TRUE(spanned.styleAt(0).bold);
    EXPECT_FALSE(spanned.styleAt(1).bold);
}

TEST(CaptionTextReplace, HostileTextAndReplacementsShowAsGiven)
{
    struct Case {
        const char* name;
        QString stored, find, replacement;
    };
    // Each would turn into markup if the replacement or a deletion joined its
    // neighbours: "&" + "lt;", "<b c" + ">", "{\x" + "}", "< " losing its space.
    const Case cases[] = {
        {"an & before the replacement", u"&x"_s, u"x"_s, u"lt;"_s},
        {"a reference split by a deletion", u"&xlt;"_s, u"x"_s, u""_s},
        {"a tag closed by the replacement", u"<b c"_s, u"c"_s, u">"_s},
        {"an unclosed tag opened by a deletion", u"< b>x"_s, u" "_s, u""_s},
        {"an override block closed by the replacement", u"{\\i1 and y"_s, u"y"_s, u"}"_s},
        {"a brace before a typed backslash", u"{x}"_s, u"x"_s, u"\\i1"_s},
        {"a replacement ending in <", u"xb>"_s, u"x"_s, u"<"_s},
        {"a replacement ending in part of a reference", u"xp;"_s, u"x"_s, u"&am"_s},
        {"unclosed tags", u"<b>Bob <i Bob"_s, u"Bob"_s, u"<i>"_s},
        {"a match inside a reference's spelling", u"&amp;amp;"_s, u"amp"_s, u"x"_s},
        {"a stray ampersand", u"Tom & Jerry &amp Co"_s, u"&"_s, u"&amp;"_s},
    };
    for (const Case& c : cases) {
        const CaptionMarkup before = CaptionMarkup::read(c.stored);
        const auto result = CaptionTextReplace::replaceAll(c.stored, c.find, c.replacement, Qt::CaseSensitive);
        ASSERT_TRUE(result) << c.name;
        const CaptionMarkup after = CaptionMarkup::read(result->stored);
        EXPECT_EQ(after.text, QString(before.text).replace(c.find, c.replacement)) << c.name;
        EXPECT_EQ(after.spans.size(), before.spans.size()) << c.name;
    }

    // Half of a character past U+FFFF is no match; the whole one is.
    const QString astral = u"a&#x1F600;b"_s;
    const QString face = CaptionMarkup::read(astral).text.mid(1, 2);
    EXPECT_TRUE(CaptionTextReplace::matches(astral, face.left(1), Qt::CaseSensitive).isEmpty());
    EXPECT_EQ(CaptionTextReplace::matches(astral, face, Qt::CaseSensitive), QList<qsizetype>{1});
    EXPECT_EQ(
        CaptionMarkup::read(CaptionTextReplace::replaceAll(astral, face, u":)"_s, Qt::CaseSensitive)->stored).text,
        u"a:)b"_s);

    // A carriage return never shows in a caption, so it cannot be put in as typed.
    EXPECT_FALSE(CaptionTextReplace::replaceAll(u"<i>a</i>"_s, u"a"_s, u"x\ry"_s, Qt::CaseSensitive));
    // Nothing found is nothing changed.
    const auto none = CaptionTextReplace::replaceAll(u"<b>Bob</b>"_s, u"lt"_s, u"x"_s, Qt::CaseSensitive);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->stored, u"<b>Bob</b>"_s);
    EXPECT_EQ(none->replaced, 0);
}

TEST(CaptionTextReplace, TenTimesTheTextKeepsEveryWordsStyle)
{
    // A long caption of every kind of markup, a stray "<" and "&" among them.
    QString stored;
    for (int i = 0; i < 400; ++i)
        stored += u"<i>Bob</i> &lt;b&gt; {\\b1}Bob{\\b0} <font color=red>b</font> < & {\\x "_s;
    const CaptionMarkup before = CaptionMarkup::read(stored);
    const auto result = CaptionTextReplace::replaceAll(stored, u"b"_s, u"x"_s, Qt::CaseSensitive);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->replaced, before.text.count(u'b'));
    EXPECT_GE(result->replaced, 400);
    const CaptionMarkup after = CaptionMarkup::read(result->stored);
    EXPECT_EQ(after.text, QString(before.text).replace(u"b"_s, u"x"_s));
    expectSameStyles(before, after, u"long"_s);
    EXPECT_EQ(after.spans.size(), before.spans.size());
}

} // namespace
} // namespace oryn
