/*
 * Shows the audio roles as a list of cards, with a form for adding a role and a button that
 * measures loudness. Buttons and cards call AudioRolesStore and change nothing on the cards
 * themselves. The store's change signal then leads to sync, which compares the new rows with those
 * last shown and rebuilds the cards if they differ. Cards are therefore short-lived, and their
 * callbacks carry the role key instead of pointing at a row.
 */
#include "Views/Panels/Audio/Roles/ORYNAudioRolesPanel.h"

#include "Core/Store/Audio/AudioMixdownStore.h"
#include "Core/Store/Audio/AudioRolesStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QString lufsText(double v)
{
    return QString::number(v, 'f', 1).replace(QLatin1Char('-'), QChar(0x2212)) + QStringLiteral(" LUFS");
}

/// A role card: a click outside its buttons selects it.
class Card : public QWidget {
public:
    Card(std::function<void()> select, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_select(std::move(select))
    {
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    // Labels let mouse presses through to their parent, so clicking a card's text selects it too,
    // while its buttons take their own clicks. The callback is called unchecked, so a Card must be
    // given one.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_select();
    }

private:
    std::function<void()> m_select;
};

} // namespace

ORYNAudioRolesPanel::ORYNAudioRolesPanel(EditorStore& store, MixerSource mixer, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_mixer(std::move(mixer))
    , m_roles(new AudioRolesStore(store, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("audioRolesPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 480));
    // Filled in by Kit::header with the header's button row, then pointed at the bottom bar's row
    // further down. Widgets added through it land in whichever was set last.
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("waveform"), ZODColor::orange(), QStringLiteral("Audio Roles"), &row));
    QPushButton* add = Kit::borderedButton(QStringLiteral("+ Role"), this);
    add->setObjectName(QStringLiteral("addRoleButton"));
    connect(add, &QPushButton::clicked, this, &ORYNAudioRolesPanel::toggleAddForm);
    row->addWidget(add);
    column->addWidget(Kit::divider(this));

    auto* host = new QWidget;
    m_cards = new QVBoxLayout(host);
    m_cards->setContentsMargins(12, 12, 12, 12);
    m_cards->setSpacing(8);

    m_form = new QWidget(host);
    m_form->setObjectName(QStringLiteral("addRoleForm"));
    m_form->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(m_form, ZODColor::bgPanel(), 8);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(8);
    form->addWidget(
        Kit::label(QStringLiteral("New Role"), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, m_form));
    m_name = new QLineEdit(m_form);
    m_name->setObjectName(QStringLiteral("roleName"));
    m_name->setPlaceholderText(QStringLiteral("Role name"));
    m_name->setFont(ORYNType::systemFont(10));
    connect(m_name, &QLineEdit::returnPressed, this, &ORYNAudioRolesPanel::addTypedRole);
    form->addWidget(m_name);
    auto* formButtons = new QHBoxLayout;
    formButtons->addStretch(1);
    QPushButton* cancel = Kit::borderedButton(QStringLiteral("Cancel"), m_form);
    // Cancel only hides the form, so text already typed is there when it opens again.
    connect(cancel, &QPushButton::clicked, this, [this] { m_form->hide(); });
    formButtons->addWidget(cancel);
    QPushButton* confirm = Kit::prominentButton(QStringLiteral("Add"), m_form, Kit::ButtonSize::mini);
    confirm->setObjectName(QStringLiteral("confirmAddRole"));
    connect(confirm, &QPushButton::clicked, this, &ORYNAudioRolesPanel::addTypedRole);
    formButtons->addWidget(confirm);
    form->addLayout(formButtons);
    m_form->hide();
    // The form and the stretch are the fixed tail of this layout. sync inserts cards from index 0,
    // so an open form appears below the last card and the stretch pushes everything to the top.
    m_cards->addWidget(m_form);
    m_cards->addStretch(1);
    column->addWidget(PanelKit::scrollArea(host, this), 1);
    column->addWidget(Kit::divider(this));

    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row));
    m_status = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("rolesStatus"));
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);
    m_measure = Kit::prominentButton(QStringLiteral("Measure Loudness"), this);
    m_measure->setObjectName(QStringLiteral("measureButton"));
    m_measure->setToolTip(QStringLiteral("Measure each role's clips as the mix plays them"));
    connect(m_measure, &QPushButton::clicked, this, &ORYNAudioRolesPanel::measure);
    row->addWidget(m_measure, 0, Qt::AlignTop);

    // Later store changes reach sync through the coalescer; the direct call below fills the panel
    // for the first time.
    m_sync->observe(m_roles, &AudioRolesStore::changed);
    sync();
}

ORYNAudioRolesPanel::~ORYNAudioRolesPanel() = default;

void ORYNAudioRolesPanel::toggleAddForm()
{
    m_form->setVisible(!m_form->isVisible());
    if (m_form->isVisible())
        m_name->setFocus();
}

void ORYNAudioRolesPanel::addTypedRole()
{
    // When the store turns the name down, the text and the form stay as they are so that the user
    // can correct it.
    if (m_roles->addRole(m_name->text())) {
        m_name->clear();
        m_form->hide();
    }
}

void ORYNAudioRolesPanel::measure()
{
    // Works on a snapshot of the store and mixer taken at the click. Without a mixer source the
    // default post settings are used.
    m_roles->analyse(AudioMixdownStore::snapshot(m_store, m_mixer ? m_mixer() : AudioPostModel::defaults()));
}

