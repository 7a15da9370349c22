/*
 * Builds the new-project, rename and sign-in dialogs from shared helpers for the background, text
 * fields, pickers and button row. In the first two, what the user types or picks goes into a form
 * object, and sync() derives the hint and the confirm button's state from that form. Confirm
 * handlers read the form rather than the widgets, so code that sets a widget's text must keep the
 * form in step. The sign-in dialog has no form and reads its fields when Continue is clicked. No
 * button handler closes its dialog; each only runs the callback it was given.
 */
#include "App/Launch/UI/ProjectSheets.h"
#include "App/Launch/ProjectTemplate.h"

#include "App/Launch/ProjectBrowserTheme.h"
#include "App/Launch/UI/LaunchWidgets.h"
#include "Core/Store/AccountStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelKitPartLooks.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace oryn {

namespace {

using T = ProjectBrowserTheme;

// Changes only the Window role in a copy of the current palette, so the other roles stay as they
// were. The palette colour reaches the screen through autoFillBackground, so the two settings
// belong together.
void paintSheet(QDialog* sheet, const QColor& background)
{
    sheet->setAutoFillBackground(true);
    QPalette pal = sheet->palette();
    pal.setColor(QPalette::Window, background);
    sheet->setPalette(pal);
}

// The sheet's default action: the accent with a lighter edge, semibold.
PanelKit::SheetLook prominentLook()
{
    // The edge and the pressed fill are derived from the accent, so they follow a change of theme.
    // lighter(115) multiplies the HSV value by 1.15 and darker(120) divides it by 1.2: an accent
    // of value 120 gets an edge of 138 and a pressed fill of 100. The disabled box matters because
    // sync() disables the confirm button while the form is invalid.
    return {.normal = {.text = ZODColor::textPrimary(),
                       .fill = T::accent(),
                       .edge = PanelKit::SheetEdge(1, T::accent().lighter(115)),
                       .radius = 6,
                       .padding = {4, 14},
                       .weight = 600},
            .pressed = PanelKit::SheetBox{.fill = T::accent().darker(120)},
            .disabled = PanelKit::SheetBox{
                .text = T::textMuted(), .fill = ZODColor::withOpacity(T::panel(), 0.9), .edgeColour = T::stroke()}};
}

// A plain action on the panel colour with the strong edge.
PanelKit::SheetLook standardLook()
{
    // Has no disabled box: the buttons given this look are not disabled by the sheets here.
    return {.normal = {.text = T::textPrimary(),
                       .fill = T::panel(),
                       .edge = PanelKit::SheetEdge(1, T::strokeStrong()),
                       .radius = 6,
                       .padding = {4, 14}},
            .pressed = PanelKit::SheetBox{.fill = T::toolbar()}};
}

// A width of zero or less sets no fixed width and leaves the field to its layout. The sign-in
// sheet passes 0 so its fields fill the row, while the project sheets pass 248 and 280.
QLineEdit* roundedField(const QString& placeholder, int width, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    if (width > 0)
        field->setFixedWidth(width);
    PanelKit::styleLook(field,
                        {.normal = {.text = ZODColor::textPrimary(),
                                    .fill = ZODColor::surfaceInput(),
                                    .edge = PanelKit::SheetEdge(1, T::strokeStrong()),
                                    .radius = 5,
                                    .padding = {2, 6}},
                         .focus = PanelKit::SheetBox{.edgeColour = T::accent()}});
    return field;
}

// The kit's pop-up look on the sheet's surfaces: the fields' dark input colour and
// border, light text, and the kit's chevron in place of the platform's arrow.
QComboBox* picker(const QString& title, const QStringList& options, QWidget* parent)
{
    // Items go in before the caller connects anything. Adding the first item to an empty combo box
    // selects row 0 and emits currentIndexChanged, which at this point reaches no form.
    auto* box = new QComboBox(parent);
    box->setAccessibleName(title);
    box->addItems(options);
    box->setFixedWidth(170);
    // The 22 of padding on one side clears the 20-wide drop-down, so a long option does not run
    // under the chevron. Change the two numbers together.
    PanelKit::stylePicker(box,
                          {.box = {.text = ZODColor::textPrimary(),
                                   .fill = ZODColor::surfaceInput(),
                                   .edge = PanelKit::SheetEdge(1, T::strokeStrong()),
                                   .radius = 5,
                                   .padding = {2, 22, 2, 6}},
                           .focusEdge = T::accent(),
                           .dropDownWidth = 20,
                           .list = {.text = ZODColor::textPrimary(),
                                    .fill = T::panel(),
                                    .edge = PanelKit::SheetEdge(1, T::strokeStrong()),
                                    .selectionFill = T::accent(),
                                    .selectionText = ZODColor::textPrimary()}});
    PanelKit::decorate(box);
    return box;
}

// The sheet's button row: a plain Cancel and the prominent default action, right-aligned.
QHBoxLayout* sheetButtons(QWidget* parent, const QString& confirmLabel, QPushButton*& cancel, QPushButton*& confirm)
{
    // The row hands both buttons back through the reference parameters, because each sheet
    // connects them itself and keeps the confirm button for sync(). The layout has no parent until
    // the caller adds it to its column.
    auto* buttons = hstack(nullptr, 8);
    buttons->addStretch(1);
    cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    PanelKit::styleLook(cancel, standardLook());
    // Push buttons in a QDialog are auto-default, so a focused Cancel would take over the Return
    // key. Turning that off leaves the confirm button as the one Return presses, and Return does
    // nothing while that button is disabled.
    cancel->setAutoDefault(false);
    confirm = new QPushButton(confirmLabel, parent);
    PanelKit::styleLook(confirm, prominentLook());
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    return buttons;
}

} // namespace

