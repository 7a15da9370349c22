/*
 * Edits a set of batch-rename settings and shows what they do to each asset's name before anything
 * is applied. The build methods create the controls, whose handlers write to m_settings and ask
 * m_sync for an update; it calls sync(), which marks the case segment and recomputes the preview
 * rows, the rename count, the problem text and the rename button. m_settings is the source of
 * truth, so code that changes a pattern or text field must update the setting as well. rename()
 * derives the names again from m_settings and passes them to the handler, without reading the
 * preview.
 */
#include "Views/Panels/Organization/BatchRename/ORYNBatchRenameSheet.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/ClipMetadata/BatchRenameNaming.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Organization/BatchRename/RenamePreviewList.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The first ten characters of an ISO date and time are the date alone, as YYYY-MM-DD. It is the
// UTC day, so it changes at UTC midnight rather than local midnight.
QString today()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).left(10);
}

// The length limit applies to setText() as well as to typing: a longer text is cut to
// kMaxFieldLength. Code that sets a field has to cap the setting too, or the two would differ.
QLineEdit* field(const QString& placeholder, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setMaxLength(int(BatchRenameNaming::kMaxFieldLength));
    return edit;
}

// Returns the box for the caller to place in its pane and hands back the box's column through
// `content`, with the title already in it, so that rows added later land below the title.
QWidget* section(const QString& title, QWidget* parent, QVBoxLayout** content)
{
    auto* box = new QWidget(parent);
    *content = Kit::column(box, {}, 8);
    (*content)->addWidget(Kit::label(title, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, box));
    return box;
}

} // namespace

// Takes its own list of assets, so the preview and the rename work on the names as they were when
// the sheet was made. The builders run in visual order, since each appends to the column or pane
// it is given.
ORYNBatchRenameSheet::ORYNBatchRenameSheet(QList<MediaAsset> assets, RenameHandler onRename,
                                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_assets(std::move(assets))
    , m_onRename(std::move(onRename))
    , m_onClose(std::move(onClose))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("batchRenameSheet"));
    setStyleSheet(Kit::controlStyleSheet(11));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(680, 500));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    auto* controls = new QWidget;
    QVBoxLayout* pane = Kit::column(controls, QMargins(16, 16, 16, 16), 16);
    buildPatternSection(pane, controls);
    buildIndexSection(pane, controls);
    buildFieldPair(pane, controls, QStringLiteral("Prefix / Suffix"), &m_prefix, QStringLiteral("Prefix…"), &m_suffix,
                   QStringLiteral("Suffix…"), &BatchRenameSettings::addPrefix, &BatchRenameSettings::addSuffix, false);
    buildFieldPair(pane, controls, QStringLiteral("Find & Replace"), &m_find, QStringLiteral("Find…"), &m_replace,
                   QStringLiteral("Replace…"), &BatchRenameSettings::findText, &BatchRenameSettings::replaceText, true);
    buildCaseSection(pane, controls);
    pane->addStretch(1);
    QScrollArea* controlsScroll = Kit::scrollArea(controls, split);
    // The controls stay between 280 and 320 wide, whatever the splitter handle does, which leaves
    // the larger part of the sheet's 680 to the names.
    controlsScroll->setMinimumWidth(280);
    controlsScroll->setMaximumWidth(320);
    split->addWidget(controlsScroll);

    buildPreview(split);
    // Index 1 is the preview, which takes the extra width. This has to follow buildPreview(),
    // because the splitter ignores a stretch factor for an index it does not have yet.
    split->setStretchFactor(1, 1);
    column->addWidget(split, 1);
    column->addWidget(Kit::divider(this));

    buildActionBar(column);
    // Called directly so the sheet is filled in before it is first shown. It uses the case group,
    // the preview list, the problem label and the rename button, so it must stay after the last
    // builder.
    sync();
}

