/*
 * Builds the voiceover recorder panel around a recording engine that is handed in and that the
 * panel takes over as its child. The controls call the engine, and its changed signal goes through
 * the coalescer to sync(), which sets the whole panel from the engine's state. A take moves from
 * Record, through an optional count-in, to Stop, then encoding, and at last to Insert or Discard;
 * sync() decides which of these controls can be seen and used at each stage. The track role is the
 * exception: it is held by the panel and reaches the outside only with Insert.
 */
#include "Views/Panels/Audio/VoiceoverRecorder/ORYNVoiceoverRecorderPanel.h"

#include "Core/Store/Audio/VoiceoverRecordingEngine.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/VoiceoverRecorder/VUMeterView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// These are the values passed on with a take. Their order must match the labels in buildRoleRow(),
// as the picker works by index: segment 1, "Dialogue", stores "dialogue".
const QStringList kRoles = {QStringLiteral("narration"), QStringLiteral("dialogue"), QStringLiteral("voiceover")};

/// Record and Stop: a pale red disc with a red dot or a red rounded square.
class TransportButton final : public QPushButton {
public:
    TransportButton(bool stop, QWidget* parent)
        : QPushButton(parent)
        , m_stop(stop)
    {
        setFixedSize(52, 52);
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }

protected:
    // Paints the whole button without calling the base class, so button text, icon and style sheet
    // don't show. The disabled look has to be made here too, by drawing at 0.4 opacity.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1.0 : 0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::red(), 0.15));
        p.drawEllipse(rect());
        p.setBrush(ZODColor::red());
        // QRectF gives the true middle. For a 52 by 52 button that is (26, 26), while the integer
        // QRect would give (25, 25) and set the mark off centre.
        const QPointF c = QRectF(rect()).center();
        // The square is 18 wide and starts 9 before the centre, so on a 52 wide button it runs
        // from 17 to 35. The record dot has a radius of 11, thus 22 across.
        if (m_stop)
            p.drawRoundedRect(QRectF(c.x() - 9, c.y() - 9, 18, 18), 4, 4);
        else
            p.drawEllipse(c, 11, 11);
    }

private:
    bool m_stop;
};

} // namespace

// The engine must not be null: it is used from the first line on, and the header builder already
// asks it for its inputs.
ORYNVoiceoverRecorderPanel::ORYNVoiceoverRecorderPanel(VoiceoverRecordingEngine* engine, Actions actions,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_actions(std::move(actions))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // Hands ownership to the panel: Qt deletes the engine along with the panel's other children,
    // so the caller must not delete it afterwards.
    m_engine->setParent(this);
    setObjectName(QStringLiteral("voiceoverRecorderPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 460));
    buildHeader(column);

    auto* body = new QWidget(this);
    QVBoxLayout* stack = Kit::column(body, QMargins(12, 12, 12, 12), 12);
    buildReadouts(body, stack);
    stack->addLayout(buildTransport(body));
    stack->addLayout(buildRoleRow(body));
    m_error = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::red(), false, body);
    m_error->setObjectName(QStringLiteral("errorMessage"));
    // Plain text keeps a message that contains markup characters, such as a file name, from being
    // read as rich text.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignHCenter);
    stack->addWidget(m_error);
    stack->addWidget(buildTakeRow(body));
    stack->addStretch(1);
    column->addWidget(body, 1);

    // Comes after the builders because sync() uses every control without a null check. The direct
    // call fills them in before the first signal.
    m_sync->observe(m_engine, &VoiceoverRecordingEngine::changed);
    sync();
}

void ORYNVoiceoverRecorderPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    m_mic = new SymbolView(QStringLiteral("mic.fill"), 11, ZODColor::textSecondary(), header);
    row->addWidget(m_mic);
    row->addWidget(
        Kit::label(QStringLiteral("Voiceover"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, header));
    row->addStretch(1);
    QStringList names;
    for (const AudioInput::Device& d : m_engine->availableInputs())
        names.append(d.name);
    m_inputs = Kit::picker(names, 10, header);
    m_inputs->setObjectName(QStringLiteral("inputPicker"));
    m_inputs->setFixedWidth(150);
    // Row i of the picker stands for entry i of availableInputs(). Qt reports -1 when no row is
    // current, as in an empty picker, and the range check drops it.
    connect(m_inputs, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < m_engine->availableInputs().size())
            m_engine->setSelectedInputDevice(m_engine->availableInputs().at(i).id);
    });
    row->addWidget(m_inputs);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

