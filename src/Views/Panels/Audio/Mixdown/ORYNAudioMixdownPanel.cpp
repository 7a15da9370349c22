/*
 * Lets the user set stem levels, format and options and export a mixdown. Controls write to an
 * AudioMixdownStore, whose changed signal leads through a SyncCoalescer to sync(), and sync()
 * writes the store's state back into the widgets with their signals blocked. Showing the panel
 * hands the store a snapshot of the project and mixer to suggest levels from. Export takes a fresh
 * snapshot, asks for a path and starts the store's export. If that answers with stem files it
 * would replace, a question follows, and agreeing starts the export again with the same snapshot
 * and path.
 */
#include "Views/Panels/Audio/Mixdown/ORYNAudioMixdownPanel.h"

#include "Core/Store/Audio/AudioMixdownStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ProposedFileName.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// There is no default case, so a compiler that checks enum switches can point out a stem type
// added without a symbol. The return after the switch covers values outside the listed ones.
QString stemSymbol(StemType stem)
{
    switch (stem) {
    case StemType::dialogue: return QStringLiteral("waveform.and.mic");
    case StemType::music: return QStringLiteral("music.note");
    case StemType::sfx: return QStringLiteral("sparkles");
    case StemType::ambience: return QStringLiteral("cloud");
    case StemType::fullMix: return QStringLiteral("waveform");
    case StemType::voiceover: return QStringLiteral("mic.fill");
    case StemType::room: return QStringLiteral("speaker.wave.3");
    }
    return QStringLiteral("waveform");
}

// Tints the level slider in stemRow() and the enable mark and icon in sync(), so a stem has one
// colour across its row. The full mix takes the theme's accent and the others have fixed colours.
QColor stemColor(StemType stem)
{
    switch (stem) {
    case StemType::dialogue: return QColor(10, 132, 255);
    case StemType::music: return QColor(191, 90, 242);
    case StemType::sfx: return QColor(255, 159, 10);
    case StemType::ambience: return QColor(48, 209, 88);
    case StemType::fullMix: return ZODColor::accent();
    case StemType::voiceover: return QColor(100, 210, 255);
    case StemType::room: return QColor(152, 152, 157);
    }
    return ZODColor::accent();
}

QString sliderStyle(const QColor& tint)
{
    return Kit::tintedSliderStyleSheet(tint);
}

QLabel* section(const QString& title, QWidget* parent)
{
    return Kit::label(title, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

QCheckBox* checkbox(const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setFont(ORYNType::systemFont(10));
    return box;
}

} // namespace

// `store` is held by reference and must outlive the panel. `mixer` and `onExportComplete` may both
// be empty: the mixer then falls back to AudioPostModel::defaults(), and a finished export is not
// passed on.
ORYNAudioMixdownPanel::ORYNAudioMixdownPanel(EditorStore& store, MixerSource mixer,
                                             std::function<void(const QString&)> onExportComplete, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_mixer(std::move(mixer))
    , m_onExportComplete(std::move(onExportComplete))
    , m_mix(new AudioMixdownStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("audioMixdownPanel"));
    // Kept in a member so that exportMix() asks for a path through one replaceable function. An
    // empty string means the user cancelled.
    m_choose = [this](const QString& suggested) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        // Read when the dialog opens and not when the panel is built, so the filter follows the
        // format picked last.
        const QString extension = AudioStreamEncoder::extension(m_mix->format());
        return QFileDialog::getSaveFileName(
            this, QStringLiteral("Export Audio Mixdown"), QDir(folder).filePath(ProposedFileName::of(suggested)),
            QStringLiteral("%1 (*.%2)").arg(AudioMixdownStore::formatName(m_mix->format()), extension));
    };
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 460));
    buildHeader(column);

    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(8);
    body->addWidget(section(QStringLiteral("Stem Buses"), content));
    // Makes a row for each StemType and files it in m_rows, which sync() relies on to find the
    // widgets of a stem.
    for (const StemType stem : allCases<StemType>())
        body->addWidget(stemRow(stem));
    body->addSpacing(4);
    body->addWidget(Kit::divider(content));
    body->addSpacing(4);
    buildFormatSection(content, body);
    body->addSpacing(4);
    body->addWidget(Kit::divider(content));
    body->addSpacing(4);
    buildExportOptions(content, body);
    body->addStretch(1);
    column->addWidget(PanelKit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));
    buildFooter(column);
    // Needs the pointers set by buildFormatSection() and buildExportOptions(), so it comes after
    // both. Connecting this late also keeps values the widgets take on while being built from
    // reaching the store.
    connectControls();
    m_sync->observe(m_mix, &AudioMixdownStore::changed);
    sync();
}

void ORYNAudioMixdownPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("slider.horizontal.3"), ZODColor::accent(),
                                  QStringLiteral("Mixdown / Stems Export"), &row));
    m_suggesting = Kit::label(QStringLiteral("Measuring stems…"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                              false, this);
    row->addWidget(m_suggesting);
    QPushButton* reset = Kit::plainButton(QStringLiteral("Reset"), 10, ZODColor::textSecondary(), this);
    reset->setObjectName(QStringLiteral("resetButton"));
    reset->setToolTip(QStringLiteral("Return every stem level to 0 dB"));
    connect(reset, &QPushButton::clicked, m_mix, &AudioMixdownStore::resetAllLevels);
    row->addWidget(reset);
    column->addWidget(Kit::divider(this));
}

void ORYNAudioMixdownPanel::buildFormatSection(QWidget* content, QVBoxLayout* body)
{
    body->addWidget(section(QStringLiteral("Format"), content));
    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    // Puts a caption over a picker and gives each column the same stretch, so the three pickers
    // share the width evenly.
    const auto pickerColumn = [&](const QString& caption, QComboBox* box) {
        auto* c = new QVBoxLayout;
        c->setSpacing(4);
        c->addWidget(Kit::label(caption, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, content));
        c->addWidget(box);
        pickers->addLayout(c, 1);
    };
    // The entries follow the order of formats(), because connectControls() and sync() translate
    // between index and format through that same list. Channels and sample rates work the same
    // way.
    QStringList names;
    for (const auto f : AudioMixdownStore::formats())
        names << AudioMixdownStore::formatName(f);
    m_format = Kit::picker(names, 10, content);
    m_format->setObjectName(QStringLiteral("formatPicker"));
    pickerColumn(QStringLiteral("Format"), m_format);
    // The list is used again for the next picker; entries left in it would shift that picker's
    // indexes away from layouts().
    names.clear();
    for (const auto l : AudioMixdownStore::layouts())
        names << AudioMixdownStore::layoutName(l);
    m_channels = Kit::picker(names, 10, content);
    m_channels->setObjectName(QStringLiteral("channelsPicker"));
    pickerColumn(QStringLiteral("Channels"), m_channels);
    names.clear();
    for (const int r : AudioMixdownStore::sampleRates())
        names << QStringLiteral("%1 Hz").arg(r);
    m_rate = Kit::picker(names, 10, content);
    m_rate->setObjectName(QStringLiteral("ratePicker"));
    pickerColumn(QStringLiteral("Sample Rate"), m_rate);
    body->addLayout(pickers);
}

void ORYNAudioMixdownPanel::buildExportOptions(QWidget* content, QVBoxLayout* body)
{
    body->addWidget(section(QStringLiteral("Export Options"), content));
    m_fullMix = checkbox(QStringLiteral("Export Full Mix"), content);
    m_stems = checkbox(QStringLiteral("Export Individual Stems"), content);
    m_normalize = checkbox(QStringLiteral("Normalize Output"), content);
    m_fullMix->setObjectName(QStringLiteral("fullMixCheck"));
    m_stems->setObjectName(QStringLiteral("stemsCheck"));
    m_normalize->setObjectName(QStringLiteral("normalizeCheck"));
    body->addWidget(m_fullMix);
    body->addWidget(m_stems);
    body->addWidget(m_normalize);
    // Caption, slider and value share one widget, so sync() can hide them together when
    // normalizing is off.
    m_targetRow = new QWidget(content);
    auto* target = new QHBoxLayout(m_targetRow);
    target->setContentsMargins(0, 0, 0, 0);
    target->setSpacing(8);
    target->addWidget(Kit::label(QStringLiteral("Target"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false,
                                 m_targetRow));
    m_target = new QSlider(Qt::Horizontal, m_targetRow);
    m_target->setObjectName(QStringLiteral("targetSlider"));
    // Whole LUFS. A new slider stands at 0, so setting this range moves it to -9 and emits
    // valueChanged. The signal is not connected yet, so the store's target is not overwritten.
    m_target->setRange(-23, -9);
    m_target->setStyleSheet(sliderStyle(ZODColor::accent()));
    target->addWidget(m_target, 1);
    m_targetValue = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::accent(), true, m_targetRow);
    // A fixed width keeps the slider from changing length between "-9 LUFS" and "-23 LUFS".
    m_targetValue->setFixedWidth(56);
    m_targetValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    target->addWidget(m_targetValue);
    body->addWidget(m_targetRow);
}

