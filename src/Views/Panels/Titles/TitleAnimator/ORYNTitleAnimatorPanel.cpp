/*
 * Edits how a title enters and leaves, with a preview on a sample text. The configuration lives in
 * a TitleAnimatorStore: a control takes a copy, changes one field and sets the whole copy back,
 * and the store's changed signal runs sync() to refresh the widgets. Sliders, switches and tiles
 * are kept in lists that sync() reads by position, so the order in which the cards are built
 * matters. Apply asks the store to do the work and passes the status text it returns to the
 * owner's handler.
 */
#include "Views/Panels/Titles/TitleAnimator/ORYNTitleAnimatorPanel.h"

#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Engine/Picture/TitleAnimationNode.h"
#include "Core/Engine/Picture/TitleAnimator.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Core/Store/Titles/TitleAnimatorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using Type = TitleAnimationType;

// The names are kept on the tiles as a property and turned into pictures in sync(), where the tint
// is known. The empty string is reached only by a value outside the listed types.
const char* iconOf(Type t)
{
    switch (t) {
    case Type::fade: return "circle.dotted";
    case Type::slide: return "arrow.right";
    case Type::scale: return "arrow.up.left.and.arrow.down.right";
    case Type::bounce: return "arrow.up.and.down";
    case Type::typewriter: return "keyboard";
    case Type::kinetic: return "waveform.path";
    case Type::glitch: return "bolt.horizontal";
    case Type::reveal: return "eye";
    case Type::roll: return "arrow.counterclockwise";
    case Type::fly: return "airplane";
    }
    return "";
}

// The sample title at `seconds` of a preview: the entrance after its delay, a
// hold, then the exit, as the real animation draws them.
QImage sampleFrame(const TitleAnimationConfig& config, double progress, QSize size)
{
    // With a delay of 0.5, an entrance of 1 and an exit of 1, in is 1.5 and the length is 3.5: the
    // one second between them is the hold.
    const double in = config.inDelay + config.inDuration;
    const double length = in + 1.0 + config.outDuration;
    const double t = progress * length;
    NodeContext context;
    context.frameSize = size;
    // The project has the same size as the frame, so the font size below is in frame pixels too. A
    // sample 160 pixels high gets a font size of 40.
    context.projectSize = QSizeF(size);
    TitleStyle style;
    style.fontSize = size.height() / 4.0; // project pixels: a quarter of the sample's height
    style.bold = true;
    style.posY = 0.5;
    // The change from the entrance to the exit animator falls in the middle of the hold, half a
    // second after the entrance has ended. In the example above that is at 2.0 seconds.
    const bool entering = t < in + 0.5;
    const TitleAnimator animator = TitleAnimator::of(config, entering);
    // The entrance is timed from the end of its delay, so its time is negative while the delay
    // runs: at 0.2 seconds with a delay of 0.5 it is -0.3. The exit gets the time on the full
    // length.
    return TitleAnimationNode::draw(animator, QStringLiteral("Sample Title Text"), style, context,
                                    entering ? t - config.inDelay : t, length);
}

} // namespace

// The store is a child of the panel and is deleted with it. Both callbacks may be empty;
// buildActions() tests them before use. sync() comes last because it uses widgets from the build
// methods before it.
ORYNTitleAnimatorPanel::ORYNTitleAnimatorPanel(Scheduler& scheduler, StatusHandler onStatus,
                                               std::function<QString()> whyKept, QWidget* parent)
    : QWidget(parent)
    , m_store(new TitleAnimatorStore(scheduler, this))
    , m_onStatus(std::move(onStatus))
    , m_whyKept(std::move(whyKept))
{
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 520));
    QHBoxLayout* head = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("textformat"), ZODColor::yellow(), QStringLiteral("Title Animator"), &head));
    // Sits in the header but is connected to the store in buildActions().
    m_preview = Kit::borderedButton(QStringLiteral("Preview"), this);
    head->addWidget(m_preview);
    column->addWidget(Kit::divider(this));
    buildPreview(column);

    auto* content = new QWidget(this);
    QVBoxLayout* sections = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    buildTriggerPicker(content, sections);
    // The "in" card must be built before the "out" card: they append to the same slider list, and
    // sync() expects entrance duration, entrance delay, exit duration.
    sections->addWidget(buildInCard());
    sections->addWidget(buildOutCard());
    sections->addWidget(buildTimingCard());
    sections->addWidget(buildBehaviourCard());
    column->addWidget(Kit::scrollArea(content, this), 1);
    buildActions(column);
    connect(m_store, &TitleAnimatorStore::changed, this, &ORYNTitleAnimatorPanel::sync);
    sync();
}

