/*
 * Shows one channel style profile as a clickable summary row with a detail panel that opens below
 * it. The widgets are created once in the constructor, mostly without text; sync() then fills them
 * from the profile, the selected flag and the optional analysis progress, and setState() replaces
 * these three and runs sync() again. Clicks leave the card through the callbacks in m_actions. The
 * card does not select or expand itself: a tap is only reported, and the panel opens when the
 * owner passes a new selected state. The brief "Applied" and "Staged" captions are the card's own
 * state, ended by timers.
 */
#include "Views/Creator/StyleLibrary/ChannelStyleCard.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Creator/ChannelStyleCardRules.h"
#include "Creator/StyleBlendModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Creator/StyleLibrary/StyleLibraryKit.h"
#include "Views/Creator/StyleLibrary/StyleMeterCell.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// How long, in milliseconds, the two buttons show their confirmation before syncButtons() restores
// the normal caption.
constexpr int kApplyConfirmMs = 1800;
constexpr int kEditConfirmMs = 2000;

// Separates user profiles from all the rest: sync() presents any other source as a curated
// reference profile.
bool isUser(const ChannelStyleProfile& p)
{
    return p.source == ChannelStyleProfile::ProfileSource::userAnalyzed;
}

// Derives the whole tag from one colour: full strength for the text, 15 % for the fill and 40 %
// for the edge. A new kind of tag therefore needs just one colour.
PanelKit::SheetLook tagLook(const QColor& tag)
{
    return {.normal = {.text = tag,
                       .fill = ZODColor::withOpacity(tag, 0.15),
                       .edge = PanelKit::SheetEdge(0.5, ZODColor::withOpacity(tag, 0.4)),
                       .radius = 4,
                       .padding = {1, 4}}};
}

} // namespace

ChannelStyleCard::ChannelStyleCard(ChannelStyleProfile profile, bool isSelected, std::optional<double> analysisProgress,
                                   ChannelStyleCardActions actions, QWidget* parent)
    : QWidget(parent)
    , m_profile(std::move(profile))
    , m_selected(isSelected)
    , m_analysisProgress(analysisProgress)
    , m_actions(std::move(actions))
{
    setAttribute(Qt::WA_StyledBackground, false);
    QVBoxLayout* column = PanelKit::column(this);
    // Both parts must exist before sync() runs, since it writes to widgets of the row and of the
    // detail panel without checking for null. They read m_profile, because the `profile` parameter
    // has been moved from.
    column->addWidget(makeRow());
    column->addWidget(makeDetail());
    sync();
}

ChannelStyleCard::~ChannelStyleCard() = default;

// Updates the existing widgets in place. The avatar symbol, the chips' icons and tooltips, and the
// number of chips and meters were settled at construction and do not follow the new profile; a
// card for a profile that differs in these has to be created anew.
void ChannelStyleCard::setState(const ChannelStyleProfile& profile, bool isSelected,
                                std::optional<double> analysisProgress)
{
    m_profile = profile;
    m_selected = isSelected;
    m_analysisProgress = analysisProgress;
    sync();
}

bool ChannelStyleCard::isExpanded() const
{
    // Asks for the panel's own hidden flag and not for isVisible(), which would be false whenever
    // the card or one of its parents is not on screen. A selected card thus counts as expanded
    // even before it is first shown.
    return !m_detail->isHidden();
}

