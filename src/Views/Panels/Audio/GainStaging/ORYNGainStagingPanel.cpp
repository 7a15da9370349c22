/*
 * Shows the measured level of each track beside a gain the user can adjust, and hands the finished
 * gains to a callback. The GainStagingStore owned by the panel holds the tracks, selection, target
 * and progress; the widgets only display it. The first time the panel is shown it starts an
 * analysis of the current timeline. From then on every button or stepper changes the store, whose
 * changed signal reaches sync() through the coalescer, and sync() picks the visible page and
 * rebuilds the rows. The panel itself does not write to the editor store.
 */
#include "Views/Panels/Audio/GainStaging/ORYNGainStagingPanel.h"

#include "Core/Engine/Audio/GainStaging.h"
#include "Core/Store/Audio/GainStagingStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelProgressLine.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// A picker entry: the text shown and the target level it sets in the gain store.
struct TargetOption {
    const char* text;
    double lufs;
};
// The picker is filled in this order and its index is used directly on this table, so entries can
// be added or moved here without touching other code.
constexpr TargetOption kTargets[] = {{"-23 LUFS (EBU R128)", -23.0},
                                     {"-16 LUFS (Podcast)", -16.0},
                                     {"-14 LUFS (Streaming)", -14.0},
                                     {"-9 LUFS (YouTube)", -9.0}};

/// A labelled level bar over −60…0 dB: red above −6, yellow above −18, green below.
QWidget* levelBar(const QString& name, double value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    QLabel* l = Kit::label(name, 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    l->setFixedWidth(22);
    line->addWidget(l);
    // Captures the value by copy, as painting happens long after this function has returned. The
    // bar is not updated later; a new level comes with a new row.
    auto* track = new PaintedView(
        [value](QPainter& p, const QRectF& r) {
            const QRectF bar(r.left(), r.center().y() - 3, r.width(), 6);
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::bgLift());
            p.drawRoundedRect(bar, 2, 2);
            // Maps -60 to 0 and 0 to 1, so -18 fills 0.7 of the track and +3 is held at 1. An
            // infinite or NaN level counts as 0, because clamping would let NaN through into the
            // bar's width.
            const double f = std::clamp(std::isfinite(value) ? (value + 60.0) / 60.0 : 0.0, 0.0, 1.0);
            // The limits are strict: exactly -6 is still yellow and exactly -18 still green.
            p.setBrush(value > -6 ? ZODColor::red() : value > -18 ? ZODColor::yellow() : ZODColor::green());
            if (f > 0)
                p.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * f, bar.height()), 2, 2);
        },
        row);
    track->setFixedHeight(8);
    line->addWidget(track, 1);
    QLabel* v = Kit::label(Kit::fixed(value, 0), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), true, row);
    v->setFixedWidth(20);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(v);
    return row;
}

/// The selection box of a row: a click toggles it.
class SelectBox : public QWidget {
public:
    // The state is fixed for the life of the box. A click runs the callback, and the new state
    // arrives with the box of the rebuilt row.
    SelectBox(bool selected, std::function<void()> toggle, QWidget* parent)
        : QWidget(parent)
        , m_selected(selected)
        , m_toggle(std::move(toggle))
    {
        setFixedSize(13, 13);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_toggle();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by 1 so the smoothed edge and the outline stay inside the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::accent());
            p.drawRoundedRect(box, 3, 3);
            QPen pen(ZODColor::white(), 1.6);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            // The tick is drawn in fixed coordinates for a 13-point box and has to be redrawn by
            // hand if that size changes.
            p.drawPolyline(QPolygonF({QPointF(3.5, 6.8), QPointF(5.6, 8.9), QPointF(9.6, 4.2)}));
        } else {
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::textSecondary(), 0.5), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, 3, 3);
        }
    }

private:
    bool m_selected;
    std::function<void()> m_toggle;
};

} // namespace

