/*
 * Shows the compression report of one clip and lets the user start the analysis and filter the
 * artifact zones. The button hands the clip to the store, and the filter goes to the store as
 * well; the store's `changed` signal then leads through the coalescer to `sync()`. That method
 * reads everything from the store and shows one of three boxes: progress, empty state or report.
 * The build methods only create widgets and keep pointers to those that `sync()` fills, so all of
 * them must run before it.
 */
#include "Views/Panels/Video/CompressionAnalyzer/ORYNVideoCompressionAnalyzer.h"

#include "Core/Store/Video/VideoCompressionStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Video/CompressionAnalyzer/BitrateGraph.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Grades other than A to D, an empty one included, fall through to red.
QColor gradeColour(const QString& grade)
{
    if (grade == QLatin1String("A"))
        return Kit::systemGreen();
    if (grade == QLatin1String("B"))
        return ZODColor::green();
    if (grade == QLatin1String("C"))
        return ZODColor::accent();
    if (grade == QLatin1String("D"))
        return Kit::systemOrange();
    return Kit::systemRed();
}

// Both bounds are exclusive: 0.75 still gets the accent colour and 0.5 is already red.
QColor qualityColour(double quality)
{
    return quality > 0.75 ? Kit::systemGreen() : quality > 0.5 ? ZODColor::accent() : Kit::systemRed();
}

// `symbol` is a bare pointer that nobody frees, so it has to point to a string literal, as it does
// in `lookOf()`.
struct ZoneLook {
    const char* symbol;
    QColor colour;
};

ZoneLook lookOf(ArtifactZone::ArtifactType type)
{
    using T = ArtifactZone::ArtifactType;
    // There is no default case, so the compiler can warn when a new artifact type lacks a look.
    // The return below the switch serves a value that matches no case.
    switch (type) {
    case T::macroblock: return {"squareshape.split.2x2", Kit::systemRed()};
    case T::banding: return {"line.3.horizontal", Kit::systemOrange()};
    case T::noise: return {"waveform.badge.exclamationmark", Kit::systemYellow()};
    case T::aliasing: return {"triangle", Kit::systemPurple()};
    case T::motionBlur: return {"arrow.right.to.line", Kit::systemBlue()};
    }
    return {"triangle", Kit::systemRed()};
}

QLabel* symbol(const QString& name, double size, const QColor& colour, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    // The pixmap is rendered for the parent's pixel ratio at this moment, so `parent` must not be
    // null.
    icon->setPixmap(OrynSymbols::pixmap(name, size, colour, parent->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

void setColour(QLabel* label, const QColor& colour)
{
    Kit::styleBareText(label, colour);
}

} // namespace

ORYNVideoCompressionAnalyzer::ORYNVideoCompressionAnalyzer(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_store(new VideoCompressionStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("compressionAnalyzer"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 480));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    // Progress, empty state and report share the same stretch. Since `sync()` shows just one of
    // them at a time, the visible one takes all the space below the header.
    column->addWidget(buildProgress(), 1);
    column->addWidget(buildEmptyState(), 1);

    // The report.
    auto* content = new QWidget(this);
    auto* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    stack->addWidget(buildSummaryTiles(content));
    stack->addWidget(buildBitrateGraph(content));
    stack->addWidget(buildArtifactZones(content));
    stack->addStretch(1);
    m_reportBox = Kit::scrollArea(content, this);
    column->addWidget(m_reportBox, 1);

    // Observed before the first `sync()`, so later changes in the store reach the widgets; the
    // direct call then sets the initial state, as no signal has come yet.
    m_sync->observe(m_store, &VideoCompressionStore::changed);
    sync();
}

void ORYNVideoCompressionAnalyzer::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    // `Kit::header` hands its inner row back through `head`, which is where the button is added
    // below.
    column->addWidget(Kit::header(this, QStringLiteral("chart.bar.xaxis"), ZODColor::accent(),
                                  QStringLiteral("Compression Analyzer"), &head));
    m_analyze = Kit::plainButton(QStringLiteral("Analyze Clip"), 10, ZODColor::accent(), this);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNVideoCompressionAnalyzer::analyze);
    head->addWidget(m_analyze);
}

