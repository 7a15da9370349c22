#include "Views/Panels/Organization/KeywordEditor/ORYNKeywordEditorPanel.h"

#include "Core/Store/ClipMetadata/KeywordEditorStore.h"
#include "Core/Style/WorkspaceToneColor.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// "#6ba0e0" as a colour: blanks and "#" dropped, the leading hex digits read.
QColor keywordColor(const QString& text)
{
    QString digits = text.trimmed().remove(u'#');
    qsizetype n = 0;
    while (n < digits.size() && n < 8 && isxdigit(digits.at(n).unicode() < 128 ? digits.at(n).toLatin1() : 'g'))
        ++n;
    const uint value = n ? digits.left(n).toUInt(nullptr, 16) : 0;
    return QColor((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

} // namespace

ORYNKeywordEditorPanel::ORYNKeywordEditorPanel(std::unique_ptr<KeywordEditorStore> store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("keywordEditorPanel"));
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 480));
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("tag.fill"), ZODColor::yellow(), QStringLiteral("Keyword Editor"), &row));
    QPushButton* toggle = Kit::borderedButton(QStringLiteral("+ Collection"), this);
    toggle->setObjectName(QStringLiteral("toggleAddCollection"));
    connect(toggle, &QPushButton::clicked, this, [this] {
        m_showAddCollection = !m_showAddCollection;
        sync();
    });
    row->addWidget(toggle);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* strip = nullptr;
    QWidget* chipBar = Kit::bar(this, QMargins(12, 4, 12, 4), 4, &strip);
    auto* chips = new QWidget(chipBar);
    m_chips = Kit::row(chips, {}, 4);
    strip->addWidget(chips);
    m_addCollection = new QWidget(chipBar);
    QHBoxLayout* addRow = Kit::row(m_addCollection, {}, 4);
    m_collectionName = new QLineEdit(m_addCollection);
    m_collectionName->setObjectName(QStringLiteral("collectionName"));
    m_collectionName->setPlaceholderText(QStringLiteral("Name…"));
    m_collectionName->setFixedWidth(80);
    m_collectionName->setMaxLength(int(KeywordEditorStore::kMaxNameLength));
    connect(m_collectionName, &QLineEdit::returnPressed, this, &ORYNKeywordEditorPanel::createCollection);
    addRow->addWidget(m_collectionName);
    QPushButton* add = Kit::prominentButton(QStringLiteral("Add"), m_addCollection, Kit::ButtonSize::mini);
    add->setObjectName(QStringLiteral("addCollection"));
    connect(add, &QPushButton::clicked, this, &ORYNKeywordEditorPanel::createCollection);
    addRow->addWidget(add);
    strip->addWidget(m_addCollection);
    strip->addStretch(1);
    column->addWidget(chipBar);
    column->addWidget(Kit::divider(this));

    QWidget* searchBar = Kit::bar(this, QMargins(12, 4, 12, 4), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 9, ZODColor::textSecondary(), searchBar));
    m_search = new QLineEdit(searchBar);
    m_search->setObjectName(QStringLiteral("keywordSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search keywords…"));
    m_search->setFrame(false);
    m_search->setMaxLength(int(KeywordEditorStore::kMaxNameLength));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) { m_store->setSearchQuery(t); });
    row->addWidget(m_search, 1);
    column->addWidget(searchBar);

    auto* list = new QWidget;
    m_rows = Kit::column(list, QMargins(12, 4, 12, 4), 0);
    column->addWidget(Kit::scrollArea(list, this), 1);

    QWidget* addBar = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    m_newKeyword = new QLineEdit(addBar);
    m_newKeyword->setObjectName(QStringLiteral("newKeyword"));
    m_newKeyword->setPlaceholderText(QStringLiteral("New keyword…"));
    m_newKeyword->setMaxLength(int(KeywordEditorStore::kMaxNameLength));
    connect(m_newKeyword, &QLineEdit::textEdited, this, [this](const QString& t) { m_store->setNewKeyword(t); });
    connect(m_newKeyword, &QLineEdit::returnPressed, this, [this] { m_store->addKeyword(); });
    row->addWidget(m_newKeyword, 1);
    QPushButton* addKeyword = Kit::prominentButton(QStringLiteral("Add"), addBar, Kit::ButtonSize::mini);
    addKeyword->setObjectName(QStringLiteral("addKeyword"));
    connect(addKeyword, &QPushButton::clicked, this, [this] { m_store->addKeyword(); });
    row->addWidget(addKeyword);
    column->addWidget(addBar);
    m_status = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("keywordStatus"));
    m_status->setContentsMargins(12, 4, 12, 4);
    m_status->setAutoFillBackground(true);
    Kit::fill(m_status, ZODColor::bgPanel());
    column->addWidget(m_status);

    connect(m_store.get(), &KeywordEditorStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNKeywordEditorPanel::~ORYNKeywordEditorPanel() = default;

void ORYNKeywordEditorPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNKeywordEditorPanel::createCollection()
{
    m_store->addCollection(m_collectionName->text());
    m_collectionName->clear();
    m_showAddCollection = false;
    sync();
}

void ORYNKeywordEditorPanel::sync()
{
    Kit::clear(m_chips);
    QWidget* owner = m_chips->parentWidget();
    for (const KeywordCollection& collection : m_store->collections()) {
        const bool selected = m_store->selectedCollectionId() == collection.id;
        auto* chip = new QPushButton(owner);
        chip->setObjectName(QStringLiteral("collectionChip"));
        chip->setCursor(Qt::PointingHandCursor);
        QHBoxLayout* content = Kit::row(chip, QMargins(8, 4, 8, 4), 4);
        content->addWidget(Kit::label(collection.name, 9, ORYNFontWeight::regular,
                                      selected ? ZODColor::accent() : ZODColor::textSecondary(), false, chip));
        QLabel* count = Kit::label(QString::number(collection.keywords.size()), 8, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, chip);
        count->setContentsMargins(4, 0, 4, 0);
        Kit::styleRoundedBackground(count, ZODColor::bgLift(), 6);
        content->addWidget(count);
        Kit::styleOwnLook(
            chip,
            {.normal = {.fill = selected ? ZODColor::withOpacity(ZODColor::accent(), 0.2) : ZODColor::bgLift(),
                        .edge = Kit::SheetEdge::nothing(),
                        .radius = 8}});
        chip->setMinimumSize(content->sizeHint());
        const QString id = collection.id;
        connect(chip, &QPushButton::clicked, this, [this, id] { m_store->setSelectedCollectionId(id); });
        m_chips->addWidget(chip);
    }
    m_addCollection->setVisible(m_showAddCollection);

    Kit::clear(m_rows);
    for (const Keyword& keyword : m_store->filteredKeywords())
        m_rows->addWidget(makeRow(keyword, m_rows->parentWidget()));
    m_rows->addStretch(1);
    if (m_newKeyword->text() != m_store->newKeyword())
        m_newKeyword->setText(m_store->newKeyword());
    QString status = m_store->status();
    WorkspaceActionTone tone = m_store->statusTone();
    if (!m_store->problems().isEmpty()) {
        status = m_store->problems().join(u' ');
        tone = WorkspaceActionTone::warning;
    }
    m_status->setText(status);
    Kit::setTextColour(m_status, WorkspaceToneColor::of(tone));
    m_status->setVisible(!status.isEmpty());
}

QWidget* ORYNKeywordEditorPanel::makeRow(const Keyword& keyword, QWidget* owner)
{
    auto* rowWidget = new QWidget(owner);
    rowWidget->setObjectName(QStringLiteral("keywordRow"));
    QHBoxLayout* line = Kit::row(rowWidget, QMargins(0, 4, 0, 4), 8);
    auto* dot = new QWidget(rowWidget);
    dot->setFixedSize(8, 8);
    dot->setAttribute(Qt::WA_StyledBackground);
    Kit::styleRoundedBackground(dot, keywordColor(keyword.color), 4);
    line->addWidget(dot);
    QVBoxLayout* text = Kit::column(nullptr, {}, 1);
    QHBoxLayout* first = Kit::row(nullptr, {}, 4);
    QLabel* name = Kit::label(keyword.name, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, rowWidget);
    name->setMaximumWidth(180);
    first->addWidget(name);
    if (!keyword.shortcut.isEmpty()) {
        QLabel* badge =
            Kit::label(keyword.shortcut, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, rowWidget);
        badge->setContentsMargins(4, 1, 4, 1);
        Kit::styleRoundedBackground(badge, ZODColor::bgLift(), 4);
        first->addWidget(badge);
    }
    first->addStretch(1);
    text->addLayout(first);
    if (keyword.usageCount >= 1)
        text->addWidget(Kit::label(QStringLiteral("Used %1×").arg(keyword.usageCount), 8, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, rowWidget));
    line->addLayout(text, 1);
    const QString id = keyword.id;
    QPushButton* apply = Kit::borderedButton(QStringLiteral("Apply"), rowWidget);
    apply->setObjectName(QStringLiteral("applyKeyword"));
    connect(apply, &QPushButton::clicked, this, [this, id] { m_store->applyKeyword(id); });
    line->addWidget(apply);
    QPushButton* remove =
        Kit::plainButton(QStringLiteral("−"), 11, ZODColor::withOpacity(ZODColor::red(), 0.7), rowWidget);
    remove->setObjectName(QStringLiteral("deleteKeyword"));
    remove->setToolTip(QStringLiteral("Delete keyword"));
    connect(remove, &QPushButton::clicked, this, [this, id] { m_store->deleteKeyword(id); });
    line->addWidget(remove);
    return rowWidget;
}

} // namespace oryn
