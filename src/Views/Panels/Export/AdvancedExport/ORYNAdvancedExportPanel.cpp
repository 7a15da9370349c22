/*
 * Lets the user edit an export configuration and start a render from it. A control's slot copies
 * the store's configuration, changes one field and writes the whole copy back; the store's changed
 * signal then runs sync(), which repaints the controls from the store. The active section and the
 * status text live in the panel instead, so code that changes them calls sync() itself. Choosing
 * the output path and reporting the result are left to the two callbacks given to the constructor.
 */
#include "Views/Panels/Export/AdvancedExport/ORYNAdvancedExportPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Export/AdvancedExportRun.h"
#include "Export/AdvancedExportStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelProgressLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using Config = AdvancedExportConfig;

constexpr QSize kPanelSize{500, 620};
// The order is shared with the stacked pages added in build(), and sync() uses a position in this
// list as the page index.
const QStringList kSections{QStringLiteral("Video"), QStringLiteral("Audio"), QStringLiteral("Container"),
                            QStringLiteral("Options")};
// Matched by position with the labels of the scale picker, so both need the same order;
// kSampleRates is tied to its picker in the same way.
const QList<double> kScales{1.0, 0.5, 0.25};
const QList<qint64> kAudioBitrates{128, 192, 256, 320};
const QList<qint64> kSampleRates{44100, 48000, 96000};
// These texts are both what the picker shows and what the configuration stores.
const QStringList kProfiles{QStringLiteral("Baseline"), QStringLiteral("Main"), QStringLiteral("High"),
                            QStringLiteral("High 10")};

// A section row: the caption 85 wide, then the control.
QHBoxLayout* captionRow(QVBoxLayout* column, const QString& caption, QWidget* owner)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel* label = Kit::label(caption, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, owner);
    label->setFixedWidth(85);
    row->addWidget(label);
    column->addLayout(row);
    return row;
}

QComboBox* pickerOf(const QStringList& items, QWidget* owner, const char* name)
{
    QComboBox* picker = Kit::picker(items, 10, owner);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setMinimumWidth(150);
    return picker;
}

} // namespace

ORYNAdvancedExportPanel::ORYNAdvancedExportPanel(EditorStore& store, JobRegistry& jobs, ChooseOutput chooseOutput,
                                                 Report report, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_exportStore(std::make_unique<AdvancedExportStore>())
    , m_chooseOutput(std::move(chooseOutput))
    , m_report(std::move(report))
{
    // Made before build(), which connects the Cancel button to it.
    m_run = new AdvancedExportRun(store, jobs, *m_exportStore, this);
    // The message is kept as well as reported, so that the panel still shows the outcome after the
    // run has ended.
    connect(m_run, &AdvancedExportRun::finished, this, [this](bool ok, const QString& message) {
        m_status = message;
        if (m_report)
            m_report(message, ok);
        sync();
    });
    build();
    // Connected only after build(), because sync() uses the widgets without checking that they
    // exist.
    connect(m_exportStore.get(), &AdvancedExportStore::changed, this, &ORYNAdvancedExportPanel::sync);
    sync();
}

// Defined here because the header only forward declares the types held by unique_ptr, and deleting
// them needs their full definitions.
ORYNAdvancedExportPanel::~ORYNAdvancedExportPanel() = default;

double ORYNAdvancedExportPanel::timelineDurationSeconds() const
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return 9000.0 / 30.0;
    // A rate below 1 or not finite counts as 1, which rules out a division by zero: 1800 frames
    // last 75 seconds at 24 frames per second, and 1800 seconds at a rate of 0.
    const double rate = std::isfinite(timeline->frameRate) ? std::max(timeline->frameRate, 1.0) : 1.0;
    return double(timeline->durationFrames) / rate;
}

// The timeline may have changed while the panel was hidden, so its length is read again for the
// estimate at each showing.
void ORYNAdvancedExportPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_exportStore->updateEstimate(timelineDurationSeconds());
}

// Stores the name unchecked; sync() decides which page an unknown name leads to.
void ORYNAdvancedExportPanel::setActiveSection(const QString& section)
{
    m_activeSection = section;
    sync();
}

void ORYNAdvancedExportPanel::editConfig(const std::function<void()>& edit)
{
    edit();
}

