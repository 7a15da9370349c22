// Cues that show at once are stacked as players stack them: the earlier keeps its
// place, a later one stands above it (below it when they hang from the top), and
// no two share ink.
#include "Platform/Media/SubtitleRenderer.h"

#include "support/TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace oryn::stacked_test {
namespace {

const QSize kFullHd(1920, 1080);

struct Ink {
    QRect bounds;
    qint64 pixels = 0;
};

Ink inkOf(const QImage& image, QPoint at = {})
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                ink.bounds |= QRect(at.x() + x, at.y() + y, 1, 1);
                ++ink.pixels;
            }
    }
    return ink;
}

SubtitleLook plainLook()
{
    SubtitleLook look;
    look.fontFamily = QStringLiteral("DejaVu Sans");
    look.outlineWidth = 2;
    return look;
}

SubtitleLook boxedLook()
{
    SubtitleLook look = plainLook();
    look.box = true;
    look.boxCornerRadius = 6;
    return look;
}

SubtitleLook topLook()
{
    SubtitleLook look = plainLook();
    look.anchor = SubtitleLook::Anchor::top;
    look.anchorY = 0.08;
    return look;
}

SubtitleLook fadingLook()
{
    SubtitleLook look = plainLook();
    look.animation = SubtitleLook::Animation::slideUp;
    look.animationSeconds = 0.2;
    return look;
}

struct StackCase {
    const char* name;
    QList<SubtitleCue> cues;
    qint64 at; ///< a moment all of them show
    bool hangs = false; ///< they stand at the top, so later ones go below
};

/// Checks that the cues showing at `ms` neither share ink nor lose any, and that
/// they stand in the order they started.
void expectStacked(const StackCase& c, QSize size)
{
    const SubtitleRenderer together(c.cues);
    const auto pieces = together.pieces(size, c.at);
    ASSERT_EQ(pieces.size(), c.cues.size()) << c.name << ": every cue shows";
    QList<Ink> stacked;
    qint64 alonePixels = 0;
    for (qsizetype i = 0; i < c.cues.size(); ++i) {
        const auto& [image, at] = pieces[i];
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(QRect(at, image.size()))) << c.name;
        const Ink mine = inkOf(image, at);
        // Drawn alone, the cue has the same ink, only somewhere else.
        const Ink alone = inkOf(SubtitleRenderer({c.cues[i]}).render(size, c.at));
        ASSERT_GT(alone.pixels, 0) << c.name << " cue " << i;
        EXPECT_EQ(mine.pixels, alone.pixels) << c.name << " cue " << i << ": none of it hidden";
        EXPECT_EQ(mine.bounds.size(), alone.bounds.size()) << c.name << " cue " << i;
        alonePixels += alone.pixels;
        stacked.append(mine);
    }
    for (qsizetype i = 0; i < stacked.size(); ++i)
        for (qsizetype j = i + 1; j < stacked.size(); ++j)
            EXPECT_FALSE(stacked[i].bounds.intersects(stacked[j].bounds))
                << c.name << ": cues " << i << " and " << j << " share ink rows";
    // The picture as painted holds every cue's ink once: none is drawn over another.
    EXPECT_EQ(inkOf(together.render(size, c.at)).pixels, alonePixels) << c.name;
    // The later a cue started, the further from the edge it hangs from.
    QList<qsizetype> byStart(c.cues.size());
    std::iota(byStart.begin(), byStart.end(), 0);
    std::stable_sort(byStart.begin(), byStart.end(),
                     [&](qsizetype a, qsizetype b) { return c.cues[a].startMs < c.cues[b].startMs; });
    for (qsizetype k = 1; k < byStart.size(); ++k) {
        const QRect earlier = stacked[byStart[k - 1]].bounds, later = stacked[byStart[k]].bounds;
        if (c.hangs)
            EXPECT_GT(later.top(), earlier.bottom()) << c.name << ": a later cue below";
        else
            EXPECT_LT(later.bottom(), earlier.top()) << c.name << ": a later cue above";
    }
}

TEST(OverlappingCuesStacked, TwoThreeAndFourCuesShareNoInk)
{
    const auto cue = [](const char* text, qint64 start, qint64 end, SubtitleLook look = plainLook()) {
        return SubtitleCue{QString::fromUtf8(text), start, end, std::move(look)};
    };
    const StackCase cases[] = {
        {"two", {cue("The first speaker", 0, 4000), cue("A second one answers", 1000, 5000)}, 2000},
        {"two-same-start", {cue("Both start", 1000, 4000), cue("at one moment", 1000, 4000)}, 2000},
        {"three",
         {cue("First", 0, 6000), cue("Second, over two lines because it runs on and on and on", 1000, 6000),
          cue("Third", 2000, 6000)},
         3000},
        {"four-mixed-looks",
         {cue("One plain", 0, 6000), cue("Two boxed", 500, 6000, boxedLook()),
          cue("<i>Three in italics</i>", 1000, 6000), cue("Four slides in", 1500, 6000, fadingLook())},
         3000},
        {"four-list-order-is-not-time-order",
         {cue("Started last", 3000, 6000), cue("Started first", 0, 6000), cue("Started third", 2000, 6000),
          cue("Started second", 1000, 6000)},
         4000},
        {"three-at-the-top",
         {cue("Top one", 0, 5000, topLook()), cue("Top two", 500, 5000, topLook()),
          cue("Top three", 1000, 5000, topLook())},
         2000,
         true},
        {"three-placed-by-an8",
         {cue("{\\an8}Tagged top", 0, 5000), cue("{\\an8}Tagged below it", 500, 5000),
          cue("{\\an8}And a third", 1000, 5000)},
         2000,
         true},
    };
    for (const StackCase& c : cases) {
        expectStacked(c, kFullHd);
        expectStacked(c, QSize(640, 360)); // a proxy-sized viewer
    }
}

