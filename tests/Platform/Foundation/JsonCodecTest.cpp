/*
 * Turns values into JSON text and back, and pins down the exact bytes, the inputs that are refused
 * and the paths that errors name. Sample and Tint serve as the record and the enum: toJson and
 * fromJson handle the fields, EnumTraits gives the enum its texts, and encodeValue and decodeValue
 * go all the way to bytes and back. Failures come back as results with a message, so the tests
 * look at has_value, path and message.
 */
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

enum class Tint { warm, cool, frameBlend };
} // namespace

// A specialization has to sit in oryn with the primary template, not in the unnamed namespace, so
// that namespace is closed and reopened around it. It also has to come before the first use that
// needs it.
template <>
struct EnumTraits<Tint> {
    // These texts are what is written, and reading matches their case: frameBlend becomes
    // "frame_blend", and "Cool" is refused.
    static constexpr std::array<EnumCase<Tint>, 3> cases{{
        {Tint::warm, "warm"},
        {Tint::cool, "cool"},
        {Tint::frameBlend, "frame_blend"},
    }};
};

namespace {

struct Sample {
    QString name;
    qint64 frames = 0;
    double gain = 0;
    // Left out of the object when empty; missing and null both read as empty.
    std::optional<QString> note;
    Tint tint = Tint::warm;
    QList<qint64> marks;
    bool operator==(const Sample&) const = default;
};

Json toJson(const Sample& s)
{
    return JsonObjectWriter()
        .put("name", s.name)
        .put("frames", s.frames)
        .put("gain", s.gain)
        .put("note", s.note)
        .put("tint", s.tint)
        .put("marks", s.marks)
        .take();
}

JsonStatus fromJson(const Json& j, Sample& s)
{
    // The calls chain without a check in between; the reader keeps the failure, and status() hands
    // it over at the end.
    JsonObjectReader r(j);
    r.required("name", s.name).required("frames", s.frames).required("gain", s.gain).optional("note", s.note);
    r.required("tint", s.tint).required("marks", s.marks);
    return r.status();
}

// On failure the test is marked failed and an empty array returned, so callers can compare without
// touching the error.
QByteArray encoded(const Json& j, JsonStyle style = JsonStyle::compact())
{
    auto bytes = encodeJson(j, style);
    EXPECT_TRUE(bytes.has_value()) << (bytes ? "" : bytes.error().message().toStdString());
    return bytes.value_or(QByteArray());
}

TEST(JsonCodec, EncodingTable)
{
    struct Case {
        const char* what;
        Json value;
        JsonStyle style;
        QByteArray expected;
    };
    Json ordered = Json::object();
    ordered["b"] = 1;
    ordered["a"] = 2;
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so it shows
    // that integers skip floating point.
    const Case cases[] = {
        {"integers stay integers", Json(qint64(9007199254740993)), JsonStyle::compact(), "9007199254740993"},
        {"whole double without fraction", Json(1.0), JsonStyle::compact(), "1"},
        {"fraction kept", Json(2.5), JsonStyle::compact(), "2.5"},
        {"shortest round trip", Json(0.1), JsonStyle::compact(), "0.1"},
        {"slash escaped by default", Json("a/b"), JsonStyle::compact(), "\"a\\/b\""},
        {"slash kept when asked", Json("a/b"), JsonStyle{false, false, false}, "\"a/b\""},
        {"control characters escaped", Json(std::string("x\n\x01")), JsonStyle::compact(), "\"x\\n\\u0001\""},
        {"key order as written", ordered, JsonStyle::compact(), "{\"b\":1,\"a\":2}"},
        {"keys sorted when asked", ordered, JsonStyle{false, true, true}, "{\"a\":2,\"b\":1}"},
        {"pretty and sorted", ordered, JsonStyle::prettySorted(), "{\n  \"a\" : 2,\n  \"b\" : 1\n}"},
        {"empty containers", Json::parse(R"({"a":[],"b":{}})"), JsonStyle::compact(), "{\"a\":[],\"b\":{}}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(c.value, c.style), c.expected) << c.what;
}

TEST(JsonCodec, NonFiniteNumbersFailEncodingWithThePath)
{
    for (const double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        Json j = Json::object();
        // Indexing creates the inner object; the two keys joined by a dot make the expected path.
        // JSON has no text for NaN or infinity.
        j["clip"]["opacity"] = bad;
        const auto result = encodeJson(j);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().path, QStringLiteral("clip.opacity"));
    }
}

TEST(JsonCodec, RecordRoundTripOmitsAbsentOptionals)
{
    const Sample s{QStringLiteral("Intro/A"), 9007199254740993, 0.25, std::nullopt, Tint::frameBlend, {1, 2, 3}};
    const auto bytes = encodeValue(s);
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(bytes->contains("note"));
    EXPECT_TRUE(bytes->contains("\"frame_blend\""));
    const auto back = decodeValue<Sample>(*bytes);
    ASSERT_TRUE(back) << back.error().message().toStdString();
    EXPECT_EQ(*back, s);
}

TEST(JsonCodec, DecodingTable)
{
    struct Case {
        const char* text;
        bool ok;
        const char* errorPath; // where a failure is reported
    };
    // An empty path means the root, so [1,2] fails as a whole and not at "name"; list indexes
    // count from 0. frames takes 3.0 because it is whole, but not 3.5, nor 9223372036854775808,
    // which is 2^63 and one past the largest qint64. A null counts as absent: fine for note, a
    // failure for name.
    const Case cases[] = {
        {R"({"name":"a","frames":3,"gain":1,"tint":"cool","marks":[]})", true, ""},
        {R"({"name":"a","frames":3,"gain":1,"tint":"cool","marks":[],"note":null})", true, ""},
        {R"({"name":"a","frames":3,"gain":1,"tint":"cool","marks":[],"extra":{"x":1}})", true, ""},
        {R"({"name":"a","frames":3.0,"gain":1,"tint":"cool","marks":[]})", true, ""},
        {R"({"frames":3,"gain":1,"tint":"cool","marks":[]})", false, "name"},
        {R"({"name":null,"frames":3,"gain":1,"tint":"cool","marks":[]})", false, "name"},
        {R"({"name":"a","frames":"3","gain":1,"tint":"cool","marks":[]})", false, "frames"},
        {R"({"name":"a","frames":3.5,"gain":1,"tint":"cool","marks":[]})", false, "frames"},
        {R"({"name":"a","frames":9223372036854775808,"gain":1,"tint":"cool","marks":[]})", false, "frames"},
        {R"({"name":"a","frames":1e300,"gain":1,"tint":"cool","marks":[]})", false, "frames"},
        {R"({"name":"a","frames":3,"gain":true,"tint":"cool","marks":[]})", false, "gain"},
        {R"({"name":"a","frames":3,"gain":1,"tint":"Cool","marks":[]})", false, "tint"},
        {R"({"name":"a","frames":3,"gain":1,"tint":"cool","marks":[1,"2"]})", false, "marks[1]"},
        {R"({"name":"a","frames":3,"gain":1,"tint":"cool","marks":[],"note":5})", false, "note"},
        {R"([1,2])", false, ""},
    };
    for (const auto& c : cases) {
        const auto result = decodeValue<Sample>(QByteArray(c.text));
        EXPECT_EQ(result.has_value(), c.ok) << c.text;
        if (!result) {
            EXPECT_EQ(result.error().path, QString::fromUtf8(c.errorPath))
                << c.text << " -> " << result.error().message().toStdString();
        }
    }
}

TEST(JsonCodec, MalformedAndHostileTextFailsWithAMessage)
{
    // 1e400 is beyond the range of a double, and the byte FF can never occur in UTF-8.
    const QByteArray inputs[] = {
        "",         "{",
        "{\"a\":}", "[1,]",
        "nan",      "{\"a\":1e400}",
        "\"\xff\"", QByteArray(100000, '['), // deep nesting is refused before it can exhaust the stack
    };
    for (const auto& text : inputs) {
        const auto result = parseJson(text);
        ASSERT_FALSE(result.has_value()) << text.left(20).toStdString();
        EXPECT_FALSE(result.error().message().isEmpty());
    }
}

// Well-formed text is read up to the nesting limit and refused past it, with
// the limit named, whichever of the two readers meets it.
TEST(JsonCodec, NestingIsReadUpToTheLimitAndRefusedPastIt)
{
    // nested(2, "1") gives [[1]]. The outer QByteArray fixes the return type even where + yields a
    // string builder proxy.
    const auto nested = [](int depth, const char* inner) {
        return QByteArray(QByteArray(depth, '[') + inner + QByteArray(depth, ']'));
    };
    const struct {
        int depth;
        const char* inner;
        bool ok;
    } cases[] = {
        {kMaxJsonDepth, "1", true},
        {kMaxJsonDepth + 1, "1", false},
        {kMaxJsonDepth, "01", false}, // malformed: the library's reader has the last word
        {kMaxJsonDepth + 1, "01", false},
    };
    for (const auto& c : cases) {
        const auto result = parseJson(nested(c.depth, c.inner));
        EXPECT_EQ(result.has_value(), c.ok) << c.depth << " " << c.inner;
        // Text at the limit that fails does so for its leading zero, so only deeper text has to
        // name the limit, even when it is malformed as well.
        if (!result && c.depth > kMaxJsonDepth) {
            EXPECT_TRUE(result.error().message().contains(QString::number(kMaxJsonDepth)))
                << result.error().message().toStdString();
        }
    }
}

TEST(JsonCodec, WholeNumbersReadAsIntegersAndEveryNumberAsDouble)
{
    qint64 i = 0;
    // The oryn:: is needed: ordinary lookup of the bare name would stop at the fromJson for
    // Sample, which hides the overloads for plain types.
    EXPECT_TRUE(oryn::fromJson(Json::parse("2.0"), i));
    EXPECT_EQ(i, 2);
    double d = 0;
    EXPECT_TRUE(oryn::fromJson(Json::parse("7"), d));
    EXPECT_EQ(d, 7.0);
    int small = 0;
    // The number is 2^32, too large for a 32-bit int; keeping only its low bits would give 0
    // unnoticed.
    EXPECT_FALSE(oryn::fromJson(Json::parse("4294967296"), small));
    float f = 0;
    EXPECT_FALSE(oryn::fromJson(Json::parse("1e300"), f));
}

TEST(JsonCodec, ReaderHelpersFallBackAsNamed)
{
    const Json j = Json::parse(R"({"a":"text","n":null})");
    JsonObjectReader r(j);
    qint64 value = 5;
    // The text is no number, so value becomes the fallback 42 and does not keep its earlier 5.
    EXPECT_FALSE(r.tolerant("a", value, 42));
    EXPECT_EQ(value, 42);
    QString s;
    r.orDefault("missing", s, QStringLiteral("fallback"));
    EXPECT_EQ(s, QStringLiteral("fallback"));
    r.orDefault("n", s, QStringLiteral("null too"));
    EXPECT_EQ(s, QStringLiteral("null too"));
    // None of the fallbacks above is recorded as an error.
    EXPECT_TRUE(r.ok());
}

} // namespace
} // namespace oryn
