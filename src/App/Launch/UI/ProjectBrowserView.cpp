#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Launch/UI/ProjectTemplatesRow.h"

#include "App/Launch/ProjectBrowserTheme.h"
#include "App/Launch/ProjectThumbnailLoader.h"
#include "App/Launch/UI/LaunchWidgets.h"
#include "App/Launch/UI/ProjectCardView.h"
#include "App/Launch/UI/ProjectSheets.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Scheduler.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelKit.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace oryn {

namespace {

using T = ProjectBrowserTheme;
constexpr int kMinCard = 198;
constexpr int kMaxCard = 258;
constexpr int kGap = 8;

QColor at(const QColor& c, double o)
{
    return ZODColor::withOpacity(c, o);
}

QWidget* hairline(QWidget* parent, Qt::Orientation o = Qt::Horizontal, double opacity = 1.0)
{
    auto* line = new QWidget(parent);
    if (o == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    PanelKit::styleBox(line, {.fill = at(T::stroke(), opacity)});
    return line;
}

/// A sidebar section: symbol, label, count.
class SectionButton : public QAbstractButton {
public:
    SectionButton(ProjectBrowserFilter section, QWidget* parent)
        : QAbstractButton(parent)
        , filter(section)
    {
        setText(rawValue(section));
        setAccessibleName(rawValue(section));
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }
    ProjectBrowserFilter filter;
    bool selected = false;
    int count = 0;
    QSize sizeHint() const override { return {156, 24}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(ProjectBrowserPressStyle::opacity(isDown()));
        if (selected) {
            QPainterPath back;
            back.addRoundedRect(QRectF(rect()), 8, 8);
            p.fillPath(back, T::selectedSidebar());
        }
        const QColor ink = selected ? T::textPrimary() : T::textSecondary();
        OrynSymbols::paint(p, QRectF(8, 0, 16, height()), symbolName(filter), 11, ink);
        p.setFont(ORYNType::systemFont(11.5, selected ? ORYNFontWeight::semibold : ORYNFontWeight::medium));
        p.setPen(ink);
        p.drawText(QRectF(32, 0, width() - 32 - 8, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        p.setPen(T::textMuted());
        p.drawText(QRectF(32, 0, width() - 32 - 8, height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(count));
        if (hasFocus()) {
            p.setPen(QPen(at(T::accent(), 0.8), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 8, 8);
        }
    }
};

/// A chip of the tag row.
class ChipButton : public QAbstractButton {
public:
    ChipButton(const QString& text, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
    }
    bool selected = false;
    QSize sizeHint() const override
    {
        const QFontMetrics fm(ORYNType::systemFont(10, ORYNFontWeight::semibold));
        return {fm.horizontalAdvance(text()) + 16, fm.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(selected ? QPen(Qt::NoPen) : QPen(T::stroke(), 1));
        p.setBrush(selected ? T::accent() : T::searchField());
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setFont(ORYNType::systemFont(10, selected ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        p.setPen(selected ? ZODColor::textPrimary() : T::textSecondary());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

/// The sort menu's button: current order and an up-down chevron.
class SortButton : public QAbstractButton {
public:
    explicit SortButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(ORYNType::systemFont(11));
        return {fm.horizontalAdvance(text()) + 16 + 4 + 11, fm.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(T::stroke(), 1));
        p.setBrush(T::searchField());
        p.drawRoundedRect(r, 8, 8);
        p.setFont(ORYNType::systemFont(11));
        p.setPen(T::textSecondary());
        const QRectF inner = r.adjusted(8, 0, -8, 0);
        p.drawText(inner.adjusted(0, 0, -15, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        OrynSymbols::paint(p, QRectF(inner.right() - 11, r.top(), 11, r.height()),
                           QStringLiteral("chevron.up.chevron.down"), 9, T::textMuted());
    }
};

/// The highlight drawn over the browser while a package is dragged over it.
class DropOverlay : public QWidget {
public:
    explicit DropOverlay(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(at(T::accent(), 0.95), 1.1));
        p.drawRect(QRectF(rect()).adjusted(0.55, 0.55, -0.55, -0.55));
        const QFont font = ORYNType::systemFont(11, ORYNFontWeight::semibold);
        const QString text = QStringLiteral("Drop .orynproj to open");
        const QFontMetricsF fm(font);
        const double w = 8 + 13 + 4 + fm.horizontalAdvance(text) + 8;
        const double h = fm.height() + 8;
        const QRectF badge(width() - 12 - w, 12, w, h);
        p.setPen(QPen(T::stroke(), 1));
        p.setBrush(at(T::panel(), 0.95));
        p.drawRoundedRect(badge, h / 2, h / 2);
        OrynSymbols::paint(p, QRectF(badge.left() + 8, badge.top(), 13, h), QStringLiteral("square.and.arrow.down"), 11,
                           T::textPrimary());
        p.setFont(font);
        p.setPen(T::textPrimary());
        p.drawText(badge.adjusted(8 + 13 + 4, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
};

QWidget* centredState(const QString& symbol, double symbolSize, const QString& title, double titleSize,
                      const QString& subtitle, QWidget* parent, QWidget* extra = nullptr)
{
    auto* page = new QWidget(parent);
    auto* col = vstack(page, symbolSize > 30 ? 12 : 8);
    col->addStretch(1);
    col->addWidget(new SymbolView(symbol, symbolSize, T::textMuted(), page), 0, Qt::AlignHCenter);
    col->addWidget(launchLabel(title, titleSize, ORYNFontWeight::semibold, T::textPrimary(), page), 0,
                   Qt::AlignHCenter);
    auto* sub = launchLabel(subtitle, 11, ORYNFontWeight::regular, T::textMuted(), page);
    sub->setAlignment(Qt::AlignCenter);
    sub->setMaximumWidth(430);
    col->addWidget(sub, 0, Qt::AlignHCenter);
    if (extra)
        col->addWidget(extra, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return page;
}

} // namespace

ProjectBrowserView::ProjectBrowserView(Callbacks callbacks, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_scheduler(scheduler)
    , m_thumbnails(new ProjectThumbnailLoader(this))
{
    setObjectName(QStringLiteral("projectBrowser"));
    auto* row = hstack(this, 0);
    row->addWidget(buildSidebar());
    row->addWidget(hairline(this, Qt::Vertical));
    auto* main = new QWidget(this);
    auto* col = vstack(main, 0);
    col->addWidget(buildToolbar());
    col->addWidget(hairline(main));
    col->addWidget(buildTemplates());
    col->addWidget(buildContent(), 1);
    col->addWidget(buildErrorBar());
    row->addWidget(main, 1);
    m_dropOverlay = new DropOverlay(this);
    m_dropOverlay->hide();
    // The grid follows the width its scroll view really has, once the layout gave it one.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_thumbnails, &ProjectThumbnailLoader::loaded, this, [this](const QString& path, const QImage& image) {
        // A card shows its thumbnail file, or without one a frame of the project.
        for (ProjectCardView* c : std::as_const(m_cards))
            if (c->project().thumbnailPath ? *c->project().thumbnailPath == path : c->project().filePath == path)
                c->setThumbnail(image);
    });
    rebuild();
}

ProjectBrowserView::~ProjectBrowserView()
{
    // The loader's pool finishes before the cards it reports to go.
    delete m_thumbnails;
    m_thumbnails = nullptr;
}

QWidget* ProjectBrowserView::buildSidebar()
{
    auto* sidebar = new Surface(SurfaceStyle{at(T::panel(), 0.6)}, this);
    sidebar->setFixedWidth(164);
    // The sidebar reads from the top: the word-mark, the sections, the location.
    auto* outer = vstack(sidebar, 0);
    auto* header = hstack(nullptr, 8, QMargins(12, 12, 12, 0));
    header->addWidget(new SymbolView(QStringLiteral("film.stack"), 15, T::textPrimary(), sidebar));
    header->addWidget(launchLabel(QStringLiteral("ORYN"), 14, ORYNFontWeight::semibold, T::textPrimary(), sidebar));
    header->addStretch(1);
    outer->addLayout(header);
    outer->addSpacing(4);
    auto* sections = vstack(nullptr, 4, QMargins(4, 0, 4, 0));
    for (ProjectBrowserFilter filter : allProjectBrowserFilters()) {
        auto* button = new SectionButton(filter, sidebar);
        connect(button, &QAbstractButton::clicked, this, [this, filter] { setSelectedFilter(filter); });
        sections->addWidget(button);
        m_sectionButtons.append(button);
    }
    outer->addLayout(sections);
    outer->addSpacing(4);
    auto* location = new Surface(SurfaceStyle{at(T::panel(), 0.78), 12}, sidebar);
    auto* locationCol = vstack(location, 4, QMargins(8, 8, 8, 8));
    locationCol->addWidget(launchLabel(QStringLiteral("LOCAL"), 9, ORYNFontWeight::semibold, T::textMuted(), location));
    locationCol->addWidget(
        launchLabel(QStringLiteral("This Computer"), 10, ORYNFontWeight::regular, T::textMuted(), location));
    auto* locationRow = hstack(nullptr, 0, QMargins(8, 0, 8, 8));
    locationRow->addWidget(location);
    outer->addLayout(locationRow);
    outer->addStretch(1);
    return sidebar;
}

QWidget* ProjectBrowserView::buildToolbar()
{
    class Toolbar : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            QLinearGradient g(0, 0, 0, height());
            g.setColorAt(0, at(T::toolbar(), 0.98));
            g.setColorAt(1, at(T::panel(), 0.9));
            p.fillRect(rect(), g);
        }
    };
    auto* bar = new Toolbar(this);
    auto* row = hstack(bar, 4, QMargins(12, 4, 12, 4));
    m_title = launchLabel(QString(), 14, ORYNFontWeight::semibold, ZODColor::textPrimary(), bar);
    row->addWidget(m_title);
    row->addStretch(1);
    struct ButtonDef {
        const char* text;
        const char* symbol;
        bool primary;
        const char* tooltip;
        const char* accessible;
        std::function<void()> run;
    };
    const ButtonDef defs[] = {
        {"New", "plus", true, "New Project", "New Project", [this] { showNewProjectSheet(); }},
        {"Open", "play.fill", false, "Open Selected Project", "Open Selected Project",
         m_callbacks.onOpenSelectedProject},
        {"Open File", "folder", false, "Open File", "Open File", m_callbacks.onOpenExternalProject},
        {"Import", "square.and.arrow.down", false, "Import Project", "Import Project", m_callbacks.onImportProject},
        {"Refresh", "arrow.clockwise", false, "Refresh", "Refresh Projects", m_callbacks.onRefresh},
    };
    auto* actions = hstack(nullptr, 8);
    for (const ButtonDef& def : defs) {
        auto* button =
            new BrowserActionButton(QString::fromLatin1(def.text), QString::fromLatin1(def.symbol), def.primary, bar);
        button->setToolTip(QString::fromLatin1(def.tooltip));
        button->setAccessibleName(QString::fromLatin1(def.accessible));
        const auto run = def.run;
        connect(button, &QAbstractButton::clicked, this, [run] {
            if (run)
                run();
        });
        actions->addWidget(button);
        m_toolbarButtons.append(button);
    }
    row->addLayout(actions);
    row->addSpacing(8);

    auto* search = new Surface(SurfaceStyle{T::searchField(), 8, T::stroke(), 1}, bar);
    auto* searchRow = hstack(search, 4, QMargins(4, 4, 4, 4));
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 11, T::textMuted(), search));
    m_search = new QLineEdit(search);
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setAccessibleName(QStringLiteral("Search Projects"));
    m_search->setFixedWidth(100);
    m_search->setFrame(false);
    m_search->setFont(ORYNType::systemFont(11));
    PanelKit::styleBareLineEdit(m_search, T::textPrimary());
    searchRow->addWidget(m_search);
    class ClearButton : public QAbstractButton {
    public:
        using QAbstractButton::QAbstractButton;
        QSize sizeHint() const override { return {14, 14}; }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            OrynSymbols::paint(p, QRectF(rect()), QStringLiteral("xmark.circle.fill"), 11, T::textMuted());
        }
    };
    auto* clearButton = new ClearButton(search);
    clearButton->setAccessibleName(QStringLiteral("Clear Search"));
    clearButton->setCursor(Qt::PointingHandCursor);
    connect(clearButton, &QAbstractButton::clicked, this, [this] { setSearchText(QString()); });
    searchRow->addWidget(clearButton);
    m_clearSearch = clearButton;
    connect(m_search, &QLineEdit::textEdited, this, &ProjectBrowserView::setSearchText);
    row->addWidget(search);

    auto* sort = new SortButton(bar);
    connect(sort, &QAbstractButton::clicked, this, [this, sort] {
        QMenu menu(sort);
        for (ProjectSortOrder order : allProjectSortOrders()) {
            QAction* action = menu.addAction(rawValue(order));
            action->setCheckable(true);
            action->setChecked(order == m_model.sortOrder);
            connect(action, &QAction::triggered, this, [this, order] { setSortOrder(order); });
        }
        menu.exec(sort->mapToGlobal(QPoint(0, sort->height())));
    });
    m_sortButton = sort;
    row->addWidget(sort);
    return bar;
}

QWidget* ProjectBrowserView::buildContent()
{
    m_content = new QStackedWidget(this);
    const auto scrollFor = [this](QWidget* inner) {
        auto* scroll = new QScrollArea(m_content);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(false);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(inner);
        // By style sheet: the application's sheet would otherwise repaint the viewport
        // in the window colour.
        scroll->viewport()->setObjectName(QStringLiteral("browserViewport"));
        inner->setObjectName(QStringLiteral("browserGrid"));
        inner->setAttribute(Qt::WA_StyledBackground);
        PanelKit::setSheet(scroll,
                           PanelKit::lookSheet({QStringLiteral("#browserViewport"), QStringLiteral("#browserGrid")},
                                               {.normal = {.fill = T::canvas()}}));
        return scroll;
    };
    // Loading: six placeholders.
    m_skeletonGrid = new QWidget;
    for (int i = 0; i < 6; ++i)
        new ProjectCardSkeleton(m_skeletonGrid);
    m_content->addWidget(scrollFor(m_skeletonGrid));

    // Empty.
    auto* emptyButtons = new QWidget;
    auto* emptyRow = hstack(emptyButtons, 8);
    const std::pair<const char*, std::function<void()>> emptyActions[] = {
        {"New", [this] { showNewProjectSheet(); }},
        {"Open File", m_callbacks.onOpenExternalProject},
        {"Import", m_callbacks.onImportProject},
    };
    const char* emptySymbols[] = {"plus", "folder", "square.and.arrow.down"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new BrowserActionButton(QString::fromLatin1(emptyActions[i].first),
                                          QString::fromLatin1(emptySymbols[i]), i == 0, emptyButtons);
        b->setObjectName(QStringLiteral("empty") + QString::fromLatin1(emptyActions[i].first).remove(u' '));
        const auto run = emptyActions[i].second;
        connect(b, &QAbstractButton::clicked, this, [run] {
            if (run)
                run();
        });
        emptyRow->addWidget(b);
    }
    m_content->addWidget(
        centredState(QStringLiteral("rectangle.stack.badge.plus"), 34, QStringLiteral("No projects yet"), 16,
                     QStringLiteral("Create, open, or import to start editing."), m_content, emptyButtons));
    // No matches.
    m_content->addWidget(centredState(QStringLiteral("line.3.horizontal.decrease.circle"), 28,
                                      QStringLiteral("No matches"), 13, QStringLiteral("Try another filter or search."),
                                      m_content));
    // List: chips, divider, grid.
    auto* list = new QWidget(m_content);
    auto* listCol = vstack(list, 0);
    auto* chipRow = new Surface(SurfaceStyle{T::panel()}, list);
    auto* chips = hstack(chipRow, 8, QMargins(12, 8, 12, 8));
    for (const QString& chip : ProjectBrowserModel::tagFilters()) {
        auto* c = new ChipButton(chip, chipRow);
        connect(c, &QAbstractButton::clicked, this, [this, chip] { setTagFilter(chip); });
        chips->addWidget(c);
        m_chips.append(c);
    }
    chips->addStretch(1);
    listCol->addWidget(chipRow);
    listCol->addWidget(hairline(list, Qt::Horizontal, 0.4));
    m_grid = new QWidget;
    m_scroll = scrollFor(m_grid);
    listCol->addWidget(m_scroll, 1);
    m_content->addWidget(list);
    return m_content;
}

QWidget* ProjectBrowserView::buildErrorBar()
{
    m_errorBar = new QWidget(this);
    auto* col = vstack(m_errorBar, 0);
    col->addWidget(hairline(m_errorBar));
    auto* body = new Surface(SurfaceStyle{T::panel()}, m_errorBar);
    auto* row = hstack(body, 8, QMargins(16, 8, 16, 8));
    row->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 12, ZODColor::orange(), body));
    m_errorText = launchLabel(QString(), 12, ORYNFontWeight::medium, T::textSecondary(), body);
    row->addWidget(m_errorText, 1);
    col->addWidget(body);
    m_errorBar->hide();
    return m_errorBar;
}

void ProjectBrowserView::setInputs(const QList<ProjectCatalogItem>& projects,
                                   const std::optional<QUuid>& selectedProjectID,
                                   const std::optional<QString>& errorMessage, const QUrl& defaultProjectLocation)
{
    m_projects = projects;
    m_selected = selectedProjectID;
    m_error = errorMessage;
    m_defaultLocation = defaultProjectLocation;
    rebuild();
}

void ProjectBrowserView::setSelectedFilter(ProjectBrowserFilter filter)
{
    m_model.selectedFilter = filter;
    rebuild();
}

void ProjectBrowserView::setSearchText(const QString& text)
{
    m_model.searchText = text;
    if (m_search->text() != text)
        m_search->setText(text);
    rebuild();
}

void ProjectBrowserView::setSortOrder(ProjectSortOrder order)
{
    m_model.sortOrder = order;
    rebuild();
}

void ProjectBrowserView::setTagFilter(const QString& chip)
{
    m_model.tagFilter = chip;
    rebuild();
}

ProjectBrowserView::ContentState ProjectBrowserView::contentState() const
{
    if (m_projects.isEmpty())
        return m_isInitialLoad ? ContentState::loading : ContentState::empty;
    return m_model.filteredProjects(m_projects).isEmpty() ? ContentState::noMatches : ContentState::list;
}

QList<ProjectCardView*> ProjectBrowserView::cards() const
{
    return m_cards;
}

ProjectCardView* ProjectBrowserView::card(const QUuid& id) const
{
    for (ProjectCardView* c : m_cards)
        if (c->project().id == id)
            return c;
    return nullptr;
}

BrowserActionButton* ProjectBrowserView::toolbarButton(const QString& text) const
{
    for (BrowserActionButton* b : m_toolbarButtons)
        if (b->text() == text)
            return b;
    return nullptr;
}

QWidget* ProjectBrowserView::sectionButton(ProjectBrowserFilter filter) const
{
    return m_sectionButtons.value(static_cast<int>(allProjectBrowserFilters().indexOf(filter)));
}

bool ProjectBrowserView::errorBarVisible() const
{
    return !m_errorBar->isHidden();
}

void ProjectBrowserView::setDropTargeted(bool targeted)
{
    m_dropTargeted = targeted;
    m_dropOverlay->setGeometry(rect());
    m_dropOverlay->setVisible(targeted);
    m_dropOverlay->raise();
}

void ProjectBrowserView::syncSidebar()
{
    for (QWidget* w : std::as_const(m_sectionButtons)) {
        auto* b = static_cast<SectionButton*>(w);
        b->selected = b->filter == m_model.selectedFilter;
        b->count = ProjectBrowserModel::count(m_projects, b->filter);
        b->update();
    }
}

void ProjectBrowserView::syncToolbar()
{
    m_title->setText(rawValue(m_model.selectedFilter));
    if (BrowserActionButton* open = toolbarButton(QStringLiteral("Open")))
        open->setEnabled(m_selected.has_value());
    m_clearSearch->setVisible(!m_model.searchText.isEmpty());
    auto* sort = static_cast<QAbstractButton*>(m_sortButton);
    sort->setText(rawValue(m_model.sortOrder));
    sort->setToolTip(QStringLiteral("Sort projects by ") + rawValue(m_model.sortOrder));
    sort->updateGeometry();
    sort->update();
}

void ProjectBrowserView::syncChips()
{
    for (QWidget* w : std::as_const(m_chips)) {
        auto* c = static_cast<ChipButton*>(w);
        c->selected = c->text() == m_model.tagFilter;
        c->update();
    }
}

void ProjectBrowserView::rebuild()
{
    syncSidebar();
    syncToolbar();
    syncChips();
    const bool showError = m_error && !m_error->isEmpty();
    m_errorText->setText(m_error.value_or(QString()));
    m_errorBar->setVisible(showError);

    const ContentState state = contentState();
    m_content->setCurrentIndex(static_cast<int>(state));
    if (state == ContentState::loading && !m_loadTimerStarted) {
        m_loadTimerStarted = true;
        scheduleFor(m_scheduler, kInitialLoadMs, this, [this] {
            m_isInitialLoad = false;
            rebuild();
        });
    }
    // Cards: one per listed project, kept when the project is unchanged.
    const QList<ProjectCatalogItem> listed =
        state == ContentState::list ? m_model.filteredProjects(m_projects) : QList<ProjectCatalogItem>{};
    QList<ProjectCardView*> next;
    for (const ProjectCatalogItem& project : listed) {
        ProjectCardView* reuse = nullptr;
        for (ProjectCardView* c : std::as_const(m_cards))
            if (c->project() == project) {
                reuse = c;
                break;
            }
        if (reuse) {
            m_cards.removeOne(reuse);
            reuse->setSelected(m_selected == project.id);
            next.append(reuse);
            continue;
        }
        const QUuid id = project.id;
        ProjectCardView::Callbacks cb;
        cb.onSelect = [this, id] {
            m_selected = id;
            for (ProjectCardView* c : std::as_const(m_cards))
                c->setSelected(c->project().id == id);
            if (BrowserActionButton* open = toolbarButton(QStringLiteral("Open")))
                open->setEnabled(true);
            if (m_callbacks.onSelectProject)
                m_callbacks.onSelectProject(id);
        };
        const auto bind = [id](const std::function<void(const QUuid&)>& f) {
            return std::function<void()>([f, id] {
                if (f)
                    f(id);
            });
        };
        cb.onOpen = bind(m_callbacks.onOpenProject);
        cb.onToggleFavorite = bind(m_callbacks.onToggleFavorite);
        cb.onDuplicate = bind(m_callbacks.onDuplicateProject);
        cb.onReveal = bind(m_callbacks.onRevealProject);
        cb.onArchive = bind(m_callbacks.onArchiveProject);
        cb.onDelete = bind(m_callbacks.onDeleteProject);
        cb.onRename = [this, project] { showRenameSheet(project); };
        auto* card = new ProjectCardView(project, m_selected == project.id, cb, m_scheduler, m_grid);
        if (const QString thumb = project.thumbnailPath.value_or(QString()); !thumb.isEmpty())
            m_thumbnails->request(thumb, thumbnailRequestSize());
        else if (!project.thumbnailPath && !project.filePath.isEmpty())
            m_thumbnails->requestProjectFrame(project.filePath, project.updatedAtISO8601, thumbnailRequestSize());
        card->show();
        next.append(card);
    }
    // A card may be the one whose click led here: it goes on the next turn.
    for (ProjectCardView* gone : std::as_const(m_cards)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cards = next;
    layoutGrid();
}

QSize ProjectBrowserView::thumbnailRequestSize() const
{
    return QSize(kMaxCard, 90) * devicePixelRatio();
}

void ProjectBrowserView::layoutGrid()
{
    const auto place = [](QWidget* grid, const QList<QWidget*>& items, int available,
                          const std::function<int(QWidget*)>& heightOf) {
        const int usable = std::max(kMinCard, available - 2 * kGap);
        const int columns = std::max(1, (usable + kGap) / (kMinCard + kGap));
        const int width = std::min(kMaxCard, (usable - (columns - 1) * kGap) / columns);
        const int rowWidth = columns * width + (columns - 1) * kGap;
        const int left = std::max(kGap, (available - rowWidth) / 2);
        int y = kGap;
        for (qsizetype i = 0; i < items.size(); i += columns) {
            int rowHeight = 0;
            for (qsizetype j = i; j < std::min(items.size(), i + columns); ++j)
                rowHeight = std::max(rowHeight, heightOf(items[j]));
            for (qsizetype j = i; j < std::min(items.size(), i + columns); ++j)
                items[j]->setGeometry(left + int(j - i) * (width + kGap), y, width, rowHeight);
            y += rowHeight + kGap;
        }
        grid->resize(available, y);
    };
    // Before the first layout pass the viewport has no real width yet; the window's gives a
    // close first guess.
    const int viewport = m_scroll->viewport()->width();
    const int available = viewport > kMinCard ? viewport : std::max(kMinCard + 2 * kGap, width() - 165);
    QList<QWidget*> cards(m_cards.cbegin(), m_cards.cend());
    place(m_grid, cards, available,
          [](QWidget* w) { return ProjectCardView::cardHeight(static_cast<ProjectCardView*>(w)->project()); });
    const QList<QWidget*> skeletons = m_skeletonGrid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    place(m_skeletonGrid, skeletons, available, [](QWidget* w) { return w->width() * 9 / 16 + 58; });
}

bool ProjectBrowserView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_scroll->viewport())
        layoutGrid();
    return QWidget::eventFilter(watched, event);
}

void ProjectBrowserView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_dropOverlay->setGeometry(rect());
    layoutGrid();
}

void ProjectBrowserView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
    g.setColorAt(0, T::canvas());
    g.setColorAt(1, T::canvasElevated());
    p.fillRect(rect(), g);
}

NewProjectSheet* ProjectBrowserView::newProjectSheet() const
{
    return m_newSheet.data();
}

RenameProjectSheet* ProjectBrowserView::renameSheet() const
{
    return m_renameSheet.data();
}

QWidget* ProjectBrowserView::buildTemplates()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("quickStart"));
    auto* col = vstack(box, 8, QMargins(16, 12, 16, 12));
    QFont caption = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    auto* title = new QLabel(QStringLiteral("QUICK START"), box);
    title->setTextFormat(Qt::PlainText);
    title->setFont(caption);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, ZODColor::ink5());
    title->setPalette(palette);
    col->addWidget(title);
    m_templates = new ProjectTemplatesRow([this](ProjectTemplate kind) { startFromTemplate(kind); }, box);
    col->addWidget(m_templates);
    return box;
}

