#include "Views/Panels/AI/Inspector/ORYNAIInspectorTab.h"

#include "AI/Inspector/AIInspectorTabModel.h"
#include "Actions/Handlers/DraftReviewCallbacks.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Core/Style/ZODColor.h"
#include "Export/ExportReadinessChecker.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/Inspector/AIInspectorTabKit.h"
#include "Views/Panels/AI/SmartFinishing/ORYNSmartFinishingQuickPanel.h"
#include "Views/Panels/Export/SocialCutdown/ORYNSocialCutdownPanel.h"
#include "Views/Panels/Organization/ClipQuality/ORYNClipQualityPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = AIInspectorTabKit;
using namespace Qt::StringLiterals;

namespace {

/// The export check the tab runs: the checker's findings as the tab lists them.
QList<AIExportFinding> checkForExport(const Timeline& timeline, const std::optional<PerceptionGraph>& graph,
                                      const QMap<QString, ClipQualityReport>& reports)
{
    QList<AIExportFinding> findings;
    std::optional<ExportReadinessChecker::Perception> perception;
    if (graph)
        perception = ExportReadinessChecker::perceptionOf(*graph);
    for (const ExportReadinessChecker::Issue& issue :
         ExportReadinessChecker::check(timeline, perception, reports, {})) {
        const AIExportFindingLevel level = issue.severity == ExportReadinessChecker::Severity::error
            ? AIExportFindingLevel::error
            : issue.severity == ExportReadinessChecker::Severity::warning ? AIExportFindingLevel::warning
                                                                          : AIExportFindingLevel::ok;
        findings.append({level, issue.title});
    }
    return findings;
}

} // namespace

ORYNAIInspectorTab::ORYNAIInspectorTab(EditorStore& store, Scheduler& scheduler, CommandSink onAICommand,
                                       CommandAvailability available, InspectorSectionFlags* flags, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(std::make_unique<AIInspectorTabModel>(store, scheduler, std::move(onAICommand)))
    , m_available(std::move(available))
    , m_flags(flags ? flags : &InspectorSectionFlags::shared())
{
    setObjectName(u"aiInspectorTab"_s);
    m_model->setExportCheck(checkForExport);
    // Reject goes where the review panel's does, so the decision is recorded once.
    m_model->setRejectDraft([&store] {
        if (const std::function<void()> reject = DraftReviewCallbacks::boundReject(store))
            reject();
    });
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The tab's own sink reaches the embedded panels: the clip quality panel's
    // commands are recorded, smart finishing's are not.
    AIInspectorTabModel* model = m_model.get();
    ORYNClipQualityPanel::CommandHook qualityHook;
    if (m_model->hasCommandSink())
        qualityHook = [model](const QString& command) { model->dispatch(command); };
    m_clipQuality = new ORYNClipQualityPanel(store, qualityHook, &store, this);
    // The floating panel's fixed size gives way to the column's width.
    m_clipQuality->setMinimumSize(0, 0);
    m_clipQuality->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_clipQuality->setFixedHeight(320);
    m_clipQuality->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_clipQuality->hide();
    // The cut-down cards send through the tab's dispatch, so their requests are recorded.
    std::function<void(const QString&)> cutdowns;
    if (m_model->hasCommandSink())
        cutdowns = [model](const QString& command) { model->dispatch(command); };
    m_socialCutdowns = new ORYNSocialCutdownPanel(store, cutdowns, scheduler, false, this);
    m_socialCutdowns->hide();
    ORYNSmartFinishingQuickPanel::CommandSink finishing;
    if (m_model->hasCommandSink())
        finishing = [model](const QString& command) { model->send(command); };
    m_smartFinishing = new ORYNSmartFinishingQuickPanel(store, finishing, this);
    m_smartFinishing->setObjectName(u"aiTabSmartFinishing"_s);
    m_column->addWidget(PanelKit::divider(ZODColor::literal(0.14, 0.14, 0.14), this));
    m_column->addWidget(m_smartFinishing);
    m_column->addStretch(1);

    const auto followSelection = [this] { m_model->setSelectedClip(m_store.selectedClip()); };
    connect(&store, &EditorStore::selectedClipIDsChanged, this, followSelection);
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, followSelection);
    connect(&store, &EditorStore::projectChanged, this, followSelection);
    connect(&store, &EditorStore::timelineChanged, this, followSelection);
    followSelection();

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    connect(m_model.get(), &AIInspectorTabModel::changed, m_sync, &SyncCoalescer::request);
    connect(m_flags, &InspectorSectionFlags::changed, m_sync, &SyncCoalescer::request);
    rebuild();
}

