// The veil that dims the viewer's transport: a bar of buttons and text under it
// looks as the same bar drawn through an opacity effect at that opacity (one code
// value apart at most, at 1x and 2x), it follows the bar and shows only while the
// bar is faded, and a click on a button under it reaches the button.

#include "Views/Editor/Viewer/TransportFadeVeil.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynDesktopLook.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace oryn {
namespace {

/// An opaque bar, as the transport is: its own ground, buttons and a readout.
class Bar : public QWidget {
public:
    explicit Bar(QWidget* parent)
        : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->addWidget(new QPushButton(QStringLiteral("Play")));
        button = new QPushButton(QStringLiteral("Loop"));
        row->addWidget(button);
        auto* readout = new QLabel(QStringLiteral("00:00:12:04"));
        readout->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
        row->addWidget(readout);
        setFixedHeight(36);
    }
    QPushButton* button = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ZODColor::bgPanel());
        p.fillRect(QRectF(0, 0, width() / 3.0, height()), ZODColor::accent());
    }
};

/// A panel of a plain ground with room above the bar, the bar at its foot.
struct Panel {
    Panel()
    {
        root = std::make_unique<QWidget>();
        root->setAutoFillBackground(true);
        QPalette pal = root->palette();
        pal.setColor(QPalette::Window, ZODColor::bgDeep());
        root->setPalette(pal);
        auto* column = new QVBoxLayout(root.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        bar = new Bar(root.get());
        column->addWidget(bar);
        root->resize(420, 120);
    }
    std::unique_ptr<QWidget> root;
    Bar* bar = nullptr;
};

int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const uchar*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const uchar*>(y.constScanLine(row));
        for (int i = 0; i < x.width() * 4; ++i)
            largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}

TEST(TransportFadeVeil, LooksAsTheBarDrawnThroughAnOpacityEffect)
{
    OrynDesktopLook::install();
    for (const double opacity : {0.65, 0.3, 0.9}) {
        Panel effected;
        auto* effect = new QGraphicsOpacityEffect(effected.bar);
        effect->setOpacity(opacity);
        effected.bar->setGraphicsEffect(effect);
        effected.root->show();

        Panel veiled;
        auto* veil = new TransportFadeVeil(veiled.bar, [] { return ZODColor::bgDeep(); });
        veil->setOpacity(opacity);
        veiled.root->show();
        EXPECT_FALSE(veil->isHidden());

        Panel plain;
        plain.root->show();
        for (const qreal dpr : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << opacity << " at " << dpr << "x");
            const QImage expected = WidgetSnapshot::render(effected.root.get(), dpr);
            const QImage drawn = WidgetSnapshot::render(veiled.root.get(), dpr);
            EXPECT_LE(largestDifference(expected, drawn), 1);
            // And it is faded at all: the plain bar differs.
            EXPECT_GT(largestDifference(WidgetSnapshot::render(plain.root.get(), dpr), drawn), 8);
        }
    }
}

TEST(TransportFadeVeil, FollowsTheBarAndShowsOnlyWhileItIsFaded)
{
    Panel panel;
    auto* veil = new TransportFadeVeil(panel.bar, [] { return ZODColor::bgDeep(); });
    panel.root->show();
    EXPECT_TRUE(veil->isHidden());
    veil->setOpacity(0.65);
    EXPECT_FALSE(veil->isHidden());
    EXPECT_EQ(veil->geometry(), panel.bar->geometry());

    panel.root->resize(520, 200);
    panel.root->layout()->activate();
    EXPECT_EQ(veil->geometry(), panel.bar->geometry());

    // A click on a button under the veil finds the button.
    const QPoint centre = panel.bar->button->geometry().center() + panel.bar->pos();
    QWidget* hit = panel.root->childAt(centre);
    EXPECT_TRUE(hit == panel.bar->button || panel.bar->button->isAncestorOf(hit));

    panel.bar->hide();
    EXPECT_TRUE(veil->isHidden());
    panel.bar->show();
    EXPECT_FALSE(veil->isHidden());
    veil->setOpacity(1.0);
    EXPECT_TRUE(veil->isHidden());
}

} // namespace
} // namespace oryn