void ORYNTitleAnimatorPanel::buildPreview(QVBoxLayout* column)
{
    m_previewArea = new PaintedView(
        [this](QPainter& p, const QRectF& rect) {
            p.fillRect(rect, ZODColor::black());
            // At rest a dimmed, still text stands in for the animation, and no frame is rendered.
            if (!m_store->isPreviewPlaying()) {
                p.setFont(ORYNType::systemFont(18, ORYNFontWeight::bold));
                p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.3));
                p.drawText(rect, Qt::AlignCenter, QStringLiteral("Sample Title Text"));
                return;
            }
            const qreal dpr = devicePixelRatioF();
            // The frame is rendered in device pixels and then marked with the screen's ratio, so
            // it is sharp and still fills the view at its size in points.
            QImage frame = WorkingFrame::toOutput(
                sampleFrame(m_store->config(), m_store->previewProgress(), (rect.size() * dpr).toSize()));
            frame.setDevicePixelRatio(dpr);
            p.drawImage(rect.topLeft(), frame);
        },
        this);
    m_previewArea->setFixedHeight(80);
    // Lays the progress line over the painted area. The stretch comes first and pushes the line
    // down to 8 pixels above the bottom edge.
    auto* overlay = Kit::column(m_previewArea, QMargins(12, 0, 12, 8), 0);
    overlay->addStretch(1);
    m_progress = Kit::progressLine(0, m_previewArea);
    m_progress->setRange(0, 1000);
    overlay->addWidget(m_progress);
    column->addWidget(m_previewArea);
    column->addWidget(Kit::divider(this));
}

void ORYNTitleAnimatorPanel::buildTriggerPicker(QWidget* content, QVBoxLayout* sections)
{
    sections->addWidget(Kit::label(QStringLiteral("Apply Animation To"), 9, ORYNFontWeight::semibold,
                                   ZODColor::textSecondary(), false, content));
    auto* segments = new QWidget(content);
    QHBoxLayout* segmentRow = Kit::row(segments, {}, 4);
    // The buttons follow the order of the enum's cases, and sync() marks the active one by
    // comparing its position with the enum value.
    for (const auto& c : EnumTraits<TitleAnimTrigger>::cases) {
        QPushButton* segment = Kit::chipButton(QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size())),
                                               ORYNType::systemFont(9), 12, 3, segments);
        segment->setFocusPolicy(Qt::NoFocus);
        connect(segment, &QPushButton::clicked, this, [this, v = c.value] { m_store->setSelectedTrigger(v); });
        segmentRow->addWidget(segment, 1);
        m_triggers.append(segment);
    }
    sections->addWidget(segments);
}

