#include "Theme/OrynIcons.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace oryn
