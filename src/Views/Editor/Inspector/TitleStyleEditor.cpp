/*
 * Lets the user edit one title's typography, with m_style as the single copy of the style that the
 * controls read. The constructor builds the rows from top to bottom, registers their widgets in
 * lists, and ends with sync(), which needs all of them to exist. A user action goes through
 * write(), which changes one field on a copy, stores it, refreshes the controls and then calls the
 * owner's callback. A style from outside enters through setStyle(), which refreshes in the same
 * way but does not call back. Painted buttons hold no state of their own; their faces look at
 * m_style whenever they are drawn.
 */
#include "Views/Editor/Inspector/TitleStyleEditor.h"

#include "Core/Engine/Picture/TitleFonts.h"
#include "Core/Models/HexColor.h"
#include "Core/Store/Inspector/TitleStyleReadouts.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNMiniSlider.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace R = TitleStyleReadouts;

namespace {

/// A plain painted button: its face is drawn by `paint`, with the on/off look of
/// the editor's style toggles.
class TitleFaceButton : public QAbstractButton {
public:
    // An invalid size, such as QSize(), leaves the button unconstrained so the caller can set its
    // own policy; the shadow and outline headers use this to get a fixed height and a width that
    // grows with the panel.
    TitleFaceButton(QSize size, QWidget* parent)
        : QAbstractButton(parent)
    {
        if (size.isValid())
            setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
        // Clicking a face button leaves keyboard focus where it was, for instance in the size
        // field while a number is being typed.
        setFocusPolicy(Qt::NoFocus);
    }
    // Called on each repaint, so a closure that reads the editor's style shows the current value
    // without being told of changes; it only needs update() to be called. While it is empty the
    // button draws nothing. The closures outlive the builder that made them, so they capture their
    // values by copy.
    std::function<void(QPainter&, const QRectF&)> paint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (paint)
            paint(p, QRectF(rect()));
    }
};

void roundedFill(QPainter& p, const QRectF& r, const QColor& colour, double radius = 4)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, colour);
}

// A positive width fixes the label and aligns its text right, which keeps the slider beside a
// read-out from resizing as the number grows from, say, 9 to 100. With a width of 0 or less the
// label keeps its natural size and default alignment.
QLabel* fixedLabel(const QString& text, double size, const QColor& colour, int width, QWidget* parent)
{
    auto* l = inspectorText(text, size, colour, parent);
    if (width > 0) {
        l->setFixedWidth(width);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return l;
}

// Adding the row to the column at once gives the column ownership of it, so the order of these
// calls is the order on screen.
QHBoxLayout* rowIn(QVBoxLayout* column, int spacing)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    column->addLayout(row);
    return row;
}

QComboBox* menu(const QStringList& items, double size, QWidget* parent)
{
    QComboBox* box = PanelKit::picker(items, size, parent);
    box->setStyleSheet(PanelKit::controlStyleSheet(size));
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

// `ids` must run in the same order as the menu's entries, because the position found in it is used
// directly as the menu index. The blocker keeps the box from announcing a change that came from
// the style and not from the user.
void setMenuChoice(QComboBox* box, const QStringList& ids, const QString& stored)
{
    const QSignalBlocker block(box);
    // A stored value that is no entry shows no choice and stays as it is.
    box->setCurrentIndex(int(ids.indexOf(stored)));
}

// Entry i here and entry i of labelsOf() come from the same choice, whose first part is shown and
// whose second part is stored. The menu handlers rely on this when they use the chosen index to
// look up the id in the same list.
QStringList idsOf(const QList<R::Choice>& choices)
{
    QStringList ids;
    for (const auto& c : choices)
        ids.append(c.second);
    return ids;
}

QStringList labelsOf(const QList<R::Choice>& choices)
{
    QStringList labels;
    for (const auto& c : choices)
        labels.append(c.first);
    return labels;
}

// Returns a pointer to the member, so the same lookup serves for reading and for writing a colour.
// A name other than the two tested here selects the title's own colour, so a further colour field
// needs its own case.
QString TitleStyle::*colourMember(const QString& field)
{
    if (field == u"shadowColor")
        return &TitleStyle::shadowColor;
    if (field == u"outlineColor")
        return &TitleStyle::outlineColor;
    return &TitleStyle::colorHex;
}

} // namespace

