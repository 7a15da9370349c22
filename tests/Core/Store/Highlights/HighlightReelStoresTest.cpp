/*
 * Checks that the two highlight stores emit changed for a real difference in their state and that
 * their enum names keep the expected text. State is edited in a callback passed to update, which
 * compares the outcome rather than trusting that a call means a change.
 */
#include "Core/Store/Highlights/HighlightReelMakerStore.h"
#include "Core/Store/Highlights/HighlightReelStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(HighlightReel, StoresAnnounceOnlyRealChangesAndOfferTheirTransition)
{
    HighlightReelStore reel;
    // The default transition has to be one of the styles on offer; otherwise a picker would open
    // with no entry selected.
    EXPECT_TRUE(HighlightReelStore::transitionStyles().contains(reel.state().transitionStyle));
    QSignalSpy changed(&reel, &HighlightReelStore::changed);
    // Runs the callback but leaves the state equal, so listeners must not be told.
    reel.update([](auto& s) { s.minimumScore = s.minimumScore; });
    EXPECT_EQ(changed.count(), 0);
    reel.update([](auto& s) {
        s.moments.append({QStringLiteral("m1"), QStringLiteral("00:00:01:00"), 1.0, HighlightMetric::loudness, 0.9, 2.0,
                          true, QString()});
    });
    EXPECT_EQ(changed.count(), 1);

    HighlightReelMakerStore maker;
    QSignalSpy makerChanged(&maker, &HighlightReelMakerStore::changed);
    maker.update([](auto& s) { s.style = HighlightStyle::documentary; });
    EXPECT_EQ(makerChanged.count(), 1);
    // Raw values are not uniform: styles are capitalised here while metrics are in camel case, so
    // one can't be derived from the enumerator by a single rule.
    EXPECT_EQ(rawValue(maker.state().style), QStringLiteral("Documentary"));
    EXPECT_EQ(rawValue(HighlightMetric::faceExpression), QStringLiteral("faceExpression"));
    EXPECT_EQ(EnumTraits<HighlightStyle>::cases.size(), 6u);
}

} // namespace
} // namespace oryn
