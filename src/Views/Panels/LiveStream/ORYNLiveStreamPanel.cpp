/*
 * Shows the stream settings as a form while offline and a monitor with measurements while live,
 * over a session and its store. User input goes to the store as a changed copy of its config; the
 * changed signals of store and session then bring sync(), which writes the widgets from that
 * state. Since sync() writes the same widgets whose signals edit the store, it has to keep those
 * signals from coming back. The stream key takes a longer way: it is committed when editing ends,
 * and going live waits until the store has saved it.
 */
#include "Views/Panels/LiveStream/ORYNLiveStreamPanel.h"

#include "Core/Store/LiveStream/LiveStreamStore.h"
#include "Core/Style/ZODColor.h"
#include "Export/LiveStream/LiveStreamSession.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>

namespace oryn {

/// The header's status dot: red with a ring while live, grey otherwise.
class LiveStatusDot : public QWidget {
public:
    explicit LiveStatusDot(QWidget* parent)
        : QWidget(parent)
    {
        // Just large enough for the ring: its radius of 6 plus half of the 2-pixel pen makes 7, so
        // 14 across.
        setFixedSize(14, 14);
    }
    void setLive(bool live)
    {
        // sync() calls this on every run, so an unchanged state returns without a repaint.
        if (live == m_live)
            return;
        m_live = live;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // QRectF gives the true centre (7, 7) of the 14-pixel square; the integer QRect::center()
        // would give (6, 6) and cut the ring at two sides.
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_live ? ZODColor::red() : PanelKit::grey(0.5));
        painter.drawEllipse(centre, 4.0, 4.0);
        // The ring covers radius 5 to 7, which leaves a gap of one pixel around the disc of radius
        // 4.
        if (m_live) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ZODColor::withOpacity(ZODColor::red(), 0.5), 2.0));
            painter.drawEllipse(centre, 6.0, 6.0);
        }
    }

private:
    bool m_live = false;
};

namespace {

// The order here is the order of the cards, and sync() pairs m_cards[i] with kPlatforms[i], so
// both must keep the same order and length.
constexpr StreamPlatform kPlatforms[] = {StreamPlatform::youtube,  StreamPlatform::twitch,   StreamPlatform::instagram,
                                         StreamPlatform::facebook, StreamPlatform::linkedin, StreamPlatform::custom};
// A picker's index is an index into this table or one of the two below it. The clamp bounds in
// addOutputPickers() and the loops in sync() have the lengths 4, 3 and 3 written out, so a new
// entry has to be carried into both.
const char* const kResolutions[] = {"720p", "1080p", "1440p", "4K"};
constexpr qint64 kFrameRates[] = {24, 30, 60};
constexpr StreamLatency kLatencies[] = {StreamLatency::ultraLow, StreamLatency::low, StreamLatency::normal};
// Each text serves as a caption, as the start of an object name and as the key for tileValue().
// sync() writes the tiles by position, 0 to 3, so a change of order must be made there too.
const char* const kTiles[] = {"Bitrate", "Viewers", "Dropped", "FPS"};

QColor healthColour(StreamHealth health)
{
    switch (health) {
    case StreamHealth::idle: return PanelKit::grey(0.55);
    case StreamHealth::excellent: return PanelKit::systemGreen();
    case StreamHealth::good: return ZODColor::accent();
    case StreamHealth::poor: return PanelKit::systemOrange();
    case StreamHealth::dropped: return PanelKit::systemRed();
    }
    // The switch has no default, so a compiler can warn when a new health value is not handled;
    // this return covers a value outside the enum.
    return PanelKit::grey(0.55);
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    return PanelKit::label(text, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
}

// A platform card: the icon above the name, filling its column.
QPushButton* platformCardButton(StreamPlatform platform, QWidget* parent)
{
    auto* card = new QPushButton(parent);
    card->setObjectName(QStringLiteral("platformCard"));
    card->setMinimumHeight(58);
    card->setCursor(Qt::PointingHandCursor);
    QVBoxLayout* column = PanelKit::column(card, QMargins(4, 6, 4, 6), 3);
    auto* icon = new SymbolView(StreamPlatformInfo::icon(platform), 16, ZODColor::textSecondary(), card);
    icon->setObjectName(QStringLiteral("cardIcon"));
    // The icon and the name lie on top of the button, so they let the mouse through; otherwise a
    // click on them would not reach the card directly.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel* name = PanelKit::label(StreamPlatformInfo::displayName(platform), 9, ORYNFontWeight::medium,
                                   ZODColor::textSecondary(), false, card);
    name->setObjectName(QStringLiteral("cardName"));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(name);
    return card;
}

// Recolours a card in place. The icon and the name are child widgets with colours of their own, so
// they are found by the object names that platformCardButton() gave them and inked separately from
// the button's sheet.
void setCardLook(QPushButton* card, const QColor& fill, const QColor& ink)
{
    PanelKit::setSheet(
        card,
        PanelKit::lookSheet({QStringLiteral("QPushButton#platformCard")},
                            {.normal = {.fill = fill, .edge = PanelKit::SheetEdge::nothing(), .radius = 8}}));
    if (auto* icon = card->findChild<SymbolView*>(QStringLiteral("cardIcon")))
        icon->setColor(ink);
    if (auto* name = card->findChild<QLabel*>(QStringLiteral("cardName")))
        PanelKit::setTextColour(name, ink);
}

} // namespace