ORYNAIInspectorTab::~ORYNAIInspectorTab() = default;

void ORYNAIInspectorTab::setTracker(QSet<QString> inFlight, QMap<QString, double> progress)
{
    m_model->setTracker(std::move(inFlight), std::move(progress));
}

void ORYNAIInspectorTab::syncNow()
{
    m_sync->flush();
    if (m_stale)
        rebuild();
}

QAbstractButton* ORYNAIInspectorTab::control(const QString& name) const
{
    if (!m_content)
        return nullptr;
    return m_content->findChild<QAbstractButton*>(name);
}

void ORYNAIInspectorTab::sync()
{
    // A hidden tab (the inspector folded away) builds once it is shown again.
    if (!isVisible() && m_content) {
        m_stale = true;
        return;
    }
    rebuild();
}

void ORYNAIInspectorTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale)
        rebuild();
}

void ORYNAIInspectorTab::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ZODColor::bgPanel());
}

bool ORYNAIInspectorTab::canSend(const QString& command) const
{
    return m_model->hasCommandSink() && (!m_available || m_available(command));
}

QWidget* ORYNAIInspectorTab::section(AIInspectorElement element, QWidget* content, QWidget* parent)
{
    auto* s = new ORYNInspectorSection(AIInspectorTabModel::sectionTitle(element), *m_flags, parent);
    s->body()->addWidget(content);
    return s;
}

