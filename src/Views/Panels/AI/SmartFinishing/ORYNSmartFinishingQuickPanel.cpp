#include "Views/Panels/AI/SmartFinishing/ORYNSmartFinishingQuickPanel.h"

#include "Core/Engine/Analysis/PacingModel.h"
#include "Core/Engine/Analysis/StylePreset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kStyleChips = 3;

void setSymbol(QLabel* label, const QString& symbol, double size, const QColor& color)
{
    QPixmap pixmap = OrynSymbols::pixmap(symbol, size, color, 2.0);
    pixmap.setDevicePixelRatio(2.0);
    label->setPixmap(pixmap);
}

// A style chip: the AI colour's faint fill and edge while it is the chosen style, the same fill when disabled.
Kit::SheetLook chipLook(bool selected)
{
    const QColor fill =
        selected ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.15) : QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    const QColor outline = selected ? ZODColor::aiPurple() : QColor(Qt::transparent);
    return {.normal = {.fill = fill, .edge = Kit::SheetEdge(1, outline), .radius = 8},
            .disabled = Kit::SheetBox{.fill = fill}};
}

} // namespace

ORYNSmartFinishingQuickPanel::ORYNSmartFinishingQuickPanel(EditorStore& store, CommandSink onAICommand, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onAICommand(std::move(onAICommand))
{
    Kit::fill(this, ZODColor::bgPanel());
    QVBoxLayout* column = Kit::column(this);
    auto* top = new QWidget(this);
    QHBoxLayout* topRow = Kit::row(top);
    topRow->addWidget(
        new ORYNInspectorSectionHeader(QStringLiteral("Smart Finishing"), false, std::nullopt, nullptr, top));
    // The header ends short of the corner, where a floating frame puts its close button.
    Kit::leaveRoomForClose(topRow);
    column->addWidget(top);
    auto* content = new QWidget(this);
    QVBoxLayout* blocks = Kit::column(content, QMargins(12, 8, 12, 8), 8);

    m_pacingRow = new QWidget(content);
    QHBoxLayout* pacing = Kit::row(m_pacingRow, {}, 6);
    m_pacingSymbol = new QLabel(m_pacingRow);
    pacing->addWidget(m_pacingSymbol, 0, Qt::AlignVCenter);
    m_pacingLabel = Kit::label(QString(), 11, ORYNFontWeight::regular, ZODColor::textPrimary(), false, m_pacingRow);
    pacing->addWidget(m_pacingLabel, 0, Qt::AlignVCenter);
    m_average = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, m_pacingRow);
    pacing->addWidget(m_average, 0, Qt::AlignVCenter);
    pacing->addStretch(1);
    m_tighten = new QPushButton(m_pacingRow);
    m_tighten->setObjectName(QStringLiteral("smartFinishingTighten"));
    m_tighten->setFlat(true);
    m_tighten->setCursor(Qt::PointingHandCursor);
    m_tighten->setFont(ORYNType::systemFont(10));
    Kit::styleLook(m_tighten,
                   {.normal = {.text = ZODColor::accent(),
                               .fill = Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge::nothing(),
                               .padding = 0},
                    .disabled = Kit::SheetBox{.text = ZODColor::textDisabled()}});
    pacing->addWidget(m_tighten, 0, Qt::AlignVCenter);
    blocks->addWidget(m_pacingRow);

    auto* chips = new QWidget(content);
    QHBoxLayout* chipRow = Kit::row(chips, {}, 8);
    const QList<StylePreset>& catalog = StylePreset::catalog();
    for (qsizetype i = 0; i < kStyleChips && i < catalog.size(); ++i) {
        const StylePreset& preset = catalog.at(i);
        auto* chip = new QPushButton(chips);
        chip->setObjectName(QStringLiteral("smartFinishingStyle:") + preset.id);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setAccessibleName(preset.name);
        QVBoxLayout* label = Kit::column(chip, QMargins(4, 8, 4, 8), 4);
        auto* icon = new QLabel(chip);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* name = Kit::label(preset.name, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, chip);
        Kit::styleBareText(name, ZODColor::textSecondary());
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        name->setAlignment(Qt::AlignCenter);
        label->addWidget(name);
        chip->setMinimumHeight(label->sizeHint().height());
        chipRow->addWidget(chip, 1);
        connect(chip, &QPushButton::clicked, this, [this, id = preset.id, title = preset.name] {
            m_selected = id;
            sync();
            send(QStringLiteral("apply style ") + title);
        });
        m_chips.append(chip);
        m_chipIcons.append(icon);
    }
    blocks->addWidget(chips);

    m_variants = new QPushButton(QStringLiteral("Generate Rough-Cut Variants"), content);
    m_variants->setObjectName(QStringLiteral("smartFinishingVariants"));
    m_variants->setCursor(Qt::PointingHandCursor);
    m_variants->setFont(ORYNType::systemFont(11));
    {
        QPixmap scissors = OrynSymbols::pixmap(QStringLiteral("scissors"), 11, ZODColor::textPrimary(), 2.0);
        scissors.setDevicePixelRatio(2.0);
        m_variants->setIcon(QIcon(scissors));
    }
    Kit::styleLook(m_variants,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = QColor::fromRgbF(0.12f, 0.12f, 0.12f),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = {8, 0}},
                    .disabled = Kit::SheetBox{.text = ZODColor::textDisabled()}});
    connect(m_variants, &QPushButton::clicked, this, [this] { send(QStringLiteral("generate variants")); });
    connect(m_tighten, &QPushButton::clicked, this, [this] { send(QStringLiteral("tighten pacing")); });
    blocks->addWidget(m_variants);
    column->addWidget(content);
    column->addStretch(1);

    // Without a handler the commands would go nowhere: the controls say so.
    const bool handled = bool(m_onAICommand);
    for (QPushButton* button : m_chips)
        button->setEnabled(handled);
    m_variants->setEnabled(handled);
    m_tighten->setEnabled(handled);
    if (!handled)
        setToolTip(QStringLiteral("Typed AI commands are not available in this window."));
    sync();
}

