/*
 * Paints one browser row by hand from a Properties value and turns mouse, tooltip and menu events
 * into the callbacks held in it. paintEvent() places the picture at the left and the cluster at
 * the right, and the text gets what remains between them. While painting, the helpers record tip
 * rectangles in m_tips, which toolTipAt() reads later, so tips match the last paint. Keyword entry
 * goes through a sheet host bound to m_showKeywordEntry: the flag is changed first, then the host
 * is synced.
 */
#include "Views/Editor/Browser/ORYNBrowserListRow.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/BrowserDisplayPipeline.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/Presentation.h"
#include "Views/Editor/Browser/BrowserKeywordSheet.h"
#include "Views/Editor/Browser/BrowserPainting.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace oryn {

namespace {
QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}
QColor grey(double v)
{
    // Given for the dark scheme; the bright one turns it over.
    return ZODColor::counterpart(rgb(v, v, v), EditorColorScheme::dark, ZODColor::scheme(), ZODColor::Use::fill);
}
QFont sys(double size, ORYNFontWeight w = ORYNFontWeight::regular, bool mono = false)
{
    return ORYNType::systemFont(size, w, mono);
}
/// The row's picture: the clip's first frame, an audio file's waveform, a favourite's
/// star or a film symbol, outlined when the row is selected.
void paintRowPicture(QPainter& p, const ORYNBrowserListRow::Properties& props, const QRectF& pic)
{
    QPainterPath outline;
    outline.addRoundedRect(pic, 4, 4);
    p.fillPath(outline, grey(0.18));
    // The clip keeps the image inside the rounded corners. It is undone before the selection
    // outline is drawn.
    p.save();
    p.setClipPath(outline);
    // The first case that fits wins: a thumbnail hides the other pictures, and an audio favourite
    // shows its waveform, not the star.
    if (props.thumbnailFrame && !props.thumbnailFrame->isNull()) {
        const QImage& img = *props.thumbnailFrame;
        // The larger ratio makes the image cover the picture, and the overhang is cropped evenly.
        // A 1920 by 1080 frame in 28 by 18 is scaled by 18/1080, so 1680 by 1080 of it is shown,
        // with 120 cut from each side.
        const double scale = std::max(pic.width() / img.width(), pic.height() / img.height());
        const QSizeF src(pic.width() / scale, pic.height() / scale);
        p.drawImage(
            pic, img,
            QRectF((img.width() - src.width()) / 2, (img.height() - src.height()) / 2, src.width(), src.height()));
    } else if (props.isAudio) {
        BrowserPainting::rowWaveform(p, pic, props.name);
    } else if (props.isFavorite) {
        OrynSymbols::paint(p, pic, QStringLiteral("star.fill"), 9, ZODColor::aiGold());
    } else {
        OrynSymbols::paint(p, pic, QStringLiteral("film"), 8, grey(0.36));
    }
    p.restore();
    if (props.isSelected) {
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::accent(), 0.7), 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel of inset puts the one-pixel pen fully inside the picture's edge, and the
        // radius shrinks from 4 to 3.5 to match.
        p.drawRoundedRect(pic.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    }
}

