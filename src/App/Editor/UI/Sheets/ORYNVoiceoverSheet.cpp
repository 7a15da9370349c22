/*
 * Runs a voice-over take as a small state machine: idle, countdown, recording and back to idle.
 * setPhase is the one place that changes the phase after construction, and it swaps the visible
 * page, the button row and the focus to match. One timer slot, m_timer, drives both the countdown
 * and the polling during a take: each tick clears it, does its work and schedules the next tick
 * itself. The sound stays with the recorder, which the sheet asks for the elapsed seconds and the
 * input level. The recorder is held weakly, so the methods that use it check it first.
 */
#include "App/Editor/UI/Sheets/ORYNVoiceoverSheet.h"

#include "App/Editor/ClipPropertyDrafts.h"
#include "App/Editor/ProjectSheetHandlers.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

using namespace PanelKit;

namespace {

// One countdown step lasts a second. During a take the label, the meter and the length limit are
// refreshed ten times a second.
constexpr qint64 kCountdownStepMs = 1000;
constexpr qint64 kRecordTickMs = 100;

/// The pulsing microphone of a running take: two red rings around the symbol.
class RecordingIndicator : public QWidget {
public:
    explicit RecordingIndicator(QWidget* parent)
        : QWidget(parent)
    {
        // 72 is the diameter of the outer ring, whose radius is 36, so the ring exactly fills the
        // height.
        setFixedHeight(72);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(width() / 2.0, height() / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::red(), 0.12));
        p.drawEllipse(centre, 36, 36);
        // This smaller disc lies on top of the first, so the two translucent reds add up and the
        // centre looks stronger than the rim.
        p.setBrush(ZODColor::withOpacity(ZODColor::red(), 0.25));
        p.drawEllipse(centre, 26, 26);
        OrynSymbols::paint(p, QRectF(centre.x() - 14, centre.y() - 14, 28, 28), QStringLiteral("mic.fill"), 22,
                           ZODColor::red());
    }
};

/// The input level as a bar on a track, green, red above 0.8.
class LevelMeter : public QWidget {
public:
    // The meter pulls its value from the callback on each paint and stores none, so it moves only
    // when someone calls update(), as recordTick does. An empty callback reads as silence.
    LevelMeter(std::function<double()> level, QWidget* parent)
        : QWidget(parent)
        , m_level(std::move(level))
    {
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::bgHover());
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        // Clamping keeps the bar inside its track whatever the callback returns. On a track 332
        // pixels wide, a level of 0.5 gives a green bar of 166 pixels, and a level of 1.7 fills
        // the track in red. Exactly 0.8 is still green.
        const double level = std::clamp(m_level ? m_level() : 0.0, 0.0, 1.0);
        if (level <= 0)
            return;
        p.setBrush(level > 0.8 ? ZODColor::red() : ZODColor::aiGreen());
        p.drawRoundedRect(QRectF(0, 0, width() * level, height()), 4, 4);
    }

private:
    std::function<double()> m_level;
};

} // namespace

std::optional<double> ORYNVoiceoverSheet::parsedDuration(const QString& text)
{
    // Read as typed: leading or trailing spaces make it no number.
    const std::optional<double> value = ClipPropertyDrafts::cNumber(text);
    // Written as !(value > 0) rather than value <= 0 so that NaN, for which every comparison is
    // false, is refused along with zero and negatives.
    if (!value || !(*value > 0))
        return std::nullopt;
    return value;
}

