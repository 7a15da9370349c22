/*
 * Builds a scrolling panel of four sections and a footer over one LensFlarePanelModel. The
 * controls read the model's values and write them through its edit(); the changed signal comes
 * back through m_sync to sync(), which refreshes the widgets and decides which of them show for
 * the chosen flare. Only the footer's button calls the model's apply(). The two fold flags belong
 * to the panel and not to the model, so their buttons call sync() themselves.
 */
#include "Views/Panels/Video/LensFlare/ORYNLensFlarePanel.h"

#include "Core/Store/Looks/LensFlarePanelModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SliderRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using Values = LensFlarePanelModel::Values;

// Indexed by the numeric value of LensFlareType in sync(), without a bounds check. The order must
// follow the enum, and a new flare type needs an entry here.
constexpr std::array<const char*, 7> kTileSymbols{
    "nosign", "sun.max.fill", "rays", "circle.hexagongrid.fill", "sparkles", "camera.fill", "slider.horizontal.3"};

// The format is passed on as it stands, so it must hold exactly one conversion for a double. For
// example, "%.0f%%" with 45 gives "45%".
QString printed(const char* format, double value)
{
    return QString::asprintf(format, value);
}

// A section: its padded column, its title row and a rule along its foot.
std::pair<QWidget*, QVBoxLayout*> addSection(QWidget* content, QVBoxLayout* sections, const QString& title,
                                             QPushButton** chevron)
{
    // The box is returned with its inner column, so that a caller can parent its widgets to it or
    // hide the whole section.
    auto* box = new QWidget(content);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        Kit::label(title.toUpper(), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, box));
    titleRow->addStretch(1);
    // A null chevron means a section that cannot be folded. Otherwise the new button goes out
    // through the pointer; the caller connects it and sync() gives it its icon.
    if (chevron) {
        *chevron = new QPushButton(box);
        (*chevron)->setFlat(true);
        Kit::styleFlatButton(*chevron);
        titleRow->addWidget(*chevron);
    }
    inner->addLayout(titleRow);
    sections->addWidget(box);
    // The rule is a child of the content and not of the box, so it stays in place when the box is
    // hidden.
    sections->addWidget(Kit::divider(content));
    return std::pair{box, inner};
}

// A slider row over one of the model's values, which the panel keeps in step.
struct SliderRows {
    LensFlarePanelModel* model;
    // A reference to the panel's own list, which is how add() can append to it although it is
    // const.
    QList<ORYNSliderRow*>& rows;

    // The closures copy the model pointer and the field instead of capturing this, because a
    // SliderRows lives only as long as the build method that made it, while the row stays.
    // Dragging K1 to 0.25 thus calls edit(), which sets distortionK1, and the getter reads the
    // same field back.
    ORYNSliderRow* add(QVBoxLayout* into, QWidget* owner, const char* label, double Values::*field, double lower,
                       double upper, const char* format) const
    {
        ORYNSliderRowOptions options;
        // Only the pointer is kept, so the format must outlive the row; the callers pass string
        // literals.
        options.format = [format](double v) { return printed(format, v); };
        auto* row = new ORYNSliderRow(
            QString::fromUtf8(label),
            {[target = model, field] { return target->values().*field; },
             [target = model, field](const double& v) { target->edit([field, v](Values& s) { s.*field = v; }); }},
            lower, upper, options, Scheduler::shared(), owner);
        into->addWidget(row);
        rows.append(row);
        return row;
    }
};

} // namespace

