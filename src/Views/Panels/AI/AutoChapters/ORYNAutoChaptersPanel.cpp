#include "Views/Panels/AI/AutoChapters/ORYNAutoChaptersPanel.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Export/Chapters/AutoChaptersStore.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

enum Section { detecting, listed, none };

QString symbolOf(ChapterDetectionMethod method)
{
    switch (method) {
    case ChapterDetectionMethod::aiContent: return QStringLiteral("sparkles");
    case ChapterDetectionMethod::markers: return QStringLiteral("flag");
    case ChapterDetectionMethod::sceneChanges: return QStringLiteral("film");
    case ChapterDetectionMethod::speechTopics: return QStringLiteral("bubble.left");
    case ChapterDetectionMethod::manual: return QStringLiteral("pencil");
    }
    return QStringLiteral("sparkles");
}

QPushButton* symbolButton(const QString& symbol, const QColor& color, QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, 9, color, 2.0)));
    b->setIconSize(QSize(10, 10));
    b->setFixedSize(18, 18);
    Kit::styleFlatButton(b);
    return b;
}

} // namespace

ORYNAutoChaptersPanel::ORYNAutoChaptersPanel(EditorStore& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_chapters(new AutoChaptersStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("autoChaptersPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 480));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildMethodChips(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    Kit::fill(content, ZODColor::bgDeep());
    QVBoxLayout* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    buildSettingsCard(stack, content);
    buildChapterSection(stack, content);
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    column->addWidget(Kit::divider(this));
    buildActionBar(column);

    m_sync->observe(m_chapters, &AutoChaptersStore::changed);
    sync();
}

void ORYNAutoChaptersPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* header = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("list.number"), ZODColor::accent(), QStringLiteral("Auto Chapters"), &header));
    QPushButton* manual = Kit::borderedButton(QStringLiteral("+ Manual"), this);
    manual->setObjectName(QStringLiteral("addManualChapter"));
    connect(manual, &QPushButton::clicked, this, [this] { m_chapters->addChapter(); });
    header->addWidget(manual);
    m_detect = Kit::prominentButton(QStringLiteral("Detect"), this, Kit::ButtonSize::mini);
    m_detect->setObjectName(QStringLiteral("detectChapters"));
    connect(m_detect, &QPushButton::clicked, this, &ORYNAutoChaptersPanel::detect);
    header->addWidget(m_detect);
}

void ORYNAutoChaptersPanel::buildMethodChips(QVBoxLayout* column)
{
    auto* methods = new QWidget;
    Kit::fill(methods, ZODColor::bgPanel());
    QHBoxLayout* methodRow = Kit::row(methods, QMargins(12, 4, 12, 4), 4);
    for (const ChapterDetectionMethod m : allCases<ChapterDetectionMethod>()) {
        QPushButton* chip =
            Kit::chipButton(rawValue(m), ORYNType::systemFont(8, ORYNFontWeight::regular), 8, 4, methods);
        chip->setObjectName(QStringLiteral("method_") + rawValue(m));
        chip->setIconSize(QSize(9, 9));
        connect(chip, &QPushButton::clicked, this, [this, m] { m_chapters->setMethod(m); });
        m_methods.append(chip);
        methodRow->addWidget(chip);
    }
    methodRow->addStretch(1);
    auto* methodScroll = new QScrollArea(this);
    methodScroll->setWidget(methods);
    methodScroll->setWidgetResizable(true);
    methodScroll->setFrameShape(QFrame::NoFrame);
    methodScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    methodScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    methodScroll->setFixedHeight(methods->sizeHint().height());
    column->addWidget(methodScroll);
}

