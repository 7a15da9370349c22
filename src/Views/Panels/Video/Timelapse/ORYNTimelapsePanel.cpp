#include "Views/Panels/Video/Timelapse/ORYNTimelapsePanel.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Motion/TimelapseStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/PrintfText.h"
#include "Platform/Foundation/ShownText.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelKitPartLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using Mode = TimelapseSettings::TimelapseMode;

QLabel* title(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return Kit::label(text, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
}

QString rampText(double seconds)
{
    return PrintfText::format("%.0fs", seconds);
}

template <class T>
Binding<T> bindField(TimelapseStore* tl, T TimelapseSettings::*member)
{
    return Binding<T>{[tl, member] { return tl->settings().*member; },
                      [tl, member](const T& v) { tl->edit([&](TimelapseSettings& s) { s.*member = v; }); }};
}

} // namespace

ORYNTimelapsePanel::ORYNTimelapsePanel(EditorStore* store, ApplyHandler onApplyTimelapse, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_tl(new TimelapseStore(this))
    , m_onApply(std::move(onApplyTimelapse))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("timelapsePanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 480));
    buildHeader(column);
    column->addWidget(Kit::divider(this));
    column->addWidget(buildModeRow());
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* sections = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    sections->addWidget(buildSpeedSection(content));
    sections->addWidget(buildReadouts(content));
    sections->addWidget(buildQualitySection(content));
    sections->addWidget(buildRampSection(content));
    sections->addStretch(1);

    QScrollArea* scroll = Kit::scrollArea(content, this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);
    column->addWidget(Kit::divider(this));
    column->addWidget(buildActionBar());

    connect(m_tl, &TimelapseStore::changed, m_sync, &SyncCoalescer::request);
    if (m_store) {
        connect(m_store, &EditorStore::selectedClipIDsChanged, this, &ORYNTimelapsePanel::followSelection);
        connect(m_store, &EditorStore::projectChanged, this, &ORYNTimelapsePanel::followSelection);
    }
    followSelection();
    sync();
}

void ORYNTimelapsePanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("timer"), ZODColor::accent(), QStringLiteral("Timelapse"), &row));
    m_clipName = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_clipName->setObjectName(QStringLiteral("clipName"));
    m_clipName->setMaximumWidth(200);
    row->addWidget(m_clipName);
}

QWidget* ORYNTimelapsePanel::buildModeRow()
{
    QHBoxLayout* row = nullptr;
    QWidget* modeRow = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    modeRow->setObjectName(QStringLiteral("modeRow"));
    row->addWidget(caption(QStringLiteral("Mode:"), modeRow));
    QStringList modes;
    for (const auto& c : EnumTraits<Mode>::cases)
        modes << QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size()));
    m_mode = new BoundMenuPicker(
        {[this] { return int(m_tl->settings().mode); },
         [this](const int& i) {
             if (i >= 0 && i < int(EnumTraits<Mode>::cases.size()))
                 m_tl->edit([&](TimelapseSettings& s) { s.mode = EnumTraits<Mode>::cases[size_t(i)].value; });
         }},
        modes, modeRow);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    Kit::decorate(m_mode);
    row->addWidget(m_mode);
    row->addStretch(1);
    return modeRow;
}

QWidget* ORYNTimelapsePanel::buildSpeedSection(QWidget* content)
{
    auto* speed = new QWidget(content);
    speed->setObjectName(QStringLiteral("speedSection"));
    QVBoxLayout* speedColumn = Kit::column(speed, {}, 8);
    speedColumn->addWidget(title(QStringLiteral("Speed"), speed));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    const QList<TimelapseSpeedPreset>& presets = TimelapseStore::speedPresets();
    for (qsizetype i = 0; i < presets.size(); ++i) {
        auto* chip = new QPushButton(presets[i].label, speed);
        chip->setObjectName(QStringLiteral("speedChip-") + presets[i].label);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, m = presets[i].multiplier] {
            m_tl->edit([&](TimelapseSettings& s) { s.speedMultiplier = m; });
        });
        grid->addWidget(chip, int(i / 6), int(i % 6));
        m_chips << chip;
    }
    for (int c = 0; c < 6; ++c)
        grid->setColumnStretch(c, 1);
    speedColumn->addLayout(grid);
    auto* custom = new QWidget(speed);
    QHBoxLayout* customRow = Kit::row(custom, {}, 8);
    customRow->addWidget(caption(QStringLiteral("Custom:"), custom));
    m_speed = new BoundSlider(bindField(m_tl, &TimelapseSettings::speedMultiplier), 2, 3600, custom);
    m_speed->setObjectName(QStringLiteral("speedSlider"));
    m_speed->setStyleSheet(Kit::accentSliderStyleSheet());
    customRow->addWidget(m_speed, 1);
    m_speedLabel = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::accent(), true, custom);
    m_speedLabel->setObjectName(QStringLiteral("speedLabel"));
    m_speedLabel->setFixedWidth(100);
    m_speedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    customRow->addWidget(m_speedLabel);
    speedColumn->addWidget(custom);
    return speed;
}

