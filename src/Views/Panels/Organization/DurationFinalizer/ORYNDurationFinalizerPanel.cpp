/*
 * Builds a panel that shows a project's brief and lets the user settle its length, either the
 * recommended one or one set on a slider. Controls write to the DurationFinalizerModel and do not
 * touch the labels themselves. The model's changed signal goes through the SyncCoalescer to
 * sync(), which reads the model again and rewrites the widgets. The constructor must create all
 * widgets before its first sync(), because sync() uses their pointers without checks. The two
 * pages of m_content are chosen by index, so the order in which they are added matters.
 */
#include "Views/Panels/Organization/DurationFinalizer/ORYNDurationFinalizerPanel.h"

#include "Core/Style/ZODColor.h"
#include "Creator/DurationFinalizerModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Seconds per slider step. The slider works in whole steps above the lower bound, so this value is
// used both when reading it and when setting it.
constexpr double kStep = 5;

// The font is changed on a copy and set back, since the label's own font cannot be edited in
// place. The spacing is absolute, 0.8 pixels between letters at any font size.
QLabel* caption(const QString& text, QWidget* parent)
{
    QLabel* l = Kit::label(text.toUpper(), 8, ORYNFontWeight::semibold, ZODColor::ink5(), false, parent);
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    l->setFont(f);
    return l;
}

// Returns the label it was given, so a label can be made, set to wrap and stored in one
// expression.
QLabel* wrapped(QLabel* label)
{
    label->setWordWrap(true);
    return label;
}

} // namespace

// The model and the coalescer are created with this panel as parent. The coalescer's callback runs
// sync(), so it must not fire before the constructor body has made the widgets.
ORYNDurationFinalizerPanel::ORYNDurationFinalizerPanel(CreatorBriefStore& briefs, const QString& projectID,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_model(new DurationFinalizerModel(briefs, projectID, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("durationFinalizerPanel"));
    setStyleSheet(Kit::controlStyleSheet(10) + Kit::accentSliderStyleSheet());
    // Keep this size equal to the width and height in the panel's descriptor.
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 440));
    column->addWidget(Kit::header(this, QStringLiteral("clock.badge.checkmark"), ZODColor::ink6(),
                                  QStringLiteral("Duration Finalizer")));
    QWidget* line = Kit::divider(this);
    Kit::setDrawnOpacity(line, 0.4);
    column->addWidget(line);

    // The empty state is added first and so becomes page 0; the scrolled body added further down
    // becomes page 1. sync() relies on these numbers.
    m_content = new QStackedWidget(this);
    buildEmptyState();

    auto* body = new QWidget;
    QVBoxLayout* items = Kit::column(body, QMargins(12, 12, 12, 12), 12);
    // Each builder appends to the same column, so the order of these calls is the order of the
    // sections from top to bottom.
    buildPlatform(items, body);
    buildModeSegments(items, body);
    buildRecommendationCard(items, body);
    buildCustomDuration(items, body);

    m_apply = Kit::prominentButton(QStringLiteral("Apply to Brief"), body);
    m_apply->setObjectName(QStringLiteral("applyToBrief"));
    connect(m_apply, &QPushButton::clicked, this, &ORYNDurationFinalizerPanel::apply);
    items->addWidget(m_apply);
    m_confirmation = wrapped(Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::ink5(), false, body));
    items->addWidget(m_confirmation);
    m_error = wrapped(Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::red(), false, body));
    items->addWidget(m_error);
    items->addStretch(1);
    m_content->addWidget(Kit::scrollArea(body, m_content));
    column->addWidget(m_content, 1);

    // Later model changes arrive through the coalescer, while the direct call below fills the
    // widgets once so that the panel never starts with blank labels.
    connect(m_model, &DurationFinalizerModel::changed, m_sync, &SyncCoalescer::request);
    sync();
}

void ORYNDurationFinalizerPanel::buildEmptyState()
{
    auto* empty = new QWidget;
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(12, 24, 12, 0), 8);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("clock.badge.questionmark"), 24, ZODColor::ink5(), empty), 0,
                           Qt::AlignHCenter);
    emptyColumn->addWidget(Kit::label(QStringLiteral("No brief for this project"), 11, ORYNFontWeight::regular,
                                      ZODColor::ink5(), false, empty),
                           0, Qt::AlignHCenter);
    QLabel* hint = wrapped(Kit::label(QStringLiteral("Create a brief to enable duration recommendations."), 10,
                                      ORYNFontWeight::regular, ZODColor::ink5(), false, empty));
    hint->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
}