// Builds the progress, error and saved rows together; sync() decides by the state of the export
// which of them show.
void ORYNAudioMixdownPanel::buildFooter(QVBoxLayout* column)
{
    auto* bar = new QWidget(this);
    PanelKit::fill(bar, ZODColor::bgPanel());
    auto* barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(12, 12, 12, 12);
    barColumn->setSpacing(8);
    barColumn->addWidget(buildProgressRow(bar));
    barColumn->addWidget(buildErrorRow(bar));
    barColumn->addWidget(buildSavedRow(bar));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::textSecondary(), bar);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, m_mix, &AudioMixdownStore::cancelExport);
    buttons->addWidget(m_cancel);
    // Has no text yet, as sync() fills in the store's exportTitle().
    m_export = Kit::prominentButton(QString(), bar);
    m_export->setObjectName(QStringLiteral("exportButton"));
    connect(m_export, &QPushButton::clicked, this, &ORYNAudioMixdownPanel::exportMix);
    buttons->addWidget(m_export);
    barColumn->addLayout(buttons);
    column->addWidget(bar);
}

QWidget* ORYNAudioMixdownPanel::buildProgressRow(QWidget* bar)
{
    m_progressRow = new QWidget(bar);
    auto* progress = new QVBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(4);
    // The panel's width of 400 less the footer's margins of 12 on each side.
    m_progress = Kit::progressLine(376, m_progressRow);
    m_progress->setObjectName(QStringLiteral("bounceProgress"));
    progress->addWidget(m_progress);
    m_progressText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progressRow);
    progress->addWidget(m_progressText);
    return m_progressRow;
}

QWidget* ORYNAudioMixdownPanel::buildErrorRow(QWidget* bar)
{
    m_errorRow = new QWidget(bar);
    m_errorRow->setObjectName(QStringLiteral("errorRow"));
    // Asks Qt to draw the styled background on this bare QWidget, which has no paint code of its
    // own.
    m_errorRow->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnLook(
        m_errorRow,
        {.normal = {.fill = PanelKit::SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::orange(), 0.1)),
                    .radius = 6}});
    auto* errorLine = new QHBoxLayout(m_errorRow);
    errorLine->setContentsMargins(8, 8, 8, 8);
    errorLine->setSpacing(6);
    // Aligned to the top so that the sign stays beside the first line when a long message wraps.
    errorLine->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 10, ZODColor::orange(), m_errorRow), 0,
        Qt::AlignTop);
    m_error = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_errorRow);
    m_error->setObjectName(QStringLiteral("errorText"));
    m_error->setWordWrap(true);
    errorLine->addWidget(m_error, 1);
    return m_errorRow;
}

QWidget* ORYNAudioMixdownPanel::buildSavedRow(QWidget* bar)
{
    m_savedRow = new QWidget(bar);
    auto* savedLine = new QHBoxLayout(m_savedRow);
    savedLine->setContentsMargins(0, 0, 0, 0);
    savedLine->setSpacing(8);
    savedLine->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 12, ZODColor::green(), m_savedRow));
    m_saved = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_savedRow);
    m_saved->setObjectName(QStringLiteral("savedText"));
    savedLine->addWidget(m_saved, 1);
    return m_savedRow;
}

// Carries the user's changes to the store. The pickers' activated signal comes from the user
// alone, but toggled and valueChanged also fire when code sets a value, which is why sync() has to
// block them.
void ORYNAudioMixdownPanel::connectControls()
{
    connect(m_format, &QComboBox::activated, this,
            [this](int i) { m_mix->setFormat(AudioMixdownStore::formats().value(i)); });
    connect(m_channels, &QComboBox::activated, this,
            [this](int i) { m_mix->setLayout(AudioMixdownStore::layouts().value(i)); });
    connect(m_rate, &QComboBox::activated, this,
            [this](int i) { m_mix->setSampleRate(AudioMixdownStore::sampleRates().value(i)); });
    connect(m_fullMix, &QCheckBox::toggled, m_mix, &AudioMixdownStore::setExportFullMix);
    connect(m_stems, &QCheckBox::toggled, m_mix, &AudioMixdownStore::setExportStems);
    connect(m_normalize, &QCheckBox::toggled, m_mix, &AudioMixdownStore::setNormalizeOutput);
    connect(m_target, &QSlider::valueChanged, this, [this](int v) { m_mix->setTargetLUFS(v); });
    connect(m_mix, &AudioMixdownStore::exported, this, [this](const QString& path) {
        if (m_onExportComplete)
            m_onExportComplete(path);
    });
}

