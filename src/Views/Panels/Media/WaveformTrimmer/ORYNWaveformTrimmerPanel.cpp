/*
 * Shows a clip's waveform with two trim handles and turns drags, clicks and buttons into calls on
 * a WaveformTrimmerModel. The canvas paints straight from the model, while sync() updates the
 * labels and the Apply button after the model's changed signal has passed through a SyncCoalescer.
 * Nearly everything depends on waveData(): until it holds a value the times are hidden, Apply is
 * disabled and the canvas shows at most the loading progress. The constructor starts the load
 * last, once the widgets and the observer are in place.
 */
#include "Views/Panels/Media/WaveformTrimmer/ORYNWaveformTrimmerPanel.h"

#include "Core/Style/ZODColor.h"
#include "Media/Editing/WaveformTrimmerModel.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace oryn {

namespace {

// Used for both drawing and grabbing: a press counts up to 12 / 2 + 2 = 8 from a handle's centre
// line, slightly beyond its painted edge.
constexpr double kHandleWidth = 12;
constexpr double kHandleHeight = 40;
// Manhattan distance the pointer must travel before a press on a handle moves it; a shorter one
// ends as a tap.
constexpr int kDragDistance = 10;

/// The waveform area: draws the envelope, shades, handles and playhead, and turns
/// drags of the handles and clicks into the model's rules.
class WaveformCanvas : public QWidget {
public:
    explicit WaveformCanvas(WaveformTrimmerModel& model, QWidget* parent)
        : QWidget(parent)
        , m_model(model)
    {
        setObjectName(QStringLiteral("waveformCanvas"));
        setFixedHeight(100);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Paints back to front: silences, envelope, shades over the cut parts, handles, then the
    // playhead on top. Without wave data it stops after the background or the progress line.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF area = rect();
        QPainterPath clip;
        clip.addRoundedRect(area, 4, 4);
        p.setClipPath(clip);
        p.fillRect(area, ZODColor::bgDeep());
        const auto& trim = m_model.waveData();
        if (!trim) {
            if (m_model.isLoading()) {
                // How far the read has come, as a thin line across the middle.
                const double w = area.width() * 0.5;
                const QRectF track(area.center().x() - w / 2, area.center().y() - 1.5, w, 3);
                p.fillRect(track, ZODColor::bgLift());
                p.fillRect(QRectF(track.left(), track.top(), w * m_model.progress(), 3), ZODColor::accent());
            }
            return;
        }
        // The silence hints, where they lie in the file, behind the envelope.
        for (const SilenceStretch& s : m_model.silences())
            p.fillRect(QRectF(xOf(s.startSeconds), 0, xOf(s.endSeconds) - xOf(s.startSeconds), area.height()),
                       ZODColor::withOpacity(ZODColor::textSecondary(), 0.08));
        const QList<float> samples = m_model.displaySamples();
        const double width = area.width();
        const double mid = area.height() / 2;
        // Guards the division by the number of samples; the handles and the playhead are still
        // drawn without an envelope.
        if (!samples.isEmpty()) {
            QPainterPath path;
            const double step = width / double(samples.size());
            for (qsizetype i = 0; i < samples.size(); ++i) {
                // Each sample becomes one vertical line mirrored about the middle: at a height of
                // 100, 0.5 runs from y 25 to 75. The clamp keeps louder values within the canvas.
                const double a = mid * std::clamp(double(samples[i]), 0.0, 1.0);
                path.moveTo(step * double(i), mid - a);
                path.lineTo(step * double(i), mid + a);
            }
            // Lines take 0.6 of their spacing but never less than 0.5: 250 samples on 500 pixels
            // give 1.2, while 1000 samples would give 0.3 and are raised to 0.5.
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::accent(), 0.5), std::max(0.5, step * 0.6)));
            p.drawPath(path);
        }
        const double inX = xOf(trim->inPoint);
        const double outX = xOf(trim->outPoint);
        const QColor shade = ZODColor::withOpacity(ZODColor::bgDeep(), 0.5);
        // The shades come after the envelope, so the parts outside the trim look dimmed but can
        // still be read. The lower bound of 0 drops a shade whose handle lies beyond its edge.
        p.fillRect(QRectF(0, 0, std::max(0.0, inX), area.height()), shade);
        p.fillRect(QRectF(outX, 0, std::max(0.0, width - outX), area.height()), shade);
        drawHandle(p, inX, true);
        drawHandle(p, outX, false);
        p.fillRect(QRectF(xOf(m_model.playheadSeconds()) - 0.75, 0, 1.5, area.height()),
                   ZODColor::withOpacity(ZODColor::textPrimary(), 0.8));
    }

    // Notes which handle, if any, lies under the pointer, without moving it. The in handle is
    // tested first, so it wins where the two overlap.
    void mousePressEvent(QMouseEvent* event) override
    {
        m_press = event->position();
        m_dragging = false;
        m_grab = none;
        if (const auto& trim = m_model.waveData()) {
            const double x = event->position().x();
            if (std::abs(x - xOf(trim->inPoint)) <= kHandleWidth / 2 + 2)
                m_grab = inHandle;
            else if (std::abs(x - xOf(trim->outPoint)) <= kHandleWidth / 2 + 2)
                m_grab = outHandle;
        }
    }

    // Only a grabbed handle can be dragged. The raw pointer x is passed on, possibly outside the
    // canvas, together with the width it is measured against.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_grab == none)
            return;
        if (!m_dragging && (event->position() - m_press).manhattanLength() < kDragDistance)
            return;
        m_dragging = true;
        if (m_grab == inHandle)
            m_model.dragIn(event->position().x(), width());
        else
            m_model.dragOut(event->position().x(), width());
    }

    // Anything that did not become a drag is a tap if it ends inside the canvas, even a press on a
    // handle. Presses elsewhere never count as drags, so they tap at the release point however far
    // the pointer went.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_dragging && rect().contains(event->position().toPoint()))
            m_model.tap(event->position().x(), width());
        m_dragging = false;
        m_grab = none;
    }

