/*
 * Builds the settings form once in the constructor and from then on only refreshes it. Each
 * control reads its value from the store through a getter and writes through edit(), which hands
 * the store a whole new settings value. The store's change signal leads back, by way of the
 * coalescer, to sync(), which sets the controls, the visible rows and the preview from the same
 * settings. The widgets therefore hold no settings of their own; only the message about a refused
 * logo lives in its label. The build methods have to run before the first sync(), which uses
 * nearly all their widgets unchecked.
 */
#include "Views/Panels/Video/Watermark/ORYNWatermarkPanel.h"

#include "Core/Store/Looks/WatermarkPreview.h"
#include "Core/Store/Looks/WatermarkStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Panels/Video/VideoLookRows.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The colour names as the settings store them, in the same order as the titles of the colour
// picker: index 2 is "red" here and "Red" there. A change to one list needs the same change in the
// other.
const QStringList kColours{QStringLiteral("white"), QStringLiteral("black"), QStringLiteral("red"),
                           QStringLiteral("yellow")};

// The text shown at most: a mark of thousands of characters draws its start.
constexpr qsizetype kDrawnCharacters = 200;

// A row of the body: its name in the left column, its controls after it.
std::pair<QWidget*, QHBoxLayout*> labelledRow(QWidget* body, QVBoxLayout* rows, const QString& label)
{
    // The line widget is returned along with its layout so that a caller can hide the whole row,
    // name included, as sync() does with the text and logo rows.
    auto* line = new QWidget(body);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel* name = Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
    // One width for all names, so the controls of the rows start at the same x.
    name->setFixedWidth(60);
    row->addWidget(name);
    rows->addWidget(line);
    return std::pair{line, row};
}

} // namespace

ORYNWatermarkPanel::ORYNWatermarkPanel(WatermarkStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("watermarkPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 460));
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(this));
    // Switched off, the rows are hidden: the panel says what the switch offers.
    m_offText = Kit::label(QStringLiteral("The review watermark is off. Switch it on to set its type, text, "
                                          "position, opacity, size and colour."),
                           10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_offText->setObjectName(QStringLiteral("offText"));
    m_offText->setWordWrap(true);
    m_offText->setContentsMargins(12, 12, 12, 12);
    m_offText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text and the scroll area both have stretch 1, but sync() shows just one of them at a
    // time. A hidden widget takes no room in the layout, so the visible one gets the full height.
    column->addWidget(m_offText, 1);

    m_body = new QWidget(this);
    auto* rows = new QVBoxLayout(m_body);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(12);
    buildMarkRows(rows);
    buildPlacementRows(rows);
    buildPreview(rows);
    rows->addStretch(1);
    m_area = Kit::scrollArea(m_body, this);
    column->addWidget(m_area, 1);

    m_sync->observe(&m_store, &WatermarkStore::changed);
    // Fills the controls from the stored settings straight away, without waiting for a first
    // change of the store.
    sync();
}

QWidget* ORYNWatermarkPanel::buildHeader()
{
    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::header(this, QStringLiteral("lock.rectangle.fill"), ZODColor::textSecondary(),
                                  QStringLiteral("Review Watermark"), &head);
    // The header's icon is looked up among its children, since the kit returns only the widget. It
    // may be null, which sync() checks before colouring it.
    m_symbol = header->findChild<SymbolView*>();
    m_enabled = new PanelSwitch({[this] { return m_store.settings().enabled; },
                                 [this](const bool& on) { edit([on](WatermarkSettings& s) { s.enabled = on; }); }},
                                header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    head->addWidget(m_enabled);
    return header;
}

// What the mark is: its type, then its text or its logo.
void ORYNWatermarkPanel::buildMarkRows(QVBoxLayout* rows)
{
    auto [typeLine, typeRow] = labelledRow(m_body, rows, QStringLiteral("Type"));
    // The picker works with an index that is cast to and from WatermarkType, so the texts have to
    // stand in the order of the enum's values, counted from 0. The position picker below relies on
    // the same rule.
    m_type = new BoundSegmentedPicker(
        {[this] { return int(m_store.settings().type); },
         [this](const int& i) { edit([i](WatermarkSettings& s) { s.type = WatermarkType(i); }); }},
        rawValueTexts<WatermarkType>(), typeLine);
    typeRow->addWidget(m_type, 1);
    auto [textLine, textRow] = labelledRow(m_body, rows, QStringLiteral("Text"));
    m_textRow = textLine;
    m_text = new QLineEdit(textLine);
    m_text->setObjectName(QStringLiteral("textField"));
    m_text->setPlaceholderText(QStringLiteral("Watermark text…"));
    m_text->setFont(ORYNType::systemFont(11));
    // textEdited fires for the user's typing only, not for setText(). So when sync() writes the
    // stored text into the field, it does not start another edit.
    connect(m_text, &QLineEdit::textEdited, this,
            [this](const QString& t) { edit([t](WatermarkSettings& s) { s.text = t; }); });
    textRow->addWidget(m_text, 1);
    auto [logoLine, logoRow] = labelledRow(m_body, rows, QStringLiteral("Logo"));
    m_logoRow = logoLine;
    m_logo = Kit::plainButton({}, 10, ZODColor::accent(), logoLine);
    m_logo->setObjectName(QStringLiteral("logoButton"));
    connect(m_logo, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Select Logo"), {},
                                                          QStringLiteral("Images (*.png *.jpg *.jpeg)"));
        // A cancelled dialog returns an empty path; the present logo and message then stay as they
        // are.
        if (!path.isEmpty())
            takeLogo(path);
    });
    logoRow->addWidget(m_logo);
    m_logoName = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, logoLine);
    logoRow->addWidget(m_logoName, 1);
    // The message is a row of its own under the logo row, not a child of it, so sync() has to hide
    // it separately when another type is chosen.
    m_message = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_body);
    m_message->setObjectName(QStringLiteral("logoMessage"));
    m_message->setWordWrap(true);
    rows->addWidget(m_message);
}