// Adds a labelled slider for one number of the configuration; write says which field it changes.
// The owner needs a layout already, which card() provides.
void ORYNTitleAnimatorPanel::addSliderRow(QWidget* owner, const QString& label, double low, double high,
                                          const QColor& accent,
                                          std::function<void(TitleAnimationConfig&, double)> write)
{
    auto* row = new QWidget(owner);
    QHBoxLayout* r = Kit::row(row, {}, 8);
    QLabel* name = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    name->setFixedWidth(50);
    r->addWidget(name);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setRange(0, 1000);
    // The range travels with the slider, so sync() can convert back without a second table of
    // limits.
    slider->setProperty("low", low);
    slider->setProperty("high", high);
    // Recolours the shared style sheet by text replacement, which works as long as the sheet
    // spells the accent colour the way Kit::css does.
    slider->setStyleSheet(Kit::accentSliderStyleSheet().replace(Kit::css(ZODColor::accent()), Kit::css(accent)));
    r->addWidget(slider, 1);
    QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, accent, false, row);
    value->setFixedWidth(32);
    r->addWidget(value);
    // Position 500 in a range of 0.1 to 3.0 writes 1.55. The copy is taken at the time of the
    // move, so changes made by other controls in the meantime are kept.
    connect(slider, &QSlider::valueChanged, this, [this, low, high, write](int v) {
        TitleAnimationConfig c = m_store->config();
        write(c, low + (high - low) * v / 1000.0);
        m_store->setConfig(c);
    });
    m_sliders.append(slider);
    m_values.append(value);
    owner->layout()->addWidget(row);
}

// Adds a combo box for one text field of the configuration, chosen by a member pointer. The box
// comes back through picker, for sync() to set, and the row is returned so that the caller can
// hide it.
QWidget* ORYNTitleAnimatorPanel::pickerRow(QWidget* owner, const QString& label, const QStringList& options,
                                           QString TitleAnimationConfig::*field, QComboBox** picker)
{
    auto* row = new QWidget(owner);
    QHBoxLayout* r = Kit::row(row, {}, 8);
    QLabel* name = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    name->setFixedWidth(50);
    r->addWidget(name);
    *picker = Kit::picker(options, 9, row);
    r->addWidget(*picker);
    r->addStretch(1);
    owner->layout()->addWidget(row);
    // Connected once the options are in, so the first entry does not overwrite the stored text
    // while the list is being filled.
    connect(*picker, &QComboBox::currentTextChanged, this, [this, field](const QString& text) {
        TitleAnimationConfig c = m_store->config();
        c.*field = text;
        m_store->setConfig(c);
    });
    return row;
}

QWidget* ORYNTitleAnimatorPanel::buildInCard()
{
    QWidget* in = card(QStringLiteral("Animate In"), ZODColor::green());
    in->layout()->addWidget(typeGrid(true, m_inTiles));
    // The row is kept because sync() shows it only for the types that use a direction here, slide
    // and fly.
    m_directionRow = pickerRow(in, QStringLiteral("Direction"), TitleAnimatorStore::directions(),
                               &TitleAnimationConfig::inDirection, &m_direction);
    addSliderRow(in, QStringLiteral("Duration"), 0.1, 3.0, ZODColor::green(),
                 [](TitleAnimationConfig& c, double v) { c.inDuration = v; });
    addSliderRow(in, QStringLiteral("Delay"), 0.0, 2.0, ZODColor::green(),
                 [](TitleAnimationConfig& c, double v) { c.inDelay = v; });
    return in;
}

QWidget* ORYNTitleAnimatorPanel::buildOutCard()
{
    QWidget* out = card(QStringLiteral("Animate Out"), ZODColor::red());
    out->layout()->addWidget(typeGrid(false, m_outTiles));
    addSliderRow(out, QStringLiteral("Duration"), 0.1, 3.0, ZODColor::red(),
                 [](TitleAnimationConfig& c, double v) { c.outDuration = v; });
    return out;
}

QWidget* ORYNTitleAnimatorPanel::buildTimingCard()
{
    QWidget* timing = card(QStringLiteral("Timing"), ZODColor::textSecondary());
    pickerRow(timing, QStringLiteral("Ease"), TitleAnimatorStore::easeOptions(), &TitleAnimationConfig::ease, &m_ease);
    return timing;
}

