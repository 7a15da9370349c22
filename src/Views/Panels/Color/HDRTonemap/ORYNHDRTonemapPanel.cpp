/*
 * Lays out the tone-mapping controls and keeps them in step with a shared HDRTonemapModel. A
 * control writes its value into the model and calls touch(); the model's changed signal then
 * reaches sync() through the coalescer, and sync() reruns the refresh callbacks the builders
 * collected in m_refresh. No setting is kept in the panel itself, so changes made elsewhere to the
 * same model show here too. The model is held by reference and must outlive the panel.
 */
#include "Views/Panels/Color/HDRTonemap/ORYNHDRTonemapPanel.h"

#include "Core/Store/Color/HDRTonemapModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Color/ColorSettingsRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
namespace Rows = ColorSettingsRows;
using namespace Qt::Literals::StringLiterals;

namespace {

// A binding to one of the model's fields that marks the model changed.
template <class T>
Binding<T> touching(HDRTonemapModel& model, T HDRTonemapModel::*field)
{
    // The getter reads the field on each call instead of caching it, and the template fits both
    // double and bool fields, so sliders and toggles share it. The model is captured by reference.
    return Binding<T>{[&model, field] { return model.*field; },
                      [&model, field](const T& v) {
                          // The field is written before touch(), so whoever reacts to the change
                          // reads the new value.
                          model.*field = v;
                          model.touch();
                      }};
}

} // namespace

// The coalescer is created before any widget exists, but its callback uses m_peak, m_status and
// m_preview. It therefore starts observing the model once the header, body and footer are built.
ORYNHDRTonemapPanel::ORYNHDRTonemapPanel(HDRTonemapModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 440));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    // The sections go into one scrolled body, while the header and footer are added to the outer
    // column and stay in view when the body scrolls.
    auto* body = new QWidget(this);
    QVBoxLayout* b = Kit::column(body, QMargins(0, 0, 0, 12), 4);
    buildSourceSection(body, b);
    b->addWidget(Kit::divider(body));
    b->addWidget(Rows::caption(u"TARGET (SDR)"_s, body));
    addSlider(body, b, u"Target Nits"_s, &HDRTonemapModel::targetNits, 80, 400, u" nits"_s);
    b->addWidget(Kit::divider(body));
    buildMethodSection(body, b);
    b->addWidget(Kit::divider(body));
    b->addWidget(Rows::caption(u"ADJUSTMENTS"_s, body));
    addSlider(body, b, u"Highlight Roll-off"_s, &HDRTonemapModel::highlightRolloff, 0, 100, u"%"_s);
    addSlider(body, b, u"Shadow Detail"_s, &HDRTonemapModel::shadowDetail, 0, 100, u"%"_s);
    addSlider(body, b, u"Saturation Preserve"_s, &HDRTonemapModel::saturationPreserve, 0, 100, u"%"_s);
    b->addWidget(Kit::divider(body));
    b->addWidget(Rows::caption(u"OPTIONS"_s, body));
    addToggle(body, b, u"Gamut Compression"_s, &HDRTonemapModel::gamutCompress);
    addToggle(body, b, u"Preserve HDR Metadata"_s, &HDRTonemapModel::preserveHDRMetadata);
    addToggle(body, b, u"Apply to All HDR Clips"_s, &HDRTonemapModel::applyToAll);
    // Takes up spare height below the last toggle, so the rows stay together at the top.
    b->addStretch(1);
    column->addWidget(Kit::scrollArea(body, this), 1);

    column->addWidget(Kit::divider(this));
    buildFooter(column);
    m_sync->observe(&m_model, &HDRTonemapModel::changed);
    // The first fill: the peak and status labels are built empty and get their text here.
    sync();
}

void ORYNHDRTonemapPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header hands back its row through the pointer, which is how the badge lands beside the
    // title.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, u"sun.max.fill"_s, ZODColor::orange(), u"HDR Tonemap"_s, &headerRow));
    QLabel* badge = Kit::label(u"HDR\u2192SDR"_s, 8, ORYNFontWeight::semibold, ZODColor::orange(), false, this);
    Kit::styleLabelBadge(badge, ZODColor::withOpacity(ZODColor::orange(), 0.12), 4, 2, 4, ZODColor::orange());
    headerRow->addWidget(badge);
}

