#include "Views/Panels/Organization/LibraryManager/ORYNLibraryManagerPanel.h"
#include "Platform/Foundation/CountText.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Libraries/LibraryManagerStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/Presentation.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>

namespace oryn {

namespace {

constexpr int kSide = 12;

/// "Just now", "5 minutes ago", "3 days ago"…
QString relativeTime(const QDateTime& when)
{
    const qint64 seconds = std::max<qint64>(0, when.secsTo(QDateTime::currentDateTimeUtc()));
    const auto ago = [](qint64 n, const char* unit) -> QString {
        return CountText::of(n, QString::fromLatin1(unit)) + QStringLiteral(" ago");
    };
    if (seconds < 60)
        return QStringLiteral("now");
    if (seconds < 3600)
        return ago(seconds / 60, "minute");
    if (seconds < 86400)
        return ago(seconds / 3600, "hour"); // not a clock: an age in words
    if (seconds < 86400 * 30)
        return ago(seconds / 86400, "day"); // not a clock: an age in words
    if (seconds < 86400 * 365)
        return ago(seconds / (86400 * 30), "month"); // not a clock: an age in words
    return ago(seconds / (86400 * 365), "year"); // not a clock: an age in words
}

/// One library in the list; a click selects it, the context menu acts on it.
class LibraryRow : public QWidget {
public:
    LibraryRow(const ORYNLibrary& library, bool selected, LibraryManagerStore& store, std::function<void()> changed,
               QWidget* parent)
        : QWidget(parent)
        , m_id(library.id)
        , m_selected(selected)
        , m_store(store)
        , m_changed(std::move(changed))
        , m_open(library.isOpen)
        , m_default(library.isDefault)
    {
        setObjectName(QStringLiteral("libraryRow"));
        setCursor(Qt::PointingHandCursor);
        auto* row = PanelKit::row(this, QMargins(kSide, 8, kSide, 8), 8);
        QLabel* kind = PanelKit::symbolLabel(iconName(library.storageType), 14,
                                             library.isOpen ? ZODColor::accent() : ZODColor::textSecondary(), this);
        row->addWidget(kind);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        auto* line = new QHBoxLayout();
        line->setSpacing(4);
        line->addWidget(PanelKit::label(library.name, 11,
                                        library.isOpen ? ORYNFontWeight::semibold : ORYNFontWeight::regular,
                                        ZODColor::textPrimary(), false, this));
        if (library.isDefault) {
            QLabel* badge =
                PanelKit::label(QStringLiteral("DEFAULT"), 7, ORYNFontWeight::bold, ZODColor::accent(), false, this);
            badge->setObjectName(QStringLiteral("libraryDefaultBadge"));
            PanelKit::styleBox(
                badge, {.fill = ZODColor::withOpacity(ZODColor::accent(), 0.15), .radius = 4, .padding = {1, 4}});
            line->addWidget(badge);
        }
        if (library.isOpen) {
            auto* dot = new QLabel(this);
            dot->setObjectName(QStringLiteral("libraryOpenDot"));
            dot->setFixedSize(5, 5);
            PanelKit::styleRoundedBackground(dot, ZODColor::green(), 2);
            line->addWidget(dot);
        }
        line->addStretch(1);
        texts->addLayout(line);
        QLabel* figures = PanelKit::label(QStringLiteral("%1 · %2 · %3 GB")
                                              .arg(CountText::of(library.clipCount, u"clip"))
                                              .arg(CountText::of(library.eventCount, u"event"))
                                              .arg(QString::number(library.sizeGB, 'f', 1)),
                                          9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
        figures->setObjectName(QStringLiteral("libraryFigures"));
        texts->addWidget(figures);
        row->addLayout(texts, 1);
        row->addWidget(PanelKit::label(displayName(library.storageType), 8, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), false, this));
    }
    /// The row's context menu, as it is shown.
    QMenu* makeMenu()
    {
        auto* menu = new QMenu(this);
        const QString id = m_id;
        if (m_open)
            menu->addAction(QStringLiteral("Close Library"), this,
                            [this, id] { run([&] { m_store.closeLibrary(id); }); });
        else
            menu->addAction(QStringLiteral("Open Library"), this,
                            [this, id] { run([&] { m_store.openLibrary(id); }); });
        if (!m_default)
            menu->addAction(QStringLiteral("Set as Default"), this,
                            [this, id] { run([&] { m_store.setDefault(id); }); });
        menu->addSeparator();
        if (!m_default)
            menu->addAction(QStringLiteral("Remove from List"), this,
                            [this, id] { run([&] { m_store.removeLibrary(id); }); });
        return menu;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_selected)
            return;
        QPainter p(this);
        p.fillRect(rect(), ZODColor::withOpacity(ZODColor::accent(), 0.12));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        m_store.selectedId = m_id;
        m_changed();
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = makeMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    template <class F>
    void run(F&& action)
    {
        // The list is rebuilt by the change, so this row goes after the event.
        action();
        m_changed();
    }

