// The hub's details over the production engines: Edit Like This, the brand
// fingerprint, localisation, version archaeology and the collaboration session.

#include "AI/Director/CreatorFingerprintProtection.h"
#include "AI/Director/EditLikeThisVideoEngine.h"
#include "AI/Director/MultiLanguageLocalizationEngine.h"
#include "AI/Director/NovelFeaturesPanelModel.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "AI/Director/VersionArchaeologyEngine.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/NovelFeatures/NovelFeatureDetailKit.h"
#include "Views/Panels/AI/NovelFeatures/ORYNNovelFeaturesPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;
namespace DK = NovelFeatureDetailKit;
using Model = NovelFeaturesPanelModel;
using W = ORYNFontWeight;

namespace {

// The engine's progress line can carry a service's error text: a runaway one is cut.
constexpr qsizetype kMaxMessageCharacters = 300;

/// Hours and minutes in the user's locale.
QString timeText(const QDateTime& when)
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss")).remove(QStringLiteral(".ss"));
    return QLocale().toString(when.toLocalTime().time(), format);
}

QWidget* dot(const QColor& color, QWidget* parent)
{
    auto* d = new QWidget(parent);
    d->setFixedSize(5, 5);
    d->setAttribute(Qt::WA_StyledBackground);
    Kit::styleRoundedBackground(d, color, 2);
    return d;
}

QLabel* badge(const QString& text, const QColor& color, double fillOpacity, ORYNFontWeight weight, bool mono, int hPad,
              int vPad, QWidget* parent)
{
    QLabel* label = Kit::label(text, 9, weight, color, mono, parent);
    Kit::addLook(label,
                 {.normal = {.fill = ZODColor::withOpacity(color, fillOpacity), .radius = 4, .padding = {vPad, hPad}}});
    return label;
}

} // namespace

void ORYNNovelFeaturesPanel::editLikeThisDetail(QVBoxLayout* column, QWidget* card)
{
    NovelFeaturesStore& store = m_model->store();
    column->addWidget(DK::symbolLabel(u"arrow.triangle.2.circlepath"_s, u"Reference Video"_s, 11, W::semibold,
                                      ZODColor::textPrimary(), card));
    QHBoxLayout* input = nullptr;
    QWidget* inputRow = DK::row(card, 8, &input);
    m_urlField = new QLineEdit(inputRow);
    m_urlField->setObjectName(u"editLikeURL"_s);
    m_urlField->setPlaceholderText(u"Paste YouTube URL"_s);
    m_urlField->setFont(ORYNType::systemFont(10));
    m_urlField->setText(store.editLikeURL());
    connect(m_urlField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model->store().setEditLikeURL(text); });
    input->addWidget(m_urlField, 1);

    m_analyze = new QPushButton(inputRow);
    m_analyze->setObjectName(u"analyzeButton"_s);
    m_analyze->setCursor(Qt::PointingHandCursor);
    QHBoxLayout* label = Kit::row(m_analyze, QMargins(12, 4, 12, 4), 4);
    QProgressBar* spinner = Kit::progressLine(12, m_analyze);
    spinner->setRange(0, 0);
    m_analyzeSpinner = spinner;
    label->addWidget(spinner, 0, Qt::AlignVCenter);
    label->addWidget(Kit::label(u"Analyze"_s, 10, W::semibold, ZODColor::bgDeep(), false, m_analyze), 0,
                     Qt::AlignVCenter);
    connect(m_analyze, &QPushButton::clicked, this, [this] { m_model->run(NovelFeatureID::editLikeThis); });
    input->addWidget(m_analyze);
    column->addWidget(inputRow);

    m_editLikeResults = new QWidget(card);
    m_editLikeResults->setObjectName(u"editLikeResults"_s);
    m_editLikeColumn = Kit::column(m_editLikeResults, {}, 12);
    column->addWidget(m_editLikeResults);
}