// Idle: the longest take and where it goes.
QWidget* ORYNVoiceoverSheet::makeIdlePage()
{
    auto* idle = new QWidget(this);
    auto* idleColumn = new QVBoxLayout(idle);
    idleColumn->setContentsMargins(0, 0, 0, 0);
    idleColumn->setSpacing(12);
    auto* durationRow = new QHBoxLayout;
    durationRow->setSpacing(8);
    QLabel* caption =
        label(QStringLiteral("Max Duration (s)"), ORYNType::systemFont(12), ZODColor::textSecondary(), idle);
    caption->setFixedWidth(130);
    durationRow->addWidget(caption);
    m_duration = entryField(QStringLiteral("10.0"), ORYNType::systemFont(12, ORYNFontWeight::regular, true),
                            ZODColor::bgHover(), false, 8, 4, idle);
    m_duration->setFixedWidth(80);
    m_duration->setText(QStringLiteral("10.0"));
    durationRow->addWidget(m_duration);
    durationRow->addWidget(label(QStringLiteral("s"), ORYNType::systemFont(11), ZODColor::textSecondary(), idle));
    durationRow->addStretch(1);
    idleColumn->addLayout(durationRow);
    QLabel* note = label(QStringLiteral("Recording inserts at the playhead position as a Dialogue audio clip."),
                         ORYNType::systemFont(10), ZODColor::textDisabled(), idle);
    note->setWordWrap(true);
    idleColumn->addWidget(note);
    // The message is set once here and only shown or hidden afterwards. It lives on the idle page,
    // so it can be seen only in the idle phase.
    m_problem = label(ProjectSheetHandlers::noMicrophoneMessage(), ORYNType::systemFont(11, ORYNFontWeight::medium),
                      ZODColor::orange(), idle);
    m_problem->setWordWrap(true);
    m_problem->hide();
    idleColumn->addWidget(m_problem);
    return idle;
}

// Countdown: the seconds before the take starts.
QWidget* ORYNVoiceoverSheet::makeCountdownPage()
{
    auto* countdown = new QWidget(this);
    auto* countColumn = new QVBoxLayout(countdown);
    countColumn->setContentsMargins(0, 8, 0, 8);
    countColumn->setSpacing(8);
    m_countdownLabel =
        label(QStringLiteral("3"), ORYNType::systemFont(56, ORYNFontWeight::bold, true), ZODColor::accent(), countdown);
    m_countdownLabel->setAlignment(Qt::AlignCenter);
    countColumn->addWidget(m_countdownLabel);
    QLabel* ready =
        label(QStringLiteral("Get ready\u2026"), ORYNType::systemFont(11), ZODColor::textSecondary(), countdown);
    ready->setAlignment(Qt::AlignCenter);
    countColumn->addWidget(ready);
    return countdown;
}

// Recording: the take's length, its level and the stop button.
QWidget* ORYNVoiceoverSheet::makeRecordingPage()
{
    auto* recording = new QWidget(this);
    auto* recordColumn = new QVBoxLayout(recording);
    recordColumn->setContentsMargins(0, 0, 0, 0);
    recordColumn->setSpacing(12);
    recordColumn->addWidget(new RecordingIndicator(recording));
    m_seconds = label(QStringLiteral("0.0 s recorded"), ORYNType::systemFont(14, ORYNFontWeight::semibold, true),
                      ZODColor::red(), recording);
    m_seconds->setAlignment(Qt::AlignCenter);
    recordColumn->addWidget(m_seconds);
    // The callback reads the recorder afresh on each paint and gives 0 outside the recording
    // phase, so a repaint before or after a take draws an empty track.
    m_meter = new LevelMeter(
        [this] { return m_recorder && m_phase == Phase::recording ? m_recorder->inputLevel() : 0.0; }, recording);
    recordColumn->addWidget(m_meter);
    m_stop = new QPushButton(QStringLiteral("Stop Recording"), recording);
    m_stop->setFont(ORYNType::systemFont(13, ORYNFontWeight::semibold));
    m_stop->setCursor(Qt::PointingHandCursor);
    PanelKit::styleLook(
        m_stop,
        {.normal = {.text = PanelKit::SheetColour::white(),
                    .fill = ZODColor::red(),
                    .edge = PanelKit::SheetEdge::nothing(),
                    .radius = 8,
                    .padding = {9, 16}},
         .pressed = PanelKit::SheetBox{.fill = ZODColor::red().darker(120)},
         .focus = PanelKit::SheetBox{.edge = PanelKit::SheetEdge(2, ZODColor::withOpacity(Qt::white, 0.6))}});
    connect(m_stop, &QPushButton::clicked, this, [this] { stopRecording(); });
    recordColumn->addWidget(m_stop);
    return recording;
}

