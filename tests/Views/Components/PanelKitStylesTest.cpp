/*
 * Draws a widget styled by a named panel-kit call and the same widget styled by a hand-written
 * style sheet, and requires the two pictures to be equal. The table kCases holds the pairs: a
 * widget factory, the named call and the sheet. The test walks it at two scales, and picture()
 * builds a fresh panel for each drawing, so no styling carries over from one to the next. A third
 * drawing without styling must differ, so a call with no visible effect cannot pass. The templates
 * before the table turn typed factories and typed calls into the plain QWidget* functions it
 * stores.
 */
#include "Core/Style/ZODColor.h"
#include "Theme/ThemeImages.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelKitPartLooks.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace oryn {
namespace {

namespace Kit = PanelKit;

// A translucent colour shows a look that writes its opacity in another spelling:
// the style-sheet parser does not read every spelling back to the same value.
QColor translucent()
{
    // 0.37 × 255 is 94.35, not a whole number, so a spelling that stores the opacity as a byte and
    // one that writes it as a fraction can come out slightly apart. A rounder opacity could hide
    // that.
    return ZODColor::withOpacity(ZODColor::accent(), 0.37);
}

// A look, the sheet it stands for as a panel wrote it in place, and the widget it
// is given (inside a small panel, beside a child where a sheet could reach one).
struct LookCase {
    // Shown in the failure trace, so it should tell the cases apart.
    const char* name;
    // Creates the widget as a child of the host, which owns it from then on; the caller must not
    // delete it.
    std::function<QWidget*(QWidget* host)> make;
    // Applies the kit call under test to the widget that make returned.
    std::function<void(QWidget*)> named;
    // A function and not a ready string, so colours and image paths are asked for when a picture
    // is drawn and not while the table is being set up at program start.
    std::function<QString()> written;
};

// Returns a factory for a widget of type W with enough content for its sheet to show. The branches
// are settled at compile time, because a call such as setText would not compile for a slider.
template <typename W>
std::function<QWidget*(QWidget*)> make(const QString& text = QStringLiteral("Label"))
{
    // The text is captured by value, since the factory runs long after make has returned.
    return [text](QWidget* host) {
        auto* w = new W(host);
        if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>)
            w->setText(text);
        if constexpr (std::is_same_v<W, QLineEdit>)
            w->setText(text);
        // A value of 40 leaves both the filled chunk and the bare groove in view, and without the
        // percentage text the picture depends on the bar's own colours.
        if constexpr (std::is_same_v<W, QProgressBar>) {
            w->setRange(0, 100);
            w->setValue(40);
            w->setTextVisible(false);
        }
        if constexpr (std::is_same_v<W, QComboBox>)
            w->addItems({text, QStringLiteral("Second")});
        // Both types are vertical by default, and the sheets in the table use :horizontal
        // selectors, which would not match them then. At 40 of 100 there is track on both sides of
        // the handle.
        if constexpr (std::is_same_v<W, QSlider> || std::is_same_v<W, QScrollBar>) {
            w->setOrientation(Qt::Horizontal);
            w->setRange(0, 100);
            w->setValue(40);
        }
        return w;
    };
}

// A box with a label in it, named, so a sheet that reaches children shows on the label.
QWidget* box(QWidget* host)
{
    auto* w = new QWidget(host);
    // Sheets that select #lookBox match through this name; change it here and those written sheets
    // no longer apply to the box.
    w->setObjectName(QStringLiteral("lookBox"));
    // Has the style paint the box's background, which is how a fill or border from a sheet gets
    // drawn on a plain widget.
    w->setAttribute(Qt::WA_StyledBackground);
    auto* inner = new QHBoxLayout(w);
    // The margins leave a band around the label where the box's own fill and edge can be seen
    // apart from the label's.
    inner->setContentsMargins(6, 4, 6, 4);
    inner->addWidget(new QLabel(QStringLiteral("Inside"), w));
    return w;
}

// A check box or radio button, checked, so its indicator shows the checked look.
template <typename W>
std::function<QWidget*(QWidget*)> checked()
{
    // The factory gives back a plain QWidget*, but make<W> has just created a W, so the cast back
    // is valid. Checking the widget brings the :checked rules of a sheet into the picture.
    return [](QWidget* host) {
        auto* w = make<W>()(host);
        static_cast<W*>(w)->setChecked(true);
        return w;
    };
}

