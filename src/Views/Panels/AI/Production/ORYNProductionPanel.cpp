/*
 * Builds a panel with two stacked faces, a plan builder and a run monitor, and keeps them in step
 * with the model, the director and the reference client. Input goes into the model or the
 * director, whose change signals call requestSync; that folds a burst into one queued syncNow,
 * which picks the face and refreshes it from current state. Cards, pills and stage ticks are
 * stored in enum or definition order and matched by index at sync, so building and syncing must
 * walk the same order. Both faces must exist before the first syncNow, since even its builder path
 * stops the monitor's timer.
 */
#include "Views/Panels/AI/Production/ORYNProductionPanel.h"

#include "AI/Director/AIDirector.h"
#include "AI/Director/ProductionLabels.h"
#include "AI/Director/ProductionPanelModel.h"
#include "AI/Director/ProductionStageDefinition.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Creator/ChannelReferenceClient.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/Production/ProductionPanelPieces.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;
namespace Pieces = ProductionPanelPieces;

namespace {

// The texts and symbol of one card or pill. Both functions below leave `label` empty, because the
// builders take the caption from ProductionLabels instead.
struct Choice {
    QString label;
    QString description;
    QString symbol;
};

// Supplies the description and symbol for a style card. It shares its name with
// Pieces::styleChoice, which works on the button itself, so the qualifier matters at the call
// sites.
Choice styleChoice(ProductionStyle style)
{
    switch (style) {
    case ProductionStyle::viralShort: return {{}, u"Fast cuts, bold hooks, social-first pacing"_s, u"bolt.fill"_s};
    case ProductionStyle::educational:
        return {{}, u"Clear chapters, captions, structured flow"_s, u"text.book.closed"_s};
    case ProductionStyle::cinematic: return {{}, u"Slow builds, color grading, ambient audio"_s, u"film"_s};
    case ProductionStyle::podcast: return {{}, u"Speaker isolation, silence removal, audio-first"_s, u"mic.fill"_s};
    case ProductionStyle::documentary:
        return {{}, u"Narrative arc, B-roll heavy, atmospheric music"_s, u"video.fill"_s};
    case ProductionStyle::custom: return {{}, u"Select individual stages to run"_s, u"slider.horizontal.3"_s};
    }
    // Reached only by a value that matches no case; the card would then have an empty description
    // and symbol. With no default label, compilers can warn when an enumerator is added without a
    // case.
    return {};
}

// Works like styleChoice, for the intervention mode pills: description and symbol only, with an
// empty result for a value outside the cases.
Choice modeChoice(InterventionMode mode)
{
    switch (mode) {
    case InterventionMode::fullAuto: return {{}, u"AI runs all stages, review final result"_s, u"play.circle.fill"_s};
    case InterventionMode::stageByStage:
        return {{}, u"Advance manually, modify after each stage"_s, u"forward.frame.fill"_s};
    case InterventionMode::selective: return {{}, u"Pick specific stages from checklist"_s, u"checklist"_s};
    }
    return {};
}

// Gives the ratio text shown under a platform's name. Cases share a return by falling through:
// shorts yields "9:16", while x and custom yield "16:9". The builder uses it as a caption only.
QString aspectOf(TargetPlatform platform)
{
    switch (platform) {
    case TargetPlatform::reels:
    case TargetPlatform::shorts:
    case TargetPlatform::tiktok: return u"9:16"_s;
    case TargetPlatform::linkedin: return u"1:1"_s;
    case TargetPlatform::youtube:
    case TargetPlatform::x:
    case TargetPlatform::custom: return u"16:9"_s;
    }
    return {};
}

/// A field on the deep background with rounded corners and no frame.
QLineEdit* field(const QString& placeholder, const QFont& font, QWidget* parent)
{
    // The object name and the edit handler are left to the caller, as the two fields built with
    // this differ in both.
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setFont(font);
    Kit::styleLook(edit,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgDeep(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = 8}});
    return edit;
}

// Makes an empty, wrapping message line that starts hidden. The explicit hide() matters: without
// it the label would appear together with its parent, before showError has had a say.
QLabel* errorLine(QWidget* parent)
{
    QLabel* label = Kit::label({}, 11, ORYNFontWeight::medium, ZODColor::red(), false, parent);
    label->setWordWrap(true);
    label->hide();
    return label;
}

