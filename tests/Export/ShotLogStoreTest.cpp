/*
 * Checks how shot log rows are rendered as CSV, TSV, JSON and Markdown, and when the store emits
 * changed(). Rows come from entry(), are rendered to a string and then split into lines or parsed,
 * so no file is written.
 */
#include "Export/ShotLogStore.h"

#include "Platform/Foundation/Json.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

ShotLogEntry entry(QString name, QString notes)
{
    ShotLogEntry e;
    // Copied before name is moved from below. Index is 1 for every entry, so a second row starts
    // with 1 too.
    e.id = name;
    e.index = 1;
    e.name = std::move(name);
    e.tcIn = QStringLiteral("00:00:00:00");
    e.tcOut = QStringLiteral("00:00:02:00");
    e.duration = QStringLiteral("00:00:02:00");
    e.track = QStringLiteral("V1");
    e.clipType = QStringLiteral("video");
    e.notes = std::move(notes);
    e.rating = 3;
    return e;
}

TEST(ShotLogStore, SpreadsheetCellsNeverStartAFormula)
{
    const QList<ShotLogEntry> rows{entry(QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("+1, \"two\"")),
                                   entry(QStringLiteral("@SUM(A1)"), QStringLiteral("-3\tx"))};
    const QString csv = ShotLogStore::render(rows, ShotLogFormat::csv, true);
    EXPECT_EQ(
        csv.split(QLatin1Char('\n'))[1].toStdString(),
        "1,\"'=HYPERLINK(\"\"http://x\"\")\",00:00:00:00,00:00:02:00,00:00:02:00,V1,video,3,\"'+1, \"\"two\"\"\"");
    const QStringList tsv = ShotLogStore::render(rows, ShotLogFormat::tsv, true).split(QLatin1Char('\n'));
    EXPECT_TRUE(tsv[2].startsWith(QStringLiteral("1\t'@SUM(A1)\t")));
    EXPECT_TRUE(tsv[2].endsWith(QStringLiteral("\t'-3 x")));
    // Nine columns take eight tabs. The tab inside the notes became a space; kept, it would make a
    // ninth.
    EXPECT_EQ(tsv[2].count(QLatin1Char('\t')), 8);
    // Without notes there is no notes column.
    EXPECT_FALSE(ShotLogStore::render(rows, ShotLogFormat::csv, false).contains(QStringLiteral("two")));
}

TEST(ShotLogStore, JsonAndMarkdownKeepEachRowWhole)
{
    const QList<ShotLogEntry> rows{entry(QStringLiteral("a|b\nc"), QStringLiteral("n"))};
    const auto json = parseJson(ShotLogStore::render(rows, ShotLogFormat::json, true).toUtf8());
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)[0]["name"], "a|b\nc");
    const QStringList md = ShotLogStore::render(rows, ShotLogFormat::markdown, true).split(QLatin1Char('\n'));
    // A bare pipe or line break would split the table row, so one is escaped and the other becomes
    // a space.
    EXPECT_EQ(md[2].toStdString(), "| 1 | a\\|b c | 00:00:00:00 | 00:00:02:00 | 00:00:02:00 | V1 | video | 3 | n |");
}

TEST(ShotLogStore, PublishesOnlyChanges)
{
    ShotLogStore store;
    QSignalSpy spy(&store, &ShotLogStore::changed);
    // Setting the value already held must not signal.
    store.setSelectedFormat(store.selectedFormat());
    store.setExportError(std::nullopt);
    EXPECT_EQ(spy.count(), 0);
    store.setSelectedFormat(ShotLogFormat::markdown);
    store.setExportError(QStringLiteral("Disk full"));
    EXPECT_EQ(spy.count(), 2);
    // Raw names match by exact case.
    EXPECT_EQ(enumFromRaw<ShotLogFormat>(std::string_view("TSV")), ShotLogFormat::tsv);
    EXPECT_EQ(enumFromRaw<ShotLogFormat>(std::string_view("tsv")), std::nullopt);
}

} // namespace
} // namespace oryn
