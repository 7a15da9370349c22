/*
 * Lets the user analyze the selected clip, set style, strengths and colour hints, and start
 * colorizing. Controls write to an AIColorizeStore through its setters; its changed signal leads
 * through m_sync to sync(), which brings the widgets in line with it. The panel does not apply the
 * result itself: colorize() gives the store a callback that forwards to m_onApply. Hiding the
 * panel cancels the store. The build methods fill the members that sync() reads, so they must all
 * have run before the constructor's first sync().
 */
#include "Views/Panels/AI/Colorize/ORYNAIColorizePanel.h"

#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/ClipVision/ClipVisionKit.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
namespace Vision = ClipVisionKit;

namespace {

/// A round colour swatch of a hint.
QWidget* dot(const CodableColor& color, QWidget* parent)
{
    auto* swatch = new QWidget(parent);
    swatch->setFixedSize(16, 16);
    swatch->setAttribute(Qt::WA_StyledBackground);
    // Half the 16-pixel side as radius makes the swatch a circle.
    Kit::styleRoundedBackground(swatch, color.toQColor(), 8);
    auto* shadow = new QGraphicsDropShadowEffect(swatch);
    shadow->setBlurRadius(2);
    // With no offset the shadow forms an even rim round the swatch.
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 90));
    swatch->setGraphicsEffect(shadow);
    return swatch;
}

} // namespace

ORYNAIColorizePanel::ORYNAIColorizePanel(EditorStore& store, Apply onApplyColorize, JobRegistry* jobs, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onApply(std::move(onApplyColorize))
    , m_colorStore(new AIColorizeStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("aiColorizePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 520));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildStyleChips(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    QVBoxLayout* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    buildStrengthSliders(stack, content);
    buildColorHints(stack, content);
    buildAnalysisResult(stack, content);
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    const Vision::WorkBar foot =
        Vision::workBar(QStringLiteral("Colorize Clip"), QStringLiteral("colorizeButton"), this);
    // The returned struct is a local, so the parts that sync() updates are kept as members.
    m_colorizing = foot.working;
    m_colorizeProgress = foot.progress;
    m_colorizeText = foot.text;
    m_colorize = foot.action;
    connect(m_colorize, &QPushButton::clicked, this, &ORYNAIColorizePanel::colorize);
    column->addWidget(foot.bar);

    m_sync->observe(m_colorStore, &AIColorizeStore::changed);
    sync();
}

void ORYNAIColorizePanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("paintpalette.fill"), ZODColor::aiPurple(),
                                  QStringLiteral("AI Colorize"), &head));
    m_analyze = Kit::plainButton(QStringLiteral("Analyze Clip"), 10, ZODColor::accent(), this);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNAIColorizePanel::analyze);
    head->addWidget(m_analyze);
    m_spinner = Vision::progress(ZODColor::accent(), this);
    // An empty range turns a QProgressBar into a busy indicator. It replaces the 0…1000 set by
    // progress(), as this bar reports no fraction, just that analysis is running.
    m_spinner->setRange(0, 0);
    m_spinner->setFixedWidth(24);
    head->addWidget(m_spinner);
}

// Appends the chips to m_styles in allCases() order. sync() walks the same list by index to find
// the chosen chip, so the two orders must stay the same. The colours are also left to sync().
void ORYNAIColorizePanel::buildStyleChips(QVBoxLayout* column)
{
    QHBoxLayout* chips = nullptr;
    column->addWidget(Vision::chipStrip(this, &chips));
    for (const ColorizationStyle style : allCases<ColorizationStyle>()) {
        QPushButton* chip = Vision::chip(rawValue(style), 9, this);
        connect(chip, &QPushButton::clicked, this, [this, style] { m_colorStore->setSelectedStyle(style); });
        chips->addWidget(chip);
        m_styles.append(chip);
    }
    chips->addStretch(1);
}

// The bindings read and write the store directly, so the sliders keep no separate setting.
// Contrast ends at 0.5, which makes its highest text "+50%".
void ORYNAIColorizePanel::buildStrengthSliders(QVBoxLayout* stack, QWidget* content)
{
    auto* strength = new QWidget(content);
    QVBoxLayout* strengthRows = Kit::column(strength, {}, 8);
    const Vision::SliderLine saturation =
        Vision::sliderLine(QStringLiteral("Saturation"),
                           {[this] { return m_colorStore->saturationStrength(); },
                            [this](const double& v) { m_colorStore->setSaturationStrength(v); }},
                           0, 1, ZODColor::aiPurple(), ZODColor::aiPurple(), strength, 60);
    const Vision::SliderLine contrast =
        Vision::sliderLine(QStringLiteral("Contrast +"),
                           {[this] { return m_colorStore->contrastBoost(); },
                            [this](const double& v) { m_colorStore->setContrastBoost(v); }},
                           0, 0.5, ZODColor::accent(), ZODColor::accent(), strength, 60);
    saturation.slider->setObjectName(QStringLiteral("saturationSlider"));
    saturation.value->setObjectName(QStringLiteral("saturationValue"));
    contrast.slider->setObjectName(QStringLiteral("contrastSlider"));
    contrast.value->setObjectName(QStringLiteral("contrastValue"));
    strengthRows->addWidget(saturation.row);
    strengthRows->addWidget(contrast.row);
    // Order matters: sync() writes the saturation text to entry 0 and the contrast text to entry
    // 1.
    m_strengths = {{saturation.slider, saturation.value}, {contrast.slider, contrast.value}};
    stack->addWidget(strength);
}

