/*
 * Shows and edits a project's metadata on four tabbed pages, below a strip of figures about the
 * timeline. What the user types goes through edit() into the ProjectInfoStore, whose changed
 * signal asks the coalescer for a sync(). That in turn writes the record back into the widgets,
 * blocking a field's signals while it does so, so that a refresh is not taken for an edit. The
 * save handler hears of the metadata only after saveMetadata() has stored it without an error.
 */
#include "Views/Panels/Organization/ProjectInfo/ORYNProjectInfoPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// A height of 0 sets no fixed height, which lets the notes editor grow with its page; the
// description passes 60 and stays that tall.
QPlainTextEdit* textArea(int height, int radius, int padding, QWidget* parent)
{
    auto* editor = new QPlainTextEdit(parent);
    if (height > 0)
        editor->setFixedHeight(height);
    Kit::styleLook(editor,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgPanel(),
                               .edge = Kit::SheetEdge(1, ZODColor::border()),
                               .radius = double(radius),
                               .padding = int(padding),
                               .fontPx = 10}});
    return editor;
}

} // namespace

// The panel owns the info store but only refers to the editor store, which must outlive it. All
// widgets are built before the load and the first sync(), because sync() uses them without null
// checks.
ORYNProjectInfoPanel::ORYNProjectInfoPanel(EditorStore& store, std::unique_ptr<ProjectInfoStore> info,
                                           SaveHandler onSaveMetadata, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_info(std::move(info))
    , m_onSave(std::move(onSaveMetadata))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("projectInfoPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 560));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    // One row of figures where they fit; where they do not (a long resolution, the
    // unrendered count), they go on over a second row rather than be cut.
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("statsBar"));
    Kit::fill(strip, ZODColor::bgPanel());
    m_chips = new FlowLayout(12, strip);
    m_chips->setContentsMargins(12, 8, 12, 8);
    column->addWidget(strip);
    column->addWidget(Kit::divider(this));

    buildSectionTabs(column);
    column->addWidget(Kit::divider(this));

    // Has to exist before addSection runs, as each page is added to it.
    m_sections = new QStackedWidget(this);
    // Pages are selected by index, so the calls below must follow the order of the tab titles:
    // Basic is 0, Credits 1, Delivery 2 and Notes 3. The closing stretch takes up spare height, so
    // that the rows of a short page stay together at the top.
    auto addSection = [this](const std::function<void(QWidget*, QVBoxLayout*)>& build) {
        auto* page = new QWidget;
        QVBoxLayout* rows = Kit::column(page, QMargins(12, 12, 12, 12), 12);
        build(page, rows);
        rows->addStretch(1);
        m_sections->addWidget(Kit::scrollArea(page, m_sections));
    };
    addSection([this](QWidget* page, QVBoxLayout* rows) { buildBasicSection(page, rows); });
    addSection([this](QWidget* page, QVBoxLayout* rows) { buildCreditsSection(page, rows); });
    addSection([this](QWidget* page, QVBoxLayout* rows) { buildDeliverySection(page, rows); });
    addSection([this](QWidget* page, QVBoxLayout* rows) { buildNotesSection(page, rows); });
    column->addWidget(m_sections, 1);
    column->addWidget(Kit::divider(this));

    buildFooter(column);

    // Connected before the load, so a change signalled while loading also leads to a sync.
    connect(m_info.get(), &ProjectInfoStore::changed, m_sync, &SyncCoalescer::request);
    m_info->loadFromProject(m_store);
    // The figures follow every edit, undo and redo while the panel is open.
    connect(&m_store, &EditorStore::mutationCountChanged, this, [this] { m_info->refreshTimelineFigures(m_store); });
    // Fills the widgets directly, so the panel does not first appear empty while a coalesced
    // request is pending.
    sync();
}

void ORYNProjectInfoPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::header(this, QStringLiteral("doc.text.fill"), ZODColor::accent(), QString(), &row);
    // The header's title follows the record.
    m_title = header->findChild<QLabel*>();
    m_title->setObjectName(QStringLiteral("infoHeaderTitle"));
    column->addWidget(header);
    m_version = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    row->addWidget(m_version);
}