QStringList TitleStyleEditor::installedFamilies()
{
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end()); // code units: capitals before small letters
    // std::unique drops only neighbouring duplicates, so it depends on the sort just before it.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// The controls first show a default-constructed TitleStyle; the owner supplies the real one
// through setStyle().
TitleStyleEditor::TitleStyleEditor(QStringList fonts, StyleChange onChange, QWidget* parent)
    : QWidget(parent)
    , m_fonts(std::move(fonts))
    , m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("titleStyleEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(8);
    buildTypeRows(column);
    const auto divider = [&] {
        auto* holder = new QWidget(this);
        auto* v = new QVBoxLayout(holder);
        v->setContentsMargins(0, 2, 0, 2);
        v->addWidget(PanelKit::divider(ZODColor::borderSubtle(), holder));
        column->addWidget(holder);
    };
    divider();
    buildAnimation(column);
    divider();
    buildSpacing(column);
    divider();
    buildShadowAndOutline(column);
    // Must come after all the builders, because sync() uses the widgets they create without
    // testing for null.
    sync();
}

// The new style is stored and shown before the owner hears of it, so an owner that answers by
// calling setStyle() with the same style hits the equality test there and the exchange ends. The
// callback receives the local copy and not m_style, so a setStyle() call from inside it cannot
// alter the style being handed on. Nothing is compared here: choosing the current value again is
// still reported. The callback may be empty.
void TitleStyleEditor::write(const std::function<void(TitleStyle&)>& change, const QString& mergeKey)
{
    TitleStyle next = m_style;
    change(next);
    m_style = next;
    sync();
    if (m_onChange)
        m_onChange(next, mergeKey);
}

// The slider keeps no link to a particular style: its getter reads the member from m_style at the
// time of the call, and its setter goes through write() with the field name as merge key. That
// means a drag also runs sync() on the slider being dragged, which reads back the value just
// stored. Being listed in m_sliders is what gets it refreshed and what lets slider() find it by
// field name.
BoundSlider* TitleStyleEditor::fieldSlider(double TitleStyle::*member, const char* key, double lower, double upper,
                                           QWidget* parent)
{
    const QString name = QString::fromLatin1(key);
    auto* s =
        new BoundSlider({[this, member] { return m_style.*member; },
                         [this, member, name](const double& v) { write([&](TitleStyle& t) { t.*member = v; }, name); }},
                        lower, upper, parent);
    s->setObjectName(QStringLiteral("slider_") + name);
    s->setMinimumWidth(40);
    styleInspectorSlider(s);
    m_sliders.append({name, s});
    return s;
}

void TitleStyleEditor::buildTypeRows(QVBoxLayout* column)
{
    buildFontRow(column);
    buildStyleRow(column);

    // All caps.
    QHBoxLayout* capsRow = rowIn(column, 4);
    capsRow->addWidget(faceToggle(QStringLiteral("All Caps"), QStringLiteral("AA"), &TitleStyle::allCaps));
    m_allCapsLabel = inspectorText(QStringLiteral("All Caps"), 9, ZODColor::textSecondary(), this);
    capsRow->addWidget(m_allCapsLabel);
    capsRow->addStretch(1);

    // Colour.
    QHBoxLayout* colourRow = rowIn(column, 8);
    colourRow->addWidget(fixedLabel(QStringLiteral("Color"), 10, ZODColor::textSecondary(), 40, this));
    colourRow->addWidget(colourWell(QStringLiteral("colorHex"), QSize(28, 20), 9, this));
    colourRow->addStretch(1);

    // Position.
    QHBoxLayout* positionRow = rowIn(column, 8);
    positionRow->addWidget(fixedLabel(QStringLiteral("Position"), 10, ZODColor::textSecondary(), 52, this));
    positionRow->addWidget(miniSlider(QStringLiteral("X"), &TitleStyle::posX, "posX"), 1);
    positionRow->addWidget(miniSlider(QStringLiteral("Y"), &TitleStyle::posY, "posY"), 1);

    // Background.
    QHBoxLayout* bgRow = rowIn(column, 4);
    bgRow->addWidget(inspectorText(QStringLiteral("BG"), 9, ZODColor::textDisabled(), this));
    m_background = menu(labelsOf(R::backgrounds()), 9, this);
    m_background->setObjectName(QStringLiteral("backgroundMenu"));
    m_background->setFixedWidth(80);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(), so
    // refreshing the menu from the style cannot lead back into write().
    connect(m_background, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < R::backgrounds().size())
            write([&](TitleStyle& t) { t.backgroundStyle = R::backgrounds()[index].second; });
    });
    bgRow->addWidget(m_background);
    // sync() hides this slider while the background style is "none", and the stored opacity is
    // kept meanwhile.
    m_bgOpacity = miniSlider(QStringLiteral("Opacity"), &TitleStyle::backgroundOpacity, "backgroundOpacity");
    bgRow->addWidget(m_bgOpacity, 1);
    bgRow->addStretch(0);
}

