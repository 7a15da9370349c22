#include "AI/Learning/ChannelLearnerSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace oryn;

namespace {

/// A record that counts how often it is moved or copied into place.
struct Counted {
    qint64 startFrame = 0;
    int tag = 0;
    static inline qsizetype placed = 0;

    Counted(qint64 start, int t)
        : startFrame(start)
        , tag(t)
    {
    }
    Counted(const Counted& o)
        : startFrame(o.startFrame)
        , tag(o.tag)
    {
        ++placed;
    }
    Counted(Counted&& o) noexcept
        : startFrame(o.startFrame)
        , tag(o.tag)
    {
        ++placed;
    }
    Counted& operator=(const Counted& o)
    {
        startFrame = o.startFrame;
        tag = o.tag;
        ++placed;
        return *this;
    }
    Counted& operator=(Counted&& o) noexcept
    {
        startFrame = o.startFrame;
        tag = o.tag;
        ++placed;
        return *this;
    }
};

QList<Counted> startsOf(const QList<qint64>& starts)
{
    QList<Counted> list;
    for (qsizetype i = 0; i < starts.size(); ++i)
        list.append(Counted(starts.at(i), int(i)));
    return list;
}

// The analyses order shots and tension scores by start before reading them. A list
// already in that order (as an analysis writes it) is left in place: no record is
// moved, at any length, where a sort moves each of them about log n times. Any
// other list gets the stable sort's order, equal starts keeping theirs.
TEST(ChannelLearnerOrder, AListAlreadyInStartOrderIsNotMovedAndAnyOtherIsSortedStably)
{
    for (const qsizetype size : {qsizetype(2), qsizetype(1'000), qsizetype(20'000)}) {
        QList<qint64> starts;
        for (qsizetype i = 0; i < size; ++i)
            starts.append(i / 2 * 30); // pairs with one start: still in order
        QList<Counted> list = startsOf(starts);
        Counted::placed = 0;
        ChannelLearnerSupport::sortByStart(list);
        EXPECT_EQ(Counted::placed, 0) << size << " records in order";
        for (qsizetype i = 0; i < size; ++i)
            EXPECT_EQ(list.at(i).tag, i);
    }
    const QList<qint64> shuffled{40, 10, 40, 0, 10, 30, 0};
    QList<Counted> list = startsOf(shuffled);
    QList<Counted> expected = list;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Counted& a, const Counted& b) { return a.startFrame < b.startFrame; });
    ChannelLearnerSupport::sortByStart(list);
    ASSERT_EQ(list.size(), expected.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list.at(i).startFrame, expected.at(i).startFrame) << i;
        EXPECT_EQ(list.at(i).tag, expected.at(i).tag) << i;
    }
}

} // namespace
