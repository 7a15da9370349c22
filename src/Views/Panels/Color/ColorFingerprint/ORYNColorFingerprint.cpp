/*
 * Measures the project's clips for colour and lists them in similarity groups. The constructor
 * builds the widgets once; afterwards sync() alone decides what they show, picking the progress
 * box, the results or the empty state. "Analyze" passes the current assets to the store, whose
 * changed signal returns to sync() through the coalescer. The group rows are rebuilt on each sync
 * that has results, and a row's "Match" button carries its index back to matchGroup(). From there
 * the host's callback can use the static recordMatch() to turn the group into JSON for the effect
 * writer.
 */
#include "Views/Panels/Color/ColorFingerprint/ORYNColorFingerprint.h"

#include "Core/Store/Color/ColorFingerprintStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Json.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Color/ColorFingerprint/ColorFingerprintEffectWriter.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// `label` points at a string literal, so nothing here is owned. rebuildGroups() reads it with
// fromLatin1(), so a new text must stay within Latin-1.
struct GroupStatus {
    const char* label;
    QColor colour;
};

// Maps a group's deviation to its text and colour. The limits are exclusive and tested from the
// smallest up: 0.04 is "Consistent", exactly 0.05 is already "Minor Diff", and 0.1 or more is
// "Needs Match".
GroupStatus statusOf(double deviation)
{
    if (deviation < 0.05)
        return {"Consistent", Kit::systemGreen()};
    if (deviation < 0.1)
        return {"Minor Diff", ZODColor::accent()};
    return {"Needs Match", Kit::systemOrange()};
}

QColor swatchColour(const ColorFingerprint& f)
{
    // fromHsvF() wants each part in 0 to 1, so the hue is taken as degrees and divided: 210
    // becomes about 0.583. Values outside the range are clamped, as Qt would otherwise give an
    // invalid colour. Luminance stands in for the HSV value, so the swatch is an approximation.
    return QColor::fromHsvF(float(std::clamp(f.avgHue / 360.0, 0.0, 1.0)), float(std::clamp(f.avgSaturation, 0.0, 1.0)),
                            float(std::clamp(f.avgLuminance, 0.0, 1.0)));
}

// Returns the value label and not the box, because sync() later writes only the number. The
// stretch of 1 on each box shares the row's width evenly between the tiles.
QLabel* tile(QWidget* parent, QHBoxLayout* row, const QString& caption)
{
    auto* box = new QWidget(parent);
    auto* column = Kit::column(box, QMargins(4, 12, 4, 12), 4);
    QLabel* value = Kit::label({}, 14, ORYNFontWeight::bold, ZODColor::textPrimary(), false, box);
    value->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    QLabel* label = Kit::label(caption, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, box);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    row->addWidget(box, 1);
    return value;
}

void tint(QLabel* label, const QColor& colour)
{
    Kit::styleBareText(label, colour);
}

} // namespace

ORYNColorFingerprint::ORYNColorFingerprint(JobRegistry& jobs, Assets assets, MatchGroup onMatchGroup, QWidget* parent)
    : QWidget(parent)
    , m_assets(std::move(assets))
    , m_onMatch(std::move(onMatchGroup))
    , m_store(new ColorFingerprintStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("colorFingerprintPanel"));
    // The descriptor declares the same 440 by 520, so the two places change together.
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 520));
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("square.3.layers.3d"), ZODColor::accent(),
                                  QStringLiteral("Color Fingerprint"), &head));
    m_badge = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, this);
    m_badge->setObjectName(QStringLiteral("inconsistentBadge"));
    m_badge->setContentsMargins(4, 2, 4, 2);
    Kit::styleRoundedBackground(m_badge, ZODColor::withOpacity(ZODColor::orange(), 0.12), 4, ZODColor::orange());
    head->addWidget(m_badge);
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze"), this, Kit::ButtonSize::mini);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNColorFingerprint::analyze);
    head->addWidget(m_analyze);
    column->addWidget(Kit::divider(this));

    // The progress box, the results and the empty state sit in the same column, each with stretch
    // 1. sync() keeps exactly one of them visible, and that one takes all the height below the
    // header.
    m_progressBox = new QWidget(this);
    auto* progress = Kit::column(m_progressBox, QMargins(12, 40, 12, 40), 12);
    QLabel* spinner =
        Kit::label(QStringLiteral("…"), 14, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progressBox);
    spinner->setAlignment(Qt::AlignCenter);
    progress->addWidget(spinner);
    m_progressText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progressBox);
    m_progressText->setObjectName(QStringLiteral("progressText"));
    m_progressText->setAlignment(Qt::AlignCenter);
    progress->addWidget(m_progressText);
    auto* cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::accent(), m_progressBox);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Only the store is told. The progress box goes away when a later sync() finds isAnalyzing()
    // false.
    connect(cancel, &QPushButton::clicked, this, [this] { m_store->cancel(); });
    progress->addWidget(cancel, 0, Qt::AlignHCenter);
    progress->addStretch(1);
    column->addWidget(m_progressBox, 1);

    auto* content = new QWidget(this);
    auto* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    auto* summary = new QWidget(content);
    summary->setObjectName(QStringLiteral("summarySection"));
    summary->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(summary, ZODColor::bgPanel(), 8);
    auto* tiles = Kit::row(summary);
    m_tiles[0] = tile(summary, tiles, QStringLiteral("Clips"));
    m_tiles[1] = tile(summary, tiles, QStringLiteral("Groups"));
    m_tiles[2] = tile(summary, tiles, QStringLiteral("Issues"));
    for (int i = 0; i < 3; ++i)
        m_tiles[i]->setObjectName(QStringLiteral("tileValue%1").arg(i));
    stack->addWidget(summary);
    m_unreadable = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, content);
    m_unreadable->setObjectName(QStringLiteral("unreadable"));
    m_unreadable->setWordWrap(true);
    stack->addWidget(m_unreadable);
    stack->addWidget(Kit::label(QStringLiteral("Similarity Groups"), 10, ORYNFontWeight::semibold,
                                ZODColor::textPrimary(), false, content));
    auto* rows = new QWidget(content);
    m_groupRows = Kit::column(rows, {}, 8);
    stack->addWidget(rows);
    stack->addStretch(1);
    m_results = Kit::scrollArea(content, this);
    column->addWidget(m_results, 1);

    m_empty = Kit::emptyState(QStringLiteral("square.3.layers.3d"),
                              QStringLiteral("Analyze clips to identify color consistency issues\nand group visually "
                                             "similar shots."),
                              this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    column->addWidget(m_empty, 1);

    // This comes last because sync() writes to the labels and boxes made above. The direct call
    // sets the first state; without it all three views would show together until the store's first
    // change.
    m_sync->observe(m_store, &ColorFingerprintStore::changed);
    sync();
}

