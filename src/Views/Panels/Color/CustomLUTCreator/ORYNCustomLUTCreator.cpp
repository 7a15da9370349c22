/*
 * Builds the panel as a column of cards over one `CustomLUTStore` and keeps the two in step. An
 * edit in a widget goes straight to a store setter; the store's `changed` signal goes to `m_sync`,
 * whose callback runs `sync()`, and that writes the store's values back into the widgets. The
 * store is therefore the single source of truth, and the widgets only mirror it. `sync()` finds
 * the channel, slider and format widgets by position, so the order in which the cards append them
 * is part of the contract. The constructor has to build every card before `sync()` first runs.
 */
#include "Views/Panels/Color/CustomLUTCreator/ORYNCustomLUTCreator.h"

#include "Core/Store/CustomLUTStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The return after the switch answers for a value that is none of the enumerators, so every path
// yields a colour.
QColor channelColour(LUTChannel channel)
{
    switch (channel) {
    case LUTChannel::all: return Qt::white;
    case LUTChannel::red: return Kit::systemRed();
    case LUTChannel::green: return Kit::systemGreen();
    case LUTChannel::blue: return Kit::systemBlue();
    }
    return Qt::white;
}

// Returns the framed widget and hands its inner column out through `body`, which is written
// unconditionally and so must not be null. An empty title leaves the heading out, and the column
// then starts with the caller's first widget.
QWidget* card(const QString& title, QWidget* parent, QVBoxLayout** body)
{
    auto* c = new QWidget(parent);
    c->setObjectName(QStringLiteral("lutCard"));
    c->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(c, ZODColor::bgPanel(), 8);
    auto* column = Kit::column(c, QMargins(12, 12, 12, 12), 8);
    if (!title.isEmpty())
        column->addWidget(Kit::label(title, 11, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, c));
    *body = column;
    return c;
}

QString chipStyle(const QColor& text, const QColor& fill)
{
    return Kit::buttonStyle(fill, text, 8, 4, 10);
}

} // namespace

/// One channel's curve: grid, identity diagonal, the segments and the points; a
/// click adds a point where it lands.
class LUTCurveCanvas : public QWidget {
public:
    LUTCurveCanvas(std::function<void(double, double)> onAddPoint, QWidget* parent)
        : QWidget(parent)
        , m_onAddPoint(std::move(onAddPoint))
    {
        // Only the height is fixed; the width comes from the layout, which is why painting and
        // clicks both scale by the current size.
        setFixedHeight(160);
        setCursor(Qt::CrossCursor);
    }
    // Replaces what is drawn and schedules a repaint; it does not change visibility. The name
    // hides QWidget::show() for callers that hold a `LUTCurveCanvas` pointer.
    void show(LUTChannel channel, QList<LUTCurvePoint> points)
    {
        m_channel = channel;
        m_points = std::move(points);
        update();
    }

protected:
    // Curve values run from 0 to 1 on both axes with output growing upwards, while widget y grows
    // downwards, so every output is flipped before it is drawn.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height();
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(clip, ZODColor::bgDeep());
        // Clipping to the rounded shape keeps the edge grid lines and any point near a corner from
        // spilling outside it.
        p.setClipPath(clip);
        QColor grid(255, 255, 255, 13);
        p.setPen(QPen(grid, 1));
        for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            p.drawLine(QPointF(w * f, 0), QPointF(w * f, h));
            p.drawLine(QPointF(0, h * f), QPointF(w, h * f));
        }
        QPen diagonal(ZODColor::withOpacity(ZODColor::white(), 38 / 255.0), 1);
        diagonal.setDashPattern({4, 4});
        p.setPen(diagonal);
        // Bottom left to top right is the line where output equals input, the reference for an
        // unchanged channel.
        p.drawLine(QPointF(0, h), QPointF(w, 0));
        const QColor colour = channelColour(m_channel);
        // On a 400 by 160 canvas, input 0.25 and output 0.75 land at x = 100 and y = 160 * 0.25 =
        // 40.
        const auto at = [&](const LUTCurvePoint& pt) { return QPointF(w * pt.input, h * (1 - pt.output)); };
        // A segment needs two points, and first() must not be called on an empty list. A single
        // point is drawn as a dot alone. Points are joined in list order; nothing is sorted here.
        if (m_points.size() >= 2) {
            QColor line = colour;
            line.setAlphaF(0.9F);
            p.setPen(QPen(line, 2));
            QPainterPath path(at(m_points.first()));
            for (qsizetype i = 1; i < m_points.size(); ++i)
                path.lineTo(at(m_points[i]));
            p.drawPath(path);
        }
        // The pen still holds the curve's or the diagonal's style, so it is switched off to leave
        // the dots without an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (const LUTCurvePoint& pt : m_points)
            p.drawEllipse(at(pt), 4, 4);
    }
    // The inverse of the mapping in paintEvent(). It only reports the position: the new point
    // shows once the store holds it and `sync()` calls `show()` with the updated list.
    void mousePressEvent(QMouseEvent* event) override
    {
        // Both sizes are divisors below.
        if (width() <= 0 || height() <= 0)
            return;
        const QPointF pos = event->position();
        // A press at (100, 40) on a 400 by 160 canvas reports input 0.25 and output 1 - 0.25 =
        // 0.75. The clamp keeps both values within 0 to 1.
        m_onAddPoint(std::clamp(pos.x() / width(), 0.0, 1.0), std::clamp(1 - pos.y() / height(), 0.0, 1.0));
    }

