/*
 * Shows the scenes of a timeline as a searchable, sortable and filterable list, and runs scene
 * detection for it. Widgets write user choices to the scene store; its changed signal leads to
 * sync, which copies the store's state back into the widgets, so the store holds search, sort,
 * filters and selection. Detection can take two steps: if the perception graph is missing or out
 * of date, detect starts an analysis and waits, and scenesMeasured continues once
 * perceptionChanged arrives and the analysis has ended. The constructor must build the widgets
 * before its first sync.
 */
#include "Views/Panels/Organization/SceneOrganizer/ORYNSceneOrganizer.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/SceneOrganizerStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/KitHelpers.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Organization/SceneOrganizer/SceneListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Returns the pill and hands its number label back through value, which must not be null. The
// number starts empty for sync to fill, while the caption under it stays fixed. The label's object
// name joins "stat" and the caption, as in "statScenes".
QWidget* statPill(const QString& label, const QColor& colour, QLabel** value, QWidget* parent)
{
    auto* pill = new QWidget(parent);
    pill->setObjectName(QStringLiteral("statPill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(pill, ZODColor::withOpacity(colour, 0.1), 8);
    QVBoxLayout* column = Kit::column(pill, QMargins(2, 4, 2, 4), 1);
    *value = Kit::label(QString(), 10, ORYNFontWeight::bold, colour, false, pill);
    (*value)->setObjectName(QStringLiteral("stat") + label);
    (*value)->setAlignment(Qt::AlignCenter);
    column->addWidget(*value);
    QLabel* name = Kit::label(label, 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, pill);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    return pill;
}

} // namespace

ORYNSceneOrganizer::ORYNSceneOrganizer(EditorStore& editorStore, std::unique_ptr<SceneOrganizerStore> store,
                                       QWidget* parent)
    : QWidget(parent)
    , m_editorStore(editorStore)
    , m_store(std::move(store))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("sceneOrganizer"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 540));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildStatPills(column);
    column->addWidget(Kit::divider(this));

    buildFilters(column);
    column->addWidget(Kit::divider(this));

    // sync picks the page by number, 0 for the empty text and 1 for the list, so buildEmptyState
    // has to run before buildSceneList.
    m_content = new QStackedWidget(this);
    buildEmptyState();
    buildSceneList();
    column->addWidget(m_content, 1);

    m_sync->observe(m_store.get(), &SceneOrganizerStore::changed);
    // Connected straight to scenesMeasured rather than through the coalescer, because this signal
    // continues a waiting detection and is not a mere redraw.
    connect(&m_editorStore.analysis(), &AnalysisResults::perceptionChanged, this, &ORYNSceneOrganizer::scenesMeasured);
    sync();
}

void ORYNSceneOrganizer::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("film.stack"), ZODColor::orange(), QStringLiteral("Scene Organizer"), &row));
    auto* spinner = Kit::progressLine(24, this);
    // An empty range gives an endless busy bar; sync shows it for as long as isBusy holds.
    spinner->setRange(0, 0);
    m_spinner = spinner;
    row->addWidget(m_spinner);
    m_detect = Kit::borderedButton(QStringLiteral("Detect"), this);
    m_detect->setObjectName(QStringLiteral("sceneDetect"));
    m_detect->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("sparkles"), 9, ZODColor::textPrimary(), 2.0)));
    connect(m_detect, &QPushButton::clicked, this, &ORYNSceneOrganizer::detect);
    row->addWidget(m_detect);
    QPushButton* add = Kit::prominentButton(QString(), this, Kit::ButtonSize::mini);
    add->setObjectName(QStringLiteral("sceneAdd"));
    add->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("plus"), 9, Qt::white, 2.0)));
    add->setToolTip(QStringLiteral("Add Scene"));
    connect(add, &QPushButton::clicked, this, [this] { m_store->addScene(); });
    row->addWidget(add);
}

