/*
 * Edits one HDRSettings record held in an HDRStore. Each control changes a copy of the record
 * through write(), which stores it and, if it differs, passes it to the commit callback. The
 * store's change then goes through the coalescer to sync(), which puts the values back into the
 * controls and decides which sections show. Changes from outside enter through showSettings(),
 * which commits nothing. The builders run once, in the constructor, and fill the members that
 * sync() relies on.
 */
#include "Views/Panels/Color/HDR/ORYNHDRPanel.h"

#include "Core/Store/Color/HDRStore.h"
#include "Core/Store/EditGestures.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Color/ColorSettingsRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
namespace Rows = ColorSettingsRows;
using namespace Qt::Literals::StringLiterals;
using Method = HDRSettings::ToneMappingMethod;

namespace {

QLabel* sectionTitle(const QString& text, const QColor& colour, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, colour, false, parent);
}

// A rounded box on `fill` holding a column.
QWidget* roundedBox(const QColor& fill, QWidget* parent, QVBoxLayout** column, const QString& name)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground, true);
    Kit::styleOwnLook(box, {.normal = {.fill = fill, .radius = 8}});
    *column = Kit::column(box, QMargins(8, 8, 8, 8), 4);
    return box;
}

// A slider row of a section, inset to the section's edges; `refreshes` keeps
// the row in step with the settings.
void addSliderRow(QWidget* owner, QVBoxLayout* into, const QString& label, Binding<double> binding, double low,
                  double high, std::function<QString(double)> text, std::vector<Rows::Refresh>& refreshes)
{
    Rows::Refresh refresh;
    QWidget* row =
        Rows::slider(label, std::move(binding), low, high, std::move(text), 90, ZODColor::yellow(), owner, refresh);
    // The panel's body already insets its sections by 12 pixels, so the row's own margins would
    // push the slider out of line with the titles.
    row->layout()->setContentsMargins(0, 0, 0, 0);
    into->addWidget(row);
    // Added only after slider() has filled it in; sync() later calls each entry so that the row
    // shows the stored value.
    refreshes.push_back(refresh);
}

} // namespace

// The store is a child of the panel and goes with it, so the controls can read it through `this`
// for as long as they live.
ORYNHDRPanel::ORYNHDRPanel(const HDRSettings& settings, Commit onCommit, QWidget* parent)
    : QWidget(parent)
    , m_store(new HDRStore(settings, this))
    , m_onCommit(std::move(onCommit))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 400));
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(this));

    auto* body = new QWidget(this);
    QVBoxLayout* b = Kit::column(body, QMargins(12, 12, 12, 12), 16);

    // The order of these calls is the order on screen. The SDR note and the HDR sections follow
    // each other here, but sync() shows only one or the other.
    b->addWidget(buildFormatSection(body));
    b->addWidget(buildSdrInfo(body));
    buildMetadataSection(body, b);
    buildToneMapSection(body, b);
    buildMonitorSection(body, b);
    b->addWidget(buildWarnings(body));
    b->addStretch(1);
    column->addWidget(Kit::scrollArea(body, this), 1);

    m_sync->observe(m_store, &HDRStore::changed);
    // The builders leave the labels empty and the controls unset, and the settings given to the
    // constructor are not announced as a change, so the first fill is done by hand.
    sync();
}

QWidget* ORYNHDRPanel::buildHeader()
{
    QHBoxLayout* headerRow = nullptr;
    QWidget* header = Kit::header(this, u"sun.max.fill"_s, ZODColor::textSecondary(), u"HDR"_s, &headerRow);
    // The symbol is made inside Kit::header(), so it has to be looked up among the children. As
    // sync() recolours it without a test, the header must contain one.
    m_sun = header->findChild<SymbolView*>();
    m_headerFormat = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, header);
    headerRow->addWidget(m_headerFormat);
    return header;
}

// Output format, with the card of what it encodes.
QWidget* ORYNHDRPanel::buildFormatSection(QWidget* body)
{
    auto* formatSection = new QWidget(body);
    QVBoxLayout* f = Kit::column(formatSection, {}, 8);
    f->addWidget(sectionTitle(u"Output Format"_s, ZODColor::textPrimary(), formatSection));
    QStringList formats;
    for (HDRFormat format : kAllHDRFormats)
        formats << hdrFormatName(format);
    m_format = Kit::picker(formats, 10, formatSection);
    m_format->setObjectName(u"format"_s);
    // Only a choice by the user emits activated, not a setCurrentIndex() from sync(). The row
    // number serves directly as the array index because the picker was filled from kAllHDRFormats
    // in order; sorting or filtering the entries would break that.
    connect(m_format, &QComboBox::activated, this,
            [this](int i) { write([i](HDRSettings& s) { s.format = kAllHDRFormats[size_t(i)]; }); });
    f->addWidget(m_format);
    f->addWidget(buildFormatCard(formatSection));
    return formatSection;
}

