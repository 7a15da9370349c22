/*
 * Offers an automatic colour correction for one clip: it has the clip analysed, shows what was
 * measured and passes the result on with a blend strength. The constructor builds every section
 * once, and sync() then decides which of them are visible and fills them from AutoColorStore.
 * Controls write to the store, whose change signal comes back through the SyncCoalescer to sync(),
 * so the widgets hold no state of their own. recordColor() turns a result and its strength into
 * the input of the "autoColor" effect row.
 */
#include "Views/Panels/Color/AutoColor/ORYNAutoColorPanel.h"

#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Store/Color/AutoColorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelWarning.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/TurningArc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

/// The split preview: the frame at the playhead before the correction on the left,
/// after it on the right, with a bar between them; without a frame, the two tinted
/// halves alone.
class AutoColorPreview : public QWidget {
public:
    explicit AutoColorPreview(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(150);
    }
    // A null before picture switches the preview to the tinted halves, even if an after picture is
    // given.
    void setPictures(QImage before, QImage after)
    {
        m_before = std::move(before);
        m_after = std::move(after);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The border pen is 0.5 wide and centred on its path, so an inset of 0.25 keeps the whole
        // stroke inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath clip;
        clip.addRoundedRect(box, 8, 8);
        p.save();
        p.setClipPath(clip);
        const double mid = box.center().x();
        const QRectF left(box.left(), box.top(), mid - box.left(), box.height());
        const QRectF right(mid, box.top(), box.right() - mid, box.height());
        if (m_before.isNull()) {
            p.fillRect(left, ZODColor::withOpacity(ZODColor::textSecondary(), 0.3));
            p.fillRect(right, ZODColor::withOpacity(ZODColor::accent(), 0.15));
        } else {
            // Fill the strip with the picture's middle, the same part on both sides.
            const QSizeF picture = m_before.size();
            // The larger ratio makes the picture cover the box, and the overhang is cut off
            // evenly. For a 1920 by 1080 picture in a 376 by 150 box the ratios are about 0.196
            // and 0.139. At 0.196 the full width is shown with about 766 of the 1080 rows,
            // starting near row 157.
            const double scale = std::max(box.width() / picture.width(), box.height() / picture.height());
            const QSizeF shown(box.width() / scale, box.height() / scale);
            const QRectF source((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2,
                                shown.width(), shown.height());
            // Maps one half of the box back to picture pixels. In a 376 wide box showing a 1920
            // wide picture, the right half starts 188 pixels in, which is column 960.
            const auto part = [&](const QRectF& target) {
                return QRectF(source.left() + (target.left() - box.left()) / scale, source.top(),
                              target.width() / scale, source.height());
            };
            p.drawImage(left, m_before, part(left));
            // Until there is an after picture, the before picture fills both halves. The source
            // area is worked out from the before picture's size, so the two must have the same
            // pixel size to meet at the bar.
            p.drawImage(right, m_after.isNull() ? m_before : m_after, part(right));
        }
        p.fillRect(QRectF(mid - 1, box.top(), 2, box.height()), ZODColor::withOpacity(ZODColor::textPrimary(), 0.8));
        QFont font = ORYNType::systemFont(8, ORYNFontWeight::bold);
        p.setFont(font);
        const QRectF labels = box.adjusted(8, 8, -8, -8);
        // A dark halo keeps the labels readable on light frames.
        for (const auto& [text, align] :
             {std::pair{QStringLiteral("BEFORE"), Qt::AlignLeft}, {QStringLiteral("AFTER"), Qt::AlignRight}}) {
            // The text is measured first so that the dark plate can be drawn to fit and lie
            // beneath it.
            const QRectF r = p.boundingRect(labels, int(align | Qt::AlignTop), text).adjusted(-4, -2, 4, 2);
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::withOpacity(ZODColor::black(), 110 / 255.0));
            p.drawRoundedRect(r, 3, 3);
            p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.8));
            p.drawText(labels, int(align | Qt::AlignTop), text);
        }
        // The clip is lifted before the border is drawn, as it would cut away the outer half of
        // the stroke.
        p.restore();
        p.setPen(QPen(ZODColor::border(), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 8, 8);
    }

private:
    QImage m_before;
    QImage m_after;
};

