/*
 * Builds the editor's top bar from two groups of controls with the project title floating in the
 * gap between them, and keeps it in step with the editor. State comes in through setInputs as one
 * whole snapshot, which refreshes the controls and then refits the bar. Clicks go out either
 * through the callbacks or, by command id, through the command centre, and commandBlockedReason
 * decides both whether a command control is usable and whether its click runs. Width is settled in
 * a fixed order: fitToWidth drops optional parts and lays out the groups, then placeTitle uses
 * their final geometry.
 */
#include "App/Editor/UI/ORYNToolbar.h"
#include "App/HubFeatures/UI/ORYNApprovalBell.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Platform/Foundation/CountText.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitPartLooks.h"

#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/UI/ToolbarTimecodeField.h"
#include "App/EditorCommandCenter.h"
#include "App/EditorCommands.h"
#include "Core/Input/KeyCombo.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/BetaPill.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/ORYNToolbarButton.h"
#include "Views/Components/ORYNToolbarToggle.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/PresetStrips.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oryn {

namespace {

// Caps the name's text, not the whole title: with the 38 px of decoration the title is at most 258
// px wide.
constexpr int kTitleMaxWidth = 220;

// Returns a box around the line rather than the line itself, so the 6 px on either side go
// wherever the divider is placed, on top of the row's own spacing.
QWidget* divider(QWidget* parent)
{
    auto* d = PanelKit::divider(ZODColor::borderSubtle(), parent, Qt::Vertical);
    d->setFixedHeight(16);
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(d);
    return box;
}

// A control whose handler is not built yet: shown, but inert. The chip, shown only
// while there are cloud jobs, is also faded.
void disableUnbuilt(QWidget* widget, bool built)
{
    widget->setEnabled(built);
}

void fadeUnbuilt(QWidget* widget, bool built)
{
    widget->setEnabled(built);
    if (!built) {
        // The widget owns the effect. Nothing takes it off again, so whether the control is built
        // has to be known when the bar is constructed.
        auto* fade = new QGraphicsOpacityEffect(widget);
        fade->setOpacity(0.35);
        widget->setGraphicsEffect(fade);
    }
}

// A rounded chip painted on a tinted ground.
class Chip : public QWidget {
public:
    Chip(const QColor& fill, QWidget* parent)
        : QWidget(parent)
        , m_fill(fill)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 2, 6, 2);
        row->setSpacing(4);
        setFixedHeight(20);
    }
    // The cast holds because the constructor installs a QHBoxLayout; giving a chip another kind of
    // layout would break it.
    QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        // A chip with no handler is a plain indicator, as the selection and saved chips are.
        if (onClick && isEnabled())
            onClick();
    }

public:
    // Set after construction by the code that builds the chip; it may stay empty.
    std::function<void()> onClick;

private:
    QColor m_fill;
};

// The centre title: a swatch made from the project name and the name itself.
class CentreTitle : public QWidget {
public:
    explicit CentreTitle(QWidget* parent)
        : QWidget(parent)
    {
        // The title lies on the bar without being a control, so mouse events pass through to what
        // is beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Measuring, eliding and painting all read this one font, which keeps the computed width
        // true to what is drawn.
        setFont(ORYNType::systemFont(12, ORYNFontWeight::medium));
    }
    /// Room around the name: the swatch and the padding.
    static constexpr int kDecoration = 8 + 12 + 8 + 10;

