/*
 * Builds a row of role strips beside a fixed master strip and keeps them in step with the inputs
 * the host passes in. Clicks and drags go out through the action callbacks, and the strips show a
 * new mute, solo or level state only when the host calls setInputs again. That call rebuilds the
 * strips if the list of role names changed, then repaints every strip from the stored inputs. The
 * lookup methods at the end search the same strip list by role name.
 */
#include "Views/Panels/Audio/RoleMixer/ORYNAudioRoleMixer.h"

#include "Core/Store/Audio/AudioRoleMixerRules.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/Audio/RoleMixer/FaderSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
namespace R = AudioRoleMixerRules;

namespace {

/// A 14 × 14 tile with one bold letter ("S", "M").
QToolButton* letterTile(const QString& letter, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(letter);
    b->setFixedSize(14, 14);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Tiles are not checkable buttons, so their on or off state exists only as the colours passed
// here, and each sync has to set them again.
void setTileLook(QToolButton* tile, const QColor& text, const QColor& fill)
{
    Kit::styleLook(tile,
                   {.normal = {.text = text,
                               .fill = fill,
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 4,
                               .padding = 0,
                               .fontPx = 8,
                               .bold = true}});
}

void setLabelColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

} // namespace

// The struct only points at its widgets: they belong to the Qt parent tree, while the struct
// itself is deleted by hand in rebuildStrips.
struct ORYNAudioRoleMixer::Strip {
    MixerRoleEntry role;
    QWidget* widget = nullptr;
    QToolButton* solo = nullptr;
    QToolButton* mute = nullptr;
    QLabel* level = nullptr;
    FaderSlider* fader = nullptr;
    QLabel* abbreviation = nullptr;
    bool dimmed = false;
};

ORYNAudioRoleMixer::ORYNAudioRoleMixer(AudioRoleMixerActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("ORYNAudioRoleMixer"));
    setMaximumWidth(380);
    auto* col = Kit::column(this);
    QHBoxLayout* headRow = nullptr;
    QWidget* head = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &headRow, QColor::fromRgbF(0.1f, 0.1f, 0.12f));
    headRow->addWidget(new SymbolView(QStringLiteral("slider.vertical.3"), 10, ZODColor::accent(), head));
    headRow->addWidget(Kit::label(QStringLiteral("Audio Roles Mixer"), 11, ORYNFontWeight::semibold,
                                  ZODColor::textPrimary(), false, head));
    headRow->addStretch(1);
    auto* close = new QToolButton(head);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoRaise(true);
    close->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("xmark"), 10, ZODColor::textSecondary(), 2)));
    Kit::styleLook(close, {.normal = {.edge = Kit::SheetEdge::nothing(), .padding = 0}});
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_actions.onClose)
            m_actions.onClose();
    });
    headRow->addWidget(close);
    col->addWidget(head);
    col->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::borderDefault(), 0.35), this));

    auto* strips = new QWidget(this);
    Kit::fill(strips, ZODColor::bgDeep());
    m_row = Kit::row(strips, QMargins(8, 8, 8, 8), 1);
    // The row is laid out as stretch, role strips, rule, master, stretch. The two stretches centre
    // the group when there is room, and role strips are later inserted from index 1, which puts
    // them ahead of the rule.
    m_row->addStretch(1);
    auto* rule = new QWidget(strips);
    auto* ruleRow = Kit::row(rule, QMargins(4, 0, 4, 0));
    QWidget* line = Kit::divider(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.5), rule, Qt::Vertical);
    line->setFixedHeight(120);
    ruleRow->addWidget(line);
    m_row->addWidget(rule);

    auto* master = new QWidget(strips);
    master->setFixedWidth(46);
    auto* mcol = Kit::column(master, {}, 4);
    auto* tiles = Kit::row(nullptr, {}, 4);
    // The master has no solo or mute. These disabled, fully transparent tiles take up the same
    // space as the real ones, so the master's level and fader line up with those of the role
    // strips.
    for (const QString& letter : {QStringLiteral("S"), QStringLiteral("M")}) {
        QToolButton* t = letterTile(letter, master);
        setTileLook(t, Qt::transparent, Qt::transparent);
        t->setEnabled(false);
        tiles->addWidget(t);
    }
    mcol->addLayout(tiles);
    m_masterLevel = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, master);
    mcol->addWidget(m_masterLevel, 0, Qt::AlignHCenter);
    // No end callback is passed, so a master drag reports its levels but not its release.
    m_master = new FaderSlider(
        1.0, ZODColor::textPrimary(),
        [this](double v) {
            if (m_actions.onMasterVolumeChange)
                m_actions.onMasterVolumeChange(v);
        },
        {}, master);
    m_master->setObjectName(QStringLiteral("masterFader"));
    mcol->addWidget(m_master, 0, Qt::AlignHCenter);
    mcol->addWidget(Kit::label(QStringLiteral("MST"), 9, ORYNFontWeight::bold, ZODColor::textPrimary(), false, master),
                    0, Qt::AlignHCenter);
    m_row->addWidget(master);
    m_row->addStretch(1);

    QScrollArea* scroll = Kit::scrollArea(strips, this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This height is repeated in sizeHint, so the two must change together.
    scroll->setFixedHeight(148);
    col->addWidget(scroll);
    // Must come last: syncStrips writes to the master label and fader without checking them, and a
    // rebuild needs m_row.
    setInputs({});
}