// Shows the text, or clears and hides the label when there is none. Visibility follows the
// optional and not the text, so an optional holding an empty string still leaves a visible, blank
// line.
void showError(QLabel* label, const std::optional<QString>& text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

} // namespace

// Creates the header and both faces, then connects the signals, then runs one direct sync so that
// the panel has its proper contents before it is first shown. The director and the client are held
// by reference and must outlive the panel; the store is held through a QPointer and may go
// earlier.
ORYNProductionPanel::ORYNProductionPanel(EditorStore* store, AIDirector& director, ChannelReferenceClient& client,
                                         JobRegistry* jobs, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_jobs(jobs)
    , m_director(director)
    , m_client(client)
    , m_model(std::make_unique<ProductionPanelModel>(director))
{
    setObjectName(u"productionPanel"_s);
    setMinimumSize(600, 560);
    Kit::fill(this, ZODColor::bgPanel());
    QVBoxLayout* column = Kit::column(this);

    auto* header = new QWidget(this);
    QHBoxLayout* h = Kit::row(header, QMargins(20, 16, 20, 16), 12);
    h->addWidget(new SymbolView(u"play.circle.fill"_s, 20, ZODColor::aiPurple(), header));
    auto* titles = new QWidget(header);
    QVBoxLayout* t = Kit::column(titles, {}, 4);
    t->addWidget(Kit::label(u"AI Production"_s, 16, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, titles));
    t->addWidget(Kit::label(u"Autonomous video production pipeline"_s, 11, ORYNFontWeight::medium,
                            ZODColor::textSecond(), false, titles));
    h->addWidget(titles);
    h->addStretch(1);
    // Kept as a member because syncNow shows it only while the director reports a run.
    m_runningBadge = new QWidget(header);
    QHBoxLayout* b = Kit::row(m_runningBadge, {}, 8);
    auto* dot = new QLabel(m_runningBadge);
    dot->setFixedSize(6, 6);
    Kit::styleRoundedBackground(dot, ZODColor::green(), 3);
    b->addWidget(dot);
    b->addWidget(Kit::label(u"Running"_s, 11, ORYNFontWeight::medium, ZODColor::green(), true, m_runningBadge));
    h->addWidget(m_runningBadge);
    column->addWidget(header);
    column->addWidget(Kit::divider(ZODColor::border(), this));

    // The order of these two calls fixes the indexes that syncNow uses: 0 is the builder, 1 the
    // monitor.
    m_faces = new QStackedWidget(this);
    m_faces->addWidget(buildBuilder());
    m_faces->addWidget(buildMonitor());
    column->addWidget(m_faces, 1);

    // All sources lead to requestSync and not to syncNow, so several signals from one action cost
    // a single refresh.
    connect(m_model.get(), &ProductionPanelModel::changed, this, &ORYNProductionPanel::requestSync);
    // The braced list needs one common pointer type, so a signal with a different signature has to
    // be connected on its own.
    for (auto notice : {&AIDirector::activePlanChanged, &AIDirector::runStateChanged, &AIDirector::stageProgressChanged,
                        &AIDirector::logsChanged})
        connect(&m_director, notice, this, &ORYNProductionPanel::requestSync);
    for (auto notice : {&ChannelReferenceClient::isLoadingChanged, &ChannelReferenceClient::currentStyleDNAChanged})
        connect(&m_client, notice, this, &ORYNProductionPanel::requestSync);
    // Called directly, not queued, and last: it touches widgets from both faces, including the
    // timer made in buildMonitor.
    syncNow();
}

// Defined here because the header only forward-declares ProductionPanelModel, and unique_ptr needs
// the complete type to delete it.
ORYNProductionPanel::~ORYNProductionPanel() = default;

// Assembles the builder inside a scroll area. The sections append themselves to the same column,
// so the call order is the order on screen. Sections that apply only at times, such as the DNA
// card and the stage checklist, are built here too and merely shown or hidden by syncBuilder.
QWidget* ORYNProductionPanel::buildBuilder()
{
    auto* content = new QWidget;
    QVBoxLayout* stack = Kit::column(content, QMargins(20, 20, 20, 20), 20);

    buildStyleCards(stack, content);
    buildPlatformPills(stack, content);
    buildModePills(stack, content);
    buildDurationRow(stack, content);
    buildReferenceRow(stack, content);
    buildStyleDNACard(stack, content);
    buildStageChecklist(stack, content);

    // The fixed gap keeps the launch row apart from the sections even when the content is taller
    // than the view and the stretch shrinks to nothing.
    stack->addSpacing(20);
    stack->addStretch(1);
    buildLaunchRow(stack, content);

    QScrollArea* scroll = Kit::scrollArea(content);
    scroll->setObjectName(u"planBuilder"_s);
    return scroll;
}

// Adds one clickable card per style, three to a row. A click only writes the style to the model;
// the check mark follows when syncBuilder reads it back.
void ORYNProductionPanel::buildStyleCards(QVBoxLayout* stack, QWidget* content)
{
    stack->addWidget(Pieces::sectionHeader(u"paintbrush"_s, u"Production Style"_s, content));
    auto* grid = new QWidget(content);
    auto* cards = new QGridLayout(grid);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setHorizontalSpacing(8);
    cards->setVerticalSpacing(8);
    int index = 0;
    for (const auto& c : EnumTraits<ProductionStyle>::cases) {
        // A copy local to this pass of the loop, so each card's click handler captures its own
        // style.
        const ProductionStyle style = c.value;
        const Choice choice = styleChoice(style);
        auto* card = new QPushButton(grid);
        Pieces::styleChoice(card, u"styleCard_"_s + rawValue(style), 0.15, 1.5);
        QVBoxLayout* inner = Kit::column(card, QMargins(12, 12, 12, 12), 8);
        auto* top = new QWidget(card);
        QHBoxLayout* topRow = Kit::row(top, {}, 0);
        topRow->addWidget(new SymbolView(choice.symbol, 14, ZODColor::textPrimary(), top));
        topRow->addStretch(1);
        auto* check = new SymbolView(u"checkmark.circle.fill"_s, 14, ZODColor::aiPurple(), top);
        // syncBuilder finds the mark by this name and uses the result without a null check, so the
        // two names must stay equal.
        check->setObjectName(u"check"_s);
        topRow->addWidget(check);
        inner->addWidget(top);
        inner->addWidget(Kit::label(ProductionLabels::style(style), 13, ORYNFontWeight::semibold,
                                    ZODColor::textPrimary(), false, card));
        QLabel* description =
            Kit::label(choice.description, 10, ORYNFontWeight::medium, ZODColor::textSecond(), false, card);
        description->setWordWrap(true);
        inner->addWidget(description);
        // Mouse events must pass through the labels and symbols to the button, or a click on the
        // text would not press the card. The search covers nested children, and has to come after
        // the last child is added.
        for (QWidget* child : card->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A QPushButton works out its size hint from its own text and icon, not from a layout
        // placed in it. Without this minimum the card could be squeezed to less than its contents.
        card->setMinimumHeight(inner->sizeHint().height());
        connect(card, &QPushButton::clicked, this, [this, style] { m_model->setSelectedStyle(style); });
        // Integer division gives the row and the remainder the column: index 4 lands in row 1,
        // column 1.
        cards->addWidget(card, index / 3, index % 3);
        // The position in this list must equal the style's position in EnumTraits, which is how
        // syncBuilder pairs them.
        m_styleCards.append(card);
        ++index;
    }
    stack->addWidget(grid);
}

// Same scheme as the style cards, but the selected state shows only through the button's checked
// look, so there is no mark to look up later.
void ORYNProductionPanel::buildPlatformPills(QVBoxLayout* stack, QWidget* content)
{
    stack->addWidget(Pieces::sectionHeader(u"display"_s, u"Target Platform"_s, content));
    // Seven pills do not fit one row of a floating panel: four to a row.
    auto* platforms = new QWidget(content);
    auto* platformRows = new QGridLayout(platforms);
    platformRows->setContentsMargins(0, 0, 0, 0);
    platformRows->setHorizontalSpacing(8);
    platformRows->setVerticalSpacing(8);
    int pillIndex = 0;
    for (const auto& c : EnumTraits<TargetPlatform>::cases) {
        const TargetPlatform platform = c.value;
        auto* pill = new QPushButton(platforms);
        Pieces::styleChoice(pill, u"platformPill_"_s + rawValue(platform), 0.2, 1);
        QVBoxLayout* inner = Kit::column(pill, QMargins(8, 8, 8, 8), 4);
        QLabel* name = Kit::label(ProductionLabels::platform(platform), 11, ORYNFontWeight::semibold,
                                  ZODColor::textPrimary(), false, pill);
        name->setAlignment(Qt::AlignCenter);
        inner->addWidget(name);
        QLabel* aspect =
            Kit::label(aspectOf(platform), 9, ORYNFontWeight::medium, ZODColor::textTertiary(), true, pill);
        aspect->setAlignment(Qt::AlignCenter);
        inner->addWidget(aspect);
        for (QWidget* child : pill->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Both dimensions are needed here, as the name and ratio do not wrap and a narrow column
        // would otherwise cut them off.
        pill->setMinimumSize(inner->sizeHint());
        connect(pill, &QPushButton::clicked, this, [this, platform] { m_model->setSelectedPlatform(platform); });
        // Index 5 goes to row 1, column 1.
        platformRows->addWidget(pill, pillIndex / 4, pillIndex % 4);
        ++pillIndex;
        m_platformPills.append(pill);
    }
    stack->addWidget(platforms);
}

// Puts the modes side by side with equal stretch. Choosing selective also brings up the stage
// checklist at the next sync, as syncBuilder ties its visibility to this mode.
void ORYNProductionPanel::buildModePills(QVBoxLayout* stack, QWidget* content)
{
    stack->addWidget(Pieces::sectionHeader(u"hand.raised"_s, u"Intervention Mode"_s, content));
    auto* modes = new QWidget(content);
    QHBoxLayout* modeRow = Kit::row(modes, {}, 8);
    for (const auto& c : EnumTraits<InterventionMode>::cases) {
        const InterventionMode mode = c.value;
        const Choice choice = modeChoice(mode);
        auto* pill = new QPushButton(modes);
        Pieces::styleChoice(pill, u"modePill_"_s + rawValue(mode), 0.15, 1);
        QHBoxLayout* inner = Kit::row(pill, QMargins(12, 12, 12, 12), 8);
        inner->addWidget(new SymbolView(choice.symbol, 12, ZODColor::textPrimary(), pill));
        auto* words = new QWidget(pill);
        QVBoxLayout* w = Kit::column(words, {}, 1);
        w->addWidget(Kit::label(ProductionLabels::mode(mode), 12, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                                false, words));
        QLabel* description =
            Kit::label(choice.description, 9, ORYNFontWeight::medium, ZODColor::textSecond(), false, words);
        description->setWordWrap(true);
        w->addWidget(description);
        inner->addWidget(words, 1);
        for (QWidget* child : pill->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The description wraps, so the layout's hint is only an estimate of the height; six
        // pixels are added on top of it.
        pill->setMinimumHeight(inner->sizeHint().height() + 6);
        connect(pill, &QPushButton::clicked, this, [this, mode] { m_model->setSelectedMode(mode); });
        modeRow->addWidget(pill, 1);
        m_modePills.append(pill);
    }
    stack->addWidget(modes);
}

// Lays out the duration field with a hint beside it and an error line below. The field sends its
// raw text to the model; the hint and any error come back from there in syncBuilder.
void ORYNProductionPanel::buildDurationRow(QVBoxLayout* stack, QWidget* content)
{
    stack->addWidget(Pieces::sectionHeader(u"clock"_s, u"Target Duration (optional)"_s, content));
    auto* durationRow = new QWidget(content);
    QHBoxLayout* d = Kit::row(durationRow, {}, 8);
    m_duration = field(u"Seconds (leave empty for auto)"_s, ORYNType::monoFont(13), durationRow);
    m_duration->setObjectName(u"targetDuration"_s);
    m_duration->setMaximumWidth(280);
    // textEdited fires for the user's edits but not for setText, so a sync that writes the field
    // does not feed the text back into the model.
    connect(m_duration, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model->setTargetDuration(text); });
    d->addWidget(m_duration, 1);
    m_maxHint = Kit::label({}, 11, ORYNFontWeight::medium, ZODColor::textTertiary(), true, durationRow);
    d->addWidget(m_maxHint);
    d->addStretch(1);
    stack->addWidget(durationRow);
    m_durationError = errorLine(content);
    m_durationError->setObjectName(u"targetDurationError"_s);
    stack->addWidget(m_durationError);
}

// Lays out the reference field, the Analyze button and their error line. Typing only stores the
// text in the model; the lookup starts on the button's click, in analyzeReference.
void ORYNProductionPanel::buildReferenceRow(QVBoxLayout* stack, QWidget* content)
{
    stack->addWidget(Pieces::sectionHeader(u"play.rectangle"_s, u"YouTube Reference (Optional)"_s, content));
    auto* referenceRow = new QWidget(content);
    QHBoxLayout* r = Kit::row(referenceRow, {}, 8);
    m_reference = field(u"Paste YouTube URL or channel handle..."_s, ORYNType::uiFont(13), referenceRow);
    m_reference->setObjectName(u"youtubeReference"_s);
    connect(m_reference, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->setYoutubeURL(text); });
    r->addWidget(m_reference, 1);
    m_analyze = new QPushButton(u"Analyze"_s, referenceRow);
    m_analyze->setObjectName(u"analyzeReference"_s);
    m_analyze->setFont(ORYNType::uiFont(12, ORYNFontWeight::semibold));
    m_analyze->setCursor(Qt::PointingHandCursor);
    Kit::styleLook(m_analyze,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::aiPurple(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = {8, 16}},
                    .disabled = Kit::SheetBox{.text = ZODColor::textDisabled(),
                                              .fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.35)}});
    connect(m_analyze, &QPushButton::clicked, this, &ORYNProductionPanel::analyzeReference);
    r->addWidget(m_analyze);
    stack->addWidget(referenceRow);
    m_referenceError = errorLine(content);
    m_referenceError->setObjectName(u"referenceError"_s);
    stack->addWidget(m_referenceError);
}