ORYNSmartFinishingQuickPanel::~ORYNSmartFinishingQuickPanel() = default;

bool ORYNSmartFinishingQuickPanel::isErratic(const PacingAnalysis& report)
{
    return report.standardDeviation > 0.6 * report.averageDurationSeconds;
}

void ORYNSmartFinishingQuickPanel::refreshReport()
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    if (!timeline)
        return;
    const std::optional<Project> project = m_store.project();
    const double rate = project ? project->frameRate : 30.0;
    const QList<Clip> storyline(timeline->primaryStoryline.cbegin(), timeline->primaryStoryline.cend());
    m_report = PacingModel::analyze(storyline, rate);
    sync();
}

void ORYNSmartFinishingQuickPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshReport();
}

void ORYNSmartFinishingQuickPanel::send(const QString& command)
{
    if (m_onAICommand)
        m_onAICommand(command);
}

void ORYNSmartFinishingQuickPanel::sync()
{
    m_pacingRow->setVisible(m_report.has_value());
    if (m_report) {
        const bool erratic = isErratic(*m_report);
        setSymbol(m_pacingSymbol,
                  erratic ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("checkmark.circle"), 11,
                  erratic ? ZODColor::aiGold() : ZODColor::aiGreen());
        m_pacingLabel->setText(QStringLiteral("Pacing: ") + m_report->rating());
        m_average->setText(QString::asprintf("avg %.1fs", m_report->averageDurationSeconds));
        const qsizetype tight = m_report->tightCandidateClipIDs.size();
        m_tighten->setVisible(erratic && tight > 0);
        m_tighten->setText(QStringLiteral("Tighten ") + CountText::of(tight, u"clip"));
    }
    const QList<StylePreset>& catalog = StylePreset::catalog();
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool selected = m_selected && *m_selected == catalog.at(i).id;
        Kit::styleLook(m_chips[i], chipLook(selected));
        setSymbol(m_chipIcons[i], catalog.at(i).icon, 12, selected ? ZODColor::aiPurple() : ZODColor::textSecondary());
    }
}

} // namespace oryn
