/*
 * Builds the output monitor's controls once and afterwards only refreshes their values. User edits
 * go straight to the model's setters; the model's changed signal comes back through a coalescer to
 * syncNow(), which copies the model's state into the controls. Signal blockers keep that copy from
 * being taken for a new edit. The build helpers must all have run before the first syncNow(),
 * because it dereferences the widgets they create.
 */
#include "Views/Panels/Export/OutputMonitor/ORYNOutputMonitorPanel.h"

#include "Core/Style/ZODColor.h"
#include "Media/Output/OutputMonitorModel.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The panel's descriptor declares the same 440 × 520, so a change of size has to be made in both
// places.
constexpr QSize kPanelSize(440, 520);

QLabel* sectionLabel(const QString& title, QWidget* parent)
{
    // The 12 px side insets match the rows that the sections put under their titles, so titles and
    // controls share one left edge.
    QLabel* label = Kit::label(title, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, parent);
    label->setContentsMargins(12, 8, 12, 4);
    return label;
}

// Lists the raw texts of an enum in the order of its cases. A picker filled from it therefore has
// row i for cases[i], and the signal and rate handlers rely on that to turn a row back into a
// value.
template <class E>
QStringList texts()
{
    QStringList out;
    for (const auto& entry : EnumTraits<E>::cases)
        out << QString::fromUtf8(entry.raw.data(), qsizetype(entry.raw.size()));
    return out;
}

} // namespace

ORYNOutputMonitorPanel::ORYNOutputMonitorPanel(OutputMonitorModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(u"outputMonitorPanel"_s);
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    // The four sections share one content widget that scrolls, while the header above and the
    // status bar below stay in view.
    auto* content = new QWidget;
    QVBoxLayout* body = Kit::column(content, {}, 0);
    buildDeviceSection(body, content);
    body->addWidget(Kit::divider(content));

    buildSignalSection(body, content);
    body->addWidget(Kit::divider(content));

    buildOverlaySection(body, content);
    body->addWidget(Kit::divider(content));

    buildAdjustments(body, content);
    // Takes up spare height, so the sections stay packed at the top instead of spreading out.
    body->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    buildStatusBar(column);

    // The coalescer covers later changes only. The direct call fills the controls now, before the
    // model has reported anything.
    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(&m_model, &OutputMonitorModel::changed);
    syncNow();
}

void ORYNOutputMonitorPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header() hands its row layout back through the pointer, so the switch can be appended
    // to the header.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, u"display.2"_s, ZODColor::accent(), u"Output Monitor"_s, &headerRow));
    m_output = new PanelSwitch(
        {[this] { return m_model.isEnabled(); }, [this](const bool& on) { m_model.setEnabled(on); }}, this);
    m_output->setObjectName(u"outputSwitch"_s);
    headerRow->addWidget(m_output);
}

void ORYNOutputMonitorPanel::buildDeviceSection(QVBoxLayout* body, QWidget* content)
{
    body->addWidget(sectionLabel(u"OUTPUT DEVICE"_s, content));
    // Starts empty; syncNow() fills it from the model's device list.
    m_device = Kit::picker({}, 10, content);
    m_device->setObjectName(u"devicePicker"_s);
    // textActivated fires for a user's choice only, so refilling the list in code does not set the
    // device. The screen is passed by name, not by row.
    connect(m_device, &QComboBox::textActivated, &m_model, &OutputMonitorModel::setDevice);
    auto* deviceRow = new QWidget(content);
    QHBoxLayout* deviceLine = Kit::row(deviceRow, QMargins(12, 0, 12, 8), 8);
    deviceLine->addWidget(
        Kit::label(u"Screen"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, deviceRow));
    deviceLine->addWidget(m_device, 1);
    body->addWidget(deviceRow);
}