ORYNAudioMixdownPanel::~ORYNAudioMixdownPanel() = default;

// Builds one stem's row and connects its controls. The handlers capture the stem by value and not
// the local `r`, which is gone when they run.
QWidget* ORYNAudioMixdownPanel::stemRow(StemType stem)
{
    StemRow r;
    r.row = new QWidget;
    r.row->setObjectName(QStringLiteral("stem_") + rawValue(stem).remove(QLatin1Char(' ')));
    r.row->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnLook(r.row, {.normal = {.fill = PanelKit::SheetColour::hex(ZODColor::bgPanel()), .radius = 4}});
    auto* line = new QHBoxLayout(r.row);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(8);
    r.enable = new QPushButton(r.row);
    r.enable->setFlat(true);
    r.enable->setFixedSize(16, 16);
    r.enable->setCursor(Qt::PointingHandCursor);
    Kit::styleFlatButton(r.enable, 0);
    // The button keeps no checked state of its own. The click changes the store, and sync() then
    // draws the mark to match.
    connect(r.enable, &QPushButton::clicked, this, [this, stem] { m_mix->toggleEnabled(stem); });
    line->addWidget(r.enable);
    r.icon = new QLabel(r.row);
    r.icon->setFixedWidth(14);
    line->addWidget(r.icon);
    r.name = Kit::label(rawValue(stem), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, r.row);
    r.name->setFixedWidth(68);
    line->addWidget(r.name);
    r.level = new QSlider(Qt::Horizontal, r.row);
    // The slider takes whole numbers, so it counts tenths of a decibel: -300 to 60 is -30 to +6
    // dB, and position 15 is sent to the store as 1.5.
    r.level->setRange(-300, 60);
    r.level->setStyleSheet(sliderStyle(stemColor(stem)));
    connect(r.level, &QSlider::valueChanged, this, [this, stem](int v) { m_mix->setLevel(stem, v / 10.0); });
    line->addWidget(r.level, 1);
    r.value = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, r.row);
    r.value->setFixedWidth(26);
    r.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(r.value);
    // Goes through the addresses of the two fields, so each new button lands in `r` itself; the
    // address also picks the letter.
    for (QPushButton** b : {&r.mute, &r.solo}) {
        *b = new QPushButton(b == &r.mute ? QStringLiteral("M") : QStringLiteral("S"), r.row);
        (*b)->setFont(ORYNType::systemFont(8, ORYNFontWeight::bold));
        (*b)->setFixedSize(16, 16);
        (*b)->setCursor(Qt::PointingHandCursor);
        line->addWidget(*b);
    }
    r.mute->setToolTip(QStringLiteral("Leave this stem out"));
    r.solo->setToolTip(QStringLiteral("Export only the soloed stems"));
    connect(r.mute, &QPushButton::clicked, this, [this, stem] { m_mix->toggleMute(stem); });
    connect(r.solo, &QPushButton::clicked, this, [this, stem] { m_mix->toggleSolo(stem); });
    // Stores a copy, so the pointers must all be set by now; one assigned to `r` later would be
    // missing from the copy sync() reads.
    m_rows.insert(stem, r);
    return r.row;
}

// Runs at each showing and not just the first, so the suggestion starts from the project and mixer
// as they are then. The snapshot is optional and is handed on even when empty.
void ORYNAudioMixdownPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_mix->suggestLevels(AudioMixdownStore::snapshot(m_store, m_mixer ? m_mixer() : AudioPostModel::defaults()));
}

