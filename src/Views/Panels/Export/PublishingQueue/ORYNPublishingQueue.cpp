/*
 * Shows the publishing queue as one of two pages, the list of targets or the form for the target
 * being composed, with a platform picker laid over both. The queue store holds the data: edits and
 * clicks call its methods, and its changed signal leads through a coalescer to sync(), which picks
 * the page and refreshes it. The form's widgets are made once and refilled, while the list's rows
 * are made anew each time. Exporting is left to the callback given to the constructor.
 */
#include "Views/Panels/Export/PublishingQueue/ORYNPublishingQueue.h"

#include "Core/Models/Publish/SocialPlatformInfo.h"
#include "Core/Store/Publishing/PublishingPackStore.h"
#include "Core/Store/Publishing/PublishingQueueStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace oryn {

namespace {

// Gives the title and description inputs one common look; the fill alone marks the field, as the
// edge is set to nothing.
QLineEdit* field(const QString& placeholder, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    PanelKit::styleLook(edit,
                        {.normal = {.text = ZODColor::textPrimary(),
                                    .fill = ZODColor::bgLift(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 5,
                                    .padding = {5, 7}}});
    return edit;
}

/// A rounded panel-coloured card (rows, picker buttons).
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::bgPanel());
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

/// The picker sheet over the panel, on a dimmed backdrop.
class PickerOverlay : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // 140 of 255 is about 55 % black, so the panel stays visible underneath. Because the overlay
    // covers the whole panel and lies on top, clicks beside the sheet do not reach the controls
    // below it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ZODColor::withOpacity(ZODColor::black(), 140 / 255.0));
    }
};

} // namespace

// Translates the colour name from the platform's info into a colour for icons and buttons. A name
// without a branch here comes out blue, so a new name needs its own branch to be told apart.
QColor ORYNPublishingQueue::platformColor(SocialPlatform platform)
{
    const QString name = SocialPlatformInfo::colorName(platform);
    if (name == QLatin1String("red"))
        return PanelKit::systemRed();
    if (name == QLatin1String("pink"))
        return QColor(255, 55, 95);
    if (name == QLatin1String("purple"))
        return PanelKit::systemPurple();
    if (name == QLatin1String("teal"))
        return PanelKit::systemTeal();
    if (name == QLatin1String("gray"))
        return PanelKit::grey(0.56);
    return PanelKit::systemBlue();
}

// Exporting and uploading share one colour. The switch has no default, so compilers that warn
// about unhandled enumerators will point out a new status; the return at the end covers values
// outside the enum.
QColor ORYNPublishingQueue::statusColor(QueuePublishStatus status)
{
    switch (status) {
    case QueuePublishStatus::draft: return ZODColor::textSecondary();
    case QueuePublishStatus::queued: return ZODColor::orange();
    case QueuePublishStatus::exporting:
    case QueuePublishStatus::uploading: return ZODColor::accent();
    case QueuePublishStatus::live: return ZODColor::green();
    case QueuePublishStatus::failed: return ZODColor::red();
    }
    return ZODColor::textSecondary();
}

ORYNPublishingQueue::ORYNPublishingQueue(PublishingQueueStore& queue,
                                         std::function<void(const QueuePublishTarget&)> onExportAndPublish,
                                         QWidget* parent)
    : QWidget(parent)
    , m_queue(queue)
    , m_onExportAndPublish(std::move(onExportAndPublish))
{
    setObjectName(QStringLiteral("ORYNPublishingQueue"));
    QVBoxLayout* column = PanelKit::panelColumn(this, QSize(kWidth, kHeight));
    buildHeader(column);
    column->addWidget(PanelKit::divider(this));

    m_body = new QStackedWidget(this);
    auto* listContent = new QWidget(m_body);
    m_list = PanelKit::column(listContent, QMargins(12, 12, 12, 12), 8);
    // Keeps the rows at the top of the page. rebuildList() inserts its rows ahead of this stretch,
    // so it has to remain the last item.
    m_list->addStretch(1);
    // The list becomes page 0, and buildTargetForm() then adds the form as page 1. sync() selects
    // the pages by these numbers, so the order of the two steps matters.
    m_body->addWidget(PanelKit::scrollArea(listContent, m_body));

    buildTargetForm();
    column->addWidget(m_body, 1);
    // textEdited fires for typing but not for setText(), so when rebuildForm() refills the fields
    // nothing is written back to the queue. The same holds for the description below.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& t) { m_queue.setComposingTitle(t); });
    connect(m_description, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_queue.setComposingDescription(t); });
    // The target is read at the moment of the click and may be absent by then, hence the test
    // before it is dereferenced.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_queue.composingTarget())
            m_queue.enqueue(*m_queue.composingTarget());
    });

    // Built last, so the overlay is stacked above the panel's other children from the start.
    buildPlatformPicker();

    // One coalescer serves both stores: setPacks() later adds the pack store to it. The direct
    // sync() fills the panel before any change has been signalled.
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_queue, &PublishingQueueStore::changed);
    sync();
}