void ORYNOutputMonitorPanel::buildSignalSection(QVBoxLayout* body, QWidget* content)
{
    body->addWidget(sectionLabel(u"SIGNAL"_s, content));
    auto* signalRow = new QWidget(content);
    QHBoxLayout* signalLine = Kit::row(signalRow, QMargins(12, 0, 12, 8), 8);
    m_signal = Kit::picker(texts<OutputSignal>(), 10, signalRow);
    m_signal->setObjectName(u"signalPicker"_s);
    m_signal->setFixedWidth(120);
    m_signal->setToolTip(u"Recorded with the output: the screen's own mode is the system's."_s);
    // currentIndexChanged also fires for changes made in code, and with -1 when nothing is
    // selected, hence the range check before indexing. With the model as context object, the
    // connection ends when either the model or the picker is destroyed.
    connect(m_signal, &QComboBox::currentIndexChanged, &m_model, [this](int i) {
        if (i >= 0 && i < int(EnumTraits<OutputSignal>::cases.size()))
            m_model.setSignal(EnumTraits<OutputSignal>::cases[size_t(i)].value);
    });
    signalLine->addWidget(m_signal);
    m_rate = Kit::picker(texts<OutputFrameRate>(), 10, signalRow);
    m_rate->setObjectName(u"ratePicker"_s);
    m_rate->setFixedWidth(80);
    m_rate->setToolTip(m_signal->toolTip());
    connect(m_rate, &QComboBox::currentIndexChanged, &m_model, [this](int i) {
        if (i >= 0 && i < int(EnumTraits<OutputFrameRate>::cases.size()))
            m_model.setFrameRate(EnumTraits<OutputFrameRate>::cases[size_t(i)].value);
    });
    signalLine->addWidget(m_rate);
    signalLine->addWidget(
        Kit::label(u"fps"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, signalRow));
    signalLine->addStretch(1);
    body->addWidget(signalRow);
}

void ORYNOutputMonitorPanel::buildOverlaySection(QVBoxLayout* body, QWidget* content)
{
    body->addWidget(sectionLabel(u"OVERLAYS"_s, content));
    auto* overlays = new QWidget(content);
    QVBoxLayout* overlayColumn = Kit::column(overlays, QMargins(12, 0, 12, 8), 4);
    // Overlays this output draws work; the others are not offered yet and say why.
    const struct {
        QString title;
        const char* name;
        std::function<bool()> get;
        std::function<void(bool)> set;
        // Empty means the switch works. Any text disables the switch, greys its title and becomes
        // the row's tooltip.
        QString unavailable;
    } rows[] = {
        {u"Show Timecode"_s,
         "timecodeSwitch",
         [this] { return m_model.showTimecode(); },
         [this](bool on) { m_model.setShowTimecode(on); },
         {}},
        {u"Show Safe Area Guides"_s,
         "safeAreaSwitch",
         [this] { return m_model.showSafeArea(); },
         [this](bool on) { m_model.setShowSafeArea(on); },
         {}},
        {u"Show Video Scopes"_s,
         "scopesSwitch",
         [this] { return m_model.showScopes(); },
         [this](bool on) { m_model.setShowScopes(on); },
         {}},
        {u"HDR Mode"_s, "hdrSwitch", [] { return false; }, [](bool) {}, u"Desktop screens get SDR pictures."_s},
        {u"Send to All Displays"_s,
         "allDisplaysSwitch",
         [this] { return m_model.sendToAllDisplays(); },
         [this](bool on) { m_model.setSendToAllDisplays(on); },
         {}},
        {u"Flip Horizontal"_s,
         "flipSwitch",
         [this] { return m_model.flipHorizontal(); },
         [this](bool on) { m_model.setFlipHorizontal(on); },
         {}},
    };
    for (const auto& r : rows) {
        auto* row = new QWidget(overlays);
        QHBoxLayout* line = Kit::row(row, {}, 8);
        QLabel* title = Kit::label(r.title, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
        line->addWidget(title);
        line->addStretch(1);
        // The setter is copied into the lambda because rows is a local table that is gone when
        // this method returns, while the switch lives on.
        auto* toggle = new PanelSwitch({r.get, [set = r.set](const bool& on) { set(on); }}, row);
        toggle->setObjectName(QString::fromLatin1(r.name));
        line->addWidget(toggle);
        if (!r.unavailable.isEmpty()) {
            toggle->setEnabled(false);
            row->setToolTip(r.unavailable);
            Kit::setTextColour(title, ZODColor::textSecondary());
        }
        // Kept so that syncNow() can refresh the overlay switches in one loop; the header's output
        // switch is held separately.
        m_switches.append(toggle);
        overlayColumn->addWidget(row);
    }
    body->addWidget(overlays);
}

void ORYNOutputMonitorPanel::buildAdjustments(QVBoxLayout* body, QWidget* content)
{
    body->addWidget(sectionLabel(u"ADJUSTMENTS"_s, content));
    auto* adjustments = new QWidget(content);
    QVBoxLayout* adjustColumn = Kit::column(adjustments, QMargins(12, 0, 12, 12), 8);
    // Makes one row of title, slider from 0 to max and value label. The slider and the label go
    // back through the out pointers, so the caller can name and connect them.
    const auto sliderRow = [&](const QString& title, int max, QSlider** slider, QLabel** value) {
        // The layout has no widget of its own: its widgets are children of adjustments, and
        // addLayout() below gives it its place and owner.
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        QLabel* label = Kit::label(title, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, adjustments);
        label->setFixedWidth(80);
        label->setAlignment(Qt::AlignCenter);
        line->addWidget(label);
        *slider = new QSlider(Qt::Horizontal, adjustments);
        (*slider)->setRange(0, max);
        (*slider)->setStyleSheet(Kit::accentSliderStyleSheet());
        line->addWidget(*slider, 1);
        *value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, adjustments);
        (*value)->setFixedWidth(44);
        (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label's fixed width keeps the slider from changing length as the text grows from "0
        // ms" to "500 ms".
        line->addWidget(*value);
        adjustColumn->addLayout(line);
    };
    QSlider* delay = nullptr;
    QLabel* delayValue = nullptr;
    sliderRow(u"Audio Delay"_s, 500, &delay, &delayValue);
    m_delay = delay;
    m_delayValue = delayValue;
    m_delay->setObjectName(u"delaySlider"_s);
    m_delayValue->setObjectName(u"delayValue"_s);
    m_delay->setToolTip(u"The sound plays this much later than the picture while the output is on."_s);
    // The value label is not written here; it follows when the model's change reaches syncNow().
    connect(m_delay, &QSlider::valueChanged, &m_model, [this](int v) { m_model.setDelayMs(v); });
    // 100 is the neutral middle of the range. The window divides the value by 100, so 0 gives a
    // black picture and 200 twice the light.
    sliderRow(u"Brightness"_s, 200, &m_brightness, &m_brightnessValue);
    m_brightness->setObjectName(u"brightnessSlider"_s);
    m_brightnessValue->setObjectName(u"brightnessValue"_s);
    connect(m_brightness, &QSlider::valueChanged, &m_model, [this](int v) { m_model.setBrightness(v); });
    body->addWidget(adjustments);
}

void ORYNOutputMonitorPanel::buildStatusBar(QVBoxLayout* column)
{
    QHBoxLayout* footer = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &footer));
    // Reads the model while painting and keeps no state, so it changes colour only when something
    // repaints it, as syncNow() does with update().
    m_dot = new PaintedView(
        [this](QPainter& p, const QRectF& r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(m_model.isEnabled() ? ZODColor::green() : ZODColor::textSecondary());
            p.drawEllipse(r);
        },
        this);
    m_dot->setFixedSize(6, 6);
    footer->addWidget(m_dot);
    m_status = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(u"statusText"_s);
    // Plain text shows characters such as < as they are instead of reading them as rich text.
    m_status->setTextFormat(Qt::PlainText);
    footer->addWidget(m_status, 1);
}