void ORYNAIInspectorTab::rebuild()
{
    m_stale = false;
    using E = AIInspectorElement;
    // The embedded quality panel outlives each build of the column.
    m_clipQuality->hide();
    m_clipQuality->setParent(this);
    m_socialCutdowns->hide();
    m_socialCutdowns->setParent(this);
    if (m_content) {
        // Taken out at once, deleted once its own events are done.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    auto* content = new QWidget(this);
    content->setObjectName(u"aiTabContent"_s);
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The suggestions are worked out once per drawing and handed to their section.
    m_suggestions = m_model->proactiveSuggestions();
    const auto add = [&](E element, auto build) {
        const bool shown = element == E::proactiveSuggestions ? !m_suggestions.isEmpty() : m_model->isShown(element);
        if (!shown)
            return;
        QWidget* w = (this->*build)(content);
        col->addWidget(AIInspectorTabModel::sectionTitle(element).isEmpty() ? w : section(element, w, content));
    };
    add(E::learningModuleRow, &ORYNAIInspectorTab::moduleRow);
    add(E::proactiveSuggestions, &ORYNAIInspectorTab::suggestionsContent);
    add(E::commandArea, &ORYNAIInspectorTab::commandArea);
    add(E::lastAIResult, &ORYNAIInspectorTab::lastResultContent);
    add(E::pacingAndMood, &ORYNAIInspectorTab::pacingContent);
    add(E::featureReadiness, &ORYNAIInspectorTab::readinessContent);
    if (m_model->isShown(E::perClipQuality)) {
        auto* s = new ORYNInspectorSection(AIInspectorTabModel::sectionTitle(E::perClipQuality), *m_flags, content);
        m_clipQuality->setParent(s);
        s->body()->addWidget(m_clipQuality);
        m_clipQuality->setVisible(s->isExpanded());
        col->addWidget(s);
    }
    if (m_model->isShown(E::socialCutdowns)) {
        auto* s = new ORYNInspectorSection(AIInspectorTabModel::sectionTitle(E::socialCutdowns), *m_flags, content);
        m_socialCutdowns->setParent(s);
        s->body()->addWidget(m_socialCutdowns);
        m_socialCutdowns->setVisible(s->isExpanded());
        col->addWidget(s);
    }
    add(E::legacyFootage, &ORYNAIInspectorTab::legacyContent);
    add(E::sceneAnalysis, &ORYNAIInspectorTab::analysisContent);
    add(E::brollSuggestions, &ORYNAIInspectorTab::brollContent);
    add(E::clipActions, &ORYNAIInspectorTab::clipActionsContent);
    add(E::objectTracker, &ORYNAIInspectorTab::trackerContent);
    add(E::pendingDraft, &ORYNAIInspectorTab::draftContent);
    add(E::exportReadiness, &ORYNAIInspectorTab::exportContent);
    add(E::commandHistory, &ORYNAIInspectorTab::historyContent);
    m_column->insertWidget(0, content);
    // Shown now rather than on the next turn, so the column's size is right at once.
    content->setVisible(true);
    m_content = content;
}

// ---- module row

QWidget* ORYNAIInspectorTab::moduleRow(QWidget* parent)
{
    LearningModuleStore& learning = m_model->learning();
    const LearningModule active = learning.activeModule();
    auto* row = new QWidget(parent);
    row->setToolTip(active.description);
    auto* h = PanelKit::row(row, QMargins(12, 8, 12, 0), 8);
    h->addWidget(Kit::symbol(active.icon, 11, ZODColor::aiPurple(), row));
    h->addWidget(Kit::text(u"Module"_s, 9, ZODColor::textSecondary(), row, ORYNFontWeight::semibold));
    QStringList names;
    for (const LearningModule& m : learning.allModules())
        names.append(m.displayName);
    QComboBox* picker = PanelKit::picker(names, 11, row);
    picker->setObjectName(u"modulePicker"_s);
    picker->setStyleSheet(PanelKit::controlStyleSheet(11));
    for (qsizetype i = 0; i < learning.allModules().size(); ++i) {
        picker->setItemData(int(i), learning.allModules().at(i).key);
        if (learning.allModules().at(i).key == learning.activeModuleKey())
            picker->setCurrentIndex(int(i));
    }
    connect(picker, &QComboBox::activated, this,
            [&learning, picker](int index) { learning.setActive(picker->itemData(index).toString()); });
    h->addWidget(picker, 1);
    h->addWidget(Kit::text(CountText::of(m_model->moduleEventCount(), u"event"), 9, ZODColor::textSecondary(), row));
    return row;
}

// ---- suggestions

QWidget* ORYNAIInspectorTab::suggestionsContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 4, &col, {});
    const QList<AISuggestion>& list = m_suggestions;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const AISuggestion s = list.at(i);
        AITabButtonLook look;
        look.fill = s.urgent ? ZODColor::withOpacity(ZODColor::warning(), 0.08) : ZODColor::bgHover();
        look.border = s.urgent ? ZODColor::withOpacity(ZODColor::warning(), 0.3) : ZODColor::borderSubtle();
        look.borderWidth = 0.5;
        look.radius = 8;
        look.symbol = s.icon;
        look.symbolColor = s.urgent ? ZODColor::warning() : ZODColor::aiPurple();
        look.textColor = ZODColor::textSecondary();
        look.textSize = 10;
        look.weight = ORYNFontWeight::regular;
        look.trailing = u"\u203a"_s;
        look.wrap = true;
        look.trailingColor = ZODColor::textDisabled();
        look.vPad = 8;
        AIInspectorTabModel* model = m_model.get();
        AITabButton* b =
            Kit::button(u"suggestion_%1"_s.arg(i), s.text, look, w, [model, s] { model->dispatch(s.command); });
        b->setToolTip(s.text);
        b->setEnabled(canSend(s.command));
        col->addWidget(b);
    }
    return w;
}

// ---- command area

