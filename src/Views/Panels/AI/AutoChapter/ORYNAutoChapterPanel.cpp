/*
 * Lets the user detect chapters on the current timeline, edit and tick them, and then insert or
 * export them. The chapters and options live in AutoChapterStore: controls write to it, its
 * changed signal reaches sync through a coalescer, and sync writes the state back to the widgets.
 * Whether the export sheet is open is kept in the panel and shown by the same sync. Code that adds
 * a control should follow this loop, with a handler that writes to the store and a line in sync
 * that reads from it without setting off that handler.
 */
#include "Views/Panels/AI/AutoChapter/ORYNAutoChapterPanel.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Export/Chapters/AutoChapterStore.h"
#include "Export/Chapters/ChapterDetection.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Page numbers of m_body. They have to match the order in which the constructor calls the three
// builders, because each one appends its page.
enum Body { analysing, empty, listed };

QLabel* small(const QString& text, double size, QWidget* parent)
{
    return Kit::label(text, size, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
}

} // namespace

// The order of the steps matters: m_body has to exist before the pages are added, and the first
// sync touches widgets from all builders, including the export sheet. The store is a child of the
// panel, while the editor is only referenced and has to outlive it.
ORYNAutoChapterPanel::ORYNAutoChapterPanel(EditorStore& editor, InsertHandler onInsertChapters, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_chapters(new AutoChapterStore(this))
    , m_onInsert(std::move(onInsertChapters))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("autoChapterPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 520));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildOptions(column);
    column->addWidget(Kit::divider(this));

    m_body = new QStackedWidget(this);
    buildProgressFace();
    buildEmptyFace();
    buildChapterList();
    column->addWidget(m_body, 1);

    buildExportSheet();
    m_sync->observe(m_chapters, &AutoChapterStore::changed);
    sync();
}

void ORYNAutoChapterPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header hands back its row through this pointer, so the count and the button can be
    // added to it.
    QHBoxLayout* header = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("list.number"), ZODColor::accent(), QStringLiteral("Auto Chapters"), &header));
    m_count = small({}, 9, this);
    m_count->setObjectName(QStringLiteral("chapterSelectedCount"));
    header->addWidget(m_count);
    m_generate = Kit::prominentButton(QStringLiteral("Generate"), this, Kit::ButtonSize::mini);
    m_generate->setObjectName(QStringLiteral("generateChapters"));
    connect(m_generate, &QPushButton::clicked, this, &ORYNAutoChapterPanel::generate);
    header->addWidget(m_generate);
}

void ORYNAutoChapterPanel::buildOptions(QVBoxLayout* column)
{
    auto* options = new QWidget(this);
    Kit::fill(options, ZODColor::bgPanel());
    QVBoxLayout* optionRows = Kit::column(options, QMargins(12, 8, 12, 8), 8);
    QHBoxLayout* first = Kit::row(nullptr, {}, 8);
    first->addWidget(small(QStringLiteral("Min dur"), 9, options));
    m_minimum = new QSpinBox(options);
    m_minimum->setObjectName(QStringLiteral("chapterMinimumDuration"));
    // Set before the connection on purpose. A new spin box holds 0, so the range moves it to 10,
    // and a connected handler would write that 10 over the store's own value before sync has read
    // it. The slider below depends on the same order.
    m_minimum->setRange(10, 120);
    m_minimum->setSingleStep(10);
    m_minimum->setSuffix(QStringLiteral("s"));
    Kit::decorate(m_minimum);
    connect(m_minimum, &QSpinBox::valueChanged, this, [this](int v) { m_chapters->setMinChapterDuration(v); });
    first->addWidget(m_minimum);
    first->addStretch(1);
    first->addWidget(small(QStringLiteral("Confidence"), 9, options));
    m_confidence = new QSlider(Qt::Horizontal, options);
    m_confidence->setObjectName(QStringLiteral("chapterConfidence"));
    m_confidence->setRange(40, 95);
    m_confidence->setFixedWidth(60);
    m_confidence->setStyleSheet(Kit::accentSliderStyleSheet());
    // The slider counts whole percent and the store takes a fraction, so 75 becomes 0.75. sync
    // does the reverse.
    connect(m_confidence, &QSlider::valueChanged, this,
            [this](int v) { m_chapters->setConfidenceThreshold(v / 100.0); });
    first->addWidget(m_confidence);
    optionRows->addLayout(first);
    QHBoxLayout* second = Kit::row(nullptr, {}, 8);
    m_intro = new QCheckBox(QStringLiteral("Include Intro"), options);
    m_intro->setObjectName(QStringLiteral("includeIntro"));
    connect(m_intro, &QCheckBox::toggled, this, [this](bool on) { m_chapters->setIncludeIntro(on); });
    second->addWidget(m_intro);
    m_introTitle = new QLineEdit(options);
    m_introTitle->setObjectName(QStringLiteral("introTitle"));
    m_introTitle->setPlaceholderText(QStringLiteral("Intro title…"));
    m_introTitle->setFixedWidth(90);
    // textEdited leaves out changes made by setText, so only typing reaches the store.
    connect(m_introTitle, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_chapters->setFirstChapterTitle(t); });
    second->addWidget(m_introTitle);
    second->addStretch(1);
    optionRows->addLayout(second);
    column->addWidget(options);
}

