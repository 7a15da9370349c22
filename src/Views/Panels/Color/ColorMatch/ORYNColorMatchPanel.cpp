/*
 * Builds the panel's widgets once and then repaints them from a ColorMatchStore, which holds the
 * reference, the run state, the analysis and the match settings. The picker and the file import
 * set the store's reference, and Analyze starts a run on the clip given at construction. Store
 * changes come back through the coalescer to sync(), which decides what is visible and what the
 * texts say. Apply takes the store's effective analysis to the callback, and recordMatch turns
 * such an analysis into values for the "colorMatch" writer row. The widgets must all exist before
 * the first sync(), because it uses them without null checks.
 */
#include "Views/Panels/Color/ColorMatch/ORYNColorMatchPanel.h"

#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Store/Color/ColorMatchStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Json.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelWarning.h"
#include "Views/Components/SyncCoalescer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

// The clip to measure is fixed here for the life of the panel, while the assets, the file choice
// and the apply step are callbacks that run when the user asks for them. An empty callback is
// allowed: the places that call them test for it first.
ORYNColorMatchPanel::ORYNColorMatchPanel(JobRegistry& jobs, std::optional<ClipAnalysisSource> source, Assets assets,
                                         ChooseFile chooseFile, Apply onApply, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_assets(std::move(assets))
    , m_chooseFile(std::move(chooseFile))
    , m_onApply(std::move(onApply))
    , m_store(new ColorMatchStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("colorMatchPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 560));
    column->addWidget(
        Kit::header(this, QStringLiteral("paintpalette.fill"), ZODColor::accent(), QStringLiteral("Color Match")));
    column->addWidget(Kit::divider(this));

    // The error, busy, result and hint widgets share this one column. They are all added here, and
    // sync() shows or hides them, so no layout change is needed between states.
    auto* content = new QWidget(this);
    auto* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    stack->addWidget(
        Kit::label(QStringLiteral("Reference"), 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, content));
    stack->addLayout(buildReferenceRow(content));

    // The row hands back its text label through the second argument. sync() needs both: the row to
    // show or hide, the label to fill.
    m_error = PanelWarning::row(content, &m_errorText);
    stack->addWidget(m_error);

    m_busy = Kit::label(QStringLiteral("Analyzing…"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false,
                        content);
    m_busy->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_busy);

    stack->addWidget(buildResults(content));

    m_hint = Kit::label(QStringLiteral("Select a reference clip and click Analyze."), 10, ORYNFontWeight::regular,
                        ZODColor::textSecondary(), false, content);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setContentsMargins(0, 16, 0, 16);
    stack->addWidget(m_hint);
    // Takes up the free height, so the rows stay at the top when the results are hidden.
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    // The picker is a child of the panel but not part of its column. showAssetPicker() places it
    // by hand so that it can lie over the content.
    buildAssetPicker();

    // The direct call sets the first visibility and texts, since the store has not reported a
    // change yet. It comes after the builders because it touches the widgets they create.
    m_sync->observe(m_store, &ColorMatchStore::changed);
    sync();
}

// The reference: its swatch, its name, and the ways to choose it.
QHBoxLayout* ORYNColorMatchPanel::buildReferenceRow(QWidget* content)
{
    // Layouts made without a parent get one when they are added to another layout. The widgets in
    // them are therefore given their parent widget explicitly.
    auto* reference = Kit::row(nullptr, {}, 8);
    m_swatch = new QLabel(content);
    m_swatch->setObjectName(QStringLiteral("referencePreview"));
    m_swatch->setFixedSize(60, 40);
    m_swatch->setAlignment(Qt::AlignCenter);
    reference->addWidget(m_swatch, 0, Qt::AlignTop);
    auto* referenceText = Kit::column(nullptr, {}, 8);
    m_caption = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, content);
    m_caption->setObjectName(QStringLiteral("referenceLabel"));
    m_caption->setWordWrap(true);
    referenceText->addWidget(m_caption);
    auto* choose = Kit::row(nullptr, {}, 8);
    QPushButton* pick = Kit::plainButton(QStringLiteral("Pick Clip…"), 10, ZODColor::accent(), content);
    pick->setObjectName(QStringLiteral("pickClipButton"));
    connect(pick, &QPushButton::clicked, this, [this] { showAssetPicker(true); });
    choose->addWidget(pick);
    QPushButton* import = Kit::plainButton(QStringLiteral("Import Frame…"), 10, ZODColor::accent(), content);
    import->setObjectName(QStringLiteral("importButton"));
    connect(import, &QPushButton::clicked, this, &ORYNColorMatchPanel::importFrame);
    choose->addWidget(import);
    choose->addStretch(1);
    referenceText->addLayout(choose);
    // sync() hides this button while no reference is chosen, so a click on it always has a
    // reference to compare with.
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze"), content);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNColorMatchPanel::analyze);
    referenceText->addWidget(m_analyze, 0, Qt::AlignLeft);
    reference->addLayout(referenceText, 1);
    return reference;
}

QWidget* ORYNColorMatchPanel::buildResults(QWidget* content)
{
    // Must be set before the builders below run, because they use m_results as the parent of their
    // widgets.
    m_results = new QWidget(content);
    auto* results = Kit::column(m_results, {}, 12);
    QLabel* title = Kit::label(QStringLiteral("Analysis Results"), 10, ORYNFontWeight::semibold,
                               ZODColor::textPrimary(), false, m_results);
    title->setAlignment(Qt::AlignCenter);
    results->addWidget(title);
    results->addLayout(buildBadges());
    results->addLayout(buildMatchToggles());
    results->addLayout(buildStrengthRow());
    results->addWidget(Kit::divider(m_results));
    auto* applyRow = Kit::row(nullptr, {}, 8);
    applyRow->addStretch(1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply Color Match"), m_results);
    apply->setObjectName(QStringLiteral("applyButton"));
    connect(apply, &QPushButton::clicked, this, &ORYNColorMatchPanel::applyMatch);
    applyRow->addWidget(apply);
    results->addLayout(applyRow);
    return m_results;
}

// What the analysis would change: lift, gamma, gain and warmth.
QHBoxLayout* ORYNColorMatchPanel::buildBadges()
{
    auto* badges = Kit::row(nullptr, {}, 16);
    badges->addStretch(1);
    // The order is shared with the values array in sync(), which fills the badges by index.
    // Reordering one without the other would put a number above the wrong name.
    const char* names[4] = {"Lift", "Gamma", "Gain", "Warmth"};
    for (int i = 0; i < 4; ++i) {
        auto* badge = Kit::column(nullptr, {}, 4);
        m_badges[i] = Kit::label({}, 11, ORYNFontWeight::semibold, Kit::systemBlue(), true, m_results);
        m_badges[i]->setObjectName(QStringLiteral("badge%1").arg(QString::fromLatin1(names[i])));
        m_badges[i]->setAlignment(Qt::AlignCenter);
        badge->addWidget(m_badges[i]);
        QLabel* label = Kit::label(QString::fromLatin1(names[i]), 8, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, m_results);
        label->setAlignment(Qt::AlignCenter);
        badge->addWidget(label);
        badges->addLayout(badge);
    }
    badges->addStretch(1);
    return badges;
}

QHBoxLayout* ORYNColorMatchPanel::buildMatchToggles()
{
    auto* toggles = Kit::row(nullptr, {}, 12);
    toggles->addStretch(1);
    const char* options[3] = {"Luma", "Color", "Saturation"};
    for (int i = 0; i < 3; ++i) {
        // One getter and setter pair serves three toggles, told apart by index. The store takes
        // all three flags at once, so the setter passes the current values of the other two along.
        // Switching off "Color" (i = 1) while the others are on calls setMatches(true, false,
        // true).
        m_toggles[i] =
            new BoundToggle({[this, i] {
                                 const ColorMatchStore& s = *m_store;
                                 return i == 0 ? s.matchLuma() : i == 1 ? s.matchColor() : s.matchSaturation();
                             },
                             [this, i](const bool& on) {
                                 const ColorMatchStore& s = *m_store;
                                 m_store->setMatches(i == 0 ? on : s.matchLuma(), i == 1 ? on : s.matchColor(),
                                                     i == 2 ? on : s.matchSaturation());
                             }},
                            QString::fromLatin1(options[i]), m_results);
        m_toggles[i]->setObjectName(QStringLiteral("match%1").arg(QString::fromLatin1(options[i])));
        toggles->addWidget(m_toggles[i]);
    }
    toggles->addStretch(1);
    return toggles;
}

QHBoxLayout* ORYNColorMatchPanel::buildStrengthRow()
{
    auto* strength = Kit::row(nullptr, {}, 8);
    QLabel* strengthLabel = Kit::label(QStringLiteral("Strength"), 10, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), false, m_results);
    strengthLabel->setFixedWidth(56);
    strength->addWidget(strengthLabel);
    // The slider works on the store's 0 to 1 scale. The percentage beside it is a separate label
    // that sync() fills, so it follows the store and not the slider.
    m_strength =
        new BoundSlider({[this] { return m_store->strength(); }, [this](const double& v) { m_store->setStrength(v); }},
                        0, 1, m_results);
    m_strength->setObjectName(QStringLiteral("strengthSlider"));
    m_strength->setStyleSheet(Kit::accentSliderStyleSheet());
    strength->addWidget(m_strength, 1);
    m_strengthText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_results);
    m_strengthText->setObjectName(QStringLiteral("strengthText"));
    m_strengthText->setFixedWidth(34);
    strength->addWidget(m_strengthText);
    return strength;
}