// `label` is both the text drawn and the key that styleButton() looks for, so changing the drawn
// text changes the lookup as well. The tip supplies the object name, for example "toggle_Bold".
QAbstractButton* TitleStyleEditor::faceToggle(const QString& tip, const QString& label, bool TitleStyle::*member)
{
    auto* b = new TitleFaceButton(QSize(22, 20), this);
    b->setToolTip(tip);
    b->setObjectName(QStringLiteral("toggle_") + tip);
    b->paint = [this, label, member](QPainter& p, const QRectF& r) {
        const bool on = m_style.*member;
        roundedFill(p, r, on ? ZODColor::bgSelected() : ZODColor::bgHover());
        p.setFont(ORYNType::systemFont(11, on ? ORYNFontWeight::bold : ORYNFontWeight::regular));
        p.setPen(on ? ZODColor::accent() : ZODColor::textSecondary());
        p.drawText(r, Qt::AlignCenter, label);
    };
    // The flag is flipped on the copy inside write(), with no merge key, unlike the slider
    // changes.
    connect(b, &QAbstractButton::clicked, this,
            [this, member] { write([&](TitleStyle& t) { t.*member = !(t.*member); }); });
    m_styleButtons.append({label, b});
    return b;
}

// Bound to m_style in the same way as fieldSlider(), but kept in m_miniSliders, so slider() does
// not find these controls.
ORYNMiniSlider* TitleStyleEditor::miniSlider(const QString& label, double TitleStyle::*member, const char* key)
{
    const QString name = QString::fromLatin1(key);
    auto* m = new ORYNMiniSlider(
        label,
        {[this, member] { return m_style.*member; },
         [this, member, name](const double& v) { write([&](TitleStyle& t) { t.*member = v; }, name); }},
        0, 1, this);
    m->setObjectName(QStringLiteral("mini_") + name);
    m_miniSliders.append(m);
    return m;
}

void TitleStyleEditor::buildFontRow(QVBoxLayout* column)
{
    QHBoxLayout* fontRow = rowIn(column, 8);
    m_font = menu(m_fonts, 10, this);
    m_font->setObjectName(QStringLiteral("fontMenu"));
    // The Ignored policy lets the row decide the menu's width, so a long family name does not
    // widen the panel.
    m_font->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // With three installed fonts and a missing one named first, the menu has four entries: index 2
    // becomes installed font 1, and index 0 becomes -1, which the range test rejects, so choosing
    // the missing font again writes nothing. The position has to be worked out before write(),
    // because the sync() inside it removes that extra entry.
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        // Past the entry of a font this machine lacks, when it is shown first.
        const int installed = index - (m_font->count() > m_fonts.size() ? 1 : 0);
        if (installed >= 0 && installed < m_fonts.size())
            write([&](TitleStyle& t) { t.fontName = m_fonts[installed]; });
    });
    fontRow->addWidget(m_font, 1);
    fontRow->addSpacing(4);
    fontRow->addWidget(inspectorText(QStringLiteral("Size"), 9, ZODColor::textDisabled(), this));
    m_size = new QLineEdit(this);
    m_size->setObjectName(QStringLiteral("sizeField"));
    m_size->setFrame(false);
    m_size->setFixedWidth(36);
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_size->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular, true));
    PanelKit::styleBareLineEdit(m_size, ZODColor::textPrimary());
    // Typing alone changes nothing in the style; the number is taken over when the field reports
    // that editing is finished.
    connect(m_size, &QLineEdit::editingFinished, this, &TitleStyleEditor::commitSize);
    fontRow->addWidget(m_size);
}