ORYNColorFingerprint::~ORYNColorFingerprint() = default;

void ORYNColorFingerprint::analyze()
{
    // The assets are fetched at the click, so the run covers the project as it is now. An empty
    // callback would throw when called, hence the empty list in its place.
    m_store->analyze(m_assets ? m_assets() : QList<MediaAsset>());
}

void ORYNColorFingerprint::matchGroup(int row)
{
    const auto& groups = m_store->groups();
    // The button keeps the number it got at the last rebuild, so the row is checked against the
    // store's present groups. A row out of range or an empty callback makes this a no-op.
    if (row >= 0 && row < groups.size() && m_onMatch)
        m_onMatch(groups[row].clips);
}

// Packs the group for the effect writer, which averages over the list it gets. The whole group
// must therefore go in one call: two clips with luminance 0.4 and 0.6 both get the target 0.5,
// while separate calls would leave each with its own value.
void ORYNColorFingerprint::recordMatch(const PanelApplyContext& context, const QList<ColorFingerprint>& group)
{
    Json list = Json::array();
    for (const ColorFingerprint& f : group) {
        // The writer looks up clipName, avgHue, avgSaturation and avgLuminance by these exact
        // keys, so a key renamed here must be renamed there too. toStdString() gives UTF-8, the
        // encoding nlohmann::json expects.
        Json j{{"id", f.id.toStdString()},
               {"clipName", f.clipName.toStdString()},
               {"avgHue", f.avgHue},
               {"avgSaturation", f.avgSaturation},
               {"avgLuminance", f.avgLuminance},
               {"contrastRatio", f.contrastRatio},
               {"warmthBias", f.warmthBias},
               {"dominantHue", f.dominantHue}};
        // A fingerprint without a group gets no key at all. The writer sums only under non-empty
        // group IDs and otherwise takes the fingerprint's own values as its target.
        if (f.similarGroupID)
            j["similarGroupID"] = f.similarGroupID->toStdString();
        list.push_back(std::move(j));
    }
    ColorFingerprintEffectWriter::write(context, list);
}