void ORYNBatchRenameSheet::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(16, 10, 16, 10), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("pencil"), 13, ZODColor::accent(), header));
    row->addWidget(Kit::label(QStringLiteral("Batch Rename"), 14, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    row->addStretch(1);
    // What the sheet renames: the project's media, not the timeline's selection.
    QLabel* count = Kit::label(CountText::of(m_assets.size(), u"media asset"), 11, ORYNFontWeight::regular,
                               ZODColor::textSecondary(), false, header);
    count->setObjectName(QStringLiteral("renameAssetCount"));
    row->addWidget(count);
    column->addWidget(header);
}

void ORYNBatchRenameSheet::buildPatternSection(QVBoxLayout* pane, QWidget* controls)
{
    QVBoxLayout* content = nullptr;
    pane->addWidget(section(QStringLiteral("Pattern"), controls, &content));
    m_pattern = field(QStringLiteral("{name}_{index}"), controls);
    m_pattern->setObjectName(QStringLiteral("renamePattern"));
    m_pattern->setFont(ORYNType::systemFont(11, ORYNFontWeight::regular, true));
    m_pattern->setText(m_settings.pattern);
    // textEdited fires for the user's typing but not for setText(), so the token chips, the reset
    // button and setSettings() change the setting and request the update themselves.
    connect(m_pattern, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_settings.pattern = t;
        m_sync->request();
    });
    content->addWidget(m_pattern);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    int at = 0;
    for (const RenameToken& token : BatchRenameNaming::tokens()) {
        auto* chip = new QPushButton(controls);
        chip->setObjectName(QStringLiteral("tokenChip"));
        chip->setToolTip(QStringLiteral("Example: ") + token.example);
        chip->setCursor(Qt::PointingHandCursor);
        Kit::styleOwnLook(chip,
                          {.normal = {.fill = ZODColor::bgLift(), .edge = Kit::SheetEdge::nothing(), .radius = 8}});
        QVBoxLayout* text = Kit::column(chip, QMargins(8, 4, 8, 4), 1);
        text->addWidget(Kit::label(token.token, 9, ORYNFontWeight::bold, ZODColor::accent(), true, chip));
        text->addWidget(
            Kit::label(token.description, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, chip));
        // A push button works out its size from its own text and icon, not from a layout inside
        // it. Without this minimum the chip could be too small for its two labels.
        chip->setMinimumSize(text->sizeHint());
        // Copied because the lambda outlives the loop's `token` reference.
        const QString value = token.token;
        connect(chip, &QPushButton::clicked, this, [this, value] {
            // The token goes at the end of the pattern, wherever the cursor is. Capping the
            // setting here keeps it equal to the field, which cuts its text at the same length; a
            // token that crosses the limit is cut short.
            m_settings.pattern = QString(m_settings.pattern + value).left(BatchRenameNaming::kMaxFieldLength);
            m_pattern->setText(m_settings.pattern);
            m_sync->request();
        });
        // Fills two columns row by row: chips 0 and 1 go in row 0, chip 2 starts row 1.
        grid->addWidget(chip, at / 2, at % 2);
        ++at;
    }
    content->addLayout(grid);
    pane->addWidget(Kit::divider(controls));
}

void ORYNBatchRenameSheet::buildIndexSection(QVBoxLayout* pane, QWidget* controls)
{
    QVBoxLayout* content = nullptr;
    pane->addWidget(section(QStringLiteral("Index"), controls, &content));
    QHBoxLayout* steppers = Kit::row(nullptr, {}, 12);
    // Captures by reference, which holds because it is called only while this method runs. The
    // value is set before the caller connects valueChanged, so building the boxes requests no
    // update.
    const auto stepper = [&](const QString& caption, int low, int high, int value, const QString& suffix) {
        QVBoxLayout* box = Kit::column(nullptr, {}, 4);
        box->addWidget(Kit::label(caption, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, controls));
        auto* spin = new QSpinBox(controls);
        spin->setRange(low, high);
        spin->setValue(value);
        spin->setSuffix(suffix);
        Kit::decorate(spin);
        box->addWidget(spin);
        steppers->addLayout(box);
        return spin;
    };
    m_start = stepper(QStringLiteral("Start at"), 0, 9999, int(m_settings.startIndex), QString());
    m_start->setObjectName(QStringLiteral("renameStart"));
    // Unlike textEdited on the text fields, valueChanged also fires when code calls setValue(),
    // which is why setSettings() blocks signals around it.
    connect(m_start, &QSpinBox::valueChanged, this, [this](int v) {
        m_settings.startIndex = v;
        m_sync->request();
    });
    m_padding = stepper(QStringLiteral("Padding"), 1, 6, int(m_settings.indexPadding), QStringLiteral(" digits"));
    m_padding->setObjectName(QStringLiteral("renamePadding"));
    connect(m_padding, &QSpinBox::valueChanged, this, [this](int v) {
        m_settings.indexPadding = v;
        m_sync->request();
    });
    steppers->addStretch(1);
    content->addLayout(steppers);
    pane->addWidget(Kit::divider(controls));
}