ORYNGainStagingPanel::ORYNGainStagingPanel(EditorStore& store, ApplyHandler onApplyGains, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_gains(new GainStagingStore(this))
    , m_onApply(std::move(onApplyGains))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("gainStagingPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 500));
    // Reused for each bar: Kit::header, Kit::optionRow and Kit::actionBar point it at their own
    // layout, so widgets must be added before the next of these calls.
    QHBoxLayout* row = nullptr;

    column->addWidget(
        Kit::header(this, QStringLiteral("chart.bar.fill"), ZODColor::accent(), QStringLiteral("Gain Staging"), &row));
    m_count = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary());
    row->addWidget(m_count);
    column->addWidget(Kit::divider(this));

    column->addWidget(Kit::optionRow(QStringLiteral("Target:"), this, &row));
    QStringList options;
    for (const TargetOption& option : kTargets)
        options << QString::fromLatin1(option.text);
    m_target = Kit::picker(options, 10, this);
    m_target->setObjectName(QStringLiteral("targetPicker"));
    m_target->setFixedWidth(170);
    // activated fires only when the user picks an entry, not when the index is set from code. The
    // bounds check guards the table lookup.
    connect(m_target, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(std::size(kTargets)))
            m_gains->setTargetLUFS(kTargets[index].lufs);
    });
    row->addWidget(m_target);
    row->addStretch(1);
    QPushButton* all = Kit::plainButton(QStringLiteral("Normalize All"), 10, ZODColor::textSecondary(), this);
    all->setObjectName(QStringLiteral("normalizeAllButton"));
    // Reads the target at the moment of the click, so a target picked later is respected.
    connect(all, &QPushButton::clicked, this, [this] { m_gains->normalizeAll(m_gains->targetLUFS()); });
    row->addWidget(all);
    // Buttons in this list are enabled together by sync(), only when there are tracks and no
    // analysis is running.
    m_trackActions.append(all);
    column->addWidget(Kit::divider(this));

    // sync() selects the pages by number, so the order of adding counts: 0 is the rows, 1 the
    // progress, 2 the empty state.
    m_content = new QStackedWidget(this);
    auto* rowsHost = new QWidget;
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(8, 8, 8, 8);
    m_rows->setSpacing(4);
    // Keeps a short list at the top. It has to stay the last item, because rebuildRows() inserts
    // in front of it.
    m_rows->addStretch(1);
    m_content->addWidget(PanelKit::scrollArea(rowsHost, m_content));
    const PanelProgressLine busy = Kit::progressWithCancel(200, m_content);
    m_progress = busy.bar;
    busy.text->setText(QStringLiteral("Analyzing audio levels…"));
    connect(busy.cancel, &QPushButton::clicked, this, [this] { m_gains->cancel(); });
    m_content->addWidget(busy.widget);
    m_content->addWidget(Kit::emptyState(QStringLiteral("waveform.slash"),
                                         QStringLiteral("No clip of the storyline has sound to stage."), m_content));
    column->addWidget(m_content, 1);
    column->addWidget(Kit::divider(this));

    column->addWidget(Kit::actionBar(this, &row));
    // Has no text yet; sync() writes the number of selected tracks into it and hides it when there
    // are none.
    m_normalizeSelected = Kit::plainButton(QString(), 10, ZODColor::accent(), this);
    m_normalizeSelected->setObjectName(QStringLiteral("normalizeSelectedButton"));
    connect(m_normalizeSelected, &QPushButton::clicked, this,
            [this] { m_gains->normalizeSelected(m_gains->targetLUFS()); });
    row->addWidget(m_normalizeSelected);
    QPushButton* reset = Kit::plainButton(QStringLiteral("Reset All"), 10, ZODColor::textSecondary(), this);
    reset->setObjectName(QStringLiteral("resetAllButton"));
    connect(reset, &QPushButton::clicked, this, [this] { m_gains->resetAll(); });
    row->addWidget(reset);
    m_trackActions.append(reset);
    row->addStretch(1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply to Timeline"), this);
    apply->setObjectName(QStringLiteral("applyButton"));
    connect(apply, &QPushButton::clicked, this, &ORYNGainStagingPanel::applyToTimeline);
    row->addWidget(apply);
    m_trackActions.append(apply);

    m_sync->observe(m_gains, &GainStagingStore::changed);
    // The first pass fills in the texts, the page and the enabled states before the panel is seen;
    // it needs all the widgets above to exist.
    sync();
}