void ORYNPublishingQueue::buildTargetForm()
{
    m_form = new QWidget(m_body);
    QVBoxLayout* form = PanelKit::column(m_form, QMargins(14, 14, 14, 14), 10);
    auto* formHeader = new QHBoxLayout();
    formHeader->setSpacing(6);
    m_formPlatform = PanelKit::label({}, 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_form);
    formHeader->addWidget(m_formPlatform);
    formHeader->addStretch(1);
    m_aspect = PanelKit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_form);
    m_aspect->setObjectName(QStringLiteral("aspectHint"));
    formHeader->addWidget(m_aspect);
    form->addLayout(formHeader);
    // Puts a caption above its input, both straight into the form's column.
    const auto labelled = [&](const QString& title, QWidget* widget) {
        form->addWidget(PanelKit::label(title, 10, ORYNFontWeight::medium, ZODColor::textSecondary(), false, m_form));
        form->addWidget(widget);
    };
    m_title = field(QStringLiteral("Video title…"), m_form);
    m_title->setObjectName(QStringLiteral("titleField"));
    labelled(QStringLiteral("Title"), m_title);
    m_description = field(QStringLiteral("Description…"), m_form);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    labelled(QStringLiteral("Description"), m_description);
    // Makes a row for a value that is shown but cannot be edited here, and hands the empty value
    // label back for rebuildForm() to fill. The 70 px caption width is repeated in buildPackRow(),
    // so the values of all three rows line up.
    const auto fixedRow = [&](const QString& title, QLabel** value) {
        auto* row = new QHBoxLayout();
        QLabel* name = PanelKit::label(title, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_form);
        name->setFixedWidth(70);
        row->addWidget(name);
        *value = PanelKit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, m_form);
        row->addWidget(*value);
        row->addStretch(1);
        form->addLayout(row);
    };
    fixedRow(QStringLiteral("Visibility"), &m_visibility);
    fixedRow(QStringLiteral("Preset"), &m_preset);
    m_preset->setObjectName(QStringLiteral("presetValue"));
    buildPackRow(form);
    // An empty slot for the validation messages. rebuildForm() clears and refills only this
    // layout, so the rows around it stay as they are.
    m_messages = new QVBoxLayout();
    m_messages->setSpacing(4);
    form->addLayout(m_messages);
    auto* addRow = new QHBoxLayout();
    addRow->addStretch(1);
    m_add = PanelKit::prominentButton(QStringLiteral("Add to Queue"), m_form);
    m_add->setObjectName(QStringLiteral("addToQueue"));
    addRow->addWidget(m_add);
    form->addLayout(addRow);
    form->addStretch(1);
    m_body->addWidget(m_form);
}