// The panel holds references to the session and to the session's store, so both must outlive it.
// The widgets are all built first, then the signals are observed, and sync() runs last because it
// touches nearly every one of them.
ORYNLiveStreamPanel::ORYNLiveStreamPanel(LiveStreamSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_stream(session.stream())
{
    setObjectName(QStringLiteral("ORYNLiveStreamPanel"));
    setStyleSheet(PanelKit::controlStyleSheet());
    QVBoxLayout* column = PanelKit::panelColumn(this, QSize(kWidth, kHeight));

    QHBoxLayout* header = nullptr;
    QWidget* headerBar = PanelKit::bar(this, QMargins(12, 8, 12, 8), 8, &header);
    PanelKit::fill(headerBar, ZODColor::bgPanel());
    m_dot = new LiveStatusDot(headerBar);
    header->addWidget(m_dot);
    m_title = PanelKit::label({}, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, headerBar);
    m_title->setObjectName(QStringLiteral("title"));
    header->addWidget(m_title);
    m_elapsed = PanelKit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), true, headerBar);
    m_elapsed->setObjectName(QStringLiteral("elapsed"));
    header->addWidget(m_elapsed);
    header->addStretch(1);
    m_health = PanelKit::label({}, 10, ORYNFontWeight::medium, ZODColor::textSecondary(), false, headerBar);
    m_health->setObjectName(QStringLiteral("health"));
    header->addWidget(m_health);
    column->addWidget(headerBar);
    column->addWidget(PanelKit::divider(this));

    // The order of the pages matters: index 0 is the form and index 1 the monitor, as sync() and
    // showsMonitor() expect.
    m_middle = new QStackedWidget(this);
    m_middle->addWidget(PanelKit::scrollArea(buildForm(), m_middle));
    m_middle->addWidget(buildMonitor());
    column->addWidget(m_middle, 1);

    m_message = PanelKit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, this);
    m_message->setObjectName(QStringLiteral("message"));
    // Messages can be error texts from the session, so they are shown literally, even where they
    // contain something like markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(12, 4, 12, 4);
    column->addWidget(m_message);
    column->addWidget(PanelKit::divider(this));

    QHBoxLayout* bar = nullptr;
    QWidget* goLiveBar = PanelKit::bar(this, QMargins(12, 8, 12, 8), 8, &bar);
    PanelKit::fill(goLiveBar, ZODColor::bgPanel());
    m_broadcasting = PanelKit::label({}, 10, ORYNFontWeight::medium, ZODColor::red(), false, goLiveBar);
    m_broadcasting->setObjectName(QStringLiteral("broadcasting"));
    bar->addWidget(m_broadcasting);
    bar->addStretch(1);
    m_goLive = PanelKit::prominentButton(QStringLiteral("Go Live"), goLiveBar);
    m_goLive->setObjectName(QStringLiteral("goLive"));
    connect(m_goLive, &QPushButton::clicked, this, &ORYNLiveStreamPanel::pressGoLive);
    bar->addWidget(m_goLive);
    column->addWidget(goLiveBar);

    // The second half of pressGoLive(): when the key was still being saved at the press, the
    // stream starts from here, at the first changed signal that finds the saving done. Without a
    // waiting press the signal passes through.
    connect(&m_stream, &LiveStreamStore::changed, this, [this] {
        if (!m_goLiveWhenSaved || m_stream.isKeySaving())
            return;
        // Cleared before goLive(), so a changed signal sent during that call cannot start the
        // stream a second time.
        m_goLiveWhenSaved = false;
        if (auto started = m_session.goLive(); !started)
            m_message->setText(started.error());
    });
    // Changes of the store and of the session go through one coalescer, since a single action such
    // as going live may change both.
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_stream, &LiveStreamStore::changed);
    m_sync->observe(&m_session, &LiveStreamSession::changed);
    sync();
}

