#include "Views/Panels/Organization/ClipTagging/ORYNClipTaggingPanel.h"

#include "Core/Store/ClipMetadata/ClipTaggingStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelProgressLine.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QColor categoryColor(ClipTagCategory category)
{
    switch (category) {
    case ClipTagCategory::person: return Kit::systemBlue();
    case ClipTagCategory::scene: return Kit::systemGreen();
    case ClipTagCategory::action: return Kit::systemOrange();
    case ClipTagCategory::emotion: return QColor(255, 55, 95);
    case ClipTagCategory::object: return QColor(175, 82, 222);
    case ClipTagCategory::audio: return QColor(48, 176, 199);
    case ClipTagCategory::technical: return QColor(142, 142, 147);
    case ClipTagCategory::custom: break;
    }
    return ZODColor::accent();
}

QWidget* centred(QWidget* parent, const QString& symbol, const QString& text, int padding)
{
    auto* box = new QWidget(parent);
    QVBoxLayout* column = Kit::column(box, QMargins(0, padding, 0, padding), 12);
    column->addStretch(1);
    if (!symbol.isEmpty())
        column->addWidget(new SymbolView(symbol, 40, ZODColor::withOpacity(ZODColor::accent(), 0.2), box), 0,
                          Qt::AlignHCenter);
    QLabel* label = Kit::label(text, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, box);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

} // namespace