void ORYNAutoChapterPanel::buildProgressFace()
{
    auto* progress = new QWidget;
    QVBoxLayout* progressColumn = Kit::column(progress, QMargins(20, 20, 20, 20), 12);
    auto* spinner = new QProgressBar(progress);
    // A range from 0 to 0 turns the bar into a busy indicator, as no progress figure is available
    // here.
    spinner->setRange(0, 0);
    spinner->setFixedSize(120, 4);
    spinner->setTextVisible(false);
    progressColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    QLabel* detecting = small(QStringLiteral("Detecting chapters from scene, topics, and keywords…"), 10, progress);
    detecting->setAlignment(Qt::AlignHCenter);
    progressColumn->addWidget(detecting);
    progressColumn->addStretch(1);
    m_body->addWidget(progress);
}

// Adds the second page, shown when no analysis runs and the store has no chapters.
void ORYNAutoChapterPanel::buildEmptyFace()
{
    auto* emptyView = new QWidget;
    QVBoxLayout* emptyColumn = Kit::column(emptyView, QMargins(0, 32, 0, 32), 12);
    emptyColumn->addWidget(
        new SymbolView(QStringLiteral("list.number"), 40, ZODColor::withOpacity(ZODColor::accent(), 0.2), emptyView), 0,
        Qt::AlignHCenter);
    QLabel* hint = small(QStringLiteral("Generate AI chapter markers from your timeline.\nDetects scene changes, topic "
                                        "shifts, and keywords."),
                         10, emptyView);
    hint->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch(1);
    m_body->addWidget(emptyView);
}

void ORYNAutoChapterPanel::buildChapterList()
{
    auto* listed = new QWidget;
    QVBoxLayout* listColumn = Kit::column(listed, {}, 0);
    auto* rows = new QWidget;
    Kit::fill(rows, ZODColor::bgDeep());
    m_rows = Kit::column(rows, QMargins(8, 8, 8, 8), 4);
    // The stretch at the end keeps a short list at the top of the scroll area. sync inserts the
    // rows before it.
    m_rows->addStretch(1);
    listColumn->addWidget(Kit::scrollArea(rows, listed), 1);
    listColumn->addWidget(Kit::divider(listed));
    QHBoxLayout* actions = nullptr;
    listColumn->addWidget(Kit::actionBar(listed, &actions));
    m_exportButton = Kit::plainButton(QStringLiteral("Export…"), 10, ZODColor::accent(), listed);
    m_exportButton->setObjectName(QStringLiteral("showChapterExport"));
    connect(m_exportButton, &QPushButton::clicked, this, [this] { setShowExport(true); });
    actions->addWidget(m_exportButton);
    actions->addStretch(1);
    m_insert = Kit::prominentButton(QStringLiteral("Insert Chapters"), listed);
    m_insert->setObjectName(QStringLiteral("insertChapters"));
    connect(m_insert, &QPushButton::clicked, this, [this] {
        // The ticked chapters are read at the moment of the click, so edited titles are included.
        // The handler is not called with an empty list or when none was given.
        const QList<LegacyAutoChapter> kept = m_chapters->selectedChapters();
        if (!kept.isEmpty() && m_onInsert)
            m_onInsert(kept);
    });
    actions->addWidget(m_insert);
    m_body->addWidget(listed);
}

