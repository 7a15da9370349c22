#include "Views/Components/KeyRecorder.h"

#include "Core/Input/KeyGlyphs.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace oryn {

KeyRecorder::KeyRecorder(std::function<void(const QString&)> onRecord, std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
    , m_onRecord(std::move(onRecord))
    , m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("keyRecorder"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(100, 22);
    setAccessibleName(QStringLiteral("Recording…"));
    // Recording starts with the recorder, before the layout gets round to showing it.
    startCapture();
}

KeyRecorder::~KeyRecorder()
{
    stopCapture();
}

void KeyRecorder::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startCapture();
    if (m_capturing)
        setFocus(Qt::OtherFocusReason);
}

void KeyRecorder::hideEvent(QHideEvent* event)
{
    stopCapture();
    QWidget::hideEvent(event);
}

void KeyRecorder::startCapture()
{
    if (m_capturing || m_done)
        return;
    m_capturing = true;
    // Every key press of the application comes here first: the filter is installed
    // after the window's shortcut router, and filters run newest first. So the key
    // is recorded, not run, wherever the focus is.
    qApp->installEventFilter(this);
}

void KeyRecorder::stopCapture()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    qApp->removeEventFilter(this);
}

bool KeyRecorder::handlePress(const QKeyEvent& press)
{
    if (press.key() == Qt::Key_Escape) {
        m_done = true;
        stopCapture();
        if (const auto cancel = m_onCancel)
            cancel();
        return true;
    }
    const QString keyString = KeyGlyphs::fromEvent(press);
    if (keyString.isEmpty())
        return true; // a modifier alone: keep waiting
    m_done = true;
    stopCapture();
    if (const auto record = m_onRecord)
        record(keyString);
    return true;
}

bool KeyRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_capturing)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so no shortcut anywhere takes the key while it is recorded.
        event->accept();
        return true;
    case QEvent::KeyPress: return handlePress(*static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: return true;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void KeyRecorder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = ZODColor::accent();
    QPainterPath fill;
    fill.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(fill, ZODColor::withOpacity(accent, 0.14));
    QPainterPath edge;
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(QPen(ZODColor::withOpacity(accent, 0.8), 1));
    p.drawPath(edge);
    p.setPen(accent);
    p.setFont(ORYNType::systemFont(11, ORYNFontWeight::medium, true));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Recording…"));
}

} // namespace oryn