void ORYNDurationFinalizerPanel::buildPlatform(QVBoxLayout* items, QWidget* body)
{
    // This layout has no widget of its own, so the labels are given body as their parent and the
    // layout is nested into items afterwards.
    QVBoxLayout* platform = Kit::column(nullptr, {}, 4);
    platform->addWidget(caption(QStringLiteral("Platform"), body));
    m_platform = Kit::label({}, 11, ORYNFontWeight::regular, ZODColor::ink6(), false, body);
    platform->addWidget(m_platform);
    m_target = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::ink5(), false, body);
    platform->addWidget(m_target);
    items->addLayout(platform);
    QWidget* rule = Kit::divider(body);
    Kit::setDrawnOpacity(rule, 0.3);
    items->addWidget(rule);
}

void ORYNDurationFinalizerPanel::buildModeSegments(QVBoxLayout* items, QWidget* body)
{
    QVBoxLayout* mode = Kit::column(nullptr, {}, 8);
    mode->addWidget(caption(QStringLiteral("Mode"), body));
    QHBoxLayout* segments = Kit::row(nullptr, {}, 0);
    QFont segmentFont = font();
    segmentFont.setPixelSize(10);
    // m_modeButtons has two slots, so DurationMode may have at most two cases. The first must be
    // aiRecommended, because sync() treats button 0 as the recommended mode.
    const QList<DurationMode> modes = allCases<DurationMode>();
    for (qsizetype i = 0; i < modes.size(); ++i) {
        const DurationMode m = modes[i];
        m_modeButtons[i] = Kit::chipButton(rawValue(m), segmentFont, 10, 4, body);
        m_modeButtons[i]->setObjectName(QStringLiteral("durationMode%1").arg(i));
        // The mode is captured by value because the click comes long after the loop variable is
        // gone.
        connect(m_modeButtons[i], &QPushButton::clicked, this, [this, m] { m_model->setMode(m); });
        segments->addWidget(m_modeButtons[i], 1);
    }
    mode->addLayout(segments);
    items->addLayout(mode);
}

void ORYNDurationFinalizerPanel::buildRecommendationCard(QVBoxLayout* items, QWidget* body)
{
    auto* card = new QWidget(body);
    card->setObjectName(QStringLiteral("recommendationCard"));
    // Lets a plain QWidget paint the background that its style sheet gives it.
    card->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(card, ZODColor::ink2(), 8);
    QVBoxLayout* cardColumn = Kit::column(card, QMargins(12, 12, 12, 12), 4);
    QHBoxLayout* cardTitle = Kit::row(nullptr, {}, 4);
    cardTitle->addWidget(new SymbolView(QStringLiteral("sparkles"), 9, ZODColor::primary(), card));
    cardTitle->addWidget(Kit::label(QStringLiteral("ORYN Recommendation"), 9, ORYNFontWeight::semibold,
                                    ZODColor::primary(), false, card));
    cardTitle->addStretch(1);
    cardColumn->addLayout(cardTitle);
    m_recommended = Kit::label({}, 20, ORYNFontWeight::bold, ZODColor::primary(), false, card);
    cardColumn->addWidget(m_recommended);
    m_basedOn = wrapped(Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::ink5(), false, card));
    cardColumn->addWidget(m_basedOn);
    items->addWidget(card);
}

void ORYNDurationFinalizerPanel::buildCustomDuration(QVBoxLayout* items, QWidget* body)
{
    // Title, slider and warning share this container, so sync() can hide them together while the
    // recommended length is in use.
    m_custom = new QWidget(body);
    QVBoxLayout* custom = Kit::column(m_custom, {}, 8);
    QHBoxLayout* customTitle = Kit::row(nullptr, {}, 0);
    customTitle->addWidget(caption(QStringLiteral("Custom duration"), m_custom));
    customTitle->addStretch(1);
    m_customValue = Kit::label({}, 11, ORYNFontWeight::semibold, ZODColor::ink6(), false, m_custom);
    customTitle->addWidget(m_customValue);
    custom->addLayout(customTitle);
    m_slider = new QSlider(Qt::Horizontal, m_custom);
    m_slider->setObjectName(QStringLiteral("customDurationSlider"));
    // The bounds are read when the slider moves, not captured here, so the result follows the
    // brief's current range. With a lower bound of 15, step 3 gives 15 + 3 * 5 = 30 seconds.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int step) { m_model->setUserSetSeconds(m_model->sliderBounds().lower + step * kStep); });
    custom->addWidget(m_slider);
    // Icon and text sit in one widget so that a single setVisible() covers both. As a child of
    // m_custom it also stays hidden in recommended mode, even when the custom value is out of
    // range.
    m_warning = new QWidget(m_custom);
    QHBoxLayout* warning = Kit::row(m_warning, {}, 4);
    warning->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 9, ZODColor::warning(), m_warning), 0,
        Qt::AlignTop);
    m_warningText = wrapped(Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::warning(), false, m_warning));
    warning->addWidget(m_warningText, 1);
    custom->addWidget(m_warning);
    items->addWidget(m_custom);
}