/// The level meter, the take's clock and the count-in.
void ORYNVoiceoverRecorderPanel::buildReadouts(QWidget* body, QVBoxLayout* stack)
{
    m_meter = new VUMeterView(body);
    m_meter->setObjectName(QStringLiteral("levelMeter"));
    stack->addWidget(m_meter);
    m_clock = Kit::label({}, 28, ORYNFontWeight::medium, ZODColor::textSecondary(), true, body);
    m_clock->setObjectName(QStringLiteral("clock"));
    m_clock->setFixedHeight(50);
    m_clock->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_clock);
    m_countdown = Kit::label({}, 48, ORYNFontWeight::bold, ZODColor::red(), true, body);
    m_countdown->setObjectName(QStringLiteral("countdown"));
    // The same height as the clock. sync() shows one or the other in this place, so the rows below
    // don't move when the count-in starts or ends.
    m_countdown->setFixedHeight(50);
    m_countdown->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_countdown);
}

QHBoxLayout* ORYNVoiceoverRecorderPanel::buildTransport(QWidget* body)
{
    QHBoxLayout* transport = Kit::row(nullptr, QMargins(16, 0, 16, 0), 16);
    auto* switchColumn = new QVBoxLayout;
    switchColumn->setSpacing(4);
    m_countdownSwitch = new BoundToggle({[this] { return m_engine->countdownEnabled(); },
                                         [this](const bool& on) { m_engine->setCountdownEnabled(on); }},
                                        {}, body);
    m_countdownSwitch->setObjectName(QStringLiteral("countdownSwitch"));
    switchColumn->addWidget(m_countdownSwitch, 0, Qt::AlignHCenter);
    switchColumn->addWidget(
        Kit::label(QStringLiteral("3-2-1"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, body), 0,
        Qt::AlignHCenter);
    transport->addLayout(switchColumn);
    transport->addStretch(1);
    m_record = new TransportButton(false, body);
    m_record->setObjectName(QStringLiteral("recordButton"));
    m_record->setToolTip(QStringLiteral("Record"));
    // The playhead is read at the click, before any count-in. Without a playheadFrame callback the
    // take is given frame 0.
    connect(m_record, &QPushButton::clicked, this,
            [this] { m_engine->record(m_actions.playheadFrame ? m_actions.playheadFrame() : 0); });
    transport->addWidget(m_record);
    // Record and Stop stand side by side in the row, but sync() shows only one at a time, so they
    // appear as a single button that changes.
    m_stop = new TransportButton(true, body);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_stop->setToolTip(QStringLiteral("Stop"));
    connect(m_stop, &QPushButton::clicked, this, [this] { m_engine->stopRecording(); });
    transport->addWidget(m_stop);
    transport->addStretch(1);
    auto* gainColumn = new QVBoxLayout;
    gainColumn->setSpacing(4);
    gainColumn->addWidget(new SymbolView(QStringLiteral("dial.medium"), 11, ZODColor::textSecondary(), body), 0,
                          Qt::AlignHCenter);
    // The gain runs from 0 to 2, with 1 in the middle of the slider.
    m_gain = new BoundSlider(
        {[this] { return m_engine->inputGain(); }, [this](const double& v) { m_engine->setInputGain(v); }}, 0.0, 2.0,
        body);
    m_gain->setObjectName(QStringLiteral("gainSlider"));
    m_gain->setStyleSheet(Kit::accentSliderStyleSheet());
    m_gain->setFixedWidth(50);
    m_gain->setToolTip(QStringLiteral("Input gain"));
    gainColumn->addWidget(m_gain);
    transport->addLayout(gainColumn);
    return transport;
}

QHBoxLayout* ORYNVoiceoverRecorderPanel::buildRoleRow(QWidget* body)
{
    QHBoxLayout* roleRow = Kit::row(nullptr, {}, 8);
    roleRow->addWidget(
        Kit::label(QStringLiteral("Track role:"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, body));
    // The getter turns the stored role into a segment index, which is -1 if the role isn't in
    // kRoles.
    m_rolePicker = new BoundSegmentedPicker(
        {[this] { return int(kRoles.indexOf(m_role)); },
         [this](const int& i) {
             if (i >= 0 && i < kRoles.size())
                 m_role = kRoles.at(i);
             // The role isn't part of the engine, so no changed signal follows from setting it;
             // the refresh has to be asked for here.
             m_sync->request();
         }},
        {QStringLiteral("Narration"), QStringLiteral("Dialogue"), QStringLiteral("Voiceover")}, body);
    m_rolePicker->setObjectName(QStringLiteral("rolePicker"));
    roleRow->addWidget(m_rolePicker, 1);
    return roleRow;
}

/// The finished take, with Insert and Discard.
QWidget* ORYNVoiceoverRecorderPanel::buildTakeRow(QWidget* body)
{
    m_ready = new QWidget(body);
    QHBoxLayout* readyRow = Kit::row(m_ready, QMargins(4, 0, 4, 0), 8);
    m_readyText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::green(), false, m_ready);
    m_readyText->setObjectName(QStringLiteral("readyText"));
    readyRow->addWidget(m_readyText);
    readyRow->addStretch(1);
    m_insert = Kit::prominentButton(QStringLiteral("Insert"), m_ready);
    m_insert->setObjectName(QStringLiteral("insertTake"));
    // Does nothing without a finished file or a handler. The frame is where the playhead stands at
    // this click, which may differ from where it was when recording began. Without a playhead
    // callback it is 0.
    connect(m_insert, &QPushButton::clicked, this, [this] {
        const QString path = m_engine->recordedPath();
        if (path.isEmpty() || !m_actions.onInsertClip)
            return;
        const qint64 frame = m_actions.playheadFrame ? m_actions.playheadFrame() : 0;
        const double seconds = m_engine->recordingSeconds();
        // The inserted clip plays from the file: the engine lets go of it without deleting it.
        m_actions.onInsertClip(path, frame, m_role, seconds);
    });
    readyRow->addWidget(m_insert);
    QPushButton* discard = Kit::borderedButton(QStringLiteral("Discard"), m_ready);
    discard->setObjectName(QStringLiteral("discardTake"));
    connect(discard, &QPushButton::clicked, this, [this] { m_engine->discardRecording(); });
    readyRow->addWidget(discard);
    return m_ready;
}

// The engine is still alive in this body: as a child it is deleted later, by the base class
// destructor.
ORYNVoiceoverRecorderPanel::~ORYNVoiceoverRecorderPanel()
{
    // A running take is stopped and kept (see the engine's end).
    m_engine->cancelCountdown();
}

// Updates the controls before returning instead of on the coalescer's next run; the second call
// covers the case where no request was pending.
void ORYNVoiceoverRecorderPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Works out the panel's stage afresh from the engine on each run, so it doesn't depend on which
// change came before.
void ORYNVoiceoverRecorderPanel::sync()
{
    const bool recording = m_engine->isRecording();
    const int countdown = m_engine->countdown();
    m_mic->setColor(recording ? Kit::systemRed() : ZODColor::textSecondary());
    {
        // Setting the row below would otherwise emit currentIndexChanged, and its handler would
        // write the device back to the engine from within a refresh.
        const QSignalBlocker block(m_inputs);
        // Row 0 is shown when the selected device isn't in the list. With the signals blocked this
        // affects the display only and doesn't select that device in the engine.
        qsizetype at = 0;
        for (qsizetype i = 0; i < m_engine->availableInputs().size(); ++i) {
            if (m_engine->availableInputs().at(i).id == m_engine->selectedInputDevice())
                at = i;
        }
        m_inputs->setCurrentIndex(int(at));
        m_inputs->setEnabled(!recording && m_engine->canRecord());
    }
    m_meter->setLevel(m_engine->inputLevel(), recording);
    // At a count of 3 the clock is hidden and a large "3" shows; at 0 the clock is back.
    m_clock->setVisible(countdown < 1);
    m_countdown->setVisible(countdown >= 1);
    m_countdown->setText(QString::number(countdown));
    m_clock->setText(recording ? m_engine->formattedDuration() : QStringLiteral("00:00.0"));
    Kit::setTextColour(m_clock, recording ? Kit::systemRed() : ZODColor::textSecondary());
    m_countdownSwitch->sync();
    m_record->setVisible(!recording);
    m_stop->setVisible(recording);
    // During the count-in Record stays visible but disabled, so a second click can't start another
    // one. It also waits until the last take has been encoded.
    m_record->setEnabled(countdown == 0 && m_engine->canRecord() && !m_engine->isEncoding());
    m_gain->sync();
    m_rolePicker->sync();
    m_error->setText(m_engine->errorMessage());
    m_error->setVisible(!m_engine->errorMessage().isEmpty());
    // The take row appears as soon as encoding starts, before there is a path. It then reads
    // "Preparing the take…" with Insert off, and Insert comes on once the path is set.
    const bool finished = !recording && (m_engine->isEncoding() || !m_engine->recordedPath().isEmpty());
    m_ready->setVisible(finished);
    m_readyText->setText(m_engine->isEncoding()
                             ? QStringLiteral("Preparing the take\u2026")
                             : QStringLiteral("Recording ready \u2014 ") + m_engine->formattedDuration());
    m_insert->setEnabled(!m_engine->recordedPath().isEmpty());
}

} // namespace oryn