// Creates just the frame of the card. Its layout stays empty until syncBuilder has a style DNA to
// show, and is refilled on each later sync that has one.
void ORYNProductionPanel::buildStyleDNACard(QVBoxLayout* stack, QWidget* content)
{
    m_dnaCard = new QWidget(content);
    m_dnaCard->setObjectName(u"styleDNAPreview"_s);
    m_dnaCard->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(m_dnaCard,
                      {.normal = {.fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.08),
                                  .edge = Kit::SheetEdge(1, ZODColor::withOpacity(ZODColor::aiPurple(), 0.3)),
                                  .radius = 8}});
    m_dnaLayout = Kit::column(m_dnaCard, QMargins(12, 12, 12, 12), 8);
    stack->addWidget(m_dnaCard);
}

// Adds one row per defined stage, whether enabled or not. A click toggles the stage's id in the
// model, and syncBuilder then sets the tick's symbol and color.
void ORYNProductionPanel::buildStageChecklist(QVBoxLayout* stack, QWidget* content)
{
    m_checklist = new QWidget(content);
    QVBoxLayout* checks = Kit::column(m_checklist, {}, 20);
    checks->addWidget(Pieces::sectionHeader(u"checklist"_s, u"Enabled Stages"_s, m_checklist));
    auto* box = new QWidget(m_checklist);
    box->setObjectName(u"stageChecklist"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, ZODColor::bgDeep(), 8);
    QVBoxLayout* rows = Kit::column(box, QMargins(8, 8, 8, 8), 4);
    for (const ProductionStageDefinition& definition : ProductionStageDefinition::all()) {
        auto* row = new QPushButton(box);
        row->setObjectName(u"stageTick_"_s + definition.id);
        row->setCursor(Qt::PointingHandCursor);
        Kit::styleFlatButton(row);
        QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 8);
        auto* tick = new SymbolView(u"checkmark.square.fill"_s, 14, ZODColor::aiPurple(), row);
        // The lookup name for syncBuilder, which casts the result to SymbolView, so the tick has
        // to remain of that type.
        tick->setObjectName(u"tick"_s);
        line->addWidget(tick);
        auto* icon = new SymbolView(definition.icon, 11, ZODColor::textPrimary(), row);
        icon->setFixedWidth(18);
        line->addWidget(icon);
        QLabel* name = Kit::label(definition.label, 12, ORYNFontWeight::medium, ZODColor::textPrimary(), false, row);
        // The row's style sheet would otherwise draw the name in the style's default ink.
        Kit::styleBareText(name, ZODColor::textPrimary());
        line->addWidget(name);
        line->addStretch(1);
        // As with the cards, the row button has to receive clicks made on its tick, icon or name.
        for (QWidget* child : row->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->setMinimumHeight(line->sizeHint().height());
        // The handler outlives this loop, so it captures a copy of the id and not the reference to
        // the definition.
        const QString id = definition.id;
        connect(row, &QPushButton::clicked, this, [this, id] { m_model->toggleStage(id); });
        rows->addWidget(row);
        // Appended in the order of ProductionStageDefinition::all(); leaving out a definition here
        // would shift every later tick to the wrong stage.
        m_stageTicks.append(row);
    }
    checks->addWidget(box);
    stack->addWidget(m_checklist);
}

