/*
 * Turns the stored theme mode into a colour scheme and carries the running program over to it. A
 * newly set mode and a change of the desktop's preference both go through `follow`, `resolve` and
 * `apply`. `apply` first walks the widget trees and works out the new palettes, style sheets and
 * symbol colours, then switches the program's scheme, then hands the results out and announces the
 * change. Widgets marked with `keepScheme` are left out of that walk with all they hold; the event
 * filter on the application runs their paint events under their own scheme.
 */
#include "Theme/EditorTheme.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynDesktopLook.h"
#include "Theme/OrynIcons.h"
#include "Theme/SystemColorScheme.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QToolTip>
#include <QWidget>

#include <vector>

namespace oryn {

namespace {

// Dynamic property that marks a widget keeping its own scheme; its value is the scheme as an int.
const char* const kKeptScheme = "orynKeptScheme";

using Use = ZODColor::Use;

// The counterpart of a colour depends on what it is used for, so each palette role is sorted into
// text, border or fill.
Use useOfRole(QPalette::ColorRole role)
{
    switch (role) {
    case QPalette::WindowText:
    case QPalette::Text:
    case QPalette::ButtonText:
    case QPalette::BrightText:
    case QPalette::HighlightedText:
    case QPalette::ToolTipText:
    case QPalette::PlaceholderText:
    case QPalette::Link:
    case QPalette::LinkVisited: return Use::text;
    case QPalette::Light:
    case QPalette::Midlight:
    case QPalette::Mid:
    case QPalette::Dark:
    case QPalette::Shadow: return Use::border;
    default: return Use::fill;
    }
}

// Expects the name in lower case. The order of the tests matters only for a name holding several
// of the words; "selection-background-color" is a fill, "border-color" a border, and plain "color"
// falls through to text.
Use useOfProperty(const QString& property)
{
    if (property.contains(u"background") || property.contains(u"gridline"))
        return Use::fill;
    if (property.contains(u"border") || property.contains(u"outline"))
        return Use::border;
    return Use::text;
}

// The colours of one style-sheet value, each carried to the other scheme in the
// spelling it had ("rgba(r,g,b,a)" as the kit writes them, or "#rrggbb").
QString followValue(const QString& value, EditorColorScheme from, EditorColorScheme to, Use use)
{
    // Groups 1 to 3 are red, green and blue, group 4 the alpha with its leading comma, group 5 the
    // six hex digits. Other spellings, such as "#fff", eight hex digits or colour names, don't
    // match and are copied as they stand.
    static const QRegularExpression colour(
        QStringLiteral(R"(rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(,\s*[\d.]+\s*)?\)|#([0-9a-fA-F]{6})\b)"));
    QString out;
    qsizetype at = 0;
    auto it = colour.globalMatch(value);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += value.mid(at, m.capturedStart() - at);
        QColor c;
        if (m.capturedLength(5) > 0)
            c = QColor(QStringLiteral("#") + m.captured(5));
        else
            c = QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QColor mapped = ZODColor::counterpart(c, from, to, use);
        // An unchanged colour keeps its exact text, so a sheet with nothing to carry over compares
        // equal in `collect` and is not set again.
        if (mapped.rgb() == c.rgb()) {
            out += m.captured(0);
        } else if (m.capturedLength(5) > 0) {
            out += mapped.name(QColor::HexRgb);
        } else {
            // For "rgba(10,20,30,0.5)" this is ",0.5", which makes the form "rgba(%1,%2,%3,0.5)":
            // the opacity passes through untouched. It can hold no "%", so it can't upset the
            // `arg` calls.
            const QString alpha = m.captured(4);
            const QString form = alpha.isEmpty()
                ? QStringLiteral("rgb(%1,%2,%3)")
                : QString(QStringLiteral("rgba(%1,%2,%3") + alpha + QStringLiteral(")"));
            out += form.arg(mapped.red()).arg(mapped.green()).arg(mapped.blue());
        }
        at = m.capturedEnd();
    }
    out += value.mid(at);
    return out;
}

QString followStyleSheet(const QString& sheet, EditorColorScheme from, EditorColorScheme to)
{
    // Matches "name: value" up to the next ";" or brace. A selector such as "QPushButton:hover"
    // matches too, but its "value" holds no colour and comes back unchanged.
    static const QRegularExpression declaration(QStringLiteral(R"(([A-Za-z-]+)\s*:\s*([^;{}]+))"));
    QString out;
    qsizetype at = 0;
    auto it = declaration.globalMatch(sheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += sheet.mid(at, m.capturedStart(2) - at);
        out += followValue(m.captured(2), from, to, useOfProperty(m.captured(1).toLower()));
        at = m.capturedEnd(2);
    }
    out += sheet.mid(at);
    return out;
}

// What one widget will look like in the new scheme, worked out before anything
// changes, so no widget reads a colour its parent has already carried over.
struct Followed {
    // Guarded, because setting a palette or sheet on one widget runs code that may delete another
    // before its turn.
    QPointer<QWidget> widget;
    std::optional<QPalette> palette;
    std::optional<QString> styleSheet;
    std::optional<QColor> symbolColor;
};

// Gives a replacement palette holding just the brushes the widget sets for itself, or none when it
// has no palette of its own or nothing in it would change.
std::optional<QPalette> followPalette(const QWidget* w, const QPalette& inherited, EditorColorScheme from,
                                      EditorColorScheme to)
{
    if (!w->testAttribute(Qt::WA_SetPalette))
        return std::nullopt;
    const QPalette own = w->palette();
    QPalette next;
    bool changed = false;
    for (int g = 0; g < int(QPalette::NColorGroups); ++g) {
        const auto group = static_cast<QPalette::ColorGroup>(g);
        for (int r = 0; r < int(QPalette::NColorRoles); ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            if (!own.isBrushSet(group, role))
                continue;
            const QBrush& brush = own.brush(group, role);
            // A colour equal to the parent's came down from it and follows it there:
            // it is left unset.
            if (brush == inherited.brush(group, role)) {
                changed = true;
                continue;
            }
            // Gradients and textures have no single colour to map, so they are kept as they are.
            if (brush.style() != Qt::SolidPattern) {
                next.setBrush(group, role, brush);
                continue;
            }
            const QColor mapped = ZODColor::counterpart(brush.color(), from, to, useOfRole(role));
            changed = changed || mapped != brush.color();
            next.setColor(group, role, mapped);
        }
    }
    return changed ? std::optional(next) : std::nullopt;
}

// Adds `w` and then its children, so parents come before what they hold. `inherited` is the
// palette the parent has now, before the switch; `followPalette` needs it to tell inherited
// colours from own ones.
void collect(QWidget* w, const QPalette& inherited, EditorColorScheme from, EditorColorScheme to,
             std::vector<Followed>& out)
{
    if (w->property(kKeptScheme).isValid())
        return;
    Followed f{w, followPalette(w, inherited, from, to), std::nullopt, std::nullopt};
    if (!w->styleSheet().isEmpty()) {
        const QString next = followStyleSheet(w->styleSheet(), from, to);
        if (next != w->styleSheet())
            f.styleSheet = next;
    }
    if (auto* symbol = qobject_cast<SymbolView*>(w)) {
        const QColor mapped = ZODColor::counterpart(symbol->color(), from, to, Use::text);
        if (mapped != symbol->color())
            f.symbolColor = mapped;
    }
    if (f.palette || f.styleSheet || f.symbolColor)
        out.push_back(std::move(f));
    // Child windows are skipped: `apply` reaches them as top-level widgets, and a second visit
    // would list them twice.
    const QPalette mine = w->palette();
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow())
            collect(cw, mine, from, to, out);
}

} // namespace