ORYNLiveStreamPanel::~ORYNLiveStreamPanel() = default;

// The order of the calls is the order of the fields from top to bottom; the stretch at the end
// keeps them together at the top.
QWidget* ORYNLiveStreamPanel::buildForm()
{
    auto* form = new QWidget(this);
    PanelKit::fill(form, ZODColor::bgDeep());
    QVBoxLayout* items = PanelKit::column(form, QMargins(12, 12, 12, 12), 12);
    addPlatformCards(form, items);
    items->addWidget(buildPartnerNotice(form));
    addKeyField(form, items);
    items->addWidget(buildAddressRow(form));
    addBitrateField(form, items);
    addOutputPickers(form, items);
    addSwitches(form, items);
    items->addStretch(1);
    return form;
}

// Changes one part of the config and keeps the rest: it copies the store's current config, lets
// the callback alter the copy and sets it whole. The copy is taken at each call, so an earlier
// edit is not lost. The callback runs before this returns, so callers may capture their locals by
// reference.
void ORYNLiveStreamPanel::editConfig(const std::function<void(StreamConfig&)>& change)
{
    StreamConfig c = m_stream.config();
    change(c);
    m_stream.setConfig(c);
}

void ORYNLiveStreamPanel::addPlatformCards(QWidget* form, QVBoxLayout* items)
{
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < int(std::size(kPlatforms)); ++i) {
        const StreamPlatform platform = kPlatforms[i];
        QPushButton* card = platformCardButton(platform, form);
        card->setEnabled(StreamPlatformInfo::canBeChosen(platform));
        // The platform is captured by value, because the loop variable is gone when the card is
        // clicked.
        connect(card, &QPushButton::clicked, this, [this, platform] { m_stream.choosePlatform(platform); });
        // Three cards to a row: card 4, LinkedIn, lands in row 1, column 1.
        grid->addWidget(card, i / 3, i % 3);
        m_cards << card;
    }
    // Equal stretch keeps the columns the same width, whatever the length of the names.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    items->addLayout(grid);
}

QWidget* ORYNLiveStreamPanel::buildPartnerNotice(QWidget* form)
{
    auto* notice = new QWidget(form);
    notice->setObjectName(QStringLiteral("partnerNotice"));
    notice->setAttribute(Qt::WA_StyledBackground);
    PanelKit::setSheet(
        notice,
        PanelKit::lookSheet({QStringLiteral("#partnerNotice")},
                            {.normal = {.fill = ZODColor::withOpacity(ZODColor::orange(), 0.08),
                                        .edge = PanelKit::SheetEdge(1, ZODColor::withOpacity(ZODColor::orange(), 0.25)),
                                        .radius = 8}}));
    QHBoxLayout* noticeRow = PanelKit::row(notice, QMargins(8, 8, 8, 8), 6);
    noticeRow->addWidget(new SymbolView(QStringLiteral("lock.shield"), 11, ZODColor::orange(), notice), 0,
                         Qt::AlignTop);
    QLabel* noticeText = PanelKit::label(
        QStringLiteral("Instagram Live and LinkedIn Live require official partner approval (Meta Live Producer "
                       "Program / LinkedIn Live Events API) and are not yet available in ORYN."),
        9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, notice);
    noticeText->setWordWrap(true);
    noticeRow->addWidget(noticeText, 1);
    return notice;
}

