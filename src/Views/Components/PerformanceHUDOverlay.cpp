#include "Views/Components/PerformanceHUDOverlay.h"

#include "Core/Style/KitTextRules.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/PerformanceHUD.h"
#include "Core/Style/ZODColor.h"
#include "Theme/ORYNViewExtensions.h"

#include <QPainter>
#include <QTimerEvent>

namespace oryn {

namespace {
struct Metric {
    QString label;
    QString value;
    QColor color;
};

QFont labelFont()
{
    QFont f = ORYNType::systemFont(8, ORYNFontWeight::semibold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return f;
}
QFont valueFont()
{
    return ORYNType::systemFont(10, ORYNFontWeight::semibold, true);
}

QList<Metric> metrics(const PerformanceHUD& hud)
{
    return {{QStringLiteral("FPS"), KitTextRules::hudFps(hud.fps()), KitTextRules::hudFpsColor(hud.fps())},
            {QStringLiteral("MEM"), KitTextRules::hudMemory(hud.memoryMB()), ZODColor::ink6()},
            {QStringLiteral("AI"), KitTextRules::hudAI(hud.lastAIInferenceMs()), ZODColor::ink6()}};
}

const ShadowSpec kShadow{QColor::fromRgbF(0, 0, 0, 0.4f), 4, {0, 2}};
} // namespace

ORYNPerformanceHUDOverlay::ORYNPerformanceHUDOverlay(PerformanceHUD& hud, QWidget* parent)
    : QWidget(parent)
    , m_hud(hud)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_hud, &PerformanceHUD::changed, this, [this] { sync(); });
    sync();
}

void ORYNPerformanceHUDOverlay::setAnimating(bool animating)
{
    m_animating = animating;
    sync();
}

void ORYNPerformanceHUDOverlay::sync()
{
    const bool run = m_hud.visible() && m_animating;
    if (run && !m_timerId)
        m_timerId = startTimer(16, Qt::PreciseTimer);
    else if (!run && m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    updateGeometry();
    update();
}

void ORYNPerformanceHUDOverlay::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_timerId)
        update();
}

QSize ORYNPerformanceHUDOverlay::sizeHint() const
{
    // Hidden, it draws nothing and takes no room; its faces are loaded once shown.
    if (!m_hud.visible())
        return {0, 0};
    const QFontMetrics lf(labelFont()), vf(valueFont());
    int w = 24 + 2 * (12 + 1 + 12);
    for (const Metric& m : metrics(m_hud))
        w += lf.horizontalAdvance(m.label) + 4 + vf.horizontalAdvance(m.value);
    const QMargins room = kShadow.extent();
    return QSize(w, std::max(lf.height(), vf.height()) + 8).grownBy(room);
}

void ORYNPerformanceHUDOverlay::paintEvent(QPaintEvent*)
{
    if (!m_hud.visible())
        return;
    m_hud.countFrame();
    QPainter p(this);
    const QRectF shape = QRectF(rect()).marginsRemoved(kShadow.extent());
    SurfaceStyle s;
    s.fill = ZODColor::withOpacity(ZODColor::ink2(), 0.92);
    s.cornerRadius = 4;
    s.borderColor = ZODColor::ink4();
    s.borderWidth = 1;
    s.shadow = kShadow;
    paintSurface(p, shape, s);
    double x = shape.left() + 12;
    const QFontMetrics lf(labelFont()), vf(valueFont());
    const QList<Metric> ms = metrics(m_hud);
    for (int i = 0; i < ms.size(); ++i) {
        if (i > 0) {
            p.fillRect(QRectF(x, shape.center().y() - 6, 1, 12), ZODColor::ink4());
            x += 1 + 12;
        }
        p.setFont(labelFont());
        p.setPen(ZODColor::ink5());
        p.drawText(QRectF(x, shape.top(), lf.horizontalAdvance(ms[i].label) + 1, shape.height()), Qt::AlignVCenter,
                   ms[i].label);
        x += lf.horizontalAdvance(ms[i].label) + 4;
        p.setFont(valueFont());
        p.setPen(ms[i].color);
        p.drawText(QRectF(x, shape.top(), vf.horizontalAdvance(ms[i].value) + 1, shape.height()), Qt::AlignVCenter,
                   ms[i].value);
        x += vf.horizontalAdvance(ms[i].value) + 12;
    }
}

} // namespace oryn