void TitleStyleEditor::buildStyleRow(QVBoxLayout* column)
{
    QHBoxLayout* styleRow = rowIn(column, 8);
    styleRow->addWidget(faceToggle(QStringLiteral("Bold"), QStringLiteral("B"), &TitleStyle::bold));
    styleRow->addWidget(faceToggle(QStringLiteral("Italic"), QStringLiteral("I"), &TitleStyle::italic));
    styleRow->addWidget(faceToggle(QStringLiteral("Underline"), QStringLiteral("U"), &TitleStyle::underline));
    // The label is an S followed by the combining character U+0336, which strikes it through.
    // styleButton() finds this toggle only when given the same two-character string.
    styleRow->addWidget(
        faceToggle(QStringLiteral("Strikethrough"), QString::fromUtf8("S\u0336"), &TitleStyle::strikethrough));
    styleRow->addStretch(1);
    // The id has several roles here: it is the value stored in the style, the key for
    // alignmentButton(), the accessible name and the ending of the symbol name. A new alignment
    // therefore also needs a symbol called "text.align" plus its id.
    for (const QString& id : R::alignments()) {
        auto* b = new TitleFaceButton(QSize(20, 20), this);
        b->setObjectName(QStringLiteral("align_") + id);
        b->setAccessibleName(id);
        const QString symbol = QStringLiteral("text.align") + id;
        b->paint = [this, id, symbol](QPainter& p, const QRectF& r) {
            const bool on = m_style.alignment == id;
            if (on)
                roundedFill(p, r, ZODColor::bgSelected());
            OrynSymbols::paint(p, r, symbol, 10, on ? ZODColor::accent() : ZODColor::textSecondary());
        };
        connect(b, &QAbstractButton::clicked, this, [this, id] { write([&](TitleStyle& t) { t.alignment = id; }); });
        styleRow->addWidget(b);
        m_alignButtons.append({id, b});
    }
}

void TitleStyleEditor::buildAnimation(QVBoxLayout* column)
{
    auto* section = new QVBoxLayout;
    section->setSpacing(4);
    column->addLayout(section);
    auto* caption =
        inspectorText(QStringLiteral("ANIMATION"), 8, ZODColor::textDisabled(), this, ORYNFontWeight::semibold);
    QFont f = caption->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    caption->setFont(f);
    section->addWidget(caption);
    // Runs once for each direction; `in` picks the style members, the object names and the editor
    // fields to fill. The picker's handler captures it by value because it runs long after this
    // function has returned.
    const auto build = [&](bool in) {
        QHBoxLayout* row = rowIn(section, 4);
        row->addWidget(fixedLabel(in ? QStringLiteral("Build In") : QStringLiteral("Build Out"), 9,
                                  ZODColor::textSecondary(), 46, this));
        QComboBox* picker = menu(labelsOf(R::buildAnimations()), 9, this);
        picker->setObjectName(in ? QStringLiteral("buildInMenu") : QStringLiteral("buildOutMenu"));
        picker->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(picker, &QComboBox::activated, this, [this, in](int index) {
            if (index < 0 || index >= R::buildAnimations().size())
                return;
            const QString id = R::buildAnimations()[index].second;
            write([&](TitleStyle& t) { (in ? t.buildIn : t.buildOut) = id; });
        });
        row->addWidget(picker, 1);
        QLabel* readout = fixedLabel(QString(), 9, ZODColor::textDisabled(), 28, this);
        readout->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular, true));
        row->addWidget(readout);
        auto* sliderRow = new QHBoxLayout;
        sliderRow->setContentsMargins(56, 0, 0, 0);
        // The range starts at 0.1, so the slider cannot set a duration of zero; having no
        // animation is expressed by the "none" choice, for which sync() hides the slider and its
        // read-out.
        BoundSlider* s = fieldSlider(in ? &TitleStyle::buildInDuration : &TitleStyle::buildOutDuration,
                                     in ? "buildInDuration" : "buildOutDuration", 0.1, 5.0, this);
        sliderRow->addWidget(s);
        section->addLayout(sliderRow);
        (in ? m_buildIn : m_buildOut) = picker;
        (in ? m_buildInReadout : m_buildOutReadout) = readout;
        (in ? m_buildInSlider : m_buildOutSlider) = s;
    };
    build(true);
    build(false);
}