void ORYNNovelFeaturesPanel::fillEditLikeThisResults()
{
    const NovelFeaturesStore& store = m_model->store();
    const EditLikeThisVideoEngine& engine = *store.engines().editLikeThis;
    if (m_urlField->text() != store.editLikeURL()) {
        const QSignalBlocker blocker(m_urlField);
        m_urlField->setText(store.editLikeURL());
    }
    const bool busy = engine.isProcessing();
    m_analyze->setEnabled(!busy);
    m_analyzeSpinner->setVisible(busy);
    const QString style =
        Kit::lookSheet({Kit::typeSelector(QPushButton::staticMetaObject)},
                       {.normal = {.text = ZODColor::bgDeep(),
                                   .fill = ZODColor::withOpacity(ZODColor::aiPurple(), busy ? 0.5 : 1.0),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .radius = 8}});
    if (m_analyze->styleSheet() != style)
        m_analyze->setStyleSheet(style);
    m_analyze->setFixedSize(m_analyze->layout()->sizeHint());

    Kit::clear(m_editLikeColumn);
    QWidget* parent = m_editLikeResults;
    const QString message = engine.progressMessage();
    if (!message.isEmpty()) {
        const QString shown =
            message.size() > kMaxMessageCharacters ? message.left(kMaxMessageCharacters) + u'…' : message;
        QLabel* line = Kit::label(shown, 9, W::medium, m_model->editLikeMessageColor(), false, parent);
        line->setObjectName(u"editLikeMessage"_s);
        line->setWordWrap(true);
        m_editLikeColumn->addWidget(line);
    }
    if (engine.progressPercent() > 0) {
        QProgressBar* progress = DK::bar(engine.progressPercent(), ZODColor::aiPurple(), parent);
        progress->setObjectName(u"editLikeProgress"_s);
        m_editLikeColumn->addWidget(progress);
    }
    const QList<Model::ParameterRow> parameters = m_model->styleParameterRows();
    if (parameters.isEmpty())
        return;
    m_editLikeColumn->addWidget(Kit::divider(ZODColor::border(), parent));
    m_editLikeColumn->addWidget(DK::symbolLabel(u"doc.text.magnifyingglass"_s, u"Extracted Style DNA"_s, 10,
                                                W::semibold, ZODColor::textPrimary(), parent));
    for (const Model::ParameterRow& p : parameters) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(parent, 6, &row);
        box->setObjectName(u"parameter_"_s + p.name);
        row->addWidget(Kit::label(p.name, 10, W::regular, ZODColor::textSecond(), false, box));
        row->addStretch(1);
        QLabel* value = Kit::label(p.value, 10, W::medium, ZODColor::textPrimary(), true, box);
        value->setObjectName(u"value"_s);
        row->addWidget(value);
        m_editLikeColumn->addWidget(box);
    }
}

void ORYNNovelFeaturesPanel::fingerprintDetail(QVBoxLayout* column, QWidget* card)
{
    const CreatorFingerprintProtection& fingerprint = *m_model->store().engines().fingerprint;
    column->addWidget(scoreHeader(u"Brand Match"_s, fingerprint.overallConsistency(), card));
    const QList<Model::DeviationRow> rows = m_model->deviationRows();
    for (const Model::DeviationRow& r : rows) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"deviation"_s);
        row->addWidget(DK::symbolBox(r.icon, 10, r.iconColor, 16, box));
        QLabel* name = Kit::label(r.label, 10, W::medium, ZODColor::textPrimary(), false, box);
        name->setFixedWidth(88);
        row->addWidget(name);
        row->addStretch(1);
        if (!r.badge.isEmpty())
            row->addWidget(badge(r.badge, ZODColor::red(), 0.12, W::bold, true, 8, 2, box));
        else
            row->addWidget(new SymbolView(u"checkmark"_s, 9, ZODColor::green(), box));
        column->addWidget(box);
    }
    if (!rows.isEmpty())
        return;
    QHBoxLayout* row = nullptr;
    QWidget* box = DK::row(card, 8, &row);
    box->setObjectName(u"brandWithinTolerance"_s);
    row->addWidget(new SymbolView(u"checkmark.shield"_s, 12, ZODColor::green(), box));
    row->addWidget(Kit::label(u"All metrics within brand tolerance"_s, 10, W::regular, ZODColor::green(), false, box),
                   1);
    column->addWidget(box);
}

