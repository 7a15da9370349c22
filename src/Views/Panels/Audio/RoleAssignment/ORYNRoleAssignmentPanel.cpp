/*
 * Shows audio clips grouped by role, lets the user change roles, and exports stems by role. Clicks
 * call the RoleAssignmentStore, and its changed signal runs sync(), which rebuilds the rows and
 * updates the notice, stem controls and picker sheet from the store. Which groups are expanded is
 * kept here instead, so the chevron calls sync() itself. For a reassignment the row passes the
 * clip's id to the store, and the picker reads it back from there. Export hands a regrouped
 * timeline and its stems to a callback supplied by the panel's creator.
 */
#include "Views/Panels/Audio/RoleAssignment/ORYNRoleAssignmentPanel.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Audio/RoleAssignmentStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Export/AssignmentRoleStems.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/Presentation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a role added
// without an icon. The return after it covers values that match no case, giving an empty symbol
// name.
QString roleIcon(AssignmentAudioRole role)
{
    switch (role) {
    case AssignmentAudioRole::dialogue: return QStringLiteral("person.wave.2.fill");
    case AssignmentAudioRole::music: return QStringLiteral("music.note");
    case AssignmentAudioRole::effects: return QStringLiteral("sparkles");
    case AssignmentAudioRole::narration: return QStringLiteral("mic.fill");
    case AssignmentAudioRole::ambience: return QStringLiteral("cloud.fill");
    case AssignmentAudioRole::mixed: return QStringLiteral("waveform");
    }
    return {};
}

// Tints the role's icon in the group header and the picker, and the bar beside each clip. A value
// that matches no case gets the same grey as mixed.
QColor roleColor(AssignmentAudioRole role)
{
    switch (role) {
    case AssignmentAudioRole::dialogue: return PanelKit::systemBlue();
    case AssignmentAudioRole::music: return PanelKit::systemPurple();
    case AssignmentAudioRole::effects: return PanelKit::systemOrange();
    case AssignmentAudioRole::narration: return PanelKit::systemGreen();
    case AssignmentAudioRole::ambience: return PanelKit::systemTeal();
    case AssignmentAudioRole::mixed: return ZODColor::textSecondary();
    }
    return ZODColor::textSecondary();
}

QWidget* roundedFill(QWidget* widget, const QColor& color, int radius)
{
    // Asks Qt to paint a styled background on this widget.
    widget->setAttribute(Qt::WA_StyledBackground);
    // The radius is converted explicitly because a braced initialiser does not accept an int
    // variable for a floating-point field.
    PanelKit::styleOwnLook(widget, {.normal = {.fill = color, .radius = double(radius)}});
    return widget;
}

} // namespace

