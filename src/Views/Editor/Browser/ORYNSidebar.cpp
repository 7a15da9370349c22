/*
 * Draws a strip of section tabs over a scrolling column with the creator card and the chosen
 * section's groups, and keeps them in step with two bindings, the editor store and the user's
 * projects. Tab clicks and item taps write a binding and then ask for a refresh; store signals go
 * through the same SyncCoalescer. It runs sync(), which compares what it reads with the m_shown
 * fields and then stops, updates the groups in place or calls rebuildContent(). The bindings are
 * not observed here, so code that writes them elsewhere must call refresh().
 */
#include "Views/Editor/Browser/ORYNSidebar.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/SidebarCatalog.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Browser/ORYNSidebarGroup.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

namespace oryn {

namespace {

// The position in allCases order, which is also the left-to-right order of the tabs.
int indexOf(ORYNSidebarSection s)
{
    return int(allCases<ORYNSidebarSection>().indexOf(s));
}

/// The ten section tabs, painted in one widget.
class SectionTabs : public QWidget {
public:
    // The current section comes as a function read at each paint, so the strip keeps no copy that
    // could go stale; it still needs an update() call after a change.
    SectionTabs(ORYNSidebar* sidebar, std::function<ORYNSidebarSection()> current, QWidget* parent)
        : QWidget(parent)
        , m_sidebar(sidebar)
        , m_current(std::move(current))
    {
        setFixedHeight(32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    QRectF tabRect(int i) const
    {
        // Kept as a real number so that rounding does not build up: at 305 pixels each tab is 30.5
        // wide and the last begins at 274.5. The click and tool-tip code divides by the same
        // tenth, so all three must change together.
        const double w = double(width()) / 10.0;
        return QRectF(i * w, 0, w, height());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), ZODColor::bgPanel());
        const QList<ORYNSidebarSection> sections = allCases<ORYNSidebarSection>();
        const ORYNSidebarSection current = m_current();
        for (int i = 0; i < sections.size(); ++i) {
            const QRectF r = tabRect(i);
            const bool selected = sections[i] == current;
            OrynSymbols::paint(p, r.adjusted(0, 8, 0, -8), QString::fromUtf8(iconOf(sections[i])), 12,
                               selected ? ZODColor::accent() : QColor::fromRgbF(0.4f, 0.4f, 0.4f));
            // The underline is inset by 8 pixels or a quarter of the tab, whichever is less, so it
            // keeps at least half the width: a 24-pixel tab gets a 12-pixel line, a 40-pixel tab
            // one of 24.
            if (selected)
                p.fillRect(QRectF(r.left() + std::min(8.0, r.width() / 4), r.bottom() - 2,
                                  r.width() - 2 * std::min(8.0, r.width() / 4), 2),
                           ZODColor::accent());
            if (const std::optional<qint64> badge = m_sidebar->badgeCount(sections[i])) {
                const QString text = QString::number(*badge);
                const QFont f = ORYNType::systemFont(7, ORYNFontWeight::bold);
                const QFontMetricsF fm(f);
                // Never narrower than it is tall, so a one-digit badge still has room for its
                // rounded ends.
                const double bw = std::max(fm.horizontalAdvance(text) + 6, fm.height() + 1);
                const QRectF b(r.right() - bw + 1, 2, bw, fm.height() + 1);
                p.setPen(Qt::NoPen);
                p.setBrush(selected ? ZODColor::accent() : QColor::fromRgbF(0.3f, 0.3f, 0.3f));
                p.drawRoundedRect(b, b.height() / 2, b.height() / 2);
                p.setFont(f);
                p.setPen(ZODColor::textPrimary());
                p.drawText(b, Qt::AlignCenter, text);
            }
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Truncating gives the tab: in a 300-pixel strip, x = 95 gives 95 / 30 = 3.17, so index 3.
        // The upper bound below matters because a release past the right edge still arrives here
        // after a press inside.
        const int i = int(e->position().x() / (double(width()) / 10.0));
        const QList<ORYNSidebarSection> sections = allCases<ORYNSidebarSection>();
        if (e->button() == Qt::LeftButton && i >= 0 && i < sections.size())
            m_sidebar->selectSection(sections[i]);
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(e);
            const int i = int(help->pos().x() / (double(width()) / 10.0));
            const QList<ORYNSidebarSection> sections = allCases<ORYNSidebarSection>();
            if (i >= 0 && i < sections.size())
                QToolTip::showText(help->globalPos(), rawValue(sections[i]), this);
            return true;
        }
        return QWidget::event(e);
    }

private:
    ORYNSidebar* m_sidebar;
    std::function<ORYNSidebarSection()> m_current;
};

} // namespace

ORYNSidebar::ORYNSidebar(Binding<ORYNSidebarSection> section, Binding<QString> browserFilter, EditorStore* store,
                         SidebarCallbacks callbacks, AccountStore* accounts, QWidget* parent)
    : QWidget(parent)
    , m_section(std::move(section))
    , m_filter(std::move(browserFilter))
    , m_store(store)
    , m_callbacks(std::move(callbacks))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ZODColor::bgPanel());
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new SectionTabs(
        this, [this] { return m_section.get(); }, this);
    column->addWidget(m_tabs);
    auto* separator = new QWidget(this);
    separator->setFixedHeight(1);
    separator->setAutoFillBackground(true);
    QPalette sp = separator->palette();
    sp.setColor(QPalette::Window, ZODColor::withOpacity(ZODColor::borderSubtle(), 0.45));
    separator->setPalette(sp);
    column->addWidget(separator);

    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(QStringLiteral("Sidebar"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(true);
    inner->setPalette(pal);
    m_scrollColumn = new QVBoxLayout(inner);
    m_scrollColumn->setContentsMargins(0, 4, 0, 4);
    m_scrollColumn->setSpacing(0);
    // The card comes first and the stretch last; rebuildContent() relies on this order when it
    // inserts the content at index 1.
    m_creator = new ORYNCreatorDashboardSidebarPanel(store, m_callbacks.creatorDestinations, accounts, inner);
    m_scrollColumn->addWidget(m_creator);
    m_scrollColumn->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    // Set up once the tabs, the card and the column exist, because sync() uses all of them.
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    if (m_store) {
        m_sync->observe(m_store.data(), &EditorStore::projectChanged);
        m_sync->observe(&m_store->analysis(), &AnalysisResults::perceptionChanged);
    }
    sync();
}

// A missing store, perception graph or project counts as zero; whether a zero shows a badge is
// left to the catalog.
std::optional<qint64> ORYNSidebar::badgeCount(ORYNSidebarSection section) const
{
    qint64 shots = 0;
    if (m_store && m_store->analysis().perceptionGraph())
        shots = m_store->analysis().perceptionGraph()->shots.size();
    const qint64 media = m_store && m_store->project() ? m_store->project()->mediaAssets.size() : 0;
    return SidebarCatalog::badgeCount(section, shots, media);
}

QStringList ORYNSidebar::projectNames() const
{
    QStringList names;
    for (const ProjectCatalogItem& item : m_shownProjects)
        names.append(item.name);
    return names;
}

QStringList ORYNSidebar::assetKeywords() const
{
    if (!m_store || !m_store->project())
        return {};
    return SidebarCatalog::assetKeywords(m_store->project()->mediaAssets);
}

void ORYNSidebar::selectSection(ORYNSidebarSection section)
{
    const ORYNSidebarSection before = m_section.get();
    if (section == before)
        return;
    m_section.set(section);
    refresh();
}

void ORYNSidebar::tapItem(const QString& item)
{
    // What is written is the catalog's answer for this section and item, which need not be the
    // item's own text.
    m_filter.set(SidebarCatalog::filterForTap(m_section.get(), item));
    refresh();
}

void ORYNSidebar::refresh()
{
    m_sync->request();
}

void ORYNSidebar::flush()
{
    m_sync->flush();
}

QList<ORYNSidebarGroup*> ORYNSidebar::groups() const
{
    // Direct children only, so widgets nested inside an embedded plan room or analysis panel are
    // not searched.
    return m_content ? m_content->findChildren<ORYNSidebarGroup*>(Qt::FindDirectChildrenOnly)
                     : QList<ORYNSidebarGroup*>();
}

void ORYNSidebar::sync()
{
    // The card and the tabs are refreshed ahead of the early return, since a badge can change, for
    // example with a new shot count, while everything compared below stays the same.
    m_creator->refresh();
    m_tabs->update();
    const ORYNSidebarSection section = m_section.get();
    const QString filter = m_filter.get();
    const QStringList keywords = assetKeywords();
    const QList<ProjectCatalogItem> projects =
        m_callbacks.userProjects ? m_callbacks.userProjects() : QList<ProjectCatalogItem>();
    // Must be compared before the next line overwrites the old list; afterwards the two would
    // always match.
    const bool sameProjects = projects == m_shownProjects;
    m_shownProjects = projects;
    // m_built forces the first pass through: the shown fields start as the libraries section with
    // an empty filter and no projects, which may be just what was read.
    if (m_built && section == m_shownSection && filter == m_shownFilter && keywords == m_shownKeywords && sameProjects)
        return;
    const bool sameContent = m_built && section == m_shownSection && keywords == m_shownKeywords && sameProjects;
    if (m_built && section != m_shownSection)
        m_previousIndex = indexOf(section);
    // Recorded before rebuildContent() runs, because it reads these fields and not the bindings.
    m_shownSection = section;
    m_shownFilter = filter;
    m_shownKeywords = keywords;
    m_built = true;
    if (sameContent) {
        // Only the filter changed: the groups keep their expansion.
        const QString query = SidebarCatalog::groupsFollowFilter(section) ? filter : QString();
        for (ORYNSidebarGroup* g : groups())
            g->setSelection(filter, query);
        return;
    }
    rebuildContent();
}

void ORYNSidebar::rebuildContent()
{
    // The content is identified by the section: a new section builds it afresh, so
    // every group starts expanded again.
    if (m_content) {
        // deleteLater() leaves the old widget alive until control is back in the event loop, so a
        // handler still running inside it is not cut off; hiding it keeps it out of sight and out
        // of the layout meanwhile.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(m_creator->parentWidget());
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ORYNSidebarSection section = m_shownSection;
    const QString query = SidebarCatalog::groupsFollowFilter(section) ? m_shownFilter : QString();
    // Stays empty outside the three sections below, and an empty function leaves the rows without
    // an insert action.
    std::function<void(const QString&)> insert;
    if (section == ORYNSidebarSection::titles)
        insert = m_callbacks.onInsertTitle;
    else if (section == ORYNSidebarSection::generators)
        insert = m_callbacks.onInsertGenerator;
    else if (section == ORYNSidebarSection::transitions)
        insert = m_callbacks.onInsertTransition;
    const bool libraries = section == ORYNSidebarSection::libraries;
    for (const SidebarGroupSpec& g : SidebarCatalog::groups(section, m_shownKeywords, projectNames())) {
        std::function<void(const QString&)> tap = [this](const QString& item) { tapItem(item); };
        // The tapped name's index in the group is used as an index into m_shownProjects, so the
        // group must keep the order of projectNames(). With the names A, B, A, either A gives
        // index 0. Both lists are renewed in the same sync(), which keeps them aligned.
        if (libraries && g.title == QLatin1String(SidebarCatalog::kProjectsGroup)) {
            // A name shared by two projects opens the more recent one.
            tap = [this, items = g.items](const QString& item) {
                const qsizetype at = items.indexOf(item);
                if (m_callbacks.onOpenProject && at >= 0 && at < m_shownProjects.size())
                    m_callbacks.onOpenProject(m_shownProjects[at].id);
            };
        } else if (libraries && g.title == QLatin1String(SidebarCatalog::kCollectionsGroup)
                   && m_callbacks.onSmartCollection) {
            tap = [this](const QString& item) { m_callbacks.onSmartCollection(item); };
        }
        column->addWidget(
            new ORYNSidebarGroup(g.title, g.icon, g.items, m_shownFilter, query, std::move(tap), insert, m_content));
    }
    if (section == ORYNSidebarSection::aiPlanRoom && m_callbacks.makePlanRoom) {
        QWidget* room = m_callbacks.makePlanRoom(m_content);
        room->setObjectName(QStringLiteral("sidebarPlanRoom"));
        // The scroll area resizes its inner widget to fit the view, so this minimum keeps the
        // panel from being squashed and makes the column scroll instead.
        room->setMinimumHeight(460);
        column->addWidget(room);
    }
    if (section == ORYNSidebarSection::analysis && m_callbacks.makeAnalysis) {
        QWidget* controls = m_callbacks.makeAnalysis(m_content);
        controls->setObjectName(QStringLiteral("sidebarAIControls"));
        controls->setMinimumHeight(560);
        column->addWidget(controls);
    }
    // Index 1 lies between the card and the stretch. Old content awaiting deletion is pushed down
    // one place, but being hidden it takes no space.
    m_scrollColumn->insertWidget(1, m_content);
}

} // namespace oryn
