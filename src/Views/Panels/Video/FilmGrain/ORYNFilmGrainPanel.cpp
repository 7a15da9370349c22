/*
 * Edits one FilmLookSettings value through a FilmLookEditor and paints a small preview of the
 * look. The bound controls read the editor through a getter and write through edit(), which
 * changes a copy and hands it back whole. The editor's changed signal leads to sync(), which
 * refreshes the controls and repaints the preview. The commit callback is given to the editor, so
 * the panel does not call it itself. With the look switched off, the enable switch and the stock
 * picker remain visible and the other controls are hidden.
 */
#include "Views/Panels/Video/FilmGrain/ORYNFilmGrainPanel.h"

#include "Core/Store/Video/FilmLookEditor.h"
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
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The order must match the picker's segments Red, Orange, White, because the index alone links a
// segment to its stored value.
const QStringList kHalationColours{QStringLiteral("red"), QStringLiteral("orange"), QStringLiteral("white")};

// The stock picker casts between its index and the enum's number, so the cases have to run in
// numeric order from 0 for a name to select its own stock.
QStringList stockNames()
{
    QStringList out;
    for (const auto& c : EnumTraits<FilmLookSettings::FilmBase>::cases)
        out.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    return out;
}

// Has to come before any clamp: comparisons with NaN are false, so std::clamp would pass it
// through, and converting it to int is undefined.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

} // namespace