void ORYNPublishingQueue::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* header = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("paperplane.fill"), ZODColor::accent(),
                                       QStringLiteral("Publishing Queue"), &header));
    m_badge = PanelKit::label({}, 9, ORYNFontWeight::semibold, Qt::black, false, this);
    m_badge->setObjectName(QStringLiteral("pendingBadge"));
    PanelKit::styleBox(
        m_badge, {.text = PanelKit::SheetColour::black(), .fill = ZODColor::orange(), .radius = 7, .padding = {1, 6}});
    // Goes in ahead of the header row's last item, while the button below is appended after it.
    header->insertWidget(header->count() - 1, m_badge);
    m_headerButton = PanelKit::plainButton(QStringLiteral("+ Add"), 11, ZODColor::accent(), this);
    m_headerButton->setObjectName(QStringLiteral("headerButton"));
    header->addWidget(m_headerButton);
    // The button has two jobs: it cancels while a target is being composed and opens the picker
    // otherwise. The queue is asked at the click, and sync() chooses the caption by the same test,
    // so the two must change together.
    connect(m_headerButton, &QPushButton::clicked, this, [this] {
        if (m_queue.isComposing())
            m_queue.cancelComposing();
        else
            showPicker(true);
    });
}

/// The pack a target's upload waits for; shown once the panel has publishing packs.
void ORYNPublishingQueue::buildPackRow(QVBoxLayout* form)
{
    m_packRow = new QWidget(m_form);
    auto* packLine = new QHBoxLayout(m_packRow);
    packLine->setContentsMargins(0, 0, 0, 0);
    QLabel* packName = PanelKit::label(QStringLiteral("Pack"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                       false, m_packRow);
    packName->setFixedWidth(70);
    packLine->addWidget(packName);
    m_pack = new QComboBox(m_packRow);
    m_pack->setObjectName(QStringLiteral("packPicker"));
    m_pack->setStyleSheet(PanelKit::controlStyleSheet(10));
    m_pack->setToolTip(QStringLiteral("The publishing pack whose approval this target's upload waits for"));
    PanelKit::decorate(m_pack);
    packLine->addWidget(m_pack, 1);
    form->addWidget(m_packRow);
    m_packRow->hide();
    // activated fires for a user's choice only, so refilling the picker in rebuildForm() does not
    // call choosePack().
    connect(m_pack, &QComboBox::activated, this, [this](int index) { choosePack(index); });
}

/// The platform picker sheet, 340 × 380 over the panel.
void ORYNPublishingQueue::buildPlatformPicker()
{
    m_picker = new PickerOverlay(this);
    m_picker->setObjectName(QStringLiteral("platformPicker"));
    // The overlay belongs to no layout; it is placed by hand over the panel's full kWidth ×
    // kHeight.
    m_picker->setGeometry(0, 0, kWidth, kHeight);
    auto* sheet = new QWidget(m_picker);
    sheet->setObjectName(QStringLiteral("pickerSheet"));
    // Has the style sheet's fill and border painted on this bare widget.
    sheet->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnLook(
        sheet,
        {.normal = {.fill = ZODColor::bgDeep(), .edge = PanelKit::SheetEdge(1, ZODColor::border()), .radius = 10}});
    // Centres the sheet over the panel. The sheet's width and height each appear twice in this
    // line and have to be changed together.
    sheet->setGeometry((kWidth - 340) / 2, (kHeight - 380) / 2, 340, 380);
    QVBoxLayout* sheetColumn = PanelKit::column(sheet, QMargins(14, 12, 14, 12), 10);
    sheetColumn->addWidget(PanelKit::label(QStringLiteral("Choose Platform"), 13, ORYNFontWeight::semibold,
                                           ZODColor::textPrimary(), false, sheet));
    sheetColumn->addWidget(PanelKit::divider(sheet));
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    int index = 0;
    for (SocialPlatform platform : SocialPlatformInfo::all()) {
        auto* button = new QPushButton(sheet);
        button->setObjectName(QStringLiteral("pick-") + rawValue(platform));
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(
            QIcon(OrynSymbols::pixmap(SocialPlatformInfo::icon(platform), 13, platformColor(platform), 2.0)));
        button->setText(SocialPlatformInfo::displayName(platform));
        PanelKit::setSheet(button, PanelKit::buttonStyle(ZODColor::bgPanel(), ZODColor::textPrimary(), 8, 8, 10));
        PanelKit::addLook(button, {.normal = {.fontPt = 10, .alignLeft = true}});
        // The platform is captured by value because the loop variable is gone when the click
        // comes. The picker only closes itself; whether the form appears next is decided in sync()
        // from the queue's state.
        connect(button, &QPushButton::clicked, this, [this, platform] {
            m_queue.addTarget(platform);
            showPicker(false);
        });
        // Fills the grid two to a row: index 3 lands in row 1, column 1.
        grid->addWidget(button, index / 2, index % 2);
        ++index;
    }
    sheetColumn->addLayout(grid);
    sheetColumn->addStretch(1);
    QPushButton* cancel = PanelKit::plainButton(QStringLiteral("Cancel"), 11, ZODColor::textSecondary(), sheet);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { showPicker(false); });
    sheetColumn->addWidget(cancel, 0, Qt::AlignHCenter);
    // Child widgets appear together with their parent unless hidden explicitly, so without this
    // the picker would open with the panel.
    m_picker->hide();
}