// Creates the widgets from top to bottom without filling in their values; the constructor's sync()
// does that afterwards. The preset chips are made once, from the presets the store has at this
// moment.
void ORYNAdvancedExportPanel::build()
{
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    m_headerEstimate = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), true, this);
    m_headerEstimate->setObjectName(QStringLiteral("headerEstimate"));
    column->addWidget(
        Kit::header(QStringLiteral("gearshape.2.fill"), QStringLiteral("Advanced Export"), m_headerEstimate, this));
    column->addWidget(Kit::divider(this));

    // Presets
    auto* presetHost = new QWidget(this);
    m_presetRow = Kit::row(presetHost, {12, 8, 12, 8}, 8);
    for (const auto& preset : m_exportStore->presets()) {
        // The chip's text doubles as its key: sync() compares it with the selected preset's name
        // to find the chip to highlight.
        QPushButton* chip =
            Kit::chipButton(preset.first, ORYNType::systemFont(9, ORYNFontWeight::medium), 8, 4, presetHost);
        // The slot outlives the loop, so it captures its own copy of the name.
        const QString name = preset.first;
        // The length is worked out at the click, not here, so a preset is applied with the
        // timeline as it then stands.
        connect(chip, &QPushButton::clicked, this,
                [this, name] { m_exportStore->applyPreset(name, timelineDurationSeconds()); });
        m_presetChips.append(chip);
        m_presetRow->addWidget(chip);
    }
    m_presetRow->addStretch(1);
    Kit::fill(presetHost, ZODColor::bgPanel());
    column->addWidget(presetHost);
    column->addWidget(Kit::divider(this));

    // Section tabs
    auto* tabHost = new QWidget(this);
    QHBoxLayout* tabRow = Kit::row(tabHost);
    for (const QString& section : kSections) {
        auto* tab = new QPushButton(section, tabHost);
        tab->setObjectName(section + QStringLiteral("Tab"));
        tab->setAccessibleName(section + QStringLiteral(" settings"));
        tab->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setFocusPolicy(Qt::NoFocus);
        connect(tab, &QPushButton::clicked, this, [this, section] { setActiveSection(section); });
        tabRow->addWidget(tab, 1);
        m_tabs.append(tab);
    }
    Kit::fill(tabHost, ZODColor::bgPanel());
    column->addWidget(tabHost);
    column->addWidget(Kit::divider(this));

    // The pages must be added in the order of kSections, since the tabs and the pages share one
    // index.
    m_sections = new QStackedWidget(this);
    m_sections->addWidget(videoSection());
    m_sections->addWidget(audioSection());
    m_sections->addWidget(containerSection());
    m_sections->addWidget(optionsSection());
    // Only the settings area stretches, so extra height goes to it and the action bar stays at the
    // bottom.
    column->addWidget(Kit::scrollArea(m_sections, this), 1);
    column->addWidget(Kit::divider(this));

    // Action bar
    auto* actions = new QWidget(this);
    QVBoxLayout* actionColumn = Kit::column(actions, {12, 12, 12, 12}, 8);
    // Icon and text sit in one host widget so that sync() can show or hide them together.
    m_warning = new QWidget(actions);
    QHBoxLayout* warningRow = Kit::row(m_warning, {}, 4);
    warningRow->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 9, ZODColor::orange(), m_warning));
    m_warningText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_warning);
    m_warningText->setObjectName(QStringLiteral("codecWarning"));
    warningRow->addWidget(m_warningText, 1);
    actionColumn->addWidget(m_warning);
    m_statusText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, actions);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    m_statusText->setWordWrap(true);
    actionColumn->addWidget(m_statusText);
    m_progress = std::make_unique<PanelProgressLine>(Kit::progressWithCancel(300, actions));
    m_progress->widget->setObjectName(QStringLiteral("exportProgress"));
    connect(m_progress->cancel, &QPushButton::clicked, m_run, &AdvancedExportRun::cancel);
    actionColumn->addWidget(m_progress->widget);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    m_footEstimate = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, actions);
    m_footEstimate->setObjectName(QStringLiteral("footEstimate"));
    bottom->addWidget(m_footEstimate);
    bottom->addStretch(1);
    m_start = Kit::prominentButton(QStringLiteral("Start Export"), actions);
    m_start->setObjectName(QStringLiteral("startExportButton"));
    m_start->setAccessibleName(QStringLiteral("Start Export"));
    connect(m_start, &QPushButton::clicked, this, &ORYNAdvancedExportPanel::startExport);
    bottom->addWidget(m_start);
    actionColumn->addLayout(bottom);
    Kit::fill(actions, ZODColor::bgPanel());
    column->addWidget(actions);
}

