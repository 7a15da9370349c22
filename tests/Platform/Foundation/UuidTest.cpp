/*
 * Checks that new identifiers come out in one fixed upper-case form and that parsing takes nothing
 * looser than the hyphenated layout.
 */
#include "Platform/Foundation/Uuid.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(Uuid, NewIdentifiersAreCanonicalUpperCaseAndDistinct)
{
    static const QRegularExpression canonical(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = newUuidString();
    EXPECT_TRUE(canonical.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, newUuidString());
    // Parsing and formatting again must give the very same text.
    EXPECT_EQ(uuidString(*parseUuid(a)), a);
}

TEST(Uuid, ParsingIsStrict)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // Letter case is free, but braces and spaces are not. The entry with its first hyphen moved to
    // the end still has 36 characters, so checking the length alone would let it through.
    const Case cases[] = {
        {"6F9619FF-8B86-D011-B42D-00C04FC964FF", true},
        {"6f9619ff-8b86-d011-b42d-00c04fc964ff", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"{6F9619FF-8B86-D011-B42D-00C04FC964FF}", false},
        {" 6F9619FF-8B86-D011-B42D-00C04FC964FF", false},
        {"6F9619FF8B86-D011-B42D-00C04FC964FF-", false},
        {"6F9619FF-8B86-D011-B42D-00C04FC964FG", false},
        {"6F9619FF-8B86-D011-B42D-00C04FC964F", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseUuid(QString::fromUtf8(c.text)).has_value(), c.ok) << c.text;
}

} // namespace
} // namespace oryn
