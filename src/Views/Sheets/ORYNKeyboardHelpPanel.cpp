#include "Views/Sheets/ORYNKeyboardHelpPanel.h"
#include "Views/Components/PanelKit.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PresetStrips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace {

QLabel* plain(const QString& text, const QFont& font, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(role);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

// The list's measures, in logical pixels.
constexpr int kListMargin = 20;
constexpr int kColumnGap = 24;
constexpr int kGroupGap = 16;
constexpr int kTitleBelow = 4;
constexpr int kRowGap = 8;
constexpr int kCapMinWidth = 72;
// A cap's border (1) and padding (8 across, 2 down) on each side.
constexpr int kCapInsetX = 9;
constexpr int kCapInsetY = 3;
constexpr int kCapToText = 8;
constexpr int kLeftColumnGroups = 3;

} // namespace

QList<ORYNKeyboardHelpPanel::ShortcutGroup> ORYNKeyboardHelpPanel::groups()
{
    // Keys written the way the menus show them (Ctrl+, Alt+, Shift+).
    return {
        {QStringLiteral("PLAYBACK"),
         {{QStringLiteral("Space"), QStringLiteral("Play / Pause")},
          {QStringLiteral("L"), QStringLiteral("Play forward (tap to accelerate: 2\u00D7, 4\u00D7)")},
          {QStringLiteral("K"), QStringLiteral("Pause")},
          {QStringLiteral("J"), QStringLiteral("Play reverse")},
          {QStringLiteral("Left / Right"), QStringLiteral("Step one frame")},
          {QStringLiteral("Shift+Left / Shift+Right"), QStringLiteral("Step ten frames")},
          {QStringLiteral("Up / Down"), QStringLiteral("Jump to previous / next edit")},
          {QStringLiteral("Ctrl+Alt+, / Ctrl+Alt+."), QStringLiteral("Jump to previous / next marker")}}},
        {QStringLiteral("TOOLS"),
         {{QStringLiteral("A"), QStringLiteral("Select tool")},
          {QStringLiteral("T"), QStringLiteral("Trim tool")},
          {QStringLiteral("B"), QStringLiteral("Blade tool")},
          {QStringLiteral("R"), QStringLiteral("Range select")},
          {QStringLiteral("Alt+Shift+V"), QStringLiteral("Show / Hide Video Animation strip")},
          {QStringLiteral("Shift+V"),
           QStringLiteral("Cycle animation parameter (opacity \u2192 scale \u2192 position\u2026)")},
          {QStringLiteral("Alt+Shift+A"), QStringLiteral("Show / Hide Audio Animation strip")},
          {QStringLiteral("Shift+A"), QStringLiteral("Cycle audio animation parameter")},
          {QStringLiteral("P"), QStringLiteral("Position tool")},
          {QStringLiteral("Z"), QStringLiteral("Zoom tool")},
          {QStringLiteral("H"), QStringLiteral("Hand (scroll)")}}},
        {QStringLiteral("EDITING"),
         {{QStringLiteral("Ctrl+Z"), QStringLiteral("Undo")},
          {QStringLiteral("Ctrl+Shift+Z"), QStringLiteral("Redo")},
          {QStringLiteral("Ctrl+C"), QStringLiteral("Copy")},
          {QStringLiteral("Ctrl+X"), QStringLiteral("Cut")},
          {QStringLiteral("Ctrl+V"), QStringLiteral("Paste at playhead")},
          {QStringLiteral("Ctrl+D"), QStringLiteral("Duplicate selection")},
          {QStringLiteral("Backspace"), QStringLiteral("Ripple delete")},
          {QStringLiteral("Alt+Backspace"), QStringLiteral("Delete \u2014 leave gap")},
          {QStringLiteral("Ctrl+Left"), QStringLiteral("Jump to previous edit point")},
          {QStringLiteral("Ctrl+Right"), QStringLiteral("Jump to next edit point")},
          {QStringLiteral("Alt+Left"), QStringLiteral("Nudge selected clips left 1 frame")},
          {QStringLiteral("Alt+Right"), QStringLiteral("Nudge selected clips right 1 frame")},
          {QStringLiteral("Alt+Shift+Left"), QStringLiteral("Nudge selected clips left 10 frames")},
          {QStringLiteral("Alt+Shift+Right"), QStringLiteral("Nudge selected clips right 10 frames")},
          {QStringLiteral(","), QStringLiteral("Nudge left 1 frame (or trim OUT point in Trim mode)")},
          {QStringLiteral("."), QStringLiteral("Nudge right 1 frame (or trim OUT point in Trim mode)")},
          {QStringLiteral("Shift+,"), QStringLiteral("Nudge left 10 frames (or trim 5 frames in Trim mode)")},
          {QStringLiteral("Shift+."), QStringLiteral("Nudge right 10 frames (or trim 5 frames in Trim mode)")},
          {QStringLiteral("M"), QStringLiteral("Add marker at playhead")},
          {QStringLiteral("["), QStringLiteral("Select previous clip")},
          {QStringLiteral("]"), QStringLiteral("Select next clip")},
          {QStringLiteral("Shift+["), QStringLiteral("Select all clips in lane")},
          {QStringLiteral("V"), QStringLiteral("Toggle clip enabled/disabled")},
          {QStringLiteral("Alt+Shift+M"), QStringLiteral("Mute / unmute selected clips")},
          {QStringLiteral("Alt+S"), QStringLiteral("Solo selected clip")},
          {QStringLiteral("Ctrl+L"), QStringLiteral("Toggle loop playback")},
          {QStringLiteral("Ctrl+Shift+L"), QStringLiteral("Loop selected clips")}}},
        {QStringLiteral("THREE-POINT EDIT"),
         {{QStringLiteral("E"), QStringLiteral("Append to timeline (end of primary storyline)")},
          {QStringLiteral("W"), QStringLiteral("Insert at playhead \u2014 ripples downstream")},
          {QStringLiteral("D"), QStringLiteral("Overwrite at playhead \u2014 no ripple")},
          {QStringLiteral("Q"), QStringLiteral("Connect to primary storyline (create B-roll/SFX)")},
          {QStringLiteral("F"), QStringLiteral("Match frame \u2014 reveal source in browser")},
          {QStringLiteral("Shift+F"), QStringLiteral("Reveal selected clip in browser")},
          {QStringLiteral("Home"), QStringLiteral("Go to start of timeline")},
          {QStringLiteral("End"), QStringLiteral("Go to end of timeline")}}},
        {QStringLiteral("TRIM TOOLS"),
         {{QStringLiteral("T"), QStringLiteral("Trim tool")},
          {QStringLiteral("B"), QStringLiteral("Blade tool \u2014 cut at click point")},
          {QStringLiteral("Ctrl+B"), QStringLiteral("Blade selected clips at playhead")},
          {QStringLiteral("Ctrl+Shift+B"), QStringLiteral("Blade All \u2014 cut every clip at playhead")},
          {QStringLiteral("Ctrl+Alt+Shift+W"), QStringLiteral("Blade at the In point")},
          {QStringLiteral("Ctrl+Alt+Shift+X"), QStringLiteral("Blade at the Out point")},
          {QStringLiteral("Ctrl+Alt+X"), QStringLiteral("Trim to selection \u2014 keep only I/O range")},
          {QStringLiteral("Ctrl+Shift+J"), QStringLiteral("Join Clips \u2014 remove through-edit at playhead")},
          {QStringLiteral("Ctrl+Shift+D"), QStringLiteral("Change Duration \u2014 set exact clip duration")},
          {QStringLiteral("Shift+X"), QStringLiteral("Extend Edit \u2014 stretch nearest clip edge to playhead")},
          {QStringLiteral("Shift+R"), QStringLiteral("Ripple sub-mode \u2014 extend/shrink, shift downstream")},
          {QStringLiteral("Shift+T"), QStringLiteral("Roll sub-mode \u2014 move edit point between adjacent clips")},
          {QStringLiteral("Shift+Y"),
           QStringLiteral("Slip sub-mode \u2014 shift source content, keep timeline position")},
          {QStringLiteral("Shift+U"), QStringLiteral("Slide sub-mode \u2014 move clip, ripple neighbors")},
          {QStringLiteral("Ctrl+Shift+T"), QStringLiteral("Apply the default transition to the selection")},
          {QStringLiteral("Right-click clip"), QStringLiteral("J-Cut / L-Cut / Compound clip / Transition")},
          {QStringLiteral("Drag clip edge"), QStringLiteral("Trim (mode-aware: Ripple / Roll / Slip / Slide)")},
          {QStringLiteral("Double-click marker"), QStringLiteral("Edit marker name and color")}}},
        {QStringLiteral("COLOR"),
         {{QStringLiteral("Ctrl+Alt+C"), QStringLiteral("Copy grade from clip")},
          {QStringLiteral("Ctrl+Alt+V"), QStringLiteral("Paste grade to selection")},
          {QStringLiteral("Ctrl+Alt+Shift+C"), QStringLiteral("Copy all attributes")},
          {QStringLiteral("Ctrl+Alt+Shift+V"), QStringLiteral("Paste attributes\u2026")},
          {QStringLiteral("Ctrl+Alt+P"), QStringLiteral("Paste effects")},
          {QStringLiteral("Ctrl+Alt+Shift+Backspace"), QStringLiteral("Remove all effects")},
          {QStringLiteral("Alt+Shift+U"), QStringLiteral("Turn all effects on / off")},
          {QStringLiteral("Alt+Shift+T"), QStringLiteral("Viewer: transform controls")},
          {QStringLiteral("Alt+Shift+C"), QStringLiteral("Viewer: crop controls")},
          {QStringLiteral("Alt+Shift+D"), QStringLiteral("Viewer: distort controls")},
          {QStringLiteral("Ctrl+H"), QStringLiteral("Find and replace title text")}}},
        {QStringLiteral("TIMELINE VIEW"),
         {{QStringLiteral("Ctrl+="), QStringLiteral("Zoom in")},
          {QStringLiteral("Ctrl+-"), QStringLiteral("Zoom out")},
          {QStringLiteral("Shift+Z"), QStringLiteral("Fit timeline to window")},
          {QStringLiteral("Alt+Z"), QStringLiteral("Zoom to selection")},
          {QStringLiteral("N"), QStringLiteral("Toggle snapping")},
          {QStringLiteral("S"), QStringLiteral("Expand audio")},
          {QStringLiteral("Ctrl+Shift+2"), QStringLiteral("Toggle Timeline Index")},
          {QStringLiteral("Ctrl+Shift+A"), QStringLiteral("Deselect all clips")},
          {QStringLiteral("Alt+W"), QStringLiteral("Insert 3-second gap at playhead")},
          {QStringLiteral(";"), QStringLiteral("Jump to previous edit point")},
          {QStringLiteral("'"), QStringLiteral("Jump to next edit point")},
          {QStringLiteral("Shift+I"), QStringLiteral("Jump playhead to In point")},
          {QStringLiteral("Shift+O"), QStringLiteral("Jump playhead to Out point")},
          {QStringLiteral("Click timecode"), QStringLiteral("Type a timecode to jump to that position")},
          {QStringLiteral("Ctrl+I"), QStringLiteral("Import media")},
          {QStringLiteral("Ctrl+E"), QStringLiteral("Export")},
          {QStringLiteral("Ctrl+Shift+E"), QStringLiteral("Export Captions (SRT)")},
          {QStringLiteral("Ctrl+S"), QStringLiteral("Save project")},
          {QStringLiteral("Ctrl+/"), QStringLiteral("Keyboard shortcuts (this panel)")}}},
        {QStringLiteral("AI"),
         {{QStringLiteral("Ctrl+Alt+O"), QStringLiteral("Open AI inspector panel")},
          {QStringLiteral("Ctrl+Alt+Shift+T"), QStringLiteral("Generate chapter markers")},
          {QStringLiteral("Ctrl+Alt+Shift+D"), QStringLiteral("Duck music under dialogue")},
          {QStringLiteral("Ctrl+Alt+Z"), QStringLiteral("Generate AI draft")},
          {QStringLiteral("Ctrl+Alt+F"), QStringLiteral("AI quick fix")}}},
        // Keys that carry Control on the other desktop: Ctrl+Alt, with Shift where
        // the desktop keeps Ctrl+Alt with that key or another command has it.
        {QStringLiteral("PANELS AND VIEWERS"),
         {{QStringLiteral("Ctrl+Alt+Shift+6"), QStringLiteral("Comparison viewer")},
          {QStringLiteral("Ctrl+Alt+Shift+M"), QStringLiteral("Angle viewer (multicam angle editor)")},
          {QStringLiteral("Ctrl+Alt+Shift+L"), QStringLiteral("Apply LUT\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+F"), QStringLiteral("Freeze Frame\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+/"), QStringLiteral("Go To Timecode\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+K"), QStringLiteral("Keywords\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+1"), QStringLiteral("Color Board\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+2"), QStringLiteral("Color Wheels\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+3"), QStringLiteral("Color Curves\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+7"), QStringLiteral("Video Scopes")},
          {QStringLiteral("Ctrl+Alt+Shift+8"), QStringLiteral("Voiceover Recorder\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+9"), QStringLiteral("Normalize Audio\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+0"), QStringLiteral("Audio Meter")},
          {QStringLiteral("Ctrl+Alt+Shift+J"), QStringLiteral("Detached Audio\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+U"), QStringLiteral("Auto Subtitles\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+R"), QStringLiteral("Video Scaler / Reformat\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+S"), QStringLiteral("Stabilize Video\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+Q"), QStringLiteral("Equalization\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+N"), QStringLiteral("Noise Reduction\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+H"), QStringLiteral("Shot Match\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+Y"), QStringLiteral("HDR\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+O"), QStringLiteral("Lens Correction\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+I"), QStringLiteral("Video Filters\u2026")},
          {QStringLiteral("Ctrl+Alt+Shift+Up"), QStringLiteral("Move clip to a higher layer")},
          {QStringLiteral("Ctrl+Alt+Shift+Down"), QStringLiteral("Move clip to a lower layer")}}},
        {QStringLiteral("MARKERS"),
         {{QStringLiteral("M"), QStringLiteral("Add marker at playhead")},
          {QStringLiteral("Ctrl+Alt+."), QStringLiteral("Next marker")},
          {QStringLiteral("Ctrl+Alt+,"), QStringLiteral("Previous marker")},
          {QStringLiteral("I"), QStringLiteral("Set In Point")},
          {QStringLiteral("O"), QStringLiteral("Set Out Point")},
          {QStringLiteral("Alt+Shift+I"), QStringLiteral("Clear In Point")},
          {QStringLiteral("Alt+Shift+O"), QStringLiteral("Clear Out Point")},
          {QStringLiteral("Alt+X"), QStringLiteral("Clear I/O Range")}}},
    };
}