// Takes ownership of the store. Either callback may be empty; the export button then stays
// disabled, while the rest of the panel works.
ORYNRoleAssignmentPanel::ORYNRoleAssignmentPanel(std::unique_ptr<RoleAssignmentStore> store,
                                                 MediaPathChooser chooseFolder, StemsWriter writeStems, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_chooseFolder(std::move(chooseFolder))
    , m_writeStems(std::move(writeStems))
{
    setObjectName(QStringLiteral("roleAssignmentPanel"));
    setStyleSheet(PanelKit::controlStyleSheet(10));
    // The same size is declared in the panel's descriptor, so change both together.
    auto* column = PanelKit::panelColumn(this, QSize(400, 520));
    // header() fills this pointer with its row layout, which then takes the two buttons below.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("waveform.path"), ZODColor::accent(),
                                       QStringLiteral("Audio Roles"), &headerRow));
    QPushButton* autoAssign = PanelKit::plainButton(QStringLiteral("Auto-Assign"), 10, ZODColor::textSecondary(), this);
    autoAssign->setObjectName(QStringLiteral("rolesAutoAssign"));
    connect(autoAssign, &QPushButton::clicked, this, [this] { m_store->autoAssignRoles(); });
    headerRow->addWidget(autoAssign);
    QPushButton* refresh = PanelKit::plainButton(QStringLiteral("Refresh"), 10, ZODColor::textSecondary(), this);
    refresh->setObjectName(QStringLiteral("rolesRefresh"));
    connect(refresh, &QPushButton::clicked, this, [this] { m_store->refresh(); });
    headerRow->addWidget(refresh);
    column->addWidget(PanelKit::divider(this));
    m_notice = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_notice->setObjectName(QStringLiteral("rolesNotice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(12, 6, 12, 0);
    column->addWidget(m_notice);

    auto* list = new QWidget();
    list->setObjectName(QStringLiteral("roleList"));
    m_rows = PanelKit::column(list, QMargins(8, 8, 8, 8), 4);
    // The stretch sits after the rows and takes up the free height, so a short list stays packed
    // at the top.
    m_rows->addStretch(1);
    column->addWidget(PanelKit::scrollArea(list, this), 1);
    column->addWidget(PanelKit::divider(this));

    QHBoxLayout* stemRow = nullptr;
    QWidget* stems = PanelKit::bar(this, QMargins(12, 8, 12, 8), 8, &stemRow);
    auto* stemColumn = new QVBoxLayout();
    stemColumn->setSpacing(2);
    m_stemOption = new QCheckBox(QStringLiteral("Export Stems by Role"), stems);
    m_stemOption->setObjectName(QStringLiteral("rolesStemOption"));
    m_stemOption->setFont(ORYNType::uiFont(10, ORYNFontWeight::semibold));
    connect(m_stemOption, &QCheckBox::toggled, this, [this](bool on) { m_store->setStemExportEnabled(on); });
    stemColumn->addWidget(m_stemOption);
    m_stemCaption = PanelKit::label(QStringLiteral("Enabled roles will be exported as individual audio stems."), 9,
                                    ORYNFontWeight::regular, ZODColor::textSecondary(), false, stems);
    m_stemCaption->setObjectName(QStringLiteral("rolesStemCaption"));
    stemColumn->addWidget(m_stemCaption);
    stemRow->addLayout(stemColumn, 1);
    m_stemExport = PanelKit::borderedButton(QStringLiteral("Export Stems…"), stems);
    m_stemExport->setObjectName(QStringLiteral("rolesStemExport"));
    connect(m_stemExport, &QPushButton::clicked, this, &ORYNRoleAssignmentPanel::exportStems);
    stemRow->addWidget(m_stemExport, 0, Qt::AlignVCenter);
    column->addWidget(stems);

    // The sheet's visibility lives in the store. The setter acts only on false, because opening
    // needs a clip id and therefore goes through requestAssignment().
    m_picker = new SheetHost(this,
                             Binding<bool>{[this] { return m_store->showRoleAssigner(); },
                                           [this](bool shown) {
                                               if (!shown)
                                                   m_store->closeAssigner();
                                           }},
                             [this](QWidget* layer) { return makeRolePicker(layer); });
    // Connect only after the widgets exist, since sync() dereferences the list layout, the stem
    // controls and the picker, and refresh() may emit changed straight away. The direct sync()
    // fills the panel even if refresh() emits nothing.
    connect(m_store.get(), &RoleAssignmentStore::changed, this, &ORYNRoleAssignmentPanel::sync);
    m_store->refresh();
    sync();
}

// Deleting the store through its unique_ptr needs the complete type, which this file includes.
ORYNRoleAssignmentPanel::~ORYNRoleAssignmentPanel() = default;

QWidget* ORYNRoleAssignmentPanel::rolePicker() const
{
    return m_picker->sheet();
}

// Redraws everything from the store. Group rows are recreated rather than updated, so a pointer to
// a row or its children must not be kept across a call.
void ORYNRoleAssignmentPanel::sync()
{
    PanelKit::clear(m_rows, 1);
    // Rows go in at index 0, 1, 2 and so on, which keeps the store's group order and leaves the
    // constructor's stretch below them.
    for (int i = 0; i < m_store->roleGroups().size(); ++i)
        m_rows->insertWidget(i, makeGroupRow(i));
    const bool stemsOn = m_store->stemExportEnabled();
    {
        // Without the blocker, setChecked() could emit toggled and write the value back to the
        // store in the middle of a sync.
        const QSignalBlocker quiet(m_stemOption);
        m_stemOption->setChecked(stemsOn);
    }
    m_notice->setText(m_store->notice());
    // An empty notice is hidden so that its margins take no space above the list.
    m_notice->setVisible(!m_store->notice().isEmpty());
    m_stemCaption->setVisible(stemsOn);
    m_stemExport->setVisible(stemsOn);
    bool anyClips = false;
    // Export needs one group that is both enabled and non-empty. An enabled dialogue group with 0
    // clips and a disabled music group with 4 leave anyClips false.
    for (const AssignmentAudioRoleGroup& group : m_store->roleGroups())
        anyClips = anyClips || (!group.clips.isEmpty() && group.isEnabled);
    m_stemExport->setEnabled(anyClips && m_writeStems && m_chooseFolder);
    m_picker->sync();
}

// Builds the header for one group and, if it is expanded, a line for each clip. The index must be
// valid in roleGroups(). The row has no parent yet; inserting it into the list layout in sync()
// gives it one.
QWidget* ORYNRoleAssignmentPanel::makeGroupRow(int index)
{
    const AssignmentAudioRoleGroup& group = m_store->roleGroups().at(index);
    const QString role = group.id();
    // Expansion is keyed by role id, not by index, so it survives rebuilds and changes of order. A
    // role not yet in the map counts as collapsed.
    const bool expanded = m_expanded.value(role, false);
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("roleGroupRow"));
    // All rows share one object name, so this property tells them apart.
    row->setProperty("role", role);
    auto* rowColumn = PanelKit::column(row, {}, 4);

    auto* head = new QWidget(row);
    head->setObjectName(QStringLiteral("roleGroupHeader"));
    roundedFill(head, ZODColor::bgPanel(), 6);
    auto* line = PanelKit::row(head, QMargins(8, 6, 8, 6), 8);
    auto* enable = new QCheckBox(head);
    enable->setObjectName(QStringLiteral("roleEnable"));
    enable->setChecked(group.isEnabled);
    // clicked fires for user clicks but not for setChecked(), so setting the box above does not
    // reach the store. The lambda copies the role id, as it does for solo and expand, because the
    // group may be gone by the time of the click.
    connect(enable, &QCheckBox::clicked, this, [this, role] { m_store->toggleEnable(role); });
    line->addWidget(enable);
    line->addWidget(PanelKit::symbolLabel(roleIcon(group.role), 10, roleColor(group.role), head));
    line->addWidget(PanelKit::label(role, 10, ORYNFontWeight::semibold,
                                    group.isEnabled ? ZODColor::textPrimary() : ZODColor::textSecondary(), false,
                                    head));
    QLabel* count = PanelKit::label(QString::number(group.clips.size()), 9, ORYNFontWeight::regular,
                                    ZODColor::textSecondary(), false, head);
    count->setObjectName(QStringLiteral("roleClipCount"));
    PanelKit::styleBadge(count, ZODColor::textSecondary(), ZODColor::bgLift(), 4, 1, 5);
    line->addWidget(count);
    line->addStretch(1);
    auto* solo = new QPushButton(QStringLiteral("S"), head);
    solo->setObjectName(QStringLiteral("roleSolo"));
    solo->setFixedSize(16, 16);
    solo->setFont(ORYNType::uiFont(9, ORYNFontWeight::bold));
    solo->setCursor(Qt::PointingHandCursor);
    // The button holds no checked state of its own. Its colours reflect soloMode at build time and
    // change when the row is rebuilt.
    solo->setStyleSheet(
        PanelKit::buttonStyle(group.soloMode ? ZODColor::withOpacity(ZODColor::yellow(), 0.2) : ZODColor::bgLift(),
                              group.soloMode ? PanelKit::systemYellow() : ZODColor::textSecondary(), 4, 0, 0));
    connect(solo, &QPushButton::clicked, this, [this, role] { m_store->soloRole(role); });
    line->addWidget(solo);
    auto* chevron = new QPushButton(head);
    chevron->setObjectName(QStringLiteral("roleExpand"));
    chevron->setFlat(true);
    chevron->setCursor(Qt::PointingHandCursor);
    chevron->setIcon(QIcon(OrynSymbols::pixmap(expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                                               9, ZODColor::textSecondary(), 2.0)));
    chevron->setIconSize(QSize(9, 9));
    chevron->setFixedSize(18, 16);
    PanelKit::styleFlatButton(chevron);
    // Expanding changes nothing in the store, so no changed signal follows and the rows must be
    // rebuilt from here.
    connect(chevron, &QPushButton::clicked, this, [this, role] {
        m_expanded[role] = !m_expanded.value(role, false);
        sync();
    });
    line->addWidget(chevron);
    rowColumn->addWidget(head);

    if (expanded) {
        for (const Clip& clip : group.clips) {
            auto* clipLine = new QWidget(row);
            clipLine->setObjectName(QStringLiteral("roleClipLine"));
            roundedFill(clipLine, ZODColor::withOpacity(ZODColor::bgPanel(), 0.5), 4);
            auto* clipRow = PanelKit::row(clipLine, QMargins(16, 2, 8, 2), 8);
            auto* bar = new QWidget(clipLine);
            bar->setFixedSize(3, 24);
            PanelKit::fill(bar, ZODColor::withOpacity(roleColor(group.role), 0.4));
            clipRow->addWidget(bar);
            QLabel* name =
                PanelKit::label(clip.name, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, clipLine);
            // An explicit minimum replaces the label's text-based one, so a long clip name can be
            // squeezed instead of pushing the Reassign button out.
            name->setMinimumWidth(1);
            clipRow->addWidget(name, 1);
            QPushButton* reassign = PanelKit::plainButton(QStringLiteral("Reassign"), 9, ZODColor::accent(), clipLine);
            reassign->setObjectName(QStringLiteral("roleReassign"));
            // Copied because the click comes long after this loop's clip reference has ended.
            const QString clipID = clip.id;
            connect(reassign, &QPushButton::clicked, this, [this, clipID] { m_store->requestAssignment(clipID); });
            clipRow->addWidget(reassign);
            rowColumn->addWidget(clipLine);
        }
    }
    return row;
}