// The direct sync() refreshes the panel even when no store change was waiting. That matters for
// the asset count, which is read from the callback and has no signal observed here.
void ORYNColorFingerprint::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNColorFingerprint::rebuildGroups()
{
    // The old rows go first, then one box is added per group in the store's order. A row's
    // position thus equals its index in groups(), which matchGroup() relies on.
    Kit::clear(m_groupRows);
    QWidget* owner = m_groupRows->parentWidget();
    const auto& groups = m_store->groups();
    for (int i = 0; i < groups.size(); ++i) {
        const SimilarityGroup& g = groups[i];
        const GroupStatus status = statusOf(g.avgDeviation);
        auto* box = new QWidget(owner);
        box->setObjectName(QStringLiteral("colorGroupRow"));
        box->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(box, ZODColor::bgPanel(), 8);
        auto* rowColumn = Kit::column(box, QMargins(12, 8, 12, 8), 8);
        // This layout starts without a parent and is adopted by addLayout() below. Its widgets are
        // given `box` as their parent directly.
        auto* line = Kit::row(nullptr, {}, 8);
        auto* dot = new QLabel(box);
        dot->setFixedSize(10, 10);
        // A radius of 5 on a 10 by 10 label makes it a full circle.
        Kit::styleRoundedBackground(dot, status.colour, 5);
        line->addWidget(dot);
        line->addWidget(Kit::label(g.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, box));
        line->addWidget(Kit::label(CountText::of(g.clips.size(), u"clip"), 9, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, box));
        line->addStretch(1);
        QLabel* state =
            Kit::label(QString::fromLatin1(status.label), 8, ORYNFontWeight::regular, status.colour, false, box);
        state->setObjectName(QStringLiteral("groupStatus"));
        line->addWidget(state);
        QPushButton* match = Kit::plainButton(QStringLiteral("Match"), 9, ZODColor::accent(), box);
        match->setObjectName(QStringLiteral("matchButton"));
        // The index is captured by value. A reference to the group would dangle once the store
        // replaces its list.
        connect(match, &QPushButton::clicked, this, [this, i] { matchGroup(i); });
        line->addWidget(match);
        rowColumn->addLayout(line);
        auto* strip = new QWidget(box);
        auto* swatches = Kit::row(strip, QMargins(16, 0, 0, 0), 4);
        for (const ColorFingerprint& f : g.clips) {
            auto* cell = new QWidget(strip);
            auto* cellColumn = Kit::column(cell, {}, 4);
            auto* swatch = new QLabel(cell);
            swatch->setObjectName(QStringLiteral("swatch"));
            swatch->setFixedSize(36, 24);
            Kit::styleRoundedBackground(swatch, swatchColour(f), 4);
            cellColumn->addWidget(swatch);
            QLabel* name = Kit::label(fontMetrics().elidedText(f.clipName, Qt::ElideRight, 36), 6,
                                      ORYNFontWeight::regular, ZODColor::textSecondary(), false, cell);
            name->setFixedWidth(36);
            cellColumn->addWidget(name);
            swatches->addWidget(cell);
        }
        swatches->addStretch(1);
        // Both scroll bars are hidden to keep the strip at 44 pixels, yet a strip wider than the
        // box can still be moved with a horizontal wheel or trackpad. setWidget() takes ownership
        // of the strip.
        auto* scroller = new QScrollArea(box);
        scroller->setWidget(strip);
        scroller->setWidgetResizable(true);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setFixedHeight(44);
        Kit::styleClearBackground(scroller);
        rowColumn->addWidget(scroller);
        m_groupRows->addWidget(box);
    }
}

void ORYNColorFingerprint::sync()
{
    const ColorFingerprintStore& s = *m_store;
    // Without a callback the count is 0, which also keeps "Analyze" disabled.
    const qsizetype assetCount = m_assets ? m_assets().size() : 0;
    m_analyze->setEnabled(!s.isAnalyzing() && assetCount > 0);
    const int outliers = s.outliersCount();
    m_badge->setVisible(outliers >= 1);
    m_badge->setText(QStringLiteral("%1 inconsistent").arg(outliers));
    m_progressBox->setVisible(s.isAnalyzing());
    m_progressText->setText(QStringLiteral("Measuring color fingerprints for ") + CountText::of(assetCount, u"clip")
                            + QStringLiteral("…"));
    // Fingerprints from an earlier run don't count while a new one is going, so the progress box
    // replaces the old results.
    const bool hasResults = !s.isAnalyzing() && !s.fingerprints().isEmpty();
    m_results->setVisible(hasResults);
    m_empty->setVisible(!s.isAnalyzing() && !hasResults);
    // The hidden tiles and rows may keep old contents here, as the next sync with results rewrites
    // them all before use.
    if (!hasResults)
        return;
    m_tiles[0]->setText(QString::number(s.fingerprints().size()));
    tint(m_tiles[0], Kit::systemBlue());
    m_tiles[1]->setText(QString::number(s.groups().size()));
    tint(m_tiles[1], ZODColor::accent());
    m_tiles[2]->setText(QString::number(outliers));
    // This is the same number as in the header badge. At 0 the badge is hidden, but the tile stays
    // and turns green.
    tint(m_tiles[2], outliers == 0 ? Kit::systemGreen() : Kit::systemOrange());
    const int unreadable = s.unreadableCount();
    m_unreadable->setVisible(unreadable > 0);
    // The verb follows the number: "shows" for one clip, "show" for several. At 0 the label is
    // hidden, so that wording is never seen.
    m_unreadable->setText(QStringLiteral("%1 could not be read and %2 neutral colour.")
                              .arg(CountText::of(unreadable, u"clip"), CountText::verb(unreadable, u"shows", u"show")));
    rebuildGroups();
}

} // namespace oryn