QSize ORYNAudioRoleMixer::sizeHint() const
{
    // The master counts as one more strip, and each takes 46 pixels plus 1 of spacing. Three roles
    // give 16 + 4 * 47 + 12 = 216, and from seven roles on (16 + 8 * 47 + 12 = 404) the width
    // stays at 380.
    const int strips = int(m_strips.size()) + 1;
    return {std::min(380, 16 + strips * 47 + 12), 148 + 36};
}

void ORYNAudioRoleMixer::setInputs(AudioRoleMixerInputs inputs)
{
    m_inputs = std::move(inputs);
    QStringList roles;
    for (const MixerRoleEntry& r : R::presentRoles(m_inputs.timeline, m_inputs.nested))
        roles.append(r.name);
    // A level, mute or solo change keeps the existing widgets. Rebuilding on each change would
    // destroy the fader being dragged, since its own reports come back through here.
    if (roles != m_shownRoles || m_strips.isEmpty() != roles.isEmpty()) {
        m_shownRoles = roles;
        rebuildStrips();
    }
    syncStrips();
}

void ORYNAudioRoleMixer::rebuildStrips()
{
    for (Strip* s : m_strips) {
        // Deletion is deferred because a rebuild can be set off from a click or drag inside one of
        // these widgets, whose handler is still running.
        s->widget->deleteLater();
        delete s;
    }
    m_strips.clear();
    // Old strips may still sit in the row until their deferred deletion; inserting from the front
    // keeps the new ones in role order regardless.
    int at = 1; // after the leading stretch
    for (const MixerRoleEntry& role : R::presentRoles(m_inputs.timeline, m_inputs.nested)) {
        auto* s = new Strip;
        s->role = role;
        s->widget = new QWidget(m_row->parentWidget());
        s->widget->setObjectName(role.name);
        s->widget->setFixedWidth(46);
        auto* col = Kit::column(s->widget, {}, 4);
        auto* tiles = Kit::row(nullptr, {}, 4);
        s->solo = letterTile(QStringLiteral("S"), s->widget);
        s->mute = letterTile(QStringLiteral("M"), s->widget);
        // The callbacks hold their own copy of the name, so they do not depend on the Strip, which
        // is deleted at once on a rebuild while its widgets live a little longer.
        const QString name = role.name;
        connect(s->solo, &QToolButton::clicked, this, [this, name] {
            if (m_actions.onRoleSoloToggle)
                m_actions.onRoleSoloToggle(name);
        });
        connect(s->mute, &QToolButton::clicked, this, [this, name] {
            if (m_actions.onRoleMuteToggle)
                m_actions.onRoleMuteToggle(name);
        });
        tiles->addWidget(s->solo);
        tiles->addWidget(s->mute);
        col->addLayout(tiles);
        s->level = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, s->widget);
        col->addWidget(s->level, 0, Qt::AlignHCenter);
        // Unity is only a starting value; syncStrips runs right after the rebuild and sets the
        // stored level.
        s->fader = new FaderSlider(
            1.0, role.color,
            [this, name](double v) {
                if (m_actions.onRoleVolumeChange)
                    m_actions.onRoleVolumeChange(name, v);
            },
            [this] {
                if (m_actions.onRoleVolumeEnd)
                    m_actions.onRoleVolumeEnd();
            },
            s->widget);
        col->addWidget(s->fader, 0, Qt::AlignHCenter);
        s->abbreviation = Kit::label(role.abbreviation, 9, ORYNFontWeight::bold, role.color, false, s->widget);
        col->addWidget(s->abbreviation, 0, Qt::AlignHCenter);
        m_row->insertWidget(at++, s->widget);
        m_strips.append(s);
    }
    // The size hint depends on the number of strips, so the parent layout has to ask for it again.
    updateGeometry();
}