/// A titled pair of text fields, each writing its own setting.
void ORYNBatchRenameSheet::buildFieldPair(QVBoxLayout* pane, QWidget* controls, const QString& title, QLineEdit** left,
                                          const QString& leftHint, QLineEdit** right, const QString& rightHint,
                                          QString BatchRenameSettings::*leftField,
                                          QString BatchRenameSettings::*rightField, bool arrow)
{
    // `left` and `right` point at the sheet's own field members and are filled in here, so
    // setSettings() can reach the fields later.
    QVBoxLayout* content = nullptr;
    pane->addWidget(section(title, controls, &content));
    QHBoxLayout* line = Kit::row(nullptr, {}, 8);
    *left = field(leftHint, controls);
    // The pointer to member is captured by value and picks the setting to write. For the prefix
    // pair, typing on the left sets m_settings.addPrefix and typing on the right sets addSuffix.
    connect(*left, &QLineEdit::textEdited, this, [this, leftField](const QString& t) {
        m_settings.*leftField = t;
        m_sync->request();
    });
    line->addWidget(*left);
    if (arrow)
        line->addWidget(new SymbolView(QStringLiteral("arrow.right"), 10, ZODColor::textSecondary(), controls));
    *right = field(rightHint, controls);
    connect(*right, &QLineEdit::textEdited, this, [this, rightField](const QString& t) {
        m_settings.*rightField = t;
        m_sync->request();
    });
    line->addWidget(*right);
    content->addLayout(line);
    pane->addWidget(Kit::divider(controls));
}