    QString m_id;
    bool m_selected;
    LibraryManagerStore& m_store;
    std::function<void()> m_changed;
    bool m_open;
    bool m_default;
};

} // namespace

ORYNLibraryManagerPanel::ORYNLibraryManagerPanel(std::unique_ptr<LibraryManagerStore> store,
                                                 MediaPathChooser chooseFolder, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_chooseFolder(std::move(chooseFolder))
{
    setObjectName(QStringLiteral("libraryManagerPanel"));
    auto* column = PanelKit::panelColumn(this, QSize(420, 500));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("books.vertical"), ZODColor::aiPurple(),
                                       QStringLiteral("Library Manager"), &headerRow));
    QPushButton* add = PanelKit::prominentButton(QStringLiteral("New"), this, PanelKit::ButtonSize::mini);
    add->setObjectName(QStringLiteral("libraryNew"));
    add->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("plus"), 9, ZODColor::textPrimary(), 2.0)));
    connect(add, &QPushButton::clicked, this, [this] {
        m_store->showNewLibrarySheet = true;
        m_sheet->sync();
    });
    headerRow->addWidget(add);
    column->addWidget(PanelKit::divider(this));

    m_content = new QStackedWidget(this);
    auto* empty = new QWidget(m_content);
    auto* emptyColumn = PanelKit::column(empty, QMargins(0, 40, 0, 40), 12);
    emptyColumn->addWidget(PanelKit::symbolLabel(QStringLiteral("books.vertical"), 36,
                                                 ZODColor::withOpacity(ZODColor::aiPurple(), 0.2), empty),
                           0, Qt::AlignHCenter);
    QLabel* emptyText =
        PanelKit::label(QStringLiteral("No libraries open.\nTap New to create a library or open an existing one."), 10,
                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    emptyText->setObjectName(QStringLiteral("librariesEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
    auto* list = new QWidget();
    m_rows = PanelKit::column(list);
    m_content->addWidget(PanelKit::scrollArea(list, m_content));
    column->addWidget(m_content, 1);
    auto* detail = new QWidget(this);
    m_detail = PanelKit::column(detail);
    column->addWidget(detail);

    m_sheet = new SheetHost(this,
                            Binding<bool>{[this] { return m_store->showNewLibrarySheet; },
                                          [this](bool shown) { m_store->showNewLibrarySheet = shown; }},
                            [this](QWidget* layer) { return makeNewLibrarySheet(layer); });
    connect(m_store.get(), &LibraryManagerStore::changed, this, &ORYNLibraryManagerPanel::sync);
    m_store->measure();
    sync();
}

ORYNLibraryManagerPanel::~ORYNLibraryManagerPanel() = default;

QWidget* ORYNLibraryManagerPanel::newLibrarySheet() const
{
    return m_sheet->sheet();
}

QWidget* ORYNLibraryManagerPanel::makeDetail(const ORYNLibrary& library)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("libraryDetail"));
    PanelKit::fill(panel, ZODColor::bgPanel());
    auto* column = PanelKit::column(panel, {}, 8);
    column->addWidget(PanelKit::divider(panel));
    const auto addRow = [&](const QString& label, const QString& value) {
        auto* line = new QWidget(panel);
        auto* row = PanelKit::row(line, QMargins(kSide, 0, kSide, 0), 0);
        QLabel* name = PanelKit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
        name->setFixedWidth(70);
        row->addWidget(name);
        QLabel* shown = PanelKit::label(value, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line);
        shown->setToolTip(value);
        shown->setMinimumWidth(1);
        row->addWidget(shown, 1);
        column->addWidget(line);
    };
    addRow(QStringLiteral("Path"), library.path);
    addRow(QStringLiteral("Storage"), displayName(library.storageType));
    addRow(QStringLiteral("Last Opened"), relativeTime(library.lastOpenedDate));
    addRow(QStringLiteral("Created"),
           QLocale().toString(library.createdDate.toLocalTime().date(), QLocale::ShortFormat));
    if (!library.isOpen) {
        QPushButton* open = PanelKit::prominentButton(QStringLiteral("Open Library"), panel);
        open->setObjectName(QStringLiteral("libraryOpen"));
        const QString id = library.id;
        connect(open, &QPushButton::clicked, this, [this, id] { m_store->openLibrary(id); });
        auto* holder = new QWidget(panel);
        auto* row = PanelKit::row(holder, QMargins(kSide, 0, kSide, 8), 0);
        row->addWidget(open);
        row->addStretch(1);
        column->addWidget(holder);
    } else {
        column->addSpacing(4);
    }
    return panel;
}