QWidget* ChannelStyleCard::makeRow()
{
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("channelStyleCardRow"));
    m_row->setCursor(Qt::PointingHandCursor);
    // The row is a plain widget without a click signal, so the card watches its events in
    // eventFilter().
    m_row->installEventFilter(this);
    // Needed for the selection tint: sync() sets it as the palette's Window colour, which a child
    // widget paints only when auto-fill is on.
    m_row->setAutoFillBackground(true);
    QHBoxLayout* row = PanelKit::row(m_row, QMargins(16, 12, 16, 12), 12);

    auto* avatar = new QWidget(m_row);
    avatar->setFixedSize(36, 36);
    // A radius of 18 is half of the 36 side, which turns the square into a circle.
    PanelKit::styleRoundedBackground(avatar, ZODColor::withOpacity(ZODColor::primary(), 0.15), 18);
    QHBoxLayout* avatarRow = PanelKit::row(avatar);
    avatarRow->addWidget(StyleLibraryKit::symbolLabel(m_profile.channelIcon, 14, ZODColor::primary(), avatar), 0,
                         Qt::AlignCenter);
    row->addWidget(avatar);

    auto* identity = new QWidget(m_row);
    QVBoxLayout* lines = PanelKit::column(identity, {}, 4);
    auto* first = new QWidget(identity);
    QHBoxLayout* firstRow = PanelKit::row(first, {}, 8);
    m_name = PanelKit::label(QString(), 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, first);
    m_tag = PanelKit::label(QString(), 7, ORYNFontWeight::bold, ZODColor::primary(), false, first);
    firstRow->addWidget(m_name);
    firstRow->addWidget(m_tag);
    firstRow->addStretch(1);
    auto* second = new QWidget(identity);
    QHBoxLayout* secondRow = PanelKit::row(second, {}, 8);
    m_handle = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, second);
    m_niche = PanelKit::label(QString(), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, second);
    secondRow->addWidget(m_handle);
    secondRow->addWidget(PanelKit::label(QStringLiteral(u"\u00B7"), 9, ORYNFontWeight::regular,
                                         ZODColor::textSecondary(), false, second));
    secondRow->addWidget(m_niche);
    secondRow->addStretch(1);
    lines->addWidget(first);
    lines->addWidget(second);
    row->addWidget(identity, 1);
    row->addSpacing(8);

    // The values are filled in right away, and their labels are collected in chip order so that
    // sync() can later update them by index.
    for (const StyleMetricChip& chip : ChannelStyleCardRules::chips(m_profile)) {
        auto* box = new QWidget(m_row);
        box->setObjectName(QStringLiteral("metricChip"));
        box->setAttribute(Qt::WA_StyledBackground);
        PanelKit::styleOwnLook(box,
                               {.normal = {.fill = ZODColor::bgPanel(),
                                           .edge = PanelKit::SheetEdge(0.5, ZODColor::border()),
                                           .radius = 4}});
        QHBoxLayout* chipRow = PanelKit::row(box, QMargins(8, 4, 8, 4), 4);
        chipRow->addWidget(StyleLibraryKit::symbolLabel(chip.icon, 8, ZODColor::textSecondary(), box));
        QLabel* value = PanelKit::label(chip.value, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, box);
        chipRow->addWidget(value);
        box->setToolTip(chip.tooltip);
        // The minimum width keeps a chip's box from shrinking with a short value, so chips line up
        // better from card to card. The thermometer chip gets 74 instead of 58.
        box->setMinimumWidth(chip.icon == u"thermometer.medium" ? 74 : 58);
        m_chips << value;
        row->addWidget(box);
    }
    m_chevron = new QLabel(m_row);
    row->addWidget(m_chevron);
    return m_row;
}

QWidget* ChannelStyleCard::makeDetail()
{
    // Set before the parts below are made, because each of them takes m_detail as its parent.
    // connectActions() in turn must follow makeActions(), which creates the buttons it connects.
    m_detail = new QWidget(this);
    m_detail->setObjectName(QStringLiteral("channelStyleCardDetail"));
    m_detail->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnBackground(m_detail, ZODColor::withOpacity(ZODColor::bgLift(), 0.5));
    QVBoxLayout* column = PanelKit::column(m_detail, QMargins(0, 0, 0, 12), 12);
    column->addWidget(PanelKit::divider(ZODColor::bgHover(), m_detail));

    column->addWidget(makeProgressRow());
    column->addWidget(makeMeterGrid());
    column->addWidget(makeFacts());
    column->addWidget(makeActions());
    connectActions();
    return m_detail;
}