namespace {

// One correction tile: its caption, the unit put after the number and its colour. The colour is a
// function, so it is fetched when a tile is built or refreshed and not while the table is set up.
struct Tile {
    const char* label;
    const char* unit;
    QColor (*colour)();
};

// The order is shared with the values array in sync() and with m_tiles, which are matched by
// index. A new or moved entry has to change in all of them, along with the count of 6.
const Tile kTiles[6] = {{"Exposure", "EV", Kit::systemYellow},
                        {"Temp", "K", Kit::systemOrange},
                        {"Tint", "", Kit::systemGreen},
                        {"Contrast", "", Kit::systemPurple},
                        {"Saturation", "", [] { return QColor(255, 55, 95); }},
                        {"Noise Red.", "", Kit::systemTeal}};

} // namespace

// The clip is optional; without one the panel still opens, but both analyse buttons stay disabled.
// The store is a child of the panel and goes with it.
ORYNAutoColorPanel::ORYNAutoColorPanel(JobRegistry& jobs, std::optional<AutoColorClip> clip, Apply onApplyColor,
                                       QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_onApply(std::move(onApplyColor))
    , m_store(new AutoColorStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("autoColorPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 540));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildModeChips());
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);

    // The busy, error, result and empty sections share one column. All of them are built here, and
    // sync() shows the ones that apply.
    stack->addWidget(buildBusyState(content));

    // A clip whose pictures cannot be read.
    m_error = PanelWarning::row(content, &m_errorText);
    stack->addWidget(m_error);

    stack->addWidget(buildResult(content));
    stack->addWidget(buildEmptyState(content));
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    // The scene is handed over before the store is observed, so the direct sync below is what
    // shows its effect.
    if (m_clip && m_clip->scene)
        m_store->setPreviewScene(m_clip->scene);
    m_sync->observe(m_store, &AutoColorStore::changed);
    // The first refresh is made directly, as there may be no change signal to cause one. It has to
    // come last because sync() uses widgets from all the build functions.
    sync();
}

void ORYNAutoColorPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("camera.filters"), ZODColor::aiPurple(), QStringLiteral("Auto Color"), &head));
    if (m_clip) {
        QLabel* name = Kit::label(ShownText::escaped(m_clip->name), 9, ORYNFontWeight::regular,
                                  ZODColor::textSecondary(), false, this);
        name->setObjectName(QStringLiteral("clipName"));
        // Plain text keeps a clip name that contains tags from being read as rich text.
        name->setTextFormat(Qt::PlainText);
        name->setMaximumWidth(170);
        // The text is shortened with the label's own font, so the label has to exist first.
        // Cutting in the middle keeps both the start and the end of a long name.
        name->setText(name->fontMetrics().elidedText(ShownText::escaped(m_clip->name), Qt::ElideMiddle, 170));
        head->addWidget(name);
    }
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze"), this, Kit::ButtonSize::mini);
    Kit::setProminentTint(m_analyze, ZODColor::aiPurple(), Kit::ButtonSize::mini);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNAutoColorPanel::analyze);
    head->addWidget(m_analyze);
}

// The looks, one chip each.
QScrollArea* ORYNAutoColorPanel::buildModeChips()
{
    auto* modes = new QWidget(this);
    Kit::fill(modes, ZODColor::bgPanel());
    auto* modeRow = Kit::row(modes, QMargins(8, 4, 8, 4), 4);
    for (AutoColorMode mode : allCases<AutoColorMode>()) {
        QPushButton* chip = Kit::chipButton(rawValue(mode), ORYNType::systemFont(9), 8, 4, modes);
        chip->setObjectName(QStringLiteral("mode_") + rawValue(mode));
        chip->setFocusPolicy(Qt::NoFocus);
        // A click changes only the store; the chip gets its selected look when sync() runs.
        connect(chip, &QPushButton::clicked, this, [this, mode] { m_store->pickMode(mode); });
        modeRow->addWidget(chip);
        // Chips are kept in allCases order, which sync() relies on to pair each chip with its mode
        // by index.
        m_modes.append(chip);
    }
    modeRow->addStretch(1);
    auto* modeScroll = new QScrollArea(this);
    modeScroll->setWidget(modes);
    modeScroll->setWidgetResizable(true);
    modeScroll->setFrameShape(QFrame::NoFrame);
    modeScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    modeScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, the strip can be exactly as tall as its chips. The size hint is
    // read after the chips are added, or it would not count them.
    modeScroll->setFixedHeight(modes->sizeHint().height());
    return modeScroll;
}