// Builds the sheet for the clip the store is assigning at this moment. The buttons capture that
// id, so they keep acting on the clip named in the title. With no clip being assigned, the id is
// empty.
QWidget* ORYNRoleAssignmentPanel::makeRolePicker(QWidget* parent)
{
    const QString clipID = m_store->assigningClipID().value_or(QString());
    auto* sheet = new QWidget(parent);
    sheet->setObjectName(QStringLiteral("rolePickerSheet"));
    sheet->setFixedWidth(340);
    PanelKit::fill(sheet, ZODColor::bgPanel());
    auto* column = PanelKit::column(sheet, QMargins(20, 20, 20, 20), 16);
    QLabel* title = PanelKit::label(QStringLiteral("Assign Role to \"%1\"").arg(m_store->clipName(clipID)), 13,
                                    ORYNFontWeight::semibold, ZODColor::textPrimary(), false, sheet);
    title->setObjectName(QStringLiteral("rolePickerTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    int i = 0;
    // The buttons follow the enum's list of cases, so a new role appears here without a change,
    // though roleIcon() and roleColor() need an entry for it.
    for (const auto& c : EnumTraits<AssignmentAudioRole>::cases) {
        const AssignmentAudioRole role = c.value;
        auto* button = new QPushButton(rawValue(role), sheet);
        button->setObjectName(QStringLiteral("rolePickerRole"));
        button->setIcon(QIcon(OrynSymbols::pixmap(roleIcon(role), 11, roleColor(role), 2.0)));
        button->setIconSize(QSize(11, 11));
        button->setFont(ORYNType::uiFont(11, ORYNFontWeight::regular));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumWidth(100);
        button->setStyleSheet(PanelKit::buttonStyle(ZODColor::bgLift(), ZODColor::textPrimary(), 8, 8, 8));
        // Closing comes last because the sheet, and this button with it, may go away as a result.
        connect(button, &QPushButton::clicked, this, [this, role, clipID] {
            m_store->assignRole(role, clipID);
            m_store->refresh();
            m_store->closeAssigner();
        });
        // Fills three columns row by row: index 4 lands in row 1, column 1.
        grid->addWidget(button, i / 3, i % 3);
        ++i;
    }
    column->addLayout(grid);
    QPushButton* cancel = PanelKit::plainButton(QStringLiteral("Cancel"), 11, ZODColor::textSecondary(), sheet);
    cancel->setObjectName(QStringLiteral("rolePickerCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_store->closeAssigner(); });
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    return sheet;
}

// Runs from folder choice to writer call, and returns without a message when there is no folder,
// timeline or stem to work with.
void ORYNRoleAssignmentPanel::exportStems()
{
    // Guards the calls below, as either callback may have been left empty.
    if (!m_writeStems || !m_chooseFolder)
        return;
    const QString folder = m_chooseFolder(this, QStringLiteral("Export Stems by Role"), true);
    if (folder.isEmpty())
        return;
    // Read after the chooser returns, so the export uses the timeline as it is then and not as it
    // was at the click.
    const auto timeline = m_store->currentTimeline();
    if (!timeline)
        return;
    // The stems are worked out from the regrouped copy, so the writer must get that same copy and
    // not the original timeline.
    const Timeline regrouped = AssignmentRoleStems::regrouped(*timeline);
    const QList<AudioStem> stems = AssignmentRoleStems::stems(regrouped, m_store->roleGroups());
    if (stems.isEmpty())
        return;
    m_writeStems(regrouped, stems, folder);
}

} // namespace oryn
