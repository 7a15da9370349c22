/*
 * Builds the Beat Sync panel and keeps its widgets in step with an AIBeatSyncStore that the panel
 * owns. The constructor assembles the widgets once; afterwards the controls write to the store,
 * and the store's changed signal leads through the coalescer to sync(), which copies the store's
 * state back into the widgets. A stacked body shows one page at a time, for a running analysis, a
 * result, the initial hint or nothing. Preview and Apply pass the stored result to the callbacks
 * supplied by whoever created the panel, so no edit to the timeline is made here.
 */
#include "Views/Panels/AI/BeatSync/ORYNAIBeatSyncPanel.h"

#include "AI/BeatSync/AIBeatSyncStore.h"
#include "Core/Store/EditorStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Page indices of m_body. The values must match the order in which the constructor adds the pages:
// progress 0, result blocks 1, hint 2, blank 3.
enum Body { analysing, result, empty, nothing };

// Makes a bare container with a filled, rounded background. The styled background attribute has Qt
// paint the fill that comes from the style sheet.
QWidget* rounded(QWidget* parent, const QString& name, const QColor& fill, int radius)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(box, {.normal = {.fill = fill, .radius = double(radius)}});
    return box;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

// Makes a spin box for a frame count, shown with an "f" suffix. Setting the range can already move
// the value, as 3 to 60 lifts the initial 0 to 3, so callers connect valueChanged only afterwards
// and the store isn't overwritten during construction.
QSpinBox* stepper(int low, int high, int step, QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setSuffix(QStringLiteral("f"));
    Kit::decorate(box);
    return box;
}

} // namespace

// The store is created before the coalescer, and both are tied to this panel. The order of the
// build calls below sets the layout from top to bottom and also the page numbers of the body.
ORYNAIBeatSyncPanel::ORYNAIBeatSyncPanel(EditorStore& editor, AIBeatSyncActions actions, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_beats(new AIBeatSyncStore(nullptr, this))
    , m_actions(std::move(actions))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("aiBeatSyncPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 520));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildTrackBar(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    Kit::fill(content, ZODColor::bgDeep());
    QVBoxLayout* stack = Kit::column(content, QMargins(12, 12, 12, 12), 16);
    // The banner sits above the stacked body rather than in one of its pages, so an error can be
    // shown together with an earlier result.
    buildErrorBanner(stack, content);

    m_body = new QStackedWidget(content);
    buildProgressFace();

    auto* shown = new QWidget;
    QVBoxLayout* blocks = Kit::column(shown, {}, 16);
    buildFigures(blocks, shown);
    buildStrategyPicker(blocks, shown);
    buildTargetSegments(blocks, shown);
    buildFineTune(blocks, shown);
    buildButtons(blocks, shown);
    m_body->addWidget(shown);

    buildEmptyFace();
    // The blank page comes last, as index 3. It is used when there is an error but no result,
    // leaving the banner to speak alone.
    m_body->addWidget(new QWidget);
    stack->addWidget(m_body);
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    // Observing starts only once the builders have run, because sync() dereferences widget
    // pointers that are null until then. The direct call fills in the first state without waiting
    // for a change.
    m_sync->observe(m_beats, &AIBeatSyncStore::changed);
    sync();
}

// The tempo label starts out empty; sync() shows it only while the store has a result.
void ORYNAIBeatSyncPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("music.note.list"), ZODColor::aiPurple(),
                                  QStringLiteral("Beat Sync"), &header));
    m_headerTempo = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::aiPurple(), true, this);
    m_headerTempo->setObjectName(QStringLiteral("headerTempo"));
    header->addWidget(m_headerTempo);
}

// The name label takes the stretch, which pushes the Analyze button to the right edge. sync()
// fills in the name and disables the button while an analysis runs, so a second one can't be
// started from here.
void ORYNAIBeatSyncPanel::buildTrackBar(QVBoxLayout* column)
{
    QHBoxLayout* track = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &track));
    track->addWidget(new SymbolView(QStringLiteral("waveform"), 10, ZODColor::textSecondary(), this));
    m_trackName = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_trackName->setObjectName(QStringLiteral("musicTrackName"));
    track->addWidget(m_trackName, 1);
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze"), this, Kit::ButtonSize::mini);
    Kit::setProminentTint(m_analyze, ZODColor::aiPurple(), Kit::ButtonSize::mini);
    m_analyze->setObjectName(QStringLiteral("analyzeMusic"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNAIBeatSyncPanel::analyze);
    track->addWidget(m_analyze);
}

