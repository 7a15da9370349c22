/*
 * Lays out the 360° panel and ties its controls to a Video360Store that the panel creates for
 * itself. A control writes through the store's edit(); the store's changed signal then asks the
 * coalescer for a sync(), which reads all controls, readouts and the status line back from the
 * store. Slider rows are kept in the order they were added, and sync() pairs them with their
 * values by that order, so the camera section has to be built before the nadir section.
 */
#include "Views/Panels/Video/Video360/ORYN360VideoPanel.h"

#include "Core/Store/Video/Video360Store.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/PrintfText.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using Settings = Video360Settings;

QWidget* sectionHeader(const QString& title, QWidget* parent)
{
    auto* header = new QWidget(parent);
    Kit::column(header, QMargins(12, 8, 12, 4), 0)
        ->addWidget(Kit::label(title, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, header));
    return header;
}

// Lists the names of an enum's cases in declaration order. The pickers turn a segment index
// straight into the enum by a cast, so the cases must be listed in the order of their values,
// starting at 0. The length is passed along with the data, so the name need not end in a null
// character.
template <class E>
QStringList labelsOf()
{
    QStringList labels;
    for (const auto& c : EnumTraits<E>::cases)
        labels << QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size()));
    return labels;
}

} // namespace

ORYN360VideoPanel::ORYN360VideoPanel(QWidget* parent)
    : QWidget(parent)
    , m_store(new Video360Store(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("video360Panel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 460));
    column->addWidget(
        Kit::header(this, QStringLiteral("globe"), ZODColor::accent(), QStringLiteral("360° / VR Editor")));
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* body = Kit::column(content, {}, 0);
    body->addWidget(sectionHeader(QStringLiteral("VIRTUAL CAMERA"), content));
    body->addWidget(buildCameraSection(content));
    body->addWidget(Kit::divider(content));

    buildModePickers(content, body);

    body->addWidget(sectionHeader(QStringLiteral("NADIR PATCH"), content));
    body->addWidget(buildNadirSection(content));
    body->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(content, this);
    // The content follows the width of the panel, so with the horizontal bar switched off it
    // scrolls up and down.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildFooter());

    connect(m_store, &Video360Store::changed, m_sync, &SyncCoalescer::request);
    // The first fill must come after all the builders: sync() uses the pickers, the toggle, the
    // opacity row and the status label without a null check.
    sync();
}

QWidget* ORYN360VideoPanel::buildCameraSection(QWidget* content)
{
    auto* camera = new QWidget(content);
    QVBoxLayout* cameraRows = Kit::column(camera, QMargins(12, 12, 12, 12), 8);
    // These four rows take indices 0 to 3 in m_rows. The value list in sync() has to follow the
    // same order: tilt, pan, roll, field of view.
    addSliderRow(camera, cameraRows, QStringLiteral("Tilt"), &Settings::tilt, -90, 90, "%.0f°", 1);
    addSliderRow(camera, cameraRows, QStringLiteral("Pan"), &Settings::pan, -180, 180, "%.0f°", 1);
    addSliderRow(camera, cameraRows, QStringLiteral("Roll"), &Settings::roll, -45, 45, "%.0f°", 1);
    addSliderRow(camera, cameraRows, QStringLiteral("FOV"), &Settings::fov, 30, 180, "%.0f°", 1);
    return camera;
}

// Stereo mode and output format, each a segmented picker in its own section.
void ORYN360VideoPanel::buildModePickers(QWidget* content, QVBoxLayout* body)
{
    // Adds a header, a padded box with the picker and a divider to the body. The pickers are
    // created without a parent, and the box adopts them here. The lambda captures by reference, so
    // it must not be kept beyond this call.
    auto picker = [&](const QString& title, BoundSegmentedPicker* made, const QString& name) {
        body->addWidget(sectionHeader(title, content));
        auto* box = new QWidget(content);
        made->setParent(box);
        made->setObjectName(name);
        Kit::column(box, QMargins(12, 12, 12, 12), 0)->addWidget(made);
        body->addWidget(box);
        body->addWidget(Kit::divider(content));
    };
    // The binding trades in segment indices: the getter casts the enum to int, and the setter
    // casts the clicked index back. Index 1 therefore means the enum value 1, shown under the
    // second label.
    m_stereo = new BoundSegmentedPicker(
        {[this] { return int(m_store->settings().stereoMode); },
         [this](const int& i) { m_store->edit([&](Settings& s) { s.stereoMode = Settings::StereoMode(i); }); }},
        labelsOf<Settings::StereoMode>());
    picker(QStringLiteral("STEREO MODE"), m_stereo, QStringLiteral("stereoPicker"));
    m_format = new BoundSegmentedPicker(
        {[this] { return int(m_store->settings().outputFormat); },
         [this](const int& i) { m_store->edit([&](Settings& s) { s.outputFormat = Settings::OutputFormat(i); }); }},
        labelsOf<Settings::OutputFormat>());
    picker(QStringLiteral("OUTPUT FORMAT"), m_format, QStringLiteral("formatPicker"));
}

QWidget* ORYN360VideoPanel::buildNadirSection(QWidget* content)
{
    auto* nadir = new QWidget(content);
    QVBoxLayout* nadirRows = Kit::column(nadir, QMargins(12, 12, 12, 12), 8);
    m_nadir = new BoundToggle({[this] { return m_store->settings().showNadirPatch; },
                               [this](const bool& on) { m_store->edit([&](Settings& s) { s.showNadirPatch = on; }); }},
                              QStringLiteral("Apply Nadir Patch"), nadir);
    m_nadir->setObjectName(QStringLiteral("nadirToggle"));
    nadirRows->addWidget(m_nadir);
    // The fifth row, index 4 in m_rows. Opacity is stored from 0 to 1 and multiplied by 100 for
    // the readout, so 0.35 reads "35%". The row is kept in a member because sync() hides it while
    // the patch is off.
    m_opacityRow =
        addSliderRow(nadir, nadirRows, QStringLiteral("Opacity"), &Settings::nadirOpacity, 0, 1, "%.0f%%", 100);
    return nadir;
}

QWidget* ORYN360VideoPanel::buildFooter()
{
    QHBoxLayout* row = nullptr;
    QWidget* footer = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row);
    footer->setObjectName(QStringLiteral("footer"));
    m_status = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::green(), false, footer);
    m_status->setObjectName(QStringLiteral("status"));
    // A kept-settings answer gives its reason: it wraps rather than being cut off.
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);
    QPushButton* reset = Kit::secondaryButton(QStringLiteral("Reset"), footer);
    reset->setObjectName(QStringLiteral("reset"));
    connect(reset, &QPushButton::clicked, this, [this] { m_store->reset(); });
    row->addWidget(reset);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply"), footer);
    apply->setObjectName(QStringLiteral("apply"));
    connect(apply, &QPushButton::clicked, this, [this] { m_store->apply(); });
    row->addWidget(apply);
    return footer;
}

