#pragma once

#include <QFont>
#include <QString>

namespace oryn {

/// Weights named by the interface's type rules.
enum class ORYNFontWeight { regular, medium, semibold, bold };

/// Typography of the interface. Sizes are points, drawn one point to one logical pixel.
struct ORYNType {
    static inline const QString uiFontName = QStringLiteral("Geist");
    static inline const QString mono = QStringLiteral("Geist Mono");

    static constexpr double display = 64;
    static constexpr double title = 32;
    static constexpr double heading = 20;
    static constexpr double body = 14;
    static constexpr double ui = 13;
    static constexpr double sm = 12;
    static constexpr double caption = 11;
    static constexpr double tag = 10;
    static constexpr double xs = 9;
    static constexpr double mini = 8;
    static constexpr double micro = 7;
    static constexpr double tc = 18;
    static constexpr double tcSmall = 10;

    /// The interface face ("Geist", or its installed stand-in) at `size` points.
    static QFont uiFont(double size, ORYNFontWeight weight = ORYNFontWeight::regular);
    /// The monospaced face ("Geist Mono", or its stand-in) at `size` points.
    static QFont monoFont(double size, ORYNFontWeight weight = ORYNFontWeight::regular);
    /// The system face of the views ("system font" in the layout rules); monospaced digits
    /// when `monospaced` is set.
    static QFont systemFont(double size, ORYNFontWeight weight = ORYNFontWeight::regular, bool monospaced = false);

    /// The installed family that stands in for a family the design names. One table:
    /// "Geist" and the system face map to Inter, "Geist Mono" to a monospaced face;
    /// each falls back to the next installed candidate and finally to Qt's default.
    static QString resolvedFamily(const QString& designFamily);
};

QFont::Weight qtWeight(ORYNFontWeight weight);

/// One text style: size in points, weight and line height as a factor of the size.
struct ORYNTextStyleSpec {
    double size = 14;
    ORYNFontWeight weight = ORYNFontWeight::regular;
    double lineHeight = 1.5;
    bool operator==(const ORYNTextStyleSpec&) const = default;
};

struct ORYNTextStyle {
    static constexpr ORYNTextStyleSpec h1{32, ORYNFontWeight::bold, 1.2};
    static constexpr ORYNTextStyleSpec h2{20, ORYNFontWeight::semibold, 1.3};
    static constexpr ORYNTextStyleSpec h3{16, ORYNFontWeight::semibold, 1.4};
    static constexpr ORYNTextStyleSpec body{14, ORYNFontWeight::regular, 1.5};
    static constexpr ORYNTextStyleSpec bodySm{12, ORYNFontWeight::regular, 1.5};
    static constexpr ORYNTextStyleSpec bodyLg{16, ORYNFontWeight::regular, 1.5};
    static constexpr ORYNTextStyleSpec caption{11, ORYNFontWeight::regular, 1.4};
    static constexpr ORYNTextStyleSpec overline{10, ORYNFontWeight::semibold, 1.3};
};

} // namespace oryn