template <typename W>
std::function<QWidget*(QWidget*)> disabled()
{
    // Disabling comes before styling, so the :disabled rules of a sheet decide what is drawn.
    return [](QWidget* host) {
        auto* w = make<W>()(host);
        w->setEnabled(false);
        return w;
    };
}

// Wraps a call that needs a concrete widget type so that it fits the table's QWidget* signature.
// The cast is unchecked: W must be the type, or a base of the type, that the same row's factory
// creates.
template <typename W, typename F>
std::function<void(QWidget*)> as(F f)
{
    return [f](QWidget* w) { f(static_cast<W*>(w)); };
}

// Spells a colour the kit's default way. Rows that test another spelling write it out with name()
// or separate channels instead.
QString css(const QColor& c)
{
    return Kit::css(c);
}

// Each row gives a name, a factory, the named call and the written sheet. The two sides need not
// match as text: spacing and the order of independent properties may differ, because pixels are
// compared. Setting up the table only stores functions; widgets are created when a test runs,
// since Qt allows none before the application object exists.
const LookCase kCases[] = {
    {"flat push button", make<QPushButton>(), as<QPushButton>([](auto* b) { Kit::styleFlatButton(b); }),
     [] { return QStringLiteral("QPushButton{border:none;background:transparent;}"); }},
    {"flat push button, padded", make<QPushButton>(), as<QPushButton>([](auto* b) { Kit::styleFlatButton(b, 2); }),
     [] { return QStringLiteral("QPushButton { border: none; background: transparent; padding: 2px; }"); }},
    {"flat tool button, no padding", make<QToolButton>(), as<QToolButton>([](auto* b) { Kit::styleFlatButton(b, 0); }),
     [] { return QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"); }},
    {"flat text button", make<QPushButton>(),
     as<QPushButton>([](auto* b) { Kit::styleFlatTextButton(b, translucent(), 0); }),
     [] {
         // A padding of 0 is still a padding and stands for padding:0 in the sheet. The first row
         // passes none, and its sheet has no padding property.
         return QStringLiteral("QPushButton{background:transparent;border:none;padding:0;color:%1;}")
             .arg(css(translucent()));
     }},
    {"filled button", make<QPushButton>(),
     as<QPushButton>([](auto* b) { Kit::styleFilledButton(b, ZODColor::bgLift(), 8); }),
     [] {
         return QStringLiteral("QPushButton { background: %1; border: none; border-radius: 8px; }")
             .arg(css(ZODColor::bgLift()));
     }},
    {"text colour", make<QLabel>(), [](QWidget* w) { Kit::setTextColour(w, translucent()); },
     [] { return QStringLiteral("color:%1;").arg(css(translucent())); }},
    {"text colour reaches children", box, [](QWidget* w) { Kit::setTextColour(w, ZODColor::orange()); },
     [] { return QStringLiteral("color: %1;").arg(ZODColor::orange().name()); }},
    {"bare text", make<QLabel>(), [](QWidget* w) { Kit::styleBareText(w, ZODColor::textSecondary()); },
     [] { return QStringLiteral("color:%1;background:transparent;").arg(ZODColor::textSecondary().name()); }},
    {"bare line edit", make<QLineEdit>(),
     as<QLineEdit>([](auto* f) { Kit::styleBareLineEdit(f, ZODColor::textPrimary()); }),
     [] {
         return QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; }")
             .arg(css(ZODColor::textPrimary()));
     }},
    {"check box text", make<QCheckBox>(),
     as<QCheckBox>([](auto* c) { Kit::styleCheckBoxText(c, ZODColor::textSecondary()); }),
     [] { return QStringLiteral("QCheckBox{color:%1;}").arg(css(ZODColor::textSecondary())); }},
    {"progress bar", make<QProgressBar>(),
     as<QProgressBar>([](auto* p) { Kit::styleProgressBar(p, ZODColor::bgLift(), translucent()); }),
     [] {
         // The call passes no radius, yet the sheet rounds both the bar and its chunk by 2 pixels,
         // so that number is part of the named look.
         return QStringLiteral("QProgressBar{background:%1;border:none;border-radius:2px;}"
                               "QProgressBar::chunk{background:%2;border-radius:2px;}")
             .arg(css(ZODColor::bgLift()), css(translucent()));
     }},
    {"rounded background reaches children", box, [](QWidget* w) { Kit::styleRoundedBackground(w, translucent(), 4); },
     [] { return QStringLiteral("background: %1; border-radius: 4px;").arg(css(translucent())); }},
    {"rounded background with text", box,
     [](QWidget* w) { Kit::styleRoundedBackground(w, ZODColor::bgHi(), 3, ZODColor::green()); },
     [] {
         // The marker numbers pick the argument, not the place in the text: the text colour is %1
         // although the fill is written first.
         return QStringLiteral("background:%2;border-radius:3px;color:%1;")
             .arg(css(ZODColor::green()), css(ZODColor::bgHi()));
     }},
    {"badge", make<QLabel>(), [](QWidget* w) { Kit::styleBadge(w, ZODColor::textPrimary(), translucent(), 4, 1, 4); },
     [] {
         // Without a selector the declarations apply to the widget and to its children. That makes
         // no difference on a lone label, but it does in the box cases.
         return QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 1px 4px;")
             .arg(css(translucent()), css(ZODColor::textPrimary()));
     }},
    {"label badge", make<QLabel>(),
     as<QLabel>([](auto* l) { Kit::styleLabelBadge(l, ZODColor::bgLift(), 4, 2, 8, ZODColor::orange()); }),
     [] {
         // The call's 4, 2, 8 are the radius, then the vertical and the horizontal padding. The
         // QLabel selector limits the rule to labels, unlike the plain badge above.
         return QStringLiteral("QLabel { color: %2; background: %1; border-radius: 4px; padding: 2px 8px; }")
             .arg(css(ZODColor::bgLift()), css(ZODColor::orange()));
     }},
    {"own rounded background", box, [](QWidget* w) { Kit::styleOwnRoundedBackground(w, translucent(), 8); },
     [] { return QStringLiteral("#lookBox{background:%1;border-radius:8px;}").arg(css(translucent())); }},
    {"own background", box, [](QWidget* w) { Kit::styleOwnBackground(w, ZODColor::bgHi()); },
     [] { return QStringLiteral("QWidget#lookBox { background: %1; }").arg(css(ZODColor::bgHi())); }},
    // Looks written from named parts, each colour in the spelling its panel chose.
    {"look: button with states, translucent #aarrggbb text", make<QPushButton>(),
     [](QWidget* w) {
         using Kit::SheetColour;
         // Parts that are left out produce no property. The button is drawn at rest, so the
         // picture checks the normal part and shows that the pressed and disabled rules do not
         // leak into it.
         Kit::styleLook(w,
                        {.normal = {.text = SheetColour::hexArgb(translucent()),
                                    .fill = SheetColour::hex(ZODColor::bgLift()),
                                    .edge = Kit::SheetEdge::nothing(),
                                    .radius = 8,
                                    .padding = {8, 12},
                                    .fontPx = 11,
                                    .weight = 600},
                         .pressed = Kit::SheetBox{.fill = ZODColor::accent()},
                         .disabled = Kit::SheetBox{.text = ZODColor::textDisabled()}});
     },
     [] {
         // The eight-digit form puts the opacity first, #aarrggbb. Plain name() writes six digits
         // and drops any opacity, which is fine for the opaque fill but would change the
         // translucent text.
         return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
                               "padding: 8px 12px; font-size: 11px; font-weight: 600; }"
                               " QPushButton:pressed { background: %3; } QPushButton:disabled { color: %4; }")
             .arg(ZODColor::bgLift().name(), translucent().name(QColor::HexArgb), css(ZODColor::accent()),
                  css(ZODColor::textDisabled()));
     }},
    {"look: field with an edge", make<QLineEdit>(),
     [](QWidget* w) {
         using Kit::SheetColour;
         // A single padding value applies to all four sides, and the edge of 1 becomes a solid
         // one-pixel border.
         Kit::styleLook(w,
                        {.normal = {.text = SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = SheetColour::hex(ZODColor::bgDeep()),
                                    .edge = Kit::SheetEdge(1, SheetColour::hex(ZODColor::accent())),
                                    .radius = 6,
                                    .padding = 8}});
     },
     [] {
         return QStringLiteral("QLineEdit{background:%1;color:%2;border:1px solid %3;border-radius:6px;padding:8px;}")
             .arg(ZODColor::bgDeep().name(), ZODColor::textPrimary().name(), ZODColor::accent().name());
     }},
    {"look: own name, half-point edge, rgba() with written opacity", box,
     [](QWidget* w) {
         // The opacity is passed as text so that 0.08 reaches the sheet exactly as written, with
         // no rounding through a colour. The rule selects the box by its object name, so the label
         // inside keeps its own look.
         Kit::styleOwnLook(w,
                           {.normal = {.fill = Kit::SheetColour::rgbaWith(ZODColor::orange(), QStringLiteral("0.08")),
                                       .edge = Kit::SheetEdge(0.5, translucent()),
                                       .radius = 8}});
     },
     [] {
         // Numbers go in one arg call at a time, each filling the lowest marker still open, so the
         // calls must stay in red, green, blue order with the edge colour last.
         const QColor o = ZODColor::orange();
         return QStringLiteral("QWidget#lookBox { background: rgba(%1,%2,%3,0.08); border: 0.5px solid %4; "
                               "border-radius: 8px; }")
             .arg(o.red())
             .arg(o.green())
             .arg(o.blue())
             .arg(css(translucent()));
     }},
    {"box reaches children, rgba() with a real opacity", box,
     [](QWidget* w) {
         // The box has no text of its own, so a change of font or text colour can be seen only on
         // the label inside. That is how this case shows that the look reaches children.
         Kit::styleBox(w, {.text = Kit::SheetColour::rgbaReal(translucent()), .fontPx = 8, .weight = 500});
     },
     [] {
         // alphaF gives the opacity as a fraction from 0 to 1, to match rgbaReal; alpha would give
         // a byte.
         const QColor c = translucent();
         return QStringLiteral("font-size:8px;font-weight:500;color:rgba(%1, %2, %3, %4);")
             .arg(c.red())
             .arg(c.green())
             .arg(c.blue())
             .arg(c.alphaF());
     }},
    {"look for the children of a type, bottom edge", box,
     [](QWidget* w) {
         // The sheet is set on the box but selects QLabel, so the box itself stays as it was and
         // the label inside changes. The four padding values run top, right, bottom, left.
         Kit::styleLookFor<QLabel>(w,
                                   {.normal = {.text = Kit::SheetColour::white(),
                                               .fill = Kit::SheetColour::transparent(),
                                               .edge = Kit::SheetEdge::nothing(),
                                               .bottomEdge = Kit::SheetEdge(2, ZODColor::accent()),
                                               .padding = {2, 0, 1, 0}}});
     },
     [] {
         // border: none has to come before border-bottom. In the other order the shorthand would
         // wipe out the bottom line again.
         return QStringLiteral("QLabel { border: none; border-bottom: 2px solid %1; background: transparent; "
                               "color: white; padding: 2px 0 1px 0; }")
             .arg(css(ZODColor::accent()));
     }},
    {"progress look in #rrggbb", make<QProgressBar>(),
     [](QWidget* w) {
         // Takes the radius as an argument, 3 here, where styleProgressBar has its own. It applies
         // to the bar and the chunk alike.
         Kit::styleProgressLook(w, Kit::SheetColour::hex(Kit::grey(0.22)), Kit::SheetColour::hex(ZODColor::green()), 3);
     },
     [] {
         return QStringLiteral("QProgressBar{background:%1;border:none;border-radius:3px;}"
                               "QProgressBar::chunk{background:%2;border-radius:3px;}")
             .arg(Kit::grey(0.22).name(), ZODColor::green().name());
     }},
    {"slider track", make<QSlider>(),
     [](QWidget* w) {
         // sliderSheet only returns the text, so the case has to set it on the slider itself.
         w->setStyleSheet(Kit::sliderSheet({.track = ZODColor::bgHover(),
                                            .fill = translucent(),
                                            .handle = ZODColor::textPrimary(),
                                            .handleSize = 14,
                                            .overhang = 5}));
     },
     [] {
         // The handle comes out round because the numbers fit together: a 4-pixel groove plus an
         // overhang of 5 above and below is 14, the same as the width, and the radius of 7 is half
         // of that. Changing one means changing the others.
         return QStringLiteral("QSlider::groove:horizontal{height:4px;background:%1;border-radius:2px;}"
                               "QSlider::sub-page:horizontal{background:%2;border-radius:2px;}"
                               "QSlider::handle:horizontal{background:%3;width:14px;margin:-5px 0;border-radius:7px;}")
             .arg(css(ZODColor::bgHover()), css(translucent()), css(ZODColor::textPrimary()));
     }},
    {"thin scroll bar, opacity as a byte", make<QScrollBar>(),
     [](QWidget* w) {
         QColor handle = ZODColor::textSecondary();
         // 110 of 255 is an opacity of about 0.43. It must reach the sheet as the whole number
         // 110, not as the fraction.
         handle.setAlpha(110);
         w->setStyleSheet(Kit::scrollBarSheet({.axis = Qt::Horizontal, .handle = Kit::SheetColour::rgbaByte(handle)}));
     },
     [] {
         const QColor t = ZODColor::textSecondary();
         // Zero width removes the arrow buttons at both ends, and the transparent pages leave only
         // the handle visible. The height of 8, the radius of 3 and the minimum of 20 are not
         // passed in the call, so they belong to the kit's look.
         return QStringLiteral(
                    "QScrollBar:horizontal{background:transparent;height:8px;}"
                    "QScrollBar::handle:horizontal{background:rgba(%1,%2,%3,110);border-radius:3px;min-width:20px;}"
                    "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0;}"
                    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}")
             .arg(t.red())
             .arg(t.green())
             .arg(t.blue());
     }},
    // Parts a box cannot name: indicators, a picker's drop-down and list, one inset, a blend.
    {"check indicator with the check mark, checked", checked<QCheckBox>(),
     [](QWidget* w) {
         using Kit::SheetColour;
         // The meta-object supplies the class name for the selector, here QCheckBox::indicator.
         // The checked part sets edgeColour alone, so the one-pixel width from the normal part
         // stays in force.
         Kit::setSheet(
             w,
             Kit::indicatorSheet(QCheckBox::staticMetaObject,
                                 {.normal = {.fill = SheetColour::hex(ZODColor::bgDeep()),
                                             .edge = Kit::SheetEdge(1, SheetColour::hex(ZODColor::textDisabled())),
                                             .radius = 3,
                                             .width = 12,
                                             .height = 12},
                                  .checked = Kit::SheetBox{.fill = SheetColour::hex(ZODColor::accent()),
                                                           .edgeColour = SheetColour::hex(ZODColor::accent())}},
                                 Kit::IndicatorMark::check));
     },
     [] {
         // Marker %3 is used twice, because the checked edge and the checked fill share the accent
         // colour and the box looks solid behind its mark.
         return QStringLiteral("QCheckBox::indicator { width: 12px; height: 12px; border-radius: 3px;"
                               " border: 1px solid %1; background: %2; }"
                               "QCheckBox::indicator:checked { border-color: %3; background: %3; image: url(%4); }")
             .arg(ZODColor::textDisabled().name(), ZODColor::bgDeep().name(), ZODColor::accent().name(),
                  ThemeImages::checkMark());
     }},
    {"round radio indicator with its text, checked", checked<QRadioButton>(),
     [](QWidget* w) {
         // A widget has one style sheet, so the text rule and the indicator rules are joined
         // before they are set. Setting them one after the other with setStyleSheet would leave
         // only the second.
         Kit::setSheet(
             w,
             Kit::lookSheet({Kit::ownTypeSelector(w)}, {.normal = {.text = ZODColor::textPrimary()}})
                 + Kit::indicatorSheet(QRadioButton::staticMetaObject,
                                       {.normal = {.fill = ZODColor::bgLift(),
                                                   .edge = Kit::SheetEdge(1, translucent()),
                                                   .radius = 7,
                                                   .width = 12,
                                                   .height = 12},
                                        .checked = Kit::SheetBox{.fill = ZODColor::accent(),
                                                                 .edge = Kit::SheetEdge(1, ZODColor::accent())}}));
     },
     [] {
         // The indicator is a circle because width does not include the border: 12 plus 1 on each
         // side is 14, and the radius of 7 is half of that. Here the checked rule repeats the
         // whole border, as its part gives an edge and not just a colour.
         return QStringLiteral("QRadioButton{color:%1;}"
                               "QRadioButton::indicator{width:12px;height:12px;border-radius:7px;border:1px solid %2;"
                               "background:%3;}"
                               "QRadioButton::indicator:checked{background:%4;border:1px solid %4;}")
             .arg(css(ZODColor::textPrimary()), css(translucent()), css(ZODColor::bgLift()), css(ZODColor::accent()));
     }},
    {"picker with its drop-down and list", make<QComboBox>(), as<QComboBox>([](auto* box) {
         // The right padding of 22 keeps the text clear of the 20-pixel drop-down with 2 to spare.
         // Colours left in the default spelling go through the kit's css form.
         Kit::stylePicker(box,
                          {.box = {.text = ZODColor::textPrimary(),
                                   .fill = translucent(),
                                   .edge = Kit::SheetEdge(1, ZODColor::borderStrong()),
                                   .radius = 5,
                                   .padding = {2, 22, 2, 6}},
                           .focusEdge = ZODColor::accent(),
                           .dropDownWidth = 20,
                           .list = {.text = ZODColor::textPrimary(),
                                    .fill = ZODColor::bgPanel(),
                                    .edge = Kit::SheetEdge(1, ZODColor::borderStrong()),
                                    .selectionFill = ZODColor::accent(),
                                    .selectionText = ZODColor::textPrimary()}});
     }),
     [] {
         // The list is a separate view inside the combo box, so its rule needs the descendant
         // selector. The picture is of the closed picker without focus, so it covers the box, the
         // drop-down and the hidden arrow.
         return QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3;"
                               " border-radius: 5px; padding: 2px 22px 2px 6px; }"
                               "QComboBox:focus { border-color: %4; }"
                               "QComboBox::drop-down { border: none; width: 20px; }"
                               "QComboBox::down-arrow { image: none; }"
                               "QComboBox QAbstractItemView { background: %5; color: %2; border: 1px solid %3;"
                               " selection-background-color: %4; selection-color: %2; }")
             .arg(css(translucent()), css(ZODColor::textPrimary()), css(ZODColor::borderStrong()),
                  css(ZODColor::accent()), css(ZODColor::bgPanel()));
     }},
    {"picker keeping the platform's arrow", make<QComboBox>(), as<QComboBox>([](auto* box) {
         // platformArrow leaves out the rule that hides the arrow. With no focusEdge there is no
         // :focus rule either, and with no list edge no border on the list, as the shorter sheet
         // below shows.
         Kit::stylePicker(box,
                          {.box = {.text = Kit::SheetColour::hex(ZODColor::textPrimary()),
                                   .fill = Kit::SheetColour::hex(ZODColor::bgHover()),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .radius = 6,
                                   .padding = {4, 8}},
                           .dropDownWidth = 16,
                           .list = {.text = Kit::SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = Kit::SheetColour::hex(ZODColor::bgHover()),
                                    .selectionFill = Kit::SheetColour::hex(ZODColor::aiPurple())},
                           .platformArrow = true});
     }),
     [] {
         return QStringLiteral("QComboBox { background: %1; color: %2; border: none; border-radius: 6px;"
                               " padding: 4px 8px; }"
                               " QComboBox::drop-down { border: none; width: 16px; }"
                               " QComboBox QAbstractItemView { background: %1; color: %2;"
                               " selection-background-color: %3; }")
             .arg(ZODColor::bgHover().name(), ZODColor::textPrimary().name(), ZODColor::aiPurple().name());
     }},
    {"check box text with a gap", make<QCheckBox>(), as<QCheckBox>([](auto* box) {
         // The 8 becomes the sheet's spacing, the gap between the indicator and its text. This box
         // is enabled, so the normal colour is the one drawn.
         Kit::styleIndicatorLabel(
             box, {.normal = {.text = ZODColor::ink6()}, .disabled = Kit::SheetBox{.text = translucent()}}, 8);
     }),
     [] {
         return QStringLiteral("QCheckBox{color:%1;spacing:8px;}QCheckBox:disabled{color:%2;}")
             .arg(css(ZODColor::ink6()), css(translucent()));
     }},
    {"check box text with a gap, disabled", disabled<QCheckBox>(), as<QCheckBox>([](auto* box) {
         // The same call as in the case before, on a disabled box: now the translucent :disabled
         // colour is drawn, so between them the two cases cover both rules.
         Kit::styleIndicatorLabel(
             box, {.normal = {.text = ZODColor::ink6()}, .disabled = Kit::SheetBox{.text = translucent()}}, 8);
     }),
     [] {
         return QStringLiteral("QCheckBox{color:%1;spacing:8px;}QCheckBox:disabled{color:%2;}")
             .arg(css(ZODColor::ink6()), css(translucent()));
     }},
    {"trailing inset alone", make<QComboBox>(QStringLiteral("Cross Dissolve")),
     as<QComboBox>([](auto* box) { Kit::styleTrailingInset(box, 2); }),
     [] { return QStringLiteral("QComboBox{padding-right:2px;}"); }},
    {"blended background", make<QLabel>(QStringLiteral("VAV")),
     [](QWidget* w) {
         Kit::styleBlendedBackground(w, Kit::SheetColour::hex(ZODColor::aiPurple()),
                                     Kit::SheetColour::hex(ZODColor::aiMag()), 3);
     },
     [] {
         // Gradient points are fractions of the widget's size, so 0,0 to 1,1 runs from the top
         // left to the bottom right corner whatever the label measures.
         return QStringLiteral("QLabel{border-radius:3px;background:qlineargradient(x1:0,y1:0,x2:1,y2:1,"
                               "stop:0 %1,stop:1 %2);}")
             .arg(ZODColor::aiPurple().name(), ZODColor::aiMag().name());
     }},
};