void ORYNBatchRenameSheet::buildCaseSection(QVBoxLayout* pane, QWidget* controls)
{
    QVBoxLayout* content = nullptr;
    pane->addWidget(section(QStringLiteral("Case"), controls, &content));
    QHBoxLayout* segments = Kit::row(nullptr, {}, 0);
    // Exclusive, so checking one segment unchecks the last; sync() relies on this when it checks
    // the current mode's segment.
    m_case = new QButtonGroup(this);
    m_case->setExclusive(true);
    int index = 0;
    for (RenameCaseMode mode : allCases<RenameCaseMode>()) {
        auto* segment = new QPushButton(rawValue(mode), controls);
        segment->setObjectName(QStringLiteral("caseSegment"));
        segment->setCheckable(true);
        Kit::styleLook(segment,
                       {.normal = {.text = ZODColor::textSecondary(),
                                   .fill = ZODColor::bgLift(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .padding = {4, 8},
                                   .fontPx = 10},
                        .checked = Kit::SheetBox{.text = ZODColor::textPrimary(), .fill = ZODColor::accent()}});
        // The button's id is its position in allCases. The click handler below and sync() both
        // translate through that order, so ids must keep following it.
        m_case->addButton(segment, index++);
        segments->addWidget(segment);
    }
    // idClicked comes from clicks and not from setChecked(), so sync() can check a segment without
    // starting another update.
    connect(m_case, &QButtonGroup::idClicked, this, [this](int id) {
        m_settings.caseMode = allCases<RenameCaseMode>()[id];
        m_sync->request();
    });
    segments->addStretch(1);
    content->addLayout(segments);
}

// Both headings get the same stretch, so each takes half the width above the list. The list itself
// takes all the height that is left.
void ORYNBatchRenameSheet::buildPreview(QSplitter* split)
{
    QHBoxLayout* row = nullptr;
    auto* preview = new QWidget(split);
    QVBoxLayout* previewColumn = Kit::column(preview);
    QWidget* heads = Kit::bar(preview, QMargins(12, 8, 12, 8), 8, &row);
    for (const char* head : {"Before", "After"})
        row->addWidget(Kit::label(QString::fromLatin1(head), 10, ORYNFontWeight::semibold, ZODColor::textSecondary(),
                                  false, heads),
                       1);
    previewColumn->addWidget(heads);
    previewColumn->addWidget(Kit::divider(preview));
    m_preview = new RenamePreviewList(preview);
    m_preview->setObjectName(QStringLiteral("renamePreview"));
    previewColumn->addWidget(m_preview, 1);
    split->addWidget(preview);
}

void ORYNBatchRenameSheet::buildActionBar(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* actions = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row);
    QPushButton* cancelButton = Kit::secondaryButton(QStringLiteral("Cancel"), actions);
    cancelButton->setObjectName(QStringLiteral("renameCancel"));
    connect(cancelButton, &QPushButton::clicked, this, &ORYNBatchRenameSheet::cancel);
    row->addWidget(cancelButton);
    m_problem = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::red(), false, actions);
    m_problem->setObjectName(QStringLiteral("renameProblem"));
    // The stretch makes the problem text fill the gap, which holds Cancel at the left and the
    // other two buttons at the right even while the text is empty.
    row->addWidget(m_problem, 1);
    QPushButton* reset = Kit::plainButton(QStringLiteral("Reset Pattern"), 10, ZODColor::textSecondary(), actions);
    reset->setObjectName(QStringLiteral("resetPattern"));
    // Resets the pattern alone; the index, prefix, suffix, find, replace and case settings stay as
    // they are.
    connect(reset, &QPushButton::clicked, this, [this] {
        m_settings.pattern = QStringLiteral("{name}");
        m_pattern->setText(m_settings.pattern);
        m_sync->request();
    });
    row->addWidget(reset);
    // Created without a title; rebuildPreview() sets both its text and whether it is enabled.
    m_renameButton = Kit::prominentButton(QString(), actions, Kit::ButtonSize::large);
    m_renameButton->setObjectName(QStringLiteral("renameConfirm"));
    connect(m_renameButton, &QPushButton::clicked, this, &ORYNBatchRenameSheet::rename);
    row->addWidget(m_renameButton);
    column->addWidget(actions);
}

ORYNBatchRenameSheet::~ORYNBatchRenameSheet() = default;

// Replaces all settings at once and brings the fields into line. The case segment is not touched
// here: the requested sync() checks it, so the segment and the preview change together.
void ORYNBatchRenameSheet::setSettings(const BatchRenameSettings& settings)
{
    // Capped before the fields are filled, so what they show comes from the stored settings rather
    // than from the caller's uncapped ones.
    m_settings = BatchRenameNaming::capped(settings);
    m_pattern->setText(m_settings.pattern);
    m_prefix->setText(m_settings.addPrefix);
    m_suffix->setText(m_settings.addSuffix);
    m_find->setText(m_settings.findText);
    m_replace->setText(m_settings.replaceText);
    {
        // setValue() would otherwise run the valueChanged handlers, which write the box's value
        // back into m_settings. The blockers last until the end of this scope.
        const QSignalBlocker a(m_start);
        const QSignalBlocker b(m_padding);
        m_start->setValue(int(m_settings.startIndex));
        m_padding->setValue(int(m_settings.indexPadding));
    }
    m_sync->request();
}

// The count from the last rebuildPreview(). After setSettings() it is out of date until the
// coalesced update has run; syncNow() brings it up to date at once.
qsizetype ORYNBatchRenameSheet::renameCount() const
{
    return m_renames;
}