QWidget* ORYNAIInspectorTab::quickGrid(std::span<const AIQuickCommand> commands, QWidget* parent)
{
    auto* grid = new QWidget(parent);
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(4);
    AIInspectorTabModel* model = m_model.get();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const AIQuickCommand& q = commands[i];
        AITabButtonLook look;
        look.fill = ZODColor::bgPanel();
        look.border = ZODColor::withOpacity(ZODColor::aiPurple(), 0.3);
        look.borderWidth = 0.5;
        look.symbol = QString::fromUtf8(q.icon);
        look.textColor = ZODColor::withOpacity(ZODColor::aiPurple(), 0.85);
        look.stacked = true;
        look.vPad = 8;
        look.hPad = 2;
        const QString command = QString::fromUtf8(q.command);
        AITabButton* b = Kit::button(u"quick_"_s + QString::fromUtf8(q.label), QString::fromUtf8(q.label), look, grid,
                                     [model, command] { model->send(command); });
        b->setToolTip(command);
        b->setEnabled(canSend(command));
        g->addWidget(b, int(i / 3), int(i % 3));
    }
    for (int c = 0; c < 3; ++c)
        g->setColumnStretch(c, 1);
    return grid;
}

QWidget* ORYNAIInspectorTab::commandArea(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 8, &col, QMargins(12, 12, 12, 8));
    col->addWidget(quickGrid(AIInspectorTabModel::primaryQuickCommands(), w));
    const bool more = m_model->showMoreCommands();
    AITabButtonLook look;
    look.symbol = more ? u"chevron.up"_s : u"chevron.down"_s;
    look.symbolSize = 8;
    look.textColor = ZODColor::textDisabled();
    look.centred = true;
    look.vPad = 2;
    AIInspectorTabModel* model = m_model.get();
    col->addWidget(Kit::button(u"moreCommands"_s, more ? u"Fewer"_s : u"More Commands"_s, look, w,
                               [model, more] { model->setShowMoreCommands(!more); }));
    if (more)
        col->addWidget(quickGrid(AIInspectorTabModel::secondaryQuickCommands(), w));
    const QList<AIInspectorHistoryEntry> recent = m_model->recentStrip();
    if (!recent.isEmpty()) {
        QVBoxLayout* strip = nullptr;
        QWidget* s = Kit::column(w, 4, &strip, {});
        QLabel* caption = Kit::text(u"RECENT"_s, 8, ZODColor::textDisabled(), s, ORYNFontWeight::semibold);
        QFont f = caption->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        caption->setFont(f);
        strip->addWidget(caption);
        auto* chips = new QWidget(s);
        auto* h = PanelKit::row(chips, {}, 4);
        for (qsizetype i = 0; i < recent.size(); ++i) {
            const QString command = recent.at(i).command;
            AITabButtonLook chip;
            chip.fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.08);
            chip.border = ZODColor::withOpacity(ZODColor::aiPurple(), 0.25);
            chip.borderWidth = 0.5;
            chip.radius = 9;
            chip.symbol = u"clock.arrow.circlepath"_s;
            chip.symbolSize = 7;
            chip.textSize = 8;
            chip.weight = ORYNFontWeight::regular;
            chip.textColor = ZODColor::withOpacity(ZODColor::aiPurple(), 0.7);
            chip.hPad = 8;
            chip.vPad = 4;
            AITabButton* b =
                Kit::button(u"recent_%1"_s.arg(i), command, chip, chips, [model, command] { model->send(command); });
            b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            b->setToolTip(u"Re-run: "_s + command);
            b->setEnabled(canSend(command));
            h->addWidget(b);
        }
        h->addStretch(1);
        strip->addWidget(chips);
        col->addWidget(s);
    }
    return w;
}

// ---- last AI check