// Every change of the text runs sync() directly, because the Go Live button depends on whether the
// field is empty. As sync() uses widgets from the whole panel, the field must not be given a text
// before the constructor has built them all.
void ORYNLiveStreamPanel::addKeyField(QWidget* form, QVBoxLayout* items)
{
    auto* keyBox = new QVBoxLayout();
    keyBox->setSpacing(4);
    keyBox->addWidget(fieldLabel(QStringLiteral("Stream Key"), form));
    m_key = new QLineEdit(form);
    m_key->setObjectName(QStringLiteral("streamKey"));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setPlaceholderText(QStringLiteral("Paste your stream key…"));
    // The keyring is written once the key is complete, not at every keystroke.
    connect(m_key, &QLineEdit::textChanged, this, [this] { sync(); });
    // Sent on Return or when the field loses focus.
    connect(m_key, &QLineEdit::editingFinished, this, &ORYNLiveStreamPanel::commitKey);
    keyBox->addWidget(m_key);
    items->addLayout(keyBox);
}

// The caption and the field share a widget of their own, so sync() can show or hide both at once;
// they appear for the custom platform only.
QWidget* ORYNLiveStreamPanel::buildAddressRow(QWidget* form)
{
    m_addressRow = new QWidget(form);
    QVBoxLayout* addressBox = PanelKit::column(m_addressRow, {}, 4);
    addressBox->addWidget(fieldLabel(QStringLiteral("RTMP URL"), m_addressRow));
    m_address = new QLineEdit(m_addressRow);
    m_address->setObjectName(QStringLiteral("rtmpURL"));
    m_address->setPlaceholderText(QStringLiteral("rtmp://..."));
    // Unlike the key, the address goes into the store with each edit. textEdited is not sent for
    // setText(), so sync() does not set it off.
    connect(m_address, &QLineEdit::textEdited, this,
            [this](const QString& text) { editConfig([&](StreamConfig& c) { c.rtmpURL = text; }); });
    addressBox->addWidget(m_address);
    return m_addressRow;
}

void ORYNLiveStreamPanel::addBitrateField(QWidget* form, QVBoxLayout* items)
{
    auto* bitrateBox = new QVBoxLayout();
    bitrateBox->setSpacing(4);
    bitrateBox->addWidget(fieldLabel(QStringLiteral("Video Bitrate"), form));
    auto* bitrateRow = new QHBoxLayout();
    m_bitrate = new QSlider(Qt::Horizontal, form);
    m_bitrate->setObjectName(QStringLiteral("bitrate"));
    m_bitrate->setRange(100, 2000); // hundredths of a megabit: no steps to speak of
    m_bitrate->setStyleSheet(PanelKit::accentSliderStyleSheet());
    // A slider at 625 sets 6.25 Mbps; the range of 100 to 2000 stands for 1 to 20 Mbps.
    connect(m_bitrate, &QSlider::valueChanged, this,
            [this](int value) { editConfig([&](StreamConfig& c) { c.videoBitrateMbps = value / 100.0; }); });
    bitrateRow->addWidget(m_bitrate, 1);
    m_bitrateValue = PanelKit::label({}, 10, ORYNFontWeight::medium, ZODColor::accent(), false, form);
    m_bitrateValue->setObjectName(QStringLiteral("bitrateValue"));
    // A fixed width keeps the slider's length steady while the text changes between one and two
    // digits.
    m_bitrateValue->setFixedWidth(56);
    m_bitrateValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bitrateRow->addWidget(m_bitrateValue);
    bitrateBox->addLayout(bitrateRow);
    items->addLayout(bitrateBox);
}

void ORYNLiveStreamPanel::addOutputPickers(QWidget* form, QVBoxLayout* items)
{
    auto* pickers = new QHBoxLayout();
    pickers->setSpacing(12);
    // Builds a captioned picker and adds it to the row. It captures locals by reference, so it is
    // for use inside this method only.
    const auto pickerColumn = [&](const QString& title, const QStringList& options, const char* name) {
        auto* box = new QVBoxLayout();
        box->setSpacing(4);
        box->addWidget(fieldLabel(title, form));
        QComboBox* picker = PanelKit::picker(options, 10, form);
        picker->setObjectName(QString::fromLatin1(name));
        box->addWidget(picker);
        pickers->addLayout(box, 1);
        return picker;
    };
    QStringList resolutions;
    for (const char* r : kResolutions)
        resolutions << QString::fromLatin1(r);
    m_resolution = pickerColumn(QStringLiteral("Resolution"), resolutions, "resolution");
    QStringList rates;
    for (qint64 r : kFrameRates)
        rates << QStringLiteral("%1 fps").arg(r);
    m_frameRate = pickerColumn(QStringLiteral("FPS"), rates, "frameRate");
    QStringList latencies;
    for (StreamLatency l : kLatencies)
        latencies << rawValue(l);
    m_latency = pickerColumn(QStringLiteral("Latency"), latencies, "latency");
    // The pickers are connected after they have been filled, so adding the options does not write
    // to the store. Index 2 sets 1440p; the index is -1 when a picker has no selection, and the
    // clamp turns that into the first entry.
    connect(m_resolution, &QComboBox::currentIndexChanged, this, [this](int i) {
        editConfig([&](StreamConfig& c) { c.resolution = QString::fromLatin1(kResolutions[std::clamp(i, 0, 3)]); });
    });
    connect(m_frameRate, &QComboBox::currentIndexChanged, this,
            [this](int i) { editConfig([&](StreamConfig& c) { c.frameRate = kFrameRates[std::clamp(i, 0, 2)]; }); });
    connect(m_latency, &QComboBox::currentIndexChanged, this,
            [this](int i) { editConfig([&](StreamConfig& c) { c.latency = kLatencies[std::clamp(i, 0, 2)]; }); });
    items->addLayout(pickers);
}

