/*
 * Builds the keyboard help sheet: a header with two buttons above a scrolled list of shortcut
 * rows. The rows come from the registered key listings, are gathered into titled groups once at
 * construction, and are handed to a single widget that paints them all. That widget works out
 * every rectangle for a given width and keeps the result, and its size, its painting and the row
 * placements reported by the panel all read that one cached layout. Texts and fonts are fixed
 * after construction, which is why the width alone can serve as the cache key.
 */
#include "Views/Sheets/ORYNKeyboardHelpPanel.h"
#include "Views/Components/PanelKit.h"

#include "Core/Input/KeyListing.h"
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

// Plain text format keeps markup characters in a text from being read as rich text; the role
// becomes the object name, by which the label can be found.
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
// The first row adds kRowGap as well, so it starts 4 + 8 = 12 pixels below its title.
constexpr int kTitleBelow = 4;
constexpr int kRowGap = 8;
constexpr int kCapMinWidth = 72;
// A cap's border (1) and padding (8 across, 2 down) on each side.
constexpr int kCapInsetX = 9;
// Border 1 plus padding 2 on each side: a font 14 pixels high gives a cap of 14 + 2 * 3 = 20.
constexpr int kCapInsetY = 3;
constexpr int kCapToText = 8;
constexpr int kLeftColumnGroups = 3;

} // namespace

QList<ORYNKeyboardHelpPanel::ShortcutGroup> ORYNKeyboardHelpPanel::groups()
{
    // Each row is declared with the command it describes (KeyList::keyboardHelp), its
    // key written the way the menus show them (Ctrl+, Alt+, Shift+); the groups come
    // in the order of their first rows.
    QList<ShortcutGroup> groups;
    // A new group starts whenever the title differs from the last one, so only neighbouring rows
    // are merged. Rows of one group must be adjacent in the listing; a title that returns later
    // would open a second group under the same name.
    for (const ListedKey& row : listedKeys(KeyList::keyboardHelp)) {
        if (groups.isEmpty() || groups.last().title != row.group)
            groups.append({row.group, {}});
        groups.last().shortcuts.append({row.key, row.name});
    }
    return groups;
}

/// The groups drawn in two columns: each group's title, then a row per shortcut (key
/// cap, description wrapping beside it). Placement is worked out once per width.
class ORYNKeyboardHelpPanel::RowList : public QWidget {
public:
    // The fonts set here are used both to measure and to paint. Changing a font or the groups
    // later would also need m_placement reset, since a cached layout is reused for as long as the
    // width is the same.
    explicit RowList(QList<ShortcutGroup> groups, QWidget* parent)
        : QWidget(parent)
        , m_groups(std::move(groups))
        , m_titleFont(ORYNType::systemFont(9, ORYNFontWeight::bold))
        , m_capFont(ORYNType::monoFont(11, ORYNFontWeight::medium))
        , m_textFont(ORYNType::systemFont(11))
    {
        m_titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The scroll area looks at this flag in the size policy, not just at the override of
        // hasHeightForWidth, before it asks for the height that fits its width.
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
        // Before the first layout the widget may have no width, so the sheet's own 640 stands in
        // and the height is still a realistic one.
        const int width = this->width() > 0 ? this->width() : 640;
        return {width, heightForWidth(width)};
    }
    // A zero minimum lets the scroll area shrink the list to the viewport's width instead of
    // keeping it wider and cutting off the right column.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // Draws in passes (titles, cap boxes, key texts, descriptions), so font, pen and brush are set
    // once per pass rather than once per row. Only what touches the exposed rectangle is drawn,
    // which keeps scrolling cheap.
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
        // These pointers lead into the cached placement. They hold for this paint because nothing
        // here asks for a layout at another width.
        QList<const RowPlacement*> shown;
        for (const RowPlacement& row : placement.rows)
            if (row.cap.united(row.descriptionText).intersects(dirty))
                shown.append(&row);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ZODColor::borderSubtle(), 1));
        p.setBrush(ZODColor::bgDeep());
        // The half pixel inset centres the 1 pixel border on whole pixels and keeps it inside the
        // cap.
        for (const RowPlacement* row : shown)
            p.drawRoundedRect(QRectF(row->cap).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(m_capFont);
        p.setPen(ZODColor::textPrimary());
        for (const RowPlacement* row : shown)
            p.drawText(row->cap, Qt::AlignCenter | Qt::TextSingleLine, row->key);
        p.setFont(m_textFont);
        p.setPen(ZODColor::textSecondary());
        // Font and wrap flag must match those used for measuring in placed(), or the text could
        // break into more lines than its box has room for.
        for (const RowPlacement* row : shown)
            p.drawText(row->descriptionText, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row->description);
    }

