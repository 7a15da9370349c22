/*
 * Builds the noise print panel and keeps its widgets in step with the NoisePrintStore it creates.
 * Controls only write to the store; its changed signal goes through the coalescer to sync(), which
 * reads all shown state back, so no click handler updates a widget itself. learn() and apply()
 * look up the selected clip at the time of the call. All build methods must run before the first
 * sync(), which uses the widgets they create without null checks.
 */
#include "Views/Panels/Audio/NoisePrint/ORYNNoisePrintPanel.h"

#include "Core/Store/Audio/NoisePrintStore.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Repair/RepairPanelParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;
using Mode = NoisePrintStore::NoisePrintMode;
using Quality = NoisePrintStore::NoiseReductionQuality;

namespace {

// Makes a rounded card and returns it for the caller to place; `*body` receives the layout that
// the caller fills. An empty title leaves the caption out, as the render quality card does.
QWidget* card(const QString& title, QWidget* parent, QVBoxLayout** body)
{
    auto* c = new QWidget(parent);
    c->setObjectName(QStringLiteral("card"));
    c->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(c, ZODColor::bgPanel(), 8);
    *body = new QVBoxLayout(c);
    (*body)->setContentsMargins(12, 12, 12, 12);
    (*body)->setSpacing(8);
    if (!title.isEmpty())
        (*body)->addWidget(Kit::label(title, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, c));
    return c;
}

/// The learnt noise print, one bar a band.
void paintNoiseBands(QPainter& p, const QRectF& r, const QList<double>& bands)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(r, 4, 4);
    // Bars at either end would otherwise paint over the rounded corners.
    p.setClipPath(clip);
    p.fillPath(clip, ZODColor::withOpacity(ZODColor::black(), 77 / 255.0));
    // Only the backdrop is drawn when there are no bands; returning here also keeps the width
    // below from being divided by zero.
    if (bands.isEmpty())
        return;
    // Louder noise stands taller, on a scale from -90 dBFS (nothing) to 0.
    const double w = r.width() / double(bands.size());
    for (qsizetype i = 0; i < bands.size(); ++i) {
        // A band at -45 gives (-45 + 90) / 90 = 0.5, half the height: 30 pixels in the 60 pixel
        // view. The clamp keeps bands under -90 at nothing and those above 0 at full height.
        const double h = r.height() * std::clamp((bands[i] + 90.0) / 90.0, 0.0, 1.0);
        // One pixel is left free on each side of a bar, so neighbours stand two pixels apart.
        p.fillRect(QRectF(r.left() + w * double(i) + 1, r.bottom() - h, w - 2, h),
                   ZODColor::withOpacity(ZODColor::teal(), 0.7));
    }
}

} // namespace

// The store has the panel as its parent and is created in the initializer list, because the build
// methods connect to it and make bindings that read it.
ORYNNoisePrintPanel::ORYNNoisePrintPanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_print(new NoisePrintStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("noisePrintPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 440));
    buildHeader(column);

    auto* content = new QWidget(this);
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(12, 12, 12, 12);
    cards->setSpacing(12);
    buildPrintCard(content, cards);
    buildModeCard(content, cards);
    buildControlsCard(content, cards);
    buildQualityCard(content, cards);
    cards->addStretch(1);
    // The stretch of 1 gives spare height to the scrolling cards, so the header and the footer
    // keep their own heights.
    column->addWidget(Kit::scrollArea(content, this), 1);
    buildFooter(column);

    m_sync->observe(m_print, &NoisePrintStore::changed);
    // No change has been signalled yet, so the first fill of the widgets is done by hand.
    sync();
}

void ORYNNoisePrintPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("waveform.badge.minus"), ZODColor::teal(),
                                  QStringLiteral("Noise Reduction"), &row));
    QPushButton* reset = Kit::borderedButton(QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("resetButton"));
    connect(reset, &QPushButton::clicked, this, [this] { m_print->reset(); });
    row->addWidget(reset);
    column->addWidget(Kit::divider(this));
}