// toggled is sent for setChecked() as well as for clicks, which is why sync() blocks both boxes
// before it sets them.
void ORYNLiveStreamPanel::addSwitches(QWidget* form, QVBoxLayout* items)
{
    m_hardware = new QCheckBox(QStringLiteral("Hardware Encoding"), form);
    m_hardware->setObjectName(QStringLiteral("hardwareEncoding"));
    connect(m_hardware, &QCheckBox::toggled, this,
            [this](bool on) { editConfig([&](StreamConfig& c) { c.useHardwareEncoding = on; }); });
    items->addWidget(m_hardware);
    m_reconnect = new QCheckBox(QStringLiteral("Auto-reconnect on drop"), form);
    m_reconnect->setObjectName(QStringLiteral("reconnectOnDrop"));
    connect(m_reconnect, &QCheckBox::toggled, this,
            [this](bool on) { editConfig([&](StreamConfig& c) { c.reconnectOnDrop = on; }); });
    items->addWidget(m_reconnect);
}

// Builds one tile for each entry of kTiles and appends its value label to m_tileValues, so a
// tile's index is the same in both. The labels stay empty until sync() fills them.
QWidget* ORYNLiveStreamPanel::buildMonitor()
{
    auto* monitor = new QWidget(this);
    PanelKit::fill(monitor, ZODColor::bgDeep());
    QVBoxLayout* items = PanelKit::column(monitor, QMargins(12, 12, 12, 12), 10);
    auto* tiles = new QHBoxLayout();
    tiles->setSpacing(8);
    for (const char* name : kTiles) {
        auto* tile = new QWidget(monitor);
        tile->setObjectName(QStringLiteral("statTile"));
        tile->setAttribute(Qt::WA_StyledBackground);
        PanelKit::styleOwnRoundedBackground(tile, ZODColor::bgPanel(), 8);
        QVBoxLayout* column = PanelKit::column(tile, QMargins(6, 10, 6, 10), 3);
        QLabel* value = PanelKit::label({}, 13, ORYNFontWeight::bold, ZODColor::textPrimary(), true, tile);
        // Gives names such as BitrateValue and ViewersValue.
        value->setObjectName(QString::fromLatin1(name) + QStringLiteral("Value"));
        value->setAlignment(Qt::AlignCenter);
        column->addWidget(value);
        QLabel* label = fieldLabel(QString::fromLatin1(name), tile);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        tiles->addWidget(tile, 1);
        m_tileValues << value;
    }
    items->addLayout(tiles);
    m_encoderNote = fieldLabel(LiveStreamSession::encoderNote(), monitor);
    m_encoderNote->setObjectName(QStringLiteral("encoderNote"));
    m_encoderNote->setWordWrap(true);
    items->addWidget(m_encoderNote);
    items->addStretch(1);
    return monitor;
}

// Finds a value label by its caption, with an exact match including case: Viewers gives entry 1,
// viewers gives null.
QLabel* ORYNLiveStreamPanel::tileValue(const QString& label) const
{
    for (int i = 0; i < int(std::size(kTiles)); ++i)
        if (label == QLatin1String(kTiles[i]))
            return m_tileValues.value(i);
    return nullptr;
}