QWidget* ORYNVideoCompressionAnalyzer::buildProgress()
{
    m_progressBox = new QWidget(this);
    auto* progress = Kit::column(m_progressBox, QMargins(20, 20, 20, 20), 12);
    // `sync()` sets this bar in thousandths, which moves it more finely than whole percents would.
    m_progress = Kit::progressLine(340, m_progressBox);
    progress->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_progressText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progressBox);
    m_progressText->setObjectName(QStringLiteral("progressText"));
    progress->addWidget(m_progressText, 0, Qt::AlignHCenter);
    progress->addStretch(1);
    return m_progressBox;
}

// Empty state (also where a clip that cannot be read says so).
QWidget* ORYNVideoCompressionAnalyzer::buildEmptyState()
{
    m_empty = new QWidget(this);
    auto* empty = Kit::column(m_empty, QMargins(32, 32, 32, 32), 12);
    empty->addStretch(1);
    empty->addWidget(
        symbol(QStringLiteral("chart.bar.xaxis"), 36, ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), m_empty));
    // The text is left empty here because `sync()` chooses between the hint and the store's
    // failure message.
    m_emptyText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_empty);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    empty->addWidget(m_emptyText);
    // Twice the stretch of the one above the icon, which puts the content a little above the
    // middle.
    empty->addStretch(2);
    return m_empty;
}

// Grade, codec, average bitrate and quality, a tile each.
QWidget* ORYNVideoCompressionAnalyzer::buildSummaryTiles(QWidget* content)
{
    auto* tiles = new QWidget(content);
    tiles->setObjectName(QStringLiteral("summaryRow"));
    tiles->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(tiles, ZODColor::bgPanel(), 8);
    auto* tileRow = Kit::row(tiles);
    // The order is tied to `sync()`, which writes grade, codec, bit rate and quality to
    // `m_tiles[0]` to `m_tiles[3]`. Moving a caption means moving its value there too.
    const char* labels[4] = {"Grade", "Codec", "Avg Bitrate", "Quality"};
    for (int i = 0; i < 4; ++i) {
        auto* tile = new QWidget(tiles);
        auto* t = Kit::column(tile, QMargins(4, 8, 4, 8), 4);
        m_tiles[i] = Kit::label({}, 11, ORYNFontWeight::bold, ZODColor::textPrimary(), true, tile);
        // The names run from tileValue0 to tileValue3, from left to right.
        m_tiles[i]->setObjectName(QStringLiteral("tileValue%1").arg(i));
        m_tiles[i]->setAlignment(Qt::AlignCenter);
        t->addWidget(m_tiles[i]);
        QLabel* caption = Kit::label(QString::fromLatin1(labels[i]), 8, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, tile);
        caption->setAlignment(Qt::AlignCenter);
        t->addWidget(caption);
        tileRow->addWidget(tile, 1);
    }
    return tiles;
}

QWidget* ORYNVideoCompressionAnalyzer::buildBitrateGraph(QWidget* content)
{
    auto* graphBox = new QWidget(content);
    auto* graph = Kit::column(graphBox, {}, 8);
    graph->addWidget(Kit::label(QStringLiteral("Bitrate History"), 10, ORYNFontWeight::semibold,
                                ZODColor::textPrimary(), false, graphBox));
    m_graph = new BitrateGraph(graphBox);
    m_graph->setObjectName(QStringLiteral("bitrateGraph"));
    graph->addWidget(m_graph);
    // Created without a parent widget; `addLayout()` below adopts it. The dots and words therefore
    // get `graphBox` as their parent explicitly.
    auto* legend = Kit::row(nullptr, {}, 6);
    // These must be the colours that `BitrateGraph::paintEvent()` uses for the area, the key frame
    // marks and the average line, as nothing else links the legend to the graph.
    const std::pair<QColor, const char*> keys[] = {
        {ZODColor::accent(), "Bitrate"}, {ZODColor::green(), "Keyframe"}, {ZODColor::yellow(), "Average"}};
    for (const auto& [colour, word] : keys) {
        auto* dot = new QLabel(graphBox);
        dot->setFixedSize(8, 8);
        // A radius of 4 on a square of 8 pixels makes a circle.
        Kit::styleRoundedBackground(dot, ZODColor::withOpacity(colour, 0.4), 4);
        legend->addWidget(dot);
        legend->addWidget(Kit::label(QString::fromLatin1(word), 8, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                     false, graphBox));
        legend->addSpacing(6);
    }
    legend->addStretch(1);
    graph->addLayout(legend);
    m_note = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, graphBox);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    graph->addWidget(m_note);
    return graphBox;
}

