#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QMetaObject;
class QPushButton;
class QWidget;

namespace oryn {

/// The panel kit's looks written from named parts: a look's colours, edges, insets
/// and type are given by name (a `SheetBox`), a control's states beside them (a `SheetLook`),
/// and the kit writes the style sheet. Panels reach these through PanelKit::.
///
/// A colour keeps the spelling its panel chose (`SheetColour`): the style-sheet
/// parser reads some translucent spellings back one opacity step apart, and the
/// theme carries "#rrggbb" and "rgba()" colours over to the other scheme but not
/// "#aarrggbb" ones, so a look must write each colour the way it was written.
namespace PanelKitLooks {

/// A colour as a style sheet spells it.
class SheetColour {
public:
    /// The kit's spelling, "rgba(r,g,b,a)" with three decimals (as PanelKit::css()).
    SheetColour(const QColor& color); // NOLINT(google-explicit-constructor): colours read as looks
    /// "#rrggbb" (opacity dropped), as QColor::name() writes it.
    static SheetColour hex(const QColor& color);
    /// "#aarrggbb", as QColor::name(QColor::HexArgb) writes it (not carried over by the theme).
    static SheetColour hexArgb(const QColor& color);
    /// "rgb(r,g,b)" (opacity dropped).
    static SheetColour rgb(const QColor& color);
    /// "rgba(r, g, b, a)" with the opacity as a shortest decimal.
    static SheetColour rgbaReal(const QColor& color);
    /// "rgba(r,g,b,a)" with the opacity as 0…255.
    static SheetColour rgbaByte(const QColor& color);
    /// "rgba(r,g,b,a)" with the opacity written as given (".5", "0.08").
    static SheetColour rgbaWith(const QColor& color, const QString& opacity);
    /// The named colours panels use: "transparent", "white" and "black".
    static SheetColour transparent();
    static SheetColour white();
    static SheetColour black();

    const QString& text() const { return m_text; }
    bool operator==(const SheetColour&) const = default;

private:
    explicit SheetColour(QString text)
        : m_text(std::move(text))
    {
    }
    QString m_text;
};

/// A border: `width` px solid in `colour`, or none at all.
struct SheetEdge {
    double width = 1;
    SheetColour colour = SheetColour::transparent();
    bool none = false;

    SheetEdge(double w, SheetColour c) // NOLINT
        : width(w)
        , colour(std::move(c))
    {
    }
    static SheetEdge nothing()
    {
        SheetEdge e(0, SheetColour::transparent());
        e.none = true;
        return e;
    }
};

/// Insets in px, written as the four sides; a default one is not written at all.
struct SheetInsets {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
    bool given = false;