void TitleStyleEditor::buildSpacing(QVBoxLayout* column)
{
    // The label doubles as the key for spacingReadout() and spacingReset(), while `key` names the
    // slider and its merge key. `width` is the room for the read-out. sync() picks the text format
    // by comparing member pointers, so a new row here needs a case there too.
    const struct {
        const char* label;
        const char* key;
        double TitleStyle::*member;
        double lower, upper;
        int width;
    } rows[] = {
        {"Tracking", "tracking", &TitleStyle::tracking, -100, 100, 36},
        {"Line Gap", "lineSpacing", &TitleStyle::lineSpacing, -50, 100, 28},
        {"Baseline", "baselineShift", &TitleStyle::baselineShift, -50, 50, 40},
    };
    for (const auto& r : rows) {
        QHBoxLayout* row = rowIn(column, 8);
        const QString label = QString::fromLatin1(r.label);
        row->addWidget(fixedLabel(label, 10, ZODColor::textSecondary(), 52, this));
        row->addWidget(fieldSlider(r.member, r.key, r.lower, r.upper, this), 1);
        QLabel* readout = fixedLabel(QString(), 9, ZODColor::textDisabled(), r.width, this);
        readout->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular, true));
        row->addWidget(readout);
        auto* reset = new TitleFaceButton(QSize(14, 14), this);
        reset->setObjectName(QStringLiteral("reset_") + QString::fromLatin1(r.key));
        reset->paint = [](QPainter& p, const QRectF& box) {
            OrynSymbols::paint(p, box, QStringLiteral("arrow.counterclockwise"), 8, ZODColor::textDisabled());
        };
        // Copied out of the table so that the click handler holds the member pointer itself;
        // `rows` is gone once this function returns.
        const auto member = r.member;
        connect(reset, &QAbstractButton::clicked, this,
                [this, member] { write([&](TitleStyle& t) { t.*member = 0; }); });
        row->addWidget(reset);
        m_spacing.append({label, r.member, readout, reset});
    }
}