// Source, speed, output and frame rate, one tile each.
QWidget* ORYNTimelapsePanel::buildReadouts(QWidget* content)
{
    auto* readouts = new QWidget(content);
    readouts->setObjectName(QStringLiteral("outputInfo"));
    QHBoxLayout* tiles = Kit::row(readouts, {}, 8);
    const std::pair<QString, QColor> tileKinds[] = {
        {QStringLiteral("Source"), Kit::systemBlue()},
        {QStringLiteral("Speed"), ZODColor::accent()},
        {QStringLiteral("Output"), Kit::systemGreen()},
        {QStringLiteral("FPS"), Kit::systemPurple()},
    };
    for (const auto& [label, color] : tileKinds) {
        auto* tile = new QWidget(readouts);
        tile->setObjectName(QStringLiteral("infoTile"));
        tile->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(tile, ZODColor::bgPanel(), 8);
        QVBoxLayout* tileColumn = Kit::column(tile, QMargins(4, 8, 4, 8), 2);
        QLabel* value = Kit::label(QString(), 9, ORYNFontWeight::bold, color, true, tile);
        value->setObjectName(QStringLiteral("tile-") + label);
        value->setAlignment(Qt::AlignCenter);
        // Four equal tiles: a long speed label breaks at its space instead of
        // widening its tile.
        value->setWordWrap(true);
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel* name = caption(label, tile);
        name->setAlignment(Qt::AlignCenter);
        tileColumn->addWidget(value);
        tileColumn->addWidget(name);
        tiles->addWidget(tile, 1);
        m_tiles << value;
    }
    return readouts;
}

QWidget* ORYNTimelapsePanel::buildQualitySection(QWidget* content)
{
    auto* quality = new QWidget(content);
    quality->setObjectName(QStringLiteral("qualitySection"));
    QVBoxLayout* qualityColumn = Kit::column(quality, {}, 6);
    qualityColumn->addWidget(title(QStringLiteral("Quality"), quality));
    auto sliderRow = [&](const QString& label, BoundSlider** slider, double TimelapseSettings::*member,
                         const QString& style, const QString& name) {
        auto* line = new QWidget(quality);
        QHBoxLayout* cells = Kit::row(line, QMargins(20, 0, 0, 0), 8);
        QLabel* text = caption(label, line);
        text->setFixedWidth(50);
        cells->addWidget(text);
        *slider = new BoundSlider(bindField(m_tl, member), 0, 1, line);
        (*slider)->setObjectName(name);
        (*slider)->setStyleSheet(style);
        cells->addWidget(*slider, 1);
        return line;
    };
    m_deflicker =
        new BoundToggle(bindField(m_tl, &TimelapseSettings::deflickerEnabled), QStringLiteral("Deflicker"), quality);
    m_deflicker->setObjectName(QStringLiteral("deflickerToggle"));
    qualityColumn->addWidget(m_deflicker);
    m_strengthRow = sliderRow(QStringLiteral("Strength"), &m_strength, &TimelapseSettings::deflickerStrength,
                              Kit::accentSliderStyleSheet(), QStringLiteral("deflickerStrength"));
    m_strengthRow->setObjectName(QStringLiteral("strengthRow"));
    qualityColumn->addWidget(m_strengthRow);
    m_blur =
        new BoundToggle(bindField(m_tl, &TimelapseSettings::motionBlurEnabled), QStringLiteral("Motion Blur"), quality);
    m_blur->setObjectName(QStringLiteral("motionBlurToggle"));
    qualityColumn->addWidget(m_blur);
    m_amountRow = sliderRow(QStringLiteral("Amount"), &m_amount, &TimelapseSettings::motionBlurAmount,
                            Kit::tintedSliderStyleSheet(ZODColor::orange()), QStringLiteral("motionBlurAmount"));
    m_amountRow->setObjectName(QStringLiteral("amountRow"));
    qualityColumn->addWidget(m_amountRow);
    m_stabilize = new BoundToggle(bindField(m_tl, &TimelapseSettings::stabilizationEnabled),
                                  QStringLiteral("Stabilization"), quality);
    m_stabilize->setObjectName(QStringLiteral("stabilizationToggle"));
    qualityColumn->addWidget(m_stabilize);
    return quality;
}