/// The learnt spectrum and the button that learns it.
void ORYNNoisePrintPanel::buildPrintCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* body = nullptr;
    cards->addWidget(card(QStringLiteral("Noise Print"), content, &body));
    // The bands are read from the store at each paint and not copied here, so sync() only has to
    // call update() to show a new print.
    m_spectrum =
        new PaintedView([this](QPainter& p, const QRectF& r) { paintNoiseBands(p, r, m_print->bands()); }, content);
    m_spectrum->setObjectName(QStringLiteral("spectrum"));
    m_spectrum->setFixedHeight(60);
    body->addWidget(m_spectrum);
    // Created without text: sync() picks the wording from the learning state.
    m_learn = Kit::prominentButton(QString(), content);
    m_learn->setObjectName(QStringLiteral("learnButton"));
    connect(m_learn, &QPushButton::clicked, this, &ORYNNoisePrintPanel::learn);
    body->addWidget(m_learn, 0, Qt::AlignLeft);
    m_captured = Kit::label(QStringLiteral("Noise print captured"), 8, ORYNFontWeight::regular, ZODColor::green(),
                            false, content);
    body->addWidget(m_captured);
}

void ORYNNoisePrintPanel::buildModeCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* body = nullptr;
    cards->addWidget(card(QStringLiteral("Analysis Mode"), content, &body));
    // This order must match the `modes` array in sync(), which finds the buttons and check marks
    // by position.
    for (Mode mode : {Mode::fixed, Mode::adaptive, Mode::manual}) {
        // The button has no text of its own. A layout inside it carries the name on the left and
        // the check mark on the right.
        QPushButton* b = Kit::plainButton(QString(), 9, ZODColor::textPrimary(), content, 4);
        b->setObjectName(QStringLiteral("mode") + QString::number(int(mode)));
        auto* line = new QHBoxLayout(b);
        line->setContentsMargins(8, 4, 8, 4);
        line->addWidget(
            Kit::label(NoisePrintStore::rawValue(mode), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, b));
        line->addStretch(1);
        auto* check = new SymbolView(QStringLiteral("checkmark"), 9, ZODColor::accent(), b);
        line->addWidget(check);
        // A push button takes its size hint from its own text and icon, not from a layout inside
        // it, so the row's height has to be set.
        b->setMinimumHeight(24);
        connect(b, &QPushButton::clicked, this, [this, mode] { m_print->setMode(mode); });
        m_modes.append(b);
        m_checks.append(check);
        body->addWidget(b);
    }
}

void ORYNNoisePrintPanel::buildControlsCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* body = nullptr;
    cards->addWidget(card(QStringLiteral("Controls"), content, &body));
    struct SliderSpec {
        const char* label;
        double lo, hi;
        std::function<double()> get;
        std::function<void(double)> set;
        QColor colour;
    };
    // The order matters: sync() formats the first value as a percentage, the second as a plain
    // number and the third with a sign. A new entry needs its own line there.
    const SliderSpec specs[] = {
        {"Reduction", 0, 1, [this] { return m_print->reductionAmount(); },
         [this](double v) { m_print->setReductionAmount(v); }, Kit::systemBlue()},
        {"Finesse", 0, 10, [this] { return m_print->finesse(); }, [this](double v) { m_print->setFinesse(v); },
         QColor(90, 200, 250)},
        {"Tone", -5, 5, [this] { return m_print->toneControl(); }, [this](double v) { m_print->setToneControl(v); },
         Kit::systemGreen()},
    };
    for (const SliderSpec& entry : specs) {
        // Both functions are copied into the slider's binding, since `specs` is local and gone
        // when this method returns.
        auto* slider =
            new BoundSlider({entry.get, [set = entry.set](const double& v) { set(v); }}, entry.lo, entry.hi, content);
        slider->setObjectName(QString::fromLatin1(entry.label).toLower() + QStringLiteral("Slider"));
        slider->setStyleSheet(Kit::accentSliderStyleSheet());
        QLabel* value = RepairPanelParts::valueLabel(34, entry.colour, content);
        body->addWidget(RepairPanelParts::labelledRow(QString::fromLatin1(entry.label), 56, slider, value, content));
        m_sliders.append(slider);
        m_values.append(value);
    }
    m_single = new BoundToggle({[this] { return m_print->singleChannelMode(); },
                                [this](const bool& on) { m_print->setSingleChannelMode(on); }},
                               QStringLiteral("Single Channel Mode"), content);
    body->addWidget(m_single);
}

void ORYNNoisePrintPanel::buildQualityCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* body = nullptr;
    cards->addWidget(card(QString(), content, &body));
    auto* qualityRow = new QHBoxLayout;
    qualityRow->addWidget(Kit::label(QStringLiteral("Render Quality"), 9, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, content));
    qualityRow->addStretch(1);
    QStringList qualities;
    // The picker deals in positions, which are cast to and from Quality. The list must therefore
    // follow the enumerators' numeric values, starting at 0.
    for (Quality q : {Quality::draft, Quality::normal, Quality::high, Quality::ultra})
        qualities.append(NoisePrintStore::rawValue(q));
    m_quality = new BoundMenuPicker(
        {[this] { return int(m_print->quality()); }, [this](const int& i) { m_print->setQuality(Quality(i)); }},
        qualities, content);
    m_quality->setObjectName(QStringLiteral("qualityPicker"));
    qualityRow->addWidget(m_quality);
    body->addLayout(qualityRow);
}