// Adds the launch button and the line for the model's launch message. The style DNA is read from
// the client at the click, so a reference analyzed after the panel was built is included.
void ORYNProductionPanel::buildLaunchRow(QVBoxLayout* stack, QWidget* content)
{
    m_launch = new ProductionLaunchButton(content);
    connect(m_launch, &QPushButton::clicked, this, [this] {
        // The QPointer yields null if the store has been destroyed, so launch can be handed a null
        // store.
        m_model->launch(m_store.data(), m_client.currentStyleDNA(), m_jobs);
        // Refreshes at once instead of waiting for the queued sync, so the monitor or the launch
        // message appears as part of the click.
        syncNow();
    });
    stack->addWidget(m_launch);
    m_launchMessage = errorLine(content);
    m_launchMessage->setObjectName(u"launchMessage"_s);
    stack->addWidget(m_launchMessage);
}

// Queues one refresh for the next turn of the event loop. Three signals fired in a row set the
// flag once and post one call; the other two return early.
void ORYNProductionPanel::requestSync()
{
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    // The panel is the context object, so Qt discards the call if the panel is destroyed before it
    // runs.
    QMetaObject::invokeMethod(
        this, [this] { syncNow(); }, Qt::QueuedConnection);
}

// Picks the face from the director's plan and refreshes only that one. It may be called directly
// while a queued call is pending; the queued one then still runs and reads the state again.
void ORYNProductionPanel::syncNow()
{
    // Cleared before any work, so a change signalled during the refresh can queue another one
    // instead of being lost.
    m_syncQueued = false;
    m_runningBadge->setVisible(m_director.isRunning());
    // Only an absent plan or one in planning shows the builder. A plan in another state keeps the
    // monitor even when isRunning() is false, so its results stay in view until the plan is reset.
    const bool monitor = m_director.activePlan() && m_director.activePlan()->state != ProductionState::planning;
    m_faces->setCurrentIndex(monitor ? 1 : 0);
    if (monitor) {
        syncMonitor();
    } else {
        // syncMonitor is the other place that stops this timer, and it does not run on this path;
        // without the call the timer would keep ticking behind the builder.
        m_spin->stop();
        syncBuilder();
    }
}