void ORYNProjectInfoPanel::buildSectionTabs(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* tabs = Kit::bar(this, {}, 0, &row);
    const QStringList titles = {QStringLiteral("Basic"), QStringLiteral("Credits"), QStringLiteral("Delivery"),
                                QStringLiteral("Notes")};
    // Each button captures its own index by value; this index is also the page number in
    // m_sections, so a new tab needs a page at the same position and a wider clamp in sync().
    for (int i = 0; i < titles.size(); ++i) {
        auto* tab = new QPushButton(titles[i], tabs);
        tab->setFlat(true);
        tab->setCursor(Qt::PointingHandCursor);
        connect(tab, &QPushButton::clicked, this, [this, i] { setActiveSection(i); });
        row->addWidget(tab, 1);
        m_tabs << tab;
    }
    column->addWidget(tabs);
}

void ORYNProjectInfoPanel::buildBasicSection(QWidget* page, QVBoxLayout* rows)
{
    rows->addWidget(lineRow(QStringLiteral("Title"), &ProjectMetadata::title, page));
    rows->addWidget(lineRow(QStringLiteral("Subtitle"), &ProjectMetadata::subtitle, page));
    auto* area = new QWidget(page);
    QVBoxLayout* lines = Kit::column(area, {}, 4);
    lines->addWidget(
        Kit::label(QStringLiteral("Description"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, area));
    // Unlike QLineEdit's textEdited, textChanged also fires when code sets the text, so sync()
    // must block this editor's signals before writing to it.
    m_description = textArea(60, 4, 4, area);
    m_description->setObjectName(QStringLiteral("infoDescription"));
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { edit([&](ProjectMetadata& m) { m.description = m_description->toPlainText(); }); });
    lines->addWidget(m_description);
    rows->addWidget(area);
    rows->addWidget(lineRow(QStringLiteral("Genre"), &ProjectMetadata::genre, page));
    // Tags are a list in the record, not a plain string member, so the row is made with a null
    // member and wired by hand below.
    QWidget* tags = lineRow(QStringLiteral("Tags (comma-sep)"), nullptr, page);
    m_tags = tags->findChild<QLineEdit*>();
    m_tags->setObjectName(QStringLiteral("infoTags"));
    // The list is parsed again on each keystroke, but the text itself is left as typed until the
    // field is finished.
    connect(m_tags, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&](ProjectMetadata& m) { m.setTagString(text); }); });
    // On Enter or loss of focus the text is replaced by the record's own form of the tags. setText
    // does not emit textEdited, so this causes no further edit.
    connect(m_tags, &QLineEdit::editingFinished, this, [this] { m_tags->setText(m_info->metadata().tagString()); });
    rows->addWidget(tags);
    rows->addWidget(lineRow(QStringLiteral("Language"), &ProjectMetadata::language, page));
    rows->addWidget(lineRow(QStringLiteral("Copyright"), &ProjectMetadata::copyright, page));
    rows->addWidget(lineRow(QStringLiteral("Version"), &ProjectMetadata::version, page));
    QHBoxLayout* due = Kit::row(nullptr, {}, 8);
    m_dueToggle = new QCheckBox(QStringLiteral("Due Date"), page);
    m_dueToggle->setObjectName(QStringLiteral("infoDueToggle"));
    connect(m_dueToggle, &QCheckBox::toggled, this, &ORYNProjectInfoPanel::setShowDueDate);
    due->addWidget(m_dueToggle);
    m_dueDate = new QDateEdit(page);
    m_dueDate->setObjectName(QStringLiteral("infoDueDate"));
    m_dueDate->setCalendarPopup(true);
    Kit::decorate(m_dueDate);
    // The day is stored as noon UTC and read back with date(), which gives the same day: picking
    // the 14th stores the 14th at 12:00 UTC and shows the 14th again. Noon also keeps the calendar
    // day unchanged when converted to zones from UTC-12 to UTC+11.
    connect(m_dueDate, &QDateEdit::dateChanged, this, [this](QDate date) {
        edit([&](ProjectMetadata& m) { m.dueDate = QDateTime(date, QTime(12, 0), Qt::UTC); });
    });
    due->addWidget(m_dueDate);
    due->addStretch(1);
    rows->addLayout(due);
}

