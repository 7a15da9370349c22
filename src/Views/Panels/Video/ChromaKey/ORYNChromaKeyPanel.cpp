/*
 * Builds the Chroma Key card and keeps its controls, its copy of the settings and the owner's
 * commit callback in step. Each control reads `m_settings` through a getter and writes through
 * `edit()`, which drops changes that alter nothing, stores the rest, asks for a refresh and then
 * commits the whole settings. `show()` takes settings from outside along the same refresh path but
 * without a commit, so a reload never writes back. `sync()` pulls every control and the preview
 * from `m_settings`, and needs all build steps to have run because it uses the pointers they fill.
 */
#include "Views/Panels/Video/ChromaKey/ORYNChromaKeyPanel.h"

#include "Core/Engine/Picture/KeyerNodes.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The position here is the segment index of the key colour picker, so the order must match its
// labels Green Screen, Blue Screen, Custom. A stored name outside the list gives index -1.
const QStringList kKeyColours{QStringLiteral("green"), QStringLiteral("blue"), QStringLiteral("custom")};

QString valueText(double v, const QString& unit)
{
    if (!std::isfinite(v))
        v = 0;
    return unit.isEmpty() ? QString::asprintf("%.2f", v) : QString::asprintf("%.0f", v) + unit;
}

// A chroma key parameter as the render node states it: the label, range and unit of its row.
const EffectParameterSchema& keyParameter(const char* key)
{
    // Static, because callers receive a reference to a schema that has to outlive this call; the
    // node is built once, on first use.
    static const EffectNode node = KeyerNodes::chromaKey();
    static const EffectParameterSchema none;
    const EffectParameterSchema* schema = node.parameter(QString::fromLatin1(key));
    // A misspelt key stops a debug build here. With asserts compiled out, the empty schema is
    // returned instead of a null pointer being dereferenced.
    Q_ASSERT(schema);
    return schema ? *schema : none;
}

} // namespace