QWidget* ORYNAIInspectorTab::lastResultContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 8, &col, QMargins(0, 8, 0, 0));
    const AIEditResult result = m_store.analysis().lastAIResult().value_or(AIEditResult{});
    auto* header = new QWidget(w);
    auto* h = PanelKit::row(header, {}, 8);
    const AIResultStatus status = AIInspectorTabModel::resultStatus(result);
    const QString icon = status == AIResultStatus::applied ? u"checkmark.circle.fill"_s
        : status == AIResultStatus::nothingAffected        ? u"info.circle.fill"_s
                                                           : u"xmark.circle.fill"_s;
    const QColor tint = status == AIResultStatus::applied ? Kit::green()
        : status == AIResultStatus::nothingAffected       ? ZODColor::literal(0.45, 0.65, 0.95)
                                                          : Kit::red();
    QWidget* symbol = Kit::symbol(icon, 11, tint, header);
    symbol->setObjectName(u"lastResultStatus"_s);
    h->addWidget(symbol);
    h->addWidget(Kit::text(result.appliedCommandName, 11, ZODColor::textPrimary(), header, ORYNFontWeight::semibold),
                 1);
    h->addWidget(Kit::text(QString::number(result.affectedClipIDs.size()) + u" affected \u00b7 "_s
                               + QString::number(result.skippedClipIDs.size()) + u" skipped"_s,
                           9, ZODColor::textSecondary(), header));
    col->addWidget(header);
    col->addWidget(Kit::text(result.message, 10, ZODColor::textSecondary(), w, ORYNFontWeight::regular, true));
    if (result.affectedClipIDs.isEmpty() && !result.skippedClipIDs.isEmpty()) {
        col->addWidget(PanelKit::divider(ZODColor::literal(0.14, 0.14, 0.14), w));
        for (const QString& line : AIInspectorTabModel::passChecklist(result)) {
            auto* r = new QWidget(w);
            auto* rh = PanelKit::row(r, {}, 4);
            rh->addWidget(Kit::text(u"\u2022"_s, 10, ZODColor::textSecondary(), r));
            QLabel* text = Kit::text(line, 10, ZODColor::textPrimary(), r);
            text->setObjectName(u"checkLine"_s);
            rh->addWidget(text, 1);
            col->addWidget(r);
        }
    }
    return w;
}

// ---- command history

QWidget* ORYNAIInspectorTab::historyContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 0, &col, {});
    const bool open = m_model->showCommandHistory();
    const qsizetype count = m_model->commandHistory().size();
    auto* header = new QWidget(w);
    auto* h = PanelKit::row(header, {}, 0);
    AITabButtonLook look;
    look.textColor = ZODColor::textSecondary();
    look.weight = ORYNFontWeight::regular;
    look.hPad = 0;
    look.vPad = 2;
    AIInspectorTabModel* model = m_model.get();
    AITabButton* toggle = Kit::button(u"historyToggle"_s, open ? u"Hide"_s : u"Show "_s + QString::number(count), look,
                                      header, [model, open] { model->setShowCommandHistory(!open); });
    toggle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    h->addWidget(toggle);
    h->addStretch(1);
    if (count > 0) {
        AITabButton* clear =
            Kit::button(u"historyClear"_s, u"Clear"_s, look, header, [model] { model->clearHistory(); });
        clear->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        h->addWidget(clear);
    }
    col->addWidget(header);
    if (open && count == 0) {
        col->addSpacing(4);
        col->addWidget(Kit::text(u"No commands yet"_s, 9, ZODColor::textDisabled(), w));
    } else if (open) {
        col->addSpacing(4);
        for (const AIInspectorHistoryEntry& e : m_model->historyList()) {
            auto* r = new QWidget(w);
            auto* rh = PanelKit::row(r, QMargins(0, 0, 0, 4), 8);
            QLabel* time = Kit::text(AIInspectorTabModel::formatTimestamp(e.timestamp), 8, ZODColor::textDisabled(), r,
                                     ORYNFontWeight::regular, false, true);
            time->setFixedWidth(38);
            rh->addWidget(time);
            QLabel* command = Kit::text(e.command, 9, ZODColor::textSecondary(), r);
            command->setObjectName(u"historyRow"_s);
            rh->addWidget(command, 1);
            col->addWidget(r);
        }
    }
    return w;
}

} // namespace oryn
