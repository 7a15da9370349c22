/*
 * Shows a spectrogram of the selected clip's sound, with frequency marks and a time axis. The
 * button looks up the clip's media asset in the editor store and hands it to the spectrogram
 * store, which holds the analysis, its progress and the display settings. When that store changes,
 * sync() sets the button, the controls and the visible page, then asks the two painted views to
 * redraw. Those views keep no data of their own: they read the store each time they paint.
 */
#include "Views/Panels/Audio/Spectrogram/ORYNAudioSpectrogramPanel.h"

#include "Core/Store/Audio/SpectrogramStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// The analysed columns, low frequencies at the bottom, with the frequency marks at the left edge.
void paintSpectrogram(QPainter& p, const QRectF& r, const SpectrogramStore& spectro)
{
    // Outer entries are time columns and inner ones frequency bins. Both counts are divisors
    // below, so an empty list returns early. The cell height comes from the first column and is
    // used for the others too.
    const QList<QList<double>> bands = spectro.bands();
    if (bands.isEmpty() || bands.first().isEmpty())
        return;
    // Cells have fractional sizes. Without antialiasing, and with each one drawn half a pixel too
    // large, neighbours overlap slightly and no background lines show between them.
    p.setRenderHint(QPainter::Antialiasing, false);
    const double w = r.width() / bands.size();
    const double h = r.height() / bands.first().size();
    for (qsizetype i = 0; i < bands.size(); ++i)
        for (qsizetype k = 0; k < bands[i].size(); ++k)
            p.fillRect(QRectF(i * w, r.height() - (k + 1) * h, w + 0.5, h + 0.5),
                       SpectrogramStore::color(spectro.colorMap(), bands[i][k]));
    // Frequency runs upwards, linear from 0 to half the sample rate: mark it at
    // the left edge, each label on a dark chip so it reads over any colour.
    const int rate = spectro.spectrogram().sampleRate > 0 ? spectro.spectrogram().sampleRate : 48000;
    p.setFont(ORYNType::systemFont(7, ORYNFontWeight::regular));
    const QFontMetricsF metrics(p.font());
    // Four marks split the height into fifths, leaving the top and bottom edges unlabelled. At a
    // rate of 48000 they fall on 4800, 9600, 14400 and 19200 Hz and read 4.8kHz, 9.6kHz, 14kHz and
    // 19kHz, as the decimal is dropped from 10 kHz up.
    for (int i = 1; i <= 4; ++i) {
        const double hz = rate / 2.0 * i / 5;
        const QString text = QStringLiteral("%1kHz").arg(hz / 1000.0, 0, 'f', hz < 10000 ? 1 : 0);
        const double y = r.bottom() - r.height() * i / 5;
        const QRectF chip(r.left() + 2, y - metrics.height() / 2, metrics.horizontalAdvance(text) + 6,
                          metrics.height());
        p.fillRect(chip, ZODColor::withOpacity(ZODColor::bgDeep(), 0.7));
        p.setPen(ZODColor::textSecondary());
        p.drawText(chip, Qt::AlignCenter, text);
    }
}

/// Time axis: the columns cover the analysed stretch from the file's start.
void paintTimeAxis(QPainter& p, const QRectF& r, const SpectrogramStore& spectro)
{
    const double seconds = spectro.spectrogram().seconds;
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (!(seconds > 0))
        return;
    p.setFont(ORYNType::systemFont(7, ORYNFontWeight::regular));
    p.setPen(ZODColor::textSecondary());
    const QRectF inner = r.adjusted(8, 0, -8, 0);
    // Six labels stand at equal steps, both ends included. A length of 12 seconds gives 0s, 2s,
    // 5s, 7s, 10s and 12s; below 10 seconds one decimal is kept, so that close steps stay
    // distinct.
    for (int i = 0; i <= 5; ++i) {
        const double at = seconds * i / 5;
        const QString text = QStringLiteral("%1s").arg(at, 0, 'f', seconds < 10 ? 1 : 0);
        const double x = r.left() + r.width() * i / 5;
        const double w = p.fontMetrics().horizontalAdvance(text);
        // A label is centred on its mark but kept 8 pixels from either edge, which shifts the
        // first and last ones inwards. The clamp needs the inner width to be at least that of the
        // label.
        const double left = std::clamp(x - w / 2, inner.left(), inner.right() - w);
        p.drawText(QRectF(left, r.top(), w + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
}

} // namespace

// The editor store is held by reference and must outlive the panel. The spectrogram store is the
// panel's own and is created with it.
ORYNAudioSpectrogramPanel::ORYNAudioSpectrogramPanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_spectro(new SpectrogramStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("spectrogramPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(460, 400));
    buildHeader(column);
    buildDisplayBar(column);
    m_area = new QStackedWidget(this);
    // The order of these pages is fixed: sync() selects them by number, 0 for the note, 1 for the
    // progress and 2 for the spectrogram.
    m_area->addWidget(buildEmptyPage());
    m_area->addWidget(buildBusyPage());
    m_area->addWidget(buildSpectrogramPage());
    column->addWidget(m_area, 1);
    column->addWidget(Kit::divider(this));
    buildTimeAxis(column);

    // sync() uses the button, pickers, pages and views unchecked, so it is first connected and
    // called once they have all been built.
    m_sync->observe(m_spectro, &SpectrogramStore::changed);
    sync();
}

void ORYNAudioSpectrogramPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("chart.bar.xaxis"), ZODColor::accent(), QStringLiteral("Spectrogram"), &row));
    m_button = Kit::prominentButton(QStringLiteral("Analyze"), this, Kit::ButtonSize::mini);
    m_button->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_button, &QPushButton::clicked, this, &ORYNAudioSpectrogramPanel::pressButton);
    row->addWidget(m_button);
    column->addWidget(Kit::divider(this));
}