// Where and how the mark is drawn.
void ORYNWatermarkPanel::buildPlacementRows(QVBoxLayout* rows)
{
    auto [positionLine, positionRow] = labelledRow(m_body, rows, QStringLiteral("Position"));
    m_position = new BoundMenuPicker(
        {[this] { return int(m_store.settings().position); },
         [this](const int& i) { edit([i](WatermarkSettings& s) { s.position = WatermarkPosition(i); }); }},
        rawValueTexts<WatermarkPosition>(), positionLine);
    m_position->setFixedWidth(110);
    Kit::decorate(m_position);
    positionRow->addWidget(m_position);
    positionRow->addStretch(1);
    // Builds one slider row for any double field of the settings. The pointer to member serves
    // both reading and writing, and the closures copy it because they outlive this call. The value
    // label goes out through the last parameter, since sync() writes its text with a different
    // unit for each row.
    const auto slider = [&](const QString& label, double WatermarkSettings::*field, double lower, double upper,
                            QLabel** value) {
        auto [line, row] = labelledRow(m_body, rows, label);
        auto* s = new BoundSlider(
            {[this, field] { return m_store.settings().*field; },
             [this, field](const double& v) { edit([field, v](WatermarkSettings& w) { w.*field = v; }); }},
            lower, upper, line);
        s->setStyleSheet(VideoLookRows::sliderStyle(ZODColor::orange()));
        row->addWidget(s, 1);
        *value = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, line);
        (*value)->setFixedWidth(34);
        row->addWidget(*value);
        m_sliders.append(s);
    };
    // The slider stops at 0.05, so the mark cannot be dragged to fully invisible; the lowest
    // reading is "5%".
    slider(QStringLiteral("Opacity"), &WatermarkSettings::opacity, 0.05, 1.0, &m_opacityValue);
    m_opacityValue->setObjectName(QStringLiteral("opacityValue"));
    slider(QStringLiteral("Size"), &WatermarkSettings::fontSize, 12, 72, &m_sizeValue);
    m_sizeValue->setObjectName(QStringLiteral("sizeValue"));
    auto [colourLine, colourRow] = labelledRow(m_body, rows, QStringLiteral("Color"));
    // The store keeps the colour's name, the picker its index. A stored name that is not in
    // kColours gives the index -1, and an index out of range would store an empty name.
    m_colour = new BoundSegmentedPicker(
        {[this] { return int(kColours.indexOf(m_store.settings().color)); },
         [this](const int& i) { edit([i](WatermarkSettings& s) { s.color = kColours.value(i); }); }},
        {QStringLiteral("White"), QStringLiteral("Black"), QStringLiteral("Red"), QStringLiteral("Yellow")},
        colourLine);
    colourRow->addWidget(m_colour, 1);
    auto* toggles = new QHBoxLayout;
    toggles->setSpacing(12);
    // Both flags share one loop through pointers to bool members. Each closure takes its own copy
    // as f, because the loop variable is gone by the time the toggle is used.
    for (auto [label, field] : {std::pair{"Show Timecode", &WatermarkSettings::showTimecode},
                                std::pair{"Show Date", &WatermarkSettings::showDate}}) {
        auto* t =
            new BoundToggle({[this, f = field] { return m_store.settings().*f; },
                             [this, f = field](const bool& on) { edit([f, on](WatermarkSettings& s) { s.*f = on; }); }},
                            QString::fromLatin1(label), m_body);
        toggles->addWidget(t);
        m_toggles.append(t);
    }
    toggles->addStretch(1);
    rows->addLayout(toggles);
}