ORYNDurationFinalizerPanel::~ORYNDurationFinalizerPanel() = default;

// The model's appear() runs before syncNow(), so whatever it changes is already on screen when the
// panel shows. This happens on each show event, not just the first.
void ORYNDurationFinalizerPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->appear();
    syncNow();
}

// A success clears the error line and a failure fills it with the reason. Nothing else writes that
// line, so a message stays until the next attempt. The sync afterwards updates the button and the
// confirmation.
void ORYNDurationFinalizerPanel::apply()
{
    const auto applied = m_model->apply();
    m_error->setText(applied ? QString() : QStringLiteral("Brief not saved: ") + applied.error());
    syncNow();
}

// Brings the widgets up to date before returning. The explicit sync() runs even when no request
// was pending, so callers need not know whether the model changed.
void ORYNDurationFinalizerPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNDurationFinalizerPanel::sync()
{
    const auto brief = m_model->brief();
    m_content->setCurrentIndex(brief ? 1 : 0);
    // Without a brief there is nothing to read, so the second page keeps its old texts; it is not
    // the current page then.
    if (!brief)
        return;
    const QString platform = displayName(brief->platform);
    m_platform->setText(platform);
    m_target->setText(QStringLiteral("Target: ") + m_model->rangeLabel());
    const bool recommended = m_model->mode() == DurationMode::aiRecommended;
    for (int i = 0; i < 2; ++i) {
        // True for button 0 in recommended mode and for button 1 in custom mode: with recommended
        // false, i = 1 gives false == false.
        const bool active = (i == 0) == recommended;
        Kit::setChipLook(m_modeButtons[i], active ? Qt::black : ZODColor::textSecondary(),
                         active ? ZODColor::accent() : ZODColor::bgPanel());
    }
    m_recommended->setText(briefDurationText(m_model->recommendedSeconds()));
    Kit::setTextColour(m_recommended, recommended ? ZODColor::primary() : ZODColor::ink5());
    m_basedOn->setText(QStringLiteral("Based on %1 + %2").arg(platform, displayName(brief->contentType)));
    m_custom->setVisible(!recommended);
    const BriefTargetRange bounds = m_model->sliderBounds();
    {
        // setRange() and setValue() can emit valueChanged, which would write a rounded value back
        // into the model. Blocking keeps a refresh from changing the user's length.
        const QSignalBlocker block(m_slider);
        // Rounding down keeps the last step inside the range. Bounds of 15 and 62 give floor(47 /
        // 5) = 9 steps, so the slider ends at 60.
        m_slider->setRange(0, static_cast<int>(std::floor((bounds.upper - bounds.lower) / kStep)));
        // The nearest step is shown, and QSlider clamps it to the range. With a lower bound of 15,
        // a length of 33 gives 18 / 5 = 3.6 and lands on step 4, while the label below still shows
        // the exact length.
        m_slider->setValue(static_cast<int>(std::lround((m_model->userSetSeconds() - bounds.lower) / kStep)));
    }
    m_customValue->setText(briefDurationText(m_model->userSetSeconds()));
    m_warning->setVisible(!m_model->isWithinRange());
    m_warningText->setText(QStringLiteral("Outside %1 sweet spot (%2)").arg(platform, m_model->rangeLabel()));
    // The applied flag alone decides the button's text, icon and enabled state and the
    // confirmation, so these must change together. The button can be pressed again once the model
    // stops reporting applied.
    const bool applied = m_model->applied();
    m_apply->setText(applied ? QStringLiteral("Applied") : QStringLiteral("Apply to Brief"));
    m_apply->setIcon(QIcon(OrynSymbols::pixmap(
        applied ? QStringLiteral("checkmark") : QStringLiteral("arrow.down.to.line"), 11, Qt::white, 2)));
    m_apply->setEnabled(!applied);
    m_confirmation->setVisible(applied);
    m_confirmation->setText(QStringLiteral("Duration set to %1. Edit the brief to change further.")
                                .arg(briefDurationText(m_model->resolvedSeconds())));
}

} // namespace oryn