QWidget* ORYNTimelapsePanel::buildRampSection(QWidget* content)
{
    auto* ramps = new QWidget(content);
    ramps->setObjectName(QStringLiteral("rampSection"));
    QVBoxLayout* rampColumn = Kit::column(ramps, {}, 6);
    rampColumn->addWidget(title(QStringLiteral("Variable Speed"), ramps));
    auto* rampLine = new QWidget(ramps);
    QHBoxLayout* rampRow = Kit::row(rampLine, {}, 8);
    auto stepper = [&](const QString& label, double TimelapseSettings::*member, BoundStepper** out, QLabel** text,
                       const QString& name) {
        rampRow->addWidget(caption(label, rampLine));
        *out = new BoundStepper(bindField(m_tl, member), 0, 5, 0.5, 1, rampLine);
        (*out)->setObjectName(name);
        (*out)->setFixedWidth(64);
        Kit::decorate(*out);
        rampRow->addWidget(*out);
        *text = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, rampLine);
        (*text)->setObjectName(name + QStringLiteral("Caption"));
        (*text)->setFixedWidth(22);
        rampRow->addWidget(*text);
    };
    stepper(QStringLiteral("Ramp In"), &TimelapseSettings::rampInSeconds, &m_rampIn, &m_rampInText,
            QStringLiteral("rampIn"));
    rampRow->addStretch(1);
    stepper(QStringLiteral("Ramp Out"), &TimelapseSettings::rampOutSeconds, &m_rampOut, &m_rampOutText,
            QStringLiteral("rampOut"));
    rampColumn->addWidget(rampLine);
    return ramps;
}

QWidget* ORYNTimelapsePanel::buildActionBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* actions = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row);
    actions->setObjectName(QStringLiteral("actionBar"));
    // No preview of a timelapse is drawn apart from the viewer itself, so the
    // button stays off rather than pretend.
    QPushButton* preview = Kit::plainButton(QStringLiteral("Preview"), 10, ZODColor::accent(), actions);
    preview->setObjectName(QStringLiteral("previewTimelapse"));
    preview->setEnabled(false);
    preview->setToolTip(QStringLiteral("Play the clip in the viewer to see the timelapse once it is applied."));
    row->addWidget(preview);
    row->addStretch(1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply Timelapse"), actions);
    apply->setObjectName(QStringLiteral("applyTimelapse"));
    connect(apply, &QPushButton::clicked, this, [this] {
        if (m_onApply)
            m_onApply(m_tl->settings());
    });
    row->addWidget(apply);
    return actions;
}

ORYNTimelapsePanel::~ORYNTimelapsePanel() = default;

void ORYNTimelapsePanel::followSelection()
{
    const std::optional<Clip> clip = m_store ? m_store->selectedClip() : std::nullopt;
    m_clipName->setText(clip ? ShownText::escaped(clip->name) : QString());
    m_clipName->setVisible(clip.has_value());
    if (clip) {
        // The readouts measure the clip the timelapse is for.
        const std::optional<Timeline> timeline = m_store->currentTimeline();
        const double fps = timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
        m_tl->setOriginalDurationSeconds(double(clip->durationFrames) / fps);
    }
}

void ORYNTimelapsePanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNTimelapsePanel::sync()
{
    const TimelapseSettings& s = m_tl->settings();
    m_mode->sync();
    const QList<TimelapseSpeedPreset>& presets = TimelapseStore::speedPresets();
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        Kit::styleLook(m_chips[i],
                       m_tl->presetActive(presets[i])
                           ? Kit::chipLook(ZODColor::accent(), Qt::black, {.padding = {5, 0}})
                           : Kit::chipLook(ZODColor::bgPanel(), ZODColor::textSecondary(), {.padding = {5, 0}}));
    m_speed->sync();
    m_speedLabel->setText(m_tl->speedLabel());
    m_tiles[0]->setText(m_tl->sourceText());
    m_tiles[1]->setText(m_tl->speedLabel());
    m_tiles[2]->setText(m_tl->outputText());
    m_tiles[3]->setText(m_tl->fpsText());
    m_deflicker->sync();
    m_strengthRow->setVisible(s.deflickerEnabled);
    m_strength->sync();
    m_blur->sync();
    m_amountRow->setVisible(s.motionBlurEnabled);
    m_amount->sync();
    m_stabilize->sync();
    m_rampIn->sync();
    m_rampOut->sync();
    m_rampInText->setText(rampText(s.rampInSeconds));
    m_rampOutText->setText(rampText(s.rampOutSeconds));
}

} // namespace oryn