void ORYNProjectInfoPanel::buildCreditsSection(QWidget* page, QVBoxLayout* rows)
{
    rows->addWidget(lineRow(QStringLiteral("Director"), &ProjectMetadata::director, page));
    rows->addWidget(lineRow(QStringLiteral("Editor"), &ProjectMetadata::editor, page));
    rows->addWidget(lineRow(QStringLiteral("Producer"), &ProjectMetadata::producer, page));
    rows->addWidget(lineRow(QStringLiteral("Cinematographer"), &ProjectMetadata::cinematographer, page));
    rows->addWidget(lineRow(QStringLiteral("Client"), &ProjectMetadata::client, page));
}

void ORYNProjectInfoPanel::buildDeliverySection(QWidget* page, QVBoxLayout* rows)
{
    rows->addWidget(lineRow(QStringLiteral("Delivery Format"), &ProjectMetadata::deliveryFormat, page));
    rows->addWidget(lineRow(QStringLiteral("Target Platform"), &ProjectMetadata::targetPlatform, page));
    // Render progress is display only: sync() fills the label and the bar from the stats, and
    // nothing here writes to the record.
    auto* render = new QWidget(page);
    QVBoxLayout* lines = Kit::column(render, {}, 4);
    QHBoxLayout* top = Kit::row(nullptr, {}, 0);
    top->addWidget(Kit::label(QStringLiteral("Render Progress"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                              false, render));
    top->addStretch(1);
    m_renderPercent = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::accent(), true, render);
    m_renderPercent->setObjectName(QStringLiteral("infoRenderPercent"));
    top->addWidget(m_renderPercent);
    lines->addLayout(top);
    m_renderBar = Kit::progressLine(0, render);
    // Progress is a fraction, so 1000 steps give the bar a resolution of a tenth of a percent.
    m_renderBar->setRange(0, 1000);
    // Opens the width limits in both directions, so the layout can stretch the bar across the
    // page.
    m_renderBar->setMinimumWidth(0);
    m_renderBar->setMaximumWidth(QWIDGETSIZE_MAX);
    lines->addWidget(m_renderBar);
    rows->addWidget(render);
}

void ORYNProjectInfoPanel::buildNotesSection(QWidget* page, QVBoxLayout* rows)
{
    rows->setSpacing(8);
    rows->addWidget(Kit::label(QStringLiteral("Production Notes"), 10, ORYNFontWeight::semibold,
                               ZODColor::textPrimary(), false, page));
    m_notes = textArea(0, 8, 8, page);
    m_notes->setObjectName(QStringLiteral("infoNotes"));
    // With no fixed height set, this keeps the editor usable when the panel is short; the stretch
    // factor below lets it take more.
    m_notes->setMinimumHeight(120);
    connect(m_notes, &QPlainTextEdit::textChanged, this,
            [this] { edit([&](ProjectMetadata& m) { m.notes = m_notes->toPlainText(); }); });
    rows->addWidget(m_notes, 1);
}

// The status label takes the spare width and wraps, as it may hold a save error or several
// problems on separate lines.
void ORYNProjectInfoPanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* footer = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row);
    m_status = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, footer);
    m_status->setObjectName(QStringLiteral("infoStatus"));
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);
    QPushButton* save = Kit::prominentButton(QStringLiteral("Save Metadata"), footer);
    save->setObjectName(QStringLiteral("saveMetadata"));
    connect(save, &QPushButton::clicked, this, &ORYNProjectInfoPanel::saveMetadata);
    row->addWidget(save);
    column->addWidget(footer);
}

ORYNProjectInfoPanel::~ORYNProjectInfoPanel() = default;