// Builds the video page. Starting from the store's current configuration in every slot keeps the
// fields that the control does not own.
QWidget* ORYNAdvancedExportPanel::videoSection()
{
    auto* page = new QWidget(this);
    QVBoxLayout* column = Kit::column(page, {12, 12, 12, 12}, 12);
    QStringList codecs;
    for (const Config::VideoCodec codec : allCases<Config::VideoCodec>())
        codecs << Config::displayName(codec);
    m_videoCodec = pickerOf(codecs, page, "videoCodecPicker");
    // The activated signal comes only from a choice by the user, not from setCurrentIndex(). The
    // list index is the position in allCases, and an index outside it leaves the codec as it was.
    connect(m_videoCodec, &QComboBox::activated, this, [this](int index) {
        Config c = m_exportStore->config();
        c.videoCodec = allCases<Config::VideoCodec>().value(index, c.videoCodec);
        m_exportStore->setConfig(c);
    });
    QHBoxLayout* codecRow = captionRow(column, QStringLiteral("Codec"), page);
    codecRow->addWidget(m_videoCodec);
    codecRow->addStretch(1);

    QHBoxLayout* modeRow = captionRow(column, QStringLiteral("Bitrate Mode"), page);
    auto* segments = new QWidget(page);
    segments->setFixedWidth(180);
    QHBoxLayout* segmentRow = Kit::row(segments, {}, 2);
    // The buttons are kept in the order of allCases, because sync() matches them to the modes by
    // position.
    for (const Config::BitrateModeV mode : allCases<Config::BitrateModeV>()) {
        QPushButton* button =
            Kit::chipButton(rawValue(mode), ORYNType::systemFont(10, ORYNFontWeight::regular), 6, 3, segments);
        button->setObjectName(rawValue(mode) + QStringLiteral("Mode"));
        connect(button, &QPushButton::clicked, this, [this, mode] {
            Config c = m_exportStore->config();
            c.videoBitrateMode = mode;
            m_exportStore->setConfig(c);
        });
        segmentRow->addWidget(button, 1);
        m_modeButtons.append(button);
    }
    modeRow->addWidget(segments);
    modeRow->addStretch(1);

    QHBoxLayout* rateRow = captionRow(column, QStringLiteral("Target Bitrate"), page);
    m_bitrate = new QSlider(Qt::Horizontal, page);
    m_bitrate->setObjectName(QStringLiteral("targetBitrateSlider"));
    // Setting the range lifts the slider from its default 0 to 1 and emits valueChanged. The slot
    // is connected after that, so building the page does not write 1 Mbps to the store.
    m_bitrate->setRange(1, 500);
    m_bitrate->setStyleSheet(Kit::accentSliderStyleSheet());
    connect(m_bitrate, &QSlider::valueChanged, this, [this](int value) {
        Config c = m_exportStore->config();
        c.videoBitrateMbps = value;
        m_exportStore->setConfig(c);
        // Asked for after the new rate is stored, so that the estimate can take it into account.
        m_exportStore->updateEstimate(timelineDurationSeconds());
    });
    m_bitrateText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::accent(), true, page);
    // The fixed width keeps the slider's length steady while the text grows from 1 to 500 Mbps.
    m_bitrateText->setFixedWidth(60);
    rateRow->addWidget(m_bitrate, 1);
    rateRow->addWidget(m_bitrateText);

    QHBoxLayout* passRow = captionRow(column, QStringLiteral("Multi-pass"), page);
    m_passes = new QSpinBox(page);
    m_passes->setObjectName(QStringLiteral("multiPassStepper"));
    // The range comes before the connection here too: it moves the box from 0 to 1, which must not
    // count as an edit.
    m_passes->setRange(1, 3);
    m_passes->setSuffix(QStringLiteral(" pass"));
    Kit::decorate(m_passes);
    connect(m_passes, &QSpinBox::valueChanged, this, [this](int value) {
        Config c = m_exportStore->config();
        c.multiPass = value;
        m_exportStore->setConfig(c);
    });
    passRow->addWidget(m_passes);
    passRow->addStretch(1);

    // The entries follow kScales: picking the second, index 1, stores 0.5, and an index outside
    // the list stores 1.0.
    m_scale = pickerOf({QStringLiteral("Full (1×)"), QStringLiteral("Half (½×)"), QStringLiteral("Quarter (¼×)")}, page,
                       "scalePicker");
    connect(m_scale, &QComboBox::activated, this, [this](int index) {
        Config c = m_exportStore->config();
        c.outputScale = kScales.value(index, 1.0);
        m_exportStore->setConfig(c);
    });
    QHBoxLayout* scaleRow = captionRow(column, QStringLiteral("Scale"), page);
    scaleRow->addWidget(m_scale);
    scaleRow->addStretch(1);
    column->addStretch(1);
    return page;
}

