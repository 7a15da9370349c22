/*
 * Turns small descriptions of a look (colours, edges, insets, states) into Qt style sheet text and
 * sets it on widgets. Control runs in layers: a box becomes a run of declarations, a look wraps
 * such runs in rules with selectors and states, and the styling functions choose the selector and
 * hand the text to one setter. Apart from the widgets' own sheets there is no shared state, so the
 * text builders can be called in any order. Order matters inside the text, though, because a later
 * declaration or equally specific rule overrides an earlier one.
 */
#include "Views/Components/PanelKitLooks.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QMetaObject>
#include <QWidget>

#include <cstring>

namespace oryn::PanelKitLooks {

namespace {

// Six significant digits at most, with no trailing zeros: 6.0 gives "6px" and 2.5 gives "2.5px".
QString px(double value)
{
    return QString::number(value) + QStringLiteral("px");
}

QString edgeText(const SheetEdge& e)
{
    return e.none ? QStringLiteral("none") : px(e.width) + QStringLiteral(" solid ") + e.colour.text();
}

// The style sheet shorthand reads its four values clockwise from the top, so this order must stay:
// 2 above and below with 8 at the sides gives "2px 8px 2px 8px".
QString insetsText(const SheetInsets& i)
{
    return QStringList{px(i.top), px(i.right), px(i.bottom), px(i.left)}.join(u' ');
}

void put(QString& out, QStringView property, const QString& value)
{
    out += property + u':' + value + u';';
}

QString rules(const QStringList& selectors, QStringView state, const QString& body)
{
    QStringList heads;
    // The state has to follow each selector, not the joined list: A and B with ":hover" must give
    // "A:hover,B:hover", as "A,B:hover" would restyle A at all times.
    for (const QString& s : selectors)
        heads << s + state;
    return heads.join(u',') + u'{' + body + u'}';
}

} // namespace

SheetColour::SheetColour(const QColor& color)
    : m_text(PanelKit::css(color))
{
}

// Writes #rrggbb, which drops the colour's opacity; a translucent colour comes out solid.
SheetColour SheetColour::hex(const QColor& color)
{
    return SheetColour(color.name());
}

// Alpha comes first in this form: white at alpha 128 is "#80ffffff".
SheetColour SheetColour::hexArgb(const QColor& color)
{
    return SheetColour(color.name(QColor::HexArgb));
}

SheetColour SheetColour::rgb(const QColor& color)
{
    return SheetColour(QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue()));
}

// Opacity is written as a fraction, so alpha 128 appears as roughly 0.502, where rgbaByte() writes
// 128.
SheetColour SheetColour::rgbaReal(const QColor& color)
{
    return SheetColour(QStringLiteral("rgba(%1, %2, %3, %4)")
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue())
                           .arg(color.alphaF()));
}

SheetColour SheetColour::rgbaByte(const QColor& color)
{
    return SheetColour(
        QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha()));
}

// `opacity` goes into the text as it stands and replaces the colour's own alpha, which is ignored.
SheetColour SheetColour::rgbaWith(const QColor& color, const QString& opacity)
{
    return SheetColour(
        QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(opacity));
}

SheetColour SheetColour::transparent()
{
    return SheetColour(QStringLiteral("transparent"));
}

SheetColour SheetColour::white()
{
    return SheetColour(QStringLiteral("white"));
}

SheetColour SheetColour::black()
{
    return SheetColour(QStringLiteral("black"));
}