QWidget* ORYNVideoCompressionAnalyzer::buildArtifactZones(QWidget* content)
{
    auto* zones = new QWidget(content);
    auto* zoneColumn = Kit::column(zones, {}, 8);
    auto* zoneHead = Kit::row(nullptr, {}, 8);
    m_zoneTitle = Kit::label({}, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, zones);
    m_zoneTitle->setObjectName(QStringLiteral("zoneTitle"));
    zoneHead->addWidget(m_zoneTitle);
    zoneHead->addStretch(1);
    // The choices come from the store, so the text passed back to it below is one of its own
    // filter names. Connecting after the picker is filled keeps the filling from counting as a
    // choice.
    m_filter = Kit::picker(VideoCompressionStore::artifactFilters(), 9, zones);
    m_filter->setObjectName(QStringLiteral("artifactFilter"));
    m_filter->setFixedWidth(150);
    connect(m_filter, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_store->setSelectedArtifactType(text); });
    zoneHead->addWidget(m_filter);
    zoneColumn->addLayout(zoneHead);
    m_noZones = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, zones);
    m_noZones->setObjectName(QStringLiteral("noZones"));
    zoneColumn->addWidget(m_noZones);
    // The rows get a container of their own, so `sync()` can empty their layout without touching
    // the title, the filter or the "no zones" line.
    auto* rows = new QWidget(zones);
    m_zoneRows = Kit::column(rows, {}, 4);
    zoneColumn->addWidget(rows);
    return zones;
}

ORYNVideoCompressionAnalyzer::~ORYNVideoCompressionAnalyzer() = default;

void ORYNVideoCompressionAnalyzer::analyze()
{
    // The clip is passed on even when there is none; the outcome comes back through the store, and
    // a failure message appears in the empty state.
    m_store->analyze(m_clip);
}

// Brings the widgets up to date at once. The direct `sync()` refreshes them whether or not a
// request was pending.
void ORYNVideoCompressionAnalyzer::syncNow()
{
    m_sync->flush();
    sync();
}

