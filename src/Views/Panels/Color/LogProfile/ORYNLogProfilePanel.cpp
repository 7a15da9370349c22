/*
 * Lays out a form whose controls read and write a LogProfileModel directly. A setter changes the
 * field and then calls touch(); the model's changed signal is observed by a SyncCoalescer, which
 * runs sync() to copy the model back into the controls. The section builders run once, in the
 * constructor, and gather in m_refresh the functions that sync() calls for the bound rows.
 */
#include "Views/Panels/Color/LogProfile/ORYNLogProfilePanel.h"

#include "Core/Store/Color/LogProfileModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Color/ColorSettingsRows.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
namespace Rows = ColorSettingsRows;
using namespace Qt::Literals::StringLiterals;

namespace {

// A binding to one of the model's fields that marks the model changed.
template <class T>
Binding<T> touching(LogProfileModel& model, T LogProfileModel::*field)
{
    // The model is captured by reference and the member pointer by value, so the model must
    // outlive the controls that hold this binding.
    return Binding<T>{[&model, field] { return model.*field; },
                      [&model, field](const T& v) {
                          model.*field = v;
                          model.touch();
                      }};
}

} // namespace

// The coalescer gets its callback before any widget exists. That works because nothing asks it for
// a sync until the model is observed at the end of the body.
ORYNLogProfilePanel::ORYNLogProfilePanel(LogProfileModel& model, std::function<QString()> chooseLUT,
                                         std::function<QString()> whyKept, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_chooseLUT(std::move(chooseLUT))
    , m_whyKept(std::move(whyKept))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 480));
    column->addWidget(Kit::header(this, u"camera.filters"_s, ZODColor::accent(), u"Log Profile Converter"_s));
    column->addWidget(Kit::divider(this));

    auto* body = new QWidget(this);
    QVBoxLayout* b = Kit::column(body, QMargins(0, 0, 0, 12), 6);
    buildSourceSection(body, b);
    b->addWidget(Kit::divider(body));
    buildOutputSection(body, b);
    b->addWidget(Kit::divider(body));
    buildAdjustmentsSection(body, b);
    b->addWidget(Kit::divider(body));
    buildOptionsSection(body, b);
    b->addStretch(1);
    column->addWidget(Kit::scrollArea(body, this), 1);
    // Needs the name field and the Browse button, so it has to come after buildOptionsSection().
    connectLUTRow();

    column->addWidget(Kit::divider(this));
    buildFooter(column);
    // Observing starts only when the widgets are in place, since sync() uses the labels, the LUT
    // row and the Convert button without null checks. The direct call after it gives the form its
    // first values.
    m_sync->observe(&m_model, &LogProfileModel::changed);
    sync();
}

void ORYNLogProfilePanel::buildSourceSection(QWidget* body, QVBoxLayout* b)
{
    b->addWidget(Rows::caption(u"SOURCE LOG PROFILE"_s, body));
    QStringList profiles;
    for (LogProfile p : kAllLogProfiles)
        profiles << logProfileName(p);
    Rows::Refresh r;
    // The menu works in indices: reading casts the enum to int, writing looks the index up in
    // kAllLogProfiles. Both agree only while the enumerators count from 0 in the order of that
    // array, which is also the order of the names.
    b->addWidget(Rows::menu(u"Profile"_s, profiles,
                            Binding<int>{[this] { return int(m_model.sourceProfile); },
                                         [this](const int& i) {
                                             m_model.sourceProfile = kAllLogProfiles[size_t(i)];
                                             m_model.touch();
                                         }},
                            body, r));
    // The row builder fills r with the function that re-reads the binding; sync() calls the copy
    // kept here.
    m_refresh.push_back(r);
    auto* gamutRow = new QWidget(body);
    QHBoxLayout* gamut = Kit::row(gamutRow, QMargins(12, 0, 12, 0), 8);
    gamut->addWidget(
        Kit::label(u"Color Gamut"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, gamutRow));
    gamut->addStretch(1);
    // Starts empty and cannot be edited: sync() derives the text from the source profile.
    m_gamut = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, gamutRow);
    gamut->addWidget(m_gamut);
    b->addWidget(gamutRow);
}

void ORYNLogProfilePanel::buildOutputSection(QWidget* body, QVBoxLayout* b)
{
    Rows::Refresh r;
    b->addWidget(Rows::caption(u"OUTPUT COLORSPACE"_s, body));
    QStringList spaces;
    for (OutputColorspace s : kAllOutputColorspaces)
        spaces << outputColorspaceName(s);
    // Follows the same index rule as the profile menu, with kAllOutputColorspaces as the array.
    b->addWidget(Rows::menu(u"Output"_s, spaces,
                            Binding<int>{[this] { return int(m_model.outputColorspace); },
                                         [this](const int& i) {
                                             m_model.outputColorspace = kAllOutputColorspaces[size_t(i)];
                                             m_model.touch();
                                         }},
                            body, r));
    m_refresh.push_back(r);
}