// The coalescer gets its callback before any control exists, so nothing may run `sync()` until the
// build steps below are through. The constructor then calls it once directly to fill the controls
// from the initial settings.
ORYNChromaKeyPanel::ORYNChromaKeyPanel(ChromaKeySettings settings, Commit onCommit, std::function<void()> onSampleColor,
                                       QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_onCommit(std::move(onCommit))
    , m_onSample(std::move(onSampleColor))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("chromaKeyPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(320, 520));
    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::header(this, QStringLiteral("person.crop.rectangle.badge.plus"), ZODColor::textSecondary(),
                                  QStringLiteral("Chroma Key"), &head);
    // May find nothing; `sync()` checks for null before it tints the symbol.
    m_symbol = header->findChild<SymbolView*>();
    m_enabled = new PanelSwitch({[this] { return m_settings.enabled; },
                                 [this](const bool& on) { edit([on](ChromaKeySettings& s) { s.enabled = on; }); }},
                                header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    head->addWidget(m_enabled);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);
    // The build order is the order of the sections from top to bottom, since each step appends to
    // the same stack.
    buildKeyColour(content, stack);
    buildTolerances(content, stack);
    buildSpill(content, stack);
    buildView(content, stack);
    m_preview = new PaintedView(
        [this](QPainter& p, const QRectF& r) {
            QPainterPath clip;
            clip.addRoundedRect(r, 8, 8);
            // The rounded clip applies to the picture only. Restoring the painter before the
            // border is drawn lifts the clip, so the outline is not cut at the corners.
            p.save();
            p.setClipPath(clip);
            paintPreview(p, r, m_settings);
            p.restore();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(ZODColor::border(), 0.5));
            // The inset of 0.25 is half the pen width of 0.5, which keeps the whole stroke inside
            // the widget.
            p.drawRoundedRect(r.adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
        },
        content);
    m_preview->setObjectName(QStringLiteral("keyPreview"));
    m_preview->setFixedHeight(80);
    stack->addWidget(m_preview);
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    sync();
}

// `label` only where the panel names a shared parameter its own way.
VideoLookRows::SliderRow ORYNChromaKeyPanel::addSlider(QVBoxLayout* into, QWidget* content, const char* key,
                                                       double ChromaKeySettings::*field, const QString& label,
                                                       int labelWidth, int valueWidth)
{
    const EffectParameterSchema& schema = keyParameter(key);
    const QString unit = schema.unit;
    VideoLookRows::SliderRow r = VideoLookRows::slider(
        content, label.isEmpty() ? schema.label : label, labelWidth,
        {[this, field] { return m_settings.*field; },
         [this, field](const double& v) { edit([field, v](ChromaKeySettings& s) { s.*field = v; }); }},
        schema.minimum, schema.maximum, ZODColor::green(), valueWidth, unit);
    r.row->setObjectName(QString::fromLatin1(key));
    // The text getter must be set before the row is appended, as `m_rows` keeps a copy and
    // `sync()` works on that copy.
    r.text = [this, field, unit] { return valueText(m_settings.*field, unit); };
    into->addWidget(r.row);
    m_rows.append(r);
    return r;
}

// Which colour is keyed: green, blue or a custom hue, sampled from the viewer or set.
void ORYNChromaKeyPanel::buildKeyColour(QWidget* content, QVBoxLayout* stack)
{
    QVBoxLayout* key = VideoLookRows::group(content, QStringLiteral("Key Color"), stack);
    auto* keyLine = new QHBoxLayout;
    keyLine->setSpacing(8);
    // Choosing a segment changes only `keyColor`; the stored hue stays, so going from custom to
    // green and back brings the same hue up again.
    m_keyColour = new BoundSegmentedPicker(
        {[this] { return int(kKeyColours.indexOf(m_settings.keyColor)); },
         [this](const int& i) { edit([i](ChromaKeySettings& s) { s.keyColor = kKeyColours.value(i); }); }},
        {QStringLiteral("Green Screen"), QStringLiteral("Blue Screen"), QStringLiteral("Custom\u2026")}, content);
    m_keyColour->setObjectName(QStringLiteral("keyColorPicker"));
    keyLine->addWidget(m_keyColour, 1);
    m_sample = Kit::plainButton(QStringLiteral("Sample"), 10, ZODColor::accent(), content);
    m_sample->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("eyedropper"), 10, ZODColor::accent(), 2.0)));
    // Without a sampling callback the button stays visible but disabled, and its tooltip says why.
    m_sample->setEnabled(bool(m_onSample));
    if (!m_onSample)
        m_sample->setToolTip(QStringLiteral("Sampling from the viewer is not available here."));
    connect(m_sample, &QPushButton::clicked, this, [this] {
        if (m_onSample)
            m_onSample();
    });
    keyLine->addWidget(m_sample);
    key->addLayout(keyLine);
    // Only the row widget is kept here, for showing and hiding it; its slider is refreshed through
    // `m_rows` like the others.
    m_hueRow = addSlider(key, content, "hue", &ChromaKeySettings::hue, {}, 30, 30).row;
}

// How far from the key colour is still keyed, and how the edge is treated.
void ORYNChromaKeyPanel::buildTolerances(QWidget* content, QVBoxLayout* stack)
{
    // The tolerance and edge rows need no members of their own, because `addSlider()` registers
    // each one for `sync()`.
    QVBoxLayout* tolerance = VideoLookRows::group(content, QStringLiteral("Tolerance"), stack);
    addSlider(tolerance, content, "hueTolerance", &ChromaKeySettings::hueTolerance);
    addSlider(tolerance, content, "saturationMin", &ChromaKeySettings::saturationMin);
    addSlider(tolerance, content, "lumaTolerance", &ChromaKeySettings::lumaTolerance);

    QVBoxLayout* edge = VideoLookRows::group(content, QStringLiteral("Edge"), stack);
    addSlider(edge, content, "edgeSoften", &ChromaKeySettings::edgeSoften);
    addSlider(edge, content, "edgeShrink", &ChromaKeySettings::edgeShrink);
}

