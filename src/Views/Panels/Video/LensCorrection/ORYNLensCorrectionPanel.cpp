/*
 * Builds a column of controls over one LensCorrectionEditor and keeps the two in step. A control
 * reads the editor's settings through a getter and writes through edit(), which hands back the
 * whole settings with one value changed. The editor's changed signal reaches sync() by way of
 * m_sync, and sync() pulls the values into the widgets again. sync() uses nearly all the widgets
 * without a null check, so it may run only once the constructor has built them. The grid preview
 * holds no state and is computed from the current distortion at each paint.
 */
#include "Views/Panels/Video/LensCorrection/ORYNLensCorrectionPanel.h"

#include "Core/Store/Video/LensCorrectionEditor.h"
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

// The picker works in plain indexes that buildProfileGroup() casts straight to LensProfile, so the
// order of the cases has to match the enum's numeric values, counted from 0.
QStringList profileNames()
{
    QStringList out;
    for (const auto& c : EnumTraits<LensCorrectionSettings::LensProfile>::cases)
        out.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    return out;
}

} // namespace

// The editor takes over the commit callback and is a child of the panel, so Qt deletes it with the
// panel.
ORYNLensCorrectionPanel::ORYNLensCorrectionPanel(LensCorrectionSettings settings, Commit onCommit, QWidget* parent)
    : QWidget(parent)
    , m_editor(new LensCorrectionEditor(settings, std::move(onCommit), this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("lensCorrectionPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 400));
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(16);
    buildProfileGroup(content, stack);
    buildDistortionGroup(content, stack);
    buildShiftGroups(content, stack);
    QVBoxLayout* preview = VideoLookRows::group(content, QStringLiteral("Correction Preview"), stack);
    // The view calls back into paintGrid(), which reads the editor itself; sync() therefore only
    // has to ask for a repaint.
    m_grid = new PaintedView([this](QPainter& p, const QRectF& r) { paintGrid(p, r); }, content);
    m_grid->setObjectName(QStringLiteral("gridPreview"));
    m_grid->setFixedHeight(90);
    preview->addWidget(m_grid);
    stack->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(content, this);
    m_scroll = scroll;
    column->addWidget(scroll, 1);

    // The prompt shares the column with the scroll area, and sync() shows one or the other. The
    // header stays outside both, so the switch can be reached in either state.
    column->addWidget(buildDisabledPrompt());
    column->addStretch(0);

    // Observing starts once the widgets exist. The direct sync() sets their first state, including
    // which of the scroll area and the prompt is visible.
    m_sync->observe(m_editor, &LensCorrectionEditor::changed);
    sync();
}

QWidget* ORYNLensCorrectionPanel::buildHeader()
{
    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::header(this, QStringLiteral("viewfinder.circle"), ZODColor::textSecondary(),
                                  QStringLiteral("Lens Correction"), &head);
    // The symbol is made inside Kit::header(), so it has to be looked up. The lookup can yield
    // null, which is why sync() tests m_symbol before colouring it.
    m_symbol = header->findChild<SymbolView*>();
    // The switch changes only the enabled flag; the other values are handed on as they were.
    m_enabled = new PanelSwitch({[this] { return m_editor->settings().enabled; },
                                 [this](const bool& on) { edit([on](LensCorrectionSettings& s) { s.enabled = on; }); }},
                                header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    head->addWidget(m_enabled);
    return header;
}

void ORYNLensCorrectionPanel::buildProfileGroup(QWidget* content, QVBoxLayout* stack)
{
    QVBoxLayout* profile = VideoLookRows::group(content, QStringLiteral("Lens Profile"), stack);
    auto* profileLine = new QHBoxLayout;
    // Picking an entry only stores the profile: index 2 becomes LensProfile(2) through edit().
    // Applying it is a separate step, taken by the button below through applyChosenProfile().
    m_profile = new BoundMenuPicker(
        {[this] { return int(m_editor->settings().lensProfile); },
         [this](const int& i) {
             edit([i](LensCorrectionSettings& s) { s.lensProfile = LensCorrectionSettings::LensProfile(i); });
         }},
        profileNames(), content);
    m_profile->setObjectName(QStringLiteral("profilePicker"));
    Kit::decorate(m_profile);
    profileLine->addWidget(m_profile);
    m_apply = Kit::plainButton(QStringLiteral("Apply"), 10, ZODColor::accent(), content);
    m_apply->setObjectName(QStringLiteral("applyProfileButton"));
    connect(m_apply, &QPushButton::clicked, this, [this] { m_editor->applyChosenProfile(); });
    profileLine->addWidget(m_apply);
    profileLine->addStretch(1);
    profile->addLayout(profileLine);
}

void ORYNLensCorrectionPanel::buildDistortionGroup(QWidget* content, QVBoxLayout* stack)
{
    QVBoxLayout* distortion = VideoLookRows::group(content, QStringLiteral("Distortion"), stack);
    auto* barrel = new QVBoxLayout;
    barrel->setSpacing(4);
    addSliderRow(content, barrel, QStringLiteral("Barrel/Pin"), &LensCorrectionSettings::distortionAmount, -1, 1, {});
    auto* ends = new QHBoxLayout;
    // The side margins pull the two captions in from the edges, so that they sit under the slider
    // and not under its label.
    ends->setContentsMargins(96, 0, 48, 0);
    ends->addWidget(Kit::label(QStringLiteral("Pincushion"), 8, ORYNFontWeight::regular, ZODColor::textSecondary(),
                               false, content));
    ends->addStretch(1);
    ends->addWidget(
        Kit::label(QStringLiteral("Barrel"), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, content));
    barrel->addLayout(ends);
    distortion->addLayout(barrel);
    m_fit = new BoundToggle({[this] { return m_editor->settings().scaleToFit; },
                             [this](const bool& on) { edit([on](LensCorrectionSettings& s) { s.scaleToFit = on; }); }},
                            QStringLiteral("Scale to fit after correction"), content);
    m_fit->setObjectName(QStringLiteral("scaleToFitToggle"));
    distortion->addWidget(m_fit);
}

// The colour fringes, the vignette and the shear.
void ORYNLensCorrectionPanel::buildShiftGroups(QWidget* content, QVBoxLayout* stack)
{
    QVBoxLayout* chromatic = VideoLookRows::group(content, QStringLiteral("Chromatic Aberration"), stack);
    addSliderRow(content, chromatic, QStringLiteral("Red Channel"), &LensCorrectionSettings::chromaticRedShift, -5, 5,
                 QStringLiteral("px"));
    addSliderRow(content, chromatic, QStringLiteral("Blue Channel"), &LensCorrectionSettings::chromaticBlueShift, -5, 5,
                 QStringLiteral("px"));
    QVBoxLayout* other = VideoLookRows::group(content, QStringLiteral("Other"), stack);
    addSliderRow(content, other, QStringLiteral("Vignette Remove"), &LensCorrectionSettings::vignetteRemove, 0, 1, {});
    addSliderRow(content, other, QStringLiteral("H Shear"), &LensCorrectionSettings::horizontalShear, -0.5, 0.5, {});
    addSliderRow(content, other, QStringLiteral("V Shear"), &LensCorrectionSettings::verticalShear, -0.5, 0.5, {});
}

// One function serves every double setting, because the field comes as a pointer to member. The
// closures copy that pointer, since they outlive this call. The row must also join m_rows, or
// sync() would not refresh it after a change made elsewhere.
void ORYNLensCorrectionPanel::addSliderRow(QWidget* content, QVBoxLayout* into, const QString& label,
                                           double LensCorrectionSettings::*field, double lower, double upper,
                                           const QString& unit)
{
    VideoLookRows::SliderRow r = VideoLookRows::slider(
        content, label, 90,
        {[this, field] { return m_editor->settings().*field; },
         [this, field](const double& v) { edit([field, v](LensCorrectionSettings& s) { s.*field = v; }); }},
        lower, upper, ZODColor::accent(), 40, unit);
    into->addWidget(r.row);
    m_rows.append(r);
}

QWidget* ORYNLensCorrectionPanel::buildDisabledPrompt()
{
    // The parent is the panel and not the scrolled content, which is hidden just when the prompt
    // has to show.
    m_prompt = new QWidget(this);
    m_prompt->setObjectName(QStringLiteral("disabledPrompt"));
    auto* prompt = new QVBoxLayout(m_prompt);
    prompt->setContentsMargins(0, 32, 0, 32);
    prompt->setSpacing(12);
    QColor faint = ZODColor::accent();
    faint.setAlphaF(0.2f);
    prompt->addWidget(new SymbolView(QStringLiteral("viewfinder.circle"), 36, faint, m_prompt), 0, Qt::AlignHCenter);
    QLabel* words =
        Kit::label(QStringLiteral("Enable lens correction to fix barrel/\npincushion distortion and fringing."), 10,
                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_prompt);
    words->setAlignment(Qt::AlignCenter);
    prompt->addWidget(words, 0, Qt::AlignHCenter);
    return m_prompt;
}

ORYNLensCorrectionPanel::~ORYNLensCorrectionPanel() = default;

// x and y are offsets from the centre, from -0.5 to 0.5. They are scaled by k, moved to 0..1 and
// stretched to the canvas: on a width of 320, x = 0.25 lands at 240 with k = 1 and at 248 with k =
// 1.1. The centre stays put whatever finite k is. A distortion that is NaN or infinite counts as
// 0.
QPointF ORYNLensCorrectionPanel::gridPoint(double distortion, double x, double y, QSizeF size)
{
    const double k = LensCorrectionSettings::gridScale(std::isfinite(distortion) ? distortion : 0, x, y);
    return {size.width() * (x * k + 0.5), size.height() * (y * k + 0.5)};
}

// The change runs on a copy, so the editor receives one finished set of settings and never a
// half-made one.
void ORYNLensCorrectionPanel::edit(const std::function<void(LensCorrectionSettings&)>& change)
{
    LensCorrectionSettings s = m_editor->settings();
    change(s);
    m_editor->setSettings(s);
}

// Settles what the coalescer has pending, then syncs in any case, so the widgets are current on
// return even if nothing was queued.
void ORYNLensCorrectionPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNLensCorrectionPanel::sync()
{
    const LensCorrectionSettings& s = m_editor->settings();
    if (m_symbol)
        m_symbol->setColor(s.enabled ? ZODColor::accent() : ZODColor::textSecondary());
    m_enabled->sync();
    // Both visibilities come from the same flag, so the controls and the prompt are never shown
    // together.
    m_scroll->setVisible(s.enabled);
    m_prompt->setVisible(!s.enabled);
    m_profile->sync();
    m_fit->sync();
    for (const VideoLookRows::SliderRow& r : m_rows)
        r.sync();
    // update() only schedules a repaint; the distortion is read when that paint runs.
    m_grid->update();
}

void ORYNLensCorrectionPanel::paintGrid(QPainter& p, const QRectF& rect) const
{
    QPainterPath clip;
    clip.addRoundedRect(rect, 8, 8);
    // The clip and the fill use the widget's own coordinates, so they come before the translate.
    // After it the origin is the corner of rect, which gridPoint() needs because its points count
    // from 0. The clip also cuts off lines that the distortion pushes past the edge.
    p.setClipPath(clip);
    p.fillPath(clip, ZODColor::black());
    p.translate(rect.topLeft());
    const QSizeF size = rect.size();
    p.setPen(QPen(ZODColor::bgLift(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(0, 0), size));
    QColor line = ZODColor::green();
    line.setAlphaF(0.5f);
    p.setPen(QPen(line, 0.5));
    const double d = m_editor->settings().distortionAmount;
    // Nine upright lines, from x = -0.5 (i = 0) through 0 (i = 4) to 0.5 (i = 8).
    for (int i = 0; i <= 8; ++i) {
        const double x = i / 8.0 - 0.5;
        QPainterPath path(gridPoint(d, x, -0.5, size));
        // A line is drawn as 24 short pieces, since a single stroke from end to end could not show
        // a bend. The path already starts at j = 0, so the loop begins at 1.
        for (int j = 1; j <= 24; ++j)
            path.lineTo(gridPoint(d, x, j / 24.0 - 0.5, size));
        p.drawPath(path);
    }
    // Seven level lines. Each has 32 pieces over 8 columns, which is 4 to a cell, the same as the
    // 24 pieces over 6 rows above.
    for (int i = 0; i <= 6; ++i) {
        const double y = i / 6.0 - 0.5;
        QPainterPath path(gridPoint(d, -0.5, y, size));
        for (int j = 1; j <= 32; ++j)
            path.lineTo(gridPoint(d, j / 32.0 - 0.5, y, size));
        p.drawPath(path);
    }
}

} // namespace oryn