// The asset picker, over the panel while it is shown.
void ORYNColorMatchPanel::buildAssetPicker()
{
    m_picker = new QWidget(this);
    m_picker->setObjectName(QStringLiteral("assetPicker"));
    m_picker->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(
        m_picker,
        {.normal = {.fill = ZODColor::bgDeep(), .edge = Kit::SheetEdge(1, ZODColor::border()), .radius = 10}});
    m_picker->setFixedSize(300, 400);
    auto* picker = Kit::column(m_picker, QMargins(12, 12, 12, 12), 8);
    auto* pickerHead = Kit::row(nullptr, {}, 8);
    pickerHead->addWidget(Kit::label(QStringLiteral("Pick Reference Clip"), 13, ORYNFontWeight::semibold,
                                     ZODColor::textPrimary(), false, m_picker));
    pickerHead->addStretch(1);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::accent(), m_picker);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { showAssetPicker(false); });
    pickerHead->addWidget(cancel);
    picker->addLayout(pickerHead);
    picker->addWidget(Kit::divider(m_picker));
    m_search = new QLineEdit(m_picker);
    m_search->setObjectName(QStringLiteral("pickerSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search…"));
    m_search->setStyleSheet(Kit::controlStyleSheet(10));
    // Each edit of the search text builds the rows anew. showAssetPicker() relies on this
    // connection only in part, as clearing an empty field emits nothing.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuildPicker(); });
    picker->addWidget(m_search);
    auto* rows = new QWidget(m_picker);
    m_pickerRows = Kit::column(rows, {}, 4);
    // The stretch stays behind the rows and pushes them to the top. rebuildPicker() inserts in
    // front of it.
    m_pickerRows->addStretch(1);
    picker->addWidget(Kit::scrollArea(rows, m_picker), 1);
    m_picker->hide();
}