void ORYNChromaKeyPanel::buildSpill(QWidget* content, QVBoxLayout* stack)
{
    auto* spillHead = new QHBoxLayout;
    spillHead->addWidget(Kit::label(QStringLiteral("Spill Suppression"), 10, ORYNFontWeight::semibold,
                                    ZODColor::textPrimary(), false, content));
    spillHead->addStretch(1);
    m_despill = new BoundToggle({[this] { return m_settings.despill; },
                                 [this](const bool& on) { edit([on](ChromaKeySettings& s) { s.despill = on; }); }},
                                QStringLiteral("Despill"), content);
    m_despill->setObjectName(QStringLiteral("despillToggle"));
    m_despill->setFont(ORYNType::systemFont(10));
    spillHead->addWidget(m_despill);
    stack->addLayout(spillHead);
    auto* spill = new QVBoxLayout;
    spill->setSpacing(8);
    stack->addLayout(spill);
    // The heading above already names the spill, so the row is labelled "Amount" instead of taking
    // the schema's label.
    addSlider(spill, content, "spillSuppression", &ChromaKeySettings::spillSuppression, QStringLiteral("Amount"));
}

// What the viewer shows: the composite, the matte, the source or the spill.
void ORYNChromaKeyPanel::buildView(QWidget* content, QVBoxLayout* stack)
{
    auto* viewLine = new QHBoxLayout;
    viewLine->setSpacing(8);
    QLabel* viewLabel =
        Kit::label(QStringLiteral("View"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, content);
    viewLabel->setFixedWidth(30);
    viewLine->addWidget(viewLabel);
    QStringList views;
    // The segments carry the raw names of the view modes in the order of the enum's case list. The
    // getter and setter below convert between index and enum value by a plain cast, so that order
    // has to follow the enum values from 0.
    for (const auto& c : EnumTraits<ChromaKeySettings::ViewMode>::cases)
        views.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    m_view = new BoundSegmentedPicker(
        {[this] { return int(m_settings.viewMode); },
         [this](const int& i) {
             // The clamp keeps the cast within four modes: an index of -1, meaning no segment,
             // becomes 0. A fifth mode needs the upper bound raised.
             edit([i](ChromaKeySettings& s) { s.viewMode = ChromaKeySettings::ViewMode(std::clamp(i, 0, 3)); });
         }},
        views, content);
    m_view->setObjectName(QStringLiteral("viewPicker"));
    viewLine->addWidget(m_view, 1);
    stack->addLayout(viewLine);
}

ORYNChromaKeyPanel::~ORYNChromaKeyPanel() = default;

void ORYNChromaKeyPanel::takeSample(const QColor& colour)
{
    // Qt gives the hue as a fraction of the circle and -1 for a colour without one, such as a
    // grey. The check below leaves the key alone in that case.
    const double hue = colour.hsvHueF();
    if (!colour.isValid() || hue < 0 || !std::isfinite(hue))
        return;
    edit([&](ChromaKeySettings& s) {
        s.keyColor = QStringLiteral("custom");
        // Turns the fraction into degrees with one decimal: 0.33338 times 3600 is 1200.168, which
        // rounds to 1200 and gives 120.0.
        s.hue = std::round(hue * 3600) / 10;
    });
}

void ORYNChromaKeyPanel::show(const ChromaKeySettings& settings)
{
    // The owner may call this on every timeline change, including the one caused by this panel's
    // own commit. Equal settings end here, so such an echo causes no further refresh.
    if (settings == m_settings)
        return;
    m_settings = settings;
    m_sync->request();
}

// Runs a requested refresh now instead of waiting for the coalescer.
void ORYNChromaKeyPanel::syncNow()
{
    m_sync->flush();
}

// The one path by which the controls and `takeSample()` change the settings. The change is made on
// a copy, so it can be compared with the current state, and a setter that repeats the present
// value commits nothing.
void ORYNChromaKeyPanel::edit(const std::function<void(ChromaKeySettings&)>& change)
{
    ChromaKeySettings next = m_settings;
    change(next);
    if (next == m_settings)
        return;
    // Stored before the commit, so that a callback which leads straight back into `show()` with
    // the same settings finds them equal and stops there.
    m_settings = next;
    m_sync->request();
    if (m_onCommit)
        m_onCommit(m_settings);
}

void ORYNChromaKeyPanel::sync()
{
    if (m_symbol)
        m_symbol->setColor(m_settings.enabled ? Kit::systemGreen() : ZODColor::textSecondary());
    m_enabled->sync();
    m_keyColour->sync();
    // The hue counts only for a custom key, so its row is hidden for green and blue.
    m_hueRow->setVisible(m_settings.keyColor == u"custom");
    for (const VideoLookRows::SliderRow& row : std::as_const(m_rows))
        row.sync();
    m_despill->sync();
    m_view->sync();
    m_preview->update();
}

// Draws a schematic, not the clip: an ellipse stands for the subject, and only the view mode and
// the spill amount affect it. It sets pen, brush and render hints without restoring them, so the
// caller saves the painter if it needs them afterwards.
void ORYNChromaKeyPanel::paintPreview(QPainter& p, const QRectF& r, const ChromaKeySettings& s)
{
    const double w = r.width(), h = r.height();
    // In a rectangle 200 wide and 80 high the figure starts at 60, 8 and measures 80 by 64,
    // centred.
    const QRectF figure(r.left() + 0.3 * w, r.top() + 0.1 * h, 0.4 * w, 0.8 * h);
    p.setPen(Qt::NoPen);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (s.viewMode) {
    case ChromaKeySettings::ViewMode::composite:
        p.fillRect(r, ZODColor::withOpacity(ZODColor::accent(), 0.3));
        p.setBrush(ZODColor::withOpacity(ZODColor::orange(), 0.6));
        p.drawEllipse(figure);
        break;
    case ChromaKeySettings::ViewMode::alphaOnly:
        // A checkerboard of 10 pixel squares, coloured by whether row plus column is even. For a
        // height of 75 the loop makes eight rows, and the intersection cuts the last one to 5
        // pixels so nothing spills past the rectangle.
        for (int row = 0; 10 * row < h; ++row)
            for (int col = 0; 10 * col < w; ++col)
                p.fillRect(QRectF(r.left() + 10 * col, r.top() + 10 * row, 10, 10).intersected(r),
                           (row + col) % 2 == 0 ? ZODColor::white() : QColor::fromRgbF(0.7f, 0.7f, 0.7f));
        p.setBrush(ZODColor::withOpacity(ZODColor::black(), 0.8));
        p.drawEllipse(figure);
        break;
    case ChromaKeySettings::ViewMode::source: p.fillRect(r, ZODColor::withOpacity(Kit::systemGreen(), 0.5)); break;
    case ChromaKeySettings::ViewMode::spillMask: {
        p.fillRect(r, ZODColor::black());
        // `std::clamp` does not turn NaN into a number, so a value that is not finite is replaced
        // by 0 first. An amount of 0.5 then gives an opacity of 0.3.
        const double amount = std::isfinite(s.spillSuppression) ? std::clamp(s.spillSuppression, 0.0, 1.0) : 0.0;
        p.setBrush(ZODColor::withOpacity(Kit::systemGreen(), 0.6 * amount));
        // Slightly larger than the figure of the other modes, half the width instead of 0.4, so
        // the spill reads as a rim around the subject.
        p.drawEllipse(QRectF(r.left() + 0.25 * w, r.top() + 0.05 * h, 0.5 * w, 0.9 * h));
        break;
    }
    }
}

} // namespace oryn