private:
    std::function<void(double, double)> m_onAddPoint;
    LUTChannel m_channel = LUTChannel::all;
    QList<LUTCurvePoint> m_points;
};

// `store` must not be null, since it is connected to and read before the constructor ends.
// `chooseLocation` may be empty, and the export button then does nothing.
ORYNCustomLUTCreator::ORYNCustomLUTCreator(std::shared_ptr<CustomLUTStore> store, ChooseLocation chooseLocation,
                                           QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_chooseLocation(std::move(chooseLocation))
{
    setObjectName(QStringLiteral("ORYNCustomLUTCreator"));
    auto* column = Kit::panelColumn(this, QSize(440, 520));
    // Kit::header() fills this pointer in, so the row can take the reset button only after that
    // call.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("square.stack.3d.up"), ZODColor::yellow(),
                                  QStringLiteral("Custom LUT Creator"), &headerRow));
    auto* resetAll = Kit::borderedButton(QStringLiteral("Reset All"), this);
    connect(resetAll, &QPushButton::clicked, this, [this] { m_store->resetAll(); });
    headerRow->addWidget(resetAll);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* sections = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    sections->addWidget(infoCard());
    sections->addWidget(colorspaceCard());
    sections->addWidget(channelPicker());
    // The editing channel is read at the moment of the click, not captured here, so one canvas
    // serves all the channels.
    m_canvas = new LUTCurveCanvas(
        [this](double input, double output) { m_store->addPoint(m_store->editingChannel(), input, output); }, content);
    sections->addWidget(m_canvas);
    sections->addWidget(adjustmentsCard());
    sections->addWidget(exportCard());
    sections->addStretch(1);
    // The stretch gives the spare height to the scroll area, while the header and the action bar
    // stay in view around it.
    column->addWidget(Kit::scrollArea(content, this), 1);

    QHBoxLayout* actions = nullptr;
    column->addWidget(Kit::actionBar(this, &actions));
    m_status = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::green(), false, this);
    actions->addWidget(m_status, 1);
    auto* preview = Kit::borderedButton(QStringLiteral("Preview"), this);
    connect(preview, &QPushButton::clicked, this,
            [this] { m_store->setStatus(QStringLiteral("Preview reflects current LUT parameters.")); });
    actions->addWidget(preview);
    m_export = Kit::prominentButton(QStringLiteral("Export LUT"), this);
    // The button is disabled during an export only when `sync()` next runs, so the click asks the
    // store again rather than relying on the button's state.
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (m_store->isExporting() || !m_chooseLocation)
            return;
        const QString path = m_chooseLocation(m_store->proposedFileName());
        if (!path.isEmpty())
            m_store->exportTo(path);
    });
    actions->addWidget(m_export);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    connect(m_store.get(), &CustomLUTStore::changed, m_sync, &SyncCoalescer::request);
    // Called directly so that the panel opens with the store's values instead of waiting for a
    // first change.
    sync();
}

ORYNCustomLUTCreator::~ORYNCustomLUTCreator() = default;

