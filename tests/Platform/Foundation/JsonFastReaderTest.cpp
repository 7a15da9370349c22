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

TEST(JsonFastReaderTest, ErrorsStillComeFromTheLibrary)
{
    const auto parsed = parseJson(QByteArrayView("{\"a\": [1, 2"));
    ASSERT_FALSE(parsed);
    EXPECT_TRUE(parsed.error().reason.startsWith(QStringLiteral("malformed JSON: ")))
        << parsed.error().reason.toStdString();
}