ORYNPublishingQueue::~ORYNPublishingQueue() = default;

// Connects the panel to the publishing packs. A null store hides the pack row, and choosePack()
// and rebuildForm() then leave packs alone.
void ORYNPublishingQueue::setPacks(PublishingPackStore* packs, std::function<QString()> projectName)
{
    m_packs = packs;
    // Kept as a function so that the project's name is asked for when a pack is made, not fixed at
    // this point.
    m_projectName = std::move(projectName);
    if (m_packs)
        m_sync->observe(m_packs, &PublishingPackStore::changed);
    m_packRow->setVisible(m_packs != nullptr);
    // Fills the pack picker at once if the form is showing, without waiting for either store to
    // change.
    sync();
}

// Turns the chosen row's data into the target's pack: "new" makes a pack first, an empty string
// means none, and anything else is taken as a pack's id. These values are set in rebuildForm(), so
// both places must agree on them.
void ORYNPublishingQueue::choosePack(int index)
{
    if (!m_packs || !m_queue.composingTarget())
        return;
    const QString choice = m_pack->itemData(index).toString();
    if (choice == QLatin1String("new")) {
        // Calling an empty std::function throws, so it is tested first. Without a function, or
        // with an empty name, the pack is made for "Untitled Project".
        const QString project = m_projectName ? m_projectName() : QString();
        const QString id = m_packs->addForTarget(project.isEmpty() ? QStringLiteral("Untitled Project") : project,
                                                 *m_queue.composingTarget());
        m_queue.setComposingPack(id);
        return;
    }
    // The "None" row carries an empty string, which becomes nullopt, so the target has no pack
    // rather than one with an empty id.
    m_queue.setComposingPack(choice.isEmpty() ? std::nullopt : std::optional<QString>(choice));
}

void ORYNPublishingQueue::showPicker(bool shown)
{
    m_picker->setVisible(shown);
    if (shown)
        m_picker->raise();
}

// isVisible() also depends on the parents, so this is false while the panel itself is hidden, even
// after showPicker(true).
bool ORYNPublishingQueue::isPickerShown() const
{
    return m_picker->isVisible();
}

void ORYNPublishingQueue::sync()
{
    const int pending = m_queue.pendingCount();
    m_badge->setText(QString::number(pending));
    // The badge disappears at zero instead of showing "0".
    m_badge->setVisible(pending > 0);
    // Both conditions are needed, because rebuildForm() dereferences the target without a test of
    // its own.
    const bool composing = m_queue.isComposing() && m_queue.composingTarget();
    m_headerButton->setText(m_queue.isComposing() ? QStringLiteral("Cancel") : QStringLiteral("+ Add"));
    // Only the page in view is refreshed below. The other one may be out of date meanwhile, but it
    // is brought up to date here before it is seen, since pages are switched nowhere else.
    m_body->setCurrentIndex(composing ? 1 : 0);
    if (composing)
        rebuildForm();
    else
        rebuildList();
}