void ORYNAIColorizePanel::buildColorHints(QVBoxLayout* stack, QWidget* content)
{
    auto* hints = new QWidget(content);
    QVBoxLayout* hintColumn = Kit::column(hints, {}, 8);
    QHBoxLayout* hintHead = Kit::row(nullptr, {}, 8);
    hintHead->addWidget(
        Kit::label(QStringLiteral("Color Hints"), 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, hints));
    hintHead->addStretch(1);
    QPushButton* add = Kit::plainButton(QStringLiteral("Add Hint"), 9, ZODColor::accent(), hints);
    add->setObjectName(QStringLiteral("addHintButton"));
    // The button must be given as parent, because setMenu() does not take ownership of the menu.
    auto* menu = new QMenu(add);
    for (const QString& region : AIColorizeStore::defaultHints().keys()) {
        QAction* action = menu->addAction(region);
        // The region is copied into the handler, as the loop variable is gone by the time an entry
        // is picked.
        connect(action, &QAction::triggered, this, [this, region] { m_colorStore->addHint(region); });
    }
    add->setMenu(menu);
    hintHead->addWidget(add);
    hintColumn->addLayout(hintHead);
    m_hintHelp = Kit::label(QStringLiteral("Add color hints to guide the AI \u2014 e.g. specify sky should be blue."),
                            9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, hints);
    m_hintHelp->setObjectName(QStringLiteral("hintHelp"));
    m_hintHelp->setWordWrap(true);
    hintColumn->addWidget(m_hintHelp);
    // The hint rows get a widget of their own, so rebuildHints() can clear them without touching
    // the heading or the help text.
    auto* rows = new QWidget(hints);
    m_hintRows = Kit::column(rows, {}, 8);
    hintColumn->addWidget(rows);
    stack->addWidget(hints);
}

// Makes the result box and the status line without their changing texts; sync() fills these in and
// decides which of the two shows.
void ORYNAIColorizePanel::buildAnalysisResult(QVBoxLayout* stack, QWidget* content)
{
    m_result = new QWidget(content);
    m_result->setObjectName(QStringLiteral("analysisResult"));
    m_result->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(m_result, ZODColor::withOpacity(ZODColor::green(), 0.08), 8);
    QHBoxLayout* result = Kit::row(m_result, QMargins(8, 8, 8, 8), 8);
    result->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 14, ZODColor::green(), m_result));
    auto* resultLines = new QVBoxLayout;
    resultLines->setSpacing(1);
    resultLines->addWidget(Kit::label(QStringLiteral("Analysis complete"), 10, ORYNFontWeight::medium,
                                      ZODColor::textPrimary(), false, m_result));
    m_resultText = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_result);
    m_resultText->setObjectName(QStringLiteral("frameCountText"));
    resultLines->addWidget(m_resultText);
    result->addLayout(resultLines, 1);
    stack->addWidget(m_result);
    m_status = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, content);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setWordWrap(true);
    stack->addWidget(m_status);
}

ORYNAIColorizePanel::~ORYNAIColorizePanel() = default;

// Runs on closing and also when a parent is hidden, so either one cancels the store's work.
void ORYNAIColorizePanel::hideEvent(QHideEvent* event)
{
    m_colorStore->cancel();
    QWidget::hideEvent(event);
}

// The button is disabled during analysis, but only once sync() has run; this check also covers a
// call that arrives before that.
void ORYNAIColorizePanel::analyze()
{
    if (m_colorStore->isAnalyzing())
        return;
    const std::optional<SelectedClipMedia> media = SelectedClipMedia::of(m_store);
    // Without usable media the store is still called, with an empty optional, so the response to
    // that case is the store's.
    m_colorStore->analyze(media ? std::optional<MediaAsset>(media->asset) : std::nullopt);
}

// Both strengths are read at the click and captured by value. If saturation is 0.8 then and the
// user drags it to 0.4 while the work runs, m_onApply still receives 0.8. Hints and style are the
// ones the store hands to the callback.
void ORYNAIColorizePanel::colorize()
{
    const double saturation = m_colorStore->saturationStrength();
    const double contrast = m_colorStore->contrastBoost();
    m_colorStore->colorize([this, saturation, contrast](const QList<ColorHint>& hints, ColorizationStyle style) {
        // The panel may have been made without an apply callback; the result is then dropped.
        if (m_onApply)
            m_onApply(hints, style, saturation, contrast);
    });
}