    void setName(const QString& name)
    {
        m_name = name;
        elide();
    }
    /// The most width the title may take; the name is elided to fit.
    void setRoom(int width)
    {
        m_room = width;
        elide();
    }
    /// Whether any of the name shows inside the room given.
    bool showsName() const { return !m_shown.isEmpty() || m_name.isEmpty(); }
    // Measured from the elided text, so the title shrinks with its room. A shown name 100 px wide
    // gives 138 by 24.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        return {kDecoration + std::min(fm.horizontalAdvance(m_shown), kTitleMaxWidth), 24};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(PanelKit::grey(0.14));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
        // The colours come from the full name, not the elided one, so narrowing the window does
        // not change the swatch.
        const auto [first, second] = ORYNToolbar::swatchColors(m_name);
        const QRectF swatch(8, (height() - 12) / 2.0, 12, 12);
        QLinearGradient gradient(swatch.topLeft(), swatch.bottomRight());
        gradient.setColorAt(0, first);
        gradient.setColorAt(1, second);
        p.setBrush(gradient);
        p.drawRoundedRect(swatch, 3, 3);
        p.setPen(ZODColor::textPrimary());
        p.setFont(font());
        // The text starts after the swatch and its gaps (8 + 12 + 8 = 28) and stops 8 px short of
        // the right edge. Those 36 px are 2 fewer than kDecoration, which leaves the name a little
        // slack.
        p.drawText(QRectF(28, 0, width() - 28 - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, m_shown);
    }

private:
    // Works out the shown text again from the full name, so a title that was cut gets its letters
    // back when there is more room.
    void elide()
    {
        const QFontMetrics fm(font());
        // A room of 150 leaves 112 px for the name; a room of 38 or less leaves none, and the
        // shown text becomes empty.
        const int room = std::min(kTitleMaxWidth, m_room - kDecoration);
        m_shown = room > 0 ? fm.elidedText(m_name, Qt::ElideMiddle, room) : QString();
        // An ellipsis alone says nothing.
        if (m_shown == QStringLiteral("\u2026"))
            m_shown.clear();
        // The title is in no layout, so it has to take its new size itself.
        resize(sizeHint());
        update();
    }

    QString m_name;
    QString m_shown;
    // Until placeTitle gives it the real gap, the name may use its full 220 px.
    int m_room = kTitleMaxWidth + kDecoration;
};

// The AI button: "sparkles" and "AI" on a tinted rounded ground.
class AIButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    // The button narrows from 46 to 28 px while running because the word is dropped, so the layout
    // has to be told that the size hint changed.
    void setRunning(bool running)
    {
        m_running = running;
        setToolTip(running ? QStringLiteral("AI is processing…") : QStringLiteral("Open AI Inspector (Ctrl+Alt+O)"));
        updateGeometry();
        update();
    }
    QSize sizeHint() const override { return {m_running ? 28 : 46, 22}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tone = m_running ? ZODColor::warning() : ZODColor::aiPurple();
        p.setPen(QPen(ZODColor::withOpacity(tone, m_running ? 0.55 : 0.45), 1));
        p.setBrush(ZODColor::withOpacity(tone, m_running ? 0.15 : 0.18));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // At the hinted widths the icon stays put between the two states: (28 - 12) / 2 is also 8.
        const QRectF icon(m_running ? (width() - 12) / 2.0 : 8, (height() - 12) / 2.0, 12, 12);
        OrynSymbols::paint(p, icon, QStringLiteral("sparkles"), 11, tone);
        if (!m_running) {
            p.setPen(tone);
            p.setFont(ORYNType::systemFont(11, ORYNFontWeight::bold));
            // The icon ends at 20 and the word starts at 24, leaving 22 of the 46 px for it.
            p.drawText(QRectF(icon.right() + 4, 0, width() - icon.right() - 4, height()), Qt::AlignVCenter,
                       QStringLiteral("AI"));
        }
    }

private:
    bool m_running = false;
};

// The zoom control: "66% View ⌄"; lit while its popover is shown.
class ZoomControl : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    // A plain field: whoever changes it must also call update() for the ground to appear or go.
    bool lit = false;
    QSize sizeHint() const override
    {
        const QFontMetrics fm(ORYNType::systemFont(11, ORYNFontWeight::medium, true));
        // The 26 px beyond the text pay for the 5 px left inset, the 10 px chevron with 5 px to
        // its right, and 6 px of slack before it. They have to match the offsets in paintEvent.
        return {fm.horizontalAdvance(text()) + 10 + 16, 22};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (lit) {
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::bgHover());
            p.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        p.setPen(ZODColor::textSecondary());
        p.setFont(ORYNType::systemFont(11, ORYNFontWeight::medium, true));
        p.drawText(QRectF(5, 0, width() - 20, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        OrynSymbols::paint(p, QRectF(width() - 15, (height() - 10) / 2.0, 10, 10), QStringLiteral("chevron.down"), 8,
                           ZODColor::textSecondary());
    }
};

QString zoomText(int zoom)
{
    return QString::number(zoom) + QStringLiteral("% View");
}

} // namespace

