/*
 * Turns parts of an analysis graph into finished Qt widgets, one per section, for a panel that
 * clears and rebuilds them when the data changes. ProjectAnalysisSummary picks the figures and
 * rows, and QualityScoreBand gives the percent text, band label and colour, so rings and tiles use
 * the same bands. Nothing here keeps state: the sections copy into their callbacks whatever is
 * needed later, and report presses through the command hook or the toggle callback.
 */
#include "Views/Panels/Organization/Analysis/AnalysisPanelSections.h"

#include "Core/Store/Organization/ProjectAnalysisSummary.h"
#include "Core/Store/Organization/QualityScoreBand.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ORYNMetricTile.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/Organization/AnalysisKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
namespace Summary = ProjectAnalysisSummary;
using Band = QualityScoreBand;

namespace {

QVBoxLayout* sectionColumn(QWidget* section, int spacing)
{
    QVBoxLayout* column = Kit::column(section, {}, spacing);
    return column;
}

// Adds the sign to a score's percent text, so "82" becomes "82%". A lone dash, the text for no
// figure, is returned as it is.
QString percentWithSign(double score)
{
    const QString p = Band::percent(score);
    return p == u"\u2014" ? p : p + u'%';
}

// Makes a flat button that serves as a whole row: it fills the width and holds its height fixed.
// QPushButton works out its height from its own text and icon, not from a layout placed inside it,
// so callers set a minimum height once the row is filled.
QPushButton* rowButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

// The 4 pixels under the text come on top of the column's spacing: with a spacing of 4, the first
// row sits 8 pixels below the title text.
QWidget* AnalysisPanelSections::sectionHeader(const QString& title, QWidget* parent)
{
    QLabel* label = Kit::label(title.toUpper(), 9, ORYNFontWeight::semibold, ZODColor::textDisabled(), false, parent);
    label->setContentsMargins(0, 0, 0, 4);
    return label;
}

QWidget* AnalysisPanelSections::overallQualityRing(const PerceptionQualitySummary& q, QWidget* parent)
{
    auto* section = new QWidget(parent);
    QHBoxLayout* row = Kit::row(section, {}, 12);
    const double overall = Summary::overall(q);
    const auto level = Band::of(overall);
    const QColor colour = Band::colour(level);
    // A score that isn't finite gets no unit, because there is then no number for a "%" to follow.
    QWidget* ring = AnalysisKit::ring(overall, colour, 52, 5, Band::percent(overall), 15,
                                      std::isfinite(overall) ? QStringLiteral("%") : QString(), section);
    ring->setObjectName(QStringLiteral("overallQualityRing"));
    ring->setToolTip(percentWithSign(overall));
    row->addWidget(ring);
    QVBoxLayout* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(Kit::label(QStringLiteral("Overall Quality"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                               false, section));
    text->addWidget(AnalysisKit::badge(Band::label(level), colour, section), 0, Qt::AlignLeft);
    text->addWidget(Kit::label(QStringLiteral("Avg of 4 quality metrics"), 9, ORYNFontWeight::regular,
                               ZODColor::textDisabled(), false, section));
    row->addLayout(text);
    row->addStretch(1);
    return section;
}

QWidget* AnalysisPanelSections::qualityScores(const PerceptionQualitySummary& q, QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = sectionColumn(section, 8);
    column->addWidget(sectionHeader(QStringLiteral("Quality"), section));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    int index = 0;
    for (const auto& [label, scoreAndIcon] : Summary::tiles(q)) {
        const auto level = Band::of(scoreAndIcon.first);
        auto* tile = new ORYNMetricTile(label, percentWithSign(scoreAndIcon.first), Band::label(level), std::nullopt,
                                        scoreAndIcon.second, Band::colour(level), section);
        tile->setObjectName(QStringLiteral("qualityTile") + label);
        // Fills two columns row by row: index 2 goes to row 1, column 0, and index 3 to row 1,
        // column 1.
        grid->addWidget(tile, index / 2, index % 2);
        ++index;
    }
    column->addLayout(grid);
    return section;
}

// Compares the scores with a style's thresholds and shows one overall ring and three bars. An
// absent target goes straight to Summary::alignment, which decides what the figures are then.
QWidget* AnalysisPanelSections::styleAlignmentSection(const PerceptionQualitySummary& q, const QString& label,
                                                      const std::optional<LearningThresholds>& target,
                                                      const CommandHook& hook, QWidget* parent)
{
    const auto alignment = Summary::alignment(q, target);
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("styleAlignmentCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(card,
                      {.normal = {.fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.06),
                                  .edge = Kit::SheetEdge(0.5, ZODColor::withOpacity(ZODColor::aiPurple(), 0.2)),
                                  .radius = 8}});
    QVBoxLayout* column = Kit::column(card, QMargins(8, 8, 8, 8), 8);
    column->addWidget(sectionHeader(QStringLiteral("Style Alignment \u2014 ") + label, card));
    QHBoxLayout* row = new QHBoxLayout;
    row->setSpacing(8);
    QWidget* ring = AnalysisKit::ring(alignment.overall, ZODColor::aiPurple(), 32, 3, Band::percent(alignment.overall),
                                      9, QString(), card);
    ring->setObjectName(QStringLiteral("styleAlignmentRing"));
    ring->setToolTip(Band::percent(alignment.overall));
    row->addWidget(ring);
    QVBoxLayout* bars = new QVBoxLayout;
    bars->setSpacing(4);
    // The names double as bar titles and as the ends of the object names, so the audio percentage
    // is found as styleAlignAudio; changing a caption changes that name too.
    for (const auto& [name, value] :
         {std::pair{QStringLiteral("Pacing"), alignment.pacing}, std::pair{QStringLiteral("Audio"), alignment.audio},
          std::pair{QStringLiteral("Color"), alignment.colour}}) {
        QHBoxLayout* bar = new QHBoxLayout;
        bar->setSpacing(4);
        QLabel* title = Kit::label(name, 9, ORYNFontWeight::regular, ZODColor::textDisabled(), false, card);
        // Each bar is a separate layout, so the fixed widths of 34 for the title and 30 for the
        // percentage are what make the three bars start and end at the same x.
        title->setFixedWidth(34);
        bar->addWidget(title);
        bar->addWidget(AnalysisKit::bar(value, ZODColor::withOpacity(ZODColor::aiPurple(), 0.7), ZODColor::bgHover(), 0,
                                        3, 1, 0, card),
                       1);
        QLabel* percent = Kit::label(percentWithSign(value), 9, ORYNFontWeight::semibold,
                                     ZODColor::withOpacity(ZODColor::aiPurple(), 0.8), true, card);
        percent->setObjectName(QStringLiteral("styleAlign") + name);
        percent->setFixedWidth(30);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bar->addWidget(percent);
        bars->addLayout(bar);
    }
    row->addLayout(bars, 1);
    column->addLayout(row);
    QPushButton* change = Kit::plainButton(QStringLiteral("Change style or generate inspired edit \u2192"), 10,
                                           ZODColor::withOpacity(ZODColor::aiPurple(), 0.8), card);
    change->setObjectName(QStringLiteral("styleAlignmentChange"));
    AnalysisKit::sendsCommands(change, hook, {QStringLiteral("show creator library")});
    column->addWidget(change, 0, Qt::AlignLeft);
    return card;
}

// Gives each check a row that ends in an "OK" badge when it passes and a "Fix" button when it
// fails. The rows are settled at build time, so a check that turns good later shows it only once
// the section is built again.
QWidget* AnalysisPanelSections::exportChecklist(const PerceptionQualitySummary& q, const CommandHook& hook,
                                                QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = sectionColumn(section, 4);
    column->addWidget(sectionHeader(QStringLiteral("Export Readiness"), section));
    const QColor green = Band::colour(Band::Level::good);
    const QColor red = Band::colour(Band::Level::poor);
    for (const auto& item : Summary::checklist(q)) {
        QHBoxLayout* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(
            new SymbolView(item.passes ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle.fill"),
                           11, item.passes ? green : red, section));
        row->addWidget(Kit::label(item.label, 10, ORYNFontWeight::regular,
                                  item.passes ? ZODColor::textSecondary() : ZODColor::textPrimary(), false, section));
        row->addStretch(1);
        if (item.passes) {
            row->addWidget(AnalysisKit::badge(QStringLiteral("OK"), ZODColor::withOpacity(green, 0.8), section));
        } else {
            QPushButton* fix =
                Kit::plainButton(QStringLiteral("Fix \u2192"), 9, ZODColor::withOpacity(red, 0.9), section);
            fix->setObjectName(QStringLiteral("checklistFix"));
            // The fix buttons share one object name, so the label stored as a property says which
            // check a button belongs to.
            fix->setProperty("row", item.label);
            Kit::setSheet(fix,
                          Kit::buttonStyle(ZODColor::withOpacity(red, 0.12), ZODColor::withOpacity(red, 0.9), 4, 1, 6));
            Kit::addLook(fix, {.normal = {.edge = Kit::SheetEdge(0.5, ZODColor::withOpacity(red, 0.3))}});
            AnalysisKit::sendsCommands(fix, hook, {item.command}, QStringLiteral("Run AI fix for: ") + item.label);
            row->addWidget(fix);
        }
        column->addLayout(row);
    }
    return section;
}

QWidget* AnalysisPanelSections::fixSuggestionsRow(const PerceptionQualitySummary& q, const CommandHook& hook,
                                                  QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = sectionColumn(section, 4);
    column->addWidget(sectionHeader(QStringLiteral("Suggested Fixes"), section));
    for (const auto& fix : Summary::fixes(q)) {
        QPushButton* button = rowButton(section);
        button->setObjectName(QStringLiteral("suggestedFix"));
        button->setProperty("label", fix.label);
        Kit::styleFilledButton(button, Kit::grey(0.12), 4);
        QHBoxLayout* row = Kit::row(button, QMargins(8, 4, 8, 4), 8);
        row->addWidget(new SymbolView(fix.icon, 11, ZODColor::aiGold(), button));
        row->addWidget(Kit::label(fix.label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, button));
        row->addStretch(1);
        row->addWidget(new SymbolView(QStringLiteral("arrow.right.circle"), 11, ZODColor::textDisabled(), button));
        // Runs after the row has its content, because the hint is measured from the widgets
        // already in the layout; without it the button would stay as tall as an empty text button
        // and squeeze the labels.
        button->setMinimumHeight(row->sizeHint().height());
        AnalysisKit::sendsCommands(button, hook, {fix.command});
        column->addWidget(button);
    }
    return section;
}

// Paints the shots in one widget rather than making a widget for each, so a playhead move costs a
// repaint and no rebuilding.
QWidget* AnalysisPanelSections::shotTimeline(const QList<PerceptionShot>& shots, std::function<qint64()> currentFrame,
                                             QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = sectionColumn(section, 4);
    column->addWidget(sectionHeader(QStringLiteral("Shots  (%1)").arg(shots.size()), section));
    // Both captures are copies, as painting happens after the call has returned and the caller's
    // list may be gone by then. An empty currentFrame counts as frame 0.
    auto* strip = new PaintedView(
        [shots, currentFrame](QPainter& p, const QRectF& r) {
            const double length = double(Summary::stripLength(shots));
            const qint64 now = currentFrame ? currentFrame() : 0;
            const QRectF area(r.left(), r.top() + 1, r.width(), 20);
            double x = area.left();
            for (const PerceptionShot& shot : shots) {
                // A block's width is its share of the whole length: 100 frames of 1000 on a 400
                // pixel strip give 40 pixels. Three frames would give 1.2, which the minimum
                // raises to 2 so that the shot can still be seen.
                const double w = std::max(2.0, area.width() * double(shot.endFrame - shot.startFrame) / length);
                QColor fill;
                // There is no default case, so a tone added to ShotTone leaves fill an invalid
                // colour until it gets a case here.
                switch (Summary::shotTone(shot)) {
                case Summary::ShotTone::hardCut: fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.85); break;
                case Summary::ShotTone::dark: fill = ZODColor::literal(0.25, 0.25, 0.25); break;
                case Summary::ShotTone::bright: fill = ZODColor::literal(0.75, 0.75, 0.75); break;
                case Summary::ShotTone::plain: fill = ZODColor::withOpacity(ZODColor::teal(), 0.6); break;
                }
                const bool current = Summary::isCurrentShot(shot, now);
                if (current)
                    fill = fill.lighter(115);
                const QRectF block(x, area.top(), w, area.height());
                p.setPen(Qt::NoPen);
                p.setBrush(fill);
                p.drawRoundedRect(block, 2, 2);
                // The current shot's edge wins over the red one for low confidence: a current shot
                // with confidence 0.3 gets the text-coloured edge, while another shot at 0.3 gets
                // the red one. At exactly 0.4 no red edge is drawn.
                if (current || shot.confidence < 0.4) {
                    const QColor edge = current ? ZODColor::withOpacity(ZODColor::textPrimary(), 0.8)
                                                : ZODColor::withOpacity(ZODColor::red(), 0.6);
                    p.setPen(QPen(edge, 1.5));
                    p.setBrush(Qt::NoBrush);
                    // The inset is half the pen's 1.5 pixels, so the stroke stays inside the block
                    // instead of spilling towards its neighbour.
                    p.drawRoundedRect(block.adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
                }
                x += w + 1;
            }
            // At frame 0 no line is drawn, which also covers a strip without a playhead source.
            if (now > 0) {
                // Taking off 0.75 centres the 1.5 pixel line on its frame: frame 500 of 1000 on
                // 400 pixels gives 199.25, so the line runs from 199.25 to 200.75.
                const double px = double(now) / length * area.width() - 0.75;
                p.setPen(Qt::NoPen);
                p.setBrush(ZODColor::withOpacity(ZODColor::textPrimary(), 0.85));
                p.drawRect(QRectF(area.left() + px, r.top(), 1.5, 22));
            }
        },
        section);
    strip->setObjectName(QStringLiteral("shotStrip"));
    // The painter counts on the same 22 pixels: 20 for the blocks, and one above and one below
    // that only the playhead line reaches into.
    strip->setFixedHeight(22);
    column->addWidget(strip);
    return section;
}

// Shows one line per group of subjects with its size, so a group of three reads "label × 3"
// instead of filling three rows.
QWidget* AnalysisPanelSections::subjectList(const QList<PerceptionSubject>& subjects, QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = sectionColumn(section, 4);
    column->addWidget(sectionHeader(QStringLiteral("Subjects"), section));
    for (const auto& [label, count] : Summary::subjectGroups(subjects)) {
        QHBoxLayout* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new SymbolView(QStringLiteral("person.fill"), 10, ZODColor::textSecondary(), section));
        QLabel* text = Kit::label(QStringLiteral("%1 \u00D7 %2").arg(label).arg(count), 10, ORYNFontWeight::regular,
                                  ZODColor::textSecondary(), false, section);
        text->setObjectName(QStringLiteral("subjectRow"));
        row->addWidget(text);
        row->addStretch(1);
        column->addLayout(row);
    }
    return section;
}