TEST(OverlappingCuesStacked, ACueKeepsItsPlaceWhileItShowsWhateverWasDrawnBefore)
{
    // B stands above A while A shows and stays there after A ends; C starts when
    // only B is up and takes the free place at the bottom.
    const QList<SubtitleCue> cues{{QStringLiteral("A at the bottom"), 0, 3000, plainLook()},
                                  {QStringLiteral("B above A"), 1000, 6000, plainLook()},
                                  {QStringLiteral("C in the free room"), 4000, 8000, plainLook()}};
    const SubtitleRenderer played(cues);
    const auto placesAt = [](const SubtitleRenderer& renderer, qint64 ms) {
        QList<QRect> places;
        for (const auto& [image, at] : renderer.pieces(kFullHd, ms))
            places.append(QRect(at, image.size()));
        return places;
    };
    QHash<qint64, QList<QRect>> seen;
    for (qint64 ms = 0; ms < 8000; ms += 250)
        seen.insert(ms, placesAt(played, ms));
    // A fresh renderer that seeks straight to a moment draws what playback drew.
    for (qint64 ms : {1500, 3500, 5000, 7000})
        EXPECT_EQ(placesAt(SubtitleRenderer(cues), ms), seen.value(ms)) << ms;
    ASSERT_EQ(seen.value(1500).size(), 2);
    ASSERT_EQ(seen.value(3500).size(), 1);
    ASSERT_EQ(seen.value(5000).size(), 2);
    const QRect a = seen.value(1500)[0], b = seen.value(1500)[1];
    EXPECT_LT(b.bottom(), a.top()) << "B above A";
    EXPECT_EQ(seen.value(3500)[0], b) << "B keeps its place after A ends";
    EXPECT_EQ(seen.value(5000)[0], b);
    const QRect c = seen.value(5000)[1];
    EXPECT_GT(c.top(), b.bottom()) << "C below B";
    EXPECT_EQ(c.bottom(), a.bottom()) << "C stands where A stood (no descender in either)";
}

TEST(OverlappingCuesStacked, ACueAtAPointOfItsOwnIsNotMoved)
{
    const QList<SubtitleCue> cues{{QStringLiteral("Bottom"), 0, 5000, plainLook()},
                                  {QStringLiteral("{\\pos(960,1000)}Placed on it"), 1000, 5000, plainLook()}};
    const auto pieces = SubtitleRenderer(cues).pieces(kFullHd, 2000);
    const auto alone = SubtitleRenderer({cues[1]}).pieces(kFullHd, 2000);
    ASSERT_EQ(pieces.size(), 2);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(pieces[1].second, alone[0].second);
}

TEST(OverlappingCuesStacked, AChainOfOverlapsAndACrowdStayInTheFrame)
{
    // Two hundred cues, each overlapping the next by a frame (as careless files
    // are), and forty at one moment: what is off the frame is left off.
    QList<SubtitleCue> cues;
    for (int i = 0; i < 200; ++i)
        cues.append({QStringLiteral("Chained cue %1").arg(i), i * 1000, i * 1000 + 1040, plainLook()});
    for (int i = 0; i < 40; ++i)
        cues.append({QStringLiteral("Crowd %1").arg(i), 300000 + i, 305000, plainLook()});
    const SubtitleRenderer renderer(cues);
    for (qint64 ms : {199020, 150500, 1020, 304000}) {
        const auto pieces = renderer.pieces(kFullHd, ms);
        EXPECT_FALSE(pieces.isEmpty()) << ms;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), kFullHd).contains(QRect(pieces[i].second, pieces[i].first.size())));
            for (qsizetype j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(QRect(pieces[i].second, pieces[i].first.size())
                                 .intersects(QRect(pieces[j].second, pieces[j].first.size())))
                    << ms << ": " << i << " and " << j;
        }
    }
    // Played forwards, played backwards or sought, the chain stands the same way:
    // the second of a chain goes above the first and keeps its place, so the third
    // takes the free place below it, and so on.
    const auto placesAt = [](const SubtitleRenderer& r, qint64 ms) {
        QList<QRect> places;
        for (const auto& [image, at] : r.pieces(kFullHd, ms))
            places.append(QRect(at, image.size()));
        return places;
    };
    const SubtitleRenderer forwards(cues), backwards(cues);
    QList<QList<QRect>> ahead, behind(200);
    for (int i = 0; i < 200; ++i)
        ahead.append(placesAt(forwards, i * 1000 + 1020));
    for (int i = 199; i >= 0; --i)
        behind[i] = placesAt(backwards, i * 1000 + 1020);
    EXPECT_EQ(ahead, behind);
    EXPECT_EQ(placesAt(SubtitleRenderer(cues), 123020), ahead[122]);
    for (int i = 0; i < 199; ++i) {
        ASSERT_EQ(ahead[i].size(), 2) << i;
        const QRect earlier = ahead[i][0], later = ahead[i][1];
        if (i % 2 == 0)
            ASSERT_LT(later.bottom(), earlier.top()) << i;
        else
            ASSERT_GT(later.top(), earlier.bottom()) << i;
    }
}

} // namespace
} // namespace oryn::stacked_test