// The order of the steps matters: the callbacks are stored before the groups are built, since some
// controls read them then, and the title exists before the event filters that place it.
ORYNToolbar::ORYNToolbar(ORYNToolbarCallbacks callbacks, EditorCommandCenter* commands, Scheduler& scheduler,
                         QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_commands(commands)
    , m_scheduler(scheduler)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The title lies in the gap between the two groups, elided to fit it.
    m_title = new CentreTitle(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    m_leftGroup = buildLeftGroup();
    m_rightGroup = buildRightGroup();
    row->addWidget(m_leftGroup);
    // The stretch takes all spare width, which pins the groups to the two ends and opens the gap
    // for the title.
    row->addStretch(1);
    row->addWidget(m_rightGroup);
    // A chip shown or hidden moves the right group: the title keeps clear of it.
    m_leftGroup->installEventFilter(this);
    m_rightGroup->installEventFilter(this);
    // Gives each chip, toggle and label a defined state before the first real inputs arrive. It
    // comes last because it touches the title and widgets of both groups.
    setInputs(ORYNToolbarInputs{});
}

QString ORYNToolbar::undoTooltip(bool canUndo, qsizetype depth)
{
    // The depth is ignored when undo is not possible, so a leftover count cannot show.
    if (!canUndo)
        return QStringLiteral("Undo");
    return QStringLiteral("Undo (%1)").arg(CountText::of(depth, u"step"));
}

std::pair<QColor, QColor> ORYNToolbar::swatchColors(const QString& projectName)
{
    // The fixed seed keeps the process's random hash seed out, so a name does not change colour
    // from one run to the next. The remainder is taken while the hash is still unsigned, which
    // keeps it within 0 to 359.
    const int h = static_cast<int>(qHash(projectName, 0) % 360);
    const double hue = h / 360.0;
    // The second hue lies 0.12 further round the colour wheel and must wrap, since fromHsvF takes
    // hues from 0 to 1. For h = 330 the first hue is about 0.917 and the second 1.037, which
    // becomes 0.037.
    const double second = std::fmod(hue + 0.12, 1.0);
    return {QColor::fromHsvF(hue, 0.72, 0.68), QColor::fromHsvF(second, 0.6, 0.52)};
}

QWidget* ORYNToolbar::buildLeftGroup()
{
    auto* group = new QWidget(this);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    // Word-mark: "ORYN", the "VAV" badge and the beta pill; not clickable.
    auto* mark = new QWidget(group);
    auto* markRow = new QHBoxLayout(mark);
    markRow->setContentsMargins(0, 0, 0, 0);
    markRow->setSpacing(5);
    QFont wordFont = ORYNType::systemFont(13, ORYNFontWeight::semibold);
    wordFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    markRow->addWidget(EditorChrome::label(QStringLiteral("ORYN"), wordFont, ZODColor::textPrimary(), mark));
    auto* badge = EditorChrome::label(QStringLiteral("VAV"), ORYNType::monoFont(8, ORYNFontWeight::bold),
                                      ZODColor::textPrimary(), mark);
    badge->setContentsMargins(4, 1, 4, 1);
    badge->setFixedHeight(14);
    PanelKit::styleBlendedBackground(badge, PanelKit::SheetColour::hex(ZODColor::aiPurple()),
                                     PanelKit::SheetColour::hex(ZODColor::aiMag()), 3);
    markRow->addWidget(badge, 0, Qt::AlignVCenter);
    // Kept, like the beta pill below, because fitToWidth hides them when the bar is too narrow.
    m_badge = badge;
    m_betaPill = new BetaPill(mark);
    markRow->addWidget(m_betaPill, 0, Qt::AlignVCenter);
    row->addWidget(mark);
    row->addWidget(divider(group));

    // For buttons that call a callback directly instead of a command. They are not in
    // m_commandControls, so refreshCommands does not touch them: one built without an action stays
    // disabled.
    auto button = [this, group](const QString& icon, const QString& tip, const std::function<void()>& action,
                                const QString& shortcut) {
        auto* b = new ORYNToolbarButton(icon, tip, action, std::nullopt, false, shortcut, m_scheduler, group);
        disableUnbuilt(b, action != nullptr);
        return b;
    };
    row->addWidget(
        button(QStringLiteral("chevron.left"), QStringLiteral("Back to Projects"), m_callbacks.onReturn, {}));
    row->addWidget(divider(group));
    m_undo = commandButton("undo", QStringLiteral("arrow.uturn.backward"), group);
    m_redo = commandButton("redo", QStringLiteral("arrow.uturn.forward"), group);
    row->addWidget(m_undo);
    row->addWidget(m_redo);
    row->addWidget(divider(group));
    row->addWidget(commandButton("importMedia", QStringLiteral("arrow.down.circle"), group));
    row->addWidget(commandButton("showKeywords", QStringLiteral("tag"), group));
    row->addWidget(commandButton("toggleFavorite", QStringLiteral("checkmark.circle"), group));
    row->addWidget(commandButton("exportProject", QStringLiteral("arrow.triangle.branch"), group));
    return group;
}

QWidget* ORYNToolbar::buildTimecodeField(QWidget* group)
{
    // The callbacks are looked up when the field reports something, not when it is built, and a
    // missing one means the report is dropped.
    m_timecode = new ToolbarTimecodeField(
        [this](qint64 frame) {
            if (m_callbacks.onSeek)
                m_callbacks.onSeek(frame);
        },
        group);
    m_timecode->setOnRefused([this](const QString& why) {
        if (m_callbacks.onTimecodeRefused)
            m_callbacks.onTimecodeRefused(why);
    });
    return m_timecode;
}

// The chips made here have no content of their own yet: setInputs fills in their counts and labels
// and decides which of them show. The members keep the parts it has to reach.
QWidget* ORYNToolbar::buildRightGroup()
{
    auto* group = new QWidget(this);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    auto* ai = new AIButton(group);
    bindCommand("openAIInspector", ai);
    m_ai = ai;
    row->addWidget(ai);

    auto* selection = new Chip(Qt::transparent, group);
    selection->row()->addWidget(
        new SymbolView(QStringLiteral("checkmark.rectangle.stack.fill"), 11, ZODColor::accent(), selection));
    m_selectionCount = EditorChrome::label({}, ORYNType::systemFont(11, ORYNFontWeight::semibold, true),
                                           ZODColor::accent(), selection);
    selection->row()->addWidget(m_selectionCount);
    m_selectionChip = selection;
    row->addWidget(selection);

    auto* saved = new Chip(Qt::transparent, group);
    saved->row()->addWidget(
        new SymbolView(QStringLiteral("checkmark.circle.fill"), 12, ZODColor::literal(0.2, 0.75, 0.35), saved));
    saved->setToolTip(QStringLiteral("Project saved"));
    m_savedChip = saved;
    row->addWidget(saved);

    auto* loop = new Chip(ZODColor::withOpacity(ZODColor::accent(), 0.15), group);
    loop->row()->addWidget(new SymbolView(QStringLiteral("repeat"), 11, ZODColor::accent(), loop));
    loop->setToolTip(QStringLiteral("Loop active — click to clear (Ctrl+L)"));
    // A chip is not a QAbstractButton, so it cannot go through bindCommand and is not disabled by
    // refreshCommands. The check inside runCommand is what holds back a blocked command here.
    loop->onClick = [this] { runCommand(QStringLiteral("clearLoop")); };
    loop->setCursor(Qt::PointingHandCursor);
    m_loopChip = loop;
    row->addWidget(loop);

    auto* style = new Chip(ZODColor::withOpacity(ZODColor::aiPurple(), 0.15), group);
    style->row()->addWidget(
        new SymbolView(QStringLiteral("sparkles.rectangle.stack"), 11, ZODColor::aiPurple(), style));
    m_styleLabel =
        EditorChrome::label({}, ORYNType::systemFont(10, ORYNFontWeight::medium), ZODColor::aiPurple(), style);
    style->row()->addWidget(m_styleLabel);
    style->onClick = [this] {
        if (m_callbacks.onCreatorStyleTap)
            m_callbacks.onCreatorStyleTap();
    };
    m_styleChip = style;
    row->addWidget(style);
    row->addWidget(divider(group));

    auto* cloud = new Chip(ZODColor::bgHover(), group);
    m_cloudSymbol = new SymbolView(QStringLiteral("cloud.fill"), 11, ZODColor::ink5(), cloud);
    cloud->row()->addWidget(m_cloudSymbol);
    m_cloudCount =
        EditorChrome::label({}, ORYNType::systemFont(10, ORYNFontWeight::semibold, true), ZODColor::ink6(), cloud);
    cloud->row()->addWidget(m_cloudCount);
    cloud->setToolTip(QStringLiteral("Cloud render queue"));
    // Unlike the style chip, this one copies the callback as it is now, and the line below settles
    // from the same value whether the chip is faded.
    cloud->onClick = m_callbacks.onCloudQueueTap;
    fadeUnbuilt(cloud, m_callbacks.onCloudQueueTap != nullptr);
    m_cloudChip = cloud;
    row->addWidget(cloud);

    // The button gets an empty handler because bindCommand connects the click; giving it one as
    // well would act twice.
    auto* notes = EditorChrome::symbolButton(QStringLiteral("note.text"), 13, ZODColor::iconSecondary(),
                                             QStringLiteral("Project Notes"), {}, group);
    bindCommand("showProjectNotesPanel", notes);
    row->addWidget(notes);
    m_approvalBell = new ORYNApprovalBell(ApprovalCenter::shared(), m_callbacks.onApprovalTap, 0.82, group);
    row->addWidget(m_approvalBell);
    row->addWidget(divider(group));

    row->addWidget(buildTimecodeField(group));
    row->addWidget(divider(group));

    // The active state and tooltip are only starting values; setInputs replaces both, here and for
    // the inspector toggle.
    m_sidebarToggle =
        new ORYNToolbarToggle(QStringLiteral("sidebar.left"), true, QStringLiteral("Hide Browser"), {}, group);
    bindCommand("toggleBrowser", m_sidebarToggle);
    m_inspectorToggle =
        new ORYNToolbarToggle(QStringLiteral("sidebar.right"), true, QStringLiteral("Hide Inspector"), {}, group);
    bindCommand("toggleInspector", m_inspectorToggle);
    row->addWidget(m_sidebarToggle);
    row->addWidget(m_inspectorToggle);
    row->addWidget(divider(group));

    auto* zoom = new ZoomControl(group);
    zoom->setToolTip(QStringLiteral("Viewer zoom"));
    zoom->setCursor(Qt::PointingHandCursor);
    // The picker pointer doubles as the open state: it is set in showZoomPicker and nulled on
    // dismissal, so a second click closes the popover instead of stacking another.
    connect(zoom, &QAbstractButton::clicked, this, [this] {
        if (m_zoomPicker)
            m_zoomPicker->close();
        else
            showZoomPicker();
    });
    m_zoom = zoom;
    row->addWidget(zoom);
    return group;
}

// Takes the title and shortcut from the command registry, so the button's wording follows the
// command's definition.
ORYNToolbarButton* ORYNToolbar::commandButton(const char* id, const QString& icon, QWidget* parent)
{
    const QString name = QString::fromLatin1(id);
    const CommandDescriptor* command = EditorCommands::registry().find(name);
    // Catches a misspelt id in debug builds. Without assertions the id serves as the title, and
    // commandBlockedReason keeps the button blocked as an unknown command.
    Q_ASSERT_X(command, "ORYNToolbar", id);
    const QString title = command ? QString::fromUtf8(command->title.data(), qsizetype(command->title.size())) : name;
    // The action is left empty, since bindCommand supplies the click.
    auto* b = new ORYNToolbarButton(icon, title, {}, std::nullopt, false, commandKey(name), m_scheduler, parent);
    bindCommand(id, b);
    return b;
}

// Records the control for refreshCommands and connects its click. The id is captured by value
// because the handler outlives this call.
void ORYNToolbar::bindCommand(const char* id, QAbstractButton* control)
{
    const QString name = QString::fromLatin1(id);
    m_commandControls.append({name, control});
    // The kit's button refuses clicks itself while it has a reason; the others are
    // disabled widgets then and never click.
    connect(control, &QAbstractButton::clicked, this, [this, name] {
        // Asked again at the moment of the click, as the registry or the command centre may answer
        // differently from when the control was last refreshed.
        if (!commandBlockedReason(name))
            runCommand(name);
    });
}

// Checks for itself because the loop chip calls it without going through bindCommand. With no
// command centre it does nothing.
void ORYNToolbar::runCommand(const QString& id)
{
    if (m_commands && !commandBlockedReason(id))
        m_commands->call(id);
}

// Gives the shortcut as portable text, or an empty string when the command has none or its
// notation does not parse. Callers treat empty as no shortcut to show.
QString ORYNToolbar::commandKey(const QString& id)
{
    const QString notation = EditorCommands::registry().shortcut(id);
    if (notation.isEmpty())
        return {};
    const auto combo = KeyCombo::parse(notation);
    return combo ? combo->portableText() : QString();
}

// Returns the first control bound to the id, or null when the bar has none.
QAbstractButton* ORYNToolbar::commandControl(const QString& id) const
{
    for (const CommandControl& c : m_commandControls)
        if (c.id == id)
            return c.control;
    return nullptr;
}

// The first obstacle found is the one reported, from the most general to the most specific; no
// value means the command may run. Undo in a window with no such action therefore reads as not
// available here, even when there is also nothing to undo.
std::optional<QString> ORYNToolbar::commandBlockedReason(const QString& id) const
{
    const CommandRegistry& registry = EditorCommands::registry();
    if (!registry.find(id))
        return QStringLiteral("Unknown command \u201c%1\u201d").arg(id);
    // The registry answers with an empty string when it has no objection.
    if (const QString reason = registry.unavailableReason(id); !reason.isEmpty())
        return reason;
    if (!m_commands || !m_commands->hasAction(id))
        return QStringLiteral("Not available in this window");
    // Undo and redo also depend on the last snapshot, so m_inputs has to be current before this is
    // asked.
    if (id == QLatin1String("undo") && !m_inputs.canUndo)
        return QStringLiteral("Nothing to undo");
    if (id == QLatin1String("redo") && !m_inputs.canRedo)
        return QStringLiteral("Nothing to redo");
    return std::nullopt;
}

// Toolbar buttons are given the reason itself along with their title, while other controls can
// only be switched on or off. Undo gets its title from undoTooltip so that it can mention the
// depth.
void ORYNToolbar::refreshCommands()
{
    for (const CommandControl& c : m_commandControls) {
        const std::optional<QString> reason = commandBlockedReason(c.id);
        if (auto* button = qobject_cast<ORYNToolbarButton*>(c.control)) {
            const CommandDescriptor* command = EditorCommands::registry().find(c.id);
            QString title = command ? QString::fromUtf8(command->title.data(), qsizetype(command->title.size())) : c.id;
            if (c.id == QLatin1String("undo"))
                title = undoTooltip(m_inputs.canUndo, m_inputs.undoStackDepth);
            button->setState(title, reason);
        } else {
            c.control->setEnabled(!reason);
        }
    }
}

void ORYNToolbar::setInputs(const ORYNToolbarInputs& inputs)
{
    // Stored first: the command checks just below and the zoom picker later read the snapshot from
    // this member.
    m_inputs = inputs;
    refreshCommands();

    // The document's name, shown as data.
    static_cast<CentreTitle*>(m_title)->setName(ShownText::escaped(inputs.projectName));

    auto* ai = static_cast<AIButton*>(m_ai);
    ai->setVisible(inputs.chromeVariant != ChromeVariant::pro);
    ai->setRunning(inputs.aiRunning);
    if (inputs.chromeVariant == ChromeVariant::aurora) {
        // Made once and kept while the variant stays the same, so repeated updates do not rebuild
        // it. Setting the effect to null in the other branch deletes it.
        if (!ai->graphicsEffect()) {
            auto* glow = new QGraphicsDropShadowEffect(ai);
            glow->setBlurRadius(16);
            glow->setOffset(0, 0);
            glow->setColor(ZODColor::withOpacity(ZODColor::aiPurple(), 0.4));
            ai->setGraphicsEffect(glow);
        }
    } else {
        ai->setGraphicsEffect(nullptr);
    }

    // A single selected clip shows no chip; the count appears from two.
    m_selectionChip->setVisible(inputs.selectedClipCount >= 2);
    m_selectionCount->setText(QString::number(inputs.selectedClipCount));
    m_savedChip->setVisible(inputs.showSavedBadge);
    m_loopChip->setVisible(inputs.loopEnabled);
    // An empty label means no active style and hides the whole chip, icon included.
    m_styleChip->setVisible(!inputs.creatorStyleLabel.isEmpty());
    m_styleLabel->setText(inputs.creatorStyleLabel);
    m_styleChip->setToolTip(QStringLiteral("Active creator style: ") + inputs.creatorStyleLabel
                            + QStringLiteral(" — click to open library"));

    m_cloudChip->setVisible(inputs.hasCloudJobs);
    // Running jobs take precedence over failed ones: with 2 active and 1 failed the chip shows 2,
    // and the failure appears once none is active.
    if (inputs.activeCloudJobs > 0) {
        m_cloudSymbol->setSymbol(QStringLiteral("cloud.bolt.fill"));
        m_cloudSymbol->setColor(ZODColor::primary());
        m_cloudCount->setText(QString::number(inputs.activeCloudJobs));
        PanelKit::setTextColour(m_cloudCount, ZODColor::ink6());
    } else if (inputs.failedCloudJobs > 0) {
        m_cloudSymbol->setSymbol(QStringLiteral("cloud.slash.fill"));
        m_cloudSymbol->setColor(ZODColor::destructive());
        m_cloudCount->setText(QString::number(inputs.failedCloudJobs));
        PanelKit::setTextColour(m_cloudCount, ZODColor::destructive());
    } else {
        m_cloudSymbol->setSymbol(QStringLiteral("cloud.fill"));
        m_cloudSymbol->setColor(ZODColor::ink5());
        // With nothing running or failed the count is emptied, which hides its label below and
        // leaves the icon alone in the chip.
        m_cloudCount->clear();
    }
    m_cloudCount->setVisible(!m_cloudCount->text().isEmpty());

    // While editing, the typed text stays; the display follows the playhead again after.
    m_timecode->setPlayhead(inputs.playheadFrame, inputs.frameRate);

    m_sidebarToggle->setActive(inputs.showSidebar);
    m_sidebarToggle->setToolTip(inputs.showSidebar ? QStringLiteral("Hide Browser") : QStringLiteral("Show Browser"));
    m_inspectorToggle->setActive(inputs.showInspector);
    const QString inspectorKey = commandKey(QStringLiteral("toggleInspector"));
    // The key is added in brackets, and the brackets are left out along with it when the command
    // has no usable shortcut.
    m_inspectorToggle->setToolTip(
        (inputs.showInspector ? QStringLiteral("Hide Inspector") : QStringLiteral("Show Inspector"))
        + (inspectorKey.isEmpty() ? QString() : QStringLiteral(" (") + inspectorKey + QLatin1Char(')')));
    m_zoom->setText(zoomText(inputs.viewerZoom));
    m_zoom->updateGeometry();
    // Last, because the chips and texts set above decide how wide the groups are.
    fitToWidth();
}

void ORYNToolbar::fitToWidth()
{
    // What the bar gives up, in turn, where the window is too narrow for all of it
    // and a few letters of the project name: the style chip's words (its icon and
    // tooltip stay), then the beta pill and the badge beside the word-mark.
    constexpr int kNameRoom = CentreTitle::kDecoration + 24 + 2 * 8;
    // Listed in the order they are given up. The name's room above comes to 38 + 24 + 16 = 78 px,
    // and its 24 and 8 repeat the least name and clearance of placeTitle, so the two places have
    // to change together.
    const QList<QWidget*> steps{m_styleLabel, m_betaPill, m_badge};
    // Shown or hidden, a part's rows are measured afresh, inside out.
    const auto show = [this](QWidget* w, bool shown) {
        // A part can sit several rows deep, as the pill does in the word-mark inside the left
        // group. Each layout between it and the bar must forget its cached size, or the group's
        // size hint would still count the hidden part.
        w->setVisible(shown);
        for (QWidget* at = w->parentWidget(); at && at != this; at = at->parentWidget())
            if (at->layout())
                at->layout()->invalidate();
    };
    // Each pass starts with everything shown, so parts dropped earlier come back when the bar has
    // grown.
    for (QWidget* w : steps)
        show(w, true);
    const auto needed = [this] {
        const QMargins m = layout()->contentsMargins();
        // Uses size hints rather than present widths, since nothing has been laid out since the
        // parts changed. Groups of 300 and 520 px need 12 + 300 + 78 + 520 + 12 = 922.
        return m.left() + m_leftGroup->sizeHint().width() + kNameRoom + m_rightGroup->sizeHint().width() + m.right();
    };
    for (QWidget* w : steps) {
        // Stops at the first fit. At a width of 900 those 922 px cost the style label; if that
        // saves 70 px, the 852 left over fit and the pill and badge stay. If all three go and it
        // is still too tight, the title gives way in placeTitle.
        if (needed() <= width())
            break;
        show(w, false);
    }
    // Laid out now, so the title is placed in the gap as it will be.
    layout()->invalidate();
    layout()->activate();
    // Called directly because the event filter places the title only when a group moves, resizes,
    // shows or hides, and a new project name alone may cause none of these.
    placeTitle();
}

// Builds the list afresh on each opening, so the tick and the highlight match the zoom in the
// latest inputs.
void ORYNToolbar::showZoomPicker()
{
    auto* content = new QWidget;
    content->setFixedWidth(120);
    EditorChrome::fillBackground(content, ZODColor::bgPanel());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    for (const int level : kZoomLevels) {
        const bool current = level == m_inputs.viewerZoom;
        auto* rowButton = EditorChrome::flatButton(
            QString::number(level) + QLatin1Char('%') + (current ? QStringLiteral("   ✓") : QString()),
            ORYNType::systemFont(11, ORYNFontWeight::regular, true),
            current ? ZODColor::accent() : ZODColor::textPrimary(),
            current ? ZODColor::withOpacity(ZODColor::accent(), 0.1) : QColor(Qt::transparent), 4, 8, 4,
            [this, level] { chooseZoom(level); }, Qt::transparent, content);
        // Object names let a row be found by its level, such as zoom66 if that level is listed.
        rowButton->setObjectName(QStringLiteral("zoom%1").arg(level));
        column->addWidget(rowButton);
    }
    auto* line = new QWidget(content);
    line->setFixedHeight(1);
    EditorChrome::fillBackground(line, ZODColor::borderSubtle());
    column->addWidget(line);
    auto* fit = EditorChrome::flatButton(
        QStringLiteral("Fit"), ORYNType::systemFont(11), ZODColor::textPrimary(), Qt::transparent, 4, 8, 4,
        [this] { chooseZoom(66); }, Qt::transparent, content);
    fit->setObjectName(QStringLiteral("zoomFit"));
    column->addWidget(fit);
    auto* popover = new Popover(content, this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    // Undoes the three things set below, however the popover was closed, so the control does not
    // stay lit and the next click opens a new one.
    popover->onDismiss = [this] {
        static_cast<ZoomControl*>(m_zoom)->lit = false;
        m_zoom->update();
        m_zoomPicker = nullptr;
    };
    m_zoomPicker = popover;
    static_cast<ZoomControl*>(m_zoom)->lit = true;
    m_zoom->update();
    popover->showFor(m_zoom);
}

// Only reports the choice. The control's text and the tick follow when the new zoom comes back
// through setInputs.
void ORYNToolbar::chooseZoom(int level)
{
    if (m_callbacks.onViewerZoom)
        m_callbacks.onViewerZoom(level);
    if (m_zoomPicker)
        m_zoomPicker->close();
}

// Relies on the groups' geometry being current, so after a change in their contents the layout has
// to be activated first, as fitToWidth does.
void ORYNToolbar::placeTitle()
{
    // Centred on the bar where the gap between the two groups allows, else moved
    // along inside the gap, its name elided to the gap's width; hidden when not even
    // a few letters fit.
    constexpr int kClearance = 8;
    constexpr int kLeastName = 24;
    auto* title = static_cast<CentreTitle*>(m_title);
    // QRect::right() is the last pixel inside, hence the extra 1: a group at 12 and 300 px wide
    // has its right at 311, and the title may start at 320. A group not on show leaves its side
    // free up to the clearance from the bar's edge.
    const int from = m_leftGroup->isVisible() ? m_leftGroup->geometry().right() + 1 + kClearance : kClearance;
    const int to = m_rightGroup->isVisible() ? m_rightGroup->geometry().left() - kClearance : width() - kClearance;
    const int room = to - from;
    // Must come before the checks and the move below, because both the shown name and the title's
    // width follow from the room.
    title->setRoom(room);
    // At least 62 px are needed, 38 for the decoration and 24 for letters. A name cut down to
    // nothing also hides the title, while a project without a name keeps its swatch.
    const bool fits = room >= CentreTitle::kDecoration + kLeastName && title->showsName();
    title->setVisible(fits);
    if (!fits)
        return;
    // In a 1000 px bar a 200 px title centres at 400. With the gap from 320 to 560 it may start no
    // later than 360, so it moves there. The inner max keeps the upper bound from falling below
    // the lower one, for which std::clamp is undefined.
    const int x = std::clamp((width() - title->width()) / 2, from, std::max(from, to - title->width()));
    title->move(x, (height() - title->height()) / 2);
    // Stacked beneath the groups, so it cannot cover a control.
    title->lower();
}

// Only the groups are watched, not the title, so placing it here does not set off the filter
// again. The event itself is passed on, so the groups still handle it.
bool ORYNToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_leftGroup || watched == m_rightGroup)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
            || event->type() == QEvent::Hide))
        placeTitle();
    return QWidget::eventFilter(watched, event);
}

void ORYNToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar already has its new width here, so the parts to drop or bring back are chosen for
    // the size it will be painted at.
    fitToWidth();
}

void ORYNToolbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Fills the whole bar; the groups and the title are child widgets and paint over it.
    p.fillRect(rect(), ZODColor::bgDeep());
}

} // namespace oryn
