// The detail frame of the hub: the feature's header card with its Run button, the
// card its detail view sits in, and the pieces the views share.

#include "AI/Director/NovelFeaturesPanelModel.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/NovelFeatures/NovelFeatureDetailKit.h"
#include "Views/Panels/AI/NovelFeatures/NovelTierSymbol.h"
#include "Views/Panels/AI/NovelFeatures/ORYNNovelFeaturesPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;
namespace DK = NovelFeatureDetailKit;
using Model = NovelFeaturesPanelModel;

namespace {

QString filledButtonStyle(double opacity, int vPad, int hPad)
{
    // The colour reaches the labels inside the button, which a style sheet on it re-polishes.
    return Kit::lookSheet(
        {Kit::typeSelector(QPushButton::staticMetaObject)},
        {.normal = {.text = ZODColor::bgDeep(),
                    .fill = ZODColor::withOpacity(ZODColor::aiPurple(), opacity),
                    .edge = Kit::SheetEdge::nothing(),
                    .radius = 8,
                    .padding = {vPad, hPad}},
         .hover = Kit::SheetBox{.fill = ZODColor::withOpacity(ZODColor::aiPurple().lighter(112), opacity)}});
}

QWidget* busySpinner(const QColor& tint, QWidget* parent)
{
    QProgressBar* spinner = Kit::progressLine(12, parent);
    spinner->setRange(0, 0);
    Kit::styleProgressBar(spinner, ZODColor::withOpacity(tint, 0.3), tint);
    return spinner;
}

} // namespace

void ORYNNovelFeaturesPanel::syncDetail()
{
    const NovelFeatureID feature = *m_model->store().selectedFeature();
    if (m_shownDetail != feature)
        buildDetail(feature);
    syncRunButton(feature);
    if (feature == NovelFeatureID::editLikeThis) {
        fillEditLikeThisResults();
        return;
    }
    // The rows are made in a widget of their own, off screen, and put in at once: a
    // row added to the shown card lays the card out again.
    auto* rows = new QWidget;
    rows->setObjectName(u"detailRows"_s);
    QVBoxLayout* column = Kit::column(rows, {}, 12);
    fillDetailBody(feature, column, rows);
    Kit::clear(m_bodyColumn);
    m_bodyColumn->addWidget(rows);
}

void ORYNNovelFeaturesPanel::buildDetail(NovelFeatureID feature)
{
    m_shownDetail = feature;
    Kit::clear(m_detailColumn);
    m_urlField = nullptr;
    m_analyze = nullptr;
    m_analyzeSpinner = nullptr;
    m_editLikeResults = nullptr;
    m_editLikeColumn = nullptr;
    m_detailColumn->addWidget(featureDetailHeader(feature, m_detail));

    m_body = new QWidget(m_detail);
    m_body->setObjectName(u"detailCard"_s);
    m_body->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(m_body, ZODColor::bgPanel(), 8);
    m_bodyColumn = Kit::column(m_body, QMargins(16, 16, 16, 16), 12);
    m_detailColumn->addWidget(m_body);
    m_detailColumn->addStretch(1);
    if (feature == NovelFeatureID::editLikeThis)
        editLikeThisDetail(m_bodyColumn, m_body);
}

