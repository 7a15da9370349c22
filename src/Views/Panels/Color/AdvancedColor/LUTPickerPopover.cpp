/*
 * Lists the LUTs a user can pick and passes the chosen one to the caller's callbacks. The list is
 * cleared and built anew whenever the library reports a change. Hover is one shared id on the
 * popover: rows set it from their enter and leave events, and paint themselves by comparing it
 * with the id of their own LUT. A click on a row and a finished import both end in select.
 */
#include "Views/Panels/Color/AdvancedColor/LUTPickerPopover.h"

#include "Core/Store/CustomLUTLibrary.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;
using namespace Qt::Literals::StringLiterals;

namespace {

/// One pickable LUT: swatch, name, and the hover highlight.
class PickerLUTButton : public QPushButton {
public:
    PickerLUTButton(const ColorLUT& lut, LUTPickerPopover* picker, QWidget* parent)
        : QPushButton(parent)
        , m_lut(lut)
        , m_picker(picker)
    {
        setObjectName(u"lutRow:"_s + lut.id);
        setAccessibleName(lut.name);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(26);
        setFlat(true);
        connect(this, &QPushButton::clicked, this, [this] { m_picker->select(m_lut); });
    }

protected:
    void enterEvent(QEnterEvent*) override { m_picker->setHoveredID(m_lut.id); }
    void leaveEvent(QEvent*) override
    {
        // Cleared only while this row still holds the hover: if the next row's enter event comes
        // first, a late leave here must not wipe the new id.
        if (m_picker->hoveredID() == m_lut.id)
            m_picker->setHoveredID(std::nullopt);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_picker->hoveredID() == m_lut.id)
            p.fillRect(rect(), Kit::grey(0.14));
        // Centred by height: in a row 26 high, (26 - 14) / 2 puts the top of the swatch at 6.
        const QRectF swatch(10, (height() - 14) / 2.0, 20, 14);
        const auto [first, second] = LUTPickerPopover::swatchColours(m_lut.id);
        QLinearGradient gradient(swatch.topLeft(), swatch.topRight());
        gradient.setColorAt(0, first);
        gradient.setColorAt(1, second);
        QPainterPath shape;
        shape.addRoundedRect(swatch, 3, 3);
        p.fillPath(shape, gradient);
        const QFont f = ORYNType::systemFont(11);
        p.setFont(f);
        p.setPen(Kit::grey(0.82));
        // The text starts at 38, which is 8 after the swatch ends at 10 + 20 = 30, and stops 6
        // before the right edge. A longer name is elided to that width.
        const QRect text = rect().adjusted(38, 0, -6, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(m_lut.name, Qt::ElideRight, text.width()));
    }

private:
    // A copy, as the library's list may change while the row is still on screen.
    ColorLUT m_lut;
    LUTPickerPopover* m_picker;
};

QLabel* pickerHeader(const QString& text, QWidget* parent)
{
    auto* title = Kit::label(text, 9, ORYNFontWeight::semibold, Kit::grey(0.42), false, parent);
    QFont f = title->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    title->setFont(f);
    title->setContentsMargins(10, 8, 10, 4);
    return title;
}

} // namespace

LUTPickerPopover::LUTPickerPopover(CustomLUTLibrary& library, LUTPickerActions actions, QWidget* parent)
    : QFrame(parent)
    , m_library(library)
    , m_actions(std::move(actions))
{
    setObjectName(u"LUTPickerPopover"_s);
    setAttribute(Qt::WA_StyledBackground);
    Kit::fill(this, Kit::grey(0.1));
    auto* outer = Kit::column(this);
    auto* content = new QWidget(this);
    Kit::fill(content, Kit::grey(0.1));
    m_list = Kit::column(content);
    auto* scroll = Kit::scrollArea(content, this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);
    // Neither the trash buttons nor importFile touches the rows; they change when the library
    // signals. The first fill is called by hand and needs m_list, so it comes after the layout is
    // made.
    connect(&m_library, &CustomLUTLibrary::changed, this, &LUTPickerPopover::rebuild);
    rebuild();
}

// No custom LUT gives 12 × 26 + 120 = 432 and one gives 458; two would give 484 and are cut to
// 460. From there on the list scrolls inside the same height.
int LUTPickerPopover::heightFor(qsizetype customCount)
{
    return int(std::min<qsizetype>((customCount + 12) * 26 + 120, 460));
}