// Nothing is deleted by hand: the store and the widgets are children of the panel, and Qt deletes
// them with it.
ORYNColorMatchPanel::~ORYNColorMatchPanel() = default;

// The source may be an empty optional when the panel was opened without a usable clip. It is
// passed on as it is, and the outcome arrives through the store's state like that of any other
// run.
void ORYNColorMatchPanel::analyze()
{
    m_store->analyze(m_source);
}

// Does nothing without an effective analysis or without a callback. The badges show analysis(),
// whereas this passes on effectiveAnalysis(), so the two need not hold the same numbers.
void ORYNColorMatchPanel::applyMatch()
{
    if (const auto effective = m_store->effectiveAnalysis(); effective && m_onApply)
        m_onApply(*effective);
}

// Opening starts from an empty search, a fresh asset list and a centred position, while closing
// just hides the picker and leaves its rows in place.
void ORYNColorMatchPanel::showAssetPicker(bool shown)
{
    if (shown) {
        m_search->clear();
        // Needed even after clear(): a field that was already empty emits no textChanged, and
        // assets added since the last opening would be missing.
        rebuildPicker();
        // Centred across the panel, 40 pixels from its top. In a panel 420 wide the 300 wide
        // picker lands at x = (420 - 300) / 2 = 60.
        m_picker->move((width() - m_picker->width()) / 2, 40);
        m_picker->raise();
    }
    m_picker->setVisible(shown);
}

// An empty path means the choice was cancelled or no chooser was given. The reference chosen
// before then stays as it was.
void ORYNColorMatchPanel::importFrame()
{
    const QString path = m_chooseFile ? m_chooseFile() : QString();
    if (!path.isEmpty())
        m_store->setReference(ColorMatchReference::ofFile(path));
}

// Static, so the host can call it with just a context and an analysis. The keys are the ones by
// which the "colorMatch" row looks up its inputs, so renaming a key here means renaming it in that
// row as well.
void ORYNColorMatchPanel::recordMatch(const PanelApplyContext& context, const ColorMatchAnalysis& a)
{
    // The writer row's name, not an effect type:
    EffectWriterRows::apply(context, QStringLiteral("colorMatch"),
                            Json{{"sourceMeanLuma", a.sourceMeanLuma},
                                 {"refMeanLuma", a.refMeanLuma},
                                 {"sourceSaturation", a.sourceSaturation},
                                 {"refSaturation", a.refSaturation},
                                 {"liftAdjust", a.liftAdjust},
                                 {"gammaAdjust", a.gammaAdjust},
                                 {"gainAdjust", a.gainAdjust},
                                 {"warmthAdjust", a.warmthAdjust},
                                 {"saturationScale", a.saturationScale}});
}

