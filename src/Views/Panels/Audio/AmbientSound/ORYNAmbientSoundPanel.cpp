/*
 * Builds the panel's widgets once and from then on keeps them in step with the store. The bound
 * controls write straight to the store; its changed signal reaches the coalescer, which runs
 * sync(), and that reads the store back into the widgets. The layer rows are the exception: they
 * are deleted and made anew whenever the list of ids or the selection differs from what is shown.
 * Inserting and recording leave the panel through the two callbacks, so the code here never
 * touches the timeline.
 */
#include "Views/Panels/Audio/AmbientSound/ORYNAmbientSoundPanel.h"

#include "Core/Store/Audio/AmbientSoundStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/AmbientSound/AmbientLayerRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

// The order of the body matters. sync() uses the widgets and the picker host without null checks,
// so the build methods and the SheetHost must come before the first sync() at the end. The
// coalescer exists from the initializer list on, but it observes the store only once everything it
// refreshes is there.
ORYNAmbientSoundPanel::ORYNAmbientSoundPanel(AmbientSoundStore* store, InsertAmbient onInsertAmbient,
                                             RecordRoomTone onRecordRoomTone, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onInsert(std::move(onInsertAmbient))
    , m_onRecord(std::move(onRecordRoomTone))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // As a child object the store is deleted together with the panel, so code that keeps a pointer
    // to it for longer has to notice that it is gone.
    m_store->setParent(this);
    setObjectName(QStringLiteral("ambientSoundPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 500));
    buildHeader(column);
    buildMaster(column);
    buildLayerList(column);
    buildRoomTone(column);
    buildActions(column);

    // The host reads the flag and writes it through setPresetPickerShown(), so a close that starts
    // in the sheet takes the same path as Cancel or a chosen tile.
    m_picker = new SheetHost(
        this,
        Binding<bool>{[this] { return m_showPicker; }, [this](const bool& shown) { setPresetPickerShown(shown); }},
        [this](QWidget* layer) { return makePresetPicker(layer); });
    m_sync->observe(m_store, &AmbientSoundStore::changed);
    sync();
}

// The add button only opens the picker. The layer itself is added when a preset tile is clicked
// there.
void ORYNAmbientSoundPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("waveform.circle.fill"), 11, ZODColor::accent(), header));
    row->addWidget(Kit::label(QStringLiteral("Ambient Sound"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    row->addStretch(1);
    QPushButton* add = Kit::plainButton(QStringLiteral("+ Add Layer"), 10, ZODColor::accent(), header);
    add->setObjectName(QStringLiteral("addLayer"));
    connect(add, &QPushButton::clicked, this, [this] { setPresetPickerShown(true); });
    row->addWidget(add);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

/// The master volume, the preview button and its progress.
void ORYNAmbientSoundPanel::buildMaster(QVBoxLayout* column)
{
    // Kit::bar() hands its layout back through this pointer, so nothing can be added to the row
    // before that call.
    QHBoxLayout* masterRow = nullptr;
    QWidget* master = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &masterRow);
    masterRow->addWidget(new SymbolView(QStringLiteral("speaker.wave.3"), 10, ZODColor::textSecondary(), master));
    QLabel* masterLabel =
        Kit::label(QStringLiteral("Master"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, master);
    masterLabel->setFixedWidth(44);
    masterRow->addWidget(masterLabel);
    // The slider works on the store's 0 to 1 scale; the label beside it gets its percentage in
    // sync().
    m_master = new BoundSlider(
        {[this] { return m_store->masterVolume(); }, [this](const double& v) { m_store->setMasterVolume(v); }}, 0.0,
        1.0, master);
    m_master->setObjectName(QStringLiteral("masterVolume"));
    m_master->setStyleSheet(Kit::accentSliderStyleSheet());
    masterRow->addWidget(m_master, 1);
    m_masterValue = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, master);
    m_masterValue->setObjectName(QStringLiteral("masterValue"));
    m_masterValue->setFixedWidth(32);
    masterRow->addWidget(m_masterValue);
    // The button is made without an icon or tooltip, because both depend on whether the preview is
    // playing and are set in sync().
    m_preview = new QPushButton(master);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFlat(true);
    m_preview->setIconSize(QSize(18, 18));
    m_preview->setCursor(Qt::PointingHandCursor);
    Kit::styleFlatButton(m_preview, 1);
    connect(m_preview, &QPushButton::clicked, this, [this] { m_store->togglePlay(); });
    masterRow->addWidget(m_preview);
    column->addWidget(master);
    // The panel is 420 wide, so 396 leaves the same 12 on either side as the bars have: 420 − 2 ×
    // 12.
    m_progress = Kit::progressLine(396, this);
    m_progress->setObjectName(QStringLiteral("previewProgress"));
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    column->addWidget(Kit::divider(this));
}

// The list starts out holding the empty notice and a stretch. rebuildRows() inserts the layer rows
// from index 0, which puts them above both, and the stretch keeps a short list at the top of the
// scroll area.
void ORYNAmbientSoundPanel::buildLayerList(QVBoxLayout* column)
{
    auto* listContent = new QWidget(this);
    m_rows = Kit::column(listContent, QMargins(8, 8, 8, 8), 4);
    m_empty = Kit::emptyState(QStringLiteral("waveform.circle"),
                              QStringLiteral("Add an ambient preset layer to start mixing."), listContent);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_rows->addWidget(m_empty);
    m_rows->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(listContent, this);
    scroll->setFixedHeight(180);
    column->addWidget(scroll);
    column->addStretch(1);
    column->addWidget(Kit::divider(this));
}

// The switch decides whether the sample row and the gap toggle are visible. Both are always built,
// and sync() shows or hides them.
void ORYNAmbientSoundPanel::buildRoomTone(QVBoxLayout* column)
{
    auto* roomTone = new QWidget(this);
    Kit::fill(roomTone, ZODColor::bgPanel());
    QVBoxLayout* roomColumn = Kit::column(roomTone, QMargins(12, 12, 12, 12), 8);
    QHBoxLayout* switchRow = Kit::row(nullptr, {}, 8);
    m_roomTone = new PanelSwitch(
        {[this] { return m_store->roomToneEnabled(); }, [this](const bool& on) { m_store->setRoomToneEnabled(on); }},
        roomTone);
    m_roomTone->setObjectName(QStringLiteral("roomToneFill"));
    m_roomTone->setAccessibleName(QStringLiteral("Room Tone Fill"));
    switchRow->addWidget(m_roomTone);
    switchRow->addWidget(Kit::label(QStringLiteral("Room Tone Fill"), 10, ORYNFontWeight::regular,
                                    ZODColor::textPrimary(), false, roomTone));
    switchRow->addWidget(Kit::label(QStringLiteral("Auto-fill timeline gaps with room tone"), 10,
                                    ORYNFontWeight::regular, ZODColor::textSecondary(), false, roomTone));
    switchRow->addStretch(1);
    roomColumn->addLayout(switchRow);
    roomColumn->addWidget(buildRoomToneSample(roomTone));
    m_atGaps = new BoundToggle(
        {[this] { return m_store->insertAtGaps(); }, [this](const bool& on) { m_store->setInsertAtGaps(on); }},
        QStringLiteral("Insert at all timeline gaps"), roomTone);
    m_atGaps->setObjectName(QStringLiteral("insertAtGaps"));
    roomColumn->addWidget(m_atGaps);
    column->addWidget(roomTone);
    column->addWidget(Kit::divider(this));
}

/// The sample length and the "Record…" button for a room tone of the user's own.
QWidget* ORYNAmbientSoundPanel::buildRoomToneSample(QWidget* roomTone)
{
    // The label, stepper and button share one container so that sync() can hide them with a single
    // call.
    m_sampleRow = new QWidget(roomTone);
    QHBoxLayout* sampleLine = Kit::row(m_sampleRow, {}, 8);
    QLabel* sample = Kit::label(QStringLiteral("Sample"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false,
                                m_sampleRow);
    sample->setFixedWidth(50);
    sampleLine->addWidget(sample);
    m_sampleSeconds = new BoundStepper({[this] { return m_store->roomToneDurationSeconds(); },
                                        [this](const double& v) { m_store->setRoomToneDurationSeconds(v); }},
                                       1.0, 30.0, 1.0, 0, m_sampleRow);
    m_sampleSeconds->setObjectName(QStringLiteral("roomToneSeconds"));
    m_sampleSeconds->setSuffix(QStringLiteral("s"));
    Kit::decorate(m_sampleSeconds);
    sampleLine->addWidget(m_sampleSeconds);
    sampleLine->addStretch(1);
    m_record = Kit::plainButton(QStringLiteral("Record…"), 10, ZODColor::red(), m_sampleRow);
    m_record->setObjectName(QStringLiteral("recordRoomTone"));
    // The length is read from the store at the moment of the click. The same handler serves
    // "Record…" and "Stop", so the callback is called for both and whoever supplies it has to deal
    // with a take that is already running.
    connect(m_record, &QPushButton::clicked, this, [this] {
        if (m_onRecord)
            m_onRecord(m_store->roomToneDurationSeconds());
    });
    sampleLine->addWidget(m_record);
    return m_sampleRow;
}

void ORYNAmbientSoundPanel::buildActions(QVBoxLayout* column)
{
    QHBoxLayout* actions = nullptr;
    QWidget* actionBar = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &actions);
    m_status = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, actionBar);
    m_status->setObjectName(QStringLiteral("status"));
    // A QLabel otherwise detects rich text by itself, and a status that happens to look like
    // markup would be rendered instead of shown as written.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    actions->addWidget(m_status, 1);
    m_insert = Kit::prominentButton(QStringLiteral("Insert to Timeline"), actionBar);
    m_insert->setObjectName(QStringLiteral("insert"));
    m_insert->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The test looks at all layers while the callback receives only the enabled ones. With two
    // layers that are both switched off it is still called, with an empty list, so the receiver
    // must cope with that.
    connect(m_insert, &QPushButton::clicked, this, [this] {
        if (m_onInsert && !m_store->layers().isEmpty())
            m_onInsert(m_store->enabledLayers(), m_store->masterVolume());
    });
    actions->addWidget(m_insert);
    column->addWidget(actionBar);
}

ORYNAmbientSoundPanel::~ORYNAmbientSoundPanel() = default;

QWidget* ORYNAmbientSoundPanel::presetPicker() const
{
    return m_picker->sheet();
}

// The flag has to change before the host syncs, because the host's binding reads it. The early
// return ends the round trip if the host writes the same value back.
void ORYNAmbientSoundPanel::setPresetPickerShown(bool shown)
{
    if (m_showPicker == shown)
        return;
    m_showPicker = shown;
    m_picker->sync();
}

// Flushing deals with an update that is still pending; the direct sync() then refreshes the
// widgets even if none was.
void ORYNAmbientSoundPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Runs for store changes and may run at any time after construction. It depends on nothing but the
// current store state and the picker flag, so repeating it is harmless.
void ORYNAmbientSoundPanel::sync()
{
    m_master->sync();
    // Rounds to a whole percentage: 0.756 becomes 75.6 and reads 76%.
    m_masterValue->setText(QString::asprintf("%.0f%%", m_store->masterVolume() * 100.0));
    const bool playing = m_store->isPlaying();
    m_preview->setIcon(QIcon(OrynSymbols::pixmap(
        playing ? QStringLiteral("pause.circle") : QStringLiteral("play.circle"), 16, ZODColor::accent(), 2.0)));
    m_preview->setToolTip(playing ? QStringLiteral("Stop Preview") : QStringLiteral("Preview"));
    // While playing, the button stays enabled even if the last layer has just been switched off;
    // otherwise the preview could not be stopped from here.
    m_preview->setEnabled(playing || !m_store->enabledLayers().isEmpty());
    m_progress->setVisible(playing);
    // The line counts in thousandths, and the cast drops the rest: 0.2567 gives 256.
    m_progress->setValue(int(m_store->previewProgress() * 1000));
    // This must come before the loop, since it may delete the rows in m_rowViews and put new ones
    // in their place. The loop then brings old and new rows alike up to date.
    rebuildRows();
    for (AmbientLayerRow* rowView : m_rowViews)
        rowView->sync();
    m_roomTone->sync();
    m_sampleRow->setVisible(m_store->roomToneEnabled());
    m_atGaps->setVisible(m_store->roomToneEnabled());
    m_sampleSeconds->sync();
    // The length is locked for as long as a take is being recorded.
    m_sampleSeconds->setEnabled(!m_store->isRecordingRoomTone());
    const bool recording = m_store->isRecordingRoomTone();
    m_record->setText(recording ? QStringLiteral("Stop") : QStringLiteral("Record…"));
    // Recording is tested first, so a running take can be stopped whatever canRecordRoomTone()
    // says meanwhile. Without a callback the button stays disabled.
    m_record->setEnabled(m_onRecord && (recording || m_store->canRecordRoomTone()));
    m_record->setToolTip(recording ? QStringLiteral("Stop and drop the room tone being recorded")
                                   : m_store->roomToneUnavailableReason());
    m_atGaps->sync();
    // Disabled while a mix is being made, so that a second click cannot ask for another one.
    m_insert->setEnabled(!m_store->layers().isEmpty() && !m_store->isMakingMix());
    m_status->setText(m_store->status());
    m_picker->sync();
}

// Compares a key made of the selected id and the ids in order. Layers a and b with b selected give
// "b|a|b"; with no selection the key is "|a|b". Level and pan are not part of it, so moving a
// slider leaves its row alive. With no layers and no selection the key is empty, like the initial
// m_shownRows, so the first call returns at once and the empty notice stays as it was built.
void ORYNAmbientSoundPanel::rebuildRows()
{
    QString shown = m_store->selectedLayerID().value_or(QString());
    for (const AmbientLayer& layer : m_store->layers())
        shown += u'|' + layer.id;
    if (shown == m_shownRows)
        return;
    m_shownRows = shown;
    // Deleting a widget also takes it out of its layout, so the new rows can be counted from 0
    // again.
    for (AmbientLayerRow* rowView : m_rowViews)
        delete rowView;
    m_rowViews.clear();
    QWidget* owner = m_rows->parentWidget();
    m_empty->setVisible(m_store->layers().isEmpty());
    int at = 0;
    for (const AmbientLayer& layer : m_store->layers()) {
        // A row learns whether it is selected only here, which is why the selection belongs in the
        // key. An empty selection equals no id.
        auto* rowView = new AmbientLayerRow(*m_store, layer.id, m_store->selectedLayerID() == layer.id, owner);
        m_rows->insertWidget(at++, rowView);
        m_rowViews.append(rowView);
    }
}

// Makes the sheet's content under the parent the host passes in. The clicks are connected with the
// panel as context, as they change the panel's flag and its store.
QWidget* ORYNAmbientSoundPanel::makePresetPicker(QWidget* parent)
{
    auto* sheet = new QWidget(parent);
    sheet->setObjectName(QStringLiteral("presetPicker"));
    sheet->setFixedSize(300, 320);
    Kit::fill(sheet, ZODColor::bgDeep());
    QVBoxLayout* column = Kit::column(sheet, {}, 0);
    auto* titleBox = new QWidget(sheet);
    QVBoxLayout* titleColumn = Kit::column(titleBox, QMargins(16, 16, 16, 16), 0);
    titleColumn->addWidget(Kit::label(QStringLiteral("Add Ambient Layer"), 13, ORYNFontWeight::semibold,
                                      ZODColor::textPrimary(), false, titleBox));
    column->addWidget(titleBox);
    column->addWidget(Kit::divider(sheet));
    auto* gridBox = new QWidget(sheet);
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(8);
    int index = 0;
    for (const AmbientPreset preset : AmbientSoundStore::pickable()) {
        auto* tile = new QPushButton(gridBox);
        tile->setObjectName(QStringLiteral("preset") + QString::number(index));
        // The tile has no text of its own, only child widgets, so assistive tools need the name
        // set here.
        tile->setAccessibleName(rawValue(preset));
        tile->setCursor(Qt::PointingHandCursor);
        tile->setStyleSheet(Kit::buttonStyle(ZODColor::bgPanel(), ZODColor::textPrimary(), 8, 0, 0));
        tile->setMinimumHeight(52);
        QVBoxLayout* face = Kit::column(tile, QMargins(8, 8, 8, 8), 4);
        auto* symbol = new SymbolView(AmbientLayerRow::symbolOf(preset), 18, ZODColor::accent(), tile);
        // The symbol and the name lie on top of the button; letting the mouse through makes the
        // whole tile react as one.
        symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->addWidget(symbol, 0, Qt::AlignHCenter);
        QLabel* name = Kit::label(rawValue(preset), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, tile);
        name->setAlignment(Qt::AlignCenter);
        name->setWordWrap(true);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->addWidget(name);
        // The preset is captured by value because the loop variable is gone by the time of the
        // click.
        connect(tile, &QPushButton::clicked, this, [this, preset] {
            m_store->addLayer(preset);
            setPresetPickerShown(false);
        });
        // Fills rows of three from the left: index 4 lands in row 1, column 1.
        grid->addWidget(tile, index / 3, index % 3);
        ++index;
    }
    // Equal stretch shares spare width evenly between the three columns.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    column->addWidget(gridBox, 1);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 11, ZODColor::textSecondary(), sheet);
    cancel->setObjectName(QStringLiteral("presetCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { setPresetPickerShown(false); });
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    return sheet;
}

} // namespace oryn
