#include "Views/Panels/AI/PacingGrader/ORYNPacingGraderPanel.h"

#include "AI/Pacing/PacingGraderStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

namespace {

const QColor kBlue = QColor(0x0A, 0x84, 0xFF);
const QColor kOrange = QColor(0xFF, 0x9F, 0x0A);
const QColor kGreen = QColor(0x30, 0xD1, 0x58);
const QColor kRed = QColor(0xFF, 0x45, 0x3A);
const QColor kGray = QColor(0x8E, 0x8E, 0x93);

QColor ratingColor(PacingZone::ZoneRating rating)
{
    switch (rating) {
    case PacingZone::ZoneRating::tooFast: return kRed;
    case PacingZone::ZoneRating::onTarget: return kGreen;
    case PacingZone::ZoneRating::tooSlow: return kOrange;
    }
    return kGray;
}

// The beats as bars standing on the bottom edge, spaced by their order, and a
// line at half height.
class CutDensityStrip final : public QWidget {
public:
    explicit CutDensityStrip(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(60);
    }
    void show(QList<PacingBeat> beats)
    {
        m_beats = std::move(beats);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::bgPanel());
        p.drawRoundedRect(rect(), 8, 8);
        const double w = width();
        const double h = height();
        const double n = double(m_beats.size());
        for (qsizetype k = 1; k <= m_beats.size(); ++k) {
            const PacingBeat& b = m_beats.at(k - 1);
            const QColor colour = b.cutType == PacingBeat::CutType::hard ? ZODColor::accent()
                : b.cutType == PacingBeat::CutType::aiSuggested          ? ZODColor::aiPurple()
                                                                         : kGray;
            p.setBrush(ZODColor::withOpacity(colour, 0.8));
            p.drawRect(QRectF(w / (n + 1) * double(k) - 1, h - h * b.barHeight, 2, h * b.barHeight));
        }
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::yellow(), 0.4), 1));
        p.drawLine(QPointF(0, h * 0.5), QPointF(w, h * 0.5));
    }

private:
    QList<PacingBeat> m_beats;
};

QLabel* symbol(const QString& name, double size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QPixmap pixmap = OrynSymbols::pixmap(name, size, color, 2.0);
    pixmap.setDevicePixelRatio(2.0);
    label->setPixmap(pixmap);
    return label;
}

void setInk(QLabel* label, const QColor& color)
{
    Kit::styleBareText(label, color);
}

} // namespace

ORYNPacingGraderPanel::ORYNPacingGraderPanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_pacing(new PacingGraderStore(this))
{
    Kit::fill(this, ZODColor::bgDeep());
    QVBoxLayout* column = Kit::column(this);

    buildHeader(column);
    column->addWidget(Kit::divider(ZODColor::border(), this));

    buildProfileRow(column);
    column->addWidget(Kit::divider(ZODColor::border(), this));

    m_pages = new QStackedWidget(this);
    buildProgressPage();
    buildResultsPage();
    buildEmptyPage();
    column->addWidget(m_pages, 1);

    connect(m_analyze, &QPushButton::clicked, this, [this] {
        if (!m_pacing->isAnalyzing())
            m_pacing->analyze(m_store.currentTimeline(), m_store.analysis().perceptionGraph());
    });
    connect(m_profile, &QComboBox::currentTextChanged, m_pacing, &PacingGraderStore::setSelectedProfile);
    connect(m_pacing, &PacingGraderStore::changed, this, &ORYNPacingGraderPanel::sync);
    sync();
}

void ORYNPacingGraderPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &header));
    header->addWidget(symbol(QStringLiteral("waveform.path"), 11, ZODColor::accent(), this));
    header->addWidget(Kit::label(QStringLiteral("Pacing Grader"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                                 false, this));
    header->addStretch(1);
    m_analyze = new QPushButton(QStringLiteral("Analyze"), this);
    m_analyze->setObjectName(QStringLiteral("pacingGraderAnalyze"));
    m_analyze->setFont(ORYNType::systemFont(10, ORYNFontWeight::semibold));
    m_analyze->setCursor(Qt::PointingHandCursor);
    Kit::setSheet(
        m_analyze,
        Kit::buttonStyle(ZODColor::accent(), ZODColor::textPrimary(), 5, 2, 8)
            + Kit::lookSheet({Kit::ownTypeSelector(m_analyze)},
                             {.disabled = Kit::SheetBox{.text = ZODColor::textDisabled(),
                                                        .fill = ZODColor::withOpacity(ZODColor::accent(), 0.35)}}));
    header->addWidget(m_analyze);
}

void ORYNPacingGraderPanel::buildProfileRow(QVBoxLayout* column)
{
    QHBoxLayout* profileRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 4, 12, 4), 8, &profileRow));
    profileRow->addWidget(Kit::label(QStringLiteral("Target profile:"), 10, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, this));
    QStringList names;
    for (const auto& [name, target] : PacingGraderStore::profileTargets())
        names.append(name);
    std::sort(names.begin(), names.end());
    m_profile = Kit::picker(names, 10, this);
    m_profile->setObjectName(QStringLiteral("pacingGraderProfile"));
    m_profile->setAccessibleName(QStringLiteral("Target profile"));
    m_profile->setStyleSheet(Kit::controlStyleSheet(10));
    m_profile->setCurrentText(m_pacing->selectedProfile());
    profileRow->addWidget(m_profile);
    profileRow->addStretch(1);
    m_target = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::accent(), true, this);
    profileRow->addWidget(m_target);
}

void ORYNPacingGraderPanel::buildProgressPage()
{
    auto* progress = new QWidget;
    QVBoxLayout* progressColumn = Kit::column(progress, QMargins(0, 40, 0, 40), 12);
    auto* spinner = new QProgressBar(progress);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 4);
    progressColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    progressColumn->addWidget(Kit::label(QStringLiteral("Analyzing cut rhythm…"), 10, ORYNFontWeight::regular,
                                         ZODColor::textSecondary(), false, progress),
                              0, Qt::AlignHCenter);
    progressColumn->addStretch(1);
    m_pages->addWidget(progress);
}

void ORYNPacingGraderPanel::buildResultsPage()
{
    auto* results = new QWidget;
    Kit::fill(results, ZODColor::bgDeep());
    QVBoxLayout* resultColumn = Kit::column(results, QMargins(12, 12, 12, 12), 12);
    auto* stats = new QWidget(results);
    stats->setObjectName(QStringLiteral("pacingGraderStats"));
    stats->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(stats, ZODColor::bgPanel(), 8);
    QHBoxLayout* statRow = Kit::row(stats, {}, 0);
    for (const QString& name :
         {QStringLiteral("Overall"), QStringLiteral("Target"), QStringLiteral("Peak"), QStringLiteral("Rhythm")}) {
        auto* chip = new QWidget(stats);
        QVBoxLayout* chipColumn = Kit::column(chip, QMargins(0, 8, 0, 8), 4);
        QLabel* value = Kit::label(QString(), ORYNType::systemFont(11, ORYNFontWeight::bold, true), kBlue, chip);
        value->setAlignment(Qt::AlignCenter);
        chipColumn->addWidget(value);
        QLabel* label = Kit::label(name, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, chip);
        label->setAlignment(Qt::AlignCenter);
        setInk(label, ZODColor::textSecondary());
        chipColumn->addWidget(label);
        statRow->addWidget(chip, 1);
        m_stats.append(value);
    }
    resultColumn->addWidget(stats);
    resultColumn->addWidget(Kit::label(QStringLiteral("Cut Density"), 10, ORYNFontWeight::semibold,
                                       ZODColor::textPrimary(), false, results));
    m_density = new CutDensityStrip(results);
    resultColumn->addWidget(m_density);
    resultColumn->addWidget(Kit::label(QStringLiteral("30-Second Zones"), 10, ORYNFontWeight::semibold,
                                       ZODColor::textPrimary(), false, results));
    m_zones = new QWidget(results);
    m_zoneRows = Kit::column(m_zones, {}, 8);
    resultColumn->addWidget(m_zones);
    resultColumn->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(results, m_pages);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pages->addWidget(scroll);
}

