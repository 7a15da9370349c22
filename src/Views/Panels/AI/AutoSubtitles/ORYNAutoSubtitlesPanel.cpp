#include "Views/Panels/AI/AutoSubtitles/ORYNAutoSubtitlesPanel.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Export/Subtitles/AutoSubtitlesStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelProgressLine.h"
#include "Views/Components/SyncCoalescer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr qsizetype kRowPage = 60;

const QStringList kPositions{QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("center")};

QIcon symbolIcon(const QString& name, double size, const QColor& color)
{
    QIcon icon;
    icon.addPixmap(OrynSymbols::pixmap(name, size, color, 1.0));
    icon.addPixmap(OrynSymbols::pixmap(name, size, color, 2.0));
    return icon;
}

QWidget* lifted(QWidget* parent, const QString& name)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    return box;
}

} // namespace

ORYNAutoSubtitlesPanel::ORYNAutoSubtitlesPanel(EditorStore& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_captions(new AutoSubtitlesStore({}, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("autoSubtitlesPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 500));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildStyleBar(column);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    buildWorkingFace();
    buildCaptionList();
    buildEmptyFace();
    column->addWidget(m_content, 1);
    column->addWidget(Kit::divider(this));

    buildActionBar(column);

    m_sync->observe(m_captions, &AutoSubtitlesStore::changed);
    connect(&m_editor, &EditorStore::projectChanged, this, &ORYNAutoSubtitlesPanel::followTimelineRate);
    connect(&m_editor, &EditorStore::selectedTimelineIDChanged, this, &ORYNAutoSubtitlesPanel::followTimelineRate);
    connect(&m_editor, &EditorStore::timelineChanged, this, &ORYNAutoSubtitlesPanel::followTimelineRate);
    followTimelineRate();
    sync();
}

void ORYNAutoSubtitlesPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("captions.bubble.fill"), ZODColor::accent(),
                                  QStringLiteral("Subtitles"), &header));
    QWidget* searchBox = lifted(this, QStringLiteral("captionSearchBox"));
    Kit::styleOwnLook(searchBox, {.normal = {.fill = ZODColor::bgLift(), .radius = 8}});
    QHBoxLayout* searchRow = Kit::row(searchBox, QMargins(8, 4, 8, 4), 4);
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), searchBox));
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("captionSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search captions…"));
    m_search->setFixedWidth(90);
    m_search->setFrame(false);
    Kit::styleLook(m_search,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge::nothing(),
                               .fontPx = 10}});
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) { m_captions->setSearchText(t); });
    searchRow->addWidget(m_search);
    header->addWidget(searchBox);
    m_count = Kit::label(QStringLiteral("0"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("captionCount"));
    header->addWidget(m_count);
}