// The colour space and transfer function the format encodes.
QWidget* ORYNHDRPanel::buildFormatCard(QWidget* formatSection)
{
    QVBoxLayout* cardColumn = nullptr;
    m_card = roundedBox(ZODColor::bgPanel(), formatSection, &cardColumn, u"formatCard"_s);
    auto* cardRow = new QHBoxLayout;
    cardRow->setSpacing(12);
    cardColumn->addLayout(cardRow);
    // Adds a value above its caption and hands the value's label out through the pointer, so that
    // sync() can fill in the text later.
    const auto pair = [&](const QString& caption, QLabel** value) {
        auto* holder = new QWidget(m_card);
        QVBoxLayout* p = Kit::column(holder, {}, 4);
        *value = Kit::label({}, 9, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, holder);
        (*value)->setAlignment(Qt::AlignHCenter);
        p->addWidget(*value);
        QLabel* under = Kit::label(caption, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, holder);
        under->setAlignment(Qt::AlignHCenter);
        p->addWidget(under);
        cardRow->addWidget(holder);
    };
    pair(u"Color Space"_s, &m_cardSpace);
    QWidget* rule = Kit::divider(ZODColor::border(), m_card, Qt::Vertical);
    rule->setFixedHeight(24);
    cardRow->addWidget(rule);
    pair(u"Transfer Fn"_s, &m_cardTransfer);
    cardRow->addStretch(1);
    return m_card;
}

// What SDR means here, in place of everything else.
QWidget* ORYNHDRPanel::buildSdrInfo(QWidget* body)
{
    m_sdrInfo = new QWidget(body);
    QVBoxLayout* info = Kit::column(m_sdrInfo, QMargins(0, 20, 0, 20), 8);
    info->addWidget(new SymbolView(u"tv"_s, 28, ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), m_sdrInfo), 0,
                    Qt::AlignHCenter);
    QLabel* note = Kit::label(u"Project is SDR (Rec.709).\nSelect an HDR format above to enable\n"
                              u"HDR10, HLG, or Dolby Vision output."_s,
                              10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_sdrInfo);
    note->setAlignment(Qt::AlignHCenter);
    info->addWidget(note);
    return m_sdrInfo;
}

void ORYNHDRPanel::buildMetadataSection(QWidget* body, QVBoxLayout* b)
{
    auto [metadata, m] = addSection(body, b, u"HDR Metadata"_s, 12);
    addNitsSlider(metadata, m, u"MaxCLL"_s, &HDRSettings::maxCLL, 100, 10000, u" nits"_s);
    addNitsSlider(metadata, m, u"MaxFALL"_s, &HDRSettings::maxFALL, 50, 4000, u" nits"_s);
    addNitsSlider(metadata, m, u"Mastering Peak"_s, &HDRSettings::masteringPeakLuminance, 400, 10000, u" nits"_s);
    m->addWidget(buildMinimumLuminanceRow(metadata));
}

QWidget* ORYNHDRPanel::buildMinimumLuminanceRow(QWidget* metadata)
{
    auto* minRow = new QWidget(metadata);
    QHBoxLayout* mr = Kit::row(minRow, {}, 8);
    QLabel* minCaption =
        Kit::label(u"Min Lum."_s, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, minRow);
    minCaption->setFixedWidth(70);
    minCaption->setAlignment(Qt::AlignCenter);
    mr->addWidget(minCaption);
    m_minLum = new QLineEdit(minRow);
    m_minLum->setObjectName(u"minimumLuminance"_s);
    m_minLum->setFixedWidth(60);
    m_minLum->setStyleSheet(Kit::controlStyleSheet(10));
    // A number in the user's locale, taken on Return or when the field is left.
    connect(m_minLum, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        // Reads the decimal sign of the user's locale. It can also accept "inf" and "nan", which
        // is why the next test asks for a finite number as well as one that is not negative.
        const double v = QLocale().toDouble(m_minLum->text().trimmed(), &ok);
        if (ok && std::isfinite(v) && v >= 0)
            write([v](HDRSettings& s) { s.masteringMinLuminance = v; });
        // Requested even when nothing was written, so that sync() can put the stored value back in
        // place of refused text once the field no longer has the focus.
        m_sync->request();
    });
    mr->addWidget(m_minLum);
    mr->addWidget(Kit::label(u"nits"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, minRow));
    mr->addStretch(1);
    return minRow;
}

