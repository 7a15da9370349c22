/*
 * Lays out rows of clickable preset tiles inside scroll areas and hands the chosen preset's values
 * to a callback given at construction. Each strip builds its tiles from a preset list, wires their
 * clicks, and only then passes the filled row to setupStrip, which sizes the scroll area from it.
 * The colour strip holds the hovered look's name, which its tiles write on enter and leave and
 * read back while painting. The audio strip holds the applied preset's name and pushes it into its
 * items through refresh().
 */
#include "Views/Components/PresetStrips.h"

#include "Core/Style/KitPresets.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace oryn {

namespace {

// The row must already hold its tiles, because its size and the strip's fixed height are both
// taken from its layout here. setWidget() also makes the area the row's owner.
void setupStrip(QScrollArea* area, QWidget* row)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With resizing off the row keeps its natural width and may be wider than the viewport, which
    // is what leaves something to scroll.
    area->setWidgetResizable(false);
    area->setWidget(row);
    area->viewport()->setAutoFillBackground(false);
    // setWidget() switches the row's background filling on, so this must come after it, or the row
    // would cover the panel behind with its own background.
    row->setAutoFillBackground(false);
    row->adjustSize();
    area->setFixedHeight(row->sizeHint().height());
}

class LookTile : public QAbstractButton {
public:
    LookTile(const ColorGradeLook& look, ORYNColorGradePresetStrip* strip, QWidget* parent)
        : QAbstractButton(parent)
        , m_look(look)
        , m_strip(strip)
    {
        setToolTip(look.name);
        // Swatch 28, gap 4 and caption 14 make 46; paintEvent starts the caption at 28 + 4 = 32,
        // so these numbers must change together.
        setFixedSize(52, 28 + 4 + 14);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void enterEvent(QEnterEvent*) override { m_strip->setHovered(m_look.name); }
    void leaveEvent(QEvent*) override { m_strip->setHovered(std::nullopt); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hot = m_strip->hovered() == m_look.name;
        if (hot) {
            // Moving the origin to the centre before scaling, and back after it, makes the tile
            // grow about its middle instead of away from its top left corner.
            p.translate(width() / 2.0, height() / 2.0);
            p.scale(1.05, 1.05);
            p.translate(-width() / 2.0, -height() / 2.0);
        }
        const QRectF sw((width() - 42) / 2.0, 0, 42, 28);
        QLinearGradient g(sw.bottomLeft(), sw.topRight());
        g.setColorAt(0, m_look.shadow);
        g.setColorAt(1, m_look.highlight);
        QPainterPath shape;
        shape.addRoundedRect(sw, 8, 8);
        p.fillPath(shape, g);
        const double bw = hot ? 1.5 : 0.5;
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), hot ? 0.5 : 0.08), bw));
        // A pen straddles its path, so the outline is inset by half its width: a 1.5 border moves
        // in by 0.75 and stays within the swatch.
        p.drawRoundedRect(sw.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), 8, 8);
        p.setFont(ORYNType::systemFont(8, ORYNFontWeight::medium));
        p.setPen(hot ? ZODColor::textPrimary() : ZODColor::textSecondary());
        p.drawText(QRectF(0, 32, width(), 14), Qt::AlignHCenter | Qt::AlignTop, m_look.name);
    }

private:
    ColorGradeLook m_look;
    ORYNColorGradePresetStrip* m_strip;
};