private:
    struct Placement {
        // No real width equals -1, so the first request always computes a layout.
        int width = -1;
        int height = 0;
        QList<std::pair<QString, QRect>> titles;
        QList<RowPlacement> rows;
    };

    // Returns the layout for a width, computing it only when the width differs from the cached
    // one. A single layout is kept, so a call with another width overwrites what an earlier
    // returned reference shows.
    const Placement& placed(int width) const
    {
        if (m_placement.width == width)
            return m_placement;
        Placement placement;
        placement.width = width;
        const QFontMetrics titleMetrics(m_titleFont);
        const QFontMetrics capMetrics(m_capFont);
        const QFontMetrics textMetrics(m_textFont);
        // At width 640 each column gets (640 - 2 * 20 - 24) / 2 = 288 pixels: the left one starts
        // at x = 20, the right one at 332, and that ends at 620, a margin short of the edge. Very
        // narrow widths give 0 rather than a negative number.
        const int columnWidth = std::max(0, (width - 2 * kListMargin - kColumnGap) / 2);
        const int capHeight = capMetrics.height() + 2 * kCapInsetY;
        // Starting at the top margin gives a list without groups a height of 40, the two margins.
        int bottom = kListMargin;
        for (const int column : {0, 1}) {
            const int x = kListMargin + column * (columnWidth + kColumnGap);
            int y = kListMargin;
            bool first = true;
            for (qsizetype i = 0; i < m_groups.size(); ++i) {
                // Skips groups that belong to the other column: indexes 0 to 2 go left, 3 and up
                // go right.
                if ((i < kLeftColumnGroups) != (column == 0))
                    continue;
                const ShortcutGroup& group = m_groups[i];
                // The gap separates groups, so the first group in each column starts right at the
                // margin and the two columns line up at the top.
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
                    // A key 40 pixels wide needs 40 + 18 = 58 and gets the minimum of 72; one 60
                    // wide gets 78. In a 288 pixel column the 72 pixel cap leaves 288 - 72 - 8 =
                    // 208 for the description.
                    const int capWidth = std::max(kCapMinWidth, keyWidth + 2 * kCapInsetX);
                    // At least 1, so that wrapping is measured against a real width even when the
                    // cap fills the column.
                    const int textWidth = std::max(1, columnWidth - capWidth - kCapToText);
                    const int textHeight =
                        textMetrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, description)
                            .height();
                    // The taller of cap and text sets the row. With a cap of 20, a 14 pixel text
                    // moves down by 3 to sit centred beside it; a 28 pixel text starts at the
                    // row's top, and the cap stays at the top too.
                    const int rowHeight = std::max(capHeight, textHeight);
                    RowPlacement row{key, description, QRect(x, y, capWidth, capHeight), {}, {}};
                    // Painting centres the key in the whole cap; this box records the measured
                    // extent for callers of rowPlacements().
                    row.keyText = QRect(x + (capWidth - keyWidth) / 2, y + kCapInsetY, keyWidth, capMetrics.height());
                    row.descriptionText =
                        QRect(x + capWidth + kCapToText, y + (rowHeight - textHeight) / 2, textWidth, textHeight);
                    placement.rows.append(row);
                    y += rowHeight;
                }
            }
            // The taller column decides the height of the list.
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

// Both callbacks are copied into the button connections, and either may be empty: the clicks check
// before calling.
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
    // With both bars off the viewport keeps the full width for the columns; the content can still
    // be scrolled by wheel and keys.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelKit::styleClearScrollArea(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new RowList(groups(), scroll);
    // The scroll area takes ownership of the list and switches its background filling on, so the
    // call that switches it off has to come after this one.
    scroll->setWidget(m_list);
    // The scroll area fills what it holds; the sheet's rounded panel shows through instead.
    m_list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // The list takes the focus, so arrow and page keys scroll it; Tab reaches "Done".
    scroll->setFocusPolicy(Qt::StrongFocus);
    // Giving focus to the panel passes it on to the scroll area, so the scroll keys work without a
    // click first.
    setFocusProxy(scroll);
}

QList<ORYNKeyboardHelpPanel::RowPlacement> ORYNKeyboardHelpPanel::rowPlacements() const
{
    // Computes the layout first if the list's current width has not been placed yet.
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