// Copies the model's whole state, whichever part of it changed, so a new control only needs its
// line here to stay current.
void ORYNOutputMonitorPanel::syncNow()
{
    m_output->sync();
    for (PanelSwitch* s : std::as_const(m_switches))
        s->sync();
    {
        // The blockers last until the closing brace. Without them the handlers would write the
        // values back to the model, cut to whole numbers by the int casts below.
        const QSignalBlocker blockDevice(m_device);
        // clear() drops the selection too, so the device is selected again by name once the items
        // are in.
        m_device->clear();
        m_device->addItems(m_model.devices());
        m_device->setCurrentText(m_model.device());
        const QSignalBlocker blockSignal(m_signal);
        // Uses the enum's numeric value as the row, which holds only while cases lists the values
        // in order from 0. The same goes for the frame rate.
        m_signal->setCurrentIndex(int(m_model.signal()));
        const QSignalBlocker blockRate(m_rate);
        m_rate->setCurrentIndex(int(m_model.frameRate()));
        const QSignalBlocker blockBrightness(m_brightness);
        m_brightness->setValue(int(m_model.brightness()));
        const QSignalBlocker blockDelay(m_delay);
        m_delay->setValue(int(m_model.delayMs()));
    }
    // Both texts come from the model, not from the sliders. A delay of 600 would read "600 ms"
    // while its slider stops at 500.
    m_delayValue->setText(QString::number(qint64(m_model.delayMs())) + u" ms"_s);
    m_brightnessValue->setText(QString::number(qint64(m_model.brightness())) + u'%');
    m_status->setText(m_model.statusText());
    m_dot->update();
}

} // namespace oryn