ORYNAutoChapterPanel::~ORYNAutoChapterPanel() = default;

void ORYNAutoChapterPanel::buildExportSheet()
{
    // The sheet covers the panel while it is shown; its own surface is centred.
    m_sheet = new QWidget(this);
    // The sheet is a child of the panel but in no layout, so its geometry is set by hand in
    // resizeEvent and sync.
    m_sheet->setObjectName(QStringLiteral("chapterExportSheet"));
    m_sheet->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(m_sheet, {.normal = {.fill = Kit::SheetColour::rgbaByte(QColor(0, 0, 0, 110))}});
    QVBoxLayout* outer = Kit::column(m_sheet, {}, 0);
    auto* surface = new QWidget(m_sheet);
    surface->setObjectName(QStringLiteral("chapterExportSurface"));
    surface->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(
        surface, {.normal = {.fill = ZODColor::bgDeep(), .edge = Kit::SheetEdge(1, ZODColor::border()), .radius = 10}});
    surface->setFixedWidth(340);
    QVBoxLayout* sheet = Kit::column(surface, QMargins(20, 20, 20, 20), 16);
    sheet->addWidget(Kit::label(QStringLiteral("Export Chapters"), 13, ORYNFontWeight::semibold,
                                ZODColor::textPrimary(), false, surface));
    QHBoxLayout* formatRow = Kit::row(nullptr, {}, 8);
    formatRow->addWidget(small(QStringLiteral("Format"), 10, surface));
    QStringList formats;
    // The picker lists the formats in the order of allCases, so its index can be used directly to
    // look up the format, both here and in sync. Sorting or filtering the names would break that
    // link.
    for (const ChapterExportFormat f : allCases<ChapterExportFormat>())
        formats << rawValue(f);
    m_format = Kit::picker(formats, 10, surface);
    m_format->setObjectName(QStringLiteral("chapterExportFormat"));
    connect(m_format, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_chapters->setExportFormat(allCases<ChapterExportFormat>().value(i)); });
    formatRow->addWidget(m_format, 1);
    sheet->addLayout(formatRow);
    m_preview = new QPlainTextEdit(surface);
    m_preview->setObjectName(QStringLiteral("chapterExportPreview"));
    m_preview->setReadOnly(true);
    // 120 for the text plus the look's padding of 8 above and below, 136 in total.
    m_preview->setFixedHeight(120 + 16);
    m_preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Kit::setSheet(m_preview,
                  Kit::lookSheet({Kit::ownTypeSelector(m_preview)},
                                 {.normal = {.text = ZODColor::textPrimary(),
                                             .fill = ZODColor::bgLift(),
                                             .edge = Kit::SheetEdge::nothing(),
                                             .radius = 8,
                                             .padding = 8,
                                             .fontPx = 10,
                                             .monospaced = true}})
                      + Kit::scrollBarSheet({.handle = ZODColor::border(), .radius = 4}));
    sheet->addWidget(m_preview);
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* copy = Kit::plainButton(QStringLiteral("Copy"), 10, ZODColor::accent(), surface);
    copy->setObjectName(QStringLiteral("copyChapters"));
    connect(copy, &QPushButton::clicked, this, &ORYNAutoChapterPanel::copyExport);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    QPushButton* done = Kit::prominentButton(QStringLiteral("Done"), surface);
    done->setObjectName(QStringLiteral("closeChapterExport"));
    connect(done, &QPushButton::clicked, this, [this] { setShowExport(false); });
    buttons->addWidget(done);
    sheet->addLayout(buttons);
    // Equal stretches above and below centre the surface vertically.
    outer->addStretch(1);
    outer->addWidget(surface, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    m_sheet->hide();
}

