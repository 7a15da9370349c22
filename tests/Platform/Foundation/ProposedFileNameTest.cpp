// A save panel's proposed name is one file name, whatever text it was made from.

#include "Platform/Foundation/ProposedFileName.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(ProposedFileName, OutsideTextBecomesOneFileNameInThePanelsFolder)
{
    struct Case {
        QString base;
        QString extension;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Harbour Markers"), QStringLiteral("csv"), QStringLiteral("Harbour Markers.csv")},
        {QStringLiteral("../../../../tmp/x Markers"), QStringLiteral("csv"),
         QStringLiteral("-.-.-.-tmp-x Markers.csv")},
        {QStringLiteral("/root/.bashrc"), QStringLiteral("edl"), QStringLiteral("-root-.bashrc.edl")},
        {QStringLiteral("C:\\media\\a"), QStringLiteral("vtt"), QStringLiteral("C:-media-a.vtt")},
        {QStringLiteral("two\nlines\r\n"), QStringLiteral("srt"), QStringLiteral("two lines.srt")},
        {QString::fromUtf8("evil\u202Egpj.exe"), QStringLiteral("mp4"), QStringLiteral("evilgpj.exe.mp4")},
        {QString::fromUtf8("zero\u200Bwidth\u2066x\u2069"), QStringLiteral("ass"), QStringLiteral("zerowidthx.ass")},
        {QStringLiteral(".."), QStringLiteral("edl"), QStringLiteral("Untitled.edl")},
        {QStringLiteral("  "), QStringLiteral("edl"), QStringLiteral("Untitled.edl")},
        {QStringLiteral(".hidden"), QStringLiteral("csv"), QStringLiteral("hidden.csv")},
        {QStringLiteral("a...b.."), QStringLiteral("csv"), QStringLiteral("a.b.csv")},
        {QStringLiteral("tab\there"), QStringLiteral(".json"), QStringLiteral("tab here.json")},
        {QStringLiteral("Film"), QStringLiteral("m\n4a"), QStringLiteral("Film.m4a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        const QString name = ProposedFileName::withExtension(c.base, c.extension);
        EXPECT_EQ(name, c.expected);
        EXPECT_EQ(ProposedFileName::problem(name), std::nullopt);
        EXPECT_EQ(ProposedFileName::of(name), name) << "cleaning a proposal again changes nothing";
    }
}

TEST(ProposedFileName, AWholeNameKeepsItsExtensionAndFitsAFileSystemsLimit)
{
    EXPECT_EQ(ProposedFileName::of(QStringLiteral("../../../../tmp/x Markers.csv")),
              QStringLiteral("-.-.-.-tmp-x Markers.csv"));
    EXPECT_EQ(ProposedFileName::of(QStringLiteral("Film 1.5 final")), QStringLiteral("Film 1.5 final"));
    EXPECT_EQ(ProposedFileName::of(QString()), QStringLiteral("Untitled"));
    // Cut at a character's edge in bytes, the extension kept.
    const QString longName = QString(200, QChar(0x00E9)) + QStringLiteral(".mov");
    const QString fitted = ProposedFileName::of(longName);
    EXPECT_LE(fitted.toUtf8().size(), ProposedFileName::kMaxBytes);
    EXPECT_TRUE(fitted.endsWith(QStringLiteral(".mov")));
    EXPECT_EQ(ProposedFileName::problem(fitted), std::nullopt);
    const QString emoji = QString(100, u'a') + QString::fromUtf8("😀").repeated(60) + QStringLiteral(".png");
    const QString cut = ProposedFileName::of(emoji);
    EXPECT_LE(cut.toUtf8().size(), ProposedFileName::kMaxBytes);
    EXPECT_FALSE(cut.chopped(4).back().isHighSurrogate()) << "no half character is left";
}

TEST(ProposedFileName, EachFaultIsNamed)
{
    for (const QString& bad :
         {QString(), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("x..csv"), QStringLiteral(".x"),
          QStringLiteral("a\nb"), QString::fromUtf8("a\u202Eb"), QString(256, u'x')})
        EXPECT_NE(ProposedFileName::problem(bad), std::nullopt) << bad.toStdString();
}