void ORYNAudioRoleMixer::syncStrips()
{
    for (Strip* s : m_strips) {
        const QString& name = s->role.name;
        const double level = R::level(m_inputs.volumes, name);
        const bool muted = m_inputs.muted.contains(name);
        const bool soloed = m_inputs.soloed.contains(name);
        // Dimming depends on the whole mute and solo sets, not on this role alone: soloing one
        // role can dim the others. It is kept in the strip so that isDimmed answers with what is
        // drawn.
        s->dimmed = R::dimmed(name, m_inputs.muted, m_inputs.soloed);
        setTileLook(s->solo, soloed ? ZODColor::yellow() : ZODColor::textSecondary(),
                    soloed ? ZODColor::withOpacity(ZODColor::yellow(), 0.22) : ZODColor::bgHover());
        // A lit mute tile takes the role's own colour, whereas a lit solo tile is yellow on every
        // strip.
        setTileLook(s->mute, muted ? s->role.color : ZODColor::textSecondary(),
                    muted ? ZODColor::withOpacity(s->role.color, 0.22) : ZODColor::bgHover());
        s->level->setText(R::levelLabel(level));
        setLabelColor(s->level, s->dimmed ? ZODColor::textDisabled() : ZODColor::textSecondary());
        // Has no effect while this fader is being dragged. The label above still follows the
        // stored level, and the thumb follows the pointer.
        s->fader->setValue(level);
        s->fader->setColor(s->dimmed ? ZODColor::textDisabled() : s->role.color);
        s->fader->setDrawnOpacity(s->dimmed ? 0.4 : 1.0);
        setLabelColor(s->abbreviation, s->dimmed ? ZODColor::textDisabled() : s->role.color);
    }
    m_masterLevel->setText(R::levelLabel(m_inputs.master));
    m_master->setValue(m_inputs.master);
}

QStringList ORYNAudioRoleMixer::stripRoles() const
{
    return m_shownRoles;
}

// Returns null for a role without a strip. The pointer is good only until the next rebuild, so
// look it up again after setInputs rather than keeping it.
FaderSlider* ORYNAudioRoleMixer::fader(const QString& role) const
{
    for (Strip* s : m_strips)
        if (s->role.name == role)
            return s->fader;
    return nullptr;
}

QAbstractButton* ORYNAudioRoleMixer::soloButton(const QString& role) const
{
    for (Strip* s : m_strips)
        if (s->role.name == role)
            return s->solo;
    return nullptr;
}

QAbstractButton* ORYNAudioRoleMixer::muteButton(const QString& role) const
{
    for (Strip* s : m_strips)
        if (s->role.name == role)
            return s->mute;
    return nullptr;
}

QLabel* ORYNAudioRoleMixer::levelLabel(const QString& role) const
{
    for (Strip* s : m_strips)
        if (s->role.name == role)
            return s->level;
    return nullptr;
}

bool ORYNAudioRoleMixer::isDimmed(const QString& role) const
{
    // A role without a strip counts as not dimmed.
    for (Strip* s : m_strips)
        if (s->role.name == role)
            return s->dimmed;
    return false;
}

void ORYNAudioRoleMixer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The outline is 0.5 wide and centred on the path, so a 0.25 inset keeps its outer half within
    // the widget instead of being clipped.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
    p.fillPath(shape, ZODColor::bgPanel());
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.5), 0.5));
    p.drawPath(shape);
}

} // namespace oryn