class AudioItem : public QAbstractButton {
public:
    AudioItem(const AudioPreset& preset, QWidget* parent)
        : QAbstractButton(parent)
        , m_preset(preset)
    {
        setFixedSize(48, 24 + 4 + 14);
        setCursor(Qt::PointingHandCursor);
        setActive(false);
    }
    void setActive(bool active)
    {
        m_active = active;
        setToolTip(m_preset.description + (active ? QStringLiteral(" (Applied)") : QString()));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF tile((width() - 38) / 2.0, 2, 38, 24);
        QPainterPath shape;
        shape.addRoundedRect(tile, 4, 4);
        p.fillPath(shape, m_active ? ZODColor::withOpacity(ZODColor::accent(), 0.12) : ZODColor::bgHover());
        const double bw = m_active ? 1 : 0.5;
        p.setPen(QPen(m_active ? ZODColor::accent() : ZODColor::borderSubtle(), bw));
        p.drawRoundedRect(tile.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), 4, 4);
        OrynSymbols::paint(p, tile, m_preset.icon, 11, m_active ? ZODColor::accent() : ZODColor::roleMusic());
        if (m_active) {
            const QRectF mark(tile.right() - 5, tile.top() - 4, 10, 10);
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::bgPanel());
            p.drawEllipse(mark);
            OrynSymbols::paint(p, mark, QStringLiteral("checkmark.circle.fill"), 8, ZODColor::accent());
        }
        p.setFont(ORYNType::systemFont(8, m_active ? ORYNFontWeight::semibold : ORYNFontWeight::medium));
        p.setPen(m_active ? ZODColor::accent() : ZODColor::textSecondary());
        p.drawText(QRectF(0, 30, width(), 12), Qt::AlignHCenter | Qt::AlignTop, m_preset.name);
    }

private:
    AudioPreset m_preset;
    bool m_active = false;
};

} // namespace

ORYNColorGradePresetStrip::ORYNColorGradePresetStrip(Apply onApply, QWidget* parent)
    : QScrollArea(parent)
    , m_onApply(std::move(onApply))
{
    auto* row = new QWidget;
    auto* l = hstack(row, 8, QMargins(4, 4, 4, 4));
    for (const ColorGradeLook& look : ColorGradeLook::presets()) {
        auto* t = new LookTile(look, this, row);
        // The look is captured by value, so a click does not depend on the loop's reference.
        connect(t, &QAbstractButton::clicked, this, [this, look] {
            if (m_onApply)
                m_onApply(look.exposure, look.contrast, look.brightness, look.highlights, look.shadows,
                          look.saturation);
        });
        m_tiles << t;
        l->addWidget(t);
    }
    setupStrip(this, row);
}

QAbstractButton* ORYNColorGradePresetStrip::tile(int index) const
{
    // value() gives null for an index out of range, where at() would assert.
    return m_tiles.value(index);
}

void ORYNColorGradePresetStrip::setHovered(std::optional<QString> name)
{
    m_hovered = std::move(name);
    // The tile losing the highlight and the one gaining it both change, so the whole row is
    // repainted.
    for (QAbstractButton* t : m_tiles)
        t->update();
}

ORYNAudioPresetStrip::ORYNAudioPresetStrip(Apply onApply, QWidget* parent)
    : QScrollArea(parent)
    , m_onApply(std::move(onApply))
{
    auto* row = new QWidget;
    auto* l = hstack(row, 4, QMargins(0, 2, 0, 2));
    for (const AudioPreset& preset : AudioPreset::presets()) {
        auto* item = new AudioItem(preset, row);
        connect(item, &QAbstractButton::clicked, this, [this, preset] {
            // The applied name and the marks are updated before the callback runs, so a callback
            // that asks activePresetName() already gets the new preset. Clicking the applied
            // preset again hands its values over again.
            m_active = preset.name;
            refresh();
            if (m_onApply)
                m_onApply(preset.noiseRemoval, preset.humRemoval, preset.loudnessEnhance);
        });
        m_items << item;
        l->addWidget(item);
    }
    setupStrip(this, row);
}

QAbstractButton* ORYNAudioPresetStrip::item(int index) const
{
    return m_items.value(index);
}

void ORYNAudioPresetStrip::refresh()
{
    const auto& presets = AudioPreset::presets();
    // Item i belongs to preset i because the constructor appended one item per preset in list
    // order; a change to either order would mark the wrong item. The cast holds because m_items is
    // filled with AudioItem objects alone.
    for (int i = 0; i < m_items.size(); ++i)
        static_cast<AudioItem*>(m_items[i])->setActive(m_active == presets[i].name);
}

} // namespace oryn