void ORYNPacingGraderPanel::buildEmptyPage()
{
    auto* empty = new QWidget;
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(24, 32, 24, 32), 12);
    emptyColumn->addWidget(
        symbol(QStringLiteral("waveform.path"), 40, ZODColor::withOpacity(ZODColor::accent(), 0.2), empty), 0,
        Qt::AlignHCenter);
    QLabel* hint = Kit::label(QStringLiteral("Analyze your timeline to grade cut pacing vs creator targets."), 10,
                              ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch(1);
    m_pages->addWidget(empty);
}

ORYNPacingGraderPanel::~ORYNPacingGraderPanel() = default;

int ORYNPacingGraderPanel::shownPage() const
{
    return m_pages->currentIndex();
}

QList<QStringList> ORYNPacingGraderPanel::zoneTexts() const
{
    QList<QStringList> rows;
    for (QWidget* row : m_zones->findChildren<QWidget*>(QStringLiteral("pacingZoneRow"), Qt::FindDirectChildrenOnly)) {
        QStringList texts;
        for (QLabel* label : row->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts.append(label->text());
        rows.append(texts);
    }
    return rows;
}

void ORYNPacingGraderPanel::sync()
{
    const PacingGrade& g = m_pacing->grade();
    m_analyze->setEnabled(!m_pacing->isAnalyzing());
    {
        const QSignalBlocker block(m_profile);
        m_profile->setCurrentText(m_pacing->selectedProfile());
    }
    m_target->setText(QString::asprintf("%.1f cuts/min", g.targetCPM));
    m_pages->setCurrentIndex(m_pacing->isAnalyzing() ? 0 : g.beats.isEmpty() ? 2 : 1);
    if (m_pacing->isAnalyzing() || g.beats.isEmpty())
        return;

    const std::pair<QString, QColor> stats[] = {
        {QString::asprintf("%.1f/min", g.overallCPM), kBlue},
        {QString::asprintf("%.1f/min", g.targetCPM), ZODColor::accent()},
        {QString::asprintf("%.1f/min", g.peakCPM), kOrange},
        {QString::asprintf("%.0f%%", g.rhythmScore * 100.0), g.rhythmScore >= 0.75 ? kGreen : kOrange},
    };
    for (qsizetype i = 0; i < m_stats.size(); ++i) {
        m_stats[i]->setText(stats[i].first);
        setInk(m_stats[i], stats[i].second);
    }
    static_cast<CutDensityStrip*>(m_density)->show(g.beats);

    while (QLayoutItem* item = m_zoneRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PacingZone& z : g.zones) {
        const QColor colour = ratingColor(z.rating);
        auto* row = new QWidget(m_zones);
        row->setObjectName(QStringLiteral("pacingZoneRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 4);
        QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 8);
        auto* dot = new QWidget(row);
        dot->setFixedSize(8, 8);
        Kit::styleRoundedBackground(dot, colour, 4);
        line->addWidget(dot, 0, Qt::AlignVCenter);
        QLabel* range = Kit::label(QString::asprintf("%.0f\u2013%.0fs", z.startSeconds, z.endSeconds), 9,
                                   ORYNFontWeight::regular, ZODColor::textSecondary(), true, row);
        setInk(range, ZODColor::textSecondary());
        line->addWidget(range);
        QLabel* rate =
            Kit::label(QString::asprintf("%.1f c/m", z.cutsPerMinute), 9, ORYNFontWeight::medium, colour, false, row);
        setInk(rate, colour);
        line->addWidget(rate);
        line->addStretch(1);
        QLabel* rating = Kit::label(PacingGrade::ratingLabel(z.rating), 8, ORYNFontWeight::regular, colour, false, row);
        setInk(rating, colour);
        line->addWidget(rating);
        m_zoneRows->addWidget(row);
    }
}

} // namespace oryn
