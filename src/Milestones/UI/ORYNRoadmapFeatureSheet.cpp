/*
 * Lays out a read-only sheet for one roadmap feature. The constructor looks the feature's data up
 * once and builds everything from it, top to bottom: header, description, check rows, status box
 * and closing button. Nothing is refreshed afterwards, so showing another feature takes a new
 * sheet. Both close buttons share one callback, and the painting is left to the shared sheet
 * surface, except for the status box, which draws itself.
 */
#include "Milestones/UI/ORYNRoadmapFeatureSheet.h"

#include "Core/Style/ZODColor.h"
#include "Milestones/RoadmapFeatureMeta.h"
#include "Milestones/UI/RoadmapSheetKit.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oryn {

namespace {

// The status line in its colour, on the colour at 10 % with an outline at 30 %.
class StatusBox : public QWidget {
public:
    // Copies the colour out of `meta`, because paintEvent() needs it long after the caller's
    // lookup result is gone. The icon and the text use the same colour at full strength.
    StatusBox(const RoadmapFeatureMeta& meta, QWidget* parent)
        : QWidget(parent)
        , m_color(meta.statusColor)
    {
        setObjectName(QStringLiteral("statusBox"));
        // Exposes the colour as a dynamic property, so it can be read without access to this
        // file-local class.
        setProperty("statusColor", meta.statusColor);
        auto* line = PanelKit::row(this, {12, 10, 12, 10}, 8);
        line->addWidget(new SymbolView(meta.statusIcon, 12, m_color, this));
        line->addWidget(PanelKit::label(meta.status, 12, ORYNFontWeight::semibold, m_color, false, this));
        line->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ZODColor::withOpacity(m_color, 0.3), 1));
        p.setBrush(ZODColor::withOpacity(m_color, 0.1));
        // The half-pixel inset puts the 1-pixel outline fully inside the widget. In a box 100 wide
        // the rectangle runs from 0.5 to 99.5, so the stroke covers 0 to 1 and 99 to 100; without
        // the inset its outer half would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QColor m_color;
};

} // namespace

ORYNRoadmapFeatureSheet::ORYNRoadmapFeatureSheet(RoadmapFeatureKey feature, std::function<void()> dismiss,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_feature(feature)
{
    setObjectName(QStringLiteral("ORYNRoadmapFeatureSheet"));
    // Only the width is fixed; the height follows from the wrapped description and the number of
    // bullets.
    setFixedWidth(520);
    const RoadmapFeatureMeta meta = RoadmapFeatureMeta::lookup(feature);
    auto* col = PanelKit::column(this, {24, 20, 24, 20}, 14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new SymbolView(meta.icon, 20, ZODColor::primary(), this), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = PanelKit::label(meta.title, 16, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this);
    title->setObjectName(QStringLiteral("featureTitle"));
    titles->addWidget(title);
    auto* month = PanelKit::label(meta.month, 10, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, this);
    month->setObjectName(QStringLiteral("featureMonth"));
    titles->addWidget(month);
    header->addLayout(titles, 1);
    // Kept in a named variable because two buttons need it. It is passed on as a copy both times;
    // moving it into the header button would leave the lower button with an empty function.
    std::function<void()> close = std::move(dismiss);
    m_headerClose = EditorChrome::symbolButton(QStringLiteral("xmark"), 11, ZODColor::textSecondary(),
                                               QStringLiteral("Close"), close, this);
    m_headerClose->setFixedSize(24, 24);
    header->addWidget(m_headerClose, 0, Qt::AlignTop);
    col->addLayout(header);
    col->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));
    auto* description = RoadmapSheetKit::wrapped(meta.description, 12, ZODColor::textPrimary(), this);
    description->setObjectName(QStringLiteral("featureDescription"));
    col->addWidget(description);
    // One row per bullet in catalogue order; an empty list simply adds no rows.
    for (const QString& bullet : meta.bullets)
        col->addWidget(RoadmapSheetKit::checkRow(bullet, ZODColor::primary(), ZODColor::textSecondary(), this));
    col->addWidget(new StatusBox(meta, this));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_close = RoadmapSheetKit::primaryButton(QStringLiteral("Close"), close, this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    bottom->addWidget(m_close);
    col->addLayout(bottom);
}

void ORYNRoadmapFeatureSheet::paintEvent(QPaintEvent*)
{
    PanelKit::paintSheetSurface(*this);
}

} // namespace oryn