// Builds a caption and a line edit bound to one string member of the record. The member pointer
// serves both ways: typing writes through it, and sync() reads through it by way of m_lines. With
// a null member the field is left unnamed and unbound, and the caller must connect and refresh it,
// as the tags row does.
QWidget* ORYNProjectInfoPanel::lineRow(const QString& label, QString ProjectMetadata::*member, QWidget* parent)
{
    auto* line = new QWidget(parent);
    QHBoxLayout* row = Kit::row(line, {}, 8);
    QLabel* caption = Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
    caption->setFixedWidth(90);
    row->addWidget(caption);
    auto* field = new QLineEdit(line);
    field->setPlaceholderText(label);
    row->addWidget(field, 1);
    if (member) {
        // The label becomes part of the object name, so "Title" gives "info-Title"; rewording a
        // caption also renames its field.
        field->setObjectName(QStringLiteral("info-%1").arg(label));
        connect(field, &QLineEdit::textEdited, this,
                [this, member](const QString& text) { edit([&](ProjectMetadata& m) { m.*member = text; }); });
        m_lines.append({field, member});
    }
    return line;
}

// Changes a copy and hands the whole record back through setMetadata(), so the store sees each
// edit as one complete update. The fields the callback leaves alone keep their current values.
void ORYNProjectInfoPanel::edit(const std::function<void(ProjectMetadata&)>& change)
{
    ProjectMetadata next = m_info->metadata();
    change(next);
    m_info->setMetadata(std::move(next));
}

// The index is kept as given; sync() limits it to an existing page when it is used.
void ORYNProjectInfoPanel::setActiveSection(int index)
{
    m_activeSection = index;
    sync();
}

void ORYNProjectInfoPanel::setShowDueDate(bool show)
{
    // Hiding the picker keeps a chosen date; showing it sets none until one is chosen.
    m_showDueDate = show;
    sync();
}

void ORYNProjectInfoPanel::saveMetadata()
{
    // On failure the error stays in the footer and the save handler is not called, so the caller
    // never receives metadata that was not stored.
    if (auto saved = m_info->save(); !saved) {
        m_status->setText(saved.error());
        return;
    }
    // Clearing the line also makes room for the store's problems, which sync() shows only while
    // the status is empty.
    m_status->clear();
    if (m_onSave)
        m_onSave(m_info->metadata());
}

QString ORYNProjectInfoPanel::headerTitle() const
{
    return m_title->text();
}

// Gives the label and value pairs that sync() turns into chips, in display order. Values not yet
// known get a placeholder: "…" for disk usage and "—" for an empty resolution. A known disk usage
// is rounded to one decimal, so 2.34 reads "2.3 GB".
QList<std::pair<QString, QString>> ORYNProjectInfoPanel::statTexts() const
{
    const ProjectStats& s = m_info->stats();
    QList<std::pair<QString, QString>> chips = {
        {QStringLiteral("Duration"), ProjectInfoStore::durationText(s.totalDurationFrames, s.frameRate)},
        {QStringLiteral("Clips"), QString::number(s.clipCount)},
        {QStringLiteral("Audio Tracks"), QString::number(s.audioTrackCount)},
        {QStringLiteral("Disk"), s.diskUsageGB ? QString::asprintf("%.1f GB", *s.diskUsageGB) : QStringLiteral("…")},
        {QStringLiteral("Resolution"), s.resolution.isEmpty() ? QStringLiteral("—") : s.resolution},
        {QStringLiteral("FPS"), ProjectInfoStore::frameRateText(s.frameRate)}};
    // The chip appears only for a known count of at least 1; an unknown count and a count of 0
    // both leave it out.
    if (s.unrenderedSegments && *s.unrenderedSegments >= 1)
        chips.append({QStringLiteral("Unrendered"), QString::number(*s.unrenderedSegments)});
    return chips;
}