EditorTheme::EditorTheme(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("editorTheme"));
    if (parent)
        parent->installEventFilter(this);
}

EditorTheme& EditorTheme::shared()
{
    // The application owns the theme and deletes it; the guarded pointer is then null, and a later
    // call makes a new one.
    static QPointer<EditorTheme> theme;
    if (!theme)
        theme = new EditorTheme(QCoreApplication::instance());
    return *theme;
}

void EditorTheme::attach(const UserDefaults& defaults)
{
    // Made once, so rereading the setting adds no second connection. The desktop's changes resolve
    // the current mode again, which leaves a forced "dark" or "light" as it is.
    if (!m_desktop) {
        m_desktop = new SystemColorScheme(this);
        connect(m_desktop, &SystemColorScheme::changed, this, [this] { follow(m_mode); });
    }
    follow(defaults.stringValue(QLatin1String(PersistedKeys::kThemeMode)).value_or(QStringLiteral("system")));
}

void EditorTheme::setMode(UserDefaults& defaults, const QString& mode)
{
    defaults.setString(QLatin1String(PersistedKeys::kThemeMode), mode);
    follow(mode);
}

void EditorTheme::follow(const QString& mode)
{
    m_mode = mode;
    apply(resolve(mode, m_desktop ? m_desktop->current() : std::nullopt));
}

