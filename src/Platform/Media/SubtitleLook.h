#pragma once

#include <QColor>
#include <QString>

namespace oryn {

/// How one subtitle or caption looks on the picture: the common ground of every
/// subtitle style the editor keeps, ready for the text-layer renderer. Lengths are
/// pixels of a 1080-line frame and scale with the frame's height, so a proxy
/// preview, the viewer and a 4K export show the same layout.
struct SubtitleLook {
    enum class Align { left, center, right };
    /// Which edge of the text block sits at `anchorY`.
    enum class Anchor { top, middle, bottom };
    enum class Animation { none, fade, pop, typewriter, slideUp, slideDown };

    QString fontFamily = QStringLiteral("Inter");
    double fontSize = 36;
    int fontWeight = 400; ///< 100 … 900, 400 regular, 700 bold

    QColor textColor = Qt::white;
    QColor outlineColor = Qt::black;
    double outlineWidth = 0; ///< 0 draws no outline
    QColor shadowColor = QColor(0, 0, 0, 128);
    double shadowDepth = 0; ///< offset of the drop shadow; 0 draws none

    bool box = false;
    QColor boxColor = QColor(0, 0, 0, 153);
    double boxPaddingH = 12;
    double boxPaddingV = 4;
    double boxCornerRadius = 0;

    Align align = Align::center;
    Anchor anchor = Anchor::bottom;
    double anchorY = 0.92; ///< fraction of the frame height, 0 the top
    double marginX = 0.05; ///< fraction of the frame width kept free at the sides
    double lineSpacing = 1.2; ///< distance between baselines, in font sizes

    int maxCharsPerLine = 42;
    int maxLines = 2;
    int maxWordsPerLine = 0; ///< 0: no limit
    bool allCaps = false;

    Animation animation = Animation::none;
    double animationSeconds = 0.15; ///< length of the entrance and of the exit

    bool operator==(const SubtitleLook&) const = default;
};

} // namespace oryn