/// The groups drawn in two columns: each group's title, then a row per shortcut (key
/// cap, description wrapping beside it). Placement is worked out once per width.
class ORYNKeyboardHelpPanel::RowList : public QWidget {
public:
    explicit RowList(QList<ShortcutGroup> groups, QWidget* parent)
        : QWidget(parent)
        , m_groups(std::move(groups))
        , m_titleFont(ORYNType::systemFont(9, ORYNFontWeight::bold))
        , m_capFont(ORYNType::monoFont(11, ORYNFontWeight::medium))
        , m_textFont(ORYNType::systemFont(11))
    {
        m_titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Read as one text, since the rows are not widgets of their own.
        QStringList lines;
        for (const ShortcutGroup& group : m_groups) {
            lines.append(group.title);
            for (const auto& [key, description] : group.shortcuts)
                lines.append(key + QStringLiteral(": ") + description);
        }
        setAccessibleName(QStringLiteral("Keyboard Shortcuts"));
        setAccessibleDescription(lines.join(u'\n'));
    }

    const QList<RowPlacement>& rows() const { return placed(width()).rows; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return placed(width).height; }
    QSize sizeHint() const override
    {
        const int width = this->width() > 0 ? this->width() : 640;
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const Placement& placement = placed(width());
        const QRect dirty = event->rect();
        QPainter p(this);
        p.setFont(m_titleFont);
        p.setPen(ZODColor::textDisabled());
        for (const auto& [title, rect] : placement.titles)
            if (rect.intersects(dirty))
                p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
        QList<const RowPlacement*> shown;
        for (const RowPlacement& row : placement.rows)
            if (row.cap.united(row.descriptionText).intersects(dirty))
                shown.append(&row);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ZODColor::borderSubtle(), 1));
        p.setBrush(ZODColor::bgDeep());
        for (const RowPlacement* row : shown)
            p.drawRoundedRect(QRectF(row->cap).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(m_capFont);
        p.setPen(ZODColor::textPrimary());
        for (const RowPlacement* row : shown)
            p.drawText(row->cap, Qt::AlignCenter | Qt::TextSingleLine, row->key);
        p.setFont(m_textFont);
        p.setPen(ZODColor::textSecondary());
        for (const RowPlacement* row : shown)
            p.drawText(row->descriptionText, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row->description);
    }