// Widgets get their first values from the form before any signal is connected, so filling them
// cannot write back into it. The closing sync() needs the location label, the hint and the Create
// button to exist already.
NewProjectSheet::NewProjectSheet(const QUrl& defaultSaveLocation,
                                 std::function<void(const ProjectCreationSettings&)> onCreate,
                                 std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent)
    , m_form(defaultSaveLocation)
    , m_onCreate(std::move(onCreate))
    , m_onCancel(std::move(onCancel))
{
    setWindowTitle(QStringLiteral("New Project"));
    setObjectName(QStringLiteral("newProjectSheet"));
    paintSheet(this, T::canvas());
    setFixedWidth(456);
    auto* col = vstack(this, 8, QMargins(12, 12, 12, 12));
    col->addWidget(
        launchLabel(QStringLiteral("New Project"), 15, ORYNFontWeight::semibold, ZODColor::textPrimary(), this));
    col->addWidget(launchLabel(QStringLiteral("Create project package and open workspace."), 10,
                               ORYNFontWeight::regular, T::textMuted(), this));
    col->addSpacing(4);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(9);
    grid->setVerticalSpacing(7);
    const auto rowLabel = [this](const char* text) {
        return launchLabel(QString::fromLatin1(text), 10.5, ORYNFontWeight::regular, ZODColor::textPrimary(), this);
    };
    m_name = roundedField(QStringLiteral("Project name"), 248, this);
    m_name->setText(m_form.projectName);
    grid->addWidget(rowLabel("Project name"), 0, 0);
    grid->addWidget(m_name, 0, 1, Qt::AlignLeft);

    auto* locationRow = hstack(nullptr, 8);
    m_location = launchLabel(QString(), 10, ORYNFontWeight::regular, T::textSecondary(), this);
    // The same 198 is the elision width in sync(). If only one of them changes, the path is either
    // cut off by the label or shortened too early.
    m_location->setFixedWidth(198);
    auto* choose = new QPushButton(QStringLiteral("Choose…"), this);
    PanelKit::styleLook(choose, standardLook());
    // Keeps Return on Create even while this button has the focus.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &NewProjectSheet::chooseSaveLocation);
    locationRow->addWidget(m_location);
    locationRow->addWidget(choose);
    locationRow->addStretch(1);
    grid->addWidget(rowLabel("Save location"), 1, 0);
    grid->addLayout(locationRow, 1, 1);

    QStringList resolutions;
    // Rows follow the order of allResolutionPresets(), because the change handler turns a row
    // number back into a preset by indexing that same list. The frame-rate and colour-space
    // pickers rely on the same match, so sorting or filtering the texts alone would select wrong
    // values.
    for (auto preset : allResolutionPresets())
        resolutions << rawValue(preset);
    m_resolution = picker(QStringLiteral("Resolution"), resolutions, this);
    grid->addWidget(rowLabel("Resolution"), 2, 0);
    grid->addWidget(m_resolution, 2, 1, Qt::AlignLeft);
    QStringList rates;
    for (auto rate : allProjectFrameRates())
        rates << label(rate);
    m_frameRate = picker(QStringLiteral("Frame rate"), rates, this);
    // Starts at the form's rate, which need not be the first row. A rate absent from the list
    // gives -1, which leaves the picker with no selection.
    m_frameRate->setCurrentIndex(static_cast<int>(allProjectFrameRates().indexOf(m_form.frameRate)));
    grid->addWidget(rowLabel("Frame rate"), 3, 0);
    grid->addWidget(m_frameRate, 3, 1, Qt::AlignLeft);
    QStringList spaces;
    for (auto preset : allColorSpacePresets())
        spaces << rawValue(preset);
    m_colorSpace = picker(QStringLiteral("Color space"), spaces, this);
    grid->addWidget(rowLabel("Color space"), 4, 0);
    grid->addWidget(m_colorSpace, 4, 1, Qt::AlignLeft);
    m_timeline = roundedField(QStringLiteral("Timeline name"), 248, this);
    m_timeline->setText(m_form.timelineName);
    grid->addWidget(rowLabel("Timeline"), 5, 0);
    grid->addWidget(m_timeline, 5, 1, Qt::AlignLeft);
    col->addLayout(grid);

    m_hint = launchLabel(QString(), 10, ORYNFontWeight::regular, ZODColor::orange(), this);
    col->addWidget(m_hint);

    col->addLayout(sheetButtons(this, QStringLiteral("Create"), m_cancel, m_create));

    // textEdited fires for the user's edits but not for setText(), so setting the field from code
    // changes neither the form nor the hint. Each edit of the name runs sync(), since the name
    // decides what the hint says.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.projectName = text;
        sync();
    });
    connect(m_timeline, &QLineEdit::textEdited, this, [this](const QString& text) { m_form.timelineName = text; });
    // value() returns its second argument for a row outside the list. A cleared picker sends -1,
    // so the form keeps the resolution it had; the two handlers below work the same way.
    connect(m_resolution, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_form.resolution = allResolutionPresets().value(i, m_form.resolution); });
    connect(m_frameRate, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_form.frameRate = allProjectFrameRates().value(i, m_form.frameRate); });
    connect(m_colorSpace, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_form.colorSpace = allColorSpacePresets().value(i, m_form.colorSpace); });
    // An empty std::function throws when called, so each callback is tested first and a sheet can
    // be built without one.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    // Asks canCreate() again at the click, so an invalid form does not reach the callback even if
    // the button's state lags behind the form.
    connect(m_create, &QPushButton::clicked, this, [this] {
        if (m_form.canCreate() && m_onCreate)
            m_onCreate(m_form.settings());
    });
    // The default chooser, which setFolderChooser() can replace at any time before a click because
    // chooseSaveLocation() looks it up on each call. exec() blocks until the dialog closes;
    // cancelling, or accepting with nothing selected, returns no folder.
    m_chooser = [this]() -> std::optional<QUrl> {
        QFileDialog panel(this, QStringLiteral("Choose Location"));
        panel.setFileMode(QFileDialog::Directory);
        panel.setOption(QFileDialog::ShowDirsOnly);
        panel.setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
        if (panel.exec() != QDialog::Accepted || panel.selectedUrls().isEmpty())
            return std::nullopt;
        return panel.selectedUrls().first();
    };
    sync();
}

