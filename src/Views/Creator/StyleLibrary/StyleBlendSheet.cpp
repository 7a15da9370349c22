/*
 * Builds the blend sheet's widgets and keeps them in step with a StyleBlendModel, which holds the
 * target, the weight and the mix. Control runs in one loop: the picker, slider and Apply button
 * call the model, its changed signal runs sync, and sync rewrites the widgets from the model's
 * state. Where code sets the picker or slider itself, it blocks their signals so that the write
 * doesn't come back as a user edit. The constructor must create all widgets before it connects
 * them and calls sync, since both use the member pointers without checks.
 */
#include "Views/Creator/StyleLibrary/StyleBlendSheet.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Creator/StyleBlendModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Creator/StyleLibrary/StyleLibraryKit.h"
#include "Views/Creator/StyleLibrary/StyleMeterCell.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// A profile chip and the circle inside it.
QString profileChipSheet(const QColor& outline, const QColor& circle)
{
    // The rules select by object name, so they style the chip and its circle but not the labels
    // inside them. One sheet set on the chip is enough for both, because Qt applies a widget's
    // style sheet to its children too. Radius 14 is half of the circle's fixed 28 pixels, which
    // makes it round.
    return PanelKit::lookSheet(
               {QStringLiteral("#profileChip")},
               {.normal = {.fill = ZODColor::bgLift(), .edge = PanelKit::SheetEdge(1, outline), .radius = 8}})
        + PanelKit::lookSheet({QStringLiteral("#profileChipCircle")}, {.normal = {.fill = circle, .radius = 14}});
}

// Milliseconds between a successful apply and the dismissal, during which the button can be seen
// in its "Applied" look.
constexpr int kDismissAfterApplyMs = 1800;
/// The slider counts twentieths: steps of 0.05.
constexpr int kSteps = 20;

// The pixmap is drawn at twice its size and then marked with a ratio of 2. Without that mark the
// label would lay it out one logical pixel per image pixel, twice as large as asked.
void setSymbol(QLabel* label, const QString& symbol, double size, const QColor& color)
{
    QPixmap pixmap = OrynSymbols::pixmap(symbol, size, color, 2.0);
    pixmap.setDevicePixelRatio(2.0);
    label->setPixmap(pixmap);
}

} // namespace

// The base profile is moved into the model, so the code below reads it back through baseProfile()
// and not from the parameter. The model is a child of the sheet and is deleted with it. The header
// and footer sit outside the scroll area, so they stay in place while the body between them can
// move.
StyleBlendSheet::StyleBlendSheet(LocalCreatorStyleLibrary& library, ChannelStyleProfile base,
                                 LearningModuleStore* learning, std::function<void()> dismiss, QWidget* parent)
    : QFrame(parent)
    , m_model(new StyleBlendModel(library, std::move(base), learning, this))
    , m_dismiss(std::move(dismiss))
{
    setObjectName(QStringLiteral("styleBlendSheet"));
    setFixedSize(440, 560);
    QVBoxLayout* column = PanelKit::column(this);

    // Not kept as a member: makeHeader sets it and connectControls uses it, both within this
    // constructor.
    QPushButton* close = nullptr;
    column->addWidget(makeHeader(close));
    column->addWidget(PanelKit::divider(ZODColor::border(), this));

    // Body.
    auto* body = new QWidget;
    PanelKit::fill(body, ZODColor::bgPanel());
    QVBoxLayout* blocks = PanelKit::column(body, QMargins(16, 16, 16, 20), 16);

    blocks->addWidget(makeChips(body));
    blocks->addWidget(makeTargetPicker(body));
    blocks->addWidget(makeWeightBlock(body));
    // Kept as a member because sync hides the divider together with the preview when there is no
    // mix.
    m_previewDivider = PanelKit::divider(ZODColor::border(), body);
    blocks->addWidget(m_previewDivider);
    blocks->addWidget(makePreview(body));
    blocks->addStretch(1);

    QScrollArea* scroll = PanelKit::scrollArea(body, this);
    // With both bars off, content taller than the space shows no scroll bar.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);
    column->addWidget(PanelKit::divider(ZODColor::border(), this));

    column->addWidget(makeFooter());

    // The order matters. The picker is filled before its handler exists, and sync runs last to
    // give the B chip, slider, preview and Apply button their first state.
    fillPicker();
    connectControls(close, library);
    sync();
}