void ORYNSceneOrganizer::buildStatPills(QVBoxLayout* column)
{
    QHBoxLayout* stats = nullptr;
    QWidget* statsBar = Kit::bar(this, QMargins(12, 8, 12, 8), 6, &stats);
    // The order here fixes the meaning of m_pillValues: sync writes the scene count to 0,
    // approvals to 1, duration to 2 and clips to 3. Reordering the pills means changing sync as
    // well.
    const std::pair<QString, QColor> pills[] = {{QStringLiteral("Scenes"), Kit::systemBlue()},
                                                {QStringLiteral("Approved"), Kit::systemGreen()},
                                                {QStringLiteral("Duration"), Kit::systemOrange()},
                                                {QStringLiteral("Clips"), QColor(175, 82, 222)}};
    for (int i = 0; i < 4; ++i)
        stats->addWidget(statPill(pills[i].first, pills[i].second, &m_pillValues[i], statsBar), 1);
    column->addWidget(statsBar);
}

void ORYNSceneOrganizer::buildFilters(QVBoxLayout* column)
{
    auto* filters = new QWidget(this);
    Kit::fill(filters, ZODColor::bgPanel());
    QVBoxLayout* filterColumn = Kit::column(filters, {}, 0);
    QHBoxLayout* search = nullptr;
    QWidget* searchRow = Kit::bar(filters, QMargins(12, 4, 12, 4), 4, &search);
    search->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), searchRow));
    m_search = new QLineEdit(searchRow);
    m_search->setObjectName(QStringLiteral("sceneSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search…"));
    m_search->setFrame(false);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { m_store->setSearchText(text); });
    search->addWidget(m_search, 1);
    QStringList orders;
    // Titles are added in allCases order, so a combo index maps straight back to its field, both
    // in the handler below and in sync. The generic rule capitalizes the first letter and lowers
    // the rest, which would turn a raw value like "sceneNumber" into "Scenenumber", hence the
    // separate title.
    for (const SceneSortField field : allCases<SceneSortField>()) {
        const QString raw = rawValue(field);
        orders << (field == SceneSortField::sceneNumber ? QStringLiteral("Scene Number")
                                                        : raw.left(1).toUpper() + raw.mid(1).toLower());
    }
    m_sort = Kit::picker(orders, 9, searchRow);
    m_sort->setObjectName(QStringLiteral("sceneSort"));
    m_sort->setToolTip(QStringLiteral("Sort"));
    m_sort->setFixedWidth(120);
    connect(m_sort, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Qt reports index -1 when nothing is selected, and that must not be used to index the
        // list of fields.
        if (index >= 0)
            m_store->setSortBy(allCases<SceneSortField>()[index]);
    });
    search->addWidget(m_sort);
    m_flagged = new QCheckBox(QStringLiteral("Flagged"), searchRow);
    m_flagged->setObjectName(QStringLiteral("sceneFlagged"));
    connect(m_flagged, &QCheckBox::toggled, this, [this](bool on) { m_store->setShowOnlyFlagged(on); });
    search->addWidget(m_flagged);
    filterColumn->addWidget(searchRow);
    auto* chipBox = new QWidget;
    // Left empty here, since sync creates the chips. The scroll area around it has both scroll
    // bars off and a fixed height of 30, so many categories do not make the panel taller.
    m_chips = Kit::row(chipBox, QMargins(12, 4, 12, 4), 4);
    QScrollArea* chipScroll = Kit::scrollArea(chipBox, filters);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFixedHeight(30);
    filterColumn->addWidget(chipScroll);
    column->addWidget(filters);
}