QWidget* ORYNCustomLUTCreator::infoCard()
{
    QVBoxLayout* body = nullptr;
    QWidget* c = card(QStringLiteral("LUT Info"), this, &body);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel =
        Kit::label(QStringLiteral("Name"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, c);
    nameLabel->setFixedWidth(46);
    nameRow->addWidget(nameLabel);
    m_name = Kit::entryField(QStringLiteral("LUT name\u2026"), font(), ZODColor::bgLift(), false, 8, 4, c);
    // textEdited fires for typing but not for setText(), so `sync()` writing the name does not
    // come back here as an edit.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_store->setLutName(t); });
    nameRow->addWidget(m_name, 1);
    body->addLayout(nameRow);
    auto* sizeRow = new QHBoxLayout;
    auto* sizeLabel =
        Kit::label(QStringLiteral("Size"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, c);
    sizeLabel->setFixedWidth(46);
    sizeRow->addWidget(sizeLabel);
    m_size = Kit::picker({labelOf(LUTSize::size17), labelOf(LUTSize::size33), labelOf(LUTSize::size65)}, 10, c);
    // Index 0 is 17, index 2 is 65, and anything else, including -1 for no selection, falls to 33.
    // `sync()` holds the reverse mapping, so a change to the picker's entries must be made in both
    // places.
    connect(m_size, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_store->setLutSize(i == 0 ? LUTSize::size17 : i == 2 ? LUTSize::size65 : LUTSize::size33);
    });
    sizeRow->addWidget(m_size, 1);
    body->addLayout(sizeRow);
    return c;
}

QWidget* ORYNCustomLUTCreator::colorspaceCard()
{
    QVBoxLayout* body = nullptr;
    QWidget* c = card(QStringLiteral("Color Spaces"), this, &body);
    auto* r = new QHBoxLayout;
    // `picker` is a reference to the member pointer, so the call sets `m_input` or `m_output`
    // itself. The slot copies `setter` because it runs long after this lambda has returned.
    const auto side = [&](const QString& caption, QComboBox*& picker, auto setter) {
        auto* col = new QVBoxLayout;
        col->addWidget(Kit::label(caption, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, c));
        picker = Kit::picker(CustomLUTStore::colorspaces(), 10, c);
        connect(picker, &QComboBox::currentTextChanged, this,
                [this, setter](const QString& t) { (m_store.get()->*setter)(t); });
        col->addWidget(picker);
        r->addLayout(col, 1);
    };
    side(QStringLiteral("Input"), m_input, &CustomLUTStore::setInputColorspace);
    auto* arrow = new QLabel(c);
    arrow->setPixmap(
        OrynSymbols::pixmap(QStringLiteral("arrow.right"), 12, ZODColor::textSecondary(), devicePixelRatioF()));
    r->addWidget(arrow, 0, Qt::AlignBottom);
    side(QStringLiteral("Output"), m_output, &CustomLUTStore::setOutputColorspace);
    body->addLayout(r);
    return c;
}

QWidget* ORYNCustomLUTCreator::channelPicker()
{
    auto* w = new QWidget(this);
    auto* r = Kit::row(w, {}, 6);
    // The buttons must be appended in the numeric order of `LUTChannel`: `sync()` turns a button's
    // position back into its channel with a cast.
    for (const LUTChannel channel : {LUTChannel::all, LUTChannel::red, LUTChannel::green, LUTChannel::blue}) {
        QString title = rawValue(channel);
        // Writes to the first character, so the channel's raw value must not be empty.
        title[0] = title[0].toUpper();
        auto* b = new QPushButton(title, w);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, channel] { m_store->setEditingChannel(channel); });
        m_channels.append(b);
        r->addWidget(b);
    }
    r->addStretch(1);
    auto* reset = Kit::borderedButton(QStringLiteral("Reset"), w);
    // Resets just the curve being edited at the time of the click; the header's button goes
    // through `resetAll()` instead.
    connect(reset, &QPushButton::clicked, this, [this] { m_store->resetCurve(m_store->editingChannel()); });
    r->addWidget(reset);
    return w;
}

QWidget* ORYNCustomLUTCreator::adjustmentsCard()
{
    QVBoxLayout* body = nullptr;
    QWidget* c = card(QStringLiteral("Global Adjustments"), this, &body);
    // One slider's recipe. `range` applies on both sides of zero, so 180 gives -180 to 180, and
    // `set` is the store setter that receives the value.
    struct Row {
        const char* label;
        int range;
        QColor colour;
        void (CustomLUTStore::*set)(double);
    };
    // The order has to match the `values` array in `sync()`, which pairs values with sliders and
    // readouts by index.
    const Row rows[] = {{"Saturation", 100, Kit::systemGreen(), &CustomLUTStore::setSaturationAdjust},
                        {"Contrast", 100, Kit::systemOrange(), &CustomLUTStore::setContrastAdjust},
                        {"Hue Rotate", 180, QColor(175, 82, 222), &CustomLUTStore::setHueRotate}};
    for (const Row& row : rows) {
        auto* line = new QHBoxLayout;
        auto* name = Kit::label(QString::fromLatin1(row.label), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                false, c);
        name->setFixedWidth(72);
        line->addWidget(name);
        auto* slider = new QSlider(Qt::Horizontal, c);
        slider->setRange(-row.range, row.range);
        Kit::setSheet(
            slider,
            Kit::sliderSheet(
                {.track = ZODColor::bgLift(), .fill = row.colour, .handle = QColor(Qt::white), .overhang = 5}));
        // Copied out because `rows` is local and gone by the time a slider moves.
        const auto set = row.set;
        // valueChanged also fires when code sets the value, which is why `sync()` blocks the
        // slider's signals. Connecting after setRange() keeps the set-up from writing to the
        // store.
        connect(slider, &QSlider::valueChanged, this, [this, set](int v) { (m_store.get()->*set)(double(v)); });
        line->addWidget(slider, 1);
        auto* readout = Kit::label(QString(), 10, ORYNFontWeight::medium, row.colour, true, c);
        // A fixed width keeps the slider from changing length as the number gains or loses digits.
        readout->setFixedWidth(34);
        readout->setAlignment(Qt::AlignCenter);
        line->addWidget(readout);
        body->addLayout(line);
        m_sliders.append(slider);
        m_readouts.append(readout);
    }
    return c;
}