void ORYNAutoSubtitlesPanel::buildStyleBar(QVBoxLayout* column)
{
    QHBoxLayout* styleRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 12, &styleRow));
    styleRow->addWidget(
        Kit::label(QStringLiteral("Pos"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    m_position = new QButtonGroup(this);
    auto* segments = new QWidget(this);
    QHBoxLayout* segmentRow = Kit::row(segments, {}, 0);
    const QStringList labels{QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Center")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(labels[i], segments);
        b->setObjectName(QStringLiteral("position_") + kPositions[i]);
        b->setCheckable(true);
        b->setFixedHeight(20);
        Kit::styleLook(b,
                       {.normal = {.text = ZODColor::textSecondary(),
                                   .fill = ZODColor::bgLift(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .padding = {0, 8},
                                   .fontPx = 10},
                        .checked = Kit::SheetBox{.text = ZODColor::textPrimary(),
                                                 .fill = ZODColor::withOpacity(ZODColor::accent(), 0.35)}});
        m_position->addButton(b, i);
        segmentRow->addWidget(b);
    }
    segments->setFixedWidth(150);
    connect(m_position, &QButtonGroup::idClicked, this,
            [this](int id) { editStyle([id](AutoSubtitleStyle& style) { style.position = kPositions.value(id); }); });
    styleRow->addWidget(segments);
    m_bold = styleToggle(QStringLiteral("Bold"), QStringLiteral("captionBold"), &AutoSubtitleStyle::isBold);
    styleRow->addWidget(m_bold);
    m_italic = styleToggle(QStringLiteral("Italic"), QStringLiteral("captionItalic"), &AutoSubtitleStyle::isItalic);
    styleRow->addWidget(m_italic);
    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("captionSize"));
    m_size->setRange(14, 64);
    m_size->setSingleStep(2);
    m_size->setPrefix(QStringLiteral("Size: "));
    Kit::decorate(m_size);
    connect(m_size, &QSpinBox::valueChanged, this,
            [this](int size) { editStyle([size](AutoSubtitleStyle& style) { style.fontSize = size; }); });
    styleRow->addWidget(m_size);
    styleRow->addStretch(1);
}

void ORYNAutoSubtitlesPanel::editStyle(const std::function<void(AutoSubtitleStyle&)>& change)
{
    AutoSubtitleStyle style = m_captions->style();
    change(style);
    m_captions->setStyle(style);
}

QCheckBox* ORYNAutoSubtitlesPanel::styleToggle(const QString& text, const QString& name, bool AutoSubtitleStyle::*field)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(name);
    connect(box, &QCheckBox::toggled, this,
            [this, field](bool on) { editStyle([field, on](AutoSubtitleStyle& style) { style.*field = on; }); });
    return box;
}

void ORYNAutoSubtitlesPanel::buildWorkingFace()
{
    const PanelProgressLine working = Kit::progressWithCancel(200, m_content);
    working.text->setText(QStringLiteral("Generating subtitles…"));
    working.bar->setRange(0, 0);
    m_progress = working.text;
    connect(working.cancel, &QPushButton::clicked, this, [this] { m_captions->cancel(); });
    m_content->addWidget(working.widget);
}

void ORYNAutoSubtitlesPanel::buildCaptionList()
{
    auto* list = new QWidget;
    Kit::fill(list, ZODColor::bgDeep());
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    m_rows->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(list, m_content);
    // Rows are made as they scroll into view: a page more whenever the end comes near.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, scroll](int value) {
        if (value < scroll->verticalScrollBar()->maximum() - scroll->viewport()->height() || m_rowLimit >= m_rowCount)
            return;
        m_rowLimit += kRowPage;
        m_shownRows.clear();
        m_sync->request();
    });
    m_content->addWidget(scroll);
}

void ORYNAutoSubtitlesPanel::buildEmptyFace()
{
    auto* empty = new QWidget;
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(24, 0, 24, 0), 12);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("captions.bubble"), 36,
                                          ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), empty),
                           0, Qt::AlignCenter);
    emptyColumn->addWidget(Kit::label(QStringLiteral("No captions yet."), 12, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, empty),
                           0, Qt::AlignCenter);
    m_message = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::orange(), false, empty);
    m_message->setObjectName(QStringLiteral("captionMessage"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_message);
    m_generate = Kit::prominentButton(QStringLiteral("Generate from Transcript"), empty);
    m_generate->setObjectName(QStringLiteral("generateCaptions"));
    connect(m_generate, &QPushButton::clicked, this, &ORYNAutoSubtitlesPanel::generate);
    emptyColumn->addWidget(m_generate, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
}

void ORYNAutoSubtitlesPanel::buildActionBar(QVBoxLayout* column)
{
    QHBoxLayout* actions = nullptr;
    column->addWidget(Kit::actionBar(this, &actions));
    m_merge = Kit::plainButton(QStringLiteral("Merge"), 10, ZODColor::accent(), this);
    m_merge->setObjectName(QStringLiteral("mergeCaptions"));
    connect(m_merge, &QPushButton::clicked, this, [this] { m_captions->merge(m_captions->selectedIDs()); });
    actions->addWidget(m_merge);
    actions->addStretch(1);
    QStringList formats;
    for (const SubtitlePanelExportFormat f : allCases<SubtitlePanelExportFormat>())
        formats << rawValue(f);
    m_format = Kit::picker(formats, 10, this);
    m_format->setObjectName(QStringLiteral("captionFormat"));
    m_format->setFixedWidth(72);
    connect(m_format, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_captions->setExportFormat(allCases<SubtitlePanelExportFormat>().value(i)); });
    actions->addWidget(m_format);
    m_export = Kit::prominentButton(QStringLiteral("Export"), this);
    m_export->setObjectName(QStringLiteral("exportCaptions"));
    connect(m_export, &QPushButton::clicked, this, &ORYNAutoSubtitlesPanel::exportToClipboard);
    actions->addWidget(m_export);
}

