#include "Views/Panels/Timeline/ClipConform/ORYNClipConformPanel.h"

#include "Core/Store/ClipConform/ClipConformStore.h"
#include "Core/Store/ClipConform/ConformRules.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelProgressLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

enum Page { scanningPage, listPage, emptyPage };

QString counted(qsizetype count, const QString& noun)
{
    return CountText::of(count, noun);
}

struct SeverityLook {
    QString symbol;
    QColor color;
};

SeverityLook lookOf(ConformIssueSeverity severity)
{
    switch (severity) {
    case ConformIssueSeverity::error: return {QStringLiteral("xmark.circle.fill"), Kit::systemRed()};
    case ConformIssueSeverity::warning: return {QStringLiteral("exclamationmark.triangle.fill"), Kit::systemOrange()};
    case ConformIssueSeverity::info: break;
    }
    return {QStringLiteral("info.circle.fill"), Kit::systemBlue()};
}

const QString kCannotConform = QStringLiteral("The editor cannot change the frame rate, shape or colour of media yet: "
                                              "conform these files before importing them.");

} // namespace

ORYNClipConformPanel::ORYNClipConformPanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_conform(std::make_unique<ClipConformStore>())
{
    setObjectName(QStringLiteral("clipConformPanel"));
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 400));

    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("arrow.triangle.2.circlepath"), ZODColor::accent(),
                                  QStringLiteral("Clip Conform"), &headerRow));
    m_badge = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::red(), false, this);
    m_badge->setObjectName(QStringLiteral("conformErrorBadge"));
    headerRow->addWidget(m_badge);
    m_scan = Kit::prominentButton(QStringLiteral("Scan"), this, Kit::ButtonSize::mini);
    m_scan->setObjectName(QStringLiteral("conformScan"));
    connect(m_scan, &QPushButton::clicked, this, &ORYNClipConformPanel::scan);
    headerRow->addWidget(m_scan);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* referenceRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &referenceRow));
    referenceRow->addWidget(
        Kit::label(QStringLiteral("Timeline:"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    m_reference = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, this);
    m_reference->setObjectName(QStringLiteral("conformReference"));
    referenceRow->addWidget(m_reference);
    referenceRow->addStretch(1);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    auto* scanning = new QWidget(m_content);
    QVBoxLayout* scanningColumn = Kit::column(scanning, QMargins(24, 40, 24, 40), 8);
    m_progress = std::make_unique<PanelProgressLine>(Kit::progressWithCancel(240, scanning));
    m_progress->text->setObjectName(QStringLiteral("conformProgressText"));
    connect(m_progress->cancel, &QPushButton::clicked, m_conform.get(), &ClipConformStore::cancelScan);
    scanningColumn->addWidget(m_progress->widget);
    scanningColumn->addStretch(1);
    m_content->insertWidget(scanningPage, scanning);

    auto* listPageWidget = new QWidget(m_content);
    QVBoxLayout* listColumn = Kit::column(listPageWidget);
    auto* rows = new QWidget();
    m_rows = Kit::column(rows, QMargins(8, 8, 8, 8), 4);
    m_rows->addStretch(1);
    listColumn->addWidget(Kit::scrollArea(rows, listPageWidget), 1);
    listColumn->addWidget(Kit::divider(listPageWidget));
    QHBoxLayout* conformRow = nullptr;
    listColumn->addWidget(Kit::bar(listPageWidget, QMargins(12, 12, 12, 12), 8, &conformRow));
    m_summary = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, listPageWidget);
    m_summary->setObjectName(QStringLiteral("conformSummary"));
    conformRow->addWidget(m_summary);
    conformRow->addStretch(1);
    m_conformAll = Kit::prominentButton(QStringLiteral("Conform All"), listPageWidget);
    m_conformAll->setObjectName(QStringLiteral("conformAll"));
    connect(m_conformAll, &QPushButton::clicked, m_conform.get(), &ClipConformStore::conformAll);
    conformRow->addWidget(m_conformAll);
    m_content->insertWidget(listPage, listPageWidget);

    auto* empty = new QWidget(m_content);
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(24, 32, 24, 32), 12);
    m_emptySymbol = new SymbolView(QStringLiteral("arrow.triangle.2.circlepath"), 40, ZODColor::accent(), empty);
    emptyColumn->addWidget(m_emptySymbol, 0, Qt::AlignHCenter);
    m_emptyText = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    m_emptyText->setObjectName(QStringLiteral("conformEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);
    m_content->insertWidget(emptyPage, empty);
    column->addWidget(m_content, 1);

    connect(m_conform.get(), &ClipConformStore::changed, this, &ORYNClipConformPanel::sync);
    connect(&m_store, &EditorStore::projectChanged, this, &ORYNClipConformPanel::followDocument);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &ORYNClipConformPanel::followDocument);
    connect(&m_store, &EditorStore::timelineChanged, this, &ORYNClipConformPanel::followDocument);
    followDocument();
    sync();
}