// The clock is kept as a plain reference and is used again in the destructor, so it must outlive
// the sheet. The recorder may go first, because its pointer then turns null.
ORYNVoiceoverSheet::ORYNVoiceoverSheet(ProjectSheetHandlers& recorder, Scheduler& clock, std::function<void()> onCancel,
                                       QWidget* parent)
    : ORYNSheetSurface(ZODColor::bgPanel(), parent)
    , m_recorder(&recorder)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("ORYNVoiceoverSheet"));
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);

    auto* title = new QHBoxLayout;
    title->setSpacing(12);
    m_mic = new SymbolView(QStringLiteral("mic.fill"), 18, ZODColor::textSecondary(), this);
    title->addWidget(m_mic);
    title->addWidget(label(QStringLiteral("Record Voiceover"), ORYNType::systemFont(15, ORYNFontWeight::semibold),
                           ZODColor::textPrimary(), this));
    title->addStretch(1);
    column->addLayout(title);

    // One page per phase; only the shown page takes room, so the sheet fits it.
    for (QWidget* page : {makeIdlePage(), makeCountdownPage(), makeRecordingPage()}) {
        column->addWidget(page);
        m_pages.append(page);
    }

    m_buttonRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_cancel = plainButton(QStringLiteral("Cancel"), 12, ZODColor::textSecondary(), m_buttonRow, 4);
    m_start = prominentButton(QStringLiteral("Start Recording"), m_buttonRow, ButtonSize::large);
    connect(m_cancel, &QPushButton::clicked, this, [onCancel] {
        if (onCancel)
            onCancel();
    });
    connect(m_start, &QPushButton::clicked, this, [this] { startCountdown(); });
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    column->addWidget(m_buttonRow);

    // Start is enabled only while the text parses as a duration. The field got its "10.0" before
    // this connection existed, so the check is run once by hand.
    const auto syncStart = [this] { m_start->setEnabled(parsedDuration(m_duration->text()).has_value()); };
    connect(m_duration, &QLineEdit::textChanged, this, syncStart);
    syncStart();
    setFocusProxy(m_duration);
    // Comes last because setPhase uses the pages, the button row, the microphone symbol and the
    // duration field, all of which must exist by now.
    setPhase(Phase::idle);
}

// The timer is cancelled first so that no tick stays scheduled for a sheet that is going away. The
// phase then decides about the take: stopRecording has already gone back to idle when it hands a
// take over, so a finished take is not discarded here.
ORYNVoiceoverSheet::~ORYNVoiceoverSheet()
{
    cancelTimer();
    // A take still running when the sheet goes away ends without a clip.
    if (m_phase == Phase::recording && m_recorder)
        m_recorder->discardVoiceoverTake();
}

// Zero means that nothing is scheduled, which makes this harmless to call twice or with no timer
// running.
void ORYNVoiceoverSheet::cancelTimer()
{
    if (m_timer)
        m_clock.cancel(m_timer);
    m_timer = 0;
}

void ORYNVoiceoverSheet::setPhase(Phase phase)
{
    m_phase = phase;
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == int(phase));
    m_buttonRow->setVisible(phase == Phase::idle);
    m_mic->setColor(phase == Phase::recording ? ZODColor::red() : ZODColor::textSecondary());
    // Runs after the visibility changes, since the hidden pages no longer count towards the size
    // the sheet shrinks or grows to.
    adjustSize();
    if (phase == Phase::idle)
        m_duration->setFocus(Qt::OtherFocusReason);
    else if (phase == Phase::recording)
        m_stop->setFocus(Qt::OtherFocusReason);
}