private:
    enum Grab { none, inHandle, outHandle };

    // Maps file time to x across the whole duration, not the trimmed part: 2.5 s of 10 s on a
    // width of 500 is 125. Without wave data it gives 0.
    double xOf(double seconds) const
    {
        const auto& trim = m_model.waveData();
        return trim ? seconds / trim->durationSeconds * width() : 0.0;
    }

    // Centres the handle on x, so at either end of the file half of it is cut off by the canvas
    // edge.
    void drawHandle(QPainter& p, double x, bool in) const
    {
        const QRectF handle(x - kHandleWidth / 2, (height() - kHandleHeight) / 2, kHandleWidth, kHandleHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(in ? ZODColor::green() : ZODColor::red());
        p.drawRoundedRect(handle, 4, 4);
        const QPixmap arrow = OrynSymbols::pixmap(in ? QStringLiteral("arrow.right") : QStringLiteral("arrow.left"), 8,
                                                  ZODColor::textPrimary(), devicePixelRatioF());
        p.drawPixmap(QRectF(handle.center().x() - 4, handle.center().y() - 4, 8, 8), arrow, QRectF(arrow.rect()));
    }

    // Borrowed from the panel, which owns the model.
    WaveformTrimmerModel& m_model;
    QPointF m_press;
    bool m_dragging = false;
    Grab m_grab = none;
};

} // namespace