/// The colour map and the dynamic range the columns are drawn with.
void ORYNAudioSpectrogramPanel::buildDisplayBar(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 4, 12, 4), 8, &row));
    row->addWidget(Kit::label(QStringLiteral("Color:"), 9, ORYNFontWeight::regular, ZODColor::textSecondary()));
    QStringList maps;
    // The picker's entries follow the order of allColorMaps(), so an index in one is an index in
    // the other. The handler below and sync() both depend on this.
    for (auto map : SpectrogramStore::allColorMaps())
        maps << SpectrogramStore::rawValue(map);
    m_colorMap = Kit::picker(maps, 9, this);
    m_colorMap->setObjectName(QStringLiteral("colorMapPicker"));
    // The activated signal comes from a user's choice and not from setCurrentIndex(), so selecting
    // an entry in code does not call the store.
    connect(m_colorMap, &QComboBox::activated, this,
            [this](int index) { m_spectro->setColorMap(SpectrogramStore::allColorMaps().value(index)); });
    row->addWidget(m_colorMap);
    row->addStretch(1);
    row->addWidget(Kit::label(QStringLiteral("Range:"), 9, ORYNFontWeight::regular, ZODColor::textSecondary()));
    m_range = new QSpinBox(this);
    m_range->setObjectName(QStringLiteral("rangeStepper"));
    m_range->setRange(int(SpectrogramStore::kMinRange), int(SpectrogramStore::kMaxRange));
    m_range->setSingleStep(10);
    m_range->setSuffix(QStringLiteral(" dB"));
    m_range->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular));
    PanelKit::decorate(m_range);
    // Unlike activated, valueChanged also fires when the value is set in code, which is why sync()
    // blocks signals around setValue().
    connect(m_range, &QSpinBox::valueChanged, this, [this](int value) { m_spectro->setDynamicRange(value); });
    row->addWidget(m_range);
    column->addWidget(Kit::divider(this));
}

QWidget* ORYNAudioSpectrogramPanel::buildEmptyPage()
{
    auto* empty = new QWidget(m_area);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        new SymbolView(QStringLiteral("chart.bar.xaxis"), 40, ZODColor::withOpacity(ZODColor::accent(), 0.2), empty), 0,
        Qt::AlignCenter);
    // The note starts empty. pressButton() fills it when no asset is found, and sync() when the
    // analysis found no sound.
    m_emptyNote = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    m_emptyNote->setObjectName(QStringLiteral("spectrogramNote"));
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setWordWrap(true);
    emptyColumn->addWidget(m_emptyNote);
    emptyColumn->addStretch(1);
    return empty;
}

QWidget* ORYNAudioSpectrogramPanel::buildBusyPage()
{
    auto* busy = new QWidget(m_area);
    auto* busyColumn = new QVBoxLayout(busy);
    busyColumn->setSpacing(8);
    busyColumn->addStretch(1);
    m_progress = Kit::progressLine(160, busy);
    busyColumn->addWidget(m_progress, 0, Qt::AlignCenter);
    busyColumn->addWidget(Kit::label(QStringLiteral("Building spectrogram…"), 10, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, busy),
                          0, Qt::AlignCenter);
    busyColumn->addStretch(1);
    return busy;
}