QWidget* ORYNLibraryManagerPanel::makeNewLibrarySheet(QWidget* parent)
{
    auto* sheet = new QWidget(parent);
    sheet->setObjectName(QStringLiteral("newLibrarySheet"));
    sheet->setFixedSize(320, 200);
    PanelKit::fill(sheet, ZODColor::bgPanel());
    sheet->setStyleSheet(PanelKit::controlStyleSheet(11));
    auto* column = PanelKit::column(sheet, QMargins(24, 20, 24, 20), 12);
    column->addStretch(1);
    QLabel* title = PanelKit::label(QStringLiteral("New Library"), 14, ORYNFontWeight::semibold,
                                    ZODColor::textPrimary(), false, sheet);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* name = new QLineEdit(m_store->newLibraryName, sheet);
    name->setObjectName(QStringLiteral("newLibraryName"));
    name->setPlaceholderText(QStringLiteral("Library Name"));
    name->setFixedWidth(260);
    column->addWidget(name, 0, Qt::AlignHCenter);
    QStringList kinds;
    for (const auto& c : EnumTraits<LibraryStorageType>::cases)
        kinds << displayName(c.value);
    QComboBox* storage = PanelKit::picker(kinds, 11, sheet);
    storage->setObjectName(QStringLiteral("newLibraryStorage"));
    storage->setFixedWidth(260);
    storage->setCurrentIndex(int(m_store->newLibraryStorage));
    column->addWidget(storage, 0, Qt::AlignHCenter);
    QLabel* message = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, sheet);
    message->setObjectName(QStringLiteral("newLibraryMessage"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    buttons->addStretch(1);
    QPushButton* cancel = PanelKit::secondaryButton(QStringLiteral("Cancel"), sheet);
    cancel->setObjectName(QStringLiteral("newLibraryCancel"));
    QPushButton* create = PanelKit::prominentButton(QStringLiteral("Create"), sheet);
    create->setObjectName(QStringLiteral("newLibraryCreate"));
    buttons->addWidget(cancel);
    buttons->addWidget(create);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    // Cloud storage is listed but cannot be chosen: none is configured here.
    if (auto* model = qobject_cast<QStandardItemModel*>(storage->model()))
        if (QStandardItem* cloud = model->item(int(LibraryStorageType::cloud)))
            cloud->setEnabled(false);
    storage->setItemData(int(LibraryStorageType::cloud), QStringLiteral("No cloud storage is configured."),
                         Qt::ToolTipRole);
    const auto refresh = [this, create, message] {
        create->setEnabled(!LibraryManagerStore::isBlankName(m_store->newLibraryName));
        message->setText(m_store->message());
        message->setVisible(!m_store->message().isEmpty());
    };
    connect(name, &QLineEdit::textEdited, sheet, [this, refresh](const QString& text) {
        m_store->newLibraryName = text;
        refresh();
    });
    connect(storage, &QComboBox::currentIndexChanged, sheet, [this](int index) {
        if (index >= 0)
            m_store->newLibraryStorage = EnumTraits<LibraryStorageType>::cases[size_t(index)].value;
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_store->showNewLibrarySheet = false;
        QMetaObject::invokeMethod(
            this, [this] { m_sheet->sync(); }, Qt::QueuedConnection);
    });
    connect(create, &QPushButton::clicked, this, [this, refresh] {
        this->create();
        refresh();
    });
    connect(m_store.get(), &LibraryManagerStore::changed, sheet, refresh);
    refresh();
    return sheet;
}

void ORYNLibraryManagerPanel::create()
{
    QString folder;
    if (m_store->newLibraryStorage == LibraryStorageType::external) {
        if (!m_chooseFolder)
            return;
        folder = m_chooseFolder(this, QStringLiteral("Choose the Library's Folder"), true);
        if (folder.isEmpty())
            return;
    }
    if (m_store->createLibrary(folder))
        QMetaObject::invokeMethod(
            this, [this] { m_sheet->sync(); }, Qt::QueuedConnection);
}

void ORYNLibraryManagerPanel::sync()
{
    PanelKit::clear(m_rows);
    QWidget* owner = m_rows->parentWidget();
    const auto changed = [this] {
        QMetaObject::invokeMethod(
            this, [this] { sync(); }, Qt::QueuedConnection);
    };
    for (const ORYNLibrary& library : m_store->libraries()) {
        m_rows->addWidget(new LibraryRow(library, m_store->selectedId == library.id, *m_store, changed, owner));
        m_rows->addWidget(PanelKit::divider(owner));
    }
    m_rows->addStretch(1);
    m_content->setCurrentIndex(m_store->libraries().isEmpty() ? 0 : 1);
    PanelKit::clear(m_detail);
    if (const auto selected = m_store->selected())
        m_detail->addWidget(makeDetail(*selected));
}

} // namespace oryn