// Refills the form from the target being composed, which must exist; sync() checks that before it
// calls.
void ORYNPublishingQueue::rebuildForm()
{
    const QueuePublishTarget& t = *m_queue.composingTarget();
    m_formPlatform->setText(SocialPlatformInfo::displayName(t.platform));
    m_aspect->setText(QStringLiteral("Aspect: ") + SocialPlatformInfo::aspectHint(t.platform));
    // setText() moves the cursor to the end and clears the undo history. Someone typing in the
    // middle of the title would lose their place at each refresh if the same text were set again.
    if (m_title->text() != t.title)
        m_title->setText(t.title);
    if (m_description->text() != t.description)
        m_description->setText(t.description);
    m_visibility->setText(rawValue(t.visibility));
    m_preset->setText(rawValue(t.exportPreset) + QStringLiteral("  ") + nominalFrameSizeText(t.exportPreset));
    if (m_packs) {
        const QSignalBlocker block(m_pack);
        m_pack->clear();
        // Row 0 is "None", the packs follow in the store's order, so pack i is on row i + 1, and
        // the entry for a new pack comes last.
        m_pack->addItem(QStringLiteral("None"), QString());
        for (const PublishingPack& pack : m_packs->packs())
            m_pack->addItem(QStringLiteral("%1 · %2").arg(pack.projectName, rawValue(pack.status)), pack.id);
        m_pack->addItem(newPackItem(), QStringLiteral("new"));
        // findData() returns -1 for an id that is not among the packs, and std::max() turns that
        // into row 0, "None".
        const int chosen = t.packID ? m_pack->findData(*t.packID) : 0;
        m_pack->setCurrentIndex(std::max(0, chosen));
    }
    PanelKit::clear(m_messages);
    const QStringList messages = PublishingQueueStore::validateTarget(t);
    for (const QString& message : messages) {
        auto* line = new QHBoxLayout();
        line->setSpacing(5);
        // Each message gets a widget around its icon and text, so the messages layout holds one
        // item per message.
        auto* holder = new QWidget(m_form);
        holder->setLayout(line);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(
            PanelKit::symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 10, ZODColor::orange(), holder, 2));
        QLabel* text = PanelKit::label(message, 10, ORYNFontWeight::regular, ZODColor::orange(), false, holder);
        text->setObjectName(QStringLiteral("validationMessage"));
        line->addWidget(text, 1);
        m_messages->addWidget(holder);
    }
    // An empty message list is the sole condition for adding, so any new rule in validateTarget()
    // also disables the button.
    m_add->setEnabled(messages.isEmpty());
}