ORYNGainStagingPanel::~ORYNGainStagingPanel() = default;

// Measuring waits until the panel is first shown. Hiding and showing it again does not measure
// again, which leaves the gains set so far alone.
void ORYNGainStagingPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        analyze();
    }
}

void ORYNGainStagingPanel::analyze()
{
    // Set here as well as in showEvent(), so a call made before the panel is shown takes the place
    // of the automatic run.
    m_started = true;
    // Without a current timeline nothing is measured.
    if (const auto timeline = m_store.currentTimeline())
        m_gains->analyze(*timeline, m_store.mediaAssets());
}

// Passes on the store's gains as they stand; without a handler the click does nothing.
void ORYNGainStagingPanel::applyToTimeline()
{
    if (m_onApply)
        m_onApply(m_gains->gains());
}

// Settles the coalescer first, then syncs in any case, so the widgets are current even if no
// request was waiting.
void ORYNGainStagingPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Replaces all rows with new ones. The old widgets are deleted on the spot, which also takes them
// out of the layout, so this must not be called from within an event or signal of a widget in a
// row.
void ORYNGainStagingPanel::rebuildRows()
{
    for (QWidget* w : m_rowWidgets)
        delete w;
    m_rowWidgets.clear();
    for (const TrackGainInfo& track : m_gains->tracks()) {
        const bool selected = m_gains->selectedIDs().contains(track.id);
        const double g = track.gainAdjust, r = track.rmsDB, p = track.peakDB;
        // True when the gain would lift the peak above 0 dB. With a peak of -4, a gain of 5 gives
        // +1 and counts as over, while a gain of 4 lands on 0 and does not. Tracks not measured
        // are left out, as they have no peak to judge by.
        const bool over = track.measured && g > -p;
        auto* rowWidget = new PaintedView([selected, over](QPainter& painter, const QRectF& rect) {
            painter.setPen(over ? QPen(ZODColor::withOpacity(ZODColor::red(), 0.5), 1) : Qt::NoPen);
            painter.setBrush(selected ? ZODColor::withOpacity(ZODColor::accent(), 0.08) : ZODColor::bgPanel());
            // The half-point inset puts the 1-point outline fully inside the row and on whole
            // pixels.
            painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        });
        auto* line = new QHBoxLayout(rowWidget);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(8);
        const QString id = track.id;
        // Sends the opposite of the state the row was built with.
        line->addWidget(new SelectBox(
            selected, [this, id, selected] { m_gains->setSelected(id, !selected); }, rowWidget));
        // The order of the tests decides: not measured comes first, then over, then too quiet. An
        // RMS of -40 with a gain of 3 gives -37 and a yellow dot; with a gain of 6 it gives -34
        // and a green one.
        const QColor dot = !track.measured ? ZODColor::textSecondary()
            : over                         ? ZODColor::red()
            : r + g < -35                  ? ZODColor::yellow()
                                           : ZODColor::green();
        auto* dotView = new PaintedView(
            [dot](QPainter& painter, const QRectF& rect) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(dot);
                painter.drawEllipse(QRectF(rect.center() - QPointF(4, 4), QSizeF(8, 8)));
            },
            rowWidget);
        dotView->setFixedSize(8, 8);
        line->addWidget(dotView);
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        QLabel* name =
            Kit::label(track.clipName, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, rowWidget);
        name->setMaximumWidth(120);
        names->addWidget(name);
        names->addWidget(Kit::label(track.trackLabel + QStringLiteral(" · ")
                                        + (track.measured ? track.role : QStringLiteral("not measured")),
                                    8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, rowWidget));
        line->addLayout(names);
        line->addStretch(1);
        auto* levels = new QWidget(rowWidget);
        levels->setFixedWidth(100);
        auto* levelColumn = new QVBoxLayout(levels);
        levelColumn->setContentsMargins(0, 0, 0, 0);
        levelColumn->setSpacing(4);
        // Both bars show the level after the gain: an RMS of -20 with a gain of 4 reads -16. A
        // track not measured gets -60, which draws an empty bar.
        levelColumn->addWidget(levelBar(QStringLiteral("RMS"), track.measured ? r + g : -60.0, levels));
        levelColumn->addWidget(levelBar(QStringLiteral("Peak"), track.measured ? p + g : -60.0, levels));
        line->addWidget(levels);
        auto* gainColumn = new QVBoxLayout;
        gainColumn->setSpacing(2);
        // Orange marks a boost, the accent colour a cut and grey an unchanged level.
        const QColor gainColor = g > 0 ? ZODColor::orange() : g < 0 ? ZODColor::accent() : ZODColor::textSecondary();
        QLabel* gainText = Kit::label(Kit::signedFixed(g, 1) + QStringLiteral(" dB"), 9, ORYNFontWeight::semibold,
                                      gainColor, true, rowWidget);
        gainText->setAlignment(Qt::AlignCenter);
        gainColumn->addWidget(gainText);
        auto* stepper = new QDoubleSpinBox(rowWidget);
        // Range and decimals are set before the value. The spin box starts out with a range from 0
        // up, which would turn a gain of -3.5 into 0.
        stepper->setRange(-30, 30);
        stepper->setSingleStep(0.5);
        stepper->setDecimals(1);
        stepper->setValue(g);
        // Typed gains arrive on Return: the rows are rebuilt after every change.
        stepper->setKeyboardTracking(false);
        stepper->setFixedWidth(62);
        stepper->setFont(ORYNType::systemFont(8, ORYNFontWeight::regular));
        PanelKit::decorate(stepper);
        // Connected after setValue(), so filling the box is not reported to the store as an edit
        // by the user.
        connect(stepper, &QDoubleSpinBox::valueChanged, this, [this, id](double v) { m_gains->setGain(id, v); });
        gainColumn->addWidget(stepper);
        line->addLayout(gainColumn);
        // The last item is the stretch, so count() - 1 is the place just before it, and the rows
        // end up in track order. With no rows yet the count is 1 and the first goes in at 0.
        m_rows->insertWidget(m_rows->count() - 1, rowWidget);
        m_rowWidgets.push_back(rowWidget);
    }
}