// Writes only what the box sets, so an empty box gives an empty string, which lookSheet() relies
// on. The sequence decides conflicts: `fontPt` wins over `fontPx`, and `bold` over `weight`.
QString boxDeclarations(const SheetBox& b)
{
    QString out;
    if (b.text)
        put(out, u"color", b.text->text());
    if (b.fill)
        put(out, u"background", b.fill->text());
    // The `border` shorthand sets all four sides, so it must come before the bottom edge and the
    // edge colour, or it would undo them.
    if (b.edge)
        put(out, u"border", edgeText(*b.edge));
    if (b.bottomEdge)
        put(out, u"border-bottom", edgeText(*b.bottomEdge));
    if (b.edgeColour)
        put(out, u"border-color", b.edgeColour->text());
    if (b.radius)
        put(out, u"border-radius", px(*b.radius));
    if (b.padding.given)
        put(out, u"padding", insetsText(b.padding));
    if (b.margin.given)
        put(out, u"margin", insetsText(b.margin));
    if (b.fontPx)
        put(out, u"font-size", px(*b.fontPx));
    if (b.fontPt)
        put(out, u"font-size", QString::number(*b.fontPt) + QStringLiteral("pt"));
    if (b.weight)
        put(out, u"font-weight", QString::number(*b.weight));
    if (b.bold)
        put(out, u"font-weight", QStringLiteral("bold"));
    if (b.alignLeft)
        put(out, u"text-align", QStringLiteral("left"));
    if (b.monospaced)
        put(out, u"font-family", QStringLiteral("monospace"));
    if (b.width)
        put(out, u"width", px(*b.width));
    if (b.height)
        put(out, u"height", px(*b.height));
    if (b.minWidth)
        put(out, u"min-width", px(*b.minWidth));
    if (b.minHeight)
        put(out, u"min-height", px(*b.minHeight));
    if (b.selectionFill)
        put(out, u"selection-background-color", b.selectionFill->text());
    if (b.selectionText)
        put(out, u"selection-color", b.selectionText->text());
    return out;
}

// Builds the base rule, then one rule per state that is set, then the menu indicator's. A state's
// box needs to name only what changes, since the rest still comes from the base rule.
QString lookSheet(const QStringList& selectors, const SheetLook& look)
{
    // A look of states alone adds to a sheet that gives the widget its own box.
    const QString own = boxDeclarations(look.normal);
    QString out = own.isEmpty() ? QString() : rules(selectors, {}, own);
    // These rules are equally specific, so when several states hold at once the later one wins: a
    // checked button under the pointer takes its fill from `checked` if both set one, and
    // `disabled` overrides them all.
    const std::pair<QStringView, const std::optional<SheetBox>*> states[] = {
        {u":hover", &look.hover}, {u":pressed", &look.pressed},   {u":checked", &look.checked},
        {u":focus", &look.focus}, {u":disabled", &look.disabled},
    };
    for (const auto& [state, box] : states)
        if (*box)
            out += rules(selectors, state, boxDeclarations(**box));
    if (look.menuIndicator != SheetMenuIndicator::shown)
        out += rules(selectors, u"::menu-indicator",
                     look.menuIndicator == SheetMenuIndicator::hidden ? QStringLiteral("image:none;")
                                                                      : QStringLiteral("image:none;width:0px;"));
    return out;
}

// A colon starts a state or sub-control in a selector, so Qt expects "--" for the namespace
// separator: "ns::Panel" is matched by "ns--Panel".
QString typeSelector(const QMetaObject& type)
{
    return QString::fromLatin1(type.className()).replace(QStringLiteral("::"), QStringLiteral("--"));
}

// Climbs from the widget's class to the nearest one whose name starts with Q and has no colon. A
// namespaced subclass of QPushButton thus yields "QPushButton", which still matches because type
// selectors include subclasses. The climb ends at the root class at the latest.
QString ownTypeSelector(const QWidget* widget)
{
    const QMetaObject* type = widget->metaObject();
    // Our own classes live in a namespace; Qt's are named "Q…" at the top level.
    while (type->superClass() && !(type->className()[0] == 'Q' && !std::strchr(type->className(), ':')))
        type = type->superClass();
    return typeSelector(*type);
}

// Replaces the widget's whole sheet, so styling a widget again discards the earlier look instead
// of adding to it.
void setSheet(QWidget* widget, const QString& text)
{
    widget->setStyleSheet(text);
}

// Sets bare declarations without a selector, so the box applies to child widgets as well and
// cannot carry states.
void styleBox(QWidget* widget, const SheetBox& box)
{
    setSheet(widget, boxDeclarations(box));
}