void ProjectBrowserView::startFromTemplate(ProjectTemplate kind)
{
    if (m_callbacks.onApplyTemplate)
        m_callbacks.onApplyTemplate(kind);
    showNewProjectSheet();
    // The card's shape and rate start the form; the user may still change them.
    if (m_newSheet)
        m_newSheet->prefill(ProjectTemplates::card(kind));
}

void ProjectBrowserView::showNewProjectSheet()
{
    if (m_newSheet)
        return;
    auto* sheet = new NewProjectSheet(
        m_defaultLocation,
        [this](const ProjectCreationSettings& settings) {
            if (m_newSheet)
                m_newSheet->close();
            if (m_callbacks.onCreateProject)
                m_callbacks.onCreateProject(settings);
        },
        [this] {
            if (m_newSheet)
                m_newSheet->close();
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_newSheet = sheet;
    sheet->open();
}

void ProjectBrowserView::showRenameSheet(const ProjectCatalogItem& project)
{
    if (m_renameSheet)
        m_renameSheet->close();
    const QUuid id = project.id;
    auto* sheet = new RenameProjectSheet(
        project,
        [this, id](const QString& name) {
            if (m_callbacks.onRenameProject)
                m_callbacks.onRenameProject(id, name);
            if (m_renameSheet)
                m_renameSheet->close();
        },
        [this] {
            if (m_renameSheet)
                m_renameSheet->close();
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_renameSheet = sheet;
    sheet->open();
}

} // namespace oryn