/// The render progress, the status line and Apply.
void ORYNNoisePrintPanel::buildFooter(QVBoxLayout* column)
{
    // The progress bar goes into the column itself, above the action bar, and sync() shows it only
    // while a render runs.
    QHBoxLayout* row = nullptr;
    m_progress = RepairPanelParts::renderProgress(this);
    column->addWidget(m_progress);
    column->addWidget(Kit::actionBar(this, &row));
    m_status = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    row->addWidget(m_status, 1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    connect(m_apply, &QPushButton::clicked, this, &ORYNNoisePrintPanel::apply);
    row->addWidget(m_apply);
}

ORYNNoisePrintPanel::~ORYNNoisePrintPanel() = default;

// Learns from the selected clip's file between the clip's start and end seconds. Without such
// media the store is still called, with an empty path, so the response to a missing selection is
// left to it.
void ORYNNoisePrintPanel::learn()
{
    const auto media = SelectedClipMedia::of(m_store);
    if (!media) {
        m_print->learnNoisePrint({});
        return;
    }
    m_print->learnNoisePrint(media->asset.filePath, media->fromSeconds, media->toSeconds);
}

// Unlike learn(), this passes no time range, only the path of the media file, or an empty one when
// there is no selected media.
void ORYNNoisePrintPanel::apply()
{
    const auto media = SelectedClipMedia::of(m_store);
    m_print->applyReduction(media ? media->asset.filePath : QString());
}

// Brings the widgets up to date before returning. The direct sync() runs whether or not a change
// was waiting in the coalescer.
void ORYNNoisePrintPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Reads the store and writes only to widgets, so it can be repeated at any time with the same
// result.
void ORYNNoisePrintPanel::sync()
{
    const NoisePrintStore& s = *m_print;
    const bool learned = s.noisePrintLearned();
    m_spectrum->setVisible(learned);
    m_spectrum->update();
    m_captured->setVisible(learned);
    // Learning is tested first, so its text also wins while an existing print is being learnt
    // again.
    m_learn->setText(s.isLearning() ? QStringLiteral("Learning…")
                         : learned  ? QStringLiteral("Re-learn Noise Print")
                                    : QStringLiteral("Learn Noise Print from Selection"));
    m_learn->setEnabled(!s.isLearning());
    // Same order as the loop in buildModeCard(); position i here must mean the same mode as button
    // i.
    const Mode modes[] = {Mode::fixed, Mode::adaptive, Mode::manual};
    for (int i = 0; i < 3; ++i) {
        const bool chosen = s.mode() == modes[i];
        m_checks[i]->setVisible(chosen);
        m_modes[i]->setStyleSheet(
            Kit::buttonStyle(chosen ? ZODColor::withOpacity(ZODColor::accent(), 0.1) : ZODColor::bgLift(),
                             ZODColor::textPrimary(), 8, 0, 0));
    }
    for (BoundSlider* slider : m_sliders)
        slider->sync();
    // The conversion cuts off the fraction: an amount of 0.456 is shown as 45%.
    m_values[0]->setText(QString::number(int(s.reductionAmount() * 100)) + QLatin1Char('%'));
    m_values[1]->setText(QString::number(s.finesse(), 'f', 1));
    // Negative numbers bring their own sign, so only zero and above get a plus: 1.5 reads "+1.5",
    // 0 reads "+0.0" and -2 reads "-2.0".
    m_values[2]->setText((s.toneControl() >= 0 ? QStringLiteral("+") : QString())
                         + QString::number(s.toneControl(), 'f', 1));
    m_single->sync();
    m_quality->sync();
    m_progress->setVisible(s.isApplying());
    // The bar counts in thousandths: a progress of 0.25 becomes 250.
    m_progress->setValue(int(s.applyProgress() * 1000));
    RepairPanelParts::showStatus(m_status, s.status(), s.statusIsError());
    // Applying needs a learnt print, and a second render cannot be started from the button while
    // one runs.
    m_apply->setEnabled(!s.isApplying() && learned);
}

} // namespace oryn