void ORYNLogProfilePanel::buildAdjustmentsSection(QWidget* body, QVBoxLayout* b)
{
    Rows::Refresh r;
    b->addWidget(Rows::caption(u"ADJUSTMENTS"_s, body));
    struct SliderSpec {
        const char* label;
        double LogProfileModel::*field;
        double low, high;
        const char* format;
    };
    // The fields hold the numbers as displayed, so a percentage runs from 0 to 100, not 0 to 1. An
    // exposure of 1.5 reads "+1.5 EV", highlights of 40 read "40%" and a saturation of -20 reads
    // "-20".
    for (const SliderSpec& s : {SliderSpec{"Exposure", &LogProfileModel::exposureCompensation, -3, 3, "%+.1f EV"},
                                SliderSpec{"Highlights", &LogProfileModel::highlightRecovery, 0, 100, "%.0f%%"},
                                SliderSpec{"Shadows", &LogProfileModel::shadowLift, 0, 100, "%.0f%%"},
                                SliderSpec{"Saturation", &LogProfileModel::saturationBoost, -50, 50, "%+.0f"}}) {
        const QByteArray format(s.format);
        b->addWidget(Rows::slider(
            QString::fromLatin1(s.label), touching(m_model, s.field), s.low, s.high,
            [format](double v) { return QString::asprintf(format.constData(), v); }, 70, ZODColor::accent(), body, r));
        // r is reused on the next turn, so its function is copied away first.
        m_refresh.push_back(r);
    }
}

// The options, and the LUT that overrides the conversion.
void ORYNLogProfilePanel::buildOptionsSection(QWidget* body, QVBoxLayout* b)
{
    Rows::Refresh r;
    b->addWidget(Rows::caption(u"OPTIONS"_s, body));
    b->addWidget(Rows::toggle(u"Apply to all clips with matching profile"_s,
                              touching(m_model, &LogProfileModel::applyToAll), body, r));
    m_refresh.push_back(r);
    b->addWidget(
        Rows::toggle(u"Use custom LUT override"_s, touching(m_model, &LogProfileModel::useCustomLUT), body, r));
    m_refresh.push_back(r);
    // Visible only while the override is on; sync() hides the row but leaves the stored name
    // alone.
    m_lutRow = new QWidget(body);
    QHBoxLayout* lut = Kit::row(m_lutRow, QMargins(12, 0, 12, 0), 6);
    m_lutName = new QLineEdit(m_lutRow);
    m_lutName->setPlaceholderText(u"LUT name…"_s);
    lut->addWidget(m_lutName, 1);
    m_browse = Kit::secondaryButton(u"Browse"_s, m_lutRow);
    lut->addWidget(m_browse);
    b->addWidget(m_lutRow);
}

// A typed name or a chosen file names the override LUT.
void ORYNLogProfilePanel::connectLUTRow()
{
    // textEdited fires for the user's typing but not for setText(), so the text that sync() writes
    // does not come back as an edit.
    connect(m_lutName, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_model.customLUTName = t;
        m_model.touch();
    });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        // A missing chooser and a cancelled dialog both give an empty path, which leaves the
        // present name as it was.
        const QString path = m_chooseLUT ? m_chooseLUT() : QString();
        if (path.isEmpty())
            return;
        // The folder is dropped: "/luts/Film.cube" is stored as "Film.cube".
        m_model.customLUTName = QFileInfo(path).fileName();
        m_model.touch();
    });
}

void ORYNLogProfilePanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* footer = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &footer));
    m_status = Kit::footerStatus(9, ZODColor::green(), this);
    footer->addWidget(m_status, 1);
    m_reset = Kit::secondaryButton(u"Reset"_s, this);
    m_convert = Kit::prominentButton(u"Convert"_s, this);
    footer->addWidget(m_reset);
    footer->addWidget(m_convert);
    // Reset and Convert act on the model alone; the footer text and the button state are read back
    // from it in sync().
    connect(m_reset, &QPushButton::clicked, this, [this] { m_model.reset(); });
    // The reason is asked for at the press, so it can reflect the state at that moment. Without
    // the function an empty text is passed.
    connect(m_convert, &QPushButton::clicked, this, [this] { m_model.convert(m_whyKept ? m_whyKept() : QString()); });
}

ORYNLogProfilePanel::~ORYNLogProfilePanel() = default;

void ORYNLogProfilePanel::syncNow()
{
    m_sync->flush();
}

void ORYNLogProfilePanel::sync()
{
    for (const auto& refresh : m_refresh)
        refresh();
    m_gamut->setText(logProfileGamut(m_model.sourceProfile));
    m_lutRow->setVisible(m_model.useCustomLUT);
    // setText() moves the cursor to the end and clears the undo history, so it is called only on a
    // real difference. While the user types, the model already holds the same text and the cursor
    // stays put.
    if (m_lutName->text() != m_model.customLUTName)
        m_lutName->setText(m_model.customLUTName);
    m_status->setText(m_model.status().isEmpty() ? u"Ready"_s : m_model.status());
    // Keeps a second conversion from being started here while one is running.
    m_convert->setEnabled(!m_model.converting());
}

} // namespace oryn