// Returns the header row and hands its close button back through the reference, for
// connectControls to wire up.
QWidget* StyleBlendSheet::makeHeader(QPushButton*& close)
{
    auto* header = new QWidget(this);
    QHBoxLayout* headerRow = PanelKit::row(header, QMargins(16, 12, 16, 12), 8);
    auto* symbol = new QLabel(header);
    setSymbol(symbol, QStringLiteral("slider.horizontal.3"), 14, ZODColor::aiPurple());
    headerRow->addWidget(symbol);
    auto* titles = new QWidget(header);
    QVBoxLayout* titleColumn = PanelKit::column(titles, {}, 2);
    titleColumn->addWidget(PanelKit::label(QStringLiteral("Style Blend"), 13, ORYNFontWeight::semibold,
                                           ZODColor::textPrimary(), false, titles));
    titleColumn->addWidget(PanelKit::label(QStringLiteral("Create a hybrid profile from two creator styles"), 10,
                                           ORYNFontWeight::regular, ZODColor::textSecondary(), false, titles));
    headerRow->addWidget(titles);
    headerRow->addStretch(1);
    close = PanelKit::symbolButton(QStringLiteral("xmark"), 11, ZODColor::textSecondary(), header);
    close->setObjectName(QStringLiteral("styleBlendClose"));
    close->setToolTip(QStringLiteral("Close"));
    headerRow->addWidget(close);
    return header;
}

// Chip A gets its icon, letter and name once, here, as the base profile has no control in this
// sheet. Chip B gets only its letter; sync fills in the rest whenever the target changes. Both
// chips get their frames from sync.
QWidget* StyleBlendSheet::makeChips(QWidget* body)
{
    auto* chips = new QWidget(body);
    QHBoxLayout* chipRow = PanelKit::row(chips, {}, 0);
    QLabel* iconA = nullptr;
    QLabel* letterA = nullptr;
    QLabel* nameA = nullptr;
    chipRow->addWidget(makeChip(chips, &iconA, &letterA, &nameA));
    setSymbol(iconA, m_model->baseProfile().channelIcon, 12, ZODColor::aiPurple());
    letterA->setText(QStringLiteral("A"));
    nameA->setText(m_model->baseProfile().channelName);
    chipRow->addStretch(1);
    auto* plus = new QLabel(chips);
    setSymbol(plus, QStringLiteral("plus"), 12, ZODColor::textSecondary());
    chipRow->addWidget(plus);
    chipRow->addStretch(1);
    m_chipB = makeChip(chips, &m_chipBIcon, &m_chipBLetter, &m_chipBName);
    m_chipBLetter->setText(QStringLiteral("B"));
    chipRow->addWidget(m_chipB);
    return chips;
}

QWidget* StyleBlendSheet::makeTargetPicker(QWidget* body)
{
    auto* target = new QWidget(body);
    QVBoxLayout* targetColumn = PanelKit::column(target, {}, 8);
    targetColumn->addWidget(StyleLibraryKit::caption(QStringLiteral("BLEND TARGET (B)"), target));
    m_picker = PanelKit::picker({}, 11, target);
    m_picker->setObjectName(QStringLiteral("styleBlendTarget"));
    m_picker->setAccessibleName(QStringLiteral("Target style"));
    m_picker->setStyleSheet(PanelKit::controlStyleSheet(11));
    targetColumn->addWidget(m_picker);
    return target;
}

