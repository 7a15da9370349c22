/*
 * Covers the two ways a TitleStyle is stored, as parameters of an effect on a clip and as a JSON
 * object, along with the hex texts used for colours. The two stores follow different rules.
 * fromClip is tolerant: a missing or unusable parameter gives that field its default and leaves
 * the others alone. fromJson is strict: one missing or mistyped member fails the whole read. Flags
 * also differ, being numbers in the effect and booleans in JSON.
 */
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/HexColor.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace oryn {
namespace {

// Effects are kept in the given order, which matters because fromClip and writeTo treat the first
// style effect specially.
Clip clipWith(QList<Effect> effects)
{
    Clip clip;
    clip.editDetails().effects = std::move(effects);
    return clip;
}

Effect styleEffect(QMap<QString, CodableValue> parameters, bool enabled = true)
{
    Effect e;
    e.id = QStringLiteral("ts");
    e.type = EffectTypeName::titleStyle;
    e.enabled = enabled;
    e.parameters = std::move(parameters);
    return e;
}

TEST(TitleStyleCodec, DefaultsWhenNothingIsStored)
{
    const TitleStyle d;
    EXPECT_EQ(d.fontName, "HelveticaNeue");
    EXPECT_EQ(d.fontSize, 72);
    EXPECT_EQ(d.shadowOpacity, 0.75);
    EXPECT_EQ(d.shadowBlur, 5);
    EXPECT_EQ(d.shadowDistance, 5);
    Effect other;
    other.type = EffectTypeName::colorGrade;
    // A parameter with a style's key but on another type of effect must not be picked up.
    other.parameters.insert(QStringLiteral("bold"), CodableValue(1.0));
    const Clip none = clipWith({});
    const Clip others = clipWith({other});
    const Clip empty = clipWith({styleEffect({})});
    // A null clip, a clip without effects, one with only a foreign effect and one whose style
    // effect has no parameters give the same defaults.
    for (const Clip* clip : {static_cast<const Clip*>(nullptr), &none, &others, &empty})
        EXPECT_EQ(TitleStyle::fromClip(clip), d);
}

TEST(TitleStyleCodec, EachFieldReadsTolerantlyOnItsOwn)
{
    // A flag reads as true for a number other than zero, so 2.0, -1.0 and the integer 3 set bold.
    // A stored boolean or the text "true" is not a number and leaves bold at its default, false.
    // In the same way the text "48" leaves fontSize at 72, while the integer 48 is taken. Texts
    // are not checked against a list, so "justified" comes through unchanged.
    const struct {
        const char* key;
        CodableValue stored;
        std::function<bool(const TitleStyle&)> expect;
    } cases[] = {
        {"fontSize", CodableValue(qint64(48)), [](const TitleStyle& s) { return s.fontSize == 48; }},
        {"fontSize", CodableValue(QStringLiteral("48")), [](const TitleStyle& s) { return s.fontSize == 72; }},
        {"bold", CodableValue(2.0), [](const TitleStyle& s) { return s.bold; }},
        {"bold", CodableValue(-1.0), [](const TitleStyle& s) { return s.bold; }},
        {"bold", CodableValue(qint64(3)), [](const TitleStyle& s) { return s.bold; }},
        {"bold", CodableValue(0.0), [](const TitleStyle& s) { return !s.bold; }},
        {"bold", CodableValue(true), [](const TitleStyle& s) { return !s.bold; }},
        {"bold", CodableValue(QStringLiteral("true")), [](const TitleStyle& s) { return !s.bold; }},
        {"colorHex", CodableValue(12.0), [](const TitleStyle& s) { return s.colorHex == u"#FFFFFF"; }},
        {"alignment", CodableValue(QStringLiteral("justified")),
         [](const TitleStyle& s) { return s.alignment == u"justified"; }},
        {"posX", CodableValue(3.5), [](const TitleStyle& s) { return s.posX == 3.5; }},
        {"shadowAngle", CodableValue(CodableValue::Array{}), [](const TitleStyle& s) { return s.shadowAngle == 315; }},
    };
    for (const auto& c : cases) {
        QMap<QString, CodableValue> p;
        p.insert(QString::fromLatin1(c.key), c.stored);
        p.insert(QStringLiteral("italic"), CodableValue(1.0)); // an unrelated good field still reads
        const Clip clip = clipWith({styleEffect(p)});
        const TitleStyle s = TitleStyle::fromClip(&clip);
        EXPECT_TRUE(c.expect(s)) << c.key;
        EXPECT_TRUE(s.italic) << c.key;
    }
}

TEST(TitleStyleCodec, TheFirstStyleEffectCountsEnabledOrNot)
{
    TitleStyle first;
    first.fontSize = 30;
    TitleStyle second;
    second.fontSize = 90;
    Effect a = first.toEffect(QStringLiteral("a"));
    // fromClip goes by list order and ignores enabled, so the switched-off 30 wins over the active
    // 90.
    a.enabled = false;
    const Clip clip = clipWith({a, second.toEffect(QStringLiteral("b"))});
    EXPECT_EQ(TitleStyle::fromClip(&clip).fontSize, 30);
}

TEST(TitleStyleCodec, ToEffectIdsAndEncodings)
{
    TitleStyle s;
    s.bold = true;
    const Effect fresh = s.toEffect();
    // 36 characters fit a UUID with hyphens and without braces. The next check shows that its hex
    // letters are upper case.
    EXPECT_EQ(fresh.id.size(), 36);
    EXPECT_EQ(fresh.id, fresh.id.toUpper());
    EXPECT_NE(s.toEffect().id, fresh.id);
    EXPECT_EQ(s.toEffect(QStringLiteral("abc")).id, "abc");
    // An id that is passed in is kept even when it is empty; a new one is made when the argument
    // is left out.
    EXPECT_EQ(s.toEffect(QString()).id, "");
    EXPECT_EQ(fresh.type, EffectTypeName::titleStyle);
    EXPECT_TRUE(fresh.enabled);
    EXPECT_TRUE(fresh.keyframes.isEmpty());
    // One parameter is written for each field, including those still at their default.
    EXPECT_EQ(fresh.parameters.size(), 30);
    EXPECT_EQ(fresh.parameters.value(QStringLiteral("bold")), CodableValue(1.0));
    EXPECT_EQ(fresh.parameters.value(QStringLiteral("shadowEnabled")), CodableValue(0.0));
    EXPECT_EQ(fresh.parameters.value(QStringLiteral("fontName")), CodableValue(QStringLiteral("HelveticaNeue")));
}

TEST(TitleStyleCodec, WritingKeepsTheFirstIdAndDropsEveryOtherStyle)
{
    Effect grade;
    grade.id = QStringLiteral("g");
    grade.type = EffectTypeName::colorGrade;
    Clip clip =
        clipWith({TitleStyle().toEffect(QStringLiteral("one")), grade, TitleStyle().toEffect(QStringLiteral("two"))});
    TitleStyle edited;
    edited.colorHex = QStringLiteral("#FF0000");
    // Both styles are taken out and the edited one is appended under the id of the first. The list
    // "one", "g", "two" becomes "g", "one", so the style moves behind the grade.
    edited.writeTo(clip);
    const QList<Effect>& effects = clip.details().effects;
    ASSERT_EQ(effects.size(), 2);
    EXPECT_EQ(effects[0].id, "g");
    EXPECT_EQ(effects[1].id, "one");
    EXPECT_EQ(TitleStyle::fromClip(&clip), edited);
}

// Gives a value to each of the 30 fields. A field added to TitleStyle has to be added here as
// well, or the round trip would cover it only at its default.
TitleStyle randomStyle(QRandomGenerator& random)
{
    TitleStyle s;
    // generateDouble lies in [0, 1), so the result runs from -5000 up to just under 5000.
    const auto number = [&] { return (random.generateDouble() - 0.5) * 1e4; };
    const auto flag = [&] { return random.bounded(2) == 1; };
    // Hex digits of a random number go into colours, alignment and font name alike, so the round
    // trip also shows that neither store validates or normalises texts.
    const auto text = [&] { return QString::number(random.generate(), 16); };
    s.fontName = text();
    s.fontSize = number();
    s.bold = flag();
    s.italic = flag();
    s.underline = flag();
    s.colorHex = text();
    s.alignment = text();
    s.posX = number();
    s.posY = number();
    s.backgroundStyle = text();
    s.backgroundOpacity = number();
    s.animation = text();
    s.buildIn = text();
    s.buildOut = text();
    s.buildInDuration = number();
    s.buildOutDuration = number();
    s.strikethrough = flag();
    s.allCaps = flag();
    s.baselineShift = number();
    s.tracking = number();
    s.lineSpacing = number();
    s.shadowEnabled = flag();
    s.shadowColor = text();
    s.shadowOpacity = number();
    s.shadowBlur = number();
    s.shadowAngle = number();
    s.shadowDistance = number();
    s.outlineEnabled = flag();
    s.outlineColor = text();
    s.outlineWidth = number();
    return s;
}

TEST(TitleStyleCodec, RandomStylesRoundTripThroughTheEffectAndJson)
{
    // The fixed seed gives the same 200 styles on each run, so a failure can be repeated.
    QRandomGenerator random(80);
    for (int i = 0; i < 200; ++i) {
        const TitleStyle s = randomStyle(random);
        const Clip clip = clipWith({s.toEffect()});
        ASSERT_EQ(TitleStyle::fromClip(&clip), s);
        // Going through printed text also shows that doubles keep their exact value when written
        // and parsed.
        const auto text = QString::fromStdString(toJson(s).dump());
        const auto parsed = parseJson(text.toUtf8());
        ASSERT_TRUE(parsed);
        TitleStyle back;
        ASSERT_TRUE(fromJson(*parsed, back));
        EXPECT_EQ(back, s);
        // Equal values must have equal hashes, or lookups in QHash and QSet would miss them.
        EXPECT_EQ(qHash(back), qHash(s));
    }
}

TEST(TitleStyleCodec, JsonIsStrictAboutEveryMember)
{
    const Json full = toJson(TitleStyle());
    ASSERT_EQ(full.size(), 30u);
    EXPECT_TRUE(full.at("bold").is_boolean());
    TitleStyle out;
    EXPECT_TRUE(fromJson(full, out));
    Json missing = full;
    missing.erase("outlineWidth");
    EXPECT_FALSE(fromJson(missing, out));
    Json numericFlag = full;
    // The number 1, which would count as true in the effect's parameters, is refused for a JSON
    // boolean.
    numericFlag["bold"] = 1;
    EXPECT_FALSE(fromJson(numericFlag, out));
    Json wholeSize = full;
    // A whole number is still a number, so 48 without a decimal point is accepted for this member.
    wholeSize["fontSize"] = 48;
    ASSERT_TRUE(fromJson(wholeSize, out));
    EXPECT_EQ(out.fontSize, 48);
}

TEST(TitleStyleCodec, ColourTextsBothWays)
{
    const QColor c1a2b3c(0x1A, 0x2B, 0x3C);
    const QColor white(255, 255, 255);
    // Surrounding white space and leading # signs are dropped. Six hex digits are then read as
    // they are, and three are doubled, so F0A becomes FF00AA. Other lengths, eight digits
    // included, give white. The last two rows have six characters but start with a sign, which a
    // plain number parser would let through.
    const struct {
        const char* text;
        QColor colour;
    } reads[] = {
        {"#1A2B3C", c1a2b3c},
        {"1a2b3c", c1a2b3c},
        {" \n#1A2B3C\n ", c1a2b3c},
        {"##1A2B3C", c1a2b3c},
        {"#F0A", QColor(0xFF, 0x00, 0xAA)},
        {"#1A2B3C4D", white},
        {"#12345", white},
        {"#1A2G3C", white},
        {"", white},
        {"#", white},
        {"+12345", white},
        {"-00000", white},
    };
    for (const auto& r : reads)
        EXPECT_EQ(HexColor::colorFromHex(QString::fromLatin1(r.text)), r.colour) << r.text;

    EXPECT_EQ(HexColor::hexFromColor(QColor(255, 0, 0)), "#FF0000");
    // 0.5 × 255 is 127.5, which goes up to 128, or 80 in hex.
    EXPECT_EQ(HexColor::hexFromColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), "#808080");
    // Alpha is not written, so half-transparent black gives the same text as opaque black.
    EXPECT_EQ(HexColor::hexFromColor(QColor(0, 0, 0, 128)), "#000000");
    EXPECT_EQ(HexColor::hexFromColor(QColor::fromRgbF(1.5f, -0.5f, 0.2f, 1.0f)), "#FF0033")
        << "components outside 0…1 are held to 0…255";
    QRandomGenerator random(26);
    for (int i = 0; i < 100; ++i) {
        // The number is padded to six digits, so 255 gives #0000ff. arg writes lower-case hex and
        // hexFromColor upper case, hence the toUpper below.
        const QString text = QStringLiteral("#%1").arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0'));
        EXPECT_EQ(HexColor::hexFromColor(HexColor::colorFromHex(text)), text.toUpper());
    }
}

} // namespace
} // namespace oryn