    SheetInsets() = default;
    SheetInsets(int all) // NOLINT(google-explicit-constructor)
        : SheetInsets(all, all, all, all)
    {
    }
    SheetInsets(int vertical, int horizontal)
        : SheetInsets(vertical, horizontal, vertical, horizontal)
    {
    }
    SheetInsets(int t, int r, int b, int l)
        : top(t)
        , right(r)
        , bottom(b)
        , left(l)
        , given(true)
    {
    }
};

/// What a look gives one widget (or one state of it). Parts left out are not
/// written, so the widget keeps what its parents and style give it. The parts
/// are written in this order, so a later one refines an earlier (an edge's
/// colour after the edge).
struct SheetBox {
    std::optional<SheetColour> text;
    std::optional<SheetColour> fill;
    std::optional<SheetEdge> edge;
    std::optional<SheetEdge> bottomEdge;
    std::optional<SheetColour> edgeColour;
    std::optional<double> radius;
    SheetInsets padding;
    SheetInsets margin;
    std::optional<int> fontPx;
    std::optional<double> fontPt;
    std::optional<int> weight;
    bool bold = false;
    bool alignLeft = false;
    bool monospaced = false;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> minWidth;
    std::optional<int> minHeight;
    std::optional<SheetColour> selectionFill;
    std::optional<SheetColour> selectionText;
};

/// How a button's menu indicator shows.
enum class SheetMenuIndicator {
    shown,
    hidden, ///< no image (its room kept)
    hiddenNoRoom, ///< no image, no width
};

/// A control's look: its own box, then its states in this order (a later state
/// wins where two hold at once, as pressed over hover).
struct SheetLook {
    SheetBox normal;
    std::optional<SheetBox> hover;
    std::optional<SheetBox> pressed;
    std::optional<SheetBox> checked;
    std::optional<SheetBox> focus;
    std::optional<SheetBox> disabled;
    SheetMenuIndicator menuIndicator = SheetMenuIndicator::shown;
};

/// The declarations of `box`, without a selector.
QString boxDeclarations(const SheetBox& box);
/// `look` for the widgets the selectors name ("QPushButton", "#row", two joined by a comma).
QString lookSheet(const QStringList& selectors, const SheetLook& look);
/// The selector of widgets of `type` (its class name as a style sheet writes it).
QString typeSelector(const QMetaObject& type);
/// The nearest Qt class of `widget` (QLabel for a label of our own kind), as a selector.
QString ownTypeSelector(const QWidget* widget);

/// The sheet styleOwnLook() gives, for a caller that sets it or not.
QString ownLookSheet(const QWidget* widget, const SheetLook& look);
/// `box` on the widget without a selector: it reaches the widget's children too.
void styleBox(QWidget* widget, const SheetBox& box);
/// `look` on the widget by its nearest Qt class: its children of other kinds keep theirs.
void styleLook(QWidget* widget, const SheetLook& look);
/// A mute or solo letter button's look: `text` on `fill`, no edge, no padding.
void styleLetterButton(QPushButton* button, const QColor& text, const QColor& fill, double radius);
/// `look` on the widget alone, by its object name, which must be set first.
void styleOwnLook(QWidget* widget, const SheetLook& look);
/// `look` for the widgets of the types given inside `owner` (the owner too, if one).
template <typename... Types>
void styleLookFor(QWidget* owner, const SheetLook& look);
/// The same look added after the sheet the widget has.
void addLook(QWidget* widget, const SheetLook& look);
void setSheet(QWidget* widget, const QString& sheet);

/// A thin scroll bar: `handle` on no track, `thickness` px across, the handle's
/// corners of `radius` px and at least `minLength` long; no step buttons.
/// `margin` px around the bar when given.
struct ScrollBarLook {
    Qt::Orientation axis = Qt::Vertical;
    SheetColour handle = SheetColour::transparent();
    int thickness = 8;
    int radius = 3;
    int minLength = 20;
    std::optional<int> margin;
    /// The step buttons and the page areas are named for the bar's axis (or for either).
    bool axisSteps = true;
    bool axisPages = true;
};
QString scrollBarSheet(const ScrollBarLook& look);

/// A horizontal slider: a `groove` px track in `track`, the part before the handle
/// in `fill`, a round `handleSize` handle in `handle` overhanging the track by `overhang`.
struct SliderLook {
    int groove = 4;
    SheetColour track = SheetColour::transparent();
    /// The track's corners (none written when not given).
    std::optional<int> trackRadius = 2;
    /// The part before the handle; none drawn when not given.
    std::optional<SheetColour> fill;
    SheetColour handle = SheetColour::transparent();
    int handleSize = 12;
    int overhang = 4;
    /// The handle's height is written as well as its width.
    bool handleHeight = false;
};
QString sliderSheet(const SliderLook& look);

/// A borderless progress bar: `track` behind, `fill` for the done part, corners of `radius` px.
void styleProgressLook(QWidget* bar, const SheetColour& track, const SheetColour& fill, int radius);

/// A list, its items and its chosen item on no background and without borders.
QString clearListSheet(const QWidget* list);

/// A menu on `fill` with `text`, a `edge` around it and `padding` inside; its items
/// with `itemPadding` around them, the one under the pointer on `chosenFill`.
struct MenuLook {
    SheetColour fill = SheetColour::transparent();
    SheetColour text = SheetColour::transparent();
    SheetEdge edge = SheetEdge::nothing();
    SheetInsets padding;
    SheetInsets itemPadding;
    SheetColour chosenFill = SheetColour::transparent();
};
void styleMenu(QWidget* menu, const MenuLook& look);

/// A scroll area and the page it scrolls given `box` (the page's children keep theirs).
void styleScrollAreaAndPage(QWidget* area, const SheetBox& box);

/// A segmented picker's look: a deep rounded track, its segments flat with secondary
/// text, the chosen one lifted in primary text; `padding` inside each segment.
struct SegmentsLook {
    SheetInsets padding = {3, 0};
    /// A segment that cannot be chosen shows in disabled text.
    bool dimWhenDisabled = false;
};
void styleSegments(QWidget* picker, const SegmentsLook& look);

template <typename... Types>
void styleLookFor(QWidget* owner, const SheetLook& look)
{
    setSheet(owner, lookSheet({typeSelector(Types::staticMetaObject)...}, look));
}

} // namespace PanelKitLooks

namespace PanelKit {
using namespace PanelKitLooks;
} // namespace PanelKit

} // namespace oryn