void ORYNAIBeatSyncPanel::buildErrorBanner(QVBoxLayout* stack, QWidget* content)
{
    m_banner = rounded(content, QStringLiteral("beatErrorBanner"), ZODColor::withOpacity(ZODColor::orange(), 0.08), 4);
    QHBoxLayout* bannerRow = Kit::row(m_banner, QMargins(8, 8, 8, 8), 6);
    bannerRow->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle"), 9, ZODColor::orange(), m_banner), 0,
                         Qt::AlignVCenter);
    m_bannerText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_banner);
    m_bannerText->setObjectName(QStringLiteral("beatErrorText"));
    // Messages vary in length, so the text wraps instead of widening the panel.
    m_bannerText->setWordWrap(true);
    bannerRow->addWidget(m_bannerText, 1);
    stack->addWidget(m_banner);
}

void ORYNAIBeatSyncPanel::buildProgressFace()
{
    auto* progress = new QWidget;
    QVBoxLayout* progressColumn = Kit::column(progress, QMargins(0, 20, 0, 20), 8);
    auto* spinner = new QProgressBar(progress);
    // An equal minimum and maximum of 0 turns a QProgressBar into a busy indicator, since no
    // progress figure is read from the store.
    spinner->setRange(0, 0);
    spinner->setFixedSize(120, 4);
    spinner->setTextVisible(false);
    progressColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    progressColumn->addWidget(Kit::label(QStringLiteral("Detecting beats and energy peaks…"), 10,
                                         ORYNFontWeight::regular, ZODColor::textSecondary(), false, progress),
                              0, Qt::AlignHCenter);
    progressColumn->addWidget(Kit::label(QStringLiteral("Using on-device audio analysis"), 9, ORYNFontWeight::regular,
                                         ZODColor::textSecondary(), false, progress),
                              0, Qt::AlignHCenter);
    progressColumn->addStretch(1);
    m_body->addWidget(progress);
}

// Lays out the four figures and the beat strip beneath them. The labels stay empty here and are
// filled by sync() once there is a result.
void ORYNAIBeatSyncPanel::buildFigures(QVBoxLayout* blocks, QWidget* shown)
{
    QWidget* figures = rounded(shown, QStringLiteral("bpmDisplay"), ZODColor::bgPanel(), 8);
    QHBoxLayout* figureRow = Kit::row(figures, QMargins(12, 12, 12, 12), 16);
    const struct {
        const char* label;
        double size;
        QColor color;
    } looks[] = {{"BPM", 28, ZODColor::aiPurple()},
                 {"Beats", 20, ZODColor::textPrimary()},
                 {"Bars", 20, ZODColor::textPrimary()},
                 {"Conf.", 20, ZODColor::green()}};
    // The position in looks is also the index in m_figures. sync() writes tempo, beats, bars and
    // confidence to 0, 1, 2 and 3, so a reordering has to be made in both places.
    for (int i = 0; i < 4; ++i) {
        QVBoxLayout* figure = Kit::column(nullptr, {}, 4);
        m_figures[i] = Kit::label({}, looks[i].size, ORYNFontWeight::bold, looks[i].color, true, figures);
        m_figures[i]->setAlignment(Qt::AlignHCenter);
        figure->addWidget(m_figures[i]);
        QLabel* name = Kit::label(QString::fromLatin1(looks[i].label), 9, ORYNFontWeight::regular,
                                  ZODColor::textSecondary(), false, figures);
        name->setAlignment(Qt::AlignHCenter);
        figure->addWidget(name);
        figureRow->addLayout(figure, 1);
    }
    blocks->addWidget(figures);
    // The strip keeps no copy of the beats: it reads the store whenever it paints, which is why
    // sync() has to request a repaint.
    m_strip = new PaintedView([this](QPainter& p, const QRectF& r) { paintStrip(p, r); }, shown);
    m_strip->setObjectName(QStringLiteral("beatStrip"));
    m_strip->setFixedHeight(40);
    blocks->addWidget(m_strip);
}