// Builds the share text, the slider and the two names under its ends. The share, the slider
// position and the B name stay unset until sync, which also hides the whole block while no target
// is chosen.
QWidget* StyleBlendSheet::makeWeightBlock(QWidget* body)
{
    m_weightBlock = new QWidget(body);
    QVBoxLayout* weightColumn = PanelKit::column(m_weightBlock, {}, 8);
    auto* shareLine = new QWidget(m_weightBlock);
    QHBoxLayout* shareRow = PanelKit::row(shareLine);
    shareRow->addWidget(StyleLibraryKit::caption(QStringLiteral("BLEND"), shareLine));
    shareRow->addStretch(1);
    m_share = PanelKit::label(QString(), 9, ORYNFontWeight::semibold, ZODColor::aiPurple(), true, shareLine);
    shareRow->addWidget(m_share);
    weightColumn->addWidget(shareLine);
    m_slider = new QSlider(Qt::Horizontal, m_weightBlock);
    m_slider->setRange(0, kSteps);
    // One page step moves the weight by 1 / 20 = 0.05. Qt's default of 10 would jump half the
    // range at once.
    m_slider->setPageStep(1);
    m_slider->setStyleSheet(PanelKit::tintedSliderStyleSheet(ZODColor::aiPurple()));
    weightColumn->addWidget(m_slider);
    auto* names = new QWidget(m_weightBlock);
    QHBoxLayout* nameRow = PanelKit::row(names);
    nameRow->addWidget(PanelKit::label(m_model->baseProfile().channelName, 9, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), false, names));
    nameRow->addStretch(1);
    m_nameB = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, names);
    nameRow->addWidget(m_nameB);
    weightColumn->addWidget(names);
    return m_weightBlock;
}

// Creates four empty meter cells and an empty transition line. They are made once and reused: sync
// puts new readings into the same cells and shows the block only when a mix exists.
QWidget* StyleBlendSheet::makePreview(QWidget* body)
{
    m_preview = new QWidget(body);
    QVBoxLayout* previewColumn = PanelKit::column(m_preview, {}, 8);
    previewColumn->addWidget(StyleLibraryKit::caption(QStringLiteral("BLENDED PROFILE PREVIEW"), m_preview));
    auto* grid = new QWidget(m_preview);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(8);
    gridLayout->setVerticalSpacing(8);
    for (int i = 0; i < 4; ++i) {
        auto* cell = new StyleMeterCell({}, ZODColor::aiPurple(), grid);
        gridLayout->addWidget(cell, 0, i);
        // Equal stretch gives the four cells the same share of the row.
        gridLayout->setColumnStretch(i, 1);
        m_meters << cell;
    }
    previewColumn->addWidget(grid);
    auto* transitionLine = new QWidget(m_preview);
    QHBoxLayout* transitionRow = PanelKit::row(transitionLine, {}, 4);
    transitionRow->addWidget(StyleLibraryKit::symbolLabel(QStringLiteral("arrow.left.arrow.right"), 9,
                                                          ZODColor::textSecondary(), transitionLine));
    m_transition =
        PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, transitionLine);
    transitionRow->addWidget(m_transition);
    transitionRow->addStretch(1);
    previewColumn->addWidget(transitionLine);
    return m_preview;
}

QWidget* StyleBlendSheet::makeFooter()
{
    auto* footer = new QWidget(this);
    QHBoxLayout* footerRow = PanelKit::row(footer, QMargins(16, 12, 16, 12), 12);
    m_cancel = StyleLibraryKit::pillButton(QStringLiteral("Cancel"), QString(), 11, ZODColor::textSecondary(),
                                           ZODColor::bgLift(), footer, ZODColor::border(), 16, 8);
    footerRow->addWidget(m_cancel);
    footerRow->addStretch(1);
    m_apply = StyleLibraryKit::pillButton(QString(), QString(), 11, ZODColor::textPrimary(), ZODColor::aiPurple(),
                                          footer, Qt::transparent, 16, 8);
    footerRow->addWidget(m_apply);
    return footer;
}

