#include "Views/Panels/Transitions/SceneTransition/ORYNSceneTransitionPanel.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Transitions/SceneTransitionStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Views/Components/PanelKit.h"
#include "Views/Panels/Transitions/SceneTransition/TransitionSuggestionRow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

ORYNSceneTransitionPanel::ORYNSceneTransitionPanel(EditorStore& store, JobRegistry& jobs, InsertHandler onInsert,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_transitions(std::make_unique<SceneTransitionStore>(jobs))
    , m_onInsert(std::move(onInsert))
{
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 480));
    buildHeader(column);
    buildOptions(column);
    buildCategoryStrip(column);
    buildProgress(column);
    buildSuggestionList(column);

    m_empty = Kit::emptyState(QStringLiteral("rectangle.2.swap"),
                              QStringLiteral("Analyze your timeline to get AI transition suggestions\n"
                                             "between each detected scene."),
                              this);
    column->addWidget(m_empty, 1);

    connect(m_analyze, &QPushButton::clicked, this, &ORYNSceneTransitionPanel::analyze);
    connect(m_aiSuggest, &QCheckBox::toggled, m_transitions.get(), &SceneTransitionStore::setAiSuggest);
    connect(m_defaultDuration, &QSpinBox::valueChanged, m_transitions.get(),
            &SceneTransitionStore::setDefaultDurationFrames);
    connect(m_applyAll, &QPushButton::clicked, this, [this] {
        if (m_onInsert && !m_transitions->suggestions().isEmpty())
            m_onInsert(m_transitions->suggestions());
    });
    connect(m_transitions.get(), &SceneTransitionStore::changed, this, &ORYNSceneTransitionPanel::refresh);
    connect(&m_store.analysis(), &AnalysisResults::perceptionChanged, this, &ORYNSceneTransitionPanel::scenesChanged);
    refresh();
}

void ORYNSceneTransitionPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("rectangle.2.swap"), ZODColor::accent(),
                                  QStringLiteral("Transitions"), &head));
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze Scenes"), this, Kit::ButtonSize::mini);
    head->addWidget(m_analyze);
    column->addWidget(Kit::divider(this));
}