// Entries are added in allCases order, so a combo box index converts to a strategy and back by
// position alone.
void ORYNAIBeatSyncPanel::buildStrategyPicker(QVBoxLayout* blocks, QWidget* shown)
{
    QVBoxLayout* strategy = Kit::column(nullptr, {}, 8);
    strategy->addWidget(caption(QStringLiteral("Cut Strategy"), shown));
    QStringList strategies;
    for (const BeatSyncStrategy s : allCases<BeatSyncStrategy>())
        strategies << rawValue(s);
    m_strategy = Kit::picker(strategies, 10, shown);
    m_strategy->setObjectName(QStringLiteral("beatStrategy"));
    connect(m_strategy, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_beats->setStrategy(allCases<BeatSyncStrategy>().value(i)); });
    strategy->addWidget(m_strategy, 0, Qt::AlignLeft);
    blocks->addLayout(strategy);
}

void ORYNAIBeatSyncPanel::buildTargetSegments(QVBoxLayout* blocks, QWidget* shown)
{
    QVBoxLayout* target = Kit::column(nullptr, {}, 8);
    target->addWidget(caption(QStringLiteral("Apply To"), shown));
    auto* segments = new QWidget(shown);
    QHBoxLayout* segmentRow = Kit::row(segments, {}, 0);
    // A QButtonGroup is exclusive by default, so checking one segment unchecks the other.
    m_target = new QButtonGroup(this);
    int index = 0;
    for (const BeatSyncTarget t : allCases<BeatSyncTarget>()) {
        auto* b = new QPushButton(rawValue(t), segments);
        b->setObjectName(QStringLiteral("beatTarget%1").arg(index));
        b->setCheckable(true);
        b->setFixedHeight(20);
        Kit::styleLook(b,
                       {.normal = {.text = ZODColor::textSecondary(),
                                   .fill = ZODColor::bgLift(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .padding = {0, 6},
                                   .fontPx = 9},
                        .checked = Kit::SheetBox{.text = ZODColor::textPrimary(),
                                                 .fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.45)}});
        // The button's id is its position in allCases, which the click handler and sync() both use
        // to translate between button and target.
        m_target->addButton(b, index++);
        segmentRow->addWidget(b, 1);
    }
    // idClicked answers to clicks and not to setChecked, so sync() can check a button without
    // writing the target back to the store.
    connect(m_target, &QButtonGroup::idClicked, this,
            [this](int id) { m_beats->setTarget(allCases<BeatSyncTarget>().value(id)); });
    target->addWidget(segments);
    blocks->addLayout(target);
}

void ORYNAIBeatSyncPanel::buildFineTune(QVBoxLayout* blocks, QWidget* shown)
{
    QVBoxLayout* finetune = Kit::column(nullptr, {}, 8);
    finetune->addWidget(caption(QStringLiteral("Fine-tune"), shown));
    // The fixed label width lines up the spin boxes of both rows. The row layout has no widget of
    // its own, so the label is given its parent explicitly.
    const auto stepRow = [&](const QString& name, QSpinBox* box) {
        QHBoxLayout* row = Kit::row(nullptr, {}, 8);
        QLabel* text = Kit::label(name, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, shown);
        text->setFixedWidth(44);
        text->setAlignment(Qt::AlignCenter);
        row->addWidget(text);
        row->addWidget(box);
        row->addStretch(1);
        finetune->addLayout(row);
    };
    // Negative values are allowed, so the nudge can go up to 10 frames either way.
    m_nudge = stepper(-10, 10, 1, shown, "beatNudge");
    connect(m_nudge, &QSpinBox::valueChanged, this, [this](int v) { m_beats->setNudgeFrames(v); });
    stepRow(QStringLiteral("Nudge"), m_nudge);
    // The arrows move in threes from 3 to 60, though typing can still enter values between, such
    // as 10.
    m_minimum = stepper(3, 60, 3, shown, "beatMinimumClip");
    connect(m_minimum, &QSpinBox::valueChanged, this, [this](int v) { m_beats->setMinimumClipLengthFrames(v); });
    stepRow(QStringLiteral("Min clip"), m_minimum);
    m_preserve = new QCheckBox(QStringLiteral("Preserve manual cuts"), shown);
    m_preserve->setObjectName(QStringLiteral("beatPreserveCuts"));
    connect(m_preserve, &QCheckBox::toggled, this, [this](bool on) { m_beats->setPreserveIntentionalCuts(on); });
    finetune->addWidget(m_preserve);
    blocks->addLayout(finetune);
}

