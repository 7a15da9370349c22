/*
 * Builds a column of switch rows, preset rows and clip height buttons, and turns each click into
 * one of the optional callbacks in m_actions. A click on the first three switches or on a height
 * only reports; their marks move when the owner answers with setInputs. The last two switches flip
 * flags kept here and are redrawn at once. restyle() turns the stored values into looks, so the
 * constructor, setInputs and those two switches all finish with it.
 */
#include "Views/Editor/Timeline/Panel/ORYNTimelineAppearancePopover.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/PanelLine.h"
#include "Views/Editor/Timeline/Panel/PanelRows.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oryn {

namespace {

// The last enumerator leaves the switch through break, so the return at the end also serves a
// value that no case names.
const char* presetSymbol(ORYNClipAppearancePreset preset)
{
    switch (preset) {
    case ORYNClipAppearancePreset::full: return "square.grid.2x2";
    case ORYNClipAppearancePreset::nameAndWave: return "waveform.and.magnifyingglass";
    case ORYNClipAppearancePreset::waveformOnly: return "waveform";
    case ORYNClipAppearancePreset::nameOnly: return "text.line.last.and.arrowtriangle.forward";
    case ORYNClipAppearancePreset::filmstrip: break;
    }
    return "film.stack";
}

/// One clip-height choice: a bar as tall as the height it stands for and its letter.
class HeightButton : public PanelButton {
public:
    HeightButton(ORYNClipHeightMode mode, std::function<void()> action)
        : PanelButton({}, std::move(action))
        , m_mode(mode)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Padding 8, the tallest bar 22, a gap of 4, the letter 10 and padding 8 make 52. Sizing
        // for the tallest bar gives the buttons one height whatever bar they draw.
        setFixedHeight(8 + 22 + 4 + 10 + 8);
    }
    // Only changes the mark and asks for a repaint; it never runs the button's action, so
    // restyle() may call it freely.
    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double barH = m_mode == ORYNClipHeightMode::compact ? 10 : m_mode == ORYNClipHeightMode::tall ? 22 : 16;
        const double letterH = 10;
        // Centres bar and letter as one block. At height 52 the compact bar gives (52 - 24) / 2 =
        // 14, so the bar covers 14 to 24 and the letter 28 to 38; the tall bar starts at 8.
        const double top = (height() - (barH + 4 + letterH)) / 2;
        QPainterPath bar;
        bar.addRoundedRect(QRectF(width() / 2.0 - 12, top, 24, barH), 2, 2);
        p.fillPath(bar, m_current ? ZODColor::accent() : ZODColor::withOpacity(ZODColor::textDisabled(), 0.35));
        p.setFont(ORYNType::systemFont(7.5, ORYNFontWeight::medium));
        p.setPen(m_current ? ZODColor::accent() : ZODColor::textSecondary());
        const char* letter = m_mode == ORYNClipHeightMode::compact ? "S"
            : m_mode == ORYNClipHeightMode::tall                   ? "L"
                                                                   : "M";
        p.drawText(QRectF(0, top + barH + 4, width(), letterH), Qt::AlignCenter, QString::fromLatin1(letter));
    }

private:
    ORYNClipHeightMode m_mode;
    bool m_current = false;
};

} // namespace