std::pair<QColor, QColor> LUTPickerPopover::swatchColours(const QString& id)
{
    const auto rgb = [](double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); };
    if (id == u"lut_teal_org"_s)
        return {rgb(0, 0.5, 0.5), rgb(0.9, 0.5, 0.1)};
    if (id == u"lut_noir"_s)
        return {rgb(0, 0, 0), rgb(0.4, 0.4, 0.4)};
    if (id == u"lut_velvia"_s)
        return {rgb(0.8, 0.15, 0.1), rgb(0.1, 0.6, 0.3)};
    if (id == u"lut_arctic"_s)
        return {rgb(0.6, 0.8, 1.0), rgb(0.9, 0.9, 0.9)};
    // An id without fixed colours takes its hue from the low byte of its hash, so a LUT keeps its
    // swatch across rebuilds. The second hue lies 0.1 further round and wraps at 1: byte 51 gives
    // 0.2 and 0.3, byte 255 gives 1.0 and about 0.1.
    const double h = double(qHash(id) & 255u) / 255.0;
    const double h2 = std::fmod(h + 0.1, 1.0);
    return {QColor::fromHsvF(float(h), 0.4f, 0.5f), QColor::fromHsvF(float(h2), 0.3f, 0.8f)};
}

void LUTPickerPopover::setHoveredID(std::optional<QString> id)
{
    if (m_hoveredID == id)
        return;
    m_hoveredID = std::move(id);
    // All rows repaint, since both the row that loses the highlight and the one that gains it must
    // be drawn again.
    for (QWidget* row : findChildren<PickerLUTButton*>())
        row->update();
}

// Nothing is done after the callback, because onSelect may close this popover.
void LUTPickerPopover::select(const ColorLUT& lut)
{
    if (m_actions.onSelect)
        m_actions.onSelect(lut);
}

void LUTPickerPopover::importFile(const QString& path)
{
    // Read and copied off the GUI thread; the new LUT is picked when it is in.
    m_library.importInBackground(path, [self = QPointer(this)](const CustomLUTLibrary::ImportOutcome& imported) {
        // The import can finish after the popover was closed and deleted. The guarded pointer is
        // null then, and neither callback is called.
        if (!self)
            return;
        if (!imported) {
            if (self->m_actions.onError)
                self->m_actions.onError(imported.error().description());
            return;
        }
        self->select(*imported);
    });
}

void LUTPickerPopover::rebuild()
{
    Kit::clear(m_list);
    // New rows get this widget, or a line inside it, as their parent. That keeps them in the
    // popover's widget tree, where setHoveredID looks for them.
    QWidget* content = m_list->parentWidget();
    m_list->addWidget(pickerHeader(u"LUT PRESETS"_s, content));
    for (const ColorLUT& lut : ColorLUT::builtIns())
        if (lut.id != u"lut_none"_s)
            m_list->addWidget(new PickerLUTButton(lut, this, content));
    const QList<ColorLUT>& custom = m_library.luts();
    if (!custom.isEmpty()) {
        m_list->addWidget(Kit::divider(content));
        m_list->addWidget(pickerHeader(u"CUSTOM"_s, content));
        for (const ColorLUT& lut : custom) {
            auto* line = new QWidget(content);
            auto* row = Kit::row(line);
            row->addWidget(new PickerLUTButton(lut, this, line), 1);
            auto* trash = Kit::plainButton(QString(), 10, ZODColor::red(), line);
            trash->setObjectName(u"trash:"_s + lut.id);
            trash->setAccessibleName(u"Remove "_s + lut.name);
            QColor red = ZODColor::red();
            red.setAlphaF(0.55f);
            trash->setIcon(QIcon(OrynSymbols::pixmap(u"trash"_s, 10, red, 2.0)));
            trash->setFixedSize(26, 26);
            // Copied by value: lut refers into the library's list, which may be a different one by
            // the time the button is clicked.
            const QString id = lut.id;
            connect(trash, &QPushButton::clicked, this, [this, id] { m_library.remove(id); });
            row->addWidget(trash);
            m_list->addWidget(line);
        }
    }
    m_list->addWidget(Kit::divider(content));
    auto* importButton =
        Kit::plainButton(u"Import .cube / .3dl\u2026"_s, 11, QColor::fromRgbF(0.18f, 0.47f, 0.96f), content, 6);
    importButton->setObjectName(u"importButton"_s);
    importButton->setIcon(QIcon(OrynSymbols::pixmap(u"folder"_s, 11, QColor::fromRgbF(0.18f, 0.47f, 0.96f), 2.0)));
    connect(importButton, &QPushButton::clicked, this, [this] {
        if (m_actions.chooseFile)
            if (const QString path = m_actions.chooseFile(); !path.isEmpty())
                importFile(path);
    });
    auto* importLine = new QWidget(content);
    auto* importRow = Kit::row(importLine, QMargins(6, 2, 6, 6));
    importRow->addWidget(importButton);
    importRow->addStretch(1);
    m_list->addWidget(importLine);
    m_list->addStretch(1);
    // Set at each rebuild, so the height follows the number of custom LUTs. As the constructor
    // rebuilds too, the width is known before the popover is shown, and a caller can place it by
    // that width.
    setFixedSize(220, heightFor(custom.size()));
}

} // namespace oryn