void ORYNAudioMixdownPanel::exportMix()
{
    // The button's enabled state is as old as the last sync(), so the store is asked again here.
    if (!m_mix->canExport())
        return;
    // Taken before the file dialog, so the export holds the state at the press of the button,
    // whatever changes while the dialog is open.
    const std::optional<AudioMixdownRequest> base =
        AudioMixdownStore::snapshot(m_store, m_mixer ? m_mixer() : AudioPostModel::defaults());
    // With nothing to export, no dialog opens. The store still gets the call, with no request and
    // an empty path, so the answer to this case is left to it.
    if (!base) {
        m_mix->startExport(std::nullopt, {});
        return;
    }
    const std::optional<Project>& project = m_store.project();
    // A project that is absent gives an empty name to build the suggestion from. No chooser and a
    // cancelled dialog both give an empty path, which ends the export before it starts.
    const QString path = m_choose ? m_choose(m_mix->suggestedFileName(project ? project->name : QString())) : QString();
    if (path.isEmpty())
        return;
    // This first call does not carry the permission to replace. Names in wouldReplace mean the
    // user must be asked before stem files are overwritten.
    const AudioMixdownStore::ExportStart answer = m_mix->startExport(base, path);
    if (!answer.wouldReplace.isEmpty())
        askToReplaceStems(*base, path, answer.wouldReplace);
}

// Asks without blocking: open() returns at once, and the export goes on from the Replace button's
// handler. Cancel has no handler, so choosing it leaves the files as they are.
void ORYNAudioMixdownPanel::askToReplaceStems(const AudioMixdownRequest& base, const QString& path,
                                              const QStringList& names)
{
    // A question still open belongs to an earlier path, so it is closed before the new one takes
    // its place.
    if (m_replaceQuestion)
        m_replaceQuestion->close();
    // File names are shown as data: a line break or a bidi control in one would
    // speak for the question.
    QStringList shown;
    for (const QString& name : names)
        shown << ShownText::escaped(name);
    const QString file = ShownText::escaped(QFileInfo(path).fileName());
    // Both names go into one arg() call, which fills the places in a single pass. With chained
    // calls, a file name containing "%2" would have the second name put into it.
    const QString text = names.size() == 1
        ? QStringLiteral("“%1” already exists beside “%2”. Replace it with the new stem?").arg(shown.first(), file)
        : QStringLiteral("These files already exist beside “%1”: %2. Replace them with the new stems?")
              .arg(file, ShownText::escaped(shown.join(QStringLiteral(", ")), ShownText::kMessageBound));
    m_replaceQuestion = new QMessageBox(
        QMessageBox::Warning, names.size() == 1 ? QStringLiteral("Replace Stem?") : QStringLiteral("Replace Stems?"),
        text, QMessageBox::NoButton, this);
    m_replaceQuestion->setObjectName(QStringLiteral("replaceStemsQuestion"));
    // By default a message box may take text that looks like markup for rich text, and file names
    // are part of this text.
    m_replaceQuestion->setTextFormat(Qt::PlainText);
    QPushButton* replace = m_replaceQuestion->addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
    replace->setObjectName(QStringLiteral("replaceStems"));
    QPushButton* keep = m_replaceQuestion->addButton(QMessageBox::Cancel);
    keep->setObjectName(QStringLiteral("keepStems"));
    // Pressing Enter straight away keeps the existing files.
    m_replaceQuestion->setDefaultButton(keep);
    m_replaceQuestion->setAttribute(Qt::WA_DeleteOnClose);
    // The request and path are captured by value because this method has returned by the time the
    // button is clicked. The last argument, true, is what sets this call apart from the first one.
    connect(replace, &QPushButton::clicked, this, [this, base, path] { m_mix->startExport(base, path, true); });
    m_replaceQuestion->open();
}

// Brings the widgets up to date at once, without waiting for the coalescer. A coalesced run that
// still follows writes the store's state again.
void ORYNAudioMixdownPanel::syncNow()
{
    sync();
}