// Writes the model's choices, texts and errors and the client's state into the builder's widgets.
// The handlers listen to clicked and textEdited, which setChecked and setText do not emit, so a
// refresh causes no new edits.
void ORYNProductionPanel::syncBuilder()
{
    const ProductionPanelModel& model = *m_model;
    for (qsizetype i = 0; i < m_styleCards.size(); ++i) {
        const bool selected = EnumTraits<ProductionStyle>::cases[i].value == model.selectedStyle();
        m_styleCards[i]->setChecked(selected);
        m_styleCards[i]->findChild<QWidget*>(u"check"_s)->setVisible(selected);
    }
    for (qsizetype i = 0; i < m_platformPills.size(); ++i)
        m_platformPills[i]->setChecked(EnumTraits<TargetPlatform>::cases[i].value == model.selectedPlatform());
    for (qsizetype i = 0; i < m_modePills.size(); ++i)
        m_modePills[i]->setChecked(EnumTraits<InterventionMode>::cases[i].value == model.selectedMode());
    {
        // Silences whatever the fields emit while they are written, including textChanged, so that
        // nothing reacts to a refresh as if it were input.
        const QSignalBlocker blockDuration(m_duration);
        const QSignalBlocker blockReference(m_reference);
        // setText moves the cursor to the end and drops the undo history. Comparing first leaves a
        // field alone while the user is typing in the middle of it.
        if (m_duration->text() != model.targetDuration())
            m_duration->setText(model.targetDuration());
        if (m_reference->text() != model.youtubeURL())
            m_reference->setText(model.youtubeURL());
    }
    // Depends on the selected platform, so it is read again at each sync; a platform without a
    // hint hides the label.
    const std::optional<QString> hint = ProductionPanelModel::maxDurationHint(model.selectedPlatform());
    m_maxHint->setText(hint.value_or(QString()));
    m_maxHint->setVisible(hint.has_value());
    showError(m_durationError, model.durationError());
    showError(m_referenceError, model.referenceError());
    showError(m_launchMessage, model.launchMessage());
    // Disabling the button while the client loads keeps a second click from starting an
    // overlapping request. The caption follows the same loading state.
    m_analyze->setEnabled(!model.youtubeURL().isEmpty() && !m_client.isLoading());
    m_analyze->setText(m_client.isLoading() ? u"Analyzing\u2026"_s : u"Analyze"_s);

    const std::optional<RemoteStyleDNA>& dna = m_client.currentStyleDNA();
    // When the DNA goes away the card is only hidden; its old contents stay in place until the
    // next DNA replaces them.
    m_dnaCard->setVisible(dna.has_value());
    if (dna) {
        // The card is rebuilt from scratch, so the old rows must go first or each sync would add
        // another copy.
        Kit::clear(m_dnaLayout);
        auto* top = new QWidget(m_dnaCard);
        QHBoxLayout* head = Kit::row(top, {}, 8);
        head->addWidget(new SymbolView(u"checkmark.seal.fill"_s, 13, ZODColor::green(), top));
        head->addWidget(
            Kit::label(dna->channelName, 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, top));
        // Accepts handles with or without the sign: "name" becomes "@name", and "@name" is left as
        // it is.
        const QString handle = dna->channelHandle.startsWith(u'@') ? dna->channelHandle : u"@"_s + dna->channelHandle;
        head->addWidget(Kit::label(handle, 11, ORYNFontWeight::medium, ZODColor::textSecond(), true, top));
        head->addStretch(1);
        head->addWidget(Kit::label(ProductionPanelModel::confidenceText(*dna), 10, ORYNFontWeight::medium,
                                   ZODColor::aiPurple(), true, top));
        m_dnaLayout->addWidget(top);
        auto* stats = new QWidget(m_dnaCard);
        QHBoxLayout* s = Kit::row(stats, {}, 16);
        for (const auto& [name, value] : ProductionPanelModel::dnaStats(*dna)) {
            auto* cell = new QWidget(stats);
            QVBoxLayout* c = Kit::column(cell, {}, 4);
            QLabel* v = Kit::label(value, 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), true, cell);
            v->setAlignment(Qt::AlignCenter);
            c->addWidget(v);
            QLabel* l = Kit::label(name, 9, ORYNFontWeight::medium, ZODColor::textTertiary(), false, cell);
            l->setAlignment(Qt::AlignCenter);
            c->addWidget(l);
            s->addWidget(cell);
        }
        s->addStretch(1);
        m_dnaLayout->addWidget(stats);
    }

    // Ticks are refreshed below even while the list is hidden, so it is already right when
    // selective mode is chosen.
    m_checklist->setVisible(model.selectedMode() == InterventionMode::selective);
    for (qsizetype i = 0; i < m_stageTicks.size(); ++i) {
        // Relies on m_stageTicks and all() having equal order and length.
        const bool on = model.enabledStages().contains(ProductionStageDefinition::all().at(i).id);
        auto* tick = m_stageTicks[i]->findChild<SymbolView*>(u"tick"_s);
        tick->setSymbol(on ? u"checkmark.square.fill"_s : u"square"_s);
        tick->setColor(on ? ZODColor::aiPurple() : ZODColor::textTertiary());
    }
}

// Runs two asynchronous steps: the text is resolved to a channel id, then that channel is
// analyzed. Failures go to the model's reference error. The DNA is not taken from the callback;
// syncBuilder reads it from the client after currentStyleDNAChanged.
void ORYNProductionPanel::analyzeReference()
{
    const QString text = m_model->youtubeURL();
    if (text.isEmpty())
        return;
    // Clears the message of an earlier attempt so it does not stand beside a lookup in progress.
    m_model->setReferenceError(std::nullopt);
    m_client.resolveURL(text, this, [this](std::optional<QString> channelId) {
        if (!channelId) {
            // Uses the client's own message when it has one, and the fixed sentence otherwise, so
            // a failed lookup does not end silently.
            m_model->setReferenceError(m_client.lastError().value_or(u"That channel could not be found"_s));
            return;
        }
        m_client.analyzeStyleDNA(*channelId, this, [this](std::optional<RemoteStyleDNA> dna) {
            // Success clears the error. On failure the client's message is used as it is, with no
            // fallback text, so an absent message shows no line.
            m_model->setReferenceError(dna ? std::nullopt : m_client.lastError());
        });
    });
}

} // namespace oryn