// Makes the rows anew from the queue instead of updating them, so no pointer to a row or its
// buttons should be kept between refreshes.
void ORYNPublishingQueue::rebuildList()
{
    PanelKit::clear(m_list, 1);
    QWidget* owner = m_list->parentWidget();
    if (m_queue.targets().isEmpty()) {
        auto* empty = new QWidget(owner);
        empty->setObjectName(QStringLiteral("emptyQueue"));
        // The 80 px top margin moves the notice down from the list's upper edge.
        QVBoxLayout* c = PanelKit::column(empty, QMargins(0, 80, 0, 0), 8);
        c->addWidget(PanelKit::symbolLabel(QStringLiteral("paperplane"), 36,
                                           ZODColor::withOpacity(ZODColor::accent(), 0.2), empty, 2),
                     0, Qt::AlignHCenter);
        QLabel* text = PanelKit::label(QStringLiteral("No publish targets.\nTap + Add to configure a platform."), 11,
                                       ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
        text->setAlignment(Qt::AlignCenter);
        c->addWidget(text);
        m_list->insertWidget(0, empty);
        return;
    }
    int index = 0;
    for (const QueuePublishTarget& t : m_queue.targets()) {
        auto* row = new Card(owner);
        row->setObjectName(QStringLiteral("targetRow"));
        QVBoxLayout* rowColumn = PanelKit::column(row, QMargins(10, 8, 10, 8), 4);
        auto* r = new QHBoxLayout();
        r->setSpacing(8);
        rowColumn->addLayout(r);
        r->addWidget(
            PanelKit::symbolLabel(SocialPlatformInfo::icon(t.platform), 14, platformColor(t.platform), row, 2));
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        QLabel* title = PanelKit::label(t.title.isEmpty() ? QStringLiteral("Untitled") : t.title, 11,
                                        ORYNFontWeight::semibold, ZODColor::textPrimary(), false, row);
        title->setObjectName(QStringLiteral("rowTitle"));
        // Long texts give way to the row's buttons instead of widening the row.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(title);
        QLabel* facts = PanelKit::label(
            QStringLiteral("%1 · %2 · %3")
                .arg(SocialPlatformInfo::displayName(t.platform), rawValue(t.visibility), rawValue(t.exportPreset)),
            9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
        facts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The line may be cut off in a narrow row, because its size policy ignores the text's
        // width, so the tooltip carries the full text.
        facts->setToolTip(facts->text());
        texts->addWidget(facts);
        if (t.statusMessage) {
            // Goes into the card's own column, below the line with the buttons, so it can wrap
            // over the full width. Only a failed target shows it in red; with any other status it
            // reads as an ordinary note.
            QLabel* why = PanelKit::label(
                *t.statusMessage, 9, ORYNFontWeight::regular,
                t.status == QueuePublishStatus::failed ? ZODColor::red() : ZODColor::textSecondary(), false, row);
            why->setObjectName(QStringLiteral("rowMessage"));
            why->setWordWrap(true);
            rowColumn->addWidget(why);
        }
        r->addLayout(texts, 1);
        const QColor colour = statusColor(t.status);
        QLabel* badge = PanelKit::label(rawValue(t.status), 8, ORYNFontWeight::semibold, colour, false, row);
        badge->setObjectName(QStringLiteral("statusBadge"));
        // The status colour serves twice, in full for the text and at 15 % opacity for the fill
        // behind it.
        PanelKit::styleBadge(badge, colour, ZODColor::withOpacity(colour, 0.15), 4, 2, 6);
        r->addWidget(badge, 0, Qt::AlignVCenter);
        // The buttons capture a copy of the id instead of t, which refers to an entry of the loop
        // and may no longer be valid when a click comes.
        const QString id = t.id;
        auto* editButton = new QPushButton(row);
        editButton->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("pencil"), 11, ZODColor::textSecondary(), 2.0)));
        editButton->setFlat(true);
        PanelKit::styleFlatButton(editButton);
        connect(editButton, &QPushButton::clicked, this, [this, id] { m_queue.edit(id); });
        r->addWidget(editButton);
        auto* removeButton = new QPushButton(row);
        removeButton->setObjectName(QStringLiteral("removeTarget"));
        removeButton->setIcon(
            QIcon(OrynSymbols::pixmap(QStringLiteral("trash"), 11, ZODColor::withOpacity(ZODColor::red(), 0.6), 2.0)));
        removeButton->setFlat(true);
        PanelKit::styleFlatButton(removeButton);
        connect(removeButton, &QPushButton::clicked, this, [this, id] { m_queue.remove(id); });
        r->addWidget(removeButton);
        // In button texts Qt takes a single & as the mark of a shortcut key, so && is needed to
        // show one ampersand.
        QPushButton* publish =
            PanelKit::prominentButton(QStringLiteral("Export && Publish"), row, PanelKit::ButtonSize::mini);
        publish->setObjectName(QStringLiteral("exportAndPublish"));
        PanelKit::setProminentTint(publish, platformColor(t.platform), PanelKit::ButtonSize::mini);
        // A draft or queued target can be published, and a failed one tried again. The button is
        // off while the target is exporting or uploading, which prevents a second start from here,
        // and once it is live.
        publish->setEnabled(t.status == QueuePublishStatus::draft || t.status == QueuePublishStatus::queued
                            || t.status == QueuePublishStatus::failed);
        connect(publish, &QPushButton::clicked, this, [this, id] {
            // Looks the target up again, so the callback gets its present data rather than what
            // the row was built from. If the target is gone or no callback was given, the click
            // does nothing.
            if (const auto target = m_queue.target(id); target && m_onExportAndPublish)
                m_onExportAndPublish(*target);
        });
        r->addWidget(publish, 0, Qt::AlignVCenter);
        // Counting up from 0 keeps the rows in the queue's order and ahead of the stretch.
        m_list->insertWidget(index++, row);
    }
}

} // namespace oryn