QWidget* ORYNNovelFeaturesPanel::featureDetailHeader(NovelFeatureID feature, QWidget* parent)
{
    const Model::CardLook look = m_model->card(feature);
    auto* header = new QWidget(parent);
    header->setObjectName(u"detailHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(header, ZODColor::bgPanel(), 8);
    QHBoxLayout* row = Kit::row(header, QMargins(12, 12, 12, 12), 12);
    row->addWidget(new NovelTierSymbol(look.icon, 20, 36, look.gradientSymbol, look.symbolColor, header));
    auto* names = new QWidget(header);
    QVBoxLayout* n = Kit::column(names, {}, 4);
    n->addWidget(Kit::label(look.title, 14, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, names));
    QLabel* subtitle = Kit::label(look.subtitle, 10, ORYNFontWeight::regular, ZODColor::textSecond(), false, names);
    subtitle->setWordWrap(true);
    n->addWidget(subtitle);
    row->addWidget(names, 1);

    m_runButton = new QPushButton(header);
    m_runButton->setObjectName(u"runButton"_s);
    m_runButton->setCursor(Qt::PointingHandCursor);
    QHBoxLayout* label = Kit::row(m_runButton, QMargins(16, 8, 16, 8), 4);
    m_runSpinner = busySpinner(ZODColor::bgDeep(), m_runButton);
    label->addWidget(m_runSpinner, 0, Qt::AlignVCenter);
    m_runSymbol = new SymbolView(u"play.fill"_s, 9, ZODColor::bgDeep(), m_runButton);
    label->addWidget(m_runSymbol, 0, Qt::AlignVCenter);
    m_runText = Kit::label(tr("Run"), 10, ORYNFontWeight::semibold, ZODColor::bgDeep(), false, m_runButton);
    label->addWidget(m_runText, 0, Qt::AlignVCenter);
    connect(m_runButton, &QPushButton::clicked, this, [this, feature] { m_model->run(feature); });
    row->addWidget(m_runButton, 0, Qt::AlignVCenter);
    return header;
}

void ORYNNovelFeaturesPanel::syncRunButton(NovelFeatureID feature)
{
    const Model::RunButtonLook look = m_model->runButton(feature);
    m_runSpinner->setVisible(look.spinner);
    m_runSymbol->setVisible(!look.spinner);
    m_runText->setText(look.spinner ? tr("Running") : tr("Run"));
    m_runButton->setEnabled(look.enabled);
    const QString style = filledButtonStyle(look.backgroundOpacity, 0, 0);
    if (m_runButton->styleSheet() != style)
        m_runButton->setStyleSheet(style);
    m_runButton->setFixedSize(m_runButton->layout()->sizeHint());
}

void ORYNNovelFeaturesPanel::fillDetailBody(NovelFeatureID feature, QVBoxLayout* column, QWidget* card)
{
    using F = NovelFeatureID;
    switch (feature) {
    case F::emotionalArc: return emotionalArcDetail(column, card);
    case F::ghostCursor: return ghostCursorDetail(column, card);
    case F::editLikeThis: return editLikeThisDetail(column, card);
    case F::retentionOptimizer: return retentionDetail(column, card);
    case F::narrativeIntel: return narrativeDetail(column, card);
    case F::creatorFingerprint: return fingerprintDetail(column, card);
    case F::energyBudget: return energyBudgetDetail(column, card);
    case F::localization: return localizationDetail(column, card);
    case F::versionArchaeology: return versionArchDetail(column, card);
    case F::collaborativeAI: return collaborativeDetail(column, card);
    }
}

QWidget* ORYNNovelFeaturesPanel::scoreHeader(const QString& title, double score, QWidget* parent)
{
    QHBoxLayout* row = nullptr;
    QWidget* box = DK::row(parent, 6, &row);
    box->setObjectName(u"scoreHeader"_s);
    row->addWidget(DK::symbolLabel(u"chart.bar"_s, title, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), box));
    row->addStretch(1);
    QLabel* value =
        Kit::label(Model::percentText(score), 12, ORYNFontWeight::bold, Model::scoreColor(score), true, box);
    value->setObjectName(u"scoreValue"_s);
    row->addWidget(value);
    return box;
}

void ORYNNovelFeaturesPanel::addOverflowNote(QVBoxLayout* column, QWidget* card, qsizetype shown, qsizetype total)
{
    const QString note = Model::overflowText(shown, total);
    if (note.isEmpty())
        return;
    QLabel* label = Kit::label(note, 9, ORYNFontWeight::regular, ZODColor::textTertiary(), false, card);
    label->setObjectName(u"overflowNote"_s);
    column->addWidget(label);
}

QPushButton* ORYNNovelFeaturesPanel::actionButton(const QString& title, const QString& icon,
                                                  std::function<void()> action, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(u"action_"_s + title);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(filledButtonStyle(1.0, 0, 0));
    QHBoxLayout* label = Kit::row(button, QMargins(16, 8, 16, 8), 4);
    label->addWidget(new SymbolView(icon, 9, ZODColor::bgDeep(), button), 0, Qt::AlignVCenter);
    label->addWidget(Kit::label(title, 10, ORYNFontWeight::semibold, ZODColor::bgDeep(), false, button), 0,
                     Qt::AlignVCenter);
    button->setFixedSize(label->sizeHint());
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    return button;
}

} // namespace oryn