ORYNTimelineAppearancePopover::ORYNTimelineAppearancePopover(bool showWaveforms, bool showThumbnails,
                                                             bool showClipNames, ORYNClipHeightMode clipHeightMode,
                                                             TimelineAppearanceActions actions, QWidget* parent)
    : QWidget(parent)
    , m_showWaveforms(showWaveforms)
    , m_showThumbnails(showThumbnails)
    , m_showClipNames(showClipNames)
    , m_height(clipHeightMode)
    , m_actions(std::move(actions))
{
    setFixedWidth(216);
    PanelKit::fill(this, ZODColor::bgPanel());
    auto* col = PanelKit::column(this);
    col->addWidget(PanelRows::sectionTitle(QStringLiteral("TIMELINE APPEARANCE"), {12, 12, 12, 8}));
    // The order here is the order of the rows and must match the switches table in restyle(),
    // which pairs them by index alone. The first three entries leave their flags untouched, so
    // without a following setInputs their marks stay as they were.
    const std::function<void()> toggles[] = {
        [this] {
            if (m_actions.onToggleWaveforms)
                m_actions.onToggleWaveforms();
        },
        [this] {
            if (m_actions.onToggleThumbnails)
                m_actions.onToggleThumbnails();
        },
        [this] {
            if (m_actions.onToggleClipNames)
                m_actions.onToggleClipNames();
        },
        [this] {
            m_showTransitions = !m_showTransitions;
            restyle();
        },
        [this] {
            m_roleColoring = !m_roleColoring;
            restyle();
        },
    };
    for (const auto& action : toggles) {
        // Created with an empty look; the restyle() at the end of the constructor gives the row
        // its label and symbol.
        auto* row = new PanelButton({}, action);
        col->addWidget(row);
        m_switches.append(row);
    }
    const auto divider = [col] {
        col->addSpacing(4);
        col->addWidget(PanelLine::horizontal(ZODColor::borderSubtle()));
        col->addSpacing(4);
    };
    divider();
    col->addWidget(PanelRows::sectionTitle(QStringLiteral("PRESETS"), {12, 0, 12, 4}));
    for (const ORYNClipAppearancePreset preset : allCases<ORYNClipAppearancePreset>()) {
        // Preset rows get their look once, here. No preset is marked as current, so restyle()
        // leaves them alone.
        PanelButtonLook look =
            PanelRows::row(QString::fromUtf8(presetSymbol(preset)), 10, ZODColor::textSecondary(), rawValue(preset));
        auto* button = new PanelButton(look, [this, preset] {
            // Close first: the preset then applies to a timeline without the popover over it.
            if (m_actions.onDismiss)
                m_actions.onDismiss();
            // m_actions is read again after onDismiss has returned, so that callback must not
            // destroy this popover on the spot; deleting it later from the event loop is fine.
            if (m_actions.onSetClipAppearance)
                m_actions.onSetClipAppearance(preset);
        });
        col->addWidget(button);
        m_presets.append(button);
    }
    divider();
    col->addWidget(PanelRows::sectionTitle(QStringLiteral("CLIP HEIGHT"), {12, 0, 12, 4}));
    auto* heights = new QWidget;
    auto* row = PanelKit::row(heights, {8, 0, 8, 8});
    for (const ORYNClipHeightMode mode : allCases<ORYNClipHeightMode>()) {
        // Setting the exact height wins. With only onCycleClipHeight present, a click on any of
        // the buttons asks for one cycle step and the mode of the clicked button is not passed on.
        auto* button = new HeightButton(mode, [this, mode] {
            if (m_actions.onSetClipHeight)
                m_actions.onSetClipHeight(mode);
            else if (m_actions.onCycleClipHeight)
                m_actions.onCycleClipHeight();
        });
        row->addWidget(button, 1);
        // Kept as plain PanelButton pointers. Only HeightButton objects may go into this list,
        // because restyle() casts them back without a check.
        m_heights.append(button);
    }
    col->addWidget(heights);
    restyle();
}

// Takes over the owner's four values. The transitions and role colouring flags are not among them
// and keep what the user last clicked.
void ORYNTimelineAppearancePopover::setInputs(bool showWaveforms, bool showThumbnails, bool showClipNames,
                                              ORYNClipHeightMode clipHeightMode)
{
    m_showWaveforms = showWaveforms;
    m_showThumbnails = showThumbnails;
    m_showClipNames = showClipNames;
    m_height = clipHeightMode;
    restyle();
}

void ORYNTimelineAppearancePopover::restyle()
{
    struct Switch {
        const char* label;
        const char* symbol;
        bool on;
    };
    // One entry per row, in the order of the constructor's toggles. The loop below runs over
    // m_switches, so a sixth row without a sixth entry here would read past the end of this table.
    const Switch switches[] = {
        {"Audio Waveforms", "waveform", m_showWaveforms},  {"Video Thumbnails", "photo", m_showThumbnails},
        {"Clip Names", "textformat", m_showClipNames},     {"Transitions", "arrow.left.arrow.right", m_showTransitions},
        {"Role Coloring", "paintpalette", m_roleColoring},
    };
    for (qsizetype i = 0; i < m_switches.size(); ++i) {
        const Switch& s = switches[i];
        PanelButtonLook look =
            PanelRows::row(QString::fromUtf8(s.symbol), 11, s.on ? ZODColor::accent() : ZODColor::textSecondary(),
                           QString::fromUtf8(s.label));
        look.trailingMark = s.on ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
        look.trailingMarkSize = 12;
        look.trailingMarkColor = s.on ? ZODColor::accent() : ZODColor::textDisabled();
        m_switches[i]->setLook(look);
    }
    // The constructor built the buttons from the same allCases list, so button i stands for
    // modes[i] and at most the buttons equal to m_height are marked.
    const QList<ORYNClipHeightMode> modes = allCases<ORYNClipHeightMode>();
    for (qsizetype i = 0; i < m_heights.size(); ++i)
        static_cast<HeightButton*>(m_heights[i])->setCurrent(modes[i] == m_height);
}

} // namespace oryn