// Copies the store's state into the widgets and changes nothing in the store, so it can run any
// number of times.
void ORYNAudioMixdownPanel::sync()
{
    for (const AudioMixdownStem& s : m_mix->stems()) {
        // Stems listed by the store need a row from the constructor: operator[] would add an empty
        // entry for an unknown type, and its widgets are used unchecked below.
        const StemRow& r = m_rows[s.stemType];
        const bool silenced = m_mix->isSilenced(s.stemType);
        const QColor color = stemColor(s.stemType);
        r.enable->setIcon(
            QIcon(OrynSymbols::pixmap(s.isEnabled ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                                      12, s.isEnabled ? color : ZODColor::textSecondary(), 2.0)));
        r.enable->setIconSize(QSize(13, 13));
        r.enable->setToolTip(s.isEnabled ? QStringLiteral("Write this stem's file")
                                         : QStringLiteral("No file for this stem"));
        // Silenced and disabled are shown apart. A silenced stem gets a pale icon and name, while
        // a disabled one has its whole row faded at the end of this loop; a stem can be both.
        const QColor dim = silenced ? ZODColor::withOpacity(ZODColor::textSecondary(), 0.4) : color;
        r.icon->setPixmap(OrynSymbols::pixmap(stemSymbol(s.stemType), 10, dim, devicePixelRatioF()));
        PanelKit::styleBox(
            r.name,
            {.text = PanelKit::SheetColour::hexArgb(silenced ? ZODColor::withOpacity(ZODColor::textSecondary(), 0.4)
                                                             : ZODColor::textPrimary()),
             .fill = PanelKit::SheetColour::transparent()});
        {
            // Without the blocker, a level finer than a tenth would be changed by being shown:
            // 1.26 dB puts the slider at 13, which would go back to the store as 1.3.
            const QSignalBlocker blocker(r.level);
            r.level->setValue(int(std::lround(s.levelDB * 10)));
        }
        // Shown without decimals though the slider moves in tenths, so neighbouring positions can
        // share a label.
        r.value->setText(PanelKit::signedFixed(s.levelDB, 0));
        PanelKit::styleLetterButton(r.mute, s.isMuted ? ZODColor::orange() : ZODColor::textSecondary(),
                                    s.isMuted ? ZODColor::withOpacity(ZODColor::orange(), 0.2) : ZODColor::bgLift(), 4);
        PanelKit::styleLetterButton(r.solo, s.isSoloed ? ZODColor::yellow() : ZODColor::textSecondary(),
                                    s.isSoloed ? ZODColor::withOpacity(ZODColor::yellow(), 0.2) : ZODColor::bgLift(),
                                    4);
        PanelKit::setDrawnOpacity(r.row, s.isEnabled ? 1.0 : 0.4);
    }
    // These blockers last to the end of the method and so cover the setters below. Otherwise
    // setChecked and setValue would call the store's setters from within its own update.
    const QSignalBlocker b1(m_format), b2(m_channels), b3(m_rate), b4(m_fullMix), b5(m_stems), b6(m_normalize),
        b7(m_target);
    // A value missing from the list gives index -1, which leaves the picker with no selection.
    m_format->setCurrentIndex(int(AudioMixdownStore::formats().indexOf(m_mix->format())));
    m_channels->setCurrentIndex(int(AudioMixdownStore::layouts().indexOf(m_mix->layout())));
    m_rate->setCurrentIndex(int(AudioMixdownStore::sampleRates().indexOf(m_mix->sampleRate())));
    m_fullMix->setChecked(m_mix->exportFullMix());
    m_stems->setChecked(m_mix->exportStems());
    m_normalize->setChecked(m_mix->normalizeOutput());
    m_targetRow->setVisible(m_mix->normalizeOutput());
    m_target->setValue(int(m_mix->targetLUFS()));
    m_targetValue->setText(QString::number(m_mix->targetLUFS(), 'f', 0) + QStringLiteral(" LUFS"));
    m_suggesting->setVisible(m_mix->isSuggesting());

    const bool exporting = m_mix->isExporting();
    m_progressRow->setVisible(exporting);
    // The progress is a fraction, which the line takes in thousandths and the text in percent:
    // 0.4567 becomes 457 and 46%.
    m_progress->setValue(int(std::lround(m_mix->exportProgress() * 1000)));
    m_progressText->setText(QStringLiteral("Bouncing audio… %1%").arg(std::lround(m_mix->exportProgress() * 100)));
    // The result of an earlier export stays hidden while a new one runs, even if the store still
    // holds it.
    m_errorRow->setVisible(!exporting && m_mix->exportError().has_value());
    m_error->setText(m_mix->exportError().value_or(QString()));
    m_savedRow->setVisible(!exporting && m_mix->lastExportPath().has_value());
    const QString saved = m_mix->lastExportPath().value_or(QString());
    // Cut in the middle, so the start of the sentence and the file name at the end of the path
    // stay readable; the tooltip has the whole path.
    m_saved->setText(
        QFontMetrics(m_saved->font())
            .elidedText(QStringLiteral("Saved to ") + QDir::toNativeSeparators(saved), Qt::ElideMiddle, 340));
    m_saved->setToolTip(saved);
    m_cancel->setVisible(exporting);
    m_export->setText(m_mix->exportTitle());
    m_export->setEnabled(m_mix->canExport());
}

} // namespace oryn