// Lists the scenes as buttons, of which the one whose id is in expandedSceneID shows a second line
// with its range. A press only reports the id; the caller changes the expanded id and builds the
// list anew. onToggle must hold a function, since a press calls it without checking.
QWidget* AnalysisPanelSections::sceneList(const QList<PerceptionScene>& scenes,
                                          const std::optional<QString>& expandedSceneID,
                                          std::optional<double> frameRate, std::function<void(const QString&)> onToggle,
                                          QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = sectionColumn(section, 4);
    // The title counts all scenes, even where the list below stops at kListedScenes.
    column->addWidget(sectionHeader(QStringLiteral("Scenes  (%1)").arg(scenes.size()), section));
    for (qsizetype i = 0; i < std::min(scenes.size(), Summary::kListedScenes); ++i) {
        const PerceptionScene& scene = scenes[i];
        // An empty optional equals no id, so then every row is collapsed.
        const bool expanded = expandedSceneID == scene.id;
        QPushButton* button = rowButton(section);
        button->setObjectName(QStringLiteral("sceneRow"));
        button->setProperty("sceneID", scene.id);
        Kit::styleFilledButton(button,
                               expanded ? ZODColor::withOpacity(ZODColor::teal(), 0.07) : QColor(Qt::transparent), 4);
        QVBoxLayout* lines = Kit::column(button, QMargins(4, 4, 4, 4), 4);
        QHBoxLayout* summary = new QHBoxLayout;
        summary->setSpacing(4);
        auto* mark = new QWidget(button);
        mark->setFixedSize(3, 14);
        mark->setAttribute(Qt::WA_StyledBackground);
        Kit::styleRoundedBackground(mark, expanded ? ZODColor::teal() : ZODColor::withOpacity(ZODColor::teal(), 0.4),
                                    1);
        summary->addWidget(mark);
        QLabel* title = Kit::label(scene.summary, 10, expanded ? ORYNFontWeight::semibold : ORYNFontWeight::regular,
                                   expanded ? ZODColor::textPrimary() : ZODColor::textSecondary(), false, button);
        // With the Ignored policy the text's own width counts for nothing in the layout, so a long
        // summary is cut short rather than pushing out the frame label and chevron or widening the
        // panel.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        summary->addWidget(title, 1);
        summary->addWidget(Kit::label(Summary::frameLabel(scene.startFrame, frameRate), 9, ORYNFontWeight::regular,
                                      ZODColor::textDisabled(), true, button));
        auto* chevron = new SymbolView(QStringLiteral("chevron.right"), 9, ZODColor::textDisabled(), button);
        chevron->setRotation(expanded ? 90 : 0);
        summary->addWidget(chevron);
        lines->addLayout(summary);
        if (expanded) {
            QHBoxLayout* detail = new QHBoxLayout;
            detail->setContentsMargins(8, 0, 0, 0);
            detail->setSpacing(8);
            detail->addWidget(new SymbolView(QStringLiteral("clock"), 9, ZODColor::textDisabled(), button));
            QLabel* range = Kit::label(Summary::frameLabel(scene.startFrame, frameRate) + QStringLiteral(" \u2013 ")
                                           + Summary::frameLabel(scene.endFrame, frameRate),
                                       9, ORYNFontWeight::regular, ZODColor::textDisabled(), false, button);
            range->setObjectName(QStringLiteral("sceneRange"));
            detail->addWidget(range);
            detail->addStretch(1);
            detail->addWidget(Kit::label(QStringLiteral("%1 fr").arg(scene.endFrame - scene.startFrame), 9,
                                         ORYNFontWeight::regular, ZODColor::textDisabled(), true, button));
            lines->addLayout(detail);
        }
        // Measured only now, so that the detail line of an expanded row is counted in the height.
        button->setMinimumHeight(lines->sizeHint().height());
        // The id is copied because the scene reference lasts no longer than the caller's list.
        // With the button as context, the connection ends when the button is deleted.
        QObject::connect(button, &QPushButton::clicked, button, [onToggle, id = scene.id] { onToggle(id); });
        column->addWidget(button);
    }
    return section;
}

} // namespace oryn