void styleLetterButton(QPushButton* button, const QColor& text, const QColor& fill, double radius)
{
    styleLook(button,
              {.normal = {.text = SheetColour::hexArgb(text),
                          .fill = SheetColour::hexArgb(fill),
                          .edge = SheetEdge::nothing(),
                          .radius = radius,
                          .padding = 0}});
}

// The type selector also matches descendants of the same Qt type; for a plain QWidget container
// that means every widget inside it. Use styleOwnLook() when the children must keep their own
// look.
void styleLook(QWidget* widget, const SheetLook& look)
{
    setSheet(widget, lookSheet({ownTypeSelector(widget)}, look));
}

// The object name is written into the selector, so it must be set beforehand and stay the same
// afterwards, or the rules stop matching.
QString ownLookSheet(const QWidget* widget, const SheetLook& look)
{
    Q_ASSERT(!widget->objectName().isEmpty());
    return lookSheet({u'#' + widget->objectName()}, look);
}

void styleOwnLook(QWidget* widget, const SheetLook& look)
{
    setSheet(widget, ownLookSheet(widget, look));
}

// Appends to the current sheet, so its rules win over equally specific ones already there. That
// sheet must consist of rules with selectors, because bare declarations such as styleBox() sets
// cannot be followed by rules. Each call makes the sheet longer.
void addLook(QWidget* widget, const SheetLook& look)
{
    setSheet(widget, widget->styleSheet() + lookSheet({ownTypeSelector(widget)}, look));
}

QString scrollBarSheet(const ScrollBarLook& l)
{
    const bool vertical = l.axis == Qt::Vertical;
    const QString bar = vertical ? QStringLiteral("QScrollBar:vertical") : QStringLiteral("QScrollBar:horizontal");
    const QString axisName = vertical ? QStringLiteral(":vertical") : QStringLiteral(":horizontal");
    // Left empty, the step and page rules name no axis and apply to scroll bars of both
    // directions.
    const QString stepAxis = l.axisSteps ? axisName : QString();
    const QString pageAxis = l.axisPages ? axisName : QString();
    QString track;
    put(track, u"background", QStringLiteral("transparent"));
    // Thickness runs across the bar and the handle's minimum length along it, so the two
    // properties swap with the axis.
    put(track, vertical ? u"width" : u"height", px(l.thickness));
    if (l.margin)
        put(track, u"margin", px(*l.margin));
    QString handle;
    put(handle, u"background", l.handle.text());
    put(handle, u"border-radius", px(l.radius));
    put(handle, vertical ? u"min-height" : u"min-width", px(l.minLength));
    QString steps;
    // Zero length along the axis leaves no room for the arrow buttons at the ends.
    put(steps, vertical ? u"height" : u"width", QStringLiteral("0px"));
    QString pages;
    put(pages, u"background", QStringLiteral("transparent"));
    return bar + u'{' + track + u'}'
        + (vertical ? QStringLiteral("QScrollBar::handle:vertical") : QStringLiteral("QScrollBar::handle:horizontal"))
        + u'{' + handle + u'}' + QStringLiteral("QScrollBar::add-line%1,QScrollBar::sub-line%1").arg(stepAxis) + u'{'
        + steps + u'}' + QStringLiteral("QScrollBar::add-page%1,QScrollBar::sub-page%1").arg(pageAxis) + u'{' + pages
        + u'}';
}

QString sliderSheet(const SliderLook& l)
{
    QString groove;
    put(groove, u"height", px(l.groove));
    put(groove, u"background", l.track.text());
    if (l.trackRadius)
        put(groove, u"border-radius", px(*l.trackRadius));
    QString done;
    // Without a fill `done` stays empty and its rule is left out below, so the groove looks the
    // same on both sides of the handle.
    if (l.fill) {
        put(done, u"background", l.fill->text());
        if (l.trackRadius)
            put(done, u"border-radius", px(*l.trackRadius));
    }
    QString handle;
    put(handle, u"background", l.handle.text());
    put(handle, u"width", px(l.handleSize));
    if (l.handleHeight)
        put(handle, u"height", px(l.handleSize));
    // The negative margin lets the handle stick out above and below the groove: a groove of 4 with
    // an overhang of 5 makes room for a handle 4 + 5 + 5 = 14 high.
    put(handle, u"margin", px(-l.overhang) + QStringLiteral(" 0px"));
    // Dividing by 2.0 keeps the half for odd sizes: 13 gives 6.5px.
    put(handle, u"border-radius", px(l.handleSize / 2.0));
    return QStringLiteral("QSlider::groove:horizontal{") + groove + u'}'
        + (done.isEmpty() ? QString() : QStringLiteral("QSlider::sub-page:horizontal{") + done + u'}')
        + QStringLiteral("QSlider::handle:horizontal{") + handle + u'}';
}