ORYNFilmGrainPanel::ORYNFilmGrainPanel(FilmLookSettings settings, Commit onCommit, QWidget* parent)
    : QWidget(parent)
    , m_editor(new FilmLookEditor(std::move(settings), std::move(onCommit), this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("filmGrainPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 460));
    QHBoxLayout* head = nullptr;
    QWidget* header =
        Kit::header(this, QStringLiteral("film.fill"), ZODColor::textSecondary(), QStringLiteral("Film Look"), &head);
    // findChild() gives null when the header holds no such view, which is why sync() tests this
    // pointer.
    m_symbol = header->findChild<SymbolView*>();
    m_enabled = new PanelSwitch({[this] { return m_editor->settings().enabled; },
                                 [this](const bool& on) { edit([on](FilmLookSettings& s) { s.enabled = on; }); }},
                                header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    head->addWidget(m_enabled);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);
    QVBoxLayout* stock = VideoLookRows::group(content, QStringLiteral("Film Stock"), stack);
    m_stock = new BoundMenuPicker(
        {[this] { return int(m_editor->settings().filmBase); },
         [this](const int& i) { edit([i](FilmLookSettings& s) { s.filmBase = FilmLookSettings::FilmBase(i); }); }},
        stockNames(), content);
    m_stock->setObjectName(QStringLiteral("stockPicker"));
    Kit::decorate(m_stock);
    stock->addWidget(m_stock, 0, Qt::AlignLeft);

    m_sections = new QWidget(content);
    auto* sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(12);
    // The member pointer picks the field, so one helper serves all the sliders. Both lambdas copy
    // it because they outlive this call: dragging grain Amount to 0.4 runs edit() with
    // s.grainAmount = 0.4. Adding the row to m_rows is what lets sync() refresh it.
    const auto add = [&](QVBoxLayout* into, const QString& label, double FilmLookSettings::*field, double lower,
                         double upper) {
        VideoLookRows::SliderRow r = VideoLookRows::slider(
            m_sections, label, 80,
            {[this, field] { return m_editor->settings().*field; },
             [this, field](const double& v) { edit([field, v](FilmLookSettings& s) { s.*field = v; }); }},
            lower, upper, ZODColor::orange(), 32);
        into->addWidget(r.row);
        m_rows.append(r);
    };
    QVBoxLayout* grain = VideoLookRows::group(m_sections, QStringLiteral("Grain"), sections);
    add(grain, QStringLiteral("Amount"), &FilmLookSettings::grainAmount, 0, 1);
    add(grain, QStringLiteral("Size"), &FilmLookSettings::grainSize, 0.5, 5);
    m_colourGrain =
        new BoundToggle({[this] { return m_editor->settings().grainColorEnabled; },
                         [this](const bool& on) { edit([on](FilmLookSettings& s) { s.grainColorEnabled = on; }); }},
                        QStringLiteral("Color grain"), m_sections);
    m_colourGrain->setObjectName(QStringLiteral("colorGrainToggle"));
    grain->addWidget(m_colourGrain);
    QVBoxLayout* halation = VideoLookRows::group(m_sections, QStringLiteral("Halation"), sections);
    add(halation, QStringLiteral("Amount"), &FilmLookSettings::halationAmount, 0, 1);
    add(halation, QStringLiteral("Radius"), &FilmLookSettings::halationRadius, 10, 200);
    auto* colourLine = new QHBoxLayout;
    colourLine->setSpacing(8);
    QLabel* colourLabel =
        Kit::label(QStringLiteral("Color"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_sections);
    colourLabel->setFixedWidth(46);
    colourLine->addWidget(colourLabel);
    // A colour set elsewhere that is none of the three selects no segment.
    m_halationColour = new BoundSegmentedPicker(
        {[this] { return int(kHalationColours.indexOf(m_editor->settings().halationColor)); },
         [this](const int& i) { edit([i](FilmLookSettings& s) { s.halationColor = kHalationColours.value(i); }); }},
        {QStringLiteral("Red"), QStringLiteral("Orange"), QStringLiteral("White")}, m_sections);
    m_halationColour->setObjectName(QStringLiteral("halationColorPicker"));
    colourLine->addWidget(m_halationColour, 1);
    halation->addLayout(colourLine);
    QVBoxLayout* vignette = VideoLookRows::group(m_sections, QStringLiteral("Vignette"), sections);
    add(vignette, QStringLiteral("Amount"), &FilmLookSettings::vignetteAmount, 0, 1);
    add(vignette, QStringLiteral("Radius"), &FilmLookSettings::vignetteRadius, 0.3, 1);
    add(vignette, QStringLiteral("Softness"), &FilmLookSettings::vignetteSoftness, 0, 1);
    QVBoxLayout* toneGroup = VideoLookRows::group(m_sections, QStringLiteral("Tone"), sections);
    add(toneGroup, QStringLiteral("Bleach Bypass"), &FilmLookSettings::bleachBypassAmount, 0, 1);
    add(toneGroup, QStringLiteral("Contrast+"), &FilmLookSettings::contrastBoost, 0, 1);
    // A shift around 0, and so the one slider here whose range reaches below zero.
    add(toneGroup, QStringLiteral("Saturation"), &FilmLookSettings::saturationShift, -1, 1);
    m_preview = new PaintedView([this](QPainter& p, const QRectF& r) { paintPreview(p, r); }, m_sections);
    m_preview->setObjectName(QStringLiteral("grainPreview"));
    m_preview->setFixedHeight(80);
    sections->addWidget(m_preview);
    stack->addWidget(m_sections);
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    // Observed once the widgets exist, since sync() uses them unchecked except for m_symbol. The
    // direct call then shows the initial settings without waiting for a change.
    m_sync->observe(m_editor, &FilmLookEditor::changed);
    sync();
}

ORYNFilmGrainPanel::~ORYNFilmGrainPanel() = default;

// Scales the amount to at most 3000 dots: 0.5 gives 1500 and anything from 1 up gives 3000. Zero,
// negative and non-finite amounts give none. The preview's area plays no part.
int ORYNFilmGrainPanel::previewDotCount(const FilmLookSettings& s)
{
    const double amount = finiteOr(s.grainAmount, 0);
    return amount > 0 ? int(std::min(amount, 1.0) * 3000) : 0;
}

// The change runs on a copy, so the editor receives one finished value through setSettings() and
// the fields left alone go back as they were.
void ORYNFilmGrainPanel::edit(const std::function<void(FilmLookSettings&)>& change)
{
    FilmLookSettings s = m_editor->settings();
    change(s);
    m_editor->setSettings(std::move(s));
}

// The extra sync() after the flush refreshes the widgets even when no pass was pending.
void ORYNFilmGrainPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNFilmGrainPanel::sync()
{
    const FilmLookSettings& s = m_editor->settings();
    if (m_symbol)
        m_symbol->setColor(s.enabled ? Kit::systemOrange() : ZODColor::textSecondary());
    m_enabled->sync();
    m_stock->sync();
    m_sections->setVisible(s.enabled);
    for (const VideoLookRows::SliderRow& r : m_rows)
        r.sync();
    m_colourGrain->sync();
    m_halationColour->sync();
    m_preview->update();
}

void ORYNFilmGrainPanel::paintPreview(QPainter& p, const QRectF& rect) const
{
    const FilmLookSettings& s = m_editor->settings();
    // Dots are placed by their top left corner and can reach past the rectangle; the clip cuts
    // them, and the vignette, at the rounded edge.
    QPainterPath clip;
    clip.addRoundedRect(rect, 8, 8);
    p.setClipPath(clip);
    QColor ground = ZODColor::textSecondary();
    ground.setAlphaF(0.3f);
    p.fillPath(clip, ground);
    const int n = previewDotCount(s);
    const double amount = std::clamp(finiteOr(s.grainAmount, 0), 0.0, 1.0);
    const double size = std::clamp(finiteOr(s.grainSize, 1.5), 0.0, 50.0);
    // No fixed seed is used, so a repaint scatters the dots anew: the preview conveys density,
    // size and colour, not a lasting pattern.
    QRandomGenerator* random = QRandomGenerator::global();
    const auto uniform = [random](double low, double high) { return low + random->generateDouble() * (high - low); };
    // Stays in force for the vignette ellipse as well, so neither it nor the dots get an outline.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const double x = uniform(rect.left(), rect.right()), y = uniform(rect.top(), rect.bottom());
        // The diameter varies by half either way: a grain size of 2 gives dots from 1 to 3 across.
        const double d = size * uniform(0.5, 1.5);
        const double opacity = uniform(0.1, 0.4);
        // Colour grain varies the hue alone, with saturation and brightness fixed; otherwise the
        // dots are white and differ just in size and opacity.
        QColor colour = s.grainColorEnabled ? QColor::fromHsvF(float(uniform(0, 1)), 0.5f, 0.8f) : QColor(Qt::white);
        // The amount acts twice, on the number of dots and on their opacity: at 0.5 there are 1500
        // dots with alphas from 0.05 to 0.2.
        colour.setAlphaF(float(opacity * amount));
        p.setBrush(colour);
        p.drawEllipse(QRectF(x, y, d, d));
    }
    // Painted after the grain, so that the darkening covers the dots too.
    const double vignette = finiteOr(s.vignetteAmount, 0);
    if (vignette > 0) {
        const QPointF c = rect.center();
        // Measured from the shorter side: in a rectangle 300 by 80 a setting of 0.7 gives 40 * 0.7
        // = 28.
        const double radius =
            std::min(rect.width(), rect.height()) / 2 * std::clamp(finiteOr(s.vignetteRadius, 0.7), 0.0, 4.0);
        if (radius > 0) {
            QRadialGradient g(c, radius);
            // Clear out to half the radius, then darker towards the rim. The rim's alpha stops at
            // 0.8, so an amount of 0.5 gives 0.4 there.
            g.setColorAt(0.5, Qt::transparent);
            QColor dark(Qt::black);
            dark.setAlphaF(float(std::min(vignette, 1.0) * 0.8));
            g.setColorAt(1.0, dark);
            p.setBrush(g);
            p.drawEllipse(c, radius, radius);
        }
    }
}

} // namespace oryn