// Brings the panel up to date at once, without going through the coalescer.
void ORYNAudioRolesPanel::syncNow()
{
    sync();
}

void ORYNAudioRolesPanel::sync()
{
    // The status and the button are set before the early return below, because they can change
    // while the rows stay the same, as when an analysis starts.
    m_status->setText(m_roles->status());
    m_measure->setEnabled(!m_roles->isAnalysing());
    QList<AudioRoleRow> roles = m_roles->roles();
    // The selection is compared separately because card() builds the highlight in, so a new
    // selection needs new cards even when the rows are equal. With no cards yet, the first call
    // always gets past this test.
    if (roles == m_shown && !m_cardWidgets.isEmpty() && m_roles->selectedRole() == m_shownSelection)
        return;
    m_shown = roles;
    m_shownSelection = m_roles->selectedRole();
    for (QWidget* w : m_cardWidgets)
        w->deleteLater();
    m_cardWidgets.clear();
    int at = 0;
    for (const AudioRoleRow& role : roles) {
        QWidget* w = card(role);
        m_cards->insertWidget(at++, w);
        m_cardWidgets.append(w);
    }
}

QWidget* ORYNAudioRolesPanel::card(const AudioRoleRow& role)
{
    // Copied because the row belongs to a local list in sync, while the callbacks below run long
    // after that list is gone.
    const QString key = role.key;
    const bool selected = m_roles->selectedRole() == key;
    // Created without a parent; inserting it into the card layout in sync gives it one.
    auto* box = new Card([this, key] { m_roles->setSelectedRole(key); });
    // Spaces become underscores in the object name, so a key "room tone" gives
    // "roleCard_room_tone". The callbacks keep using the unchanged key.
    box->setObjectName(QStringLiteral("roleCard_") + QString(key).replace(QLatin1Char(' '), QLatin1Char('_')));
    using PanelKit::SheetColour;
    PanelKit::styleOwnLook(
        box,
        {.normal = {.fill = SheetColour::hexArgb(selected ? ZODColor::withOpacity(ZODColor::accent(), 0.12)
                                                          : ZODColor::bgPanel()),
                    .edge = selected ? std::optional(PanelKit::SheetEdge(
                                1, SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::accent(), 0.5))))
                                     : std::nullopt,
                    .radius = 8}});
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(8);
    const QColor color = role.color;
    auto* dot = new PaintedView(
        [color](QPainter& p, const QRectF& r) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(QRectF(r.center().x() - 5, r.center().y() - 5, 10, 10));
        },
        box);
    // The widget is taller than the 10 pixel dot, which is painted around its centre and so sits
    // midway down the 28 pixels.
    dot->setFixedSize(10, 28);
    line->addWidget(dot);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(Kit::label(role.name, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, box));
    if (role.isBuiltIn) {
        QLabel* badge =
            Kit::label(QStringLiteral("Built-in"), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, box);
        Kit::styleBadge(badge, ZODColor::textSecondary(), ZODColor::bgLift(), 4, 1, 4);
        title->addWidget(badge);
    }
    title->addStretch(1);
    text->addLayout(title);
    QString detail = CountText::of(role.clipCount, u"clip");
    // An unmeasured role shows its clip count alone; a measured one adds, for example, " · −18.2
    // LUFS" for -18.24.
    if (role.measuredLUFS)
        detail += QStringLiteral(" · ") + lufsText(*role.measuredLUFS);
    text->addWidget(Kit::label(detail, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, box));
    line->addLayout(text, 1);

    auto* mute = new QPushButton(QStringLiteral("M"), box);
    mute->setObjectName(QStringLiteral("mute"));
    mute->setToolTip(QStringLiteral("Mute this role in playback"));
    auto* solo = new QPushButton(QStringLiteral("S"), box);
    solo->setObjectName(QStringLiteral("solo"));
    solo->setToolTip(QStringLiteral("Hear only this role in playback"));
    for (QPushButton* b : {mute, solo}) {
        b->setFont(ORYNType::systemFont(8, ORYNFontWeight::semibold));
        b->setFixedSize(18, 14);
        b->setCursor(Qt::PointingHandCursor);
        line->addWidget(b);
    }
    // The colours are fixed when the card is built. A click does not restyle the button: it
    // changes the store, and the rebuilt card shows the new state.
    PanelKit::styleLetterButton(mute, role.isMuted ? QColor(Qt::white) : ZODColor::textSecondary(),
                                role.isMuted ? ZODColor::withOpacity(ZODColor::red(), 0.8) : ZODColor::bgLift(), 4);
    PanelKit::styleLetterButton(solo, role.isSoloed ? QColor(Qt::black) : ZODColor::textSecondary(),
                                role.isSoloed ? ZODColor::withOpacity(ZODColor::yellow(), 0.8) : ZODColor::bgLift(), 4);
    connect(mute, &QPushButton::clicked, this, [this, key] { m_roles->toggleMute(key); });
    connect(solo, &QPushButton::clicked, this, [this, key] { m_roles->toggleSolo(key); });
    // Tests isCustom, not the absence of isBuiltIn, so a role with neither flag gets no badge and
    // no Delete button.
    if (role.isCustom) {
        QPushButton* remove =
            Kit::plainButton(QStringLiteral("Delete"), 9, ZODColor::withOpacity(ZODColor::red(), 0.85), box);
        remove->setObjectName(QStringLiteral("delete"));
        connect(remove, &QPushButton::clicked, this, [this, key] { m_roles->deleteRole(key); });
        line->addWidget(remove);
    }
    return box;
}

} // namespace oryn