void ORYNNovelFeaturesPanel::localizationDetail(QVBoxLayout* column, QWidget* card)
{
    const NovelFeaturesStore& store = m_model->store();
    const MultiLanguageLocalizationEngine& localization = *store.engines().localization;
    column->addWidget(
        DK::symbolLabel(u"globe"_s, u"Target Languages"_s, 11, W::semibold, ZODColor::textPrimary(), card));
    auto* chips = new QWidget(card);
    chips->setObjectName(u"languageChips"_s);
    auto* grid = new QGridLayout(chips);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    // As many columns of at least 90 points as the card's width holds.
    const int width = m_detailScroll->viewport()->width() - 64;
    const int columns = std::max(1, (width + 4) / 94);
    const QList<TargetLanguage>& languages = localization.selectedLanguages();
    const qsizetype shownLanguages = std::min(languages.size(), Model::kMaxDetailRows);
    for (qsizetype i = 0; i < shownLanguages; ++i) {
        QLabel* chip = badge(languages[i].name, ZODColor::aiPurple(), 0.18, W::medium, false, 8, 4, chips);
        grid->addWidget(chip, int(i / columns), int(i % columns), Qt::AlignCenter);
    }
    column->addWidget(chips);
    addOverflowNote(column, card, shownLanguages, languages.size());
    const QList<NovelFeaturesStore::VariantLine> variants = store.locVariants();
    if (!variants.isEmpty()) {
        column->addWidget(Kit::divider(ZODColor::border(), card));
        column->addWidget(
            DK::symbolLabel(u"doc.on.doc"_s, u"Generated Variants"_s, 10, W::semibold, ZODColor::textPrimary(), card));
        for (const NovelFeaturesStore::VariantLine& v :
             variants.first(std::min(variants.size(), Model::kMaxDetailRows))) {
            QHBoxLayout* row = nullptr;
            QWidget* box = DK::row(card, 6, &row);
            box->setObjectName(u"variant"_s);
            row->addWidget(Kit::label(v.language, 10, W::medium, ZODColor::textPrimary(), false, box));
            row->addStretch(1);
            QLabel* status =
                Kit::label(v.status, 9, W::medium, v.failed ? ZODColor::red() : ZODColor::green(), false, box);
            status->setObjectName(u"variantStatus"_s);
            row->addWidget(status);
            column->addWidget(box);
        }
        addOverflowNote(column, card, std::min(variants.size(), Model::kMaxDetailRows), localization.variants().size());
    }
    QHBoxLayout* actions = nullptr;
    QWidget* buttons = DK::row(card, 8, &actions);
    actions->addWidget(actionButton(
        u"Generate All"_s, u"arrow.triangle.2.circlepath"_s, [this] { m_model->run(NovelFeatureID::localization); },
        buttons));
    actions->addStretch(1);
    column->addWidget(buttons);
}

void ORYNNovelFeaturesPanel::versionArchDetail(QVBoxLayout* column, QWidget* card)
{
    const NovelFeaturesStore& store = m_model->store();
    const QList<NovelFeaturesStore::SnapshotLine> snapshots = store.versionSnapshots();
    QHBoxLayout* header = nullptr;
    QWidget* top = DK::row(card, 6, &header);
    header->addWidget(DK::symbolLabel(u"clock.arrow.2.circlepath"_s, u"Timeline Versions"_s, 11, W::semibold,
                                      ZODColor::textPrimary(), top));
    header->addStretch(1);
    QLabel* count = Kit::label(u"%1 captured"_s.arg(store.engines().versionArch->snapshots().size()), 9, W::medium,
                               ZODColor::textSecond(), true, top);
    count->setObjectName(u"snapshotCount"_s);
    header->addWidget(count);
    column->addWidget(top);
    // The newest snapshots when there are many: the diff is between the two newest.
    const qsizetype firstShown = std::max<qsizetype>(0, snapshots.size() - Model::kMaxDetailRows);
    addOverflowNote(column, card, snapshots.size() - firstShown, store.engines().versionArch->snapshots().size());
    for (const NovelFeaturesStore::SnapshotLine& s : snapshots.sliced(firstShown)) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"snapshot"_s);
        row->addWidget(dot(ZODColor::aiPurple(), box));
        row->addWidget(Kit::label(s.label, 10, W::semibold, ZODColor::textPrimary(), false, box));
        row->addWidget(
            Kit::label(CountText::of(s.clipCount, u"clip"), 9, W::regular, ZODColor::textSecond(), false, box));
        row->addStretch(1);
        row->addWidget(Kit::label(timeText(s.capturedAt), 9, W::regular, ZODColor::textSecond(), true, box));
        column->addWidget(box);
    }
    const QString summary = store.versionDiffSummary();
    if (!summary.isEmpty()) {
        column->addWidget(Kit::divider(ZODColor::border(), card));
        QLabel* line = Kit::label(summary, 10, W::medium, ZODColor::aiPurple(), false, card);
        line->setObjectName(u"diffSummary"_s);
        line->setWordWrap(true);
        column->addWidget(line);
        for (const NovelFeaturesStore::VersionChangeLine& change : store.versionClipChanges()) {
            QHBoxLayout* row = nullptr;
            QWidget* box = DK::row(card, 6, &row);
            box->setObjectName(u"clipChange"_s);
            row->addWidget(Kit::label(change.category, 10, W::regular, ZODColor::textSecond(), false, box));
            row->addStretch(1);
            QLabel* delta = Kit::label(change.delta, 10, W::medium, ZODColor::textPrimary(), true, box);
            delta->setWordWrap(true);
            delta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(delta, 2);
            column->addWidget(box);
        }
    }
    QHBoxLayout* actions = nullptr;
    QWidget* buttons = DK::row(card, 8, &actions);
    actions->addWidget(actionButton(
        u"Capture Snapshot"_s, u"camera"_s, [this] { m_model->run(NovelFeatureID::versionArchaeology); }, buttons));
    actions->addStretch(1);
    column->addWidget(buttons);
}

