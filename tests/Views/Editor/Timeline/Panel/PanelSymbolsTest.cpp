#include "Theme/OrynIcons.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>
#include <vector>

namespace oryn {
namespace {

// Every symbol the timeline panel, its strips and the multicam views draw must
// resolve to an icon; a missing one would show the framed question mark.
TEST(PanelSymbols, EveryPanelSymbolHasAnIcon)
{
    OrynSymbols::installTheme();
    const char* symbols[] = {
        "arrow.left.and.line.vertical.and.arrow.right",
        "arrow.left.and.right",
        "arrow.left.and.right.circle",
        "arrow.left.arrow.right",
        "arrow.left.arrow.right.square",
        "arrow.right.circle",
        "arrow.up.and.down",
        "arrow.up.and.down.and.arrow.left.and.right",
        "chart.line.uptrend.xyaxis",
        "checkmark",
        "checkmark.circle",
        "checkmark.circle.fill",
        "chevron.down",
        "chevron.left",
        "chevron.right",
        "circle",
        "cursorarrow.motionlines",
        "doc.badge.plus",
        "film.stack",
        "flag.fill",
        "hand.raised",
        "headphones",
        "i.square",
        "magnifyingglass",
        "metronome.fill",
        "mic.fill",
        "o.square",
        "play.fill",
        "plus",
        "rectangle.2.swap",
        "rectangle.and.arrow.up.right.and.arrow.down.left",
        "rectangle.dashed",
        "rectangle.split.2x1",
        "rectangle.stack.fill",
        "scissors",
        "speaker.slash.fill",
        "speaker.wave.1.fill",
        "speaker.wave.2",
        "square.grid.2x2",
        "text.line.last.and.arrowtriangle.forward",
        "wand.and.stars",
        "waveform.and.magnifyingglass",
        "waveform.badge.magnifyingglass",
        "waveform.path",
        "xmark",
        "xmark.circle",
        "xmark.circle.fill",
    };
    QStringList missing;
    for (const char* s : symbols)
        if (!OrynSymbols::isAvailable(QString::fromUtf8(s)))
            missing << QString::fromUtf8(s);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

// Symbols are looked up ahead of use on a worker while screens look them up on
// the GUI thread: lookups from several threads at once find what one thread alone
// finds, for every symbol of the table and both drawing sizes.
TEST(PanelSymbols, LookupsFromSeveralThreadsAtOnceFindWhatOneThreadFinds)
{
    OrynSymbols::installTheme();
    const QStringList symbols = OrynSymbols::tableSymbols();
    ASSERT_FALSE(symbols.isEmpty());
    constexpr int kThreads = 4;
    std::vector<QStringList> found(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&symbols, &out = found[size_t(t)], t] {
                // Each thread walks the table from another place, so they meet.
                for (qsizetype i = 0; i < symbols.size(); ++i) {
                    const QString& symbol = symbols.at((i + t * symbols.size() / kThreads) % symbols.size());
                    out << symbol + u'=' + OrynSymbols::glyphSource(symbol, 11)
                        << symbol + u'=' + OrynSymbols::glyphSource(symbol, 22);
                }
                out.sort();
            });
    }
    QStringList alone;
    for (const QString& symbol : symbols)
        alone << symbol + u'=' + OrynSymbols::glyphSource(symbol, 11)
              << symbol + u'=' + OrynSymbols::glyphSource(symbol, 22);
    alone.sort();
    for (const QStringList& list : found)
        EXPECT_EQ(list, alone);
    // Most symbols have a drawing; an empty answer for all would pass the above.
    EXPECT_GT(alone.filter(QStringLiteral(".svg")).size(), alone.size() / 2);
}

} // namespace
} // namespace oryn