// Builds the audio page, whose four pickers differ only in the field they set and therefore share
// one helper.
QWidget* ORYNAdvancedExportPanel::audioSection()
{
    auto* page = new QWidget(this);
    QVBoxLayout* column = Kit::column(page, {12, 12, 12, 12}, 12);
    QStringList codecs;
    for (const Config::AudioCodec codec : allCases<Config::AudioCodec>())
        codecs << rawValue(codec);
    QStringList layouts;
    for (const Config::AudioChannels channels : allCases<Config::AudioChannels>())
        layouts << rawValue(channels);
    QStringList rates;
    // Labels are made from the numbers themselves, so 192 reads "192 kbps" and an added rate needs
    // no second list.
    for (const qint64 kbps : kAudioBitrates)
        rates << QString::number(kbps) + QStringLiteral(" kbps");
    m_audioCodec = pickerOf(codecs, page, "audioCodecPicker");
    m_channels = pickerOf(layouts, page, "channelsPicker");
    m_audioBitrate = pickerOf(rates, page, "audioBitratePicker");
    // These labels are written out by hand and must keep the order and number of kSampleRates.
    m_sampleRate = pickerOf({QStringLiteral("44.1 kHz"), QStringLiteral("48 kHz"), QStringLiteral("96 kHz")}, page,
                            "sampleRatePicker");
    // The helper runs only within this function and may capture by reference; the slot it connects
    // lives on with the picker, so it holds its own copy of the setter.
    const auto bind = [&](const QString& caption, QComboBox* picker, std::function<void(Config&, int)> set) {
        connect(picker, &QComboBox::activated, this, [this, set](int index) {
            Config c = m_exportStore->config();
            set(c, index);
            m_exportStore->setConfig(c);
        });
        QHBoxLayout* row = captionRow(column, caption, page);
        row->addWidget(picker);
        row->addStretch(1);
    };
    // Each setter passes the current value as the fallback, so an index outside its list changes
    // nothing.
    bind(QStringLiteral("Codec"), m_audioCodec,
         [](Config& c, int i) { c.audioCodec = allCases<Config::AudioCodec>().value(i, c.audioCodec); });
    bind(QStringLiteral("Channels"), m_channels,
         [](Config& c, int i) { c.audioChannels = allCases<Config::AudioChannels>().value(i, c.audioChannels); });
    bind(QStringLiteral("Bitrate"), m_audioBitrate,
         [](Config& c, int i) { c.audioBitrate = kAudioBitrates.value(i, c.audioBitrate); });
    bind(QStringLiteral("Sample Rate"), m_sampleRate,
         [](Config& c, int i) { c.sampleRate = kSampleRates.value(i, c.sampleRate); });
    column->addStretch(1);
    return page;
}

QWidget* ORYNAdvancedExportPanel::containerSection()
{
    auto* page = new QWidget(this);
    QVBoxLayout* column = Kit::column(page, {12, 12, 12, 12}, 12);
    QStringList containers;
    // Upper case is for display only; the choice is stored by position as the enum value.
    for (const Config::VideoContainer container : allCases<Config::VideoContainer>())
        containers << rawValue(container).toUpper();
    m_container = pickerOf(containers, page, "containerPicker");
    connect(m_container, &QComboBox::activated, this, [this](int index) {
        Config c = m_exportStore->config();
        c.container = allCases<Config::VideoContainer>().value(index, c.container);
        m_exportStore->setConfig(c);
    });
    QHBoxLayout* containerRow = captionRow(column, QStringLiteral("Container"), page);
    containerRow->addWidget(m_container);
    containerRow->addStretch(1);
    m_profile = pickerOf(kProfiles, page, "profilePicker");
    connect(m_profile, &QComboBox::activated, this, [this](int index) {
        Config c = m_exportStore->config();
        // The profile is stored as its text, so renaming an entry of kProfiles also changes what
        // reaches the configuration.
        c.videoProfile = kProfiles.value(index, c.videoProfile);
        m_exportStore->setConfig(c);
    });
    QHBoxLayout* profileRow = captionRow(column, QStringLiteral("Profile"), page);
    profileRow->addWidget(m_profile);
    profileRow->addStretch(1);
    column->addStretch(1);
    return page;
}