QWidget* ChannelStyleCard::makeProgressRow()
{
    m_progressRow = new QWidget(m_detail);
    QHBoxLayout* progressRow = PanelKit::row(m_progressRow, QMargins(16, 0, 16, 0), 8);
    m_progress = new QProgressBar(m_progressRow);
    // The bar counts in thousandths, so a progress between 0 and 1 moves in steps of a tenth of a
    // percent instead of whole percents.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    PanelKit::styleProgressBar(m_progress, ZODColor::bgHover(), ZODColor::primary());
    m_progressText = PanelKit::label(QString(), 9, ORYNFontWeight::semibold, ZODColor::primary(), true, m_progressRow);
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_progressText);
    return m_progressRow;
}

QWidget* ChannelStyleCard::makeMeterGrid()
{
    auto* grid = new QWidget(m_detail);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(16, 0, 16, 0);
    gridLayout->setHorizontalSpacing(8);
    gridLayout->setVerticalSpacing(12);
    const QList<StyleMeterReading> readings = ChannelStyleCardRules::meters(m_profile);
    for (qsizetype i = 0; i < readings.size(); ++i) {
        auto* cell = new StyleMeterCell(readings[i], StyleMeterCell::colorOf(readings[i].tone), grid);
        // Fills the grid row by row with four cells each: reading 5 lands in row 1, column 1. The
        // cells are kept in the same order for sync().
        gridLayout->addWidget(cell, int(i / 4), int(i % 4));
        m_meters << cell;
    }
    // Equal stretch on all four columns keeps the cells the same width, even when a row is not
    // full.
    for (int c = 0; c < 4; ++c)
        gridLayout->setColumnStretch(c, 1);
    return grid;
}

QWidget* ChannelStyleCard::makeFacts()
{
    auto* facts = new QWidget(m_detail);
    QHBoxLayout* factsRow = PanelKit::row(facts, QMargins(16, 0, 16, 0), 12);
    factsRow->addWidget(
        StyleLibraryKit::symbolLabel(QStringLiteral("arrow.left.arrow.right"), 10, ZODColor::textSecondary(), facts));
    // Replaces the spacing of 12 passed above for the whole row. The symbol then sits close to its
    // text, and the wider gap before the clip count comes from the extra spacing added there.
    factsRow->setSpacing(4);
    m_transition = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, facts);
    factsRow->addWidget(m_transition);
    factsRow->addSpacing(8);
    m_clips = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, facts);
    factsRow->addWidget(m_clips);
    factsRow->addStretch(1);
    m_curatedSeal = StyleLibraryKit::symbolLabel(QStringLiteral("checkmark.seal.fill"), 9,
                                                 ZODColor::withOpacity(ZODColor::primary(), 0.8), facts);
    factsRow->addWidget(m_curatedSeal);
    m_when = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, facts);
    factsRow->addWidget(m_when);
    return facts;
}

QWidget* ChannelStyleCard::makeActions()
{
    auto* actions = new QWidget(m_detail);
    QHBoxLayout* actionRow = PanelKit::row(actions, QMargins(16, 0, 16, 0), 8);
    // Apply and edit are created without caption or symbol, because both change with the
    // confirmation state; syncButtons() is the single place that sets them. The blend button never
    // changes and gets its look here.
    m_apply =
        StyleLibraryKit::pillButton(QString(), QString(), 11, ZODColor::textPrimary(), ZODColor::primary(), actions);
    m_apply->setToolTip(QStringLiteral("Sets the active learning module thresholds to this creator's style"));
    m_edit =
        StyleLibraryKit::pillButton(QString(), QString(), 11, ZODColor::textPrimary(), ZODColor::bgLift(), actions);
    m_edit->setToolTip(QStringLiteral("Generate a draft edit of the current timeline in this creator's style"));
    m_blend = StyleLibraryKit::pillButton(QStringLiteral(u"Blend\u2026"), QStringLiteral("slider.horizontal.3"), 11,
                                          ZODColor::aiPurple(), ZODColor::withOpacity(ZODColor::aiPurple(), 0.12),
                                          actions, ZODColor::withOpacity(ZODColor::aiPurple(), 0.35));
    m_blend->setToolTip(QStringLiteral("Blend this style with another creator to create a hybrid AI profile"));
    actionRow->addWidget(m_apply);
    actionRow->addWidget(m_edit);
    actionRow->addWidget(m_blend);
    actionRow->addStretch(1);
    // The presence of the callback at construction decides whether the card can be deleted at all:
    // without it no button is made, instead of a disabled one.
    if (m_actions.onDelete) {
        m_delete =
            StyleLibraryKit::pillButton(QStringLiteral("Delete"), QStringLiteral("trash"), 10, ZODColor::destructive(),
                                        Qt::transparent, actions, Qt::transparent, 4, 4);
        m_delete->setObjectName(QStringLiteral("channelStyleCardDelete"));
        actionRow->addWidget(m_delete);
        connect(m_delete, &QPushButton::clicked, this, [this] {
            if (m_actions.onDelete)
                m_actions.onDelete();
        });
    }
    return actions;
}