QWidget* ORYNTitleAnimatorPanel::buildBehaviourCard()
{
    QWidget* behaviour = card(QStringLiteral("Behaviour"), ZODColor::textSecondary());
    // sync() sets the boxes by position from its own list of flags, so both lists need the same
    // order. A box changes only its own field and leaves the other switches as they are.
    const struct {
        const char* label;
        bool TitleAnimationConfig::*field;
    } switches[] = {{"Word by Word", &TitleAnimationConfig::wordByWord},
                    {"Character by Character", &TitleAnimationConfig::charByChar},
                    {"Line by Line", &TitleAnimationConfig::lineByLine},
                    {"Motion Blur", &TitleAnimationConfig::motionBlur}};
    for (const auto& s : switches) {
        auto* box = new QCheckBox(QString::fromLatin1(s.label), behaviour);
        box->setFont(ORYNType::systemFont(9));
        box->setStyleSheet(Kit::controlStyleSheet(9));
        connect(box, &QCheckBox::toggled, this, [this, field = s.field](bool on) {
            TitleAnimationConfig c = m_store->config();
            c.*field = on;
            m_store->setConfig(c);
        });
        behaviour->layout()->addWidget(box);
        m_switches.append(box);
    }
    return behaviour;
}

void ORYNTitleAnimatorPanel::buildActions(QVBoxLayout* column)
{
    QHBoxLayout* actions = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &actions));
    m_reset = Kit::borderedButton(QStringLiteral("Reset"), this);
    actions->addWidget(m_reset);
    actions->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Animation"), this);
    actions->addWidget(m_apply);

    connect(m_preview, &QPushButton::clicked, m_store, &TitleAnimatorStore::playPreview);
    // Reset replaces the whole configuration with a default-constructed one, and the controls
    // follow through sync(). The choice under "Apply Animation To" is set by a separate store
    // call.
    connect(m_reset, &QPushButton::clicked, this, [this] { m_store->setConfig(TitleAnimationConfig{}); });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // The reason is asked for at the click, so it reflects the state at that moment. Without a
        // callback the store gets an empty text.
        const QString status = m_store->apply(m_whyKept ? m_whyKept() : QString());
        if (m_onStatus)
            m_onStatus(status);
    });
}

ORYNTitleAnimatorPanel::~ORYNTitleAnimatorPanel() = default;

QWidget* ORYNTitleAnimatorPanel::card(const QString& caption, const QColor& captionColour)
{
    // Parented to the panel at first; adding the card to the layout of the scrolled content makes
    // Qt move it there.
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("animatorCard"));
    Kit::styleOwnRoundedBackground(card, ZODColor::bgPanel(), 8);
    card->setAttribute(Qt::WA_StyledBackground);
    QVBoxLayout* c = Kit::column(card, QMargins(12, 12, 12, 12), 8);
    c->addWidget(Kit::label(caption, 9, ORYNFontWeight::semibold, captionColour, false, card));
    return card;
}

// Builds the tiles for either direction: entrance decides whether a click writes inType or
// outType. The tiles are appended in the order of the enum's cases, and sync() relies on that to
// find the selected one.
QWidget* ORYNTitleAnimatorPanel::typeGrid(bool entrance, QList<QPushButton*>& tiles)
{
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(4);
    int i = 0;
    for (const auto& c : EnumTraits<TitleAnimationType>::cases) {
        auto* tile = new QPushButton(TitleAnimationConfig::label(c.value), grid);
        tile->setFont(ORYNType::systemFont(7));
        tile->setIconSize(QSize(12, 12));
        tile->setProperty("symbol", QString::fromLatin1(iconOf(c.value)));
        tile->setMinimumHeight(36);
        tile->setCursor(Qt::PointingHandCursor);
        tile->setFocusPolicy(Qt::NoFocus);
        connect(tile, &QPushButton::clicked, this, [this, entrance, v = c.value] {
            TitleAnimationConfig config = m_store->config();
            (entrance ? config.inType : config.outType) = v;
            m_store->setConfig(config);
        });
        // Three columns filled row by row: index 7 goes to row 2, column 1.
        layout->addWidget(tile, i / 3, i % 3);
        tiles.append(tile);
        ++i;
    }
    return grid;
}