// Builds the option boxes from a table of titles and member pointers, so that one slot body serves
// all of them, with the file name field below.
QWidget* ORYNAdvancedExportPanel::optionsSection()
{
    auto* page = new QWidget(this);
    QVBoxLayout* column = Kit::column(page, {12, 12, 12, 12}, 8);
    // The order must match the flags array in sync(), which fills the boxes by position; swapping
    // two rows here alone would show each flag on the other's box.
    const struct {
        const char* title;
        bool Config::*member;
    } options[] = {
        {"Fast Start (streaming)", &Config::fastStart},       {"Embed Chapter Markers", &Config::includeChapters},
        {"Embed Thumbnail", &Config::embedThumbnail},         {"Burn Subtitles", &Config::burnSubtitles},
        {"Strip Metadata (privacy)", &Config::stripMetadata},
    };
    for (const auto& option : options) {
        auto* box = new QCheckBox(QString::fromUtf8(option.title), page);
        box->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular));
        // The table is local to this function, so the slot keeps the member pointer by value.
        const auto member = option.member;
        // The toggled signal also follows setChecked() from code, which is why sync() blocks each
        // box while setting it.
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
            Config c = m_exportStore->config();
            c.*member = on;
            m_exportStore->setConfig(c);
        });
        column->addWidget(box);
        m_options.append(box);
    }
    column->addWidget(Kit::divider(page));
    column->addWidget(Kit::label(QStringLiteral("Output filename"), 9, ORYNFontWeight::regular,
                                 ZODColor::textSecondary(), false, page));
    m_fileName = new QLineEdit(page);
    m_fileName->setObjectName(QStringLiteral("outputFileName"));
    m_fileName->setPlaceholderText(QStringLiteral("{project}_{date}_{preset}"));
    m_fileName->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular));
    // The textEdited signal reports typing but not setText(), so text written by sync() is not
    // sent back to the store.
    connect(m_fileName, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_exportStore->setOutputFileName(text); });
    column->addWidget(m_fileName);
    column->addStretch(1);
    return page;
}

// Runs the checks, the path choice and the start in that order, so that a declined choice leaves
// the previous status in place.
void ORYNAdvancedExportPanel::startExport()
{
    const Config config = m_exportStore->config();
    // The button is disabled in the same situations, but this method is public and can be called
    // without it.
    if (!Config::isAvailable(config.videoCodec) || m_run->isRunning())
        return;
    const QString projectName = m_store.project() ? m_store.project()->name : QStringLiteral("Untitled Project");
    const QString suggested =
        AdvancedExportRun::suggestedFileName(m_exportStore->outputFileName(), projectName, *m_exportStore);
    // Without a chooser the result is the same as a declined choice: nothing starts.
    const std::optional<QString> path = m_chooseOutput ? m_chooseOutput(suggested) : std::nullopt;
    if (!path || path->isEmpty())
        return;
    m_status.clear();
    // A returned value is the reason for refusing. Otherwise the run's notices are joined with
    // spaces, and with no notices the status stays empty and its line hidden.
    if (const auto refused = m_run->start(*path))
        m_status = *refused;
    else
        m_status = m_run->notices().join(u' ');
    // The status is not part of the store, so no changed signal would bring it to the screen.
    sync();
}