/// The cluster laid out from the right edge: duration, type dot, quality dot and
/// rating, each with its tip; returns where it begins.
double paintRowRightCluster(QPainter& p, const ORYNBrowserListRow::Properties& props,
                            QList<std::pair<QRectF, QString>>& tips, double width, double height, double midY)
{
    // This is the running right edge: each item is drawn against it and then moves it left by its
    // own width plus a gap of 8. In a row 300 wide with a duration 30 wide, the duration ends at
    // 292 and the type dot at 254; the next item ends at 241.
    double right = width - 8;
    const QFont durFont = sys(10, ORYNFontWeight::regular, true);
    const double durW = BrowserPainting::textWidth(durFont, props.duration);
    p.setFont(durFont);
    p.setPen(grey(0.38));
    p.drawText(QRectF(right - durW, 0, durW, height), Qt::AlignVCenter | Qt::AlignRight, props.duration);
    right -= durW + 8;
    const QRectF typeDot(right - 5, midY - 2.5, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(ORYNBrowserListRow::typeColor(props.name));
    p.drawEllipse(typeDot);
    // The tip's area is 9 by 13 around a dot of 5, which makes it easier to hit. A name without an
    // extension records an empty tip, which event() treats as no tip.
    tips.append({typeDot.adjusted(-2, -4, 2, 4), ORYNBrowserListRow::extensionOf(props.name).toUpper()});
    right -= 5 + 8;
    // The report is optional; without one the dot takes no room and the rating moves up to the
    // type dot.
    if (props.qualityReport) {
        const double score = BrowserDisplayPipeline::qualityScore(*props.qualityReport);
        const QRectF dot(right - 5, midY - 2.5, 5, 5);
        p.setBrush(BrowserDisplayPipeline::qualityColor(score));
        p.drawEllipse(dot);
        tips.append({dot.adjusted(-2, -4, 2, 4),
                     QStringLiteral("Quality: %1%").arg(BrowserDisplayPipeline::qualityPercent(score))});
        right -= 5 + 8;
    }
    // An unrated clip leaves no gap. Of the rated ones, rejected gets the cross and anything else
    // the favourite's star.
    if (props.assetRating != AssetRangeRating::unrated) {
        const bool rejected = props.assetRating == AssetRangeRating::rejected;
        const QRectF r(right - 10, midY - 5, 10, 10);
        OrynSymbols::paint(p, r, rejected ? QStringLiteral("xmark.circle.fill") : QStringLiteral("star.fill"), 8,
                           rejected ? rgb(0.82, 0.22, 0.22) : ZODColor::aiGold());
        tips.append({r, rejected ? QStringLiteral("Rejected") : QStringLiteral("Favorite")});
        right -= 10 + 8;
    }

    // The gap of 8 after the last item is already taken off.
    return right;
}

/// The name line: the colour label, the elided name and the badge of its uses in the
/// timeline.
void paintRowNameLine(QPainter& p, const ORYNBrowserListRow::Properties& props, QList<std::pair<QRectF, QString>>& tips,
                      double left, double y, double textRight, const QFont& nameFont)
{
    const QFontMetricsF nameMetrics(nameFont);
    const double nameH = nameMetrics.height();
    double x = left;
    if (props.colorLabel) {
        const QRectF dot(x, y + nameH / 2 - 3.5, 7, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(ORYNBrowserPanel::colorForLabel(*props.colorLabel));
        p.drawEllipse(dot);
        tips.append({dot.adjusted(-2, -3, 2, 3), QStringLiteral("Color label: %1").arg(*props.colorLabel)});
        // The label's dot and its gap push the name 11 to the right.
        x += 7 + 4;
    }
    double badgeW = 0;
    const QString countText = props.usedCount >= 2 ? QString::number(props.usedCount) : QString();
    const QFont countFont = sys(7, ORYNFontWeight::bold, true);
    // The badge's width is reserved before the name is elided, so a long name cannot push it out.
    // A dot alone needs 9; from two uses on, a gap of 4 and the number's width are added.
    if (props.isUsedInTimeline)
        badgeW = 4 + 5 + (countText.isEmpty() ? 0 : 4 + BrowserPainting::textWidth(countFont, countText));
    // With the text ending at 200, the name starting at 44 and a badge of 9, the name may take
    // 147. The floor of 10 keeps the width positive in a very narrow row.
    const double nameAvail = std::max(10.0, textRight - x - badgeW);
    // The name is escaped before it is measured, so the elided width belongs to the text that is
    // really drawn.
    const QString shownName = nameMetrics.elidedText(ShownText::escaped(props.name), Qt::ElideRight, nameAvail);
    p.setFont(nameFont);
    p.setPen(props.isSelected ? ZODColor::textPrimary() : grey(0.7));
    p.drawText(QRectF(x, y, nameAvail, nameH), Qt::AlignVCenter | Qt::AlignLeft, shownName);
    // Advances by the width of the shown text, not the available width, so the badge follows
    // directly after the name.
    x += nameMetrics.horizontalAdvance(shownName);
    if (props.isUsedInTimeline) {
        const QRectF dot(x + 4, y + nameH / 2 - 2.5, 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::orange());
        p.drawEllipse(dot);
        if (!countText.isEmpty()) {
            p.setFont(countFont);
            p.setPen(ZODColor::orange());
            p.drawText(QRectF(dot.right() + 4, y, 40, nameH), Qt::AlignVCenter | Qt::AlignLeft, countText);
        }
        tips.append({QRectF(x, y, badgeW + 2, nameH),
                     props.usedCount < 2 ? QStringLiteral("Used in timeline")
                                         : QStringLiteral("Used %1 times in timeline").arg(props.usedCount)});
    }
}

/// The second line: the keywords' chips, the favourite's badge or the format.
void paintRowSecondLine(QPainter& p, const ORYNBrowserListRow::Properties& props, const QString& second,
                        const QString& format, double left, double y, double textRight, double secondH)
{
    // The kinds compared here are the strings secondLineKind() returns, and both places must
    // change together. An empty kind matches no branch and draws nothing.
    if (second == QLatin1String("keywords")) {
        p.save();
        // Chips are not shortened to fit, so the clip stops them from running into the right
        // cluster.
        p.setClipRect(QRectF(left, y, textRight - left, secondH));
        const QFont chipFont = sys(7, ORYNFontWeight::medium);
        double cx = left;
        // At most four chips are drawn and the rest are counted: seven keywords give four chips
        // and "+3".
        for (qsizetype i = 0; i < std::min<qsizetype>(4, props.assetKeywords.size()); ++i) {
            const QRectF r = BrowserPainting::pill(p, QPointF(cx, y), props.assetKeywords[i], chipFont,
                                                   rgb(0.55, 0.78, 0.96), rgb(0.12, 0.25, 0.45), 4, 1, -1);
            cx = r.right() + 4;
        }
        if (props.assetKeywords.size() >= 5) {
            p.setFont(chipFont);
            p.setPen(ZODColor::textSecondary());
            p.drawText(QRectF(cx, y, 40, secondH), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("+%1").arg(props.assetKeywords.size() - 4));
        }
        p.restore();
    } else if (second == QLatin1String("favorite")) {
        const QFont f = sys(7, ORYNFontWeight::medium);
        const double tw = BrowserPainting::textWidth(f, QStringLiteral("Favorite"));
        // The width adds up padding 4, star 8, gap 4, the text and padding 4. The text is later
        // drawn at offset 16, the sum of the first three.
        const QRectF r(left, y, 4 + 8 + 4 + tw + 4, QFontMetricsF(f).height() + 2);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::aiGold(), 0.12));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        OrynSymbols::paint(p, QRectF(r.left() + 4, r.top(), 8, r.height()), QStringLiteral("star.fill"), 7,
                           ZODColor::aiGold());
        p.setFont(f);
        p.setPen(ZODColor::withOpacity(ZODColor::aiGold(), 0.85));
        p.drawText(r.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Favorite"));
    } else if (second == QLatin1String("format")) {
        const QFont f = sys(9, ORYNFontWeight::regular, true);
        p.setFont(f);
        p.setPen(grey(0.4));
        p.drawText(QRectF(left, y, textRight - left, secondH), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(f).elidedText(format, Qt::ElideRight, textRight - left));
    }
}

} // namespace