void TitleStyleEditor::buildShadowAndOutline(QVBoxLayout* column)
{
    // Builds one collapsible group, a header over a body of rows. The header's flag serves both as
    // the effect's switch and as the open state, so there is no separate record of which groups
    // are open.
    const auto group = [&](bool shadow) {
        auto* header = new TitleFaceButton(QSize(), this);
        header->setFixedHeight(20);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        header->setObjectName(shadow ? QStringLiteral("shadowGroup") : QStringLiteral("outlineGroup"));
        const QString symbol = shadow ? QStringLiteral("shadow") : QStringLiteral("pencil.and.outline");
        const QString title = shadow ? QStringLiteral("Drop Shadow") : QStringLiteral("Outline");
        bool TitleStyle::*flag = shadow ? &TitleStyle::shadowEnabled : &TitleStyle::outlineEnabled;
        header->paint = [this, symbol, title, flag](QPainter& p, const QRectF& r) {
            const bool on = m_style.*flag;
            OrynSymbols::paint(p, QRectF(r.left(), r.top(), 10, r.height()),
                               on ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 7,
                               on ? ZODColor::accent() : ZODColor::textSecondary());
            OrynSymbols::paint(p, QRectF(r.left() + 14, r.top(), 12, r.height()), symbol, 9,
                               on ? ZODColor::accent() : ZODColor::textSecondary());
            p.setFont(ORYNType::systemFont(10, on ? ORYNFontWeight::medium : ORYNFontWeight::regular));
            p.setPen(on ? ZODColor::textPrimary() : ZODColor::textSecondary());
            p.drawText(r.adjusted(30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
        };
        // Opening the group switches the effect on; closing it switches it off and
        // keeps its settings for the next opening.
        connect(header, &QAbstractButton::clicked, this,
                [this, flag] { write([&](TitleStyle& t) { t.*flag = !(t.*flag); }); });
        column->addWidget(header);
        auto* body = new QWidget(this);
        auto* rows = new QVBoxLayout(body);
        rows->setContentsMargins(4, 4, 0, 0);
        rows->setSpacing(4);
        column->addWidget(body);
        QHBoxLayout* colourRow = rowIn(rows, 8);
        colourRow->addWidget(fixedLabel(QStringLiteral("Color"), 9, ZODColor::textDisabled(), 44, body));
        colourRow->addWidget(colourWell(shadow ? QStringLiteral("shadowColor") : QStringLiteral("outlineColor"),
                                        QSize(24, 18), 8, body));
        colourRow->addStretch(1);
        // These sliders all start at 0, so only the upper end is passed. `text` is stored with the
        // label in m_readouts, and sync() calls it with the current style to produce the read-out;
        // the label stays empty until then.
        const auto sliderRow = [&](const char* label, const char* key, double TitleStyle::*member, double upper,
                                   int width, std::function<QString(const TitleStyle&)> text) {
            QHBoxLayout* row = rowIn(rows, 8);
            // 36 points in the design; "Distance" needs a little more in this face.
            row->addWidget(fixedLabel(QString::fromLatin1(label), 9, ZODColor::textDisabled(), 44, body));
            row->addWidget(fieldSlider(member, key, 0, upper, body), 1);
            QLabel* value = fixedLabel(QString(), 9, ZODColor::textDisabled(), width, body);
            value->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular, true));
            row->addWidget(value);
            m_readouts.append({QString::fromLatin1(key), value, std::move(text)});
        };
        if (shadow) {
            sliderRow("Opacity", "shadowOpacity", &TitleStyle::shadowOpacity, 1, 28,
                      [](const TitleStyle& t) { return R::opacityText(t.shadowOpacity); });
            sliderRow("Blur", "shadowBlur", &TitleStyle::shadowBlur, 30, 28,
                      [](const TitleStyle& t) { return R::wholeText(t.shadowBlur); });
            sliderRow("Angle", "shadowAngle", &TitleStyle::shadowAngle, 360, 28,
                      [](const TitleStyle& t) { return R::angleText(t.shadowAngle); });
            sliderRow("Distance", "shadowDistance", &TitleStyle::shadowDistance, 50, 28,
                      [](const TitleStyle& t) { return R::wholeText(t.shadowDistance); });
            // sync() shows or hides the body through these fields, and groupHeader() and
            // groupBody() hand them out.
            m_shadowHeader = header;
            m_shadowBody = body;
        } else {
            sliderRow("Width", "outlineWidth", &TitleStyle::outlineWidth, 20, 36,
                      [](const TitleStyle& t) { return R::pointsText(t.outlineWidth); });
            m_outlineHeader = header;
            m_outlineBody = body;
        }
    };
    group(true);
    group(false);
}

// `field` is the key throughout: colourMember() turns it into a style member, and the object names
// "well_" and "hex_" plus the field identify the two children. The list m_wells keeps the holder,
// from which hexText() finds its label by that name.
QWidget* TitleStyleEditor::colourWell(const QString& field, QSize size, double hexSize, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* well = new TitleFaceButton(size, holder);
    well->setObjectName(QStringLiteral("well_") + field);
    well->paint = [this, field](QPainter& p, const QRectF& r) {
        // The border is a full fill with the colour painted over its middle, so this order
        // matters. In a 28 by 20 well the border covers 27 by 19 and the colour 24 by 16, leaving
        // a 1.5 wide rim.
        roundedFill(p, r.adjusted(0.5, 0.5, -0.5, -0.5), ZODColor::borderSubtle(), 4);
        roundedFill(p, r.adjusted(2, 2, -2, -2), wellColour(field), 3);
    };
    connect(well, &QAbstractButton::clicked, this, [this, field] {
        // open() returns at once, so the dialog must live on the heap, and WA_DeleteOnClose
        // removes it when it closes. The style changes only on colorSelected, which comes when the
        // user accepts; cancelling or trying out colours writes nothing.
        auto* dialog = new QColorDialog(wellColour(field), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QColorDialog::ShowAlphaChannel);
        connect(dialog, &QColorDialog::colorSelected, this, [this, field](const QColor& c) { pickColour(field, c); });
        dialog->open();
    });
    row->addWidget(well);
    auto* hex = inspectorText(QString(), hexSize, ZODColor::textDisabled(), holder, ORYNFontWeight::regular, true);
    hex->setObjectName(QStringLiteral("hex_") + field);
    row->addWidget(hex);
    m_wells.append({field, holder});
    return holder;
}