// Writes the whole state to the widgets, whatever triggered it, so it can be called at any time
// after build(). Its own changes must not look like edits, hence the signal blockers.
void ORYNAdvancedExportPanel::sync()
{
    const AdvancedExportStore& s = *m_exportStore;
    const Config& c = s.config();
    m_headerEstimate->setText(s.estimatedLabel());
    m_footEstimate->setText(s.estimatedLabel());
    for (QPushButton* chip : m_presetChips) {
        const bool chosen = chip->text() == s.selectedPresetName();
        Kit::setChipLook(chip, chosen ? QColor(Qt::black) : ZODColor::textSecondary(),
                         chosen ? ZODColor::accent() : ZODColor::bgLift());
    }
    const qsizetype active = std::max<qsizetype>(0, kSections.indexOf(m_activeSection));
    // An unknown name has index -1, which the line above raises to 0, so the second test is needed
    // to send it to Options. "Audio" gives 1 and stays 1; "Options" gives 3; "Other" gives -1 and
    // ends at 3.
    const qsizetype shown = active >= 3 || kSections.indexOf(m_activeSection) < 0 ? 3 : active;
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        const bool on = i == shown;
        m_tabs[i]->setStyleSheet(Kit::buttonStyle(on ? ZODColor::bgLift() : QColor(Qt::transparent),
                                                  on ? ZODColor::textPrimary() : ZODColor::textSecondary(), 0, 8, 0));
    }
    m_sections->setCurrentIndex(int(shown));

    // Held until the function returns. Without them a stored 12.4 Mbps would move the slider to
    // 12, and its slot would write 12 over the stored value and set off another sync().
    const QSignalBlocker b1(m_videoCodec), b2(m_bitrate), b3(m_passes), b4(m_scale), b5(m_audioCodec), b6(m_channels),
        b7(m_audioBitrate), b8(m_sampleRate), b9(m_container), b10(m_profile), b11(m_fileName);
    m_videoCodec->setCurrentIndex(int(allCases<Config::VideoCodec>().indexOf(c.videoCodec)));
    const QList<Config::BitrateModeV> modes = allCases<Config::BitrateModeV>();
    for (qsizetype i = 0; i < m_modeButtons.size(); ++i) {
        const bool on = modes.value(i) == c.videoBitrateMode;
        Kit::setChipLook(m_modeButtons[i], on ? QColor(Qt::black) : ZODColor::textSecondary(),
                         on ? ZODColor::accent() : ZODColor::bgLift());
    }
    // The slider takes whole numbers from 1 to 500: 0.4 becomes 1 and 800 becomes 500. A value
    // that is not finite is replaced first, since neither clamping nor rounding gives it a usable
    // position.
    const double mbps = std::isfinite(c.videoBitrateMbps) ? std::clamp(c.videoBitrateMbps, 1.0, 500.0) : 15.0;
    m_bitrate->setValue(int(std::lround(mbps)));
    m_bitrateText->setText(QString::asprintf("%.0f Mbps", c.videoBitrateMbps));
    // Clamped while still 64 bits wide, so a huge count becomes 3 instead of wrapping when
    // narrowed to int.
    m_passes->setValue(int(std::clamp<qint64>(c.multiPass, 1, 3)));
    // Exact comparison works here because 1, 0.5 and 0.25 have exact binary forms. A scale outside
    // the list gives -1, raised to 0, and shows as Full.
    m_scale->setCurrentIndex(std::max(0, int(kScales.indexOf(c.outputScale))));
    m_audioCodec->setCurrentIndex(int(allCases<Config::AudioCodec>().indexOf(c.audioCodec)));
    m_channels->setCurrentIndex(int(allCases<Config::AudioChannels>().indexOf(c.audioChannels)));
    // A bitrate missing from the list gives -1, which leaves the picker with nothing selected; the
    // stored value is not touched. The sample rate and profile pickers behave the same.
    m_audioBitrate->setCurrentIndex(int(kAudioBitrates.indexOf(c.audioBitrate)));
    m_sampleRate->setCurrentIndex(int(kSampleRates.indexOf(c.sampleRate)));
    m_container->setCurrentIndex(int(allCases<Config::VideoContainer>().indexOf(c.container)));
    m_profile->setCurrentIndex(int(kProfiles.indexOf(c.videoProfile)));
    // Same order as the option table in optionsSection().
    const bool flags[] = {c.fastStart, c.includeChapters, c.embedThumbnail, c.burnSubtitles, c.stripMetadata};
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        const QSignalBlocker blocker(m_options[i]);
        m_options[i]->setChecked(flags[i]);
    }
    // Setting equal text again would still move the cursor to the end and clear the undo history,
    // which would disturb typing in the middle of a name.
    if (m_fileName->text() != s.outputFileName())
        m_fileName->setText(s.outputFileName());

    const bool available = Config::isAvailable(c.videoCodec);
    m_warning->setVisible(!available);
    m_warningText->setText(rawValue(c.videoCodec).toUpper()
                           + QStringLiteral(" encoder is not yet available — pick H.264, H.265, or ProRes to export."));
    m_progress->widget->setVisible(s.isExporting());
    // With progress as a fraction, 0.4567 sets the bar to 457 and the text to 45%. The text rounds
    // down, so 0.999 still reads 99% and 100% appears only at the full value.
    m_progress->bar->setValue(int(std::lround(s.exportProgress() * 1000)));
    m_progress->text->setText(QStringLiteral("Exporting… %1%").arg(int(std::floor(s.exportProgress() * 100))));
    m_statusText->setText(m_status);
    m_statusText->setVisible(!m_status.isEmpty());
    // Start needs a codec that can be encoded and no export under way, and becomes available again
    // at the first sync() after the export ends.
    m_start->setEnabled(available && !s.isExporting());
}

} // namespace oryn