ORYNBrowserListRow::ORYNBrowserListRow(Properties properties, QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    // Goes through the setter so that the drag helper gets its asset id from the start as well.
    setProperties(std::move(properties));
}

// The host is created with the window, not this row, and its callbacks capture this row. It must
// therefore go before the row does. Clearing the flag first lets the sync see that no sheet is
// wanted any more.
ORYNBrowserListRow::~ORYNBrowserListRow()
{
    if (m_sheetHost) {
        m_showKeywordEntry = false;
        m_sheetHost->sync();
        delete m_sheetHost.data();
    }
}

// Swaps the content in place: hover and press state stay as they are, so a row can be refreshed
// under the pointer. The drag helper keeps its own copy of the id and has to be told.
void ORYNBrowserListRow::setProperties(Properties properties)
{
    m_props = std::move(properties);
    m_drag.setAssetID(m_props.dragID);
    update();
}

// Looks at the part after the last slash, so a dot in a folder name is not taken for an extension.
// "Take.01.MOV" gives "mov", while "a.b/clip" and "clip." both give an empty string.
QString ORYNBrowserListRow::extensionOf(const QString& name)
{
    const QString last = name.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot < 0 ? QString() : last.mid(dot + 1).toLower();
}

QColor ORYNBrowserListRow::typeColor(const QString& name)
{
    const QString ext = extensionOf(name);
    // The lists are in lower case because extensionOf() lowers its result; an entry with capitals
    // would never match.
    static const QStringList video{"mp4", "mov", "m4v", "avi", "mkv"};
    static const QStringList audio{"mp3", "aac", "wav", "aiff", "m4a"};
    static const QStringList image{"jpg", "jpeg", "png", "heic", "tiff"};
    if (video.contains(ext))
        return rgb(0.2, 0.45, 0.85);
    if (audio.contains(ext))
        return rgb(0.22, 0.68, 0.4);
    if (image.contains(ext))
        return rgb(0.85, 0.55, 0.2);
    return grey(0.35);
}

