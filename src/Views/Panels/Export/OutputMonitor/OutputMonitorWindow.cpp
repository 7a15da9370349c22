/*
 * Shows the program picture full-screen on one screen or on all of them. The controller turns the
 * model's settings into a set of windows keyed by screen name, which sync() creates, moves and
 * deletes. Each window has a player of its own that follows the picture cache and signals finished
 * frames; painting reads the player's current frame and lays brightness, guides, scopes and
 * timecode over it. Model changes reach the controller and the windows separately.
 */
#include "Views/Panels/Export/OutputMonitor/OutputMonitorWindow.h"

#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Models/Timecode.h"
#include "Core/Style/ZODColor.h"
#include "Media/Output/OutputMonitorModel.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Views/Components/PanelKit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

using namespace Qt::StringLiterals;

namespace oryn {

OutputMonitorWindow::OutputMonitorWindow(OutputMonitorModel& model, PlaybackEngine& engine,
                                         TimelinePlayerCache& pictures, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_model(model)
    , m_engine(engine)
    , m_pictures(&pictures)
    , m_player(std::make_unique<ViewerPlayer>(engine))
{
    setObjectName(u"outputMonitorWindow"_s);
    setWindowTitle(u"ORYN Output Monitor"_s);
    // paintEvent() fills the whole rectangle first, so Qt need not clear the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The viewer already plays the sound.
    m_player->setPlaysSound(false);
    connect(m_player.get(), &ViewerPlayer::frameReady, this, qOverload<>(&QWidget::update));
    connect(&pictures, &TimelinePlayerCache::changed, this, &OutputMonitorWindow::followPictures);
    connect(&model, &OutputMonitorModel::changed, this, [this] {
        m_player->setWantsScopes(m_model.showScopes());
        update();
    });
    // The changed signal reports later edits only, so the present setting is applied once here.
    m_player->setWantsScopes(m_model.showScopes());
    followPictures();
}

// Defined here, where ViewerPlayer is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
OutputMonitorWindow::~OutputMonitorWindow() = default;

const QImage& OutputMonitorWindow::picture() const
{
    return m_player->currentFrame().picture;
}

// Points the player at the cache's current item, at construction and again on each cache change.
// If the cache is gone or its item is no timeline composition, the player is emptied and no frame
// is requested.
void OutputMonitorWindow::followPictures()
{
    const auto* item =
        m_pictures ? dynamic_cast<const TimelineCompositionPlayerItem*>(m_pictures->playerItem().get()) : nullptr;
    if (!item) {
        m_player->setPictures(nullptr);
        m_player->setSource(nullptr);
        return;
    }
    // This shared_ptr points at the composition but shares ownership of the item around it, so the
    // composition stays alive while the player holds it, even after the cache has moved to another
    // item.
    m_player->setSource(std::shared_ptr<const Composition>(m_pictures->playerItem(), &item->composition()));
    m_player->setPictures(item->pictures());
    if (item->pictures())
        m_frameRate = item->pictures()->frameRate;
    m_player->requestCurrentFrame();
}

void OutputMonitorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The player's box is in device pixels: a 1920 × 1080 window at a ratio of 2 asks for 3840 ×
    // 2160. The request after it brings a frame of the new size even when playback stands still.
    m_player->setPreviewBox((QSizeF(size()) * devicePixelRatioF()).toSize());
    m_player->requestCurrentFrame();
}

void OutputMonitorWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::black());
    const QImage& image = picture();
    QRectF box;
    if (!image.isNull()) {
        // Fits the picture with its proportions kept and centres it: 1440 × 1080 in a 1920 × 1080
        // window leaves 240 px on either side.
        const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        box = QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        // Flip, composition mode and opacity must end with the picture, or the guides, scopes and
        // timecode would be mirrored and blended as well.
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Mirrors about the window's vertical centre line, x becoming width − x. The centred box
        // lands on itself with its content reversed.
        if (m_model.flipHorizontal()) {
            p.translate(width(), 0);
            p.scale(-1, 1);
        }
        p.drawImage(box, image);
        // Brightness: darker by black over the picture, brighter by adding it again.
        const double gain = m_model.brightness() / 100.0;
        // At 60 % the black has an opacity of lround(0.4 × 255) / 255 = 102 / 255, which leaves 60
        // % of the light.
        if (gain < 1.0) {
            p.fillRect(box, ZODColor::withOpacity(ZODColor::black(), int(std::lround((1.0 - gain) * 255)) / 255.0));
        } else if (gain > 1.0) {
            // At 150 % a second copy is added at half opacity, giving 1.5 times the light, clipped
            // at full. One extra copy is the limit, so values above 200 % look like 200 %.
            p.setCompositionMode(QPainter::CompositionMode_Plus);
            p.setOpacity(std::min(1.0, gain - 1.0));
            p.drawImage(box, image);
        }
        p.restore();
    } else {
        // Without a picture the guides are laid out over the whole window.
        box = QRectF(rect());
    }
    if (m_model.showSafeArea()) {
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 160 / 255.0), 1, Qt::DashLine));
        // Frames at 90 % and 80 % of each side, about the picture's centre: 1728 × 972 and 1536 ×
        // 864 for 1920 × 1080.
        for (const double share : {0.9, 0.8}) {
            const QSizeF s = box.size() * share;
            p.drawRect(QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s));
        }
    }
    if (m_model.showScopes())
        paintScopes(p);
    if (m_model.showTimecode()) {
        QFont font(u"monospace"_s);
        font.setStyleHint(QFont::Monospace);
        // Scales with the window, 45 px at a height of 1080, but never below 14 px.
        font.setPixelSize(std::max(14, int(height() / 24)));
        p.setFont(font);
        const QString text = Timecode::readout(m_engine.playheadFrame(), m_frameRate);
        const QRectF bounds = p.boundingRect(rect(), Qt::AlignHCenter | Qt::AlignBottom, text);
        const QRectF plate = bounds.adjusted(-8, -4, 8, 4).translated(0, -height() * 0.05);
        p.fillRect(plate, ZODColor::withOpacity(ZODColor::black(), 170 / 255.0));
        p.setPen(ZODColor::white());
        p.drawText(plate, Qt::AlignCenter, text);
    }
}