void ORYNGainStagingPanel::sync()
{
    m_count->setText(CountText::of(m_gains->tracks().size(), u"track"));
    {
        // Keeps this update silent for anything listening to the picker. The exact comparison
        // below works because the picker stores the very numbers of the table; a target that is
        // not in the table leaves the picker as it was.
        const QSignalBlocker block(m_target);
        for (int i = 0; i < int(std::size(kTargets)); ++i)
            if (kTargets[i].lufs == m_gains->targetLUFS())
                m_target->setCurrentIndex(i);
    }
    const qsizetype selected = m_gains->selectedIDs().size();
    m_normalizeSelected->setVisible(selected > 0);
    m_normalizeSelected->setText(QStringLiteral("Normalize %1 Selected").arg(selected));
    // The fraction becomes thousandths for the whole-number bar: 0.25 gives 250.
    m_progress->setValue(int(m_gains->progress() * 1000));
    // A running analysis is tested first, so an empty track list shows the progress page and not
    // the empty state while measuring goes on.
    m_content->setCurrentIndex(m_gains->isAnalyzing() ? 1 : m_gains->tracks().isEmpty() ? 2 : 0);
    for (QPushButton* action : std::as_const(m_trackActions))
        action->setEnabled(!m_gains->isAnalyzing() && !m_gains->tracks().isEmpty());
    rebuildRows();
}

} // namespace oryn