bool ORYNLiveStreamPanel::showsMonitor() const
{
    return m_middle->currentIndex() == 1;
}

// Hands the typed key to the store. It runs when editing ends and again from pressGoLive().
void ORYNLiveStreamPanel::commitKey()
{
    // An unchanged key returns here, so leaving the field or a second call does not set the config
    // again.
    if (m_key->text() == m_stream.config().streamKey)
        return;
    StreamConfig c = m_stream.config();
    c.streamKey = m_key->text();
    // Recorded before setConfig(), so a sync() that follows sees no new key in the store and
    // leaves the field and its cursor alone.
    m_shownKey = c.streamKey;
    m_stream.setConfig(c);
}

// One button with two jobs: it ends a running stream, or else commits the key and starts one, at
// once or after the key is saved.
void ORYNLiveStreamPanel::pressGoLive()
{
    if (m_stream.isLive()) {
        m_session.endStream();
        return;
    }
    // The field may still have the focus at the press, so its text may not be committed yet; if it
    // is, this does nothing.
    commitKey();
    // A key just typed is still being written to the keyring: going live follows
    // once the keyring has it.
    m_goLiveWhenSaved = m_stream.isKeySaving();
    // While the key is being saved, the changed handler in the constructor makes the call to
    // goLive() later; otherwise it is made here and an error is shown at once.
    if (m_goLiveWhenSaved)
        m_message->setText(QStringLiteral("Saving the stream key to the keyring…"));
    else if (auto started = m_session.goLive(); !started)
        m_message->setText(started.error());
    // Called directly because a failed start need not change the store or the session, and the
    // message label stays hidden until sync() sees its text.
    sync();
}

