#include "Views/Panels/Timeline/TrackStack/ORYNTrackStackPanel.h"

#include "Core/Store/TimelineTools/TrackStackStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace oryn {

namespace {

constexpr int kSteps = 1000;

QPushButton* symbolButton(const QString& symbol, double size, const QColor& color, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    PanelKit::styleFlatButton(b, 0);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2.0)));
    b->setIconSize(QSize(int(size) + 3, int(size) + 3));
    b->setFixedSize(int(size) + 7, int(size) + 7);
    return b;
}

/// The "M" and "S" squares: lit in `fill` with `ink`, else secondary on the lifted surface.
QPushButton* letterButton(const QString& letter, bool lit, const QColor& fill, const QColor& ink, QWidget* parent)
{
    auto* b = new QPushButton(letter, parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(16, 16);
    b->setFont(ORYNType::systemFont(8, ORYNFontWeight::bold));
    PanelKit::styleLook(b,
                        {.normal = {.text = lit ? ink : ZODColor::textSecondary(),
                                    .fill = lit ? fill : ZODColor::bgLift(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 4,
                                    .padding = 0}});
    return b;
}

QWidget* sectionHeader(const QString& title, QPushButton** plus, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    PanelKit::fill(bar, ZODColor::bgPanel());
    auto* row = PanelKit::row(bar, QMargins(12, 4, 12, 4), 8);
    row->addWidget(PanelKit::label(title, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, bar));
    row->addStretch(1);
    *plus = symbolButton(QStringLiteral("plus"), 9, ZODColor::accent(), bar);
    row->addWidget(*plus);
    return bar;
}

QString sliderStyle(const QColor& tint)
{
    return PanelKit::accentSliderStyleSheet().replace(ZODColor::accent().name(), tint.name());
}

/// What a rebuild depends on: everything but the two levels, which their sliders
/// show themselves (a drag must not rebuild the slider under the pointer).
QString shapeKey(const TrackStackStore& s)
{
    QString key = QStringLiteral("%1%2|%3|%4|")
                      .arg(s.showRoles())
                      .arg(s.showLevels())
                      .arg(s.selectedAudioId().value_or(QString()), s.selectedVideoId().value_or(QString()));
    for (const VideoTrack& v : s.videoTracks())
        key += v.id + v.name + v.blendMode + QString::number(v.isHidden) + QString::number(v.isLocked) + u';';
    for (const AudioTrack& a : s.audioTracks())
        key += a.id + a.name + QString::number(a.isMuted) + QString::number(a.isSoloed) + QString::number(a.isLocked)
            + u';';
    return key;
}

} // namespace

ORYNTrackStackPanel::ORYNTrackStackPanel(QWidget* parent)
    : QWidget(parent)
    , m_store(std::make_unique<TrackStackStore>())
{
    QVBoxLayout* col = PanelKit::panelColumn(this, QSize(400, 500));
    auto* header = new QWidget(this);
    PanelKit::fill(header, ZODColor::bgPanel());
    auto* row = PanelKit::row(header, QMargins(12, 8, 12, 8), 8);
    row->addWidget(new SymbolView(QStringLiteral("square.stack"), 11, ZODColor::accent(), header));
    row->addWidget(PanelKit::label(QStringLiteral("Track Stack"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                                   false, header));
    row->addStretch(1);
    TrackStackStore* s = m_store.get();
    const auto toggle = [&](const QString& title, Binding<bool> binding) {
        auto* sw = new PanelSwitch(std::move(binding), header);
        row->addWidget(sw);
        row->addWidget(PanelKit::label(title, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, header));
        connect(s, &TrackStackStore::changed, sw, &PanelSwitch::sync);
    };
    toggle(QStringLiteral("Roles"), {[s] { return s->showRoles(); }, [s](const bool& v) { s->setShowRoles(v); }});
    toggle(QStringLiteral("Levels"), {[s] { return s->showLevels(); }, [s](const bool& v) { s->setShowLevels(v); }});
    col->addWidget(header);
    col->addWidget(PanelKit::divider(ZODColor::border(), this));

    auto* content = new QWidget;
    auto* stack = PanelKit::column(content);
    QPushButton* addVideo = nullptr;
    stack->addWidget(sectionHeader(QStringLiteral("Video"), &addVideo, content));
    addVideo->setToolTip(QStringLiteral("Add Video Track"));
    connect(addVideo, &QPushButton::clicked, this, [s] { s->addVideoTrack(); });
    m_video = new QVBoxLayout;
    m_video->setSpacing(0);
    stack->addLayout(m_video);
    stack->addWidget(PanelKit::divider(ZODColor::border(), content));
    QPushButton* addAudio = nullptr;
    stack->addWidget(sectionHeader(QStringLiteral("Audio"), &addAudio, content));
    addAudio->setToolTip(QStringLiteral("Add Audio Track"));
    auto* menu = new QMenu(addAudio);
    for (const TrackRole role : allCases<TrackRole>())
        menu->addAction(QIcon(OrynSymbols::pixmap(TrackRoleLook::icon(role), 12, ZODColor::textPrimary(), 2.0)),
                        TrackRoleLook::label(role), this, [s, role] { s->addAudioTrack(role); });
    connect(addAudio, &QPushButton::clicked, this,
            [addAudio, menu] { menu->popup(addAudio->mapToGlobal(QPoint(0, addAudio->height()))); });
    m_audio = new QVBoxLayout;
    m_audio->setSpacing(0);
    stack->addLayout(m_audio);
    stack->addStretch(1);
    col->addWidget(PanelKit::scrollArea(content, this), 1);

    m_sync = new SyncCoalescer(this, [this] { rebuild(); });
    m_sync->observe(s, &TrackStackStore::changed);
    rebuild();
}

ORYNTrackStackPanel::~ORYNTrackStackPanel() = default;

void ORYNTrackStackPanel::syncNow()
{
    m_sync->flush();
}

void ORYNTrackStackPanel::rebuild()
{
    const QString key = shapeKey(*m_store);
    if (property("shape").toString() == key && m_video->count() + m_audio->count() > 0)
        return;
    setProperty("shape", key);
    PanelKit::clear(m_video);
    PanelKit::clear(m_audio);
    TrackStackStore* s = m_store.get();
    const QColor rule = ZODColor::withOpacity(ZODColor::border(), 0.5);
    for (const VideoTrack& v : s->videoTracks()) {
        m_video->addWidget(videoTrackRow(v));
        m_video->addWidget(PanelKit::divider(rule, nullptr));
    }
    const bool solo = s->hasSoloedAudio();
    for (const AudioTrack& a : s->audioTracks()) {
        m_audio->addWidget(audioTrackRow(a, solo));
        m_audio->addWidget(PanelKit::divider(rule, nullptr));
    }
}

/// A video track: its visibility, name, clip count, blend mode and lock.
QWidget* ORYNTrackStackPanel::videoTrackRow(const VideoTrack& v)
{
    TrackStackStore* s = m_store.get();
    const QColor selected = ZODColor::withOpacity(ZODColor::accent(), 0.10);
    const QColor lockOrange = PanelKit::systemOrange();
    auto* line = new ClickArea([s, id = v.id] { s->selectVideo(id); });
    line->setObjectName(QStringLiteral("video:") + v.id);
    if (s->selectedVideoId() == v.id)
        PanelKit::fill(line, selected);
    auto* row = PanelKit::row(line, QMargins(12, 8, 12, 8), 8);
    const QString id = v.id;
    QPushButton* eye = symbolButton(v.isHidden ? QStringLiteral("eye.slash") : QStringLiteral("eye"), 10,
                                    v.isHidden ? ZODColor::textSecondary() : ZODColor::accent(), line);
    eye->setFixedWidth(18);
    connect(eye, &QPushButton::clicked, this,
            [s, id] { s->editVideoTrack(id, [](VideoTrack& t) { t.isHidden = !t.isHidden; }); });
    row->addWidget(eye);
    row->addWidget(PanelKit::label(v.name, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line));
    row->addStretch(1);
    row->addWidget(PanelKit::label(CountText::of(v.clipCount, u"clip"), 8, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, line));
    QStringList modes;
    for (const char* m : TrackStackStore::kBlendModes)
        modes.append(QLatin1String(m));
    QComboBox* blend = PanelKit::picker(modes, 8, line);
    blend->setFixedWidth(70);
    PanelKit::styleLook(blend, {.normal = {.padding = {1, 16, 1, 5}, .fontPx = 8}});
    blend->setCurrentText(v.blendMode);
    connect(blend, &QComboBox::currentTextChanged, this,
            [s, id](const QString& mode) { s->editVideoTrack(id, [&](VideoTrack& t) { t.blendMode = mode; }); });
    row->addWidget(blend);
    QPushButton* lock = symbolButton(v.isLocked ? QStringLiteral("lock.fill") : QStringLiteral("lock"), 9,
                                     v.isLocked ? lockOrange : ZODColor::textSecondary(), line);
    connect(lock, &QPushButton::clicked, this,
            [s, id] { s->editVideoTrack(id, [](VideoTrack& t) { t.isLocked = !t.isLocked; }); });
    row->addWidget(lock);
    return line;
}

/// An audio track: its role, name, clip count, mute, solo and lock; the selected one also its levels.
QWidget* ORYNTrackStackPanel::audioTrackRow(const AudioTrack& a, bool solo)
{
    TrackStackStore* s = m_store.get();
    const QColor selected = ZODColor::withOpacity(ZODColor::accent(), 0.10);
    const QColor lockOrange = PanelKit::systemOrange();
    const QString id = a.id;
    const QColor tint = TrackRoleLook::color(a.role);
    const bool isSelected = s->selectedAudioId() == a.id;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("audio:") + a.id);
    auto* boxCol = PanelKit::column(box);
    auto* line = new ClickArea([s, id] { s->selectAudio(id); }, box);
    if (isSelected)
        PanelKit::fill(line, selected);
    auto* row = PanelKit::row(line, QMargins(12, 8, 12, 8), 8);
    if (s->showRoles()) {
        auto* dot = new SymbolView(QStringLiteral("circle.fill"), 6, tint, line);
        row->addWidget(dot);
    }
    const bool muted = TrackStackStore::isEffectiveMuted(a, solo);
    QLabel* name = PanelKit::label(
        a.name, 10, ORYNFontWeight::regular,
        muted ? ZODColor::withOpacity(ZODColor::textSecondary(), 0.5) : ZODColor::textPrimary(), false, line);
    name->setObjectName(QStringLiteral("name"));
    row->addWidget(name);
    if (s->showRoles()) {
        QLabel* badge = PanelKit::label(TrackRoleLook::label(a.role), 7, ORYNFontWeight::regular,
                                        ZODColor::withOpacity(tint, 0.7), false, line);
        PanelKit::addLook(badge,
                          {.normal = {.fill = ZODColor::withOpacity(tint, 0.15), .radius = 4, .padding = {1, 4}}});
        row->addWidget(badge);
    }
    row->addStretch(1);
    row->addWidget(PanelKit::label(QString::number(a.clipCount), 8, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, line));
    QPushButton* m = letterButton(QStringLiteral("M"), a.isMuted, ZODColor::orange(), Qt::white, line);
    m->setObjectName(QStringLiteral("mute"));
    connect(m, &QPushButton::clicked, this, [s, id] { s->toggleMute(id); });
    row->addWidget(m);
    QPushButton* so = letterButton(QStringLiteral("S"), a.isSoloed, ZODColor::yellow(), Qt::black, line);
    so->setObjectName(QStringLiteral("solo"));
    connect(so, &QPushButton::clicked, this, [s, id] { s->toggleSolo(id); });
    row->addWidget(so);
    QPushButton* lock = symbolButton(a.isLocked ? QStringLiteral("lock.fill") : QStringLiteral("lock"), 9,
                                     a.isLocked ? lockOrange : ZODColor::textSecondary(), line);
    connect(lock, &QPushButton::clicked, this,
            [s, id] { s->editAudioTrack(id, [](AudioTrack& t) { t.isLocked = !t.isLocked; }); });
    row->addWidget(lock);
    boxCol->addWidget(line);
    if (isSelected && s->showLevels())
        boxCol->addWidget(levelsStrip(a, box));
    return box;
}

/// The selected audio track's volume and pan sliders, in its role's colour.
QWidget* ORYNTrackStackPanel::levelsStrip(const AudioTrack& a, QWidget* box)
{
    TrackStackStore* s = m_store.get();
    const QString id = a.id;
    const QColor tint = TrackRoleLook::color(a.role);
    auto* strip = new QWidget(box);
    PanelKit::fill(strip, ZODColor::bgLift());
    auto* levels = PanelKit::row(strip, QMargins(12, 0, 12, 8), 8);
    const auto slider = [&](const QString& title, double value, double lo, double hi, int readoutWidth,
                            QString (*text)(double), bool volume) {
        QLabel* l = PanelKit::label(title, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, strip);
        l->setFixedWidth(22);
        levels->addWidget(l);
        auto* sl = new QSlider(Qt::Horizontal, strip);
        sl->setObjectName(volume ? QStringLiteral("volume") : QStringLiteral("pan"));
        sl->setRange(0, kSteps);
        sl->setValue(int(std::lround((value - lo) / (hi - lo) * kSteps)));
        sl->setStyleSheet(sliderStyle(tint));
        sl->setFocusPolicy(Qt::NoFocus);
        levels->addWidget(sl, 1);
        QLabel* readout = PanelKit::label(text(value), 8, ORYNFontWeight::regular, tint, false, strip);
        readout->setFixedWidth(readoutWidth);
        levels->addWidget(readout);
        connect(sl, &QSlider::valueChanged, this, [s, id, lo, hi, readout, text, volume](int v) {
            const double x = lo + (hi - lo) * double(v) / kSteps;
            s->editAudioTrack(id, [&](AudioTrack& t) { (volume ? t.volume : t.pan) = x; });
            readout->setText(text(x));
        });
    };
    slider(QStringLiteral("Vol"), a.volume, -30, 6, 36, &TrackStackStore::volumeText, true);
    slider(QStringLiteral("Pan"), a.pan, -1, 1, 28, &TrackStackStore::panText, false);
    return strip;
}

} // namespace oryn