// whyKept is stored and asked anew at each press of Apply, so its answer fits that moment and not
// the time the panel was opened.
ORYNLensFlarePanel::ORYNLensFlarePanel(std::function<QString()> whyKept, QWidget* parent)
    : QWidget(parent)
    , m_whyKept(std::move(whyKept))
    , m_model(new LensFlarePanelModel(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("lensFlarePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(320, 440));
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(0);
    // Each call appends to the same column, so this order is the order on screen.
    buildCorrectionSection(content, sections);
    buildFlareTypeSection(content, sections);
    buildParametersSection(content, sections);
    buildOptionsSection(content, sections);
    sections->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    buildFooter(column);

    // The connection is made after all the widgets exist, because sync() uses them unchecked. The
    // call that follows sets the first icons, texts and visibilities.
    m_sync->observe(m_model, &LensFlarePanelModel::changed);
    sync();
}

QWidget* ORYNLensFlarePanel::buildHeader()
{
    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &head);
    head->addWidget(new SymbolView(QStringLiteral("rays"), 12, ZODColor::yellow(), header));
    head->addWidget(Kit::label(QStringLiteral("Lens Flare & Correction"), 12, ORYNFontWeight::semibold,
                               ZODColor::textPrimary(), false, header));
    head->addStretch(1);
    return header;
}

void ORYNLensFlarePanel::buildCorrectionSection(QWidget* content, QVBoxLayout* sections)
{
    const SliderRows rows{m_model, m_rows};
    auto [correction, correctionColumn] =
        addSection(content, sections, QStringLiteral("Lens Correction"), &m_correctionChevron);
    // The rows sit in a body of their own inside the section, so folding hides them and leaves the
    // title and its chevron in place to open it again.
    m_correctionBody = new QWidget(correction);
    auto* correctionRows = new QVBoxLayout(m_correctionBody);
    correctionRows->setContentsMargins(0, 0, 0, 0);
    correctionRows->setSpacing(8);
    auto* modeLine = new QHBoxLayout;
    modeLine->addWidget(
        Kit::label(QStringLiteral("Mode"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, correction));
    QStringList modes;
    for (const auto& c : EnumTraits<LensCorrectionMode>::cases)
        modes.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    // The picker's index is cast straight to LensCorrectionMode, so the order of the names above
    // has to match the enum's values from 0.
    m_mode = new BoundSegmentedPicker(
        {[this] { return int(m_model->values().correctionMode); },
         [this](const int& i) { m_model->edit([i](Values& v) { v.correctionMode = LensCorrectionMode(i); }); }},
        modes, m_correctionBody);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    modeLine->addWidget(m_mode, 1);
    correctionRows->addLayout(modeLine);
    rows.add(correctionRows, m_correctionBody, "Distortion K1", &Values::distortionK1, -1, 1, "%.3f");
    rows.add(correctionRows, m_correctionBody, "Distortion K2", &Values::distortionK2, -1, 1, "%.3f");
    // The percentages are held as 0 to 100 and not as fractions, so the format only adds the sign.
    rows.add(correctionRows, m_correctionBody, "Chrom. Aberr.", &Values::chromaticAberration, 0, 100, "%.0f%%");
    rows.add(correctionRows, m_correctionBody, "Vignette Fix", &Values::vignettingCorrect, 0, 100, "%.0f%%");
    correctionColumn->addWidget(m_correctionBody);
    // Folding changes nothing in the model, so no changed signal would follow; the handler has to
    // call sync() itself.
    connect(m_correctionChevron, &QPushButton::clicked, this, [this] {
        m_showCorrection = !m_showCorrection;
        sync();
    });
}

void ORYNLensFlarePanel::buildFlareTypeSection(QWidget* content, QVBoxLayout* sections)
{
    auto [flare, flareColumn] = addSection(content, sections, QStringLiteral("Lens Flare Type"), &m_flareChevron);
    m_flareBody = new QWidget(flare);
    auto* grid = new QGridLayout(m_flareBody);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    for (const auto& c : EnumTraits<LensFlareType>::cases) {
        // The enum's numeric value serves as object name, grid cell and slot in m_tiles, where
        // sync() looks the tile up again.
        const int i = int(c.value);
        auto* tile = new QToolButton(m_flareBody);
        tile->setObjectName(QStringLiteral("flareTile_%1").arg(i));
        tile->setText(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setFont(ORYNType::systemFont(8));
        tile->setIconSize(QSize(16, 16));
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The type is copied into the closure, since c is gone once the loop moves on.
        connect(tile, &QToolButton::clicked, this,
                [this, type = c.value] { m_model->edit([type](Values& v) { v.flareType = type; }); });
        // Three tiles to a row: value 4 goes to row 1, column 1, and value 6 to row 2, column 0.
        grid->addWidget(tile, i / 3, i % 3);
        m_tiles[size_t(i)] = tile;
    }
    flareColumn->addWidget(m_flareBody);
    connect(m_flareChevron, &QPushButton::clicked, this, [this] {
        m_showFlare = !m_showFlare;
        sync();
    });
}

// Flare parameters, while a flare is chosen.
void ORYNLensFlarePanel::buildParametersSection(QWidget* content, QVBoxLayout* sections)
{
    const SliderRows rows{m_model, m_rows};
    // No chevron here: sync() shows or hides this section by the flare type and not by a fold
    // flag.
    auto [parameters, parameterColumn] = addSection(content, sections, QStringLiteral("Flare Parameters"), nullptr);
    m_parameters = parameters;
    rows.add(parameterColumn, parameters, "Intensity", &Values::intensity, 0, 100, "%.0f%%");
    rows.add(parameterColumn, parameters, "Radius", &Values::radius, 0, 100, "%.0f%%");
    // These two rows are kept by name as well, because sync() shows them only for some flare
    // types. They are in m_rows like the others, so their values are refreshed even while they are
    // hidden.
    m_streak = rows.add(parameterColumn, parameters, "Streak Length", &Values::streakLength, 0, 100, "%.0f%%");
    m_aspect = rows.add(parameterColumn, parameters, "Aspect Ratio", &Values::anamorphicRatio, 1, 3, "%.2f");
    rows.add(parameterColumn, parameters, "Color Shift", &Values::colorShift, -180, 180, "%.0f°");
    rows.add(parameterColumn, parameters, "Position X", &Values::posX, -1, 1, "%.2f");
    rows.add(parameterColumn, parameters, "Position Y", &Values::posY, -1, 1, "%.2f");
}

void ORYNLensFlarePanel::buildOptionsSection(QWidget* content, QVBoxLayout* sections)
{
    auto [options, optionColumn] = addSection(content, sections, QStringLiteral("Options"), nullptr);
    // The helper captures by reference, which is fine as it is used only within this method. The
    // switch's closures stay behind, so they copy the field pointer and this. The returned line
    // holds both label and switch, so hiding it hides the pair.
    const auto option = [&](const QString& label, bool Values::*field) {
        auto* line = new QWidget(options);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(Kit::label(label, 11, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line));
        row->addStretch(1);
        auto* toggle = new PanelSwitch(
            {[this, field] { return m_model->values().*field; },
             [this, field](const bool& on) { m_model->edit([field, on](Values& v) { v.*field = on; }); }},
            line);
        row->addWidget(toggle);
        m_switches.append(toggle);
        optionColumn->addWidget(line);
        return line;
    };
    // Only this line is kept, since sync() hides it when no flare is chosen. The line after it is
    // never hidden on its own, so its result is dropped.
    m_trackLight = option(QStringLiteral("Track Light Source"), &Values::trackLight);
    option(QStringLiteral("Apply to All Clips"), &Values::applyToAll);
}

void ORYNLensFlarePanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* foot = nullptr;
    QWidget* footer = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &foot);
    // The rule goes in before the footer, which puts it above the bar although the bar was created
    // first.
    column->addWidget(Kit::divider(this));
    column->addWidget(footer);
    m_status = Kit::footerStatus(10, ZODColor::green(), footer);
    m_status->setObjectName(QStringLiteral("statusText"));
    foot->addWidget(m_status, 1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply"), footer);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    // A panel made without whyKept passes an empty text; calling an empty std::function would
    // throw.
    connect(m_apply, &QPushButton::clicked, this, [this] { m_model->apply(m_whyKept ? m_whyKept() : QString()); });
    foot->addWidget(m_apply);
}

ORYNLensFlarePanel::~ORYNLensFlarePanel() = default;

// Gives the text on display, which follows the model only after a sync. Call syncNow() first to
// read the status of a change just made.
QString ORYNLensFlarePanel::statusText() const
{
    return m_status->text();
}

// Flushes what is pending and then syncs regardless, so that the widgets match the model on
// return.
void ORYNLensFlarePanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNLensFlarePanel::sync()
{
    const Values& v = m_model->values();
    m_correctionBody->setVisible(m_showCorrection);
    m_flareBody->setVisible(m_showFlare);
    // The icon is drawn at the button's own pixel ratio, which keeps it sharp on a dense screen.
    const auto chevron = [](QPushButton* b, bool open) {
        b->setIcon(QIcon(OrynSymbols::pixmap(open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 9,
                                             ZODColor::textSecondary(), b->devicePixelRatioF())));
    };
    chevron(m_correctionChevron, m_showCorrection);
    chevron(m_flareChevron, m_showFlare);
    m_mode->sync();
    // All the tiles are restyled on each pass, so the one that was chosen before loses its
    // highlight without having to be remembered.
    for (const auto& c : EnumTraits<LensFlareType>::cases) {
        QToolButton* tile = m_tiles[size_t(c.value)];
        const bool on = c.value == v.flareType;
        const QColor ink = on ? ZODColor::textPrimary() : ZODColor::textSecondary();
        QColor fill = on ? ZODColor::yellow() : ZODColor::bgLift();
        if (on)
            fill.setAlphaF(0.7f);
        tile->setIcon(QIcon(OrynSymbols::pixmap(QString::fromLatin1(kTileSymbols[size_t(c.value)]), 14, ink,
                                                tile->devicePixelRatioF())));
        Kit::styleLook(
            tile,
            {.normal = {.text = ink, .fill = fill, .edge = Kit::SheetEdge::nothing(), .radius = 4, .padding = {8, 2}}});
    }
    // With no flare, the parameters and the light tracking are hidden; the correction section does
    // not depend on the flare type.
    const bool flare = v.flareType != LensFlareType::none;
    m_parameters->setVisible(flare);
    // Anamorphic shows both the streak and the aspect row, streak shows only the first, and the
    // other types show neither.
    m_streak->setVisible(v.flareType == LensFlareType::streak || v.flareType == LensFlareType::anamorphic);
    m_aspect->setVisible(v.flareType == LensFlareType::anamorphic);
    m_trackLight->setVisible(flare);
    // Hidden rows are synced too, so they carry the right value as soon as they appear.
    for (ORYNSliderRow* row : m_rows)
        row->sync();
    for (PanelSwitch* s : m_switches)
        s->sync();
    // An empty status in the model reads as "Ready", so the footer is never blank.
    m_status->setText(m_model->status().isEmpty() ? QStringLiteral("Ready") : m_model->status());
}

} // namespace oryn