// Keeps the overlay as large as the panel, even while it is hidden. It uses m_sheet without a
// test, so the sheet has to be built before the panel can be shown.
void ORYNAutoChapterPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sheet->setGeometry(rect());
}

// Only records the wish and asks for an update. sync does the showing, and closes the sheet again
// if no chapter is ticked.
void ORYNAutoChapterPanel::setShowExport(bool shown)
{
    if (shown == m_showExport)
        return;
    m_showExport = shown;
    m_sync->request();
}

// Passes the timeline and the perception graph as they are at the click. Nothing is returned here:
// the outcome shows up through the store's changed signal and sync.
void ORYNAutoChapterPanel::generate()
{
    m_chapters->analyze(m_editor.currentTimeline(), m_editor.analysis().perceptionGraph());
}

void ORYNAutoChapterPanel::copyExport()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The text comes from the store and not from the preview, so it is current even if an update
    // is still waiting.
    clipboard->setText(m_chapters->exportText());
}

// Runs a waiting update first, then syncs in any case, so the widgets are current even when
// nothing was waiting.
void ORYNAutoChapterPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Builds one row from a snapshot of the chapter. The handlers capture the id and start time by
// value, because the reference is good only during this call while the row lives on. Edits go to
// the store by id, so they still find their chapter after others have been removed.
QWidget* ORYNAutoChapterPanel::chapterRow(const LegacyAutoChapter& chapter, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("legacyChapterRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 4);
    QHBoxLayout* line = Kit::row(row, QMargins(8, 8, 8, 8), 8);
    const QString id = chapter.id;
    auto* keep = new QCheckBox(row);
    keep->setObjectName(QStringLiteral("chapterSelected"));
    keep->setChecked(chapter.selected);
    connect(keep, &QCheckBox::toggled, this, [this, id](bool on) { m_chapters->setSelected(id, on); });
    line->addWidget(keep);
    QPushButton* jump = Kit::plainButton(chapter.youtubeTimestamp(), 9, ZODColor::accent(), row);
    jump->setObjectName(QStringLiteral("jumpToChapter"));
    jump->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular, true));
    const double start = chapter.startSeconds;
    // The start is kept in seconds and turned into a frame on the click, with the rate the current
    // timeline has then.
    connect(jump, &QPushButton::clicked, this, [this, start] {
        m_editor.seek(ChapterDetection::frameAt(start, ChapterDetection::rateOf(m_editor.currentTimeline())));
    });
    line->addWidget(jump);
    auto* title = new QLineEdit(chapter.title, row);
    title->setObjectName(QStringLiteral("chapterTitleField"));
    title->setPlaceholderText(QStringLiteral("Chapter title…"));
    title->setFrame(false);
    Kit::styleLook(title,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge::nothing(),
                               .fontPx = 10}});
    connect(title, &QLineEdit::textEdited, this, [this, id](const QString& t) { m_chapters->setTitle(id, t); });
    line->addWidget(title, 1);
    line->addWidget(small(rawValue(chapter.trigger), 8, row));
    // The text is rounded to whole percent, while the colour looks at the raw value: 0.76 reads
    // 76% in orange and 0.84 reads 84% in green.
    QLabel* confidence = Kit::label(QString::asprintf("%.0f%%", chapter.confidence * 100), 8, ORYNFontWeight::regular,
                                    chapter.confidence > 0.8 ? Kit::systemGreen() : Kit::systemOrange(), false, row);
    line->addWidget(confidence);
    auto* remove = new QPushButton(row);
    remove->setObjectName(QStringLiteral("deleteLegacyChapter"));
    remove->setFlat(true);
    remove->setIcon(QIcon(
        OrynSymbols::pixmap(QStringLiteral("minus.circle"), 10, ZODColor::withOpacity(ZODColor::red(), 0.5), 2.0)));
    remove->setIconSize(QSize(10, 10));
    remove->setFixedSize(18, 18);
    Kit::styleFlatButton(remove);
    // Removes the chapter from the store only. The row goes away when sync sees that the list has
    // changed.
    connect(remove, &QPushButton::clicked, this, [this, id] { m_chapters->remove(id); });
    line->addWidget(remove);
    // The tick is part of the key in sync, so changing it builds the row again and the dimming
    // follows.
    if (!chapter.selected)
        Kit::setDrawnOpacity(row, 0.5);
    return row;
}