// Keywords come before the favourite's badge, and that before the format, so a favourite with
// keywords shows just the chips. An empty answer means a row with a single line, which
// paintEvent() then centres.
QString ORYNBrowserListRow::secondLineKind() const
{
    if (!m_props.assetKeywords.isEmpty())
        return QStringLiteral("keywords");
    if (m_props.isFavorite)
        return QStringLiteral("favorite");
    if (!m_props.resolution.isEmpty() || !m_props.codec.isEmpty())
        return QStringLiteral("format");
    return {};
}

// Missing parts are left out before joining, so a clip with a codec but no resolution shows no
// stray separator.
QString ORYNBrowserListRow::formatLine() const
{
    QStringList parts;
    if (!m_props.resolution.isEmpty())
        parts.append(m_props.resolution);
    if (!m_props.codec.isEmpty())
        parts.append(m_props.codec);
    return parts.join(QStringLiteral(" \u00b7 "));
}

void ORYNBrowserListRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each paint records its rectangles afresh; without this, tips from earlier layouts would pile
    // up and answer for places that have changed.
    m_tips.clear();
    // Selection wins over hover. Its strength is multiplied by the colour's own alpha, so a
    // translucent selection colour stays proportionally fainter.
    if (m_props.isSelected)
        p.fillRect(rect(), ZODColor::withOpacity(ZODColor::bgSelected(), 0.55 * ZODColor::bgSelected().alphaF()));
    else if (m_hovered)
        p.fillRect(rect(), ZODColor::withOpacity(ZODColor::bgHover(), 0.6));

    const double midY = height() / 2.0;
    // Picture.
    const QRectF pic(8, midY - 9, 28, 18);
    paintRowPicture(p, m_props, pic);
    // Must come before the text, since its result limits how far the name and the second line may
    // reach.
    const double right = paintRowRightCluster(p, m_props, m_tips, width(), height(), midY);

    // Text column.
    const double left = pic.right() + 8;
    const double textRight = right - 4;
    const QString second = secondLineKind();
    const QFont nameFont = sys(11);
    const double nameH = QFontMetricsF(nameFont).height();
    const double secondH = second.isEmpty() ? 0 : 13;
    // Centres the text block as a whole. With a name 14 high and a second line, the block is 14 +
    // 4 + 13 = 31 and starts 15.5 above the middle; with the name alone it starts 7 above.
    const double y = midY - (nameH + (second.isEmpty() ? 0 : 4 + secondH)) / 2;
    paintRowNameLine(p, m_props, m_tips, left, y, textRight, nameFont);
    paintRowSecondLine(p, m_props, second, formatLine(), left, y + nameH + 4, textRight, secondH);
}

// The first rectangle that contains the point wins, in the order in which they were painted.
// Before the first paint there are none.
QString ORYNBrowserListRow::toolTipAt(QPointF pos) const
{
    for (const auto& [r, text] : m_tips)
        if (r.contains(pos))
            return text;
    return {};
}

bool ORYNBrowserListRow::event(QEvent* event)
{
    // Tips belong to spots inside the row, not to the whole widget, so the event is answered here
    // and not passed on. Over a spot without a tip, one that is still showing is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void ORYNBrowserListRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ORYNBrowserListRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void ORYNBrowserListRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Only marks a possible click; the tap itself waits for the release, because the same press
    // may turn into a drag.
    m_pressed = true;
    m_drag.press(event);
}

void ORYNBrowserListRow::mouseMoveEvent(QMouseEvent* event)
{
    // Once the helper reports a drag, the press no longer counts, so the release at its end does
    // not also tap the row.
    if (m_drag.move(this, event))
        m_pressed = false;
}

void ORYNBrowserListRow::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    // The click is worked out before m_pressed is cleared. Releasing outside the row cancels it,
    // and the press state is settled before the callback runs.
    const bool click = event->button() == Qt::LeftButton && m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && m_props.onTap)
        m_props.onTap();
}