private:
    struct Placement {
        int width = -1;
        int height = 0;
        QList<std::pair<QString, QRect>> titles;
        QList<RowPlacement> rows;
    };

    const Placement& placed(int width) const
    {
        if (m_placement.width == width)
            return m_placement;
        Placement placement;
        placement.width = width;
        const QFontMetrics titleMetrics(m_titleFont);
        const QFontMetrics capMetrics(m_capFont);
        const QFontMetrics textMetrics(m_textFont);
        const int columnWidth = std::max(0, (width - 2 * kListMargin - kColumnGap) / 2);
        const int capHeight = capMetrics.height() + 2 * kCapInsetY;
        int bottom = kListMargin;
        for (const int column : {0, 1}) {
            const int x = kListMargin + column * (columnWidth + kColumnGap);
            int y = kListMargin;
            bool first = true;
            for (qsizetype i = 0; i < m_groups.size(); ++i) {
                if ((i < kLeftColumnGroups) != (column == 0))
                    continue;
                const ShortcutGroup& group = m_groups[i];
                if (!first)
                    y += kGroupGap;
                first = false;
                placement.titles.append({group.title, QRect(x, y, columnWidth, titleMetrics.height())});
                y += titleMetrics.height() + kTitleBelow;
                for (const auto& [key, description] : group.shortcuts) {
                    y += kRowGap;
                    // Measured as a label measures its text, so the caps keep their widths.
                    const int keyWidth =
                        capMetrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextSingleLine, key).width();
                    const int capWidth = std::max(kCapMinWidth, keyWidth + 2 * kCapInsetX);
                    const int textWidth = std::max(1, columnWidth - capWidth - kCapToText);
                    const int textHeight =
                        textMetrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, description)
                            .height();
                    const int rowHeight = std::max(capHeight, textHeight);
                    RowPlacement row{key, description, QRect(x, y, capWidth, capHeight), {}, {}};
                    row.keyText = QRect(x + (capWidth - keyWidth) / 2, y + kCapInsetY, keyWidth, capMetrics.height());
                    row.descriptionText =
                        QRect(x + capWidth + kCapToText, y + (rowHeight - textHeight) / 2, textWidth, textHeight);
                    placement.rows.append(row);
                    y += rowHeight;
                }
            }
            bottom = std::max(bottom, y);
        }
        placement.height = bottom + kListMargin;
        m_placement = std::move(placement);
        return m_placement;
    }

    QList<ShortcutGroup> m_groups;
    QFont m_titleFont;
    QFont m_capFont;
    QFont m_textFont;
    mutable Placement m_placement;
};