ORYNClipConformPanel::~ORYNClipConformPanel() = default;

void ORYNClipConformPanel::followDocument()
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    const auto& project = m_store.project();
    m_conform->setSequenceSettings(
        SequenceSettings::of(project ? &*project : nullptr, timeline ? &*timeline : nullptr));
    sync();
}

void ORYNClipConformPanel::scan()
{
    if (m_conform->isScanning())
        return;
    followDocument();
    const auto& project = m_store.project();
    m_conform->scan(project ? project->mediaAssets : QList<MediaAsset>());
}

QWidget* ORYNClipConformPanel::makeRow(int index)
{
    const ConformIssue& issue = m_conform->issues().at(index);
    const SeverityLook look = lookOf(issue.severity);
    auto* row = new QWidget(m_rows->parentWidget());
    row->setObjectName(QStringLiteral("conformIssueRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 4);
    QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 8);
    line->addWidget(new SymbolView(look.symbol, 11, look.color, row));
    auto* text = new QWidget(row);
    QVBoxLayout* lines = Kit::column(text, QMargins(), 1);
    QLabel* name = Kit::label(issue.clipName, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, text);
    name->setObjectName(QStringLiteral("conformIssueName"));
    name->setMinimumWidth(1);
    name->setToolTip(issue.clipName);
    lines->addWidget(name);
    QLabel* kind =
        Kit::label(rawValue(issue.issueType), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, text);
    kind->setObjectName(QStringLiteral("conformIssueType"));
    lines->addWidget(kind);
    line->addWidget(text, 1);
    QLabel* current = Kit::label(issue.currentValue, 8, ORYNFontWeight::regular, look.color, true, row);
    current->setObjectName(QStringLiteral("conformIssueCurrent"));
    line->addWidget(current);
    line->addWidget(new SymbolView(QStringLiteral("arrow.right"), 7, ZODColor::textSecondary(), row));
    QLabel* target = Kit::label(issue.targetValue, 8, ORYNFontWeight::regular, ZODColor::green(), true, row);
    target->setObjectName(QStringLiteral("conformIssueTarget"));
    line->addWidget(target);
    if (issue.autoFixable)
        line->addWidget(
            new SymbolView(QStringLiteral("checkmark.circle"), 9, ZODColor::withOpacity(ZODColor::green(), 0.5), row));
    return row;
}

void ORYNClipConformPanel::sync()
{
    const ClipConformStore& s = *m_conform;
    const int errors = s.errorCount();
    m_badge->setVisible(errors > 0);
    m_badge->setText(counted(errors, QStringLiteral("error")));
    m_scan->setEnabled(!s.isScanning());
    const SequenceSettings& reference = s.sequenceSettings();
    m_reference->setText(
        ConformRules::rateText(reference.frameRate)
        + QStringLiteral(" · %1×%2 · %3").arg(reference.width).arg(reference.height).arg(reference.colorSpace));

    if (s.isScanning()) {
        m_content->setCurrentIndex(scanningPage);
        const auto& project = m_store.project();
        m_progress->text->setText(QStringLiteral("Checking ")
                                  + CountText::of(project ? project->mediaAssets.size() : 0, u"clip")
                                  + QStringLiteral("…"));
        m_progress->bar->setValue(s.scanTotal() > 0 ? int(s.scannedCount() * 1000 / s.scanTotal()) : 0);
        return;
    }
    if (!s.issues().isEmpty()) {
        m_content->setCurrentIndex(listPage);
        Kit::clear(m_rows, 1);
        for (int i = 0; i < s.issues().size(); ++i)
            m_rows->insertWidget(i, makeRow(i));
        m_summary->setText(counted(s.issues().size(), QStringLiteral("issue"))
                           + QStringLiteral(" · %1 auto-fixable").arg(s.autoFixableCount()));
        const bool fixable = !s.isConforming() && s.autoFixableCount() > 0;
        m_conformAll->setEnabled(fixable);
        m_conformAll->setToolTip(fixable ? QString() : kCannotConform);
        return;
    }
    Kit::clear(m_rows, 1);
    m_content->setCurrentIndex(emptyPage);
    if (s.hasScanned()) {
        m_emptySymbol->setSymbol(QStringLiteral("checkmark.seal.fill"));
        m_emptySymbol->setColor(ZODColor::withOpacity(Kit::systemGreen(), 0.6));
        m_emptyText->setText(QStringLiteral("All clips conform to timeline settings."));
    } else {
        m_emptySymbol->setSymbol(QStringLiteral("arrow.triangle.2.circlepath"));
        m_emptySymbol->setColor(ZODColor::withOpacity(ZODColor::accent(), 0.2));
        m_emptyText->setText(QStringLiteral("Scan clips to detect conform issues."));
    }
}

} // namespace oryn