// Checks the phase and parses the text again, although the button is normally disabled for bad
// input, so a call at the wrong moment does nothing.
void ORYNVoiceoverSheet::startCountdown()
{
    const std::optional<double> limit = parsedDuration(m_duration->text());
    if (m_phase != Phase::idle || !limit || !m_recorder)
        return;
    // Without a microphone there is nothing to count down to.
    if (!m_recorder->canRecordVoiceover()) {
        // The result is ignored here: the phase stays idle, the message appears and the user can
        // press Start again.
        m_recorder->startVoiceoverRecording();
        m_problem->show();
        return;
    }
    m_problem->hide();
    // The limit is fixed now, so the take uses the value that was in the field when Start was
    // pressed.
    m_limit = *limit;
    m_countdown = 3;
    m_countdownLabel->setText(QString::number(m_countdown));
    setPhase(Phase::countdown);
    cancelTimer();
    m_timer = scheduleFor(m_clock, kCountdownStepMs, this, [this] { countdownTick(); });
}

void ORYNVoiceoverSheet::countdownTick()
{
    // This task has just fired, so its id is dropped before anything else; otherwise cancelTimer
    // could later cancel an id that is no longer pending. The label shows 3, 2 and 1 for a second
    // each, and the third tick brings the count to 0 and starts the take.
    m_timer = 0;
    --m_countdown;
    if (m_countdown > 0) {
        m_countdownLabel->setText(QString::number(m_countdown));
        m_timer = scheduleFor(m_clock, kCountdownStepMs, this, [this] { countdownTick(); });
        return;
    }
    startRecording();
}

// The recorder can still refuse after the countdown, or be gone by then. Either case returns to
// the idle page with the message showing, and no polling starts.
void ORYNVoiceoverSheet::startRecording()
{
    if (!m_recorder || !m_recorder->startVoiceoverRecording()) {
        m_problem->show();
        setPhase(Phase::idle);
        return;
    }
    m_seconds->setText(QStringLiteral("0.0 s recorded"));
    setPhase(Phase::recording);
    m_timer = scheduleFor(m_clock, kRecordTickMs, this, [this] { recordTick(); });
}

void ORYNVoiceoverSheet::recordTick()
{
    m_timer = 0;
    if (!m_recorder)
        return;
    const double seconds = m_recorder->recordedSeconds();
    m_seconds->setText(QString::asprintf("%.1f s recorded", seconds));
    m_meter->update();
    // The limit is tested only on ticks, so a take can run slightly past it: with a limit of 10.0,
    // a reading of 9.95 continues and the next tick stops it.
    if (seconds >= m_limit) {
        stopRecording();
        return;
    }
    m_timer = scheduleFor(m_clock, kRecordTickMs, this, [this] { recordTick(); });
}

// Reached from the stop button and from recordTick at the limit. The phase check lets only the
// first call through, so a take is finished or discarded once.
void ORYNVoiceoverSheet::stopRecording()
{
    if (m_phase != Phase::recording || !m_recorder)
        return;
    cancelTimer();
    const double seconds = m_recorder->recordedSeconds();
    // The phase must be idle before the recorder is told to finish, because finishing closes the
    // sheet and the destructor discards a take whose phase is still recording. A reading of 0.1 is
    // dropped, while 0.2 is kept.
    setPhase(Phase::idle);
    if (seconds > 0.1) {
        // The recorder closes the sheet, writes the take and places its clip.
        m_recorder->finishVoiceoverRecording();
        return;
    }
    m_recorder->discardVoiceoverTake();
}

void ORYNVoiceoverSheet::showEvent(QShowEvent* event)
{
    ORYNSheetSurface::showEvent(event);
    // The check keeps the focus off the hidden duration field if the sheet is shown again during a
    // countdown or a take.
    if (m_phase == Phase::idle)
        m_duration->setFocus(Qt::OtherFocusReason);
}

} // namespace oryn