QWidget* ORYNAudioSpectrogramPanel::buildSpectrogramPage()
{
    auto* shown = new QWidget(m_area);
    auto* shownColumn = new QVBoxLayout(shown);
    shownColumn->setContentsMargins(0, 0, 0, 0);
    // The lambda reads the store at paint time, so a change there becomes visible once sync()
    // calls update() on the canvas.
    m_canvas = new PaintedView([this](QPainter& p, const QRectF& r) { paintSpectrogram(p, r, *m_spectro); }, shown);
    m_canvas->setObjectName(QStringLiteral("spectrogramCanvas"));
    m_canvas->setFixedHeight(150);
    shownColumn->addStretch(1);
    shownColumn->addWidget(m_canvas);
    shownColumn->addStretch(1);
    return shown;
}

void ORYNAudioSpectrogramPanel::buildTimeAxis(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::bar(this, QMargins(0, 0, 0, 0), 0, &row));
    // The axis sits outside the stacked pages and so remains in place whichever page is shown. It
    // paints nothing while the store has no positive length.
    m_axis = new PaintedView([this](QPainter& p, const QRectF& r) { paintTimeAxis(p, r, *m_spectro); }, this);
    m_axis->setObjectName(QStringLiteral("timeAxis"));
    m_axis->setFixedHeight(18);
    row->addWidget(m_axis, 1);
}

ORYNAudioSpectrogramPanel::~ORYNAudioSpectrogramPanel() = default;

void ORYNAudioSpectrogramPanel::pressButton()
{
    // The button has three jobs, tested in the same order as its caption in sync(): cancel an
    // analysis, else stop a run, else start. Testing the analysis first matters if both states
    // hold, as the caption then says Cancel.
    if (m_spectro->isAnalyzing()) {
        m_spectro->cancel();
        return;
    }
    if (m_spectro->isRunning()) {
        m_spectro->stop();
        return;
    }
    // The asset stays empty when no clip is selected, the clip has no asset id, or no media asset
    // has that id. All three cases lead to the same note.
    std::optional<MediaAsset> asset;
    if (const auto clip = m_store.selectedClip(); clip && clip->assetId)
        for (const MediaAsset& a : m_store.mediaAssets())
            if (a.id == *clip->assetId) {
                asset = a;
                break;
            }
    // With an asset the text is cleared, so a note from an earlier attempt does not linger. The
    // store is called either way and receives an empty optional when there is nothing to analyse.
    m_emptyNote->setText(asset ? QString() : QStringLiteral("Select a clip with sound to analyze."));
    m_spectro->analyze(asset);
}

void ORYNAudioSpectrogramPanel::syncNow()
{
    // sync() runs even if the flush found nothing waiting, so the widgets match the store on
    // return.
    m_sync->flush();
    sync();
}

void ORYNAudioSpectrogramPanel::hideEvent(QHideEvent* event)
{
    // Hiding the panel stops the store's run, so it does not carry on out of sight.
    m_spectro->stop();
    QWidget::hideEvent(event);
}

void ORYNAudioSpectrogramPanel::sync()
{
    const bool analysing = m_spectro->isAnalyzing();
    const bool running = m_spectro->isRunning();
    // The note is replaced just in this case; otherwise the text set by pressButton() stands.
    if (m_spectro->foundNoSound())
        m_emptyNote->setText(QStringLiteral("No sound could be read from the selected clip."));
    m_button->setText(analysing     ? QStringLiteral("Cancel")
                          : running ? QStringLiteral("Stop")
                                    : QStringLiteral("Analyze"));
    Kit::setProminentTint(m_button, running || analysing ? ZODColor::red() : ZODColor::accent(), Kit::ButtonSize::mini);
    {
        // Signals are blocked while the picker and the range box take the store's values, so that
        // showing a setting does not write it back.
        const QSignalBlocker block(m_colorMap);
        m_colorMap->setCurrentIndex(int(SpectrogramStore::allColorMaps().indexOf(m_spectro->colorMap())));
    }
    {
        const QSignalBlocker block(m_range);
        m_range->setValue(int(m_spectro->dynamicRange()));
    }
    // The progress fraction is passed on in thousandths, so 0.25 becomes 250.
    m_progress->setValue(int(m_spectro->progress() * 1000));
    // A running analysis takes precedence, so the progress page covers an earlier spectrogram.
    // Once it ends, the page depends on whether the store has any result: the note if empty, the
    // picture if not.
    m_area->setCurrentIndex(analysing ? 1 : m_spectro->spectrogram().isEmpty() ? 0 : 2);
    m_axis->update();
    m_canvas->update();
}

} // namespace oryn