// Without a chooser, or when it returns nothing, the earlier location stays and the sheet is not
// refreshed.
void NewProjectSheet::chooseSaveLocation()
{
    if (const auto url = m_chooser ? m_chooser() : std::nullopt) {
        m_form.saveLocation = *url;
        sync();
    }
}

// Brings the location, hint and Create button in line with the form. Call it after any change to
// the form's save location or name.
void NewProjectSheet::sync()
{
    const QString path =
        m_form.saveLocation.isLocalFile() ? m_form.saveLocation.toLocalFile() : m_form.saveLocation.toString();
    // Eliding in the middle keeps both the start of the path and the chosen folder's name in view.
    // The tooltip carries the full path.
    m_location->setText(QFontMetrics(m_location->font()).elidedText(path, Qt::ElideMiddle, 198));
    m_location->setToolTip(path);
    const auto problem = m_form.nameProblem();
    m_hint->setText(problem.value_or(QString()));
    // A hidden label takes no room in the column, so the hint leaves no gap while the name is
    // fine.
    m_hint->setVisible(problem.has_value());
    m_create->setEnabled(m_form.canCreate());
}

// Opens with the form and the field both holding the project's present name. The callbacks are not
// members: they move into the click handlers and live as long as those connections.
RenameProjectSheet::RenameProjectSheet(const ProjectCatalogItem& project, std::function<void(const QString&)> onRename,
                                       std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent)
    , m_form{project.name}
{
    setWindowTitle(QStringLiteral("Rename"));
    setObjectName(QStringLiteral("renameProjectSheet"));
    paintSheet(this, T::canvas());
    auto* col = vstack(this, 8, QMargins(12, 12, 12, 12));
    col->addWidget(launchLabel(QStringLiteral("Rename"), 15, ORYNFontWeight::semibold, ZODColor::textPrimary(), this));
    m_name = roundedField(QStringLiteral("Project name"), 280, this);
    m_name->setText(project.name);
    col->addWidget(m_name);
    m_hint = launchLabel(QString(), 10, ORYNFontWeight::regular, ZODColor::orange(), this);
    col->addWidget(m_hint);
    col->addLayout(sheetButtons(this, QStringLiteral("Rename"), m_cancel, m_rename));
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.name = text;
        sync();
    });
    connect(m_cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    });
    // Passes on the form's name as typed, with no trimming here. canRename() is asked again so an
    // invalid name goes nowhere.
    connect(m_rename, &QPushButton::clicked, this, [this, onRename = std::move(onRename)] {
        if (m_form.canRename() && onRename)
            onRename(m_form.name);
    });
    sync();
}