void ORYNAIBeatSyncPanel::buildButtons(QVBoxLayout* blocks, QWidget* shown)
{
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* preview = Kit::plainButton(QStringLiteral("Preview"), 10, ZODColor::aiPurple(), shown);
    preview->setObjectName(QStringLiteral("previewBeatSync"));
    // Both conditions are needed: the result is an optional that may be empty, and calling an
    // empty std::function throws.
    connect(preview, &QPushButton::clicked, this, [this] {
        if (m_beats->syncResult() && m_actions.onPreviewSync)
            m_actions.onPreviewSync(*m_beats->syncResult(), m_beats->strategy());
    });
    buttons->addWidget(preview);
    buttons->addStretch(1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply Beat Sync"), shown);
    Kit::setProminentTint(apply, ZODColor::aiPurple());
    apply->setObjectName(QStringLiteral("applyBeatSync"));
    // Guarded like Preview. The settings are read from the store at the click, while the asset ID
    // is the one recorded for the analysis, so it belongs to the result even if the library's
    // music has changed since.
    connect(apply, &QPushButton::clicked, this, [this] {
        if (m_beats->syncResult() && m_actions.onApplySync)
            m_actions.onApplySync(*m_beats->syncResult(), m_beats->strategy(), m_beats->target(),
                                  m_beats->nudgeFrames(), m_beats->analysedAssetID());
    });
    buttons->addWidget(apply);
    blocks->addLayout(buttons);
}

// The hint page must be added after the result page to land on index 2.
void ORYNAIBeatSyncPanel::buildEmptyFace()
{
    auto* emptyView = new QWidget;
    QVBoxLayout* emptyColumn = Kit::column(emptyView, QMargins(0, 32, 0, 32), 12);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("music.note.list"), 40,
                                          ZODColor::withOpacity(ZODColor::aiPurple(), 0.2), emptyView),
                           0, Qt::AlignHCenter);
    QLabel* hint = Kit::label(QStringLiteral("Select a music track and tap Analyze\nto detect beats and sync cuts."),
                              10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, emptyView);
    hint->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(hint, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_body->addWidget(emptyView);
}

// The store is a child object and is deleted only by the base class destructor, after this body.
// Cancelling here stops the analysis while the panel's own members still exist.
ORYNAIBeatSyncPanel::~ORYNAIBeatSyncPanel()
{
    m_beats->cancel();
}

// Picks the music asset afresh from the editor's library on each call, so media added since the
// last run is considered.
void ORYNAIBeatSyncPanel::analyze()
{
    const std::optional<MediaAsset> choice = AIBeatSyncStore::chooseMusicAsset(m_editor.mediaAssets());
    // Without a choice the previous name stays, and the empty optional still goes to the store,
    // which handles that case.
    if (choice)
        m_beats->setMusicTrackName(choice->name);
    m_beats->analyze(choice);
}