// Brings the widgets into line with the store and can be run at any time. The cheap parts are
// written on every call; the chapter rows at the end are rebuilt only when needed. Anything that
// has to be updated every time belongs above the early return.
void ORYNAutoChapterPanel::sync()
{
    const AutoChapterStore& s = *m_chapters;
    const qsizetype kept = s.selectedChapters().size();
    m_count->setVisible(!s.chapters().isEmpty());
    m_count->setText(QStringLiteral("%1 of %2").arg(kept).arg(s.chapters().size()));
    m_generate->setEnabled(!s.isAnalyzing());
    {
        // Without the blockers, setting a value would run the control's handler and write the
        // rounded figure back: a threshold of 0.856 becomes 86 on the slider and would return as
        // 0.86.
        const QSignalBlocker b1(m_minimum), b2(m_confidence), b3(m_intro), b4(m_format);
        m_minimum->setValue(int(std::lround(s.minChapterDuration())));
        m_confidence->setValue(int(std::lround(s.confidenceThreshold() * 100)));
        m_intro->setChecked(s.includeIntro());
        m_format->setCurrentIndex(int(allCases<ChapterExportFormat>().indexOf(s.exportFormat())));
    }
    // Setting the text moves the cursor to the end, so it is left alone when it already matches,
    // as it does while the user types.
    if (m_introTitle->text() != s.firstChapterTitle()) {
        const QSignalBlocker block(m_introTitle);
        m_introTitle->setText(s.firstChapterTitle());
    }
    m_introTitle->setVisible(s.includeIntro());
    // A running analysis wins over chapters that are already there, so the list is hidden until it
    // ends.
    m_body->setCurrentIndex(s.isAnalyzing() ? analysing : s.chapters().isEmpty() ? empty : listed);
    m_exportButton->setEnabled(kept > 0);
    m_insert->setEnabled(kept > 0);
    // The sheet is reachable only while a chapter is kept.
    if (kept == 0)
        m_showExport = false;
    m_sheet->setVisible(m_showExport);
    if (m_showExport) {
        // Sized and raised each time it is shown, so it covers the panel and lies above the other
        // children.
        m_sheet->setGeometry(rect());
        m_sheet->raise();
        const QString text = s.exportText();
        // Replacing the text would lose the selection and scroll position, so it is done only for
        // a real change.
        if (m_preview->toPlainText() != text)
            m_preview->setPlainText(text);
    }

    // Rows are made again when the list or the ticks change, never for a title
    // being typed (its field keeps the focus).
    QString key;
    // Joins each id with its tick, in list order. A ticked chapter a and an unticked b give
    // "a1b0"; unticking a gives "a0b0", and adding, removing or reordering chapters changes the
    // key as well.
    for (const LegacyAutoChapter& c : s.chapters())
        key += c.id + (c.selected ? QLatin1Char('1') : QLatin1Char('0'));
    if (key == m_shownRows)
        return;
    m_shownRows = key;
    Kit::clear(m_rows);
    // Clearing took the stretch away too. It goes back in first, and the rows are then inserted at
    // 0, 1, 2 and so on, which keeps it last.
    m_rows->addStretch(1);
    QWidget* owner = m_rows->parentWidget();
    int at = 0;
    for (const LegacyAutoChapter& c : s.chapters())
        m_rows->insertWidget(at++, chapterRow(c, owner));
}

} // namespace oryn
