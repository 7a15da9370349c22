#include "Views/Panels/Video/ObjectTracker/ORYNObjectTrackerPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/ObjectTrackerStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// The colour a target's colour name is shown in: yellow for any name not known.
QColor trackColor(const QString& name)
{
    if (name == QLatin1String("red"))
        return Kit::systemRed();
    if (name == QLatin1String("blue"))
        return Kit::systemBlue();
    if (name == QLatin1String("green"))
        return Kit::systemGreen();
    if (name == QLatin1String("orange"))
        return Kit::systemOrange();
    return Kit::systemYellow();
}

QPushButton* symbolButton(const QString& symbol, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 10, color, 2.0)));
    button->setIconSize(QSize(10, 10));
    Kit::styleFlatButton(button, 2);
    return button;
}

/// A control's style sheet with the accent swapped for the AI colour of tracking.
QString inAIPurple(QString styleSheet)
{
    return styleSheet.replace(ZODColor::accent().name(), ZODColor::aiPurple().name());
}

QWidget* dot(const QColor& colour, QWidget* parent)
{
    auto* d = new QWidget(parent);
    d->setFixedSize(8, 8);
    d->setAttribute(Qt::WA_StyledBackground);
    Kit::styleRoundedBackground(d, colour, 4);
    return d;
}

} // namespace

/// The selected target's path, drawn upright: a line through the centres of its
/// boxes and a dot on the last one; nothing with fewer than two points.
class TrackPathMinimap : public QWidget {
public:
    explicit TrackPathMinimap(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(50);
        setObjectName(QStringLiteral("pathMinimap"));
    }
    void show(const QList<TrackPoint>& points, const QColor& colour)
    {
        m_points = points;
        m_colour = colour;
        update();
    }
    qsizetype pointCount() const { return m_points.size(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath surface;
        surface.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(surface, ZODColor::withOpacity(ZODColor::bgLift(), 0.5));
        if (m_points.size() < 2)
            return;
        const double w = width();
        const double h = height();
        const auto at = [&](const TrackPoint& point) {
            const QPointF c = point.box.normalized().center();
            return QPointF(w * std::clamp(c.x(), 0.0, 1.0), h * std::clamp(c.y(), 0.0, 1.0));
        };
        QPainterPath line;
        line.moveTo(at(m_points.front()));
        for (qsizetype i = 1; i < m_points.size(); ++i)
            line.lineTo(at(m_points[i]));
        p.setPen(QPen(ZODColor::withOpacity(m_colour, 0.8), 1.5));
        p.drawPath(line);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawEllipse(at(m_points.back()), 4, 4);
    }

private:
    QList<TrackPoint> m_points;
    QColor m_colour;
};

ORYNObjectTrackerPanel::ORYNObjectTrackerPanel(JobRegistry& jobs, const EditorStore& store,
                                               std::optional<TrackerClipFrames> clip, Apply onApplyTracking,
                                               QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_clip(std::move(clip))
    , m_onApply(std::move(onApplyTracking))
    , m_tracker(new ObjectTrackerStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("objectTrackerPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 500));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildTargetList(), 1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildTargetDetail());
    m_detailRule = Kit::divider(this);
    column->addWidget(m_detailRule);
    column->addStretch(0);

    column->addWidget(buildActionBar());

    m_sync->observe(m_tracker, &ObjectTrackerStore::changed);
    sync();
}

void ORYNObjectTrackerPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("person.and.background.dotted"), ZODColor::aiPurple(),
                                  QStringLiteral("Object Tracker"), &head));
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("targetCount"));
    head->addWidget(m_count);
}

// The targets, then the row that adds one.
QScrollArea* ORYNObjectTrackerPanel::buildTargetList()
{
    auto* list = new QWidget(this);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(4, 4, 4, 4);
    listColumn->setSpacing(4);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    listColumn->addLayout(m_rows);
    listColumn->addWidget(buildAddRow(list));
    listColumn->addStretch(1);
    m_list = Kit::scrollArea(list, this);
    m_list->setWidgetResizable(true);
    // As tall as the list asks, up to 160; longer lists scroll.
    m_list->setMaximumHeight(160);
    return m_list;
}

QWidget* ORYNObjectTrackerPanel::buildAddRow(QWidget* list)
{
    auto* add = new QWidget(list);
    auto* addRow = new QHBoxLayout(add);
    addRow->setContentsMargins(8, 4, 8, 4);
    addRow->setSpacing(8);
    m_newLabel = new QLineEdit(QStringLiteral("Subject"), add);
    m_newLabel->setObjectName(QStringLiteral("newTargetLabel"));
    m_newLabel->setPlaceholderText(QStringLiteral("Target label…"));
    m_newLabel->setStyleSheet(Kit::controlStyleSheet(10));
    addRow->addWidget(m_newLabel, 1);
    QPushButton* addButton = Kit::plainButton(QStringLiteral("+ Add"), 10, ZODColor::accent(), add);
    addButton->setObjectName(QStringLiteral("addButton"));
    connect(addButton, &QPushButton::clicked, this, &ORYNObjectTrackerPanel::addTarget);
    connect(m_newLabel, &QLineEdit::returnPressed, this, &ORYNObjectTrackerPanel::addTarget);
    addRow->addWidget(addButton);
    return add;
}