void ORYNWatermarkPanel::buildPreview(QVBoxLayout* rows)
{
    rows->addWidget(Kit::divider(m_body));
    rows->addWidget(
        Kit::label(QStringLiteral("Preview"), 10, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, m_body));
    // The view calls back into paintPreview() whenever it is painted; sync() asks for that with
    // update().
    m_preview = new PaintedView([this](QPainter& p, const QRectF& r) { paintPreview(p, r); }, m_body);
    m_preview->setObjectName(QStringLiteral("watermarkPreview"));
    m_preview->setFixedHeight(100);
    rows->addWidget(m_preview);
    QLabel* reach = Kit::label(QStringLiteral("Shown here only; playback and export are not marked."), 9,
                               ORYNFontWeight::regular, ZODColor::green(), false, m_body);
    reach->setObjectName(QStringLiteral("reachText"));
    rows->addWidget(reach);
}

void ORYNWatermarkPanel::edit(const std::function<void(WatermarkSettings&)>& change)
{
    // The change is applied to a copy and passed on in one piece, so the store sees a complete new
    // value instead of a field altered behind its back. Nothing is refreshed here: that follows
    // from the store's change signal.
    WatermarkSettings s = m_store.settings();
    change(s);
    m_store.setSettings(s);
}

ORYNWatermarkPanel::~ORYNWatermarkPanel() = default;

void ORYNWatermarkPanel::takeLogo(const QString& path)
{
    // The store answers with a text when it refuses the file and with nothing when it accepts, so
    // an accepted logo also clears an earlier message. The direct sync() updates the message's
    // visibility even if a refusal leaves the store unchanged.
    const std::optional<QString> refused = m_store.chooseLogo(path);
    m_message->setText(refused.value_or(QString()));
    sync();
}

QString ORYNWatermarkPanel::messageText() const
{
    // isVisibleTo() asks whether the label would show if the panel did, so the answer is right
    // before the panel is on screen. With the watermark off the hidden scroll area makes it empty.
    return m_message->isVisibleTo(this) ? m_message->text() : QString();
}

void ORYNWatermarkPanel::syncNow()
{
    // The pending refresh is run first, then one more in any case, so the controls match the store
    // even when no change was waiting.
    m_sync->flush();
    sync();
}

void ORYNWatermarkPanel::sync()
{
    const WatermarkSettings& s = m_store.settings();
    if (m_symbol)
        m_symbol->setColor(s.enabled ? Kit::systemOrange() : ZODColor::textSecondary());
    m_enabled->sync();
    // The whole area goes when off, so no empty scroll bar is left standing.
    m_area->setVisible(s.enabled);
    m_offText->setVisible(!s.enabled);
    m_type->sync();
    // The diagonal type repeats the same text across the picture, so it needs the text field too.
    m_textRow->setVisible(s.type == WatermarkType::text || s.type == WatermarkType::diagonal);
    // Written only when different: setText() moves the cursor to the end and clears the undo
    // history, which would disturb typing in the middle of the text.
    if (m_text->text() != s.text)
        m_text->setText(s.text);
    m_logoRow->setVisible(s.type == WatermarkType::logo);
    m_logo->setText(s.logoPath ? QStringLiteral("Change…") : QStringLiteral("Select Logo…"));
    m_logoName->setText(s.logoPath ? QFileInfo(*s.logoPath).fileName() : QString());
    // A refused logo is said beside the logo row only.
    m_message->setVisible(s.type == WatermarkType::logo && !m_message->text().isEmpty());
    m_position->sync();
    for (BoundSlider* slider : m_sliders)
        slider->sync();
    // Rounded to whole numbers for display only; an opacity of 0.456 reads "46%" while the store
    // keeps 0.456.
    m_opacityValue->setText(QString::number(std::lround(s.opacity * 100)) + QLatin1Char('%'));
    m_sizeValue->setText(QString::number(std::lround(s.fontSize)) + QStringLiteral("pt"));
    m_colour->sync();
    for (BoundToggle* t : m_toggles)
        t->sync();
    m_preview->update();
}