// Writes the state of the store and the session into the widgets; running it twice gives the same
// result. The Go Live button comes near the end because it depends on the key field's text, which
// may have been replaced further up.
void ORYNLiveStreamPanel::sync()
{
    const StreamConfig& config = m_stream.config();
    const bool live = m_stream.isLive();
    m_dot->setLive(live);
    m_title->setText(live ? QStringLiteral("LIVE") : QStringLiteral("Live Stream"));
    PanelKit::setTextColour(m_title, live ? ZODColor::red() : ZODColor::textPrimary());
    m_elapsed->setVisible(live);
    m_elapsed->setText(m_stream.elapsedLabel());
    // Used twice: for the health text here and for the bitrate tile below.
    const QColor health = healthColour(m_stream.streamHealth());
    m_health->setText(rawValue(m_stream.streamHealth()));
    PanelKit::setTextColour(m_health, health);
    m_middle->setCurrentIndex(live ? 1 : 0);

    for (int i = 0; i < m_cards.size(); ++i) {
        const StreamPlatform platform = kPlatforms[i];
        // Tested first, so a platform that cannot be chosen stays dimmed even when the config
        // names it.
        if (!StreamPlatformInfo::canBeChosen(platform))
            setCardLook(m_cards[i], ZODColor::withOpacity(ZODColor::bgPanel(), 0.5),
                        ZODColor::withOpacity(ZODColor::textSecondary(), 0.4));
        else if (platform == config.platform)
            setCardLook(m_cards[i], ZODColor::accent(), Qt::black);
        else
            setCardLook(m_cards[i], ZODColor::bgPanel(), ZODColor::textSecondary());
    }
    // The field keeps what is being typed; only a key that changed in the store
    // (read from the keyring) replaces it.
    if (config.streamKey != m_shownKey) {
        // m_shownKey is the last key taken from or given to the store, not the field's text. With
        // k1 in the store and k12 typed, store and m_shownKey still agree, so the typed text
        // stays.
        m_shownKey = config.streamKey;
        // Without the block, setText() would send textChanged and run sync() again from inside
        // itself.
        const QSignalBlocker block(m_key);
        m_key->setText(config.streamKey);
    }
    // While the keyring is read the field waits for its key.
    const bool pending = m_stream.isKeyPending();
    // Locked while the key is read, so nothing can be typed that the arriving key would then
    // replace.
    m_key->setEnabled(!pending);
    m_key->setPlaceholderText(pending ? QStringLiteral("Reading the stream key from the keyring…")
                                      : QStringLiteral("Paste your stream key…"));
    m_addressRow->setVisible(config.platform == StreamPlatform::custom);
    // While the user types, the store already holds the same text, so the field is not rewritten
    // and the cursor keeps its place.
    if (m_address->text() != config.rtmpURL) {
        const QSignalBlocker block(m_address);
        m_address->setText(config.rtmpURL);
    }
    {
        // Without the block the slider would write its clamped value back: a config of 25 Mbps
        // would become 20 just by being shown.
        const QSignalBlocker block(m_bitrate);
        // Rounding matters, as 4.35 * 100 comes out just below 435 in floating point and a plain
        // cast would give 434.
        m_bitrate->setValue(int(std::lround(std::clamp(config.videoBitrateMbps, 1.0, 20.0) * 100)));
    }
    // Shows the config's own value in whole megabits: 6.25 reads 6 Mbps, and 25 reads 25 Mbps
    // although the slider stops at 20.
    m_bitrateValue->setText(QString::asprintf("%.0f Mbps", config.videoBitrateMbps));
    {
        // Setting these widgets would otherwise edit the config in the middle of reading it. The
        // signals are let through again at the end of this block.
        const QSignalBlocker a(m_resolution), b(m_frameRate), c(m_latency), d(m_hardware), e(m_reconnect);
        // A resolution outside the table matches nothing and leaves the picker as it was; the same
        // holds for the frame rate and the latency below.
        for (int i = 0; i < 4; ++i)
            if (config.resolution == QLatin1String(kResolutions[i]))
                m_resolution->setCurrentIndex(i);
        for (int i = 0; i < 3; ++i) {
            if (config.frameRate == kFrameRates[i])
                m_frameRate->setCurrentIndex(i);
            if (config.latency == kLatencies[i])
                m_latency->setCurrentIndex(i);
        }
        m_hardware->setChecked(config.useHardwareEncoding);
        m_reconnect->setChecked(config.reconnectOnDrop);
    }

    // The monitor: measurements, or a dash until there is one.
    const auto bitrate = m_stream.bitrateMbps();
    m_tileValues[0]->setText(bitrate ? QString::asprintf("%.1f Mbps", *bitrate) : QStringLiteral("—"));
    // Takes the health colour, so the tile matches the header.
    PanelKit::setTextColour(m_tileValues[0], health);
    const auto viewers = m_stream.viewerCount();
    m_tileValues[1]->setText(viewers ? QString::number(*viewers) : QStringLiteral("—"));
    PanelKit::setTextColour(m_tileValues[1], PanelKit::systemGreen());
    const auto dropped = m_stream.droppedFrames();
    m_tileValues[2]->setText(dropped ? QStringLiteral("%1 f").arg(*dropped) : QStringLiteral("—"));
    // Red from 11 dropped frames on; 10 is still grey, and so is the dash, since an empty value
    // ends the test before it is read.
    PanelKit::setTextColour(m_tileValues[2], dropped && *dropped > 10 ? PanelKit::systemRed() : PanelKit::grey(0.55));
    // Takes the configured frame rate, not a measurement, so this tile has a number even when the
    // others show a dash.
    m_tileValues[3]->setText(QString::number(config.frameRate));
    PanelKit::setTextColour(m_tileValues[3], ZODColor::accent());
    // The note is about the encoder, so it shows only while hardware encoding is switched on.
    m_encoderNote->setVisible(config.useHardwareEncoding);

    // Offline with an empty session message, the label keeps what pressGoLive() wrote, such as the
    // note that the key is being saved. Once live, the session's message replaces it even when
    // empty, which clears that note.
    if (!m_session.message().isEmpty() || live)
        m_message->setText(m_session.message());
    m_message->setVisible(!m_message->text().isEmpty());
    m_broadcasting->setVisible(live);
    m_broadcasting->setText(QStringLiteral("Broadcasting to ") + rawValue(config.platform));
    m_goLive->setText(live ? QStringLiteral("End Stream") : QStringLiteral("Go Live"));
    PanelKit::setProminentTint(m_goLive, live ? PanelKit::systemRed() : PanelKit::systemGreen());
    // While live the button stays enabled, so the stream can be ended. Offline it needs a platform
    // that can be chosen, a key that is no longer being read, and some text in the field; the
    // field counts and not the config, as a typed key is committed only on the press or when
    // editing ends.
    m_goLive->setEnabled(live
                         || (!pending && !m_key->text().isEmpty() && StreamPlatformInfo::canBeChosen(config.platform)));
}

} // namespace oryn
