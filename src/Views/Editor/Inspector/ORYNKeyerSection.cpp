#include "Views/Editor/Inspector/ORYNKeyerSection.h"

#include "Core/Engine/Picture/KeyerNodes.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SliderRow.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kSwatchHues[] = {0, 60, 120, 180, 240, 300};

// A hue swatch: a 16-point circle, ringed while it is the key hue.
class HueSwatch : public QAbstractButton {
public:
    HueSwatch(int hue, std::function<bool()> ringed, QWidget* parent)
        : QAbstractButton(parent)
        , m_hue(hue)
        , m_ringed(std::move(ringed))
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("%1°").arg(hue));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsvF(float(m_hue) / 360.0f, 0.9f, 0.85f));
        p.drawEllipse(QRectF(rect()));
        if (m_ringed && m_ringed()) {
            p.setPen(QPen(ZODColor::textPrimary(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    int m_hue;
    std::function<bool()> m_ringed;
};

// A keyer parameter as the render node states it: the label and range of its row.
const EffectParameterSchema& keyerParameter(const char* key)
{
    static const EffectNode node = KeyerNodes::chromaKey();
    static const EffectParameterSchema none;
    const EffectParameterSchema* schema = node.parameter(QString::fromLatin1(key));
    Q_ASSERT(schema);
    return schema ? *schema : none;
}

} // namespace

ORYNKeyerSection::ORYNKeyerSection(std::optional<Clip> clip, Change onKeyerChange, QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_onChange(std::move(onKeyerChange))
    , m_params(KeyerParams{})
{
    setObjectName(QStringLiteral("keyerSection"));
    QVBoxLayout* outer = Kit::column(this, QMargins(8, 8, 8, 0), 0);
    auto* section = new ORYNInspectorSection(QStringLiteral("Keyer"), this);
    outer->addWidget(section);
    auto* content = new QWidget(section);
    QVBoxLayout* column = Kit::column(content, {}, 8);
    section->body()->addWidget(content);

    column->addLayout(buildTopRow(content));
    m_controls = new QWidget(content);
    QVBoxLayout* controls = Kit::column(m_controls, {}, 8);
    column->addWidget(m_controls);
    controls->addWidget(buildChromaControls());
    controls->addWidget(buildLumaControls());
    controls->addWidget(buildCommonControls());
    restore();
    sync();
}

// The mode picker and the switch.
QHBoxLayout* ORYNKeyerSection::buildTopRow(QWidget* content)
{
    auto* top = new QHBoxLayout;
    m_mode = new BoundSegmentedPicker(
        {[this] { return m_params.mode == KeyerParams::Mode::luma ? 1 : 0; },
         [this](const int& i) {
             edit([i](KeyerParams& p) { p.mode = i == 1 ? KeyerParams::Mode::luma : KeyerParams::Mode::chroma; });
         }},
        {QStringLiteral("Chroma"), QStringLiteral("Luma")}, content);
    m_mode->setAccessibleName(QStringLiteral("Keyer Mode"));
    m_mode->setAttribute(Qt::WA_StyledBackground, true);
    PanelKit::styleSegments(m_mode, {.padding = {3, 10}});
    top->addWidget(m_mode);
    top->addStretch(1);
    m_switch = new PanelSwitch({[this] { return m_enabled; },
                                [this](const bool& on) {
                                    if (on == m_enabled)
                                        return;
                                    m_enabled = on;
                                    sync();
                                    commit();
                                }},
                               content);
    top->addWidget(m_switch);
    return top;
}

void ORYNKeyerSection::addSlider(QWidget* into, const char* key, double KeyerParams::*field)
{
    const EffectParameterSchema& schema = keyerParameter(key);
    auto* row =
        new ORYNSliderRow(schema.label,
                          {[this, field] { return m_params.*field; },
                           [this, field](const double& v) { edit([field, v](KeyerParams& p) { p.*field = v; }); }},
                          schema.minimum, schema.maximum, {}, Scheduler::shared(), into);
    row->setObjectName(QString::fromLatin1(key));
    into->layout()->addWidget(row);
    m_sliders.append(row);
}

// The key colour (swatches and typed hue), its range, saturation and spill.
QWidget* ORYNKeyerSection::buildChromaControls()
{
    m_chroma = new QWidget(m_controls);
    Kit::column(m_chroma, {}, 8);
    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(8);
    QLabel* keyLabel = Kit::label(QStringLiteral("Key Color"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                  false, m_chroma);
    keyLabel->setFixedWidth(68);
    keyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    keyRow->addWidget(keyLabel);
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(4);
    for (const int hue : kSwatchHues) {
        auto* swatch = new HueSwatch(
            hue, [this, hue] { return m_params.keyHue == double(hue); }, m_chroma);
        // A tap commits even when the hue is already the key hue.
        connect(swatch, &QAbstractButton::clicked, this, [this, hue] {
            m_params.keyHue = hue;
            sync();
            commit();
        });
        swatches->addWidget(swatch);
        m_swatches.append(swatch);
    }
    keyRow->addLayout(swatches);
    keyRow->addStretch(1);
    m_hue = new CommitLineEdit({[this] { return QString::number(std::lround(m_params.keyHue)); },
                                [this](const QString& text) {
                                    bool ok = false;
                                    const double v = text.trimmed().toDouble(&ok);
                                    if (!ok || !std::isfinite(v))
                                        return;
                                    m_params.keyHue = std::round(v);
                                    sync();
                                    commit();
                                }},
                               m_chroma);
    m_hue->setFont(ORYNType::monoFont(10));
    m_hue->setFixedWidth(32);
    m_hue->setAlignment(Qt::AlignRight);
    m_hue->setFrame(false);
    Kit::styleBareLineEdit(m_hue, ZODColor::textPrimary());
    keyRow->addWidget(m_hue);
    keyRow->addWidget(
        Kit::label(QStringLiteral("\u00b0"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_chroma));
    static_cast<QVBoxLayout*>(m_chroma->layout())->addLayout(keyRow);
    addSlider(m_chroma, "hueRange", &KeyerParams::hueRange);
    addSlider(m_chroma, "satThreshold", &KeyerParams::satThreshold);
    addSlider(m_chroma, "spillSuppression", &KeyerParams::spillSuppression);
    return m_chroma;
}

QWidget* ORYNKeyerSection::buildLumaControls()
{
    m_luma = new QWidget(m_controls);
    Kit::column(m_luma, {}, 8);
    addSlider(m_luma, "lumaMidpoint", &KeyerParams::lumaMidpoint);
    addSlider(m_luma, "lumaRange", &KeyerParams::lumaRange);
    return m_luma;
}

// Softness and the matte's two switches, for either mode.
QWidget* ORYNKeyerSection::buildCommonControls()
{
    auto* common = new QWidget(m_controls);
    Kit::column(common, {}, 8);
    addSlider(common, "softness", &KeyerParams::softness);
    auto* checks = new QHBoxLayout;
    checks->setSpacing(12);
    for (const auto& [key, field] :
         {std::pair{"invertMatte", &KeyerParams::invertMatte}, std::pair{"showMatte", &KeyerParams::showMatte}}) {
        auto* check =
            new ORYNCheckRow(keyerParameter(key).label,
                             {[this, field] { return m_params.*field; },
                              [this, field](const bool& on) { edit([field, on](KeyerParams& p) { p.*field = on; }); }},
                             common);
        checks->addWidget(check);
        m_checks.append(check);
    }
    checks->addStretch(1);
    static_cast<QVBoxLayout*>(common->layout())->addLayout(checks);
    return common;
}

void ORYNKeyerSection::setClip(const std::optional<Clip>& clip)
{
    const bool changed =
        (clip ? clip->id : QString()) != (m_clip ? m_clip->id : QString()) || clip.has_value() != m_clip.has_value();
    m_clip = clip;
    if (changed) {
        restore();
        sync();
    }
}

void ORYNKeyerSection::restore()
{
    if (!m_clip)
        return;
    if (const std::optional<KeyerParams> read = KeyerParams::fromEffects(m_clip->details().effects)) {
        m_params = *read;
        m_enabled = true;
    } else {
        m_enabled = false;
    }
}

void ORYNKeyerSection::commit()
{
    if (!m_onChange)
        return;
    m_onChange(m_enabled ? std::optional<KeyerParams>(m_params) : std::nullopt);
}

void ORYNKeyerSection::edit(const std::function<void(KeyerParams&)>& change)
{
    KeyerParams next = m_params;
    change(next);
    if (next == m_params)
        return;
    m_params = next;
    sync();
    commit();
}

void ORYNKeyerSection::sync()
{
    m_mode->sync();
    m_switch->sync();
    m_hue->sync();
    m_controls->setVisible(m_enabled);
    const bool luma = m_params.mode == KeyerParams::Mode::luma;
    m_chroma->setVisible(!luma);
    m_luma->setVisible(luma);
    for (ORYNSliderRow* row : std::as_const(m_sliders))
        row->sync();
    for (ORYNCheckRow* check : std::as_const(m_checks))
        check->sync();
    for (QAbstractButton* swatch : std::as_const(m_swatches))
        swatch->update();
}

} // namespace oryn