// Adds a label, a slider and a readout on one line, and returns that line so a caller can hide it.
// The member pointer selects the settings field, which lets one function serve all the double
// fields. The scale changes the readout alone; the slider and the store work with the unscaled
// value between low and high.
QWidget* ORYN360VideoPanel::addSliderRow(QWidget* owner, QVBoxLayout* into, const QString& label,
                                         double Video360Settings::*member, double low, double high, const char* format,
                                         double scale)
{
    auto* line = new QWidget(owner);
    line->setObjectName(QStringLiteral("sliderRow-") + label);
    QHBoxLayout* cells = Kit::row(line, {}, 8);
    QLabel* text = Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
    text->setFixedWidth(52);
    cells->addWidget(text);
    auto* slider =
        new BoundSlider({[this, member] { return m_store->settings().*member; },
                         [this, member](const double& v) { m_store->edit([&](Settings& s) { s.*member = v; }); }},
                        low, high, line);
    slider->setObjectName(QStringLiteral("slider-") + label);
    slider->setStyleSheet(Kit::accentSliderStyleSheet());
    cells->addWidget(slider, 1);
    QLabel* readout = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, line);
    readout->setObjectName(QStringLiteral("readout-") + label);
    // A fixed width keeps the slider from changing length as the number gains or loses digits.
    readout->setFixedWidth(44);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cells->addWidget(readout);
    into->addWidget(line);
    // The position in this list is the row's index in sync(). The format is kept as a bare
    // pointer, so it has to outlive the panel, as a string literal does.
    m_rows.append({slider, readout, format, scale});
    return line;
}

ORYN360VideoPanel::~ORYN360VideoPanel() = default;

// Brings the controls up to date before returning instead of waiting for the coalescer. The sync()
// after the flush runs whether or not a request was pending.
void ORYN360VideoPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYN360VideoPanel::sync()
{
    const Settings& s = m_store->settings();
    // One value for each slider row, in the order the rows were added. The loop runs over m_rows,
    // so a row added without a value here would read past the end of this array, and a swapped
    // pair would show the wrong numbers.
    const double values[] = {s.tilt, s.pan, s.roll, s.fov, s.nadirOpacity};
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_rows[i].slider->sync();
        // The scale is applied before formatting: an opacity of 0.5 with scale 100 gives "50%",
        // while a tilt of -30 with scale 1 gives "-30°".
        m_rows[i].readout->setText(PrintfText::format(m_rows[i].format, values[i] * m_rows[i].scale));
    }
    m_stereo->sync();
    m_format->sync();
    m_nadir->sync();
    // Hiding the row leaves the stored opacity alone, so it shows the same value when the patch is
    // switched on again.
    m_opacityRow->setVisible(s.showNadirPatch);
    m_status->setText(m_store->statusText());
}

} // namespace oryn