void ORYNSceneOrganizer::buildEmptyState()
{
    auto* empty = new QWidget(m_content);
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(12, 40, 12, 40), 12);
    emptyColumn->addWidget(
        new SymbolView(QStringLiteral("film.stack"), 36, ZODColor::withOpacity(ZODColor::orange(), 0.2), empty), 0,
        Qt::AlignHCenter);
    // The text is set by sync, because it depends on whether scenes exist and whether detection
    // has run.
    m_emptyText = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    m_emptyText->setObjectName(QStringLiteral("sceneEmpty"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
}

void ORYNSceneOrganizer::buildSceneList()
{
    m_list = new QListView(m_content);
    m_list->setObjectName(QStringLiteral("sceneList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row and reuse its size, so the delegate must give each row the
    // same height.
    m_list->setUniformItemSizes(true);
    // The view's own selection is off. A click sends the scene's id to the store, and sync passes
    // the selected id to the model, so the highlight follows the store.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    Kit::styleLook(m_list, {.normal = {.fill = Kit::SheetColour::transparent()}});
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_model = new SceneListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SceneRowDelegate(m_list));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (const Scene* scene = m_model->sceneAt(index.row()))
            m_store->setSelectedSceneId(scene->id);
    });
    connect(m_list, &QListView::customContextMenuRequested, this, &ORYNSceneOrganizer::showMenu);
    m_content->addWidget(m_list);
}

ORYNSceneOrganizer::~ORYNSceneOrganizer() = default;

// Starts detection at once when the graph is current, or first has the timeline measured. A call
// while either step is running is ignored.
void ORYNSceneOrganizer::detect()
{
    if (isBusy())
        return;
    m_detected = true;
    // The cards must describe the timeline as it is now: a graph built before the
    // last edit (or none at all, as after an import onto an empty timeline) is
    // measured again first, when the session can; otherwise only runs of 30 s of
    // storyline would make cards and a cut inside a clip would go unseen.
    AnalysisResults& analysis = m_editorStore.analysis();
    const std::optional<qint64> builtAt = analysis.perceptionGraphMutationCount();
    // A graph built at mutation count 7 is stale when the editor stands at 9, and current when it
    // still stands at 7. A graph without a recorded count is taken as current.
    const bool stale = !analysis.perceptionGraph() || (builtAt && *builtAt < m_editorStore.mutationCount());
    const std::optional<Timeline> timeline = m_editorStore.currentTimeline();
    if (!analysis.isAnalyzing() && stale && timeline && m_editorStore.project())
        analysis.analyzeProject(m_editorStore.project()->id, *timeline, m_editorStore.mediaAssetDict(),
                                analysis.transcriptWords(), m_editorStore.mutationCount());
    // Also true when an analysis was already running before this call; then none is started and
    // the panel waits for that one. If no analysis is running at this point, detection goes ahead
    // with whatever graph there is, even none.
    if (analysis.isAnalyzing()) {
        m_waitingForScenes = true;
        // The waiting flag belongs to the panel and the store knows nothing of it, so the spinner
        // and button are updated here.
        sync();
        return;
    }
    m_store->autoDetectScenes(analysis.perceptionGraph(), timeline);
}

// Covers both steps, the wait for an analysis and the store's own detection, so the button stays
// off from one to the other.
bool ORYNSceneOrganizer::isBusy() const
{
    return m_waitingForScenes || m_store->isDetecting();
}

void ORYNSceneOrganizer::scenesMeasured()
{
    // The signal can also come when detect is not waiting, or while the analysis is still going;
    // both cases are passed over.
    if (!m_waitingForScenes || m_editorStore.analysis().isAnalyzing())
        return;
    // Cleared before detection starts, so that from here on isBusy depends on the store alone and
    // a later signal does not start detection again. The timeline is read afresh, which takes in
    // edits made during the wait.
    m_waitingForScenes = false;
    m_store->autoDetectScenes(m_editorStore.analysis().perceptionGraph(), m_editorStore.currentTimeline());
}

QString ORYNSceneOrganizer::emptyText() const
{
    // Scenes exist but the page is empty, so the filters must have hidden them; this is checked
    // ahead of the detection messages.
    if (!m_store->scenes().isEmpty())
        return QStringLiteral("No scenes match the current filter.");
    // After a run the answer is what it found, not the prompt to run it again.
    return m_detected && !isBusy() ? QStringLiteral("Detection found no scenes on this timeline.")
                                   : QStringLiteral("No scenes detected.\nClick Detect to analyze your timeline.");
}