// Brings the widgets up to date before returning. The sync() after the flush covers the case where
// no change was waiting.
void ORYNColorMatchPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Asks for the assets again on each call, so the list is as current as the callback's answer. An
// asset is listed when its name contains the search text in any letter case: "cat" finds
// "Concat.mov". An empty search lists them all.
void ORYNColorMatchPanel::rebuildPicker()
{
    Kit::clear(m_pickerRows, 1);
    const QString search = m_search->text();
    int at = 0;
    for (const MediaAsset& asset : m_assets ? m_assets() : QList<MediaAsset>()) {
        if (!search.isEmpty() && !asset.name.contains(search, Qt::CaseInsensitive))
            continue;
        auto* row = new QPushButton(asset.name, m_pickerRows->parentWidget());
        row->setObjectName(QStringLiteral("pickerRow"));
        Kit::styleLook(row,
                       {.normal = {.text = ZODColor::textPrimary(),
                                   .fill = ZODColor::bgPanel(),
                                   .radius = 4,
                                   .padding = {8, 12},
                                   .alignLeft = true}});
        // The asset is captured by value because the list it comes from is gone once the loop
        // ends. The handler hides the picker without rebuilding it, so the clicked row still
        // exists while its own signal is being handled.
        connect(row, &QPushButton::clicked, this, [this, asset] {
            m_store->setReference(ColorMatchReference::ofClip(asset));
            showAssetPicker(false);
        });
        // Inserting at 0, 1, 2 and so on keeps the order of the assets and leaves the stretch
        // last.
        m_pickerRows->insertWidget(at++, row);
    }
}

// Derives the whole look from the store, with no state of its own, so it can run at any time and
// any number of times with the same outcome.
void ORYNColorMatchPanel::sync()
{
    const ColorMatchStore& s = *m_store;
    const ColorMatchReference& r = s.reference();
    using K = ColorMatchReference::Kind;
    // Blue stands for a clip, the plain lifted background for no reference, and purple for the
    // remaining kind, a file. The caption below makes the same three-way choice.
    const QColor swatch = r.kind == K::clip ? ZODColor::withOpacity(Kit::systemBlue(), 0.4)
        : r.kind == K::none                 ? ZODColor::bgLift()
                                            : ZODColor::withOpacity(Kit::systemPurple(), 0.4);
    Kit::styleBox(
        m_swatch,
        {.text = ZODColor::withOpacity(ZODColor::textPrimary(), 0.5), .fill = swatch, .radius = 4, .fontPt = 20});
    m_swatch->setText(r.kind == K::none ? QStringLiteral("+") : QString());
    // A file is shown by the last part of its path: "/shots/day1/still.png" becomes "still.png".
    m_caption->setText(r.kind == K::clip       ? r.asset.name
                           : r.kind == K::none ? QStringLiteral("No reference selected")
                                               : QFileInfo(r.filePath).fileName());
    m_analyze->setVisible(r.kind != K::none);
    m_error->setVisible(s.errorMessage().has_value());
    m_errorText->setText(s.errorMessage().value_or(QString()));
    m_busy->setVisible(s.isAnalyzing());
    // Results of an earlier run are hidden while a new one is under way, so old numbers are not
    // taken for new ones.
    const bool hasResult = !s.isAnalyzing() && s.analysis().has_value();
    m_results->setVisible(hasResult);
    // The hint appears just when there is nothing else to say: no run, no result and no error.
    m_hint->setVisible(!s.isAnalyzing() && !hasResult && !s.errorMessage());
    if (hasResult) {
        const ColorMatchAnalysis& a = *s.analysis();
        const double values[4] = {a.liftAdjust, a.gammaAdjust, a.gainAdjust, a.warmthAdjust};
        for (int i = 0; i < 4; ++i) {
            // The sign is always printed and two decimals are kept: 0.1 reads "+0.10" and -0.05
            // reads "-0.05". The colour follows the unrounded value, so exactly zero is blue,
            // while 0.001 reads "+0.00" in orange.
            m_badges[i]->setText(QString::asprintf("%+.2f", values[i]));
            Kit::setTextColour(m_badges[i], values[i] > 0 ? Kit::systemOrange() : Kit::systemBlue());
        }
    }
    // The bound controls read their getters again here, which brings in settings changed in the
    // store by other means than a click.
    for (BoundToggle* t : m_toggles)
        t->sync();
    m_strength->sync();
    // Rounds instead of cutting off, because 0.29 * 100 comes out just below 29 in floating point
    // and would otherwise read 28%.
    m_strengthText->setText(QStringLiteral("%1%").arg(std::lround(s.strength() * 100)));
}

} // namespace oryn