void ChannelStyleCard::connectActions()
{
    // The callbacks run the owner's code, which may rebuild its list and destroy this card before
    // they return. The guarded pointer becomes null in that case, and the handlers check it before
    // they touch a member again.
    const QPointer<ChannelStyleCard> self(this);
    connect(m_apply, &QPushButton::clicked, this, [this, self] {
        if (m_actions.onApplyStyle)
            m_actions.onApplyStyle();
        if (!self)
            return;
        m_applyConfirmed = true;
        syncButtons();
        // With `this` as the context the timer's function is dropped if the card is destroyed
        // within the 1800 ms, so it cannot reach a dead card.
        QTimer::singleShot(kApplyConfirmMs, this, [this] {
            m_applyConfirmed = false;
            syncButtons();
        });
    });
    connect(m_edit, &QPushButton::clicked, this, [this, self] {
        // A missing callback counts as 0 edits and so takes the "nothing edited" path below.
        const qint64 count = m_actions.onInspiredEdit ? m_actions.onInspiredEdit() : 0;
        if (!self)
            return;
        // "Staged" only when the edit staged something; otherwise the sheet says why not.
        if (count <= 0) {
            // The count is passed on unchanged, so the receiver can tell 0 from a negative value.
            // A count of 3 would skip this branch and show "Staged" for 2000 ms. No member is used
            // after the call, hence no second check of the guard.
            if (m_actions.onNothingEdited)
                m_actions.onNothingEdited(count);
            return;
        }
        m_editConfirmed = true;
        syncButtons();
        QTimer::singleShot(kEditConfirmMs, this, [this] {
            m_editConfirmed = false;
            syncButtons();
        });
    });
    // Nothing follows the callback here, so this handler needs no guard.
    connect(m_blend, &QPushButton::clicked, this, [this] {
        if (m_actions.onBlend)
            m_actions.onBlend();
    });
}

// Sets both buttons from the two confirmation flags. sync() calls it too but leaves the flags
// alone, so a setState() during the confirmation does not cut "Applied" or "Staged" short.
void ChannelStyleCard::syncButtons()
{
    StyleLibraryKit::setPillLook(
        m_apply, m_applyConfirmed ? QStringLiteral("Applied") : QStringLiteral("Apply Style"),
        m_applyConfirmed ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("paintbrush.fill"), 11,
        ZODColor::textPrimary(),
        m_applyConfirmed ? ZODColor::withOpacity(ZODColor::primary(), 0.6) : ZODColor::primary());
    StyleLibraryKit::setPillLook(m_edit, m_editConfirmed ? QStringLiteral("Staged") : QStringLiteral("Inspired Edit"),
                                 m_editConfirmed ? QStringLiteral("checkmark.circle") : QStringLiteral("sparkles"), 11,
                                 m_editConfirmed ? ZODColor::textSecondary() : ZODColor::textPrimary(),
                                 ZODColor::bgLift(), ZODColor::border());
}