const RenamePreviewList& ORYNBatchRenameSheet::preview() const
{
    return *m_preview;
}

QString ORYNBatchRenameSheet::renameButtonTitle() const
{
    return m_renameButton->text();
}

void ORYNBatchRenameSheet::rename()
{
    // Worked out from m_settings rather than from the preview rows, so an edit whose update is
    // still waiting is included.
    const QMap<QString, QString> map = BatchRenameNaming::renameMap(m_settings, m_assets, today());
    QList<std::pair<QString, QString>> names;
    // QMap iterates in key order, so the pairs arrive sorted by asset id and not in the order of
    // the preview rows.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        names.append({it.key(), it.value()});
    // With a rename handler set, the sheet does not call m_onClose itself; it does so only when
    // there is no handler to take the names.
    if (m_onRename)
        m_onRename(names);
    else if (m_onClose)
        m_onClose();
}

void ORYNBatchRenameSheet::cancel()
{
    if (m_onClose)
        m_onClose();
}

void ORYNBatchRenameSheet::keyPressEvent(QKeyEvent* event)
{
    // Only Escape without modifiers cancels. Other keys, and Escape with Shift or Ctrl, go to
    // QWidget, which ignores them so that they can reach the parent.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

// For callers that need the preview, count and button title now. The direct sync() rebuilds them
// even when no request was waiting.
void ORYNBatchRenameSheet::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNBatchRenameSheet::sync()
{
    // A mode that is not in allCases gives index -1, for which the group has no button; the test
    // then leaves the segments as they are.
    if (QAbstractButton* current = m_case->button(int(allCases<RenameCaseMode>().indexOf(m_settings.caseMode))))
        current->setChecked(true);
    rebuildPreview();
}

void ORYNBatchRenameSheet::rebuildPreview()
{
    // The loop reads built[i] beside m_assets[i], so it depends on one name per asset in the same
    // order.
    const QList<QString> built = BatchRenameNaming::names(m_settings, m_assets, today());
    QList<RenamePreviewList::PreviewRow> rows;
    rows.reserve(m_assets.size());
    qsizetype renames = 0;
    QString problem;
    for (qsizetype i = 0; i < m_assets.size(); ++i) {
        const QString& before = m_assets[i].name;
        const QString& after = built[i];
        RenamePreviewList::PreviewRowState state = RenamePreviewList::PreviewRowState::unchanged;
        // A name that stays the same is not checked, so an asset whose present name would be
        // refused still counts as unchanged. For example, a, b and c becoming a, an empty name and
        // x give unchanged, refused and renamed: one rename and one problem.
        if (after != before) {
            const std::optional<QString> refused = after.isEmpty()
                ? std::optional(QStringLiteral("A name cannot be empty."))
                : BatchRenameNaming::nameProblem(after);
            // Keeps the first problem in asset order; later refused rows are marked in the list
            // but do not replace the text.
            if (refused && problem.isEmpty())
                problem = *refused;
            state = refused ? RenamePreviewList::PreviewRowState::refused : RenamePreviewList::PreviewRowState::renamed;
            renames += refused ? 0 : 1;
        }
        rows.append({before, after, state});
    }
    m_preview->setRows(std::move(rows));
    m_renames = renames;
    // Set on each rebuild, so an empty text clears the problem once the names are acceptable
    // again.
    m_problem->setText(problem);
    // The count is of names that really change: with the default pattern every
    // name stays, which the button says instead of offering to rename nothing.
    m_renameButton->setText(
        renames == 0 ? (m_assets.isEmpty() ? QStringLiteral("No Clips to Rename") : QStringLiteral("Names Unchanged"))
                     : QStringLiteral("Rename ") + CountText::of(renames, u"Clip"));
    // Refused rows alone leave the button off, but one acceptable rename turns it on even while a
    // problem is shown.
    m_renameButton->setEnabled(renames > 0);
}

} // namespace oryn