QWidget* ORYNAutoColorPanel::buildBusyState(QWidget* content)
{
    m_busy = new QWidget(content);
    auto* busy = Kit::column(m_busy, QMargins(0, 20, 0, 20), 8);
    busy->addWidget(new TurningArc(24, 2.4, 100, ZODColor::textSecondary(),
                                   ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), m_busy),
                    0, Qt::AlignHCenter);
    QLabel* busyText = Kit::label(QStringLiteral("Analyzing scene and computing color correction…"), 10,
                                  ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_busy);
    busyText->setAlignment(Qt::AlignCenter);
    busy->addWidget(busyText);
    return m_busy;
}

// The result: the split preview, what was measured, and how much of it to apply.
QWidget* ORYNAutoColorPanel::buildResult(QWidget* content)
{
    // The container must exist before the calls below, because the summary, blend and apply
    // builders use m_result as the parent of their widgets.
    m_result = new QWidget(content);
    auto* result = Kit::column(m_result, {}, 12);
    m_preview = new AutoColorPreview(m_result);
    m_preview->setObjectName(QStringLiteral("splitPreview"));
    result->addWidget(m_preview);
    result->addLayout(buildSummary());
    result->addLayout(buildBlendRow());
    result->addLayout(buildApplyBlock());
    return m_result;
}

// The scene the analysis saw, and a tile per correction it suggests.
QVBoxLayout* ORYNAutoColorPanel::buildSummary()
{
    // The layout is made without a parent; the caller adds it to the result column, which then
    // owns it.
    auto* summary = Kit::column(nullptr, {}, 8);
    summary->addLayout(buildSceneRow());
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Two tiles to a row, filled from the left: index 3, Contrast, lands in row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        auto* tile = new QWidget(m_result);
        tile->setObjectName(QStringLiteral("tile"));
        tile->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(tile, ZODColor::bgLift(), 4);
        auto* tileRow = Kit::row(tile, QMargins(4, 4, 4, 4), 6);
        auto* dot = new QWidget(tile);
        dot->setFixedSize(6, 6);
        Kit::styleRoundedBackground(dot, kTiles[i].colour(), 3);
        tileRow->addWidget(dot);
        tileRow->addWidget(Kit::label(QString::fromLatin1(kTiles[i].label), 9, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, tile));
        tileRow->addStretch(1);
        QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, tile);
        value->setObjectName(QStringLiteral("tile_") + QString::fromLatin1(kTiles[i].label));
        tileRow->addWidget(value);
        // Only the value label is kept, at the same index as its table entry; dot and caption do
        // not change afterwards.
        m_tiles.append(value);
        grid->addWidget(tile, i / 2, i % 2);
    }
    summary->addLayout(grid);
    return summary;
}

QHBoxLayout* ORYNAutoColorPanel::buildSceneRow()
{
    auto* sceneRow = Kit::row(nullptr, {}, 8);
    auto* sceneLines = Kit::column(nullptr, {}, 4);
    m_scene = Kit::label({}, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_result);
    m_scene->setObjectName(QStringLiteral("sceneText"));
    sceneLines->addWidget(m_scene);
    // Orange is just the starting colour; sync() sets the text and the colour that fits the
    // confidence.
    m_confidence = Kit::label({}, 9, ORYNFontWeight::regular, Kit::systemOrange(), false, m_result);
    m_confidence->setObjectName(QStringLiteral("confidenceText"));
    sceneLines->addWidget(m_confidence);
    sceneRow->addLayout(sceneLines);
    sceneRow->addStretch(1);
    // The toggle shows or hides the preview alone; the measured values stay visible and the result
    // is untouched.
    m_showSplit = new BoundToggle(
        {[this] { return m_store->showSplit(); }, [this](const bool& on) { m_store->setShowSplit(on); }},
        QStringLiteral("Preview"), m_result);
    m_showSplit->setObjectName(QStringLiteral("previewToggle"));
    sceneRow->addWidget(m_showSplit, 0, Qt::AlignTop);
    return sceneRow;
}