void ORYNAutoChaptersPanel::buildSettingsCard(QVBoxLayout* stack, QWidget* content)
{
    auto* card = new QWidget(content);
    card->setObjectName(QStringLiteral("chapterSettingsCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(card, ZODColor::bgPanel(), 8);
    QVBoxLayout* cardColumn = Kit::column(card, QMargins(12, 12, 12, 12), 8);
    QHBoxLayout* minimumRow = Kit::row(nullptr, {}, 8);
    QLabel* minimumLabel =
        Kit::label(QStringLiteral("Min Duration"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, card);
    minimumLabel->setFixedWidth(72);
    minimumRow->addWidget(minimumLabel);
    m_minimum = new QSlider(Qt::Horizontal, card);
    m_minimum->setObjectName(QStringLiteral("chapterMinimum"));
    m_minimum->setRange(2, 60); // steps of 5 s
    m_minimum->setStyleSheet(Kit::accentSliderStyleSheet());
    connect(m_minimum, &QSlider::valueChanged, this, [this](int v) { m_chapters->setMinChapterDurationSec(v * 5.0); });
    minimumRow->addWidget(m_minimum, 1);
    m_minimumText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::accent(), false, card);
    m_minimumText->setFixedWidth(30);
    minimumRow->addWidget(m_minimumText);
    cardColumn->addLayout(minimumRow);
    QHBoxLayout* switchRow = Kit::row(nullptr, {}, 8);
    m_timestamps = new PanelSwitch({[this] { return m_chapters->includeTimestamps(); },
                                    [this](const bool& on) { m_chapters->setIncludeTimestamps(on); }},
                                   card);
    m_timestamps->setObjectName(QStringLiteral("includeTimestamps"));
    switchRow->addWidget(m_timestamps);
    switchRow->addWidget(Kit::label(QStringLiteral("Include Timestamps"), 9, ORYNFontWeight::regular,
                                    ZODColor::textPrimary(), false, card));
    switchRow->addStretch(1);
    cardColumn->addLayout(switchRow);
    stack->addWidget(card);
}

void ORYNAutoChaptersPanel::buildChapterSection(QVBoxLayout* stack, QWidget* content)
{
    m_section = new QStackedWidget(content);
    auto* busy = new QWidget;
    QHBoxLayout* busyRow = Kit::row(busy, {}, 8);
    busyRow->addWidget(Kit::label(QStringLiteral("Detecting chapters…"), 9, ORYNFontWeight::regular,
                                  ZODColor::textSecondary(), false, busy));
    busyRow->addStretch(1);
    m_section->addWidget(busy);
    auto* list = new QWidget;
    m_rows = Kit::column(list, {}, 8);
    m_count = Kit::label({}, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, list);
    m_count->setObjectName(QStringLiteral("chapterCount"));
    m_rows->addWidget(m_count);
    m_rows->addStretch(1);
    m_section->addWidget(list);
    auto* nothing = new QWidget;
    QVBoxLayout* nothingColumn = Kit::column(nothing, {}, 0);
    nothingColumn->addWidget(Kit::label(QStringLiteral("No chapters yet \u2014 click Detect or + Manual."), 9,
                                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, nothing));
    nothingColumn->addStretch(1);
    m_section->addWidget(nothing);
    stack->addWidget(m_section);
}

void ORYNAutoChaptersPanel::buildActionBar(QVBoxLayout* column)
{
    QHBoxLayout* actions = nullptr;
    column->addWidget(Kit::actionBar(this, &actions));
    m_format = Kit::picker(AutoChaptersStore::exportFormats(), 9, this);
    m_format->setObjectName(QStringLiteral("chapterFormat"));
    m_format->setMaximumWidth(160);
    connect(m_format, &QComboBox::currentTextChanged, this,
            [this](const QString& f) { m_chapters->setExportFormat(f); });
    actions->addWidget(m_format);
    m_status = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("chapterStatus"));
    actions->addWidget(m_status, 1);
    m_export = Kit::prominentButton(QStringLiteral("Export"), this);
    m_export->setObjectName(QStringLiteral("exportChapters"));
    connect(m_export, &QPushButton::clicked, this, &ORYNAutoChaptersPanel::exportToClipboard);
    actions->addWidget(m_export);
}

ORYNAutoChaptersPanel::~ORYNAutoChaptersPanel() = default;

void ORYNAutoChaptersPanel::detect()
{
    m_chapters->detect(m_editor.analysis().perceptionGraph(), m_editor.currentTimeline());
}

void ORYNAutoChaptersPanel::exportToClipboard()
{
    const QString text = m_chapters->exportChapters();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void ORYNAutoChaptersPanel::toggleEditing(const QString& id)
{
    if (!m_editing.remove(id))
        m_editing.insert(id);
    m_shownRows.clear();
    m_sync->request();
}

void ORYNAutoChaptersPanel::syncNow()
{
    m_sync->flush();
    sync();
}

QWidget* ORYNAutoChaptersPanel::chapterRow(const AutoChapter& chapter, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("chapterRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(
        row,
        {.normal = {.fill = chapter.isEnabled ? Kit::SheetColour(ZODColor::bgLift()) : Kit::SheetColour::transparent(),
                    .radius = 8}});
    QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 8);
    const QString id = chapter.id;
    auto* enabled = new QCheckBox(row);
    enabled->setObjectName(QStringLiteral("chapterEnabled"));
    enabled->setChecked(chapter.isEnabled);
    connect(enabled, &QCheckBox::toggled, this, [this, id](bool on) { m_chapters->setEnabled(id, on); });
    line->addWidget(enabled);
    QLabel* time = Kit::label(chapter.timecodeFormatted(), 9, ORYNFontWeight::regular, ZODColor::accent(), true, row);
    time->setFixedWidth(62);
    line->addWidget(time);
    if (m_editing.contains(id)) {
        auto* field = new QLineEdit(chapter.title, row);
        field->setObjectName(QStringLiteral("chapterTitleEditor"));
        field->setPlaceholderText(QStringLiteral("Chapter title"));
        connect(field, &QLineEdit::textEdited, this, [this, id](const QString& t) { m_chapters->setTitle(id, t); });
        connect(field, &QLineEdit::returnPressed, this, [this, id] { toggleEditing(id); });
        line->addWidget(field, 1);
    } else {
        QLabel* title = Kit::label(chapter.title, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
        title->setObjectName(QStringLiteral("chapterTitle"));
        title->setMinimumWidth(0);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(title, 1);
    }
    QPushButton* edit =
        symbolButton(QStringLiteral("pencil"), ZODColor::textSecondary(), row, QStringLiteral("editChapter"));
    connect(edit, &QPushButton::clicked, this, [this, id] { toggleEditing(id); });
    line->addWidget(edit);
    QPushButton* remove = symbolButton(QStringLiteral("minus.circle"), ZODColor::withOpacity(ZODColor::red(), 0.7), row,
                                       QStringLiteral("deleteChapter"));
    connect(remove, &QPushButton::clicked, this, [this, id] { m_chapters->remove(id); });
    line->addWidget(remove);
    return row;
}

void ORYNAutoChaptersPanel::sync()
{
    const AutoChaptersStore& s = *m_chapters;
    m_detect->setEnabled(!s.isDetecting());
    const QList<ChapterDetectionMethod> all = allCases<ChapterDetectionMethod>();
    for (qsizetype i = 0; i < m_methods.size(); ++i) {
        const bool chosen = all.at(i) == s.method();
        const QColor tint = chosen ? ZODColor::accent() : ZODColor::textSecondary();
        Kit::setChipLook(m_methods[i], tint,
                         chosen ? ZODColor::withOpacity(ZODColor::accent(), 0.2) : ZODColor::bgLift());
        m_methods[i]->setIcon(QIcon(OrynSymbols::pixmap(symbolOf(all.at(i)), 8, tint, 2.0)));
    }
    {
        const QSignalBlocker b1(m_minimum), b2(m_format);
        m_minimum->setValue(int(std::lround(s.minChapterDurationSec() / 5)));
        m_format->setCurrentText(s.exportFormat());
    }
    m_minimumText->setText(QString::asprintf("%.0fs", s.minChapterDurationSec()));
    m_timestamps->sync();
    m_status->setVisible(!s.status().isEmpty());
    m_status->setText(s.status());
    const qsizetype enabled = s.enabledChapters().size();
    m_export->setEnabled(enabled > 0);
    m_section->setCurrentIndex(s.isDetecting() ? detecting : s.chapters().isEmpty() ? none : listed);
    m_count->setText(CountText::of(enabled, u"chapter"));

    QString key;
    // A title being typed is not part of it, so its field keeps the focus.
    for (const AutoChapter& c : s.chapters())
        key += c.id + (m_editing.contains(c.id) ? QStringLiteral("\x1fediting") : c.title)
            + QString::number(c.timecodeSeconds) + (c.isEnabled ? QLatin1Char('1') : QLatin1Char('0'));
    if (key == m_shownRows)
        return;
    m_shownRows = key;
    // Keeps the count label (first) and the stretch (last).
    while (m_rows->count() > 2) {
        QLayoutItem* item = m_rows->takeAt(1);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget* owner = m_rows->parentWidget();
    int at = 1;
    for (const AutoChapter& c : s.chapters())
        m_rows->insertWidget(at++, chapterRow(c, owner));
}

} // namespace oryn