ORYNKeyboardHelpPanel::ORYNKeyboardHelpPanel(std::function<void()> dismiss, std::function<void()> openRemapper,
                                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ORYNKeyboardHelpPanel"));
    setFixedSize(640, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 20, 20, 16);
    head->setSpacing(8);
    head->addWidget(new SymbolView(QStringLiteral("keyboard"), 13, ZODColor::accent(), this));
    QLabel* heading = plain(QStringLiteral("Keyboard Shortcuts"), ORYNType::systemFont(15, ORYNFontWeight::semibold),
                            QStringLiteral("keyboardHelpTitle"), this);
    PanelKit::styleBareText(heading, ZODColor::textPrimary());
    head->addWidget(heading);
    head->addStretch(1);
    m_customize = new QPushButton(QStringLiteral("Customize\u2026"), this);
    m_customize->setFont(ORYNType::systemFont(12));
    PanelKit::styleLook(
        m_customize,
        {.normal = {.text = PanelKit::SheetColour::rgbaReal(ZODColor::accent()),
                    .fill = PanelKit::SheetColour::transparent(),
                    .edge = PanelKit::SheetEdge::nothing(),
                    .padding = {2, 6}},
         .disabled = PanelKit::SheetBox{.text = PanelKit::SheetColour::rgbaReal(ZODColor::textDisabled())}});
    // Without a remapper to open the button stays, disabled.
    m_customize->setEnabled(bool(openRemapper));
    connect(m_customize, &QPushButton::clicked, this, [openRemapper] {
        if (openRemapper)
            openRemapper();
    });
    head->addWidget(m_customize);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    PanelKit::styleLook(
        m_done,
        {.normal = {.text = PanelKit::SheetColour::white(),
                    .fill = PanelKit::SheetColour::rgbaReal(ZODColor::accent()),
                    .edge = PanelKit::SheetEdge::nothing(),
                    .radius = 5,
                    .padding = {3, 12}},
         .focus = PanelKit::SheetBox{
             .edge = PanelKit::SheetEdge(1, PanelKit::SheetColour::rgbaReal(ZODColor::textPrimary()))}});
    connect(m_done, &QPushButton::clicked, this, [dismiss] {
        if (dismiss)
            dismiss();
    });
    head->addWidget(m_done);
    column->addLayout(head);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this, Qt::Horizontal));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelKit::styleClearScrollArea(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new RowList(groups(), scroll);
    scroll->setWidget(m_list);
    // The scroll area fills what it holds; the sheet's rounded panel shows through instead.
    m_list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // The list takes the focus, so arrow and page keys scroll it; Tab reaches "Done".
    scroll->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(scroll);
}

QList<ORYNKeyboardHelpPanel::RowPlacement> ORYNKeyboardHelpPanel::rowPlacements() const
{
    return m_list->rows();
}

QSize ORYNKeyboardHelpPanel::listSize() const
{
    return m_list->size();
}

void ORYNKeyboardHelpPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::bgPanel());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace oryn