// The selected target's overlay.
QWidget* ORYNObjectTrackerPanel::buildTargetDetail()
{
    m_detail = new QWidget(this);
    Kit::fill(m_detail, ZODColor::bgPanel());
    auto* detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(12, 12, 12, 12);
    detail->setSpacing(8);
    m_detailTitle = Kit::label({}, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_detail);
    m_detailTitle->setObjectName(QStringLiteral("detailTitle"));
    detail->addWidget(m_detailTitle);
    m_detailControls = new QWidget(m_detail);
    auto* controls = new QVBoxLayout(m_detailControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    QStringList modes;
    for (const auto& c : EnumTraits<TrackingOverlayMode>::cases)
        modes.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    m_mode = new BoundMenuPicker({[this] {
                                      const auto t = m_tracker->selectedTarget();
                                      return t ? int(t->overlayMode) : 0;
                                  },
                                  [this](const int& i) {
                                      if (const auto t = m_tracker->selectedTarget())
                                          m_tracker->setOverlayMode(t->id, TrackingOverlayMode(i));
                                  }},
                                 modes, m_detailControls);
    m_mode->setObjectName(QStringLiteral("overlayModePicker"));
    Kit::decorate(m_mode);
    controls->addWidget(m_mode, 0, Qt::AlignLeft);
    controls->addWidget(buildRadiusRow());
    m_minimap = new TrackPathMinimap(m_detailControls);
    controls->addWidget(m_minimap);
    detail->addWidget(m_detailControls);
    return m_detail;
}

QWidget* ORYNObjectTrackerPanel::buildRadiusRow()
{
    m_radiusRow = new QWidget(m_detailControls);
    auto* radius = new QHBoxLayout(m_radiusRow);
    radius->setContentsMargins(0, 0, 0, 0);
    radius->setSpacing(8);
    radius->addWidget(Kit::label(QStringLiteral("Radius"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                 false, m_radiusRow));
    m_radius = new BoundSlider({[this] {
                                    const auto t = m_tracker->selectedTarget();
                                    return t ? t->blurRadius : 20.0;
                                },
                                [this](const double& v) {
                                    if (const auto t = m_tracker->selectedTarget())
                                        m_tracker->setBlurRadius(t->id, v);
                                }},
                               5, 50, m_radiusRow);
    m_radius->setObjectName(QStringLiteral("radiusSlider"));
    m_radius->setStyleSheet(inAIPurple(Kit::accentSliderStyleSheet()));
    radius->addWidget(m_radius, 1);
    m_radiusValue = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_radiusRow);
    m_radiusValue->setObjectName(QStringLiteral("radiusValue"));
    m_radiusValue->setFixedWidth(36);
    radius->addWidget(m_radiusValue);
    return m_radiusRow;
}

// The run and the hand-over.
QWidget* ORYNObjectTrackerPanel::buildActionBar()
{
    QHBoxLayout* bar = nullptr;
    QWidget* actions = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &bar);
    m_progress = Kit::progressLine(80, actions);
    m_progress->setObjectName(QStringLiteral("trackingProgress"));
    m_progress->setStyleSheet(inAIPurple(m_progress->styleSheet()));
    bar->addWidget(m_progress);
    m_percent = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, actions);
    m_percent->setObjectName(QStringLiteral("trackingPercent"));
    bar->addWidget(m_percent);
    m_cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::textSecondary(), actions);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, m_tracker, &ObjectTrackerStore::cancel);
    bar->addWidget(m_cancel);
    m_failure = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, actions);
    m_failure->setObjectName(QStringLiteral("failureText"));
    m_failure->setWordWrap(true);
    bar->addWidget(m_failure, 1);
    bar->addStretch(0);
    m_track = Kit::plainButton(QStringLiteral("Track Selected"), 10, ZODColor::aiPurple(), actions);
    m_track->setObjectName(QStringLiteral("trackButton"));
    connect(m_track, &QPushButton::clicked, this, &ORYNObjectTrackerPanel::trackSelected);
    bar->addWidget(m_track);
    m_apply = Kit::prominentButton(QStringLiteral("Apply All"), actions);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    Kit::setProminentTint(m_apply, ZODColor::aiPurple());
    connect(m_apply, &QPushButton::clicked, this, &ORYNObjectTrackerPanel::applyAll);
    bar->addWidget(m_apply);
    return actions;
}

ORYNObjectTrackerPanel::~ORYNObjectTrackerPanel() = default;

void ORYNObjectTrackerPanel::addTarget()
{
    const QString typed = m_newLabel->text();
    const QString label = typed.isEmpty() ? QStringLiteral("Subject") : typed;
    // The target holds at the picture the playhead shows: a frame of the media file.
    const qint64 playhead = m_store.playheadFrame();
    const qint64 frame = m_clip ? m_clip->mediaFrameAt(playhead) : playhead;
    m_tracker->addTarget(label, QRectF(0.3, 0.3, 0.2, 0.3), frame);
    m_newLabel->clear();
}

