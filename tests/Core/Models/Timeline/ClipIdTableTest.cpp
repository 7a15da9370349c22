/*
 * Runs the same inserts through ClipIdTable and a QHash and compares insert's result, size, find,
 * contains and forEach. A second test looks up an id in a default-built table.
 */
#include "Core/Models/Timeline/ClipIdTable.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>

using namespace oryn;

// The table agrees with a QHash that keeps the first value of an id, across
// growth from an empty table and with ids that differ in one character only.
TEST(ClipIdTableTest, FindsWhatItHoldsKeepsTheFirstValueAndGrows)
{
    QList<QString> ids;
    for (int i = 0; i < 5000; ++i)
        ids.append(QStringLiteral("clip-%1").arg(i % 3000)); // ids 0..1999 repeat once
    // The 5000 entries hold 3000 different ids, so the second argument is more than the table ends
    // up holding.
    for (const qsizetype expected : {qsizetype(0), qsizetype(5000)}) {
        ClipIdTable<qint64> table(expected);
        QHash<QString, qint64> reference;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            // This must run before the reference takes the id, or a first insert would look like a
            // repeat. For clip-0, index 0 is accepted and index 3000 refused.
            EXPECT_EQ(table.insert(ids.at(i), i), !reference.contains(ids.at(i)));
            if (!reference.contains(ids.at(i)))
                reference.insert(ids.at(i), i);
        }
        EXPECT_EQ(table.size(), reference.size());
        for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
            const qint64* found = table.find(it.key());
            ASSERT_NE(found, nullptr) << qPrintable(it.key());
            EXPECT_EQ(*found, it.value());
        }
        const QString absent[] = {QStringLiteral("clip-3000"), QStringLiteral("clip-"), QString(), QStringLiteral("x")};
        for (const QString& id : absent)
            EXPECT_FALSE(table.contains(id)) << qPrintable(id);
        qsizetype visited = 0;
        table.forEach([&](QStringView id, qint64 value) {
            // Stored values are indexes from 0 up, so -1 can only mean an id the reference lacks.
            EXPECT_EQ(reference.value(id.toString(), -1), value);
            ++visited;
        });
        EXPECT_EQ(visited, reference.size());
    }
}

TEST(ClipIdTableTest, AnEmptyTableFindsNothing)
{
    const ClipIdTable<int> table;
    EXPECT_TRUE(table.isEmpty());
    EXPECT_FALSE(table.contains(QStringLiteral("a")));
}