QWidget* ORYNCustomLUTCreator::exportCard()
{
    QVBoxLayout* body = nullptr;
    QWidget* c = card(QStringLiteral("Export Format"), this, &body);
    body->setSpacing(4);
    // As with the channels, the rows must follow the numeric order of `LUTFormat`, because
    // `sync()` casts the row's index to the format.
    for (const LUTFormat format : {LUTFormat::cube, LUTFormat::lut3dl, LUTFormat::mga, LUTFormat::csp}) {
        auto* b = new QPushButton(c);
        b->setCursor(Qt::PointingHandCursor);
        // The visible name is a child label and the button has no text of its own, so assistive
        // tools need the name set here.
        b->setAccessibleName(rawValue(format));
        b->setMinimumHeight(28);
        auto* line = Kit::row(b, QMargins(10, 0, 10, 0), 6);
        line->addWidget(Kit::label(rawValue(format), 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, b));
        line->addStretch(1);
        auto* check = new QLabel(b);
        check->setPixmap(OrynSymbols::pixmap(QStringLiteral("checkmark"), 10, ZODColor::accent(), devicePixelRatioF()));
        line->addWidget(check);
        m_checks.append(check);
        connect(b, &QPushButton::clicked, this, [this, format] { m_store->setLutFormat(format); });
        m_formats.append(b);
        body->addWidget(b);
    }
    return c;
}

// Copies the store into the widgets without writing anything back. It may run at any time after
// construction, also while the user is typing or dragging.
void ORYNCustomLUTCreator::sync()
{
    CustomLUTStore& s = *m_store;
    {
        // Setting the combo boxes would otherwise fire their change signals and call the store's
        // setters from inside a refresh. The inner scope ends the blocking as soon as the four
        // fields are written.
        const QSignalBlocker a(m_name), b(m_size), c(m_input), d(m_output);
        // setText() moves the cursor to the end, so an equal text is left alone and typing in the
        // middle of a name is not disturbed.
        if (m_name->text() != s.lutName())
            m_name->setText(s.lutName());
        m_size->setCurrentIndex(s.lutSize() == LUTSize::size17 ? 0 : s.lutSize() == LUTSize::size65 ? 2 : 1);
        m_input->setCurrentText(s.inputColorspace());
        m_output->setCurrentText(s.outputColorspace());
    }
    for (qsizetype i = 0; i < m_channels.size(); ++i) {
        const LUTChannel channel = LUTChannel(i);
        QColor fill = channelColour(channel);
        fill.setAlphaF(0.2F);
        m_channels[i]->setStyleSheet(s.editingChannel() == channel
                                         ? chipStyle(channelColour(channel), fill)
                                         : chipStyle(ZODColor::textSecondary(), ZODColor::bgLift()));
    }
    // A channel with no entry gives an empty list, and the canvas then shows just the grid and the
    // diagonal.
    m_canvas->show(s.editingChannel(), s.curves().value(s.editingChannel()));
    const double values[3] = {s.saturationAdjust(), s.contrastAdjust(), s.hueRotate()};
    for (int i = 0; i < 3; ++i) {
        // A slider clamps what it is given to its range; with signals blocked, that clamped or
        // rounded number does not overwrite the store's value.
        const QSignalBlocker block(m_sliders[i]);
        m_sliders[i]->setValue(int(std::lround(values[i])));
        // The sign is always printed: 25 reads "+25", -40 reads "-40" and 0 reads "+0".
        m_readouts[i]->setText(QString::asprintf("%+.0f", values[i]));
    }
    for (qsizetype i = 0; i < m_formats.size(); ++i) {
        const bool selected = s.lutFormat() == LUTFormat(i);
        QColor fill = ZODColor::accent();
        fill.setAlphaF(0.1F);
        m_formats[i]->setStyleSheet(
            Kit::buttonStyle(selected ? fill : ZODColor::bgLift(), ZODColor::textPrimary(), 8, 6, 10));
        m_checks[i]->setVisible(selected);
    }
    m_status->setText(s.status());
    m_export->setEnabled(!s.isExporting());
}

} // namespace oryn