// Takes ownership of the model, which must not be null. The header's asset name is set here and
// not touched by sync(), so it stays as it was at construction.
ORYNWaveformTrimmerPanel::ORYNWaveformTrimmerPanel(std::unique_ptr<WaveformTrimmerModel> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("waveformTrimmerPanel"));
    auto* column = PanelKit::panelColumn(this, QSize(520, 420));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("waveform.and.magnifyingglass"), ZODColor::accent(),
                                       QStringLiteral("Waveform Trimmer"), &headerRow));
    if (m_model->asset()) {
        // Escaped because a QLabel can take markup in its text for rich text.
        QLabel* name = PanelKit::label(ShownText::escaped(m_model->asset()->name), 10, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), false, this);
        name->setObjectName(QStringLiteral("trimmerAssetName"));
        headerRow->addWidget(name);
    }
    column->addWidget(PanelKit::divider(this));
    auto* canvasHolder = new QWidget(this);
    auto* holderColumn = PanelKit::column(canvasHolder, QMargins(8, 8, 8, 8), 4);
    m_canvas = new WaveformCanvas(*m_model, canvasHolder);
    holderColumn->addWidget(m_canvas);
    m_offline = PanelKit::label(QStringLiteral("Media offline"), 10, ORYNFontWeight::medium, ZODColor::orange(), false,
                                canvasHolder);
    m_offline->setObjectName(QStringLiteral("trimmerOffline"));
    holderColumn->addWidget(m_offline, 0, Qt::AlignHCenter);
    column->addWidget(canvasHolder);
    column->addWidget(PanelKit::divider(this));

    QHBoxLayout* timeRow = nullptr;
    auto* timeBar = PanelKit::bar(this, QMargins(12, 8, 12, 8), 20, &timeRow);
    // One parent for all the time labels, so sync() can show or hide them together.
    m_times = new QWidget(timeBar);
    auto* times = PanelKit::row(m_times, {}, 20);
    // Adds an icon and an empty label in one colour and hands the label back through the pointer,
    // so that sync() can fill it later.
    const auto timeGroup = [&](const QString& symbol, const QColor& color, QLabel** label) {
        auto* group = new QHBoxLayout();
        group->setSpacing(4);
        group->addWidget(PanelKit::symbolLabel(symbol, 10, color, m_times));
        *label = PanelKit::label(QString(), 11, ORYNFontWeight::medium, color, true, m_times);
        group->addWidget(*label);
        times->addLayout(group);
    };
    timeGroup(QStringLiteral("arrow.right.to.line"), ZODColor::green(), &m_in);
    m_in->setObjectName(QStringLiteral("trimmerIn"));
    timeGroup(QStringLiteral("arrow.left.to.line"), ZODColor::red(), &m_out);
    m_out->setObjectName(QStringLiteral("trimmerOut"));
    times->addStretch(1);
    m_duration = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), true, m_times);
    m_duration->setObjectName(QStringLiteral("trimmerDuration"));
    times->addWidget(m_duration);
    timeRow->addWidget(m_times, 1);
    // Keeps the bar from collapsing while the times are hidden, so the rows below do not jump when
    // the data arrives.
    timeBar->setMinimumHeight(32);
    column->addWidget(timeBar);
    // The room the panel has beyond its rows lies above its actions, which end it.
    column->addStretch(1);
    column->addWidget(PanelKit::divider(this));

    QHBoxLayout* actions = nullptr;
    QWidget* actionBar = PanelKit::actionBar(this, &actions);
    actions->setContentsMargins(12, 12, 12, 12);
    column->addWidget(actionBar);
    QPushButton* reset = PanelKit::plainButton(QStringLiteral("Reset"), 10, ZODColor::textSecondary(), this);
    reset->setObjectName(QStringLiteral("trimmerReset"));
    connect(reset, &QPushButton::clicked, this, [this] { m_model->reset(); });
    actions->addWidget(reset);
    actions->addStretch(1);
    m_apply = PanelKit::prominentButton(QStringLiteral("Apply Trim"), this);
    m_apply->setObjectName(QStringLiteral("trimmerApply"));
    connect(m_apply, &QPushButton::clicked, this, [this] { m_model->apply(); });
    actions->addWidget(m_apply);

    // The observer comes before load(), so a change announced during loading is not missed; sync()
    // first shows the state before it.
    m_sync->observe(m_model.get(), &WaveformTrimmerModel::changed);
    sync();
    m_model->load();
}

// Defaulted here, where the model's header is included, because destroying the unique_ptr needs
// the complete type.
ORYNWaveformTrimmerPanel::~ORYNWaveformTrimmerPanel() = default;

void ORYNWaveformTrimmerPanel::syncNow()
{
    m_sync->flush();
}

// Copies the model's state into the widgets and can be repeated freely. The offline notice follows
// its own flag and does not depend on the wave data.
void ORYNWaveformTrimmerPanel::sync()
{
    const auto& trim = m_model->waveData();
    m_times->setVisible(trim.has_value());
    m_offline->setVisible(m_model->isOffline());
    // There is nothing to apply before the handles exist; the button says why.
    m_apply->setEnabled(trim.has_value());
    // An enabled button has no tooltip. A disabled one tells a read in progress apart from having
    // nothing to read.
    m_apply->setToolTip(trim                       ? QString()
                            : m_model->isLoading() ? QStringLiteral("The waveform is still being read.")
                                                   : QStringLiteral("Select a clip with media to trim."));
    // Without data the labels keep their old text, which is not seen because m_times is hidden.
    // The duration is that of the kept part: in at 1.5 s and out at 4 s give 2.5 s.
    if (trim) {
        m_in->setText(WaveformTrimmerModel::formatSeconds(trim->inPoint));
        m_out->setText(WaveformTrimmerModel::formatSeconds(trim->outPoint));
        m_duration->setText(QStringLiteral("Duration: ")
                            + WaveformTrimmerModel::formatSeconds(trim->outPoint - trim->inPoint));
    }
    m_canvas->update();
}

} // namespace oryn