void ORYNWatermarkPanel::paintPreview(QPainter& p, const QRectF& rect) const
{
    const WatermarkSettings& s = m_store.settings();
    QPainterPath clip;
    clip.addRoundedRect(rect, 8, 8);
    QColor box = ZODColor::textSecondary();
    box.setAlphaF(0.3f);
    p.fillPath(clip, box);
    // Keeps the drawing inside the rounded box; tilted tiles near the edge and long lines would
    // otherwise run over it.
    p.setClipPath(clip);
    QColor ink = WatermarkPreview::colourNamed(s.color);
    // The finite check has to come before the clamp, because std::clamp returns NaN unchanged.
    // Such an opacity falls back to 0.3, and a non-finite font size below to 32 before scaling.
    ink.setAlphaF(float(std::clamp(std::isfinite(s.opacity) ? s.opacity : 0.3, 0.0, 1.0)));
    const double size =
        std::clamp(std::isfinite(s.fontSize) ? s.fontSize : 32.0, 1.0, 200.0) * WatermarkPreview::kTextScale;
    p.setPen(ink);
    if (s.type == WatermarkType::diagonal) {
        p.setFont(ORYNType::systemFont(size, ORYNFontWeight::semibold));
        const QString text = s.text.left(kDrawnCharacters);
        const QFontMetricsF metrics(p.font());
        const double width = metrics.horizontalAdvance(text);
        for (const QPointF centre : WatermarkPreview::tileCentres(rect.size())) {
            // Each tile starts from the unturned painter. Without the save and restore the shifts
            // and turns would add up from tile to tile.
            p.save();
            // The centres are computed from the size alone, so the corner of the rectangle is
            // added. The negative angle then turns the text counterclockwise, rising to the right.
            p.translate(rect.topLeft() + centre);
            p.rotate(-30);
            // Centres the text on the origin, y being the baseline. With an ascent of 12 and a
            // descent of 4 the baseline is at 6 - 2 = 4, and the text reaches from -8 to 8.
            p.drawText(QPointF(-width / 2, metrics.ascent() / 2 - metrics.descent() / 2), text);
            p.restore();
        }
        return;
    }
    p.setFont(ORYNType::systemFont(size, ORYNFontWeight::semibold, true));
    QStringList lines = WatermarkPreview::lines(s);
    // Cut before measuring, so that the width below belongs to the text really drawn.
    for (QString& l : lines)
        l = l.left(kDrawnCharacters);
    const QFontMetricsF metrics(p.font());
    double width = 0;
    for (const QString& l : lines)
        width = std::max(width, metrics.horizontalAdvance(l));
    // The gaps of 4 lie between lines only: three lines of height 10 take 30 + 8 = 38. The lower
    // bound of 0 keeps an empty list from giving a negative gap.
    const double height = lines.size() * metrics.height() + std::max<qsizetype>(0, lines.size() - 1) * 4;
    const QRectF inner = rect.adjusted(8, 8, -8, -8);
    // Starts at the top left, and each case moves only the axis it needs. The block is placed by
    // its widest line, so shorter lines at the right positions still begin at the same x and do
    // not end flush right.
    double x = inner.left(), y = inner.top();
    switch (s.position) {
    case WatermarkPosition::topLeft: break;
    case WatermarkPosition::topRight: x = inner.right() - width; break;
    case WatermarkPosition::center:
        x = inner.center().x() - width / 2;
        y = inner.center().y() - height / 2;
        break;
    case WatermarkPosition::bottomLeft: y = inner.bottom() - height; break;
    case WatermarkPosition::bottomRight:
        x = inner.right() - width;
        y = inner.bottom() - height;
        break;
    }
    for (const QString& l : lines) {
        // drawText() takes the baseline, so the ascent is added to the top of the line. The step
        // to the next line uses the same gap of 4 as the height above; the two must agree, or the
        // bottom and centre positions shift.
        p.drawText(QPointF(x, y + metrics.ascent()), l);
        y += metrics.height() + 4;
    }
}

} // namespace oryn