// Brings the widgets in line with the store, at construction and after each changed signal.
// Signals are blocked around the setters, since the handlers would otherwise call setConfig() and
// start another round.
void ORYNTitleAnimatorPanel::sync()
{
    const TitleAnimationConfig& c = m_store->config();
    for (qsizetype i = 0; i < m_triggers.size(); ++i) {
        const bool on = int(m_store->selectedTrigger()) == int(i);
        Kit::setChipLook(m_triggers[i], on ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                         on ? ZODColor::bgLift() : ZODColor::bgPanel());
    }
    // Shared by both grids, which differ only in colours and selected type. A tile counts as
    // selected when its position equals the enum value, so the enumerators must count from 0 in
    // the order of the cases.
    const auto look = [](const QList<QPushButton*>& tiles, Type selected, const QColor& accent, const QColor& ink) {
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            const bool on = int(selected) == int(i);
            Kit::styleLook(tiles[i],
                           {.normal = {.text = on ? ink : ZODColor::textSecondary(),
                                       .fill = on ? ZODColor::withOpacity(accent, 0.2) : ZODColor::bgLift(),
                                       .edge = Kit::SheetEdge(
                                           1, on ? ZODColor::withOpacity(accent, 0.4) : QColor(Qt::transparent)),
                                       .radius = 8,
                                       .padding = {4, 2}}});
            // The tint is part of the rendered picture, so a change of selection needs a new icon
            // and not only a new style.
            tiles[i]->setIcon(
                QIcon(OrynSymbols::pixmap(tiles[i]->property("symbol").toString(), 12,
                                          on ? ink : ZODColor::textSecondary(), tiles[i]->devicePixelRatioF())));
        }
    };
    look(m_inTiles, c.inType, ZODColor::green(), PanelKit::systemGreen());
    look(m_outTiles, c.outType, ZODColor::red(), PanelKit::systemRed());
    m_directionRow->setVisible(c.inType == Type::slide || c.inType == Type::fly);
    {
        const QSignalBlocker quiet(m_direction);
        m_direction->setCurrentText(c.inDirection);
    }
    {
        const QSignalBlocker quiet(m_ease);
        m_ease->setCurrentText(c.ease);
    }
    // One value for each addSliderRow() call, in the order of the calls. Another slider without a
    // value here would make the loop read past the end of the array.
    const double values[] = {c.inDuration, c.inDelay, c.outDuration};
    for (qsizetype i = 0; i < m_sliders.size(); ++i) {
        const double low = m_sliders[i]->property("low").toDouble(), high = m_sliders[i]->property("high").toDouble();
        const QSignalBlocker quiet(m_sliders[i]);
        // The reverse of the mapping in addSliderRow(): a delay of 0.5 in the range 0 to 2 gives
        // 250. Rounding to a step could alter the stored value slightly, which the blocker
        // prevents.
        m_sliders[i]->setValue(int(std::lround((values[i] - low) / (high - low) * 1000)));
        m_values[i]->setText(QString::asprintf("%.1fs", values[i]));
    }
    // In the order of the switches table in buildBehaviourCard().
    const bool flags[] = {c.wordByWord, c.charByChar, c.lineByLine, c.motionBlur};
    for (qsizetype i = 0; i < m_switches.size(); ++i) {
        const QSignalBlocker quiet(m_switches[i]);
        m_switches[i]->setChecked(flags[i]);
    }
    m_preview->setEnabled(!m_store->isPreviewPlaying());
    // Goes back to 0 when no preview is playing, so the line does not stay where the last one
    // ended.
    m_progress->setValue(m_store->isPreviewPlaying() ? int(std::lround(m_store->previewProgress() * 1000)) : 0);
    // The preview reads the store only while painting, so it has to be told to repaint.
    m_previewArea->update();
}

} // namespace oryn