void ORYNSceneOrganizer::showMenu(const QPoint& at)
{
    // A click below the last row gives an invalid index whose row is -1, and the null check relies
    // on sceneAt returning null for it.
    const Scene* scene = m_model->sceneAt(m_list->indexAt(at).row());
    if (!scene)
        return;
    // Copied because exec below keeps processing events, and a sync in that time can replace the
    // model's scenes and leave the pointer dangling.
    const QString id = scene->id;
    QMenu menu(this);
    menu.addAction(scene->isFlagged ? QStringLiteral("Unflag") : QStringLiteral("Flag"), this,
                   [this, id] { m_store->toggleFlag(id); });
    menu.addAction(scene->isApproved ? QStringLiteral("Unapprove") : QStringLiteral("Approve"), this,
                   [this, id] { m_store->toggleApprove(id); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Delete Scene"), this, [this, id] { m_store->removeScene(id); });
    // The position is relative to the list's viewport, so it is mapped from there. exec returns
    // once the menu is closed, which lets the menu live on the stack.
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

void ORYNSceneOrganizer::syncNow()
{
    sync();
}

// Copies the store's state into the widgets and can be run again at any time. The pills count the
// store's whole scene list, while the list page shows the filtered scenes.
void ORYNSceneOrganizer::sync()
{
    const bool detecting = isBusy();
    m_spinner->setVisible(detecting);
    m_detect->setEnabled(!detecting);
    const auto count = m_store->scenes().size();
    m_pillValues[0]->setText(QString::number(count));
    // With 2 of 5 scenes approved this reads "2/5".
    m_pillValues[1]->setText(QStringLiteral("%1/%2").arg(m_store->approvedCount()).arg(count));
    m_pillValues[2]->setText(m_store->totalDurationText());
    m_pillValues[3]->setText(QString::number(m_store->clipCount()));
    {
        // Without the blockers, setting these widgets would fire their change handlers and write
        // the same values back to the store in the middle of a redraw.
        const QSignalBlocker blockSearch(m_search);
        const QSignalBlocker blockSort(m_sort);
        const QSignalBlocker blockFlag(m_flagged);
        // setText moves the cursor to the end, so equal text is left alone; otherwise a redraw
        // during typing would disturb an edit in the middle of the word.
        if (m_search->text() != m_store->searchText())
            m_search->setText(m_store->searchText());
        m_sort->setCurrentIndex(int(allCases<SceneSortField>().indexOf(m_store->sortBy())));
        m_flagged->setChecked(m_store->showOnlyFlagged());
    }
    // Chips are rebuilt on each sync, so the chosen look follows the store's filter without
    // tracking the previous chip.
    Kit::clear(m_chips);
    auto addChip = [this](const QString& title, std::optional<SceneCategory> category) {
        // Both sides are optionals, and two empty ones are equal, so "All" is chosen exactly when
        // no category filter is set.
        const bool chosen = m_store->filterCategory() == category;
        const QColor colour = category ? sceneCategoryColour(*category) : ZODColor::accent();
        QPushButton* chip = Kit::chipButton(title, ORYNType::systemFont(8), 8, 4, m_chips->parentWidget());
        chip->setObjectName(QStringLiteral("sceneChip"));
        if (!category)
            Kit::setChipLook(chip, chosen ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                             chosen ? ZODColor::accent() : ZODColor::bgLift());
        else
            Kit::setChipLook(chip, chosen ? colour : ZODColor::textSecondary(),
                             chosen ? ZODColor::withOpacity(colour, 0.3) : ZODColor::bgLift());
        connect(chip, &QPushButton::clicked, this, [this, category] { m_store->setFilterCategory(category); });
        m_chips->addWidget(chip);
    };
    addChip(QStringLiteral("All"), std::nullopt);
    for (const SceneCategory category : allCases<SceneCategory>())
        addChip(sceneCategoryName(category), category);
    m_chips->addStretch(1);

    // Taken once, so that the page choice and the model work from the same filtered list.
    const QList<Scene> shown = m_store->filteredScenes();
    m_emptyText->setText(emptyText());
    m_content->setCurrentIndex(shown.isEmpty() ? 0 : 1);
    m_model->setScenes(shown, m_store->selectedSceneId());
}

} // namespace oryn