// Qt sends press, release, double-click, release. The first release has already called onTap, so a
// double-click runs both callbacks. The base class is not called and m_pressed stays false, so the
// second release does not tap again.
void ORYNBrowserListRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_props.onDoubleTap)
        m_props.onDoubleTap();
}

// Builds the menu from the present properties without showing it; the parent owns it. Rating and
// keyword entries appear only when their callbacks are set.
QMenu* ORYNBrowserListRow::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QColor ink = ZODColor::textPrimary();
    auto icon = [&](const char* s) { return QIcon(OrynSymbols::pixmap(QString::fromUtf8(s), 12, ink, 2.0)); };
    // Runs the same callback as a double-click and looks it up when triggered, so it follows later
    // property changes. The rating entries below use a copy taken while the menu is built.
    menu->addAction(icon("arrow.right.doc.on.clipboard"), QStringLiteral("Add to Timeline"), this, [this] {
        if (m_props.onDoubleTap)
            m_props.onDoubleTap();
    });
    menu->addSeparator();
    if (m_props.onRatingChange) {
        menu->addSection(QStringLiteral("Rating"));
        const auto change = m_props.onRatingChange;
        const AssetRangeRating rating = m_props.assetRating;
        // Favourite and rejected are values of one rating, so choosing one replaces the other. A
        // rejected clip is offered "Mark as Favorite" and "Unreject", and the latter sets it back
        // to unrated.
        if (rating == AssetRangeRating::favorite)
            menu->addAction(icon("star"), QStringLiteral("Unfavorite"), this,
                            [change] { change(AssetRangeRating::unrated); });
        else
            menu->addAction(icon("star.fill"), QStringLiteral("Mark as Favorite"), this,
                            [change] { change(AssetRangeRating::favorite); });
        if (rating == AssetRangeRating::rejected)
            menu->addAction(icon("circle"), QStringLiteral("Unreject"), this,
                            [change] { change(AssetRangeRating::unrated); });
        else
            menu->addAction(icon("xmark.circle"), QStringLiteral("Reject"), this,
                            [change] { change(AssetRangeRating::rejected); });
        menu->addSeparator();
    }
    if (m_props.onKeywordAdd)
        menu->addAction(icon("tag"), QStringLiteral("Add Keyword\u2026"), this, [this] { openKeywordEntry(); });
    return menu;
}

void ORYNBrowserListRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    // popup() returns at once, so the menu has to delete itself on closing; otherwise each
    // right-click would leave one more child on the row.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Null until the keyword entry has been opened for the first time.
QWidget* ORYNBrowserListRow::keywordSheet() const
{
    return m_sheetHost ? m_sheetHost->sheet() : nullptr;
}

void ORYNBrowserListRow::openKeywordEntry()
{
    // The draft is emptied and the flag raised before the host is created or synced, because the
    // host reads the flag through its binding. Each opening thus starts with an empty field.
    m_keywordDraft.clear();
    m_showKeywordEntry = true;
    if (!m_sheetHost) {
        // Created on first use and then kept; later openings just sync it.
        m_sheetHost = new SheetHost(
            window(), Binding<bool>{[this] { return m_showKeywordEntry; }, [this](bool v) { m_showKeywordEntry = v; }},
            [this](QWidget* parent) -> QWidget* {
                // The sheet gets a pointer to the row's own draft, so the row must outlive it. The
                // destructor sees to that by taking down the host.
                return new BrowserKeywordSheet(
                    m_props.name, &m_keywordDraft,
                    [this](const QString& keyword) {
                        // The callback is looked up when a keyword is submitted, so a change of
                        // properties while the sheet is open is respected.
                        if (m_props.onKeywordAdd)
                            m_props.onKeywordAdd(keyword);
                    },
                    [this] { closeKeywordEntry(); }, parent);
            });
    } else {
        m_sheetHost->sync();
    }
}

void ORYNBrowserListRow::closeKeywordEntry()
{
    // The flag falls at once but the sync is queued. If the entry is opened again in between, the
    // queued sync finds the flag raised. With the row as context, the queued call is dropped if
    // the row is destroyed first.
    m_showKeywordEntry = false;
    // The sheet's own button may be asking: take it down after the event.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_sheetHost)
                m_sheetHost->sync();
        },
        Qt::QueuedConnection);
}

} // namespace oryn