void ORYNNovelFeaturesPanel::collaborativeDetail(QVBoxLayout* column, QWidget* card)
{
    const NovelFeaturesStore& store = m_model->store();
    column->addWidget(DK::symbolLabel(u"person.2.wave.2"_s, u"AI Direction Session"_s, 11, W::semibold,
                                      ZODColor::textPrimary(), card));
    const QList<NovelFeaturesStore::CollaboratorLine> people = store.collaborators();
    if (people.isEmpty()) {
        auto* empty = new QWidget(card);
        empty->setObjectName(u"noSession"_s);
        QVBoxLayout* e = Kit::column(empty, {}, 8);
        e->addWidget(Kit::label(u"No active session"_s, 10, W::regular, ZODColor::textSecond(), false, empty), 0,
                     Qt::AlignHCenter);
        e->addWidget(actionButton(
                         u"Create Session"_s, u"plus.circle"_s,
                         [this] { m_model->run(NovelFeatureID::collaborativeAI); }, empty),
                     0, Qt::AlignHCenter);
        column->addWidget(empty);
        return;
    }
    for (const NovelFeaturesStore::CollaboratorLine& person :
         people.first(std::min(people.size(), Model::kMaxDetailRows))) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"collaborator"_s);
        const bool director = person.role == u"Director";
        row->addWidget(DK::symbolBox(director ? u"crown"_s : u"person.circle"_s, 10, ZODColor::aiPurple(), 16, box));
        row->addWidget(Kit::label(person.name, 10, W::medium, ZODColor::textPrimary(), false, box));
        row->addWidget(Kit::label(person.role, 9, W::regular, ZODColor::textSecond(), false, box));
        row->addStretch(1);
        column->addWidget(box);
    }
    column->addWidget(Kit::divider(ZODColor::border(), card));
    column->addWidget(
        DK::symbolLabel(u"rectangle.grid.1x2"_s, u"Stage Ownership"_s, 10, W::semibold, ZODColor::textPrimary(), card));
    const QList<NovelFeaturesStore::OwnershipLine> stages = store.stageOwnership();
    for (const NovelFeaturesStore::OwnershipLine& stage :
         stages.first(std::min(stages.size(), Model::kMaxDetailRows))) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"stageOwnership"_s);
        const QColor color = stage.owner ? ZODColor::green() : ZODColor::textTertiary();
        row->addWidget(DK::symbolBox(stage.owner ? u"person.crop.circle.badge.checkmark"_s : u"person.badge.plus"_s, 10,
                                     color, 16, box));
        row->addWidget(Kit::label(stage.stage, 10, W::medium, ZODColor::textPrimary(), false, box));
        row->addStretch(1);
        QLabel* owner = Kit::label(stage.owner.value_or(u"Unclaimed"_s), 9, W::regular, color, false, box);
        owner->setObjectName(u"owner"_s);
        row->addWidget(owner);
        column->addWidget(box);
    }
    const QList<NovelFeaturesStore::EventLine> events = store.collaborativeEvents();
    if (events.isEmpty())
        return;
    column->addWidget(Kit::divider(ZODColor::border(), card));
    for (const NovelFeaturesStore::EventLine& event : events) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"sessionEvent"_s);
        row->addWidget(Kit::label(timeText(event.timestamp), 8, W::regular, ZODColor::textTertiary(), true, box));
        QLabel* text = Kit::label(event.description, 9, W::regular, ZODColor::textSecond(), false, box);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addWidget(box);
    }
}

} // namespace oryn