// The source format, and the peak brightness it is mastered to.
void ORYNHDRTonemapPanel::buildSourceSection(QWidget* body, QVBoxLayout* b)
{
    b->addWidget(Rows::caption(u"SOURCE FORMAT"_s, body));
    QStringList formats;
    // The menu's names follow the order of kAllHDRTonemapFormats, because the chosen position is
    // used as an index into that array.
    for (HDRTonemapFormat f : kAllHDRTonemapFormats)
        formats << hdrTonemapFormatName(f);
    Rows::Refresh formatRefresh;
    // The getter casts the enum to a position and the setter looks the position up in the array.
    // Both directions agree only while the enumerators are numbered from 0 in array order: picking
    // the third name passes 2, stores element 2, and must read back as 2.
    b->addWidget(Rows::menu(u"Format"_s, formats,
                            Binding<int>{[this] { return int(m_model.sourceFormat); },
                                         [this](const int& i) {
                                             m_model.sourceFormat = kAllHDRTonemapFormats[size_t(i)];
                                             m_model.touch();
                                         }},
                            body, formatRefresh));
    m_refresh.push_back(formatRefresh);
    auto* peakRow = new QWidget(body);
    QHBoxLayout* peak = Kit::row(peakRow, QMargins(12, 0, 12, 0), 8);
    peak->addWidget(
        Kit::label(u"Peak brightness"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, peakRow));
    peak->addStretch(1);
    // Derived from the source format and not editable, so it is a label that sync() rewrites and
    // not a row with a binding.
    m_peak = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, peakRow);
    peak->addWidget(m_peak);
    b->addWidget(peakRow);
}

void ORYNHDRTonemapPanel::buildMethodSection(QWidget* body, QVBoxLayout* b)
{
    b->addWidget(Rows::caption(u"TONE MAPPING METHOD"_s, body));
    QStringList methods;
    for (ToneMapMethod m : kAllToneMapMethods)
        methods << toneMapMethodName(m);
    Rows::Refresh methodRefresh;
    // Follows the same rule as the format menu: the value of a ToneMapMethod must equal its
    // position in kAllToneMapMethods.
    b->addWidget(Rows::menu(u"Method"_s, methods,
                            Binding<int>{[this] { return int(m_model.method); },
                                         [this](const int& i) {
                                             m_model.method = kAllToneMapMethods[size_t(i)];
                                             m_model.touch();
                                         }},
                            body, methodRefresh));
    m_refresh.push_back(methodRefresh);
}

void ORYNHDRTonemapPanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* footer = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &footer));
    m_status = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::green(), false, this);
    // The status takes the width the buttons leave, and a long message wraps instead of pushing
    // them aside.
    m_status->setWordWrap(true);
    footer->addWidget(m_status, 1);
    m_preview = Kit::secondaryButton(u"Preview"_s, this);
    m_apply = Kit::prominentButton(u"Apply"_s, this);
    footer->addWidget(m_preview);
    footer->addWidget(m_apply);
    // The buttons only call the model. They set no text themselves; the footer shows the model's
    // status at the next sync().
    connect(m_preview, &QPushButton::clicked, this, [this] { m_model.preview(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { m_model.apply(); });
}

// Adds a slider bound to one double field and keeps its refresh callback, without which the row
// would not follow later model changes. The range is given in the field's own unit, and the suffix
// brings its own space where one is wanted (" nits", but "%").
void ORYNHDRTonemapPanel::addSlider(QWidget* body, QVBoxLayout* b, const QString& label, double HDRTonemapModel::*field,
                                    double low, double high, const QString& suffix)
{
    Rows::Refresh refresh;
    // The readout drops the fraction without rounding: 203.9 shows as "203 nits". The field itself
    // keeps the full value.
    b->addWidget(Rows::slider(
        label, touching(m_model, field), low, high,
        [suffix](double v) -> QString { return QString::number(qint64(std::trunc(v))) + suffix; }, 110,
        ZODColor::orange(), body, refresh));
    m_refresh.push_back(refresh);
}

void ORYNHDRTonemapPanel::addToggle(QWidget* body, QVBoxLayout* b, const QString& label, bool HDRTonemapModel::*field)
{
    Rows::Refresh refresh;
    b->addWidget(Rows::toggle(label, touching(m_model, field), body, refresh));
    m_refresh.push_back(refresh);
}

ORYNHDRTonemapPanel::~ORYNHDRTonemapPanel() = default;

// Flushes the coalescer, for a caller that needs the widgets up to date at once.
void ORYNHDRTonemapPanel::syncNow()
{
    m_sync->flush();
}

// Copies the model into the widgets and never the other way. The rows go through their refresh
// callbacks; the peak, status and Preview button have no binding and are set by hand.
void ORYNHDRTonemapPanel::sync()
{
    for (const auto& refresh : m_refresh)
        refresh();
    m_peak->setText(QString::asprintf("%.0f nits", hdrTonemapPeakNits(m_model.sourceFormat)));
    // An empty status reads as "Ready", so the footer is never blank.
    m_status->setText(m_model.status().isEmpty() ? u"Ready"_s : m_model.status());
    // Preview is disabled for as long as the model reports a preview running; Apply is left as it
    // is.
    m_preview->setEnabled(!m_model.previewing());
}

} // namespace oryn