// flush() deals with a waiting request, and the direct call refreshes the widgets even if there
// was none.
void ORYNAIColorizePanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Rebuilds the rows only when the list of ids differs in content or order. A change of strength
// leaves the ids alone, so the slider being dragged is not destroyed under the mouse. Going from
// ids a, b to just b does rebuild.
void ORYNAIColorizePanel::rebuildHints()
{
    QStringList ids;
    for (const ColorHint& hint : m_colorStore->colorHints())
        ids.append(hint.id);
    if (ids == m_shownHints)
        return;
    m_shownHints = ids;
    Kit::clear(m_hintRows);
    // This list holds raw pointers into the rows just cleared, so it has to be emptied with them.
    m_hintSliders.clear();
    QWidget* owner = m_hintRows->parentWidget();
    for (const ColorHint& hint : m_colorStore->colorHints()) {
        auto* line = new QWidget(owner);
        line->setObjectName(QStringLiteral("hintRow"));
        QHBoxLayout* row = Kit::row(line, {}, 8);
        row->addWidget(dot(hint.hintColor, line));
        QLabel* name = Kit::label(hint.region, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line);
        name->setFixedWidth(80);
        row->addWidget(name);
        // The handlers find their hint by id, not by index or reference, because adding and
        // removing hints changes the store's list.
        const QString id = hint.id;
        auto* slider = new BoundSlider({[this, id] {
                                            for (const ColorHint& h : m_colorStore->colorHints())
                                                if (h.id == id)
                                                    return h.strength;
                                            // Reached when the hint has left the store but its row
                                            // is still there.
                                            return 0.0;
                                        },
                                        [this, id](const double& v) { m_colorStore->setHintStrength(id, v); }},
                                       0, 1, line);
        slider->setStyleSheet(Vision::sliderStyle(hint.hintColor.toQColor()));
        row->addWidget(slider, 1);
        QLabel* value = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, line);
        value->setFixedWidth(28);
        row->addWidget(value);
        QPushButton* remove = Kit::plainButton(QString(), 8, ZODColor::red(), line);
        remove->setObjectName(QStringLiteral("removeHint"));
        remove->setIcon(
            QIcon(OrynSymbols::pixmap(QStringLiteral("xmark"), 8, ZODColor::withOpacity(ZODColor::red(), 0.5), 2.0)));
        remove->setIconSize(QSize(8, 8));
        connect(remove, &QPushButton::clicked, this, [this, id] { m_colorStore->removeHint(id); });
        row->addWidget(remove);
        m_hintRows->addWidget(line);
        // Added in the store's order, so that entry i belongs to hint i when sync() writes the
        // percentages.
        m_hintSliders.append({slider, value});
    }
}

// Brings the widgets in line with the store. It may run at any time after construction, and
// repeated calls with an unchanged store give the same display.
void ORYNAIColorizePanel::sync()
{
    const AIColorizeStore& s = *m_colorStore;
    m_analyze->setEnabled(!s.isAnalyzing());
    m_spinner->setVisible(s.isAnalyzing());
    const QList<ColorizationStyle> styles = allCases<ColorizationStyle>();
    for (qsizetype i = 0; i < m_styles.size(); ++i) {
        const bool chosen = styles[i] == s.selectedStyle();
        Vision::setChipColors(m_styles[i], chosen ? QColor(Qt::black) : ZODColor::textSecondary(),
                              chosen ? ZODColor::aiPurple() : ZODColor::bgPanel());
        m_styles[i]->setProperty("chosen", chosen);
    }
    for (const auto& [slider, value] : m_strengths)
        slider->sync();
    m_strengths[0].second->setText(Vision::percent(s.saturationStrength()));
    // The plus sign marks an added amount: a boost of 0.25 reads "+25%".
    m_strengths[1].second->setText(QLatin1Char('+') + Vision::percent(s.contrastBoost()));

    // Must come before the loop below, which pairs m_hintSliders with the store's hints by index.
    rebuildHints();
    m_hintHelp->setVisible(s.colorHints().isEmpty());
    for (qsizetype i = 0; i < m_hintSliders.size() && i < s.colorHints().size(); ++i) {
        m_hintSliders[i].first->sync();
        m_hintSliders[i].second->setText(Vision::percent(s.colorHints()[i].strength));
    }

    m_result->setVisible(s.analysisComplete());
    m_resultText->setText(CountText::of(s.frameCount(), u"frame") + QStringLiteral(" \u00b7 ready to colorize"));
    // An old message is hidden while a new analysis runs, as is the line when there is no message.
    m_status->setVisible(!s.isAnalyzing() && !s.statusMessage().isEmpty());
    m_status->setText(s.statusMessage());
    m_colorizing->setVisible(s.isColorizing());
    // The bar cuts off decimals while the text rounds: a progress of 0.4567 sets the bar to 456 of
    // 1000 and the text to "46%".
    m_colorizeProgress->setValue(int(s.progress() * 1000));
    m_colorizeText->setText(QStringLiteral("Colorizing frames\u2026 ") + Vision::percent(s.progress()));
    m_colorize->setEnabled(s.canColorize());
}

} // namespace oryn