// Copies the store's state into the widgets and can run any number of times. The parts that exist
// without a report come first, then an early return, then the report itself.
void ORYNVideoCompressionAnalyzer::sync()
{
    const VideoCompressionStore& s = *m_store;
    // Disabled while an analysis runs, so a second click cannot start another.
    m_analyze->setEnabled(!s.isAnalyzing());
    m_progressBox->setVisible(s.isAnalyzing());
    // A progress of 0.42 sets the bar to 420 and the text to 42%.
    m_progress->setValue(int(std::lround(s.progress() * 1000)));
    m_progressText->setText(QStringLiteral("Analyzing compression data… %1%").arg(std::lround(s.progress() * 100)));
    // A running analysis hides a report even if the store holds one, so results and progress never
    // show together.
    const bool hasReport = !s.isAnalyzing() && s.report().has_value();
    m_reportBox->setVisible(hasReport);
    m_empty->setVisible(!s.isAnalyzing() && !hasReport);
    m_emptyText->setText(s.failureMessage()
                             ? *s.failureMessage()
                             : QStringLiteral("Select a clip and tap Analyze to inspect compression quality."));
    {
        // Setting the text would otherwise emit `currentTextChanged` and send the store's own
        // value back to it as if the user had picked it. The braces end the block right after the
        // call.
        const QSignalBlocker block(m_filter);
        m_filter->setCurrentText(s.selectedArtifactType());
    }
    // The report widgets keep their earlier contents here, which does not show because their box
    // was hidden above.
    if (!hasReport)
        return;
    const CompressionReport& r = *s.report();
    m_tiles[0]->setText(r.overallGrade);
    setColour(m_tiles[0], gradeColour(r.overallGrade));
    m_tiles[1]->setText(r.codec);
    setColour(m_tiles[1], ZODColor::textPrimary());
    m_tiles[2]->setText(QStringLiteral("%1 Kbps").arg(std::lround(r.avgBitrateKbps)));
    setColour(m_tiles[2], ZODColor::accent());
    m_tiles[3]->setText(QStringLiteral("%1%").arg(std::lround(r.avgQuality * 100)));
    setColour(m_tiles[3], qualityColour(r.avgQuality));
    // The graph gets the same average as the tile, so its line and the printed number agree.
    m_graph->setHistory(r.bitrateHistory, r.avgBitrateKbps);
    // Both notes can apply at once and are then joined by a space; with neither, the label is
    // hidden and takes up no room.
    QStringList notes;
    if (r.sampled)
        notes.append(QStringLiteral("Long clip: bit rates from sampled stretches of it."));
    if (r.skippedPackets > 0)
        notes.append(QStringLiteral("%1 packets with broken timestamps were skipped.").arg(r.skippedPackets));
    m_note->setText(notes.join(QLatin1Char(' ')));
    m_note->setVisible(!notes.isEmpty());
    // Counts every zone of the report, whatever the filter, so the number can be larger than the
    // rows listed below.
    m_zoneTitle->setText(QStringLiteral("Artifact Zones (%1)").arg(r.artifactZones.size()));

    // The rows are built anew on each run, so the old ones have to go first or they would pile up.
    Kit::clear(m_zoneRows);
    const QList<ArtifactZone> shown = s.filteredZones();
    // Separates two reasons for an empty list. For "All", macroblock and banding it means nothing
    // was found; for another filter the text says that the kind is not measured.
    const auto measuredKind = [](const QString& filter) {
        return filter == QLatin1String("All") || filter == rawValue(ArtifactZone::ArtifactType::macroblock)
            || filter == rawValue(ArtifactZone::ArtifactType::banding);
    };
    m_noZones->setVisible(shown.isEmpty());
    m_noZones->setText(measuredKind(s.selectedArtifactType())
                           ? QStringLiteral("No artifacts detected for selected filter.")
                           : s.selectedArtifactType() + QStringLiteral(" not measured."));
    // New rows need the container as their parent, and the layout knows which widget that is.
    QWidget* owner = m_zoneRows->parentWidget();
    for (const ArtifactZone& z : shown) {
        const ZoneLook look = lookOf(z.type);
        auto* line = new QWidget(owner);
        line->setObjectName(QStringLiteral("zoneRow"));
        line->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(line, ZODColor::bgPanel(), 4);
        auto* row = Kit::row(line, QMargins(8, 4, 8, 4), 8);
        QLabel* icon = symbol(QString::fromLatin1(look.symbol), 10, look.colour, line);
        icon->setFixedWidth(16);
        row->addWidget(icon);
        QLabel* kind = Kit::label(rawValue(z.type), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line);
        kind->setFixedWidth(100);
        row->addWidget(kind);
        // Both numbers go into a single `arg()` call and show one decimal: 1.25 to 3.5 seconds is
        // set in the form "1.2s – 3.5s", or with 1.3, depending on how the tie rounds.
        QLabel* span =
            Kit::label(QStringLiteral("%1s – %2s")
                           .arg(QString::number(z.startSeconds, 'f', 1), QString::number(z.endSeconds, 'f', 1)),
                       9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, line);
        span->setObjectName(QStringLiteral("zoneSpan"));
        row->addWidget(span);
        row->addStretch(1);
        auto* track = new QWidget(line);
        track->setFixedSize(50, 4);
        Kit::styleRoundedBackground(track, ZODColor::bgLift(), 2);
        auto* fill = new QWidget(track);
        fill->setObjectName(QStringLiteral("severityFill"));
        // The bar is 50 pixels wide at full severity: 0.3 fills 15 pixels, and anything above 1
        // stops at 50 instead of running past the track.
        fill->setGeometry(0, 0, int(std::lround(std::clamp(z.severity, 0.0, 1.0) * 50)), 4);
        Kit::styleRoundedBackground(fill, look.colour, 2);
        row->addWidget(track);
        m_zoneRows->addWidget(line);
    }
}

} // namespace oryn