// The bar and its chunk are styled separately, so the radius is given to both; otherwise the done
// part would have square corners on a rounded track.
void styleProgressLook(QWidget* bar, const SheetColour& track, const SheetColour& fill, int radius)
{
    const SheetLook groove{.normal = {.fill = track, .edge = SheetEdge::nothing(), .radius = radius}};
    const SheetBox done{.fill = fill, .radius = radius};
    setSheet(bar,
             lookSheet({QStringLiteral("QProgressBar")}, groove) + QStringLiteral("QProgressBar::chunk{")
                 + boxDeclarations(done) + u'}');
}

// Only returns the text; the caller sets it, alone or joined with other rules. Selected items get
// their own transparent fill so that the style's highlight does not show.
QString clearListSheet(const QWidget* list)
{
    const QString type = ownTypeSelector(list);
    const SheetBox clear{.fill = SheetColour::transparent(), .edge = SheetEdge::nothing()};
    return lookSheet({type}, {.normal = clear}) + lookSheet({type + QStringLiteral("::item")}, {.normal = clear})
        + lookSheet({type + QStringLiteral("::item:selected")}, {.normal = {.fill = SheetColour::transparent()}});
}

// The chosen entry's rule changes only its fill; its padding comes from the plain item rule, so
// entries keep their size as the highlight moves.
void styleMenu(QWidget* menu, const MenuLook& l)
{
    const QString type = ownTypeSelector(menu);
    setSheet(menu,
             lookSheet({type}, {.normal = {.text = l.text, .fill = l.fill, .edge = l.edge, .padding = l.padding}})
                 + lookSheet({type + QStringLiteral("::item")}, {.normal = {.padding = l.itemPadding}})
                 + lookSheet({type + QStringLiteral("::item:selected")}, {.normal = {.fill = l.chosenFill}}));
}

// The page is a grandchild of the scroll area, with the viewport between them, hence the two child
// steps in the second selector.
void styleScrollAreaAndPage(QWidget* area, const SheetBox& box)
{
    setSheet(
        area,
        lookSheet({QStringLiteral("QScrollArea"), QStringLiteral("QScrollArea > QWidget > QWidget")}, {.normal = box}));
}

void styleSegments(QWidget* picker, const SegmentsLook& look)
{
    // Uses the picker's exact class, not its Qt base: a base such as QWidget would also match the
    // segment buttons and give them the track's box.
    const QString track = lookSheet({typeSelector(*picker->metaObject())},
                                    {.normal = {.fill = SheetColour::hex(ZODColor::bgDeep()), .radius = 6}});
    SheetLook segment{.normal = {.text = SheetColour::hex(ZODColor::textSecondary()),
                                 .fill = SheetColour::transparent(),
                                 .edge = SheetEdge::nothing(),
                                 .radius = 5,
                                 .padding = look.padding,
                                 .margin = 2,
                                 .fontPx = 11},
                      .checked = SheetBox{.text = SheetColour::hex(ZODColor::textPrimary()),
                                          .fill = SheetColour::hex(ZODColor::bgHover())}};
    // A segment both checked and disabled takes this text colour, as the disabled rule comes
    // later, but keeps the checked fill because no fill is set here.
    if (look.dimWhenDisabled)
        segment.disabled = SheetBox{.text = SheetColour::hex(ZODColor::textDisabled())};
    setSheet(picker, track + lookSheet({QStringLiteral("QToolButton")}, segment));
}

} // namespace oryn::PanelKitLooks