// Writes the complete state each time instead of tracking what changed, so it may be called
// repeatedly and in any state once the widgets exist.
void ChannelStyleCard::sync()
{
    const ChannelStyleProfile& p = m_profile;
    m_name->setText(p.channelName);
    const QColor tag = isUser(p) ? ZODColor::warning() : ZODColor::primary();
    m_tag->setText(ChannelStyleCardRules::sourceTag(p));
    PanelKit::styleLook(m_tag, tagLook(tag));
    m_handle->setText(p.youtubeHandle);
    m_niche->setText(displayName(p.niche));
    const QList<StyleMetricChip> chips = ChannelStyleCardRules::chips(p);
    // Bounded by both lists: the labels were made for the first profile, and a later one may yield
    // a different number of chips.
    for (qsizetype i = 0; i < chips.size() && i < m_chips.size(); ++i)
        m_chips[i]->setText(chips[i].value);
    QPixmap chevron = OrynSymbols::pixmap(m_selected ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 9,
                                          ZODColor::textSecondary(), 2.0);
    // Tells Qt that two image pixels make up one logical unit, so the label shows the symbol at
    // half its pixel size and it stays sharp on dense displays.
    chevron.setDevicePixelRatio(2.0);
    m_chevron->setPixmap(chevron);
    QPalette palette = m_row->palette();
    palette.setColor(QPalette::Window,
                     m_selected ? ZODColor::withOpacity(ZODColor::primary(), 0.06) : QColor(Qt::transparent));
    m_row->setPalette(palette);

    m_progressRow->setVisible(m_analysisProgress.has_value());
    if (m_analysisProgress) {
        // A value that is not finite becomes 0 before the clamp, because NaN would pass through
        // std::clamp and has no defined conversion to int. For example 0.25 gives 250, 1.4 gives
        // 1000 and NaN gives 0.
        m_progress->setValue(
            int(std::clamp(std::isfinite(*m_analysisProgress) ? *m_analysisProgress : 0.0, 0.0, 1.0) * 1000));
        m_progressText->setText(ChannelStyleCardRules::progressText(*m_analysisProgress));
    }
    const QList<StyleMeterReading> readings = ChannelStyleCardRules::meters(p);
    for (qsizetype i = 0; i < readings.size() && i < m_meters.size(); ++i)
        m_meters[i]->setReading(readings[i]);
    m_transition->setText(QStringLiteral("Transition: ") + StyleBlendModel::transitionTitle(p.preferredTransition));
    const QString clips = ChannelStyleCardRules::clipsText(p.clipCount);
    // The separating dot is part of the clip text, so it vanishes together with it when there is
    // no count to show.
    m_clips->setText(clips.isEmpty() ? QString() : QStringLiteral(u"\u00B7  ") + clips);
    m_clips->setVisible(!clips.isEmpty());
    // Both branches set text and colour, since setState() may turn one kind of profile into the
    // other. The analysis time is worked out against the current moment and is refreshed only by
    // the next sync().
    if (isUser(p)) {
        m_when->setText(ChannelStyleCardRules::analyzedText(p, QDateTime::currentDateTimeUtc()));
        PanelKit::setTextColour(m_when, ZODColor::textSecondary());
    } else {
        m_when->setText(QStringLiteral("Curated reference profile"));
        PanelKit::setTextColour(m_when, ZODColor::withOpacity(ZODColor::primary(), 0.8));
    }
    m_curatedSeal->setVisible(!isUser(p));
    syncButtons();
    // The one place that opens or closes the panel, which keeps it in agreement with the chevron
    // and the row's tint set above.
    m_detail->setVisible(m_selected);
}

bool ChannelStyleCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A tap counts on release and only inside the row, so the user can still back out by
        // dragging away before letting go. The position is relative to the row, as is rect().
        if (mouse->button() == Qt::LeftButton && m_row->rect().contains(mouse->position().toPoint())) {
            if (m_actions.onTap)
                m_actions.onTap();
            // The release is consumed even without an onTap callback. Other buttons, releases
            // outside the row and all other events go on to the base class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oryn