/// "AI Suggest" and the default duration of a suggested transition.
void ORYNSceneTransitionPanel::buildOptions(QVBoxLayout* column)
{
    QHBoxLayout* options = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 4, 12, 4), 8, &options));
    m_aiSuggest = new QCheckBox(QStringLiteral("AI Suggest"), this);
    m_aiSuggest->setFont(ORYNType::systemFont(10));
    m_aiSuggest->setChecked(m_transitions->aiSuggest());
    options->addWidget(m_aiSuggest);
    options->addStretch(1);
    options->addWidget(
        Kit::label(QStringLiteral("Default dur:"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    m_defaultDuration = new QSpinBox(this);
    m_defaultDuration->setRange(5, 60);
    m_defaultDuration->setSingleStep(5);
    m_defaultDuration->setSuffix(QStringLiteral("f"));
    m_defaultDuration->setFont(ORYNType::systemFont(10));
    m_defaultDuration->setValue(m_transitions->defaultDurationFrames());
    Kit::decorate(m_defaultDuration);
    options->addWidget(m_defaultDuration);
    column->addWidget(Kit::divider(this));
}

void ORYNSceneTransitionPanel::buildCategoryStrip(QVBoxLayout* column)
{
    auto* strip = new QScrollArea(this);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    QHBoxLayout* chips = nullptr;
    QWidget* chipRow = Kit::bar(strip, QMargins(12, 4, 12, 4), 8, &chips);
    for (const QString& category : m_transitions->categories()) {
        QPushButton* chip = Kit::chipButton(category, ORYNType::systemFont(9, ORYNFontWeight::medium), 8, 4, chipRow);
        chip->setFocusPolicy(Qt::NoFocus);
        connect(chip, &QPushButton::clicked, this, [this, category] { m_transitions->setFilterCategory(category); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    strip->setWidget(chipRow);
    strip->setFixedHeight(chipRow->sizeHint().height());
    column->addWidget(strip);
    column->addWidget(Kit::divider(this));
}

/// What shows while the scenes are analysed.
void ORYNSceneTransitionPanel::buildProgress(QVBoxLayout* column)
{
    m_progress = new QWidget(this);
    QVBoxLayout* busy = Kit::column(m_progress, QMargins(20, 20, 20, 20), 12);
    QProgressBar* spinner = Kit::progressLine(160, m_progress);
    spinner->setRange(0, 0);
    busy->addWidget(spinner, 0, Qt::AlignHCenter);
    QLabel* busyText = Kit::label(QStringLiteral("Analyzing scene boundaries and suggesting transitions\u2026"), 10,
                                  ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progress);
    busyText->setAlignment(Qt::AlignCenter);
    busy->addWidget(busyText);
    busy->addStretch(1);
    column->addWidget(m_progress, 1);
}

/// The suggestions and their action bar.
void ORYNSceneTransitionPanel::buildSuggestionList(QVBoxLayout* column)
{
    m_list = new QWidget(this);
    QVBoxLayout* listColumn = Kit::column(m_list);
    auto* rows = new QWidget(m_list);
    m_rowsLayout = Kit::column(rows, QMargins(8, 8, 8, 8), 4);
    m_rowsLayout->addStretch(1);
    listColumn->addWidget(Kit::scrollArea(rows, m_list), 1);
    listColumn->addWidget(Kit::divider(m_list));
    QHBoxLayout* actions = nullptr;
    listColumn->addWidget(Kit::bar(m_list, QMargins(12, 12, 12, 12), 8, &actions));
    m_count = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_list);
    actions->addWidget(m_count);
    actions->addStretch(1);
    m_applyAll = Kit::prominentButton(QStringLiteral("Apply All"), m_list, Kit::ButtonSize::small);
    actions->addWidget(m_applyAll);
    column->addWidget(m_list, 1);
}

ORYNSceneTransitionPanel::~ORYNSceneTransitionPanel() = default;

void ORYNSceneTransitionPanel::analyze()
{
    if (m_transitions->isAnalyzing() || m_waitingForScenes)
        return;
    // The scenes must describe the timeline as it is now: a graph built before the
    // last edit (or none at all) is measured again first, when the session can.
    AnalysisResults& analysis = m_store.analysis();
    const std::optional<qint64> builtAt = analysis.perceptionGraphMutationCount();
    const bool stale = !analysis.perceptionGraph() || (builtAt && *builtAt < m_store.mutationCount());
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    if (!analysis.isAnalyzing() && stale && timeline && m_store.project())
        analysis.analyzeProject(m_store.project()->id, *timeline, m_store.mediaAssetDict(), analysis.transcriptWords(),
                                m_store.mutationCount());
    if (analysis.isAnalyzing()) {
        m_waitingForScenes = true;
        refresh();
        return;
    }
    m_transitions->analyze(timeline, analysis.perceptionGraph());
}

void ORYNSceneTransitionPanel::scenesChanged()
{
    if (!m_waitingForScenes || m_store.analysis().isAnalyzing())
        return;
    m_waitingForScenes = false;
    m_transitions->analyze(m_store.currentTimeline(), m_store.analysis().perceptionGraph());
}

QList<TransitionSuggestionRow*> ORYNSceneTransitionPanel::visibleRows() const
{
    QList<TransitionSuggestionRow*> shown;
    for (TransitionSuggestionRow* row : m_rows) {
        if (!row->isHidden())
            shown.append(row);
    }
    return shown;
}

void ORYNSceneTransitionPanel::rebuildRows()
{
    for (TransitionSuggestionRow* row : m_rows)
        row->deleteLater();
    m_rows.clear();
    QWidget* owner = m_rowsLayout->parentWidget();
    for (const TransitionSuggestion& s : m_transitions->suggestions()) {
        auto* row = new TransitionSuggestionRow(
            *m_transitions, s.id,
            [this, id = s.id] {
                // The suggestion as the list holds it, the user's changes included.
                for (const TransitionSuggestion& current : m_transitions->suggestions()) {
                    if (current.id == id && m_onInsert)
                        return m_onInsert({current});
                }
            },
            owner);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
    }
}

void ORYNSceneTransitionPanel::refresh()
{
    const SceneTransitionStore& t = *m_transitions;
    const QList<TransitionSuggestion>& all = t.suggestions();
    bool same = all.size() == m_rows.size();
    for (qsizetype i = 0; same && i < all.size(); ++i)
        same = m_rows[i]->suggestionID() == all[i].id;
    if (!same)
        rebuildRows();

    const QString& filter = t.filterCategory();
    for (qsizetype i = 0; i < all.size(); ++i) {
        m_rows[i]->refresh(all[i]);
        m_rows[i]->setHidden(filter != QLatin1StringView("All")
                             && TransitionTypes::category(all[i].suggestedTransition) != filter);
    }
    const qsizetype shown = t.filteredSuggestions().size();
    m_count->setText(CountText::of(shown, u"transition"));
    m_applyAll->setEnabled(shown > 0);

    for (QPushButton* chip : m_chips) {
        const bool on = chip->text() == filter;
        // A radius past half the chip's height would be dropped and the corners drawn square.
        const double radius = std::min(12, (chip->fontMetrics().height() + 8) / 2 - 1);
        chip->setStyleSheet(Kit::buttonStyle(on ? ZODColor::accent() : ZODColor::bgLift(),
                                             on ? QColor(Qt::black) : ZODColor::textSecondary(), radius, 4, 8));
    }
    const bool busy = t.isAnalyzing() || m_waitingForScenes;
    m_analyze->setEnabled(!busy);
    m_progress->setVisible(busy);
    m_list->setVisible(!busy && !all.isEmpty());
    m_empty->setVisible(!busy && all.isEmpty());
    if (m_aiSuggest->isChecked() != t.aiSuggest())
        m_aiSuggest->setChecked(t.aiSuggest());
    if (m_defaultDuration->value() != t.defaultDurationFrames())
        m_defaultDuration->setValue(t.defaultDurationFrames());
}

} // namespace oryn