void ORYNHDRPanel::buildToneMapSection(QWidget* body, QVBoxLayout* b)
{
    auto [toneMapping, t] = addSection(body, b, u"SDR Fallback Tone Map"_s, 8);
    QStringList methods;
    for (Method method : HDRSettings::kAllMethods)
        methods << HDRSettings::methodName(method);
    m_method = Kit::picker(methods, 10, toneMapping);
    m_method->setObjectName(u"toneMappingMethod"_s);
    // As with the formats, the row number is the index into the array that filled the picker.
    connect(m_method, &QComboBox::activated, this, [this](int i) {
        write([i](HDRSettings& s) { s.toneMappingMethod = HDRSettings::kAllMethods[size_t(i)]; });
    });
    t->addWidget(m_method);
    addNumberSlider(toneMapping, t, u"SDR Gamma"_s, &HDRSettings::sdrFallbackGamma, 1.8, 2.6);
    addNumberSlider(toneMapping, t, u"SDR Saturation"_s, &HDRSettings::sdrFallbackSaturation, 0.5, 1.5);
}

void ORYNHDRPanel::buildMonitorSection(QWidget* body, QVBoxLayout* b)
{
    auto [monitor, mo] = addSection(body, b, u"Monitor Calibration"_s, 8);
    addNitsSlider(monitor, mo, u"HDR Monitor Peak"_s, &HDRSettings::hdrMonitorCal, 400, 2000, u" nits"_s);
    m_clipping = new QCheckBox(u"Highlight HDR clipping in viewer"_s, monitor);
    m_clipping->setFont(ORYNType::systemFont(10));
    Kit::styleCheckBoxText(m_clipping, ZODColor::textPrimary());
    // Unlike activated, toggled is also emitted when code changes the box, so sync() blocks its
    // signals around setChecked().
    connect(m_clipping, &QCheckBox::toggled, this,
            [this](bool on) { write([on](HDRSettings& s) { s.showHDRClipping = on; }); });
    mo->addWidget(m_clipping);
}

QWidget* ORYNHDRPanel::buildWarnings(QWidget* body)
{
    QVBoxLayout* w = nullptr;
    m_warnings = roundedBox(ZODColor::withOpacity(ZODColor::orange(), 0.08), body, &w, u"warnings"_s);
    w->addWidget(sectionTitle(u"Warnings"_s, ZODColor::orange(), m_warnings));
    m_warningRows = new QWidget(m_warnings);
    // The rows widget needs its layout from the start, because sync() fetches it through layout()
    // and fills it without a test.
    Kit::column(m_warningRows, {}, 4);
    w->addWidget(m_warningRows);
    return m_warnings;
}

// A section shown only for an HDR format.
std::pair<QWidget*, QVBoxLayout*> ORYNHDRPanel::addSection(QWidget* body, QVBoxLayout* b, const QString& title,
                                                           int spacing)
{
    auto* s = new QWidget(body);
    QVBoxLayout* c = Kit::column(s, {}, spacing);
    c->addWidget(sectionTitle(title, ZODColor::textPrimary(), s));
    b->addWidget(s);
    // This list is how sync() hides the section for SDR; one built without addSection() would stay
    // visible there.
    m_hdrSections.push_back(s);
    // Callers need both: the widget as the parent of their controls and the column to place them
    // in.
    return std::pair{s, c};
}

// The sliders of integer fields truncate what they write; a drag is one step.
void ORYNHDRPanel::addNitsSlider(QWidget* owner, QVBoxLayout* into, const QString& label, qint64 HDRSettings::*field,
                                 double low, double high, const QString& unit)
{
    // The binding keeps a pointer to the member, not to a value, so each read takes the field from
    // the record the store holds at that moment. The unit is appended to the rounded number: 1000
    // shows as "1000 nits".
    addSliderRow(
        owner, into, label,
        Binding<double>{[this, field] { return double(m_store->settings().*field); },
                        [this, field](const double& v) {
                            write([field, v](HDRSettings& s) { s.*field = HDRStore::wholeNits(v); });
                        }},
        low, high, [unit](double v) -> QString { return QString::asprintf("%.0f", v) + unit; }, m_refresh);
}

void ORYNHDRPanel::addNumberSlider(QWidget* owner, QVBoxLayout* into, const QString& label, double HDRSettings::*field,
                                   double low, double high)
{
    // Works like addNitsSlider(), but the field is a double and takes the slider's value as it is,
    // without wholeNits().
    addSliderRow(
        owner, into, label,
        Binding<double>{[this, field] { return m_store->settings().*field; },
                        [this, field](const double& v) { write([field, v](HDRSettings& s) { s.*field = v; }); }},
        low, high, [](double v) -> QString { return QString::asprintf("%.0f", v); }, m_refresh);
}

ORYNHDRPanel::~ORYNHDRPanel() = default;