QColor TitleStyleEditor::wellColour(const QString& field) const
{
    return HexColor::colorFromHex(m_style.*colourMember(field));
}

void TitleStyleEditor::pickColour(const QString& field, const QColor& colour)
{
    // Only red, green and blue are kept; an opacity picked in the well is not.
    const QString hex = HexColor::hexFromColor(colour);
    write([&](TitleStyle& t) { t.*colourMember(field) = hex; });
}

// Parsing uses the C locale, the same one sync() formats with, so "12.5" is read alike on any
// system. Blanks around the number are ignored. A number equal to the stored size is not written,
// so leaving the field untouched does not report a change.
void TitleStyleEditor::commitSize()
{
    bool ok = false;
    const double typed = QLocale::c().toDouble(m_size->text().trimmed(), &ok);
    if (ok && R::acceptsFontSize(typed) && typed != m_style.fontSize)
        write([&](TitleStyle& t) { t.fontSize = typed; });
    else
        sync(); // refused input goes back to the stored size
}

QAbstractButton* TitleStyleEditor::styleButton(const QString& label) const
{
    for (const auto& [l, b] : m_styleButtons)
        if (l == label)
            return b;
    return nullptr;
}

QAbstractButton* TitleStyleEditor::alignmentButton(const QString& id) const
{
    for (const auto& [i, b] : m_alignButtons)
        if (i == id)
            return b;
    return nullptr;
}

// `row` is the visible label, such as "Line Gap", and not the field name "lineSpacing". An unknown
// label gives null.
QLabel* TitleStyleEditor::spacingReadout(const QString& row) const
{
    for (const SpacingRow& r : m_spacing)
        if (r.label == row)
            return r.readout;
    return nullptr;
}

QAbstractButton* TitleStyleEditor::spacingReset(const QString& row) const
{
    for (const SpacingRow& r : m_spacing)
        if (r.label == row)
            return r.reset;
    return nullptr;
}

BoundSlider* TitleStyleEditor::slider(const QString& field) const
{
    for (const auto& [k, s] : m_sliders)
        if (k == field)
            return s;
    return nullptr;
}

// Covers only the shadow and outline sliders; the spacing and build read-outs are kept elsewhere
// and have their own accessors.
QLabel* TitleStyleEditor::readout(const QString& field) const
{
    for (const Readout& r : m_readouts)
        if (r.key == field)
            return r.label;
    return nullptr;
}

// Looks for the label inside the well's holder by object name, so that name must stay in step with
// the one colourWell() sets. An unknown field gives null.
QLabel* TitleStyleEditor::hexText(const QString& field) const
{
    for (const auto& [f, holder] : m_wells)
        if (f == field)
            return holder->findChild<QLabel*>(QStringLiteral("hex_") + field);
    return nullptr;
}

// Does not call the owner's callback. The equality test spares a full refresh when the owner hands
// back the style it has just received.
void TitleStyleEditor::setStyle(const TitleStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    sync();
}