ORYNAutoSubtitlesPanel::~ORYNAutoSubtitlesPanel()
{
    // Hiding the panel ends a recognition run.
    m_captions->cancel();
}

void ORYNAutoSubtitlesPanel::followTimelineRate()
{
    const std::optional<Timeline> timeline = m_editor.currentTimeline();
    m_captions->setFrameRate(timeline ? timeline->frameRate : 30.0);
    if (m_editor.project() && m_editor.project()->width > 0 && m_editor.project()->height > 0)
        m_captions->setFrameSize(QSize(int(std::min<qint64>(m_editor.project()->width, 16384)),
                                       int(std::min<qint64>(m_editor.project()->height, 16384))));
}

void ORYNAutoSubtitlesPanel::generate()
{
    const std::optional<Timeline> timeline = m_editor.currentTimeline();
    QList<Clip> clips;
    if (timeline) {
        clips = QList<Clip>(timeline->primaryStoryline);
        clips += QList<Clip>(timeline->connectedClips);
    }
    m_captions->generate(m_editor.analysis().transcriptWords(), clips, m_editor.mediaAssets(), &m_editor.analysis());
}

void ORYNAutoSubtitlesPanel::exportToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_captions->exportText());
}

void ORYNAutoSubtitlesPanel::beginEdit(const QString& id)
{
    for (const CaptionSegment& s : m_captions->segments())
        if (s.id == id)
            m_editing.insert(id, s.text);
    m_shownRows.clear();
    m_sync->request();
}

void ORYNAutoSubtitlesPanel::commitEdit(const QString& id, const QString& text)
{
    m_editing.remove(id);
    m_shownRows.clear();
    m_captions->setText(id, text);
    m_sync->request();
}

void ORYNAutoSubtitlesPanel::syncNow()
{
    m_sync->flush();
    sync();
}

QWidget* ORYNAutoSubtitlesPanel::captionRow(const CaptionSegment& segment, QWidget* parent)
{
    const bool selected = m_captions->selectedIDs().contains(segment.id);
    auto* row = lifted(parent, QStringLiteral("captionRow"));
    Kit::styleOwnLook(
        row,
        {.normal = {.fill = selected ? ZODColor::withOpacity(ZODColor::accent(), 0.08) : ZODColor::bgPanel(),
                    .radius = 8}});
    QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 8);
    const QString id = segment.id;
    auto* tick = new QToolButton(row);
    tick->setObjectName(QStringLiteral("captionTick"));
    tick->setAutoRaise(true);
    tick->setIcon(symbolIcon(selected ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"), 11,
                             selected ? ZODColor::accent() : ZODColor::withOpacity(ZODColor::textSecondary(), 0.4)));
    tick->setIconSize(QSize(11, 11));
    tick->setFixedSize(16, 16);
    Kit::styleFlatButton(tick, 0);
    connect(tick, &QToolButton::clicked, this, [this, id] { m_captions->toggleSelected(id); });
    line->addWidget(tick, 0, Qt::AlignTop);

    QVBoxLayout* texts = Kit::column(nullptr, {}, 4);
    if (m_editing.contains(id)) {
        auto* field = new QLineEdit(m_editing.value(id), row);
        field->setObjectName(QStringLiteral("captionEditor"));
        field->setPlaceholderText(QStringLiteral("Caption text"));
        connect(field, &QLineEdit::textEdited, this, [this, id](const QString& t) { m_editing.insert(id, t); });
        connect(field, &QLineEdit::returnPressed, this, [this, id, field] { commitEdit(id, field->text()); });
        texts->addWidget(field);
    } else {
        QLabel* text = Kit::label(segment.text, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, row);
        text->setObjectName(QStringLiteral("captionText"));
        text->setWordWrap(true);
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(text);
    }
    QHBoxLayout* timing = Kit::row(nullptr, {}, 4);
    timing->addWidget(
        Kit::label(m_captions->timecode(segment.startFrame), 8, ORYNFontWeight::regular, ZODColor::green(), true, row));
    timing->addWidget(
        Kit::label(QStringLiteral("→"), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row));
    timing->addWidget(
        Kit::label(m_captions->timecode(segment.endFrame), 8, ORYNFontWeight::regular, ZODColor::red(), true, row));
    timing->addStretch(1);
    texts->addLayout(timing);
    line->addLayout(texts, 1);

    auto* more = new QToolButton(row);
    more->setObjectName(QStringLiteral("captionMenu"));
    more->setAutoRaise(true);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setIconSize(QSize(11, 11));
    more->setFixedSize(20, 20);
    Kit::styleLook(
        more,
        {.normal = {.fill = Kit::SheetColour::transparent(), .edge = Kit::SheetEdge::nothing(), .padding = 0},
         .menuIndicator = Kit::SheetMenuIndicator::hiddenNoRoom});
    more->setIcon(symbolIcon(QStringLiteral("ellipsis.circle"), 11, ZODColor::textSecondary()));
    auto* menu = new QMenu(more);
    const qint64 start = segment.startFrame;
    menu->addAction(QStringLiteral("Jump to"), this, [this, start] { m_editor.seek(start); });
    menu->addAction(QStringLiteral("Edit"), this, [this, id] { beginEdit(id); });
    menu->addAction(QStringLiteral("Split at Midpoint"), this, [this, id] { m_captions->split(id); });
    more->setMenu(menu);
    line->addWidget(more, 0, Qt::AlignVCenter);
    return row;
}

