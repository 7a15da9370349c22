#include "Platform/Foundation/JsonFastReader.h"
#include "Platform/Foundation/Json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

/// The tree the library's own parser builds, or none when it refuses the text.
std::optional<Json> libraryTree(const std::string& text)
{
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::string kinds(const Json& j)
{
    std::string out = j.type_name();
    if (j.is_structured())
        for (const auto& element : j)
            out += "," + kinds(element);
    return out;
}

} // namespace

// The fast reader must build exactly the library's tree (values, number kinds,
// key order) or give up; it must never accept what the library refuses.
TEST(JsonFastReaderTest, BuildsTheLibrarysTreeOrGivesUp)
{
    const std::vector<std::string> documents{
        R"({"b":1,"a":-2,"c":3.5,"d":-0,"e":1e3,"f":0.0,"g":18446744073709551615,"h":-9223372036854775808})",
        R"({"z":1,"a":2,"z":3})", // duplicate key: first place, last value
        R"({"a":{"b":[1,2,{"c":null}]},"t":true,"f":false})",
        "\xEF\xBB\xBF {\"bom\" : [ ]}\n", // byte order mark, spacing
        R"(["\"\\\/\b\f\n\r\t", "\u00e9\u4e2d\ud83d\ude00", "\u0000"])",
        "[\"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80\"]",
        R"(  "top-level string"  )",
        "42",
        R"([1e999])", // overflow: left to the library, which refuses it
        R"([1e-400, 123456789012345678901234567890])",
        R"([-1e-400, 0.0001e-320, 1000e-330, 1e-99999999999999999999, -123456789012345678901234567890])",
        R"([1e999, 1e-400])",
        R"({"k20":1,"k19":2,"k18":3,"k17":4,"k16":5,"k15":6,"k14":7,"k13":8,"k12":9,"k11":10,"k10":11,)"
        R"("k9":12,"k8":13,"k7":14,"k6":15,"k5":16,"k4":17,"k3":18,"k2":19,"k1":20,"k15":21,"k0":22,"k20":23})",
        // Refused by both:
        "",
        "{",
        "[1,]",
        R"({"a" 1})",
        "[01]",
        "[1.]",
        "[-]",
        "[.5]",
        "[+1]",
        "tru",
        "[1] x",
        "[\"\x01\"]",
        "[\"\\x\"]",
        R"(["\ud800"])",
        R"(["\udc00"])",
        "[\"\xC0\xAF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"abc",
        "// comment\n1",
        "{\"a\":1,}",
    };
    for (const std::string& text : documents) {
        const auto expected = libraryTree(text);
        const auto fast = detail::readJsonFast(QByteArrayView(text.data(), qsizetype(text.size())));
        if (fast) {
            ASSERT_TRUE(expected.has_value()) << "accepted what the library refuses: " << text;
            EXPECT_EQ(*fast, *expected) << text;
            EXPECT_EQ(kinds(*fast), kinds(*expected)) << text;
            EXPECT_EQ(fast->dump(), expected->dump()) << text;
        }
        // Whichever road it takes, parseJson agrees with the library.
        const auto parsed = parseJson(QByteArrayView(text.data(), qsizetype(text.size())));
        EXPECT_EQ(parsed.has_value(), expected.has_value()) << text;
        if (parsed && expected) {
            EXPECT_EQ(kinds(*parsed), kinds(*expected)) << text;
        }
    }
    // The ordinary documents all take the fast road.
    for (const char* text : {R"({"a":[1,-2,3.25,"x",null,true]})", "[]", "{}"})
        EXPECT_TRUE(detail::readJsonFast(QByteArrayView(text)).has_value()) << text;
}

// An object's keys out of order are looked up through an index once there are
// many: a hundred thousand of them read in one look each (looking through them all
// each time took minutes), a repeated key keeping its first place.
TEST(JsonFastReaderTest, AnObjectOfManyKeysOutOfOrderKeepsTheLibrarysRules)
{
    constexpr int kKeys = 100'000;
    std::string text = "{";
    for (int i = kKeys; i > 0; --i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k" + std::to_string(kKeys / 2) + "\":-1}";
    const auto fast = detail::readJsonFast(QByteArrayView(text.data(), qsizetype(text.size())));
    ASSERT_TRUE(fast);
    ASSERT_EQ(fast->size(), std::size_t(kKeys));
    EXPECT_EQ(fast->begin().key(), "k" + std::to_string(kKeys));
    EXPECT_EQ(fast->at("k" + std::to_string(kKeys / 2)), -1);
    const auto& members = fast->get_ref<const Json::object_t&>();
    EXPECT_EQ(members.Json::object_t::Container::operator[](std::size_t(kKeys / 2)).first,
              "k" + std::to_string(kKeys / 2))
        << "the repeated key moved";
}

TEST(JsonFastReaderTest, ErrorsStillComeFromTheLibrary)
{
    const auto parsed = parseJson(QByteArrayView("{\"a\": [1, 2"));
    ASSERT_FALSE(parsed);
    EXPECT_TRUE(parsed.error().reason.startsWith(QStringLiteral("malformed JSON: ")))
        << parsed.error().reason.toStdString();
}