void ORYNObjectTrackerPanel::trackSelected()
{
    const auto target = m_tracker->selectedTarget();
    if (!target || m_tracker->isTracking())
        return;
    // Without a clip or its file the store refuses with its message.
    const std::optional<QString> path = m_clip ? m_clip->mediaPath : std::nullopt;
    const double fps = m_clip ? m_clip->mediaRate : 30.0;
    const qint64 frames = m_clip ? m_clip->framesFrom(target->currentFrame) : 0;
    m_tracker->track(path, fps, frames);
}

void ORYNObjectTrackerPanel::applyAll()
{
    if (m_onApply)
        m_onApply(m_tracker->targets());
}

void ORYNObjectTrackerPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNObjectTrackerPanel::rebuildRows()
{
    const ObjectTrackerStore& tracker = *m_tracker;
    QStringList key{tracker.selectedTargetID().value_or(QString())};
    for (const TrackingTarget& t : tracker.targets())
        key << t.id << t.label << t.color << QString::number(t.paths.size());
    if (key == m_rowsKey)
        return;
    m_rowsKey = key;
    Kit::clear(m_rows);
    QWidget* owner = m_rows->parentWidget();
    for (const TrackingTarget& t : tracker.targets()) {
        const bool selected = tracker.selectedTargetID() == t.id;
        auto* row = new QWidget(owner);
        row->setObjectName(QStringLiteral("targetRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnLook(
            row,
            {.normal = {.fill = selected ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.08))
                                         : Kit::SheetColour::transparent(),
                        .radius = 4}});
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(8);
        line->addWidget(dot(trackColor(t.color), row));
        QLabel* name = Kit::label(t.label, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
        name->setObjectName(QStringLiteral("targetLabel"));
        line->addWidget(name);
        line->addStretch(1);
        if (!t.paths.isEmpty()) {
            QLabel* tracked = Kit::label(CountText::of(t.paths.size(), u"frame") + QStringLiteral(" tracked"), 8,
                                         ORYNFontWeight::regular, ZODColor::green(), false, row);
            tracked->setObjectName(QStringLiteral("trackedCount"));
            line->addWidget(tracked);
        }
        QPushButton* select = symbolButton(QStringLiteral("cursorarrow.click"),
                                           selected ? ZODColor::accent() : ZODColor::textSecondary(), row);
        select->setObjectName(QStringLiteral("selectButton"));
        select->setToolTip(QStringLiteral("Select"));
        connect(select, &QPushButton::clicked, this, [this, id = t.id] { m_tracker->selectTarget(id); });
        line->addWidget(select);
        QPushButton* remove =
            symbolButton(QStringLiteral("minus.circle"), ZODColor::withOpacity(ZODColor::red(), 0.6), row);
        remove->setObjectName(QStringLiteral("removeButton"));
        remove->setToolTip(QStringLiteral("Remove"));
        connect(remove, &QPushButton::clicked, this, [this, id = t.id] { m_tracker->removeTarget(id); });
        line->addWidget(remove);
        m_rows->addWidget(row);
    }
}

void ORYNObjectTrackerPanel::sync()
{
    const ObjectTrackerStore& tracker = *m_tracker;
    m_count->setText(CountText::of(tracker.targets().size(), u"target"));
    rebuildRows();

    const std::optional<TrackingTarget> selected = tracker.selectedTarget();
    m_detail->setVisible(selected.has_value());
    m_detailRule->setVisible(selected.has_value());
    if (selected) {
        m_detailTitle->setText(QStringLiteral("Overlay Mode — ") + selected->label);
        m_mode->sync();
        const bool hasRadius =
            selected->overlayMode == TrackingOverlayMode::blur || selected->overlayMode == TrackingOverlayMode::mosaic;
        m_radiusRow->setVisible(hasRadius);
        m_radius->sync();
        m_radiusValue->setText(QString::number(selected->blurRadius, 'f', 0) + QStringLiteral("px"));
        m_minimap->setVisible(!selected->paths.isEmpty());
        m_minimap->show(selected->paths, trackColor(selected->color));
    }

    const bool tracking = tracker.isTracking();
    m_progress->setVisible(tracking);
    m_progress->setValue(int(std::lround(std::clamp(tracker.trackingProgress(), 0.0, 1.0) * 1000)));
    m_percent->setVisible(tracking);
    m_percent->setText(QStringLiteral("%1%").arg(qint64(tracker.trackingProgress() * 100)));
    m_cancel->setVisible(tracking);
    m_failure->setVisible(!tracking && tracker.failureMessage().has_value());
    m_failure->setText(tracker.failureMessage().value_or(QString()));
    m_track->setText(tracking ? QStringLiteral("Tracking…") : QStringLiteral("Track Selected"));
    m_track->setEnabled(!tracking && tracker.selectedTargetID().has_value());
    m_apply->setEnabled(std::any_of(tracker.targets().cbegin(), tracker.targets().cend(),
                                    [](const TrackingTarget& t) { return !t.paths.isEmpty(); }));
}

} // namespace oryn