// Flushes the coalescer and then syncs directly, so the widgets are up to date on return even if
// no request was waiting.
void ORYNProjectInfoPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Brings every widget in line with the store and the panel's own state. It runs after each
// coalesced change, also while the user is typing, so text fields are written only when their
// content differs; setting the text again would move the cursor.
void ORYNProjectInfoPanel::sync()
{
    const ProjectMetadata& m = m_info->metadata();
    m_title->setText(m.title.isEmpty() ? QStringLiteral("Project Info") : m.title);
    m_version->setText(QStringLiteral("v") + m.version);

    // The chips are rebuilt from nothing each time, since their number varies with the unrendered
    // count.
    Kit::clear(m_chips);
    const QList<std::pair<QString, QString>> chips = statTexts();
    QWidget* strip = m_chips->parentWidget();
    for (const auto& [label, value] : chips) {
        auto* chip = new QWidget(strip);
        chip->setObjectName(QStringLiteral("statChip"));
        chip->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(chip, ZODColor::bgLift(), 8);
        QVBoxLayout* lines = Kit::column(chip, QMargins(8, 4, 8, 4), 1);
        // The colour is chosen by the label's text, so this string must match the one in
        // statTexts().
        const QColor color = label == u"Unrendered" ? Kit::systemOrange() : ZODColor::textPrimary();
        QLabel* v = Kit::label(value, 11, ORYNFontWeight::semibold, color, false, chip);
        v->setAlignment(Qt::AlignCenter);
        lines->addWidget(v);
        QLabel* l = Kit::label(label, 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, chip);
        l->setAlignment(Qt::AlignCenter);
        lines->addWidget(l);
        m_chips->addWidget(chip);
    }

    // Keeps the index within the four pages: -1 shows Basic and 7 shows Notes. Tabs and page both
    // use the limited value, so the highlighted tab matches the page.
    const int shown = std::clamp(m_activeSection, 0, 3);
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool active = i == shown;
        Kit::styleLook(m_tabs[i],
                       {.normal = {.text = active ? ZODColor::accent() : ZODColor::textSecondary(),
                                   .fill = active ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.08))
                                                  : Kit::SheetColour::transparent(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .padding = {8, 0},
                                   .fontPx = 9,
                                   .weight = active ? 600 : 400}});
    }
    m_sections->setCurrentIndex(shown);

    for (const auto& [field, member] : m_lines)
        if (field->text() != m.*member) {
            const QSignalBlocker block(field);
            field->setText(m.*member);
        }
    // Compares parsed tags rather than text. What the user is typing stays untouched as long as it
    // parses to the record's tags, even if spacing or commas differ from tagString().
    ProjectMetadata typed;
    typed.setTagString(m_tags->text());
    if (typed.tags != m.tags) {
        const QSignalBlocker block(m_tags);
        m_tags->setText(m.tagString());
    }
    if (m_description->toPlainText() != m.description) {
        // Without the block, setPlainText would emit textChanged and call edit() from inside this
        // sync.
        const QSignalBlocker block(m_description);
        m_description->setPlainText(m.description);
    }
    if (m_notes->toPlainText() != m.notes) {
        const QSignalBlocker block(m_notes);
        m_notes->setPlainText(m.notes);
    }
    {
        // Both blocks are needed: a toggled signal would call setShowDueDate() and so sync()
        // again, and a dateChanged signal would store a due date nobody chose.
        const QSignalBlocker blockToggle(m_dueToggle);
        const QSignalBlocker blockDate(m_dueDate);
        m_dueToggle->setChecked(m_showDueDate);
        m_dueDate->setVisible(m_showDueDate);
        // Without a due date the picker starts at today, but only on screen; the record stays
        // without one.
        m_dueDate->setDate(m.dueDate ? m.dueDate->date() : QDate::currentDate());
    }

    const ProjectStats& s = m_info->stats();
    // A fraction of 0.456 reads "46%" here and sets the bar to 456 of 1000. Without a value the
    // label shows a dash and the bar is hidden, which tells unknown progress apart from 0%.
    m_renderPercent->setText(s.renderProgress ? QString::asprintf("%.0f%%", *s.renderProgress * 100)
                                              : QStringLiteral("—"));
    m_renderBar->setVisible(s.renderProgress.has_value());
    m_renderBar->setValue(int(std::lround(s.renderProgress.value_or(0) * 1000)));
    // Problems fill the line only when it is empty, so a save error is not overwritten by the next
    // sync.
    if (m_status->text().isEmpty() && !m_info->problems().isEmpty())
        m_status->setText(m_info->problems().join(u'\n'));
}

} // namespace oryn