ORYNClipTaggingPanel::ORYNClipTaggingPanel(EditorStore& store, std::unique_ptr<ClipTaggingStore> tags, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_tags(std::move(tags))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("clipTaggingPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 480));
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("tag.fill"), ZODColor::accent(), QStringLiteral("Clip Tags"), &row));
    m_tagAll = Kit::prominentButton(QStringLiteral("AI Tag All"), this, Kit::ButtonSize::mini);
    m_tagAll->setObjectName(QStringLiteral("aiTagAll"));
    connect(m_tagAll, &QPushButton::clicked, this, [this] { m_tags->analyze(m_store.mediaAssets()); });
    row->addWidget(m_tagAll);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    m_progress = std::make_unique<PanelProgressLine>(Kit::progressWithCancel(200, m_content));
    m_progress->text->setText(QStringLiteral("AI analyzing clip content…"));
    connect(m_progress->cancel, &QPushButton::clicked, this, [this] { m_tags->cancelAnalysis(); });
    m_content->addWidget(m_progress->widget);
    m_content->addWidget(
        centred(m_content, QStringLiteral("tag"),
                QStringLiteral("Run AI tagging to auto-classify all clips by\npeople, scenes, actions, "
                               "and audio content."),
                32));

    auto* sideBySide = new QWidget(m_content);
    QHBoxLayout* split = Kit::row(sideBySide);
    auto* list = new QWidget;
    m_list = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    QScrollArea* listScroll = Kit::scrollArea(list, sideBySide);
    listScroll->setFixedWidth(140);
    split->addWidget(listScroll);
    split->addWidget(Kit::divider(ZODColor::border(), sideBySide, Qt::Vertical));
    m_detail = new QStackedWidget(sideBySide);
    m_detail->addWidget(centred(m_detail, QString(), QStringLiteral("Select a clip"), 0));
    auto* detail = new QWidget(m_detail);
    QVBoxLayout* detailColumn = Kit::column(detail);
    auto* flow = new QWidget;
    m_sections = Kit::column(flow, QMargins(12, 12, 12, 12), 8);
    detailColumn->addWidget(Kit::scrollArea(flow, detail), 1);
    detailColumn->addWidget(Kit::divider(detail));
    QWidget* addRow = Kit::bar(detail, QMargins(8, 8, 8, 8), 8, &row);
    QStringList categories;
    for (ClipTagCategory category : allCases<ClipTagCategory>())
        categories << rawValue(category);
    m_category = Kit::picker(categories, 9, addRow);
    m_category->setFixedWidth(92);
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_tags->setNewTagCategory(allCases<ClipTagCategory>()[index]);
    });
    row->addWidget(m_category);
    m_newTag = new QLineEdit(addRow);
    m_newTag->setObjectName(QStringLiteral("addTagField"));
    m_newTag->setPlaceholderText(QStringLiteral("Add tag…"));
    m_newTag->setMaxLength(int(ClipTaggingStore::kMaxTagLength));
    connect(m_newTag, &QLineEdit::textEdited, this, [this](const QString& t) { m_tags->setNewTagText(t); });
    connect(m_newTag, &QLineEdit::returnPressed, this, [this] { m_tags->submitNewTag(); });
    row->addWidget(m_newTag, 1);
    detailColumn->addWidget(addRow);
    m_detail->addWidget(detail);
    split->addWidget(m_detail, 1);
    m_content->addWidget(sideBySide);
    column->addWidget(m_content, 1);

    m_status = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setContentsMargins(12, 4, 12, 4);
    m_status->setObjectName(QStringLiteral("taggingStatus"));
    column->addWidget(m_status);

    connect(m_tags.get(), &ClipTaggingStore::changed, m_sync, &SyncCoalescer::request);
    connect(m_tags.get(), &ClipTaggingStore::progressChanged, this, [this] {
        const int total = std::max(1, m_tags->analysisSize());
        m_progress->bar->setValue(1000 * m_tags->analyzedCount() / total);
        m_progress->text->setText(QStringLiteral("AI analyzing clip content… %1 of %2")
                                      .arg(m_tags->analyzedCount())
                                      .arg(m_tags->analysisSize()));
    });
    connect(&m_store, &EditorStore::projectChanged, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNClipTaggingPanel::~ORYNClipTaggingPanel() = default;

void ORYNClipTaggingPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNClipTaggingPanel::sync()
{
    const bool analysing = m_tags->isAnalyzing();
    m_tagAll->setEnabled(!analysing && !m_store.mediaAssets().isEmpty());
    if (analysing) {
        m_progress->bar->setValue(0);
        m_progress->text->setText(QStringLiteral("AI analyzing clip content…"));
    }
    m_content->setCurrentIndex(analysing ? 0 : m_tags->tagsByClip().isEmpty() ? 1 : 2);
    QString status = m_tags->status();
    if (!m_tags->problems().isEmpty())
        status = m_tags->problems().join(u' ');
    m_status->setText(status);
    m_status->setVisible(!status.isEmpty());
    const bool problem = m_tags->statusIsProblem() || !m_tags->problems().isEmpty();
    Kit::setTextColour(m_status, problem ? ZODColor::red() : ZODColor::green());
    {
        const QSignalBlocker block(m_category);
        m_category->setCurrentIndex(int(allCases<ClipTagCategory>().indexOf(m_tags->newTagCategory())));
    }
    if (m_newTag->text() != m_tags->newTagText())
        m_newTag->setText(m_tags->newTagText());
    rebuildList();
    rebuildDetail();
}

void ORYNClipTaggingPanel::rebuildList()
{
    Kit::clear(m_list);
    QWidget* owner = m_list->parentWidget();
    const QList<MediaAsset> assets = m_store.mediaAssets();
    for (const MediaAsset& asset : assets) {
        const QString id = asset.id;
        const bool selected = m_tags->selectedClipID() == id;
        auto* rowWidget = new ClickArea([this, id] { m_tags->setSelectedClipID(id); }, owner);
        rowWidget->setObjectName(QStringLiteral("tagClipRow"));
        rowWidget->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnLook(
            rowWidget,
            {.normal = {.fill = selected ? Kit::SheetColour(ZODColor::bgLift()) : Kit::SheetColour::transparent(),
                        .radius = 4}});
        QHBoxLayout* line = Kit::row(rowWidget, QMargins(8, 4, 8, 4), 8);
        auto* thumb = new QWidget(rowWidget);
        thumb->setFixedSize(28, 18);
        thumb->setAttribute(Qt::WA_StyledBackground);
        Kit::styleRoundedBackground(thumb, ZODColor::bgLift(), 4);
        line->addWidget(thumb);
        QVBoxLayout* text = Kit::column(nullptr, {}, 1);
        QLabel* name = Kit::label(asset.name, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, rowWidget);
        name->setMaximumWidth(80);
        text->addWidget(name);
        text->addWidget(Kit::label(CountText::of(m_tags->tags(id).size(), u"tag"), 7, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, rowWidget));
        if (const QString message = m_tags->message(id); !message.isEmpty()) {
            QLabel* why = Kit::label(message, 7, ORYNFontWeight::regular, ZODColor::red(), false, rowWidget);
            why->setWordWrap(true);
            why->setMaximumWidth(80);
            text->addWidget(why);
        }
        line->addLayout(text, 1);
        m_list->addWidget(rowWidget);
    }
    m_list->addStretch(1);
}

void ORYNClipTaggingPanel::rebuildDetail()
{
    const std::optional<QString> selected = m_tags->selectedClipID();
    m_detail->setCurrentIndex(selected ? 1 : 0);
    Kit::clear(m_sections);
    if (!selected)
        return;
    QWidget* owner = m_sections->parentWidget();
    const QList<ClipTag> tags = m_tags->tags(*selected);
    const QString clipID = *selected;
    for (ClipTagCategory category : allCases<ClipTagCategory>()) {
        QList<ClipTag> group;
        for (const ClipTag& tag : tags)
            if (tag.category == category)
                group.append(tag);
        if (group.isEmpty())
            continue;
        const QColor color = categoryColor(category);
        auto* section = new QWidget(owner);
        QVBoxLayout* sectionColumn = Kit::column(section, {}, 4);
        sectionColumn->addWidget(Kit::label(rawValue(category), 8, ORYNFontWeight::semibold, color, false, section));
        auto* chips = new QWidget(section);
        auto* flow = new FlowLayout(4, chips);
        for (const ClipTag& tag : group) {
            auto* chip = new QWidget(chips);
            chip->setObjectName(QStringLiteral("tagChip"));
            chip->setAttribute(Qt::WA_StyledBackground);
            Kit::styleOwnRoundedBackground(chip, ZODColor::withOpacity(color, 0.12), 8);
            QHBoxLayout* chipRow = Kit::row(chip, QMargins(8, 4, 8, 4), 4);
            chipRow->addWidget(Kit::label(tag.name, 8, ORYNFontWeight::regular, color, false, chip));
            if (tag.aiGenerated)
                chipRow->addWidget(Kit::label(QString::asprintf("%.0f%%", tag.confidence * 100), 7,
                                              ORYNFontWeight::regular, ZODColor::withOpacity(color, 0.7), false, chip));
            QPushButton* remove = Kit::plainButton(QStringLiteral("×"), 8, ZODColor::withOpacity(color, 0.5), chip);
            remove->setObjectName(QStringLiteral("removeTag"));
            remove->setToolTip(QStringLiteral("Remove tag"));
            const QString tagID = tag.id;
            connect(remove, &QPushButton::clicked, this, [this, clipID, tagID] { m_tags->removeTag(clipID, tagID); });
            chipRow->addWidget(remove);
            flow->addWidget(chip);
        }
        sectionColumn->addWidget(chips);
        m_sections->addWidget(section);
    }
    m_sections->addStretch(1);
}

} // namespace oryn