// Brings the widgets up to date at once for callers that can't wait for the coalescer. The second
// call covers the case where no pass was pending.
void ORYNAIBeatSyncPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Draws beats as bars and energy peaks as dots along a time axis that fills the strip's width.
// Without a result only the rounded background appears.
void ORYNAIBeatSyncPanel::paintStrip(QPainter& p, const QRectF& r) const
{
    QPainterPath back;
    back.addRoundedRect(r, 4, 4);
    p.fillPath(back, ZODColor::bgLift());
    if (!m_beats->syncResult())
        return;
    const BeatSyncResult& res = *m_beats->syncResult();
    const double w = r.width(), h = r.height();
    // The axis ends one beat after the last one, so that beat stays inside the right edge: at 120
    // BPM with a last beat at 10 s it spans 10 + 60 / 120 = 10.5 s. With no beats or no positive
    // tempo, it falls back to 90 s.
    const double scale =
        res.beatPositions.isEmpty() || !(res.bpm > 0) ? 90.0 : res.beatPositions.last() + 60.0 / res.bpm;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // lengths before the divisions below.
    if (!(scale > 0))
        return;
    for (const double t : res.beatPositions) {
        // Subtracting 1 centres the 2 pixel bar on its time. On a strip 210 wide spanning 10.5 s,
        // a beat at 5 s falls at 100 and its bar starts at 99.
        const double x = r.left() + w * t / scale - 1;
        // Downbeats come as a separate list of times, so they are matched within 0.01 s instead of
        // by exact floating-point equality.
        const bool downbeat = std::any_of(res.downbeatPositions.cbegin(), res.downbeatPositions.cend(),
                                          [t](double d) { return std::abs(d - t) < 0.01; });
        // A downbeat takes the full height; another beat takes the middle half, from 10 to 30 on
        // the 40 pixel strip, in a fainter tint.
        if (downbeat)
            p.fillRect(QRectF(x, r.top(), 2, h), ZODColor::aiPurple());
        else
            p.fillRect(QRectF(x, r.top() + h / 4, 2, h / 2), ZODColor::withOpacity(ZODColor::aiPurple(), 0.3));
    }
    // Peaks are painted after the bars so the dots stay visible on top of them. The offset of 2
    // centres each 4 pixel dot on its time.
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::orange());
    for (const double t : res.energyPeaks)
        p.drawEllipse(QRectF(r.left() + w * t / scale - 2, r.top() + h * 0.1, 4, 4));
}

// Copies the whole store state into the widgets, in one direction only. It can run repeatedly, as
// it builds nothing and depends on no earlier pass.
void ORYNAIBeatSyncPanel::sync()
{
    const AIBeatSyncStore& b = *m_beats;
    const std::optional<BeatSyncResult>& res = b.syncResult();
    m_headerTempo->setVisible(res.has_value());
    if (res)
        m_headerTempo->setText(QString::asprintf("%.0f BPM", res->bpm));
    m_trackName->setText(b.musicTrackName().isEmpty() ? QStringLiteral("No music track selected") : b.musicTrackName());
    Kit::setTextColour(m_trackName, b.musicTrackName().isEmpty() ? ZODColor::textSecondary() : ZODColor::textPrimary());
    m_analyze->setEnabled(!b.isAnalyzing());
    m_banner->setVisible(b.errorMessage().has_value());
    m_bannerText->setText(b.errorMessage().value_or(QString()));
    // The order of the tests sets the priority: a running analysis hides an older result, a result
    // outranks an error, and the hint appears only when there is none of these.
    m_body->setCurrentIndex(b.isAnalyzing() ? analysing : res ? result : b.errorMessage() ? nothing : empty);
    if (res) {
        // The tempo keeps one decimal here but is rounded in the header, so 127.6 reads "127.6"
        // and "128 BPM". Bars are counted by downbeats, and a confidence of 0.87 becomes "87%".
        m_figures[0]->setText(QString::asprintf("%.1f", res->bpm));
        m_figures[1]->setText(QString::number(res->beatPositions.size()));
        m_figures[2]->setText(QString::number(res->downbeatPositions.size()));
        m_figures[3]->setText(QString::asprintf("%.0f%%", res->confidence * 100));
    }
    // The blockers last until the function returns. Without them, setting these controls would
    // fire their change signals and write the values back to the store that is being read.
    const QSignalBlocker b1(m_strategy), b2(m_nudge), b3(m_minimum), b4(m_preserve);
    m_strategy->setCurrentIndex(int(allCases<BeatSyncStrategy>().indexOf(b.strategy())));
    // The lookup gives null when no button has that id, hence the check.
    if (QAbstractButton* button = m_target->button(int(allCases<BeatSyncTarget>().indexOf(b.target()))))
        button->setChecked(true);
    m_nudge->setValue(int(b.nudgeFrames()));
    m_minimum->setValue(int(b.minimumClipLengthFrames()));
    m_preserve->setChecked(b.preserveIntentionalCuts());
    m_strip->update();
}

} // namespace oryn