void OutputMonitorWindow::paintScopes(QPainter& p)
{
    const auto& scopes = m_player->currentFrame().scopes;
    if (!scopes || scopes->waveformRows.isEmpty())
        return;
    // A quarter of the screen's width in its lower right corner, 0 % to 100 % luma.
    const double w = std::max(160.0, width() * 0.25);
    // A 16:9 plate: 480 × 270 in a window 1920 wide, and at least 160 × 90.
    const double h = std::max(90.0, w * 9.0 / 16.0);
    const QRectF plate(width() - w - 24, height() - h - 24, w, h);
    p.save();
    p.fillRect(plate, ZODColor::withOpacity(ZODColor::black(), 190 / 255.0));
    const QRectF r = plate.adjusted(8, 8, -8, -8);
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 40 / 255.0), 1));
    for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0})
        p.drawLine(QPointF(r.left(), r.bottom() - r.height() * f), QPointF(r.right(), r.bottom() - r.height() * f));
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::withOpacity(PanelKit::systemGreen(), 150 / 255.0));
    const qsizetype columns = scopes->waveformRows.size();
    for (qsizetype c = 0; c < columns; ++c) {
        // The half step centres each column in its share: four columns over 400 px lie at 50, 150,
        // 250 and 350. Luma outside 0 to 1 is clamped onto the bottom or top line.
        const double x = r.left() + (double(c) + 0.5) * r.width() / double(columns);
        for (const double luma : scopes->waveformRows[c])
            p.drawRect(QRectF(x - 0.75, r.bottom() - std::clamp(luma, 0.0, 1.0) * r.height() - 0.75, 1.5, 1.5));
    }
    p.restore();
}

OutputMonitorController::OutputMonitorController(OutputMonitorModel& model, PlaybackEngine& engine,
                                                 TimelinePlayerCache& pictures, QObject* session)
    : QObject(session)
    , m_model(model)
    , m_engine(engine)
    , m_pictures(pictures)
{
    setObjectName(u"outputMonitorController"_s);
    connect(&m_model, &OutputMonitorModel::changed, this, &OutputMonitorController::sync);
    sync();
}

// The windows are made without a parent, so they are deleted here. A QPointer gives null for one
// already gone, and deleting null does nothing.
OutputMonitorController::~OutputMonitorController()
{
    for (const QPointer<OutputMonitorWindow>& w : std::as_const(m_windows))
        delete w.data();
}

// A name missing from the map yields an empty QPointer and so null.
OutputMonitorWindow* OutputMonitorController::window() const
{
    return m_windows.value(m_model.device()).data();
}

QList<OutputMonitorWindow*> OutputMonitorController::windows() const
{
    QList<OutputMonitorWindow*> shown;
    for (const QPointer<OutputMonitorWindow>& w : m_windows)
        if (w)
            shown.append(w.data());
    return shown;
}

// Finds the controller by object name among the session's direct children, so the name here and in
// the constructor must stay the same. When one exists, the engine and pictures passed in are
// ignored.
OutputMonitorController& OutputMonitorController::of(QObject& session, PlaybackEngine& engine,
                                                     TimelinePlayerCache& pictures)
{
    if (auto* existing =
            session.findChild<OutputMonitorController*>(u"outputMonitorController"_s, Qt::FindDirectChildrenOnly))
        return *existing;
    return *new OutputMonitorController(OutputMonitorModel::shared(), engine, pictures, &session);
}

void OutputMonitorController::sync()
{
    // The screens that get the picture: the chosen one, or with "Send to All
    // Displays" every one there is, while the chosen one is there.
    QMap<QString, QScreen*> wanted;
    for (QScreen* candidate : QGuiApplication::screens())
        if (candidate->name() == m_model.device() || m_model.sendToAllDisplays())
            wanted.insert(candidate->name(), candidate);
    // "Send to All Displays" does not stand alone: with screen A chosen but only B connected, no
    // window is shown.
    if (!m_model.isEnabled() || !wanted.contains(m_model.device()))
        wanted.clear();
    // erase() returns the next entry, so the iterator is advanced only when an entry stays.
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (!it.value() || !wanted.contains(it.key())) {
            delete it.value().data();
            it = m_windows.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        // operator[] adds an empty entry for a new name, and the reference stores the new window
        // straight into the map.
        QPointer<OutputMonitorWindow>& window = m_windows[it.key()];
        if (!window)
            window = new OutputMonitorWindow(m_model, m_engine, m_pictures);
        QScreen* screen = it.value();
        if (window->screen() != screen) {
            window->hide();
            window->setScreen(screen);
        }
        // Screen geometry is in desktop coordinates, so this places the window on its screen
        // before it goes full-screen.
        window->setGeometry(screen->geometry());
        window->showFullScreen();
    }
}

} // namespace oryn