void ORYNHDRPanel::showSettings(const HDRSettings& settings)
{
    // The record passed in is dropped, not queued; a caller that still wants it shown must pass it
    // again after the drag.
    if (EditGestures::shared().isActive())
        return; // the drag's own values stay until it ends
    // Bypasses write(), so a record that came from the owner is not sent back to it as a commit.
    m_store->setSettings(settings);
}

void ORYNHDRPanel::syncNow()
{
    m_sync->flush();
}

void ORYNHDRPanel::write(const std::function<void(HDRSettings&)>& change)
{
    // The change is made on a copy because setSettings() has to compare the new record with the
    // stored one.
    HDRSettings next = m_store->settings();
    change(next);
    if (!m_store->setSettings(next))
        return; // the same record: nothing to commit
    // The owner gets the whole record, not just the changed field. The flag tells it whether a
    // gesture is still running: values within a drag come with true, a choice in a picker outside
    // any gesture with false.
    if (m_onCommit)
        m_onCommit(next, EditGestures::shared().isActive());
}

QStringList ORYNHDRPanel::shownWarnings() const
{
    // The list is kept up to date for SDR too, so the state of the box decides what counts as
    // shown. isHidden() looks at the box's own flag; isVisible() would also be false whenever the
    // panel itself is not on screen.
    return m_warnings->isHidden() ? QStringList() : m_shownWarnings;
}

QString ORYNHDRPanel::cardColorSpace() const
{
    return m_cardSpace->text();
}

QString ORYNHDRPanel::cardTransfer() const
{
    return m_cardTransfer->text();
}

void ORYNHDRPanel::sync()
{
    const HDRSettings& s = m_store->settings();
    const bool sdr = s.format == HDRFormat::sdr;
    m_sun->setColor(sdr ? ZODColor::textSecondary() : Kit::systemYellow());
    m_headerFormat->setText(hdrFormatName(s.format));
    {
        // The distance from the start of the array is the picker's row, so the third format gives
        // 2. The block keeps the picker silent while a stored value is put in.
        const QSignalBlocker block(m_format);
        m_format->setCurrentIndex(
            int(std::find(kAllHDRFormats.begin(), kAllHDRFormats.end(), s.format) - kAllHDRFormats.begin()));
    }
    {
        const QSignalBlocker block(m_method);
        m_method->setCurrentIndex(
            int(std::find(HDRSettings::kAllMethods.begin(), HDRSettings::kAllMethods.end(), s.toneMappingMethod)
                - HDRSettings::kAllMethods.begin()));
    }
    {
        const QSignalBlocker block(m_clipping);
        m_clipping->setChecked(s.showHDRClipping);
    }
    // A sync caused by another control must not overwrite a number the user is still typing. The
    // shortest form writes only the digits needed to read the same double back, so 0.005 does not
    // turn into a long fraction.
    if (!m_minLum->hasFocus())
        m_minLum->setText(QLocale().toString(s.masteringMinLuminance, 'g', QLocale::FloatingPointShortest));
    // The sliders reread their bindings here, which also brings a value changed on its way into
    // the store, such as whole nits, back to its row.
    for (const auto& refresh : m_refresh)
        refresh();
    m_card->setVisible(!sdr);
    // The card's texts are set even while it is hidden, so cardColorSpace() and cardTransfer()
    // answer for the current format, SDR included.
    m_cardSpace->setText(hdrFormatColorSpace(s.format));
    m_cardTransfer->setText(hdrFormatTransfer(s.format));
    m_sdrInfo->setVisible(sdr);
    for (QWidget* section : m_hdrSections)
        section->setVisible(!sdr);
    const QStringList warnings = m_store->warnings();
    // Must come before the early return below: a switch between SDR and an HDR format can change
    // whether the box shows while the warnings stay the same.
    m_warnings->setVisible(!sdr && !warnings.isEmpty());
    // The rows depend on nothing but these texts, so equal lists leave them as they are, for
    // instance during a drag that changes no warning.
    if (warnings == m_shownWarnings)
        return;
    m_shownWarnings = warnings;
    QLayout* rows = m_warningRows->layout();
    Kit::clear(rows);
    for (const QString& text : warnings) {
        auto* row = new QWidget(m_warningRows);
        QHBoxLayout* r = Kit::row(row, {}, 4);
        r->addWidget(new SymbolView(u"exclamationmark.triangle.fill"_s, 9, ZODColor::orange(), row));
        QLabel* l = Kit::label(text, 9, ORYNFontWeight::regular, ZODColor::orange(), false, row);
        l->setObjectName(u"warning"_s);
        // A long warning breaks into lines within the width the row has left, instead of asking
        // for a wider panel.
        l->setWordWrap(true);
        r->addWidget(l, 1);
        rows->addWidget(row);
    }
}

} // namespace oryn