// Chooses what picture() applies: the kit call, the written sheet, or nothing, which gives the
// plain widget for comparison.
enum class Styling { named, written, none };

// Draws one case in a small panel of its own and returns the picture. The panel is built the same
// way each time, so two pictures of a case at one scale can differ only through the styling.
QImage picture(const LookCase& c, Styling styling, qreal scale)
{
    // Owns the layout and the target as well, and frees them once the picture has been taken.
    auto host = std::make_unique<QWidget>();
    // A fixed size keeps the images equally large even when a look changes the target's size hint;
    // images of different sizes would never be equal.
    host->setFixedSize(140, 44);
    // A filled backdrop gives the translucent colours something definite to blend with.
    Kit::fill(host.get(), ZODColor::bgDeep());
    auto* row = new QHBoxLayout(host.get());
    row->setContentsMargins(4, 4, 4, 4);
    QWidget* target = c.make(host.get());
    row->addWidget(target);
    // Styling comes after the widget has its parent and its place in the layout, as it would in a
    // panel.
    if (styling == Styling::named)
        c.named(target);
    else if (styling == Styling::written)
        target->setStyleSheet(c.written());
    // Renders the whole panel and not just the target, so a look that moves or resizes the target
    // shows up too.
    return WidgetSnapshot::render(host.get(), scale, Qt::black);
}

TEST(PanelKitStyles, EachNamedLookDrawsTheSheetItReplacedAtBothScales)
{
    for (const LookCase& c : kCases) {
        // The second scale catches differences that rounding hides at the first: an edge of 0.5 is
        // half a device pixel at 1x but a whole one at 2x.
        for (const qreal scale : {1.0, 2.0}) {
            // Adds the case and the scale to a failure message, which would otherwise only say
            // that two images differ.
            SCOPED_TRACE(testing::Message() << c.name << " at " << scale << "x");
            const QImage named = picture(c, Styling::named, scale);
            // Two null images compare equal, so without this check a failed render could pass as a
            // match. A failure here ends the whole test, including the cases still to come.
            ASSERT_FALSE(named.isNull());
            // QImage compares size and pixels exactly, with no tolerance, so even a one-step
            // difference in a colour channel fails.
            EXPECT_EQ(named, picture(c, Styling::written, scale));
            // The look shows: without it the widget draws otherwise.
            EXPECT_NE(named, picture(c, Styling::none, scale));
        }
    }
}

} // namespace
} // namespace oryn