// Wires user input to the model and the model back to sync. Each connection has the sheet as its
// context, so none of these handlers runs after the sheet is destroyed.
void StyleBlendSheet::connectControls(QPushButton* close, LocalCreatorStyleLibrary& library)
{
    connect(close, &QPushButton::clicked, this, [this] { m_dismiss(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_dismiss(); });
    connect(m_picker, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The row's id is looked up in the current profiles. The placeholder row carries an empty
        // id, which matches nothing, so picking it passes an empty optional and clears the target.
        // An index of -1 does the same, as its item data converts to an empty string.
        const QString id = m_picker->itemData(index).toString();
        std::optional<ChannelStyleProfile> chosen;
        for (const ChannelStyleProfile& p : m_model->allProfiles())
            if (p.id == id && !id.isEmpty())
                chosen = p;
        m_model->setBlendTarget(chosen);
    });
    // The cast keeps the fraction: position 7 gives 7 / 20 = 0.35, where integer division would
    // give 0 for each position below 20.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { m_model->setWeight(double(value) / kSteps); });
    // If the model refuses the blend, the sheet stays open and no timer starts.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (!m_model->applyBlend())
            return;
        // Passing the sheet as context cancels the call if the sheet is destroyed before the delay
        // ends, so the lambda can't touch a dead object.
        QTimer::singleShot(kDismissAfterApplyMs, this, [this] { m_dismiss(); });
    });
    connect(m_model, &StyleBlendModel::changed, this, &StyleBlendSheet::sync);
    // New or removed profiles change the candidates; the chosen one stays chosen while it is there.
    connect(&library, &LocalCreatorStyleLibrary::profilesChanged, this, [this] {
        // Refilling clears the combo box and leaves the placeholder current, so the lines below
        // must put the selection back.
        fillPicker();
        const auto& chosen = m_model->blendTarget();
        // Without a target this is 0, the placeholder row. With one it is the row of its id, or -1
        // if that profile is gone; it is computed before the target is cleared below.
        const int at = chosen ? m_picker->findData(chosen->id) : 0;
        if (chosen && at < 0)
            m_model->setBlendTarget(std::nullopt);
        // Restoring the row must not run the picker's handler, which would set the target again. A
        // removed target has -1 here, and the maximum turns that into 0, the placeholder.
        const QSignalBlocker block(m_picker);
        m_picker->setCurrentIndex(std::max(at, 0));
    });
}

StyleBlendSheet::~StyleBlendSheet() = default;