QHBoxLayout* ORYNAutoColorPanel::buildBlendRow()
{
    auto* blend = Kit::row(nullptr, {}, 8);
    QLabel* blendLabel =
        Kit::label(QStringLiteral("Blend"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_result);
    blendLabel->setFixedWidth(36);
    blend->addWidget(blendLabel);
    // The track runs from 0 to 1, the same scale in which the strength is stored and handed on.
    // Only the text beside it is in percent.
    m_strength = new BoundSlider(
        {[this] { return m_store->strength(); }, [this](const double& v) { m_store->setStrength(v); }}, 0, 1, m_result);
    m_strength->setObjectName(QStringLiteral("blendSlider"));
    m_strength->setStyleSheet(Kit::tintedSliderStyleSheet(ZODColor::aiPurple()));
    blend->addWidget(m_strength, 1);
    m_strengthText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_result);
    m_strengthText->setObjectName(QStringLiteral("blendText"));
    // A fixed width keeps the slider from changing length as the text goes from "0%" to "100%".
    m_strengthText->setFixedWidth(32);
    m_strengthText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    blend->addWidget(m_strengthText);
    return blend;
}

QVBoxLayout* ORYNAutoColorPanel::buildApplyBlock()
{
    auto* applyBlock = Kit::column(nullptr, {}, 8);
    m_applyToAll = new BoundToggle(
        {[this] { return m_store->applyToAll(); }, [this](const bool& on) { m_store->setApplyToAll(on); }},
        QStringLiteral("Apply to all clips in sequence"), m_result);
    m_applyToAll->setObjectName(QStringLiteral("applyToAllToggle"));
    applyBlock->addWidget(m_applyToAll);
    auto* applyRow = Kit::row(nullptr, {}, 8);
    applyRow->addStretch(1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply Color Correction"), m_result);
    Kit::setProminentTint(apply, ZODColor::aiPurple());
    apply->setObjectName(QStringLiteral("applyButton"));
    connect(apply, &QPushButton::clicked, this, &ORYNAutoColorPanel::applyColor);
    applyRow->addWidget(apply);
    applyBlock->addLayout(applyRow);
    return applyBlock;
}

// Nothing measured yet.
QWidget* ORYNAutoColorPanel::buildEmptyState(QWidget* content)
{
    m_empty = new QWidget(content);
    auto* empty = Kit::column(m_empty, QMargins(0, 32, 0, 32), 12);
    auto* symbol = new QLabel(m_empty);
    symbol->setPixmap(OrynSymbols::pixmap(QStringLiteral("camera.filters"), 40,
                                          ZODColor::withOpacity(ZODColor::aiPurple(), 0.2), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    empty->addWidget(symbol);
    QLabel* message = Kit::label(QStringLiteral("Auto Color analyzes your clip and suggests\nexposure, temperature, "
                                                "contrast, and saturation corrections."),
                                 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_empty);
    message->setAlignment(Qt::AlignCenter);
    empty->addWidget(message);
    // A second way to start the analysis, with the same handler as the header button; it is
    // visible only while the empty state is.
    m_analyzeClip = Kit::prominentButton(QStringLiteral("Analyze Clip"), m_empty);
    Kit::setProminentTint(m_analyzeClip, ZODColor::aiPurple());
    m_analyzeClip->setObjectName(QStringLiteral("analyzeClipButton"));
    connect(m_analyzeClip, &QPushButton::clicked, this, &ORYNAutoColorPanel::analyze);
    empty->addWidget(m_analyzeClip, 0, Qt::AlignHCenter);
    return m_empty;
}

ORYNAutoColorPanel::~ORYNAutoColorPanel() = default;

void ORYNAutoColorPanel::analyze()
{
    // A press while an analysis is running is ignored. This check matters beside the disabled
    // header button, because m_analyzeClip is enabled whenever there is a clip.
    if (!m_clip || m_store->isAnalyzing())
        return;
    m_store->analyze(m_clip->source, m_clip->playheadSeconds);
}

void ORYNAutoColorPanel::applyColor()
{
    // Does nothing without a result or a callback. The strength is passed beside the result, whose
    // values are not scaled by it here.
    if (const auto& result = m_store->result(); result && m_onApply)
        m_onApply(*result, m_store->strength());
}

// For callers that need the widgets up to date on return: after flushing the coalescer it syncs
// directly, so the refresh happens even when nothing was pending.
void ORYNAutoColorPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNAutoColorPanel::recordColor(const PanelApplyContext& context, const AutoColorResult& r, double strength)
{
    // The effect row is found by name and reads its input by these keys, so they have to stay in
    // step with its declaration. The strength is written beside the shifts and not multiplied into
    // them.
    EffectWriterRows::apply(context, QStringLiteral("autoColor"),
                            Json{{"strength", strength},
                                 {"result",
                                  {{"exposureShift", r.exposureShift},
                                   {"temperatureShift", r.temperatureShift},
                                   {"tintShift", r.tintShift},
                                   {"contrastBoost", r.contrastBoost},
                                   {"saturationBoost", r.saturationBoost}}}});
}

QString ORYNAutoColorPanel::sceneText(const QString& sceneType)
{
    // The type is copied first because replace() changes the string in place. "low-light-room"
    // becomes "Scene: Low Light Room".
    QStringList words = QString(sceneType).replace(u'-', u' ').split(u' ');
    // Two hyphens in a row leave an empty word, which is skipped here but still joined, so it
    // shows as a double space.
    for (QString& word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return QStringLiteral("Scene: ") + words.join(u' ');
}

QColor ORYNAutoColorPanel::confidenceColour(double confidence)
{
    // The limit itself is not enough: 0.85 is still orange, 0.86 is green.
    return confidence > 0.85 ? Kit::systemGreen() : Kit::systemOrange();
}

bool ORYNAutoColorPanel::standsOut(double value)
{
    // The sign does not matter and the limit is excluded: -0.25 stands out, 0.1 does not. The same
    // limit serves the tiles whatever their unit.
    return std::abs(value) > 0.1;
}

// Brings every widget in line with the store. It reads the whole state each time and depends on no
// earlier call, so it can run as often as needed.
void ORYNAutoColorPanel::sync()
{
    const AutoColorStore& s = *m_store;
    m_analyze->setEnabled(m_clip && !s.isAnalyzing());
    m_analyzeClip->setEnabled(m_clip.has_value());
    const QList<AutoColorMode> modes = allCases<AutoColorMode>();
    for (int i = 0; i < m_modes.size(); ++i) {
        // Taking both from allCases keeps the index valid for the chips and the modes alike.
        const bool current = modes[i] == s.mode();
        QFont font = ORYNType::systemFont(9, current ? ORYNFontWeight::semibold : ORYNFontWeight::regular);
        m_modes[i]->setFont(font);
        Kit::setChipLook(m_modes[i], current ? QColor(Qt::black) : ZODColor::textSecondary(),
                         current ? ZODColor::aiPurple() : ZODColor::bgLift());
    }
    // While an analysis runs, a result the store may still hold counts as absent, so old numbers
    // are not shown next to the busy sign.
    const bool hasResult = !s.isAnalyzing() && s.result().has_value();
    m_busy->setVisible(s.isAnalyzing());
    m_result->setVisible(hasResult);
    // The error is independent of the other sections: after a failed analysis without a result, it
    // appears above the empty state, from which the analysis can be started again.
    m_error->setVisible(!s.isAnalyzing() && s.errorMessage().has_value());
    m_errorText->setText(s.errorMessage().value_or(QString()));
    m_empty->setVisible(!s.isAnalyzing() && !hasResult);
    // The result may be dereferenced only inside this branch. Without one the section is hidden,
    // so its old texts can stay.
    if (hasResult) {
        const AutoColorResult& r = *s.result();
        m_preview->setVisible(s.showSplit());
        // The pictures are fetched only while the preview is shown; switching it on must therefore
        // lead to another sync.
        if (s.showSplit())
            m_preview->setPictures(s.previewBefore(), s.previewAfter());
        m_scene->setText(sceneText(r.sceneType));
        // The confidence is a fraction, so 0.874 is shown as 87%.
        m_confidence->setText(QString::asprintf("AI confidence: %.0f%%", r.confidence * 100.0));
        Kit::setTextColour(m_confidence, confidenceColour(r.confidence));
        // Same order as kTiles, so that each number meets its own unit and colour.
        const double values[6] = {r.exposureShift, r.temperatureShift, r.tintShift,
                                  r.contrastBoost, r.saturationBoost,  r.noiseReduction};
        for (int i = 0; i < 6; ++i) {
            // The plus sign is written out to mark these as shifts: an exposure of 0.5 reads
            // "+0.50EV".
            m_tiles[i]->setText(QString::asprintf("%+.2f", values[i]) + QString::fromLatin1(kTiles[i].unit));
            Kit::setTextColour(m_tiles[i], standsOut(values[i]) ? kTiles[i].colour() : ZODColor::textSecondary());
        }
    }
    // These follow the store even while the result is hidden, so they are already right when it
    // appears.
    m_showSplit->sync();
    m_applyToAll->sync();
    m_strength->sync();
    m_strengthText->setText(QString::asprintf("%.0f%%", s.strength() * 100.0));
}

} // namespace oryn
