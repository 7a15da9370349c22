#include "Core/Models/CodableValue.h"

#include "ModelTestSupport.h"

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using Kind = CodableValue::Kind;
using test::decodeText;
using test::errorText;

CodableValue obj(std::initializer_list<std::pair<const char*, CodableValue>> members)
{
    CodableValue::Object object;
    for (const auto& [key, value] : members)
        object.insert(QString::fromUtf8(key), value);
    return object;
}

TEST(CodableValue, ReadingPicksTheCaseInTheFixedOrder)
{
    struct Case {
        const char* json;
        CodableValue expected;
    };
    const Case cases[] = {
        {"null", CodableValue()},
        {"true", CodableValue(true)},
        {"false", CodableValue(false)},
        {"3", CodableValue(3)},
        {"-7", CodableValue(-7)},
        // A whole number is an integer whatever form it was written in.
        {"3.0", CodableValue(3)},
        {"1e3", CodableValue(1000)},
        {"-0", CodableValue(0)},
        {"3.5", CodableValue(3.5)},
        {"9223372036854775807", CodableValue(std::numeric_limits<qint64>::max())},
        {"-9223372036854775808", CodableValue(std::numeric_limits<qint64>::min())},
        // Beyond the 64-bit range a number is a double.
        {"9223372036854775808", CodableValue(9223372036854775808.0)},
        {"18446744073709551616", CodableValue(18446744073709551616.0)},
        {"-1e19", CodableValue(-1e19)},
        {"\"3\"", CodableValue(QStringLiteral("3"))},
        {"\"true\"", CodableValue(QStringLiteral("true"))},
        {"\"\"", CodableValue(QString())},
        {"[]", CodableValue(CodableValue::Array{})},
        {"{}", CodableValue(CodableValue::Object{})},
        {"{\"a\":[1,2.5,null]}", obj({{"a", CodableValue::Array{CodableValue(1), CodableValue(2.5), CodableValue()}}})},
        {"[[true],{\"k\":\"v\"}]",
         CodableValue::Array{CodableValue::Array{CodableValue(true)}, obj({{"k", CodableValue(QStringLiteral("v"))}})}},
    };
    for (const auto& c : cases) {
        const auto value = decodeText<CodableValue>(c.json);
        ASSERT_TRUE(value) << c.json << ": " << errorText(value.error());
        EXPECT_EQ(*value, c.expected) << c.json;
        EXPECT_EQ(value->kind(), c.expected.kind()) << c.json;
    }
}

TEST(CodableValue, WritesBareAndReadsBackByTheTextAlone)
{
    struct Case {
        CodableValue value;
        QByteArray text;
        CodableValue readBack;
    };
    const Case cases[] = {
        {CodableValue(3), "3", CodableValue(3)},
        {CodableValue(2.5), "2.5", CodableValue(2.5)},
        // No tag is written, so a whole-valued double comes back as an integer.
        {CodableValue(1.0), "1", CodableValue(1)},
        {CodableValue(true), "true", CodableValue(true)},
        {CodableValue(QStringLiteral("a/b")), "\"a/b\"", CodableValue(QStringLiteral("a/b"))},
        {CodableValue(), "null", CodableValue()},
        {obj({{"b", CodableValue(2)}, {"a", CodableValue::Array{CodableValue(), CodableValue(0.25)}}}),
         "{\"a\":[null,0.25],\"b\":2}",
         obj({{"a", CodableValue::Array{CodableValue(), CodableValue(0.25)}}, {"b", CodableValue(2)}})},
    };
    for (const auto& c : cases) {
        const auto text = encodeJson(toJson(c.value), JsonStyle{false, true, false});
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.text);
        const auto back = decodeValue<CodableValue>(*text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.readBack) << c.text.toStdString();
    }
}

TEST(CodableValue, NonFiniteDoubleFailsToEncodeWithAMessage)
{
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        const auto text = encodeValue(CodableValue(CodableValue::Array{CodableValue(bad)}));
        ASSERT_FALSE(text);
        EXPECT_FALSE(text.error().message().isEmpty());
    }
}

TEST(CodableValue, EqualityAndHashing)
{
    struct Case {
        const char* what;
        CodableValue a;
        CodableValue b;
        bool equal;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"int 1 is not double 1.0", CodableValue(1), CodableValue(1.0), false},
        {"zero and negative zero", CodableValue(0.0), CodableValue(-0.0), true},
        {"NaN is not itself", CodableValue(nan), CodableValue(nan), false},
        {"bool is not int", CodableValue(true), CodableValue(1), false},
        {"null is not empty string", CodableValue(), CodableValue(QString()), false},
        {"empty array is not empty object", CodableValue(CodableValue::Array{}), CodableValue(CodableValue::Object{}),
         false},
        {"array order matters", CodableValue::Array{CodableValue(1), CodableValue(2)},
         CodableValue::Array{CodableValue(2), CodableValue(1)}, false},
        {"objects by keys and values", obj({{"a", CodableValue(1)}, {"b", CodableValue(-0.0)}}),
         obj({{"b", CodableValue(0.0)}, {"a", CodableValue(1)}}), true},
        {"object values differ by case", obj({{"a", CodableValue(1)}}), obj({{"a", CodableValue(1.0)}}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        if (c.equal) {
            EXPECT_EQ(qHash(c.a), qHash(c.b)) << c.what;
        }
    }
    // The case index is part of the hash: the same bits in another case hash apart.
    EXPECT_NE(qHash(CodableValue(1)), qHash(CodableValue(true)));
    EXPECT_NE(qHash(CodableValue()), qHash(CodableValue(QString())));
}

TEST(CodableValue, ConstructionPicksTheIntendedCase)
{
    EXPECT_EQ(CodableValue(qint64(5)).kind(), Kind::int_);
    EXPECT_EQ(CodableValue(5).kind(), Kind::int_);
    EXPECT_EQ(CodableValue(5.0).kind(), Kind::double_);
    EXPECT_EQ(CodableValue(false).kind(), Kind::bool_);
    EXPECT_EQ(CodableValue(nullptr).kind(), Kind::null);
    EXPECT_EQ(CodableValue().kind(), Kind::null);
    EXPECT_EQ(*CodableValue(QStringLiteral("x")).asString(), QStringLiteral("x"));
    EXPECT_EQ(CodableValue(5).asDouble(), nullptr);
}

} // namespace
} // namespace oryn