EditorColorScheme EditorTheme::scheme() const
{
    return ZODColor::programScheme();
}

EditorColorScheme EditorTheme::resolve(const QString& mode, std::optional<EditorColorScheme> desktop)
{
    if (mode == u"dark")
        return EditorColorScheme::dark;
    if (mode == u"light")
        return EditorColorScheme::light;
    // The kit's own look is the dark one; a desktop that states nothing keeps it.
    return desktop.value_or(EditorColorScheme::dark);
}

void EditorTheme::keepScheme(QWidget* widget, EditorColorScheme scheme)
{
    // Counted once per widget, however often its scheme is set; the count drops when the widget is
    // destroyed. `eventFilter` relies on it to skip the ancestor search when no widget keeps a
    // scheme.
    if (!widget->property(kKeptScheme).isValid()) {
        EditorTheme& theme = shared();
        ++theme.m_keptWidgets;
        QObject::connect(widget, &QObject::destroyed, &theme, [&theme] { --theme.m_keptWidgets; });
    }
    widget->setProperty(kKeptScheme, static_cast<int>(scheme));
    // The palette has to be built while this scope is in force.
    ZODColor::SchemeScope scope(scheme);
    widget->setPalette(OrynDesktopLook::palette());
}

std::optional<EditorColorScheme> EditorTheme::keptScheme(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant kept = w->property(kKeptScheme);
        if (kept.isValid())
            return static_cast<EditorColorScheme>(kept.toInt());
        // The search ends at the window, so a dialog doesn't take over the scheme kept by its
        // parent window.
        if (w->isWindow())
            break;
    }
    return std::nullopt;
}

void EditorTheme::apply(EditorColorScheme scheme)
{
    const EditorColorScheme from = ZODColor::programScheme();
    // Nothing is touched and no signal is sent when the scheme is already in force.
    if (scheme == from)
        return;
    std::vector<Followed> followed;
    const QPalette appPalette = QApplication::palette();
    for (QWidget* top : QApplication::topLevelWidgets())
        collect(top, appPalette, from, scheme, followed);

    // Has to come after the walk and before the palettes below, which are built for the new
    // scheme.
    ZODColor::setProgramScheme(scheme);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setPalette(OrynDesktopLook::palette());
        QToolTip::setPalette(OrynDesktopLook::palette());
    }
    for (Followed& f : followed) {
        if (!f.widget)
            continue;
        if (f.palette)
            f.widget->setPalette(*f.palette);
        if (f.styleSheet)
            f.widget->setStyleSheet(*f.styleSheet);
        // The cast holds because `collect` sets a symbol colour just for a `SymbolView`.
        if (f.symbolColor)
            static_cast<SymbolView*>(f.widget.data())->setColor(*f.symbolColor);
    }
    for (QWidget* w : QApplication::allWidgets())
        w->update();
    Q_EMIT schemeChanged(scheme);
}

bool EditorTheme::eventFilter(QObject* watched, QEvent* event)
{
    // A window that keeps its own scheme paints in it: its paint events run again
    // here under that scheme, and go no further.
    if (event->type() != QEvent::Paint || m_inKeptPaint || m_keptWidgets == 0 || !watched->isWidgetType())
        return false;
    const std::optional<EditorColorScheme> kept = keptScheme(static_cast<QWidget*>(watched));
    if (!kept || *kept == ZODColor::scheme())
        return false;
    ZODColor::SchemeScope scope(*kept);
    // `sendEvent` passes through this filter again; the flag lets that second pass through to the
    // widget.
    m_inKeptPaint = true;
    QCoreApplication::sendEvent(watched, event);
    m_inKeptPaint = false;
    return true;
}

} // namespace oryn