// Brings the controls into line with m_style, whatever has changed, and does not alter the style
// itself. Because it runs inside write() on each slider step, anything added here is repeated
// throughout a drag.
void TitleStyleEditor::sync()
{
    {
        // Inserting, removing and selecting entries would otherwise make the menu signal index
        // changes that no user made.
        const QSignalBlocker block(m_font);
        const int installed = int(m_fonts.indexOf(m_style.fontName));
        // The menu holds one entry per installed font, plus at most one extra at the top. A count
        // above m_fonts.size() is thus the only record that the extra entry is present, and
        // nothing else may add entries to this menu.
        const bool missingShown = m_font->count() > m_fonts.size();
        if (installed < 0 && !m_style.fontName.isEmpty()) {
            // A font this machine does not have (a project made elsewhere, the
            // default family) is still the title's font: it is named first, and the
            // tip says which installed family the picture draws it with here.
            if (!missingShown)
                m_font->insertItem(0, m_style.fontName);
            // Also needed when the extra entry was already there: going from one missing font to
            // another reuses entry 0 and only renames it.
            m_font->setItemText(0, m_style.fontName);
            const QString drawnWith = TitleFonts::resolvedFamily(m_style.fontName);
            m_font->setItemData(
                0, QStringLiteral("%1 is not installed; the title is drawn with %2.").arg(m_style.fontName, drawnWith),
                Qt::ToolTipRole);
            m_font->setCurrentIndex(0);
            // An entry's tip appears only in the opened list, so it is copied to the box itself to
            // be seen while the menu is closed.
            m_font->setToolTip(m_font->itemData(0, Qt::ToolTipRole).toString());
        } else {
            // The extra entry has to go before the index is set; after that, menu positions and
            // m_fonts positions agree again. An empty font name gives -1 here, which shows no
            // selection.
            if (missingShown)
                m_font->removeItem(0);
            m_font->setCurrentIndex(installed);
            m_font->setToolTip(QString());
        }
    }
    // While the user is typing in the field, a refresh caused by another control must not replace
    // the text. Otherwise the size is shown with up to six significant digits and no trailing
    // zeros, so 48.0 reads "48".
    if (!m_size->hasFocus())
        m_size->setText(QLocale::c().toString(m_style.fontSize, 'g', 6));
    QPalette caps = m_allCapsLabel->palette();
    caps.setColor(QPalette::WindowText, m_style.allCaps ? ZODColor::textPrimary() : ZODColor::textSecondary());
    m_allCapsLabel->setPalette(caps);
    setMenuChoice(m_background, idsOf(R::backgrounds()), m_style.backgroundStyle);
    m_bgOpacity->setVisible(m_style.backgroundStyle != u"none");
    for (ORYNMiniSlider* m : std::as_const(m_miniSliders))
        m->sync();
    const QStringList buildIDs = idsOf(R::buildAnimations());
    setMenuChoice(m_buildIn, buildIDs, m_style.buildIn);
    setMenuChoice(m_buildOut, buildIDs, m_style.buildOut);
    const bool buildsIn = m_style.buildIn != u"none";
    const bool buildsOut = m_style.buildOut != u"none";
    m_buildInReadout->setVisible(buildsIn);
    m_buildInSlider->setVisible(buildsIn);
    m_buildOutReadout->setVisible(buildsOut);
    m_buildOutSlider->setVisible(buildsOut);
    // The texts are set even while the labels are hidden, so they are already right when an
    // animation is chosen.
    m_buildInReadout->setText(R::durationText(m_style.buildInDuration));
    m_buildOutReadout->setText(R::durationText(m_style.buildOutDuration));
    for (const SpacingRow& r : std::as_const(m_spacing)) {
        const double v = m_style.*(r.member);
        // The last branch takes whatever is neither tracking nor line spacing, which with the
        // present three rows is the baseline shift.
        r.readout->setText(r.member == &TitleStyle::tracking          ? R::trackingText(v)
                               : r.member == &TitleStyle::lineSpacing ? R::lineGapText(v)
                                                                      : R::baselineText(v));
        // The reset button is offered only while there is something to reset; clicking it sets the
        // value to 0, and the refresh that follows hides the button.
        r.reset->setVisible(v != 0);
    }
    for (const auto& [key, s] : std::as_const(m_sliders))
        s->sync();
    for (const Readout& r : std::as_const(m_readouts))
        r.label->setText(r.text(m_style));
    for (const auto& [field, holder] : std::as_const(m_wells)) {
        // Upper case is for display only: a stored "#ff8800" is shown as "#FF8800" and stays as it
        // is in the style.
        if (QLabel* hex = hexText(field))
            hex->setText((m_style.*colourMember(field)).toUpper());
        holder->update();
        for (QWidget* child : holder->findChildren<QWidget*>())
            child->update();
    }
    // Only visibility changes here, so the sliders of a closed group still exist and are refreshed
    // with the rest.
    m_shadowBody->setVisible(m_style.shadowEnabled);
    m_outlineBody->setVisible(m_style.outlineEnabled);
    // The faces are drawn from m_style and do not notice when it changes, so they are asked to
    // repaint. The search is recursive and reaches the buttons inside the group bodies and colour
    // wells too. It asks for QAbstractButton because TitleFaceButton has no Q_OBJECT of its own to
    // be searched by.
    for (QWidget* w : findChildren<QAbstractButton*>())
        w->update();
}

} // namespace oryn