// The form picks its own values for the card's shape and rate first, and the pickers then follow
// the form. Moving a picker fires its change handler, which writes the same value back, so nothing
// is lost. Were a value missing from its list, the row would be -1 and the form would still keep
// it.
void NewProjectSheet::prefill(const ProjectTemplateCard& card)
{
    m_form.prefill(card.aspectWidth, card.aspectHeight, card.frameRate);
    m_resolution->setCurrentIndex(static_cast<int>(allResolutionPresets().indexOf(m_form.resolution)));
    m_frameRate->setCurrentIndex(static_cast<int>(allProjectFrameRates().indexOf(m_form.frameRate)));
}

// Refreshes the hint and the Rename button after each edit, and once at construction so the
// unedited name is judged too.
void RenameProjectSheet::sync()
{
    const auto problem = m_form.nameProblem();
    m_hint->setText(problem.value_or(QString()));
    m_hint->setVisible(problem.has_value());
    m_rename->setEnabled(m_form.canRename());
}

AccountSignInSheet::AccountSignInSheet(AccountStore& accounts, std::function<void()> onDismiss, QWidget* parent)
    : QDialog(parent)
    , m_accounts(accounts)
{
    setWindowTitle(QStringLiteral("Sign In to ORYN"));
    setObjectName(QStringLiteral("accountSignInSheet"));
    paintSheet(this, ZODColor::bgPanel());
    setFixedWidth(360);
    auto* col = vstack(this, 0);

    auto* header = new QWidget(this);
    auto* headerRow = hstack(header, 12, QMargins(16, 16, 16, 16));
    headerRow->addWidget(new SymbolView(QStringLiteral("person.circle.fill"), 18, ZODColor::accent(), header));
    auto* titles = vstack(nullptr, 4);
    titles->addWidget(
        launchLabel(QStringLiteral("Sign In to ORYN"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), header));
    titles->addWidget(launchLabel(QStringLiteral("Signing in keeps your projects in sync."), 11,
                                  ORYNFontWeight::regular, ZODColor::textSecondary(), header));
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    col->addWidget(header);
    // Makes a new one-pixel line at each call, because a widget can sit in only one place in the
    // layout.
    const auto divider = [this] {
        auto* line = new QWidget(this);
        line->setFixedHeight(1);
        PanelKit::styleBox(line, {.fill = ZODColor::borderSubtle()});
        return line;
    };
    col->addWidget(divider());

    auto* form = new QWidget(this);
    auto* formCol = vstack(form, 12, QMargins(16, 16, 16, 16));
    // Adds a caption and its field to the form column and returns the field. The caption is not
    // tied to the field as a buddy, so the field gets the same text as its accessible name.
    const auto field = [form, formCol](const QString& label, const QString& placeholder) {
        auto* pair = vstack(nullptr, 4);
        pair->addWidget(launchLabel(label, 11, ORYNFontWeight::medium, ZODColor::textSecondary(), form));
        QLineEdit* edit = roundedField(placeholder, 0, form);
        edit->setFont(ORYNType::systemFont(12));
        edit->setAccessibleName(label);
        pair->addWidget(edit);
        formCol->addLayout(pair);
        return edit;
    };
    m_email = field(QStringLiteral("Email"), QStringLiteral("you@example.com"));
    m_displayName = field(QStringLiteral("Display Name"), QStringLiteral("Your name"));
    col->addWidget(form);
    col->addWidget(divider());

    auto* footer = new QWidget(this);
    auto* footerRow = hstack(footer, 6, QMargins(16, 16, 12, 16));
    // Decided once, at construction: with a real provider the notice is never built and m_notice
    // stays null, which showsSimulatedNotice() relies on. A later change of provider does not
    // alter an open sheet.
    if (!accounts.usesRealProvider()) {
        m_notice = new QWidget(footer);
        auto* noticeRow = hstack(m_notice, 4);
        auto* info = new SymbolView(QStringLiteral("info.circle"), 10, ZODColor::textSecondary(), m_notice);
        info->setFixedSize(info->sizeHint());
        noticeRow->addWidget(info);
        noticeRow->addWidget(launchLabel(QStringLiteral("Simulated — no real authentication"), 10,
                                         ORYNFontWeight::regular, ZODColor::textSecondary(), m_notice));
        footerRow->addWidget(m_notice);
    }
    footerRow->addStretch(1);
    // Compact buttons, so the notice keeps its whole line in the narrow sheet.
    PanelKit::SheetLook compact = standardLook();
    compact.normal.padding = {3, 8};
    m_cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    PanelKit::styleLook(m_cancel, compact);
    m_cancel->setAutoDefault(false);
    m_continue = new QPushButton(QStringLiteral("Continue"), footer);
    // Turns the compact look into the accented one for Continue. Cancel has to be styled above
    // this point, while the text is still plain.
    compact.normal.text = ZODColor::accent();
    compact.normal.weight = 600;
    PanelKit::styleLook(m_continue, compact);
    // With auto-default off for both buttons and no default set, Return in a text field presses
    // neither.
    m_continue->setAutoDefault(false);
    footerRow->addWidget(m_cancel);
    footerRow->addWidget(m_continue);
    col->addWidget(footer);

    // Captured by copy, since the Continue handler below needs the callback as well.
    connect(m_cancel, &QPushButton::clicked, this, [onDismiss] {
        if (onDismiss)
            onDismiss();
    });
    // Signs in before dismissing, because the callback may tear down the sheet along with the
    // fields read here. Empty text is passed on like any other.
    connect(m_continue, &QPushButton::clicked, this, [this, onDismiss] {
        m_accounts.signIn(m_email->text(), m_displayName->text());
        if (onDismiss)
            onDismiss();
    });
}

// Tests whether the notice was built rather than whether it is on screen, so the answer already
// holds before the sheet is shown.
bool AccountSignInSheet::showsSimulatedNotice() const
{
    return m_notice != nullptr;
}

} // namespace oryn