void ORYNAutoSubtitlesPanel::sync()
{
    const AutoSubtitlesStore& c = *m_captions;
    m_count->setText(QString::number(c.segments().size()));
    if (m_search->text() != c.searchText()) {
        const QSignalBlocker block(m_search);
        m_search->setText(c.searchText());
    }
    {
        const QSignalBlocker b1(m_bold), b2(m_italic), b3(m_size), b4(m_format);
        m_bold->setChecked(c.style().isBold);
        m_italic->setChecked(c.style().isItalic);
        m_size->setValue(int(c.style().fontSize));
        m_format->setCurrentIndex(int(allCases<SubtitlePanelExportFormat>().indexOf(c.exportFormat())));
        if (QAbstractButton* b = m_position->button(int(kPositions.indexOf(c.style().position))))
            b->setChecked(true);
    }
    m_merge->setVisible(c.selectedIDs().size() >= 2);
    m_merge->setText(QStringLiteral("Merge ") + QString::number(c.selectedIDs().size()));
    if (c.isGenerating()) {
        m_content->setCurrentIndex(0);
        m_progress->setText(c.progress() > 0 ? QStringLiteral("Generating subtitles… %1%").arg(int(c.progress() * 100))
                                             : QStringLiteral("Generating subtitles…"));
    } else {
        m_content->setCurrentIndex(c.segments().isEmpty() ? 2 : 1);
    }
    m_message->setText(c.message().value_or(QString()));
    m_message->setVisible(c.message().has_value());

    // Rows are made again only when what they show changed.
    QString key = c.searchText() + QLatin1Char('\x1f') + QString::number(c.frameRate(), 'g', 17);
    for (const QString& id : c.selectedIDs())
        key += id;
    for (const CaptionSegment& s : c.segments())
        key += QLatin1Char('\x1e') + s.id + s.text + QString::number(s.startFrame) + QLatin1Char(':')
            + QString::number(s.endFrame);
    // A new search or a new list starts again from its first page; ticks, edits,
    // splits and merges keep the rows already made.
    const QString start =
        c.searchText() + QLatin1Char('\x1f') + (c.segments().isEmpty() ? QString() : c.segments().first().id);
    if (start != m_shownKey || m_rowLimit == 0) {
        m_shownKey = start;
        m_rowLimit = kRowPage;
    }
    key += QLatin1Char('#') + QString::number(m_rowLimit);
    if (key == m_shownRows)
        return;
    m_shownRows = key;
    Kit::clear(m_rows);
    m_rows->addStretch(1);
    QWidget* owner = m_rows->parentWidget();
    int at = 0;
    m_rowCount = 0;
    for (const CaptionSegment& s : c.segments()) {
        if (!AutoSubtitlesStore::matches(s, c.searchText()))
            continue;
        if (m_rowCount++ < m_rowLimit)
            m_rows->insertWidget(at++, captionRow(s, owner));
    }
}

} // namespace oryn
