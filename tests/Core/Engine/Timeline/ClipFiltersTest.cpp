/*
 * Checks the filters that choose clips from a list by length, type, asset, rating, id or role, and
 * the one that finds the clips a cut at a given frame would split. One mixed list serves most
 * filters, so each expected answer also shows what a filter leaves out. Results are compared as
 * ids in order, which fixes the order of the output as well as its content.
 */
#include "Core/Engine/Timeline/ClipFilters.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

Clip clip(const char* id, NLEClipType type, qint64 start, qint64 duration)
{
    Clip c;
    c.id = QString::fromLatin1(id);
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    return c;
}

QStringList ids(const QList<Clip>& clips)
{
    QStringList out;
    for (const Clip& c : clips)
        out.append(c.id);
    return out;
}

TEST(ClipFiltersTest, EveryFilterKeepsThePassingClipsInOrder)
{
    const auto V = NLEClipType::video;
    const auto A = NLEClipType::audio;
    const auto G = NLEClipType::gap;
    QList<Clip> clips = {clip("v900", V, 0, 900),
                         clip("v901", V, 900, 901),
                         clip("gap", G, 1801, 5000),
                         clip("a", A, 6801, 10),
                         clip("t0", NLEClipType::title, 6811, 0),
                         clip("neg", V, 7000, -3),
                         clip("one", V, 7100, 1)};
    clips[0].assetId = QString(); // an empty id still counts as an asset
    clips[2].assetId = QStringLiteral("g");
    clips[3].assetId = QStringLiteral("x");
    clips[1].editDetails().rating = 4;
    clips[3].editDetails().rating = 2;
    clips[4].editDetails().rating = 5;
    clips[5].editDetails().rating = 1;

    // The limit is the product of the two numbers and is strict: 30 × 30 = 900 leaves out the clip
    // of exactly 900 frames, while 30 × 29.97 = 899.1 lets it in. The gap of 5000 frames never
    // counts as long.
    EXPECT_EQ(ids(ClipFilters::longClips(clips, 30, 30)), QStringList{"v901"});
    EXPECT_EQ(ids(ClipFilters::longClips(clips, 30, 29.97)), (QStringList{"v900", "v901"}));
    EXPECT_EQ(ids(ClipFilters::mediaClips(clips)), (QStringList{"v900", "a"}));
    EXPECT_EQ(ids(ClipFilters::videoMediaClips(clips)), QStringList{"v900"});
    EXPECT_EQ(ids(ClipFilters::nonEmptyClips(clips)), (QStringList{"v900", "v901", "a", "one"}));
    // The list holds v900 twice here, and both copies have to go.
    EXPECT_EQ(ids(ClipFilters::otherClips(clips + QList<Clip>{clips[0]}, QStringLiteral("v900"))),
              (QStringList{"v901", "gap", "a", "t0", "neg", "one"}));
    EXPECT_EQ(ids(ClipFilters::otherClips(clips, QStringLiteral("nobody"))).size(), clips.size());
    // Clips that were given no rating come out as rejected along with the one rated 1; a rating of
    // 2 is enough to stay out.
    EXPECT_EQ(ids(ClipFilters::rejectedClips(clips)), (QStringList{"v900", "gap", "neg", "one"}));
    EXPECT_EQ(ids(ClipFilters::ratedClips(clips, 4)), (QStringList{"v901", "t0"}));
    EXPECT_EQ(ClipFilters::ratedClips(clips, 0).size(), clips.size());
    for (auto filter : {ClipFilters::mediaClips, ClipFilters::videoMediaClips, ClipFilters::nonEmptyClips,
                        ClipFilters::rejectedClips})
        EXPECT_TRUE(filter({}).isEmpty());
}

TEST(ClipFiltersTest, AClipIsCutOnlyStrictlyInsideIt)
{
    const QList<Clip> clips = {
        clip("c", NLEClipType::video, 100, 50), clip("gap", NLEClipType::gap, 100, 50),
        clip("one", NLEClipType::video, 120, 1),
        clip("far", NLEClipType::video, std::numeric_limits<qint64>::max() - 10, std::numeric_limits<qint64>::max())};
    // The clip c covers 100 up to 150, so 101 and 149 split it, but a cut at either edge does not.
    // The clip of one frame at 120 has no inside to cut, and the gap is passed over.
    struct Case {
        qint64 frame;
        QStringList expected;
    } cases[] = {
        {100, {}},
        {101, {"c"}},
        {149, {"c"}},
        {150, {}},
        {120, {"c"}},
        {std::numeric_limits<qint64>::max() - 10, {}},
        {std::numeric_limits<qint64>::max(), {"far"}}, // its end lies beyond what a frame number can hold
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(ClipFilters::straddlingClips(clips, c.frame)), c.expected) << c.frame;
}

TEST(ClipFiltersTest, RolesMatchLowerCasedKeywordsAsSubstrings)
{
    Clip c;
    struct Case {
        std::optional<QString> role;
        QStringList keywords;
        bool matches;
    } cases[] = {
        {std::nullopt, {"dialogue"}, false},
        {QStringLiteral("Dialogue"), {"dialogue"}, true},
        {QStringLiteral("b-roll-wide"), {"music", "roll"}, true},
        {QStringLiteral("Dialogue"), {"Dialogue"}, false},
        {QStringLiteral("music"), {}, false},
        {QStringLiteral("music"), {""}, false},
    };
    // Only the role is lower-cased, so callers must pass keywords already in lower case:
    // "Dialogue" as a keyword does not even match the role "Dialogue".
    for (const Case& k : cases) {
        c.editDetails().semanticRole = k.role;
        EXPECT_EQ(ClipFilters::clipMatchesRoleKeywords(c, k.keywords), k.matches) << k.role.value_or("-").toStdString();
    }
}

} // namespace
} // namespace oryn