// Builds one chip and returns its three labels through the pointers, which must not be null as
// they are written unchecked. Icon, texts and frame are left to the caller and sync. The object
// names set here are the ones profileChipSheet selects and sync searches for, so they must change
// together.
QWidget* StyleBlendSheet::makeChip(QWidget* parent, QLabel** icon, QLabel** letter, QLabel** name)
{
    auto* chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("profileChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    QHBoxLayout* row = PanelKit::row(chip, QMargins(8, 4, 8, 4), 8);
    auto* circle = new QWidget(chip);
    circle->setObjectName(QStringLiteral("profileChipCircle"));
    circle->setFixedSize(28, 28);
    QHBoxLayout* circleRow = PanelKit::row(circle);
    *icon = new QLabel(circle);
    circleRow->addWidget(*icon, 0, Qt::AlignCenter);
    row->addWidget(circle);
    auto* texts = new QWidget(chip);
    QVBoxLayout* textColumn = PanelKit::column(texts, {}, 1);
    *letter = PanelKit::label(QString(), 7, ORYNFontWeight::bold, ZODColor::withOpacity(ZODColor::aiPurple(), 0.7),
                              false, texts);
    *name = PanelKit::label(QString(), 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, texts);
    (*name)->setMaximumWidth(140);
    textColumn->addWidget(*letter);
    textColumn->addWidget(*name);
    row->addWidget(texts);
    return chip;
}

void StyleBlendSheet::fillPicker()
{
    // Clearing the list and adding the first row both change the current index. Unblocked, that
    // would run the picker's handler and drop the chosen target.
    const QSignalBlocker block(m_picker);
    m_picker->clear();
    m_picker->addItem(QStringLiteral(u"Select a creator\u2026"), QString());
    for (const ChannelStyleProfile& p : m_model->allProfiles())
        m_picker->addItem(p.channelName, p.id);
}

// Rewrites all state-dependent widgets from the model, without regard to what changed, so it can
// be called at any time after construction.
void StyleBlendSheet::sync()
{
    const auto& target = m_model->blendTarget();
    const bool chosen = target.has_value();
    const QColor outline = chosen ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.3) : ZODColor::border();
    const QColor circle = chosen ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.15) : ZODColor::bgHover();
    PanelKit::setSheet(m_chipB, profileChipSheet(outline, circle));
    setSymbol(m_chipBIcon, chosen ? target->channelIcon : QStringLiteral("questionmark"), 12,
              chosen ? ZODColor::aiPurple() : ZODColor::textDisabled());
    m_chipBName->setText(chosen ? target->channelName : QStringLiteral("Select target"));
    PanelKit::setTextColour(m_chipBName, chosen ? ZODColor::textPrimary() : ZODColor::textDisabled());
    PanelKit::setTextColour(m_chipBLetter,
                            chosen ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.7) : ZODColor::textDisabled());
    // The A chip shares the look of a chosen B.
    for (QWidget* chip : findChildren<QWidget*>(QStringLiteral("profileChip")))
        if (chip != m_chipB)
            PanelKit::setSheet(chip,
                               profileChipSheet(ZODColor::withOpacity(ZODColor::aiPurple(), 0.3),
                                                ZODColor::withOpacity(ZODColor::aiPurple(), 0.15)));

    m_weightBlock->setVisible(chosen);
    {
        // The slider holds only whole steps. A weight of 0.33 gives 6.6 and is shown at 7; without
        // the blocker, that move would send 0.35 back and overwrite the model's weight.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(m_model->weight() * kSteps)));
    }
    m_share->setText(StyleBlendModel::shareText(m_model->weight()));
    m_nameB->setText(chosen ? target->channelName : QString());

    // The mix is optional, and this one value decides whether the divider and preview are visible
    // and whether Apply is enabled.
    const auto mix = m_model->blended();
    m_previewDivider->setVisible(mix.has_value());
    m_preview->setVisible(mix.has_value());
    if (mix) {
        // The loop stops at the shorter of the two lists, so a surplus reading is dropped and a
        // cell without a reading keeps its last one.
        const QList<StyleMeterReading> readings = StyleBlendModel::previewMeters(*mix);
        for (qsizetype i = 0; i < readings.size() && i < m_meters.size(); ++i)
            m_meters[i]->setReading(readings[i]);
        m_transition->setText(QStringLiteral("Transition: ")
                              + StyleBlendModel::transitionTitle(mix->preferredTransition));
    }

    // Once applied, the button changes its text and symbol and halves its fill's opacity. Whether
    // it is enabled still depends on the mix alone.
    const bool applied = m_model->applied();
    StyleLibraryKit::setPillLook(m_apply, applied ? QStringLiteral("Applied") : QStringLiteral("Apply Blend"),
                                 applied ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("paintbrush.fill"),
                                 11, mix ? ZODColor::textPrimary() : ZODColor::textDisabled(),
                                 applied ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.5) : ZODColor::aiPurple(),
                                 Qt::transparent, 16, 8);
    m_apply->setEnabled(mix.has_value());
}

// Fills the whole sheet itself and doesn't call QFrame's painting, so a frame style set on the
// sheet would not be drawn.
void StyleBlendSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgPanel());
}

} // namespace oryn
