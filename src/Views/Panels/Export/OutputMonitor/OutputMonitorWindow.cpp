#include "Views/Panels/Export/OutputMonitor/OutputMonitorWindow.h"

#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/PlaybackEngine.h"
#include "Media/Output/OutputMonitorModel.h"
#include "Media/Viewer/ViewerPlayer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

QString timecode(qint64 frame, double fps)
{
    const qint64 rate = std::max<qint64>(1, std::llround(fps));
    frame = std::max<qint64>(0, frame);
    const qint64 seconds = frame / rate;
    return u"%1:%2:%3:%4"_s.arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(frame % rate, 2, 10, QLatin1Char('0'));
}

} // namespace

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
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The viewer already plays the sound.
    m_player->setPlaysSound(false);
    connect(m_player.get(), &ViewerPlayer::frameReady, this, qOverload<>(&QWidget::update));
    connect(&pictures, &TimelinePlayerCache::changed, this, &OutputMonitorWindow::followPictures);
    connect(&model, &OutputMonitorModel::changed, this, qOverload<>(&QWidget::update));
    followPictures();
}

OutputMonitorWindow::~OutputMonitorWindow() = default;

const QImage& OutputMonitorWindow::picture() const
{
    return m_player->currentFrame().picture;
}

void OutputMonitorWindow::followPictures()
{
    const auto* item =
        m_pictures ? dynamic_cast<const TimelineCompositionPlayerItem*>(m_pictures->playerItem().get()) : nullptr;
    if (!item) {
        m_player->setPictures(nullptr);
        m_player->setSource(nullptr);
        return;
    }
    m_player->setSource(std::shared_ptr<const Composition>(m_pictures->playerItem(), &item->composition()));
    m_player->setPictures(item->pictures());
    if (item->pictures())
        m_frameRate = item->pictures()->frameRate;
    m_player->requestCurrentFrame();
}

void OutputMonitorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_player->setPreviewBox((QSizeF(size()) * devicePixelRatioF()).toSize());
    m_player->requestCurrentFrame();
}

void OutputMonitorWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QImage& image = picture();
    QRectF box;
    if (!image.isNull()) {
        const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        box = QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_model.flipHorizontal()) {
            p.translate(width(), 0);
            p.scale(-1, 1);
        }
        p.drawImage(box, image);
        // Brightness: darker by black over the picture, brighter by adding it again.
        const double gain = m_model.brightness() / 100.0;
        if (gain < 1.0) {
            p.fillRect(box, QColor(0, 0, 0, int(std::lround((1.0 - gain) * 255))));
        } else if (gain > 1.0) {
            p.setCompositionMode(QPainter::CompositionMode_Plus);
            p.setOpacity(std::min(1.0, gain - 1.0));
            p.drawImage(box, image);
        }
        p.restore();
    } else {
        box = QRectF(rect());
    }
    if (m_model.showSafeArea()) {
        p.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DashLine));
        for (const double share : {0.9, 0.8}) {
            const QSizeF s = box.size() * share;
            p.drawRect(QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s));
        }
    }
    if (m_model.showTimecode()) {
        QFont font(u"monospace"_s);
        font.setStyleHint(QFont::Monospace);
        font.setPixelSize(std::max(14, int(height() / 24)));
        p.setFont(font);
        const QString text = timecode(m_engine.playheadFrame(), m_frameRate);
        const QRectF bounds = p.boundingRect(rect(), Qt::AlignHCenter | Qt::AlignBottom, text);
        const QRectF plate = bounds.adjusted(-8, -4, 8, 4).translated(0, -height() * 0.05);
        p.fillRect(plate, QColor(0, 0, 0, 170));
        p.setPen(Qt::white);
        p.drawText(plate, Qt::AlignCenter, text);
    }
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

OutputMonitorController::~OutputMonitorController()
{
    delete m_window;
}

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
    QScreen* screen = nullptr;
    for (QScreen* candidate : QGuiApplication::screens())
        if (candidate->name() == m_model.device())
            screen = candidate;
    if (!m_model.isEnabled() || !screen) {
        delete m_window;
        return;
    }
    if (!m_window)
        m_window = new OutputMonitorWindow(m_model, m_engine, m_pictures);
    if (m_window->screen() != screen) {
        m_window->hide();
        m_window->setScreen(screen);
    }
    m_window->setGeometry(screen->geometry());
    m_window->showFullScreen();
}

} // namespace oryn
