// Updates inside a floating panel at rest, as a panel's live readouts make them: one
// label of a forty-row panel changes and is painted, N times, in a window on the
// offscreen platform. The panel with the standard shadow runs beside the same panel
// without a shadow (the peer): the shadow must cost an update next to nothing.
// Measured: the GUI thread's CPU time and how many widgets paint per update.
// Goal: CPU with the shadow at most 1.25 × the peer's.

#include "BenchHarness.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "StallProbe.h"
#include "Views/Components/FloatingPanelFrame.h"

#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace oryn;
namespace bench = oryn::bench;

// Counts the paint events of every widget it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Figures {
    double cpuMs = 0;
    double paintsPerUpdate = 0;
};

Figures updatePanel(const FloatingPanelLook& look, int updates)
{
    FakeScheduler clock;
    QWidget window;
    window.resize(1280, 800);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    QLabel* readout = nullptr;
    for (int row = 0; row < 40; ++row) {
        auto* line = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("Setting %1").arg(row));
        line->addWidget(label);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setValue(row * 2);
        line->addWidget(slider);
        column->addLayout(line);
        if (row == 20)
            readout = label;
    }
    auto* frame = new FloatingPanelFrame(content, look, clock, &window);
    frame->setGeometry(400, 40, *look.width, *look.height);
    frame->present(true);
    window.show();
    QCoreApplication::processEvents();
    if (!window.windowHandle() || !window.windowHandle()->isExposed())
        return {};
    window.repaint();
    PaintCounter counter;
    for (QWidget* w : content->findChildren<QWidget*>())
        w->installEventFilter(&counter);
    content->installEventFilter(&counter);
    const qint64 start = bench::threadCpuNs();
    for (int i = 0; i < updates; ++i) {
        readout->setText(QStringLiteral("Level %1 dB").arg(-i % 60));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return {double(bench::threadCpuNs() - start) / 1e6, double(counter.paints) / updates};
}

void FloatingPanelUpdatesAtRest(benchmark::State& state)
{
    const int updates = bench::pick(2000, 20);
    const FloatingPanelLook shadowed = FloatingPanelLook::standard(420, 720, 10);
    const FloatingPanelLook plain = FloatingPanelLook::unshadowed(420, 720, 10);
    for (auto _ : state) {
        std::vector<double> ours;
        std::vector<double> peer;
        Figures last;
        Figures lastPeer;
        for (int round = 0; round < bench::rounds(3); ++round) {
            last = updatePanel(shadowed, updates);
            lastPeer = updatePanel(plain, updates);
            ours.push_back(last.cpuMs);
            peer.push_back(lastPeer.cpuMs);
        }
        const double oursMs = bench::median(ours);
        const double peerMs = bench::median(peer);
        state.SetIterationTime(oursMs / 1000);
        const QString goal =
            QStringLiteral("%1 updates in a floating panel at rest: shadow CPU <= 1.25 x unshadowed").arg(updates);
        if (peerMs <= 0) {
            bench::recordGoal(goal, QStringLiteral("the window was not exposed"), bench::Verdict::notMeasured);
        } else {
            bench::judgeAtMost(goal, oursMs / peerMs, 1.25, QStringLiteral("x"));
        }
        std::printf("%s\n  GUI-thread CPU: shadowed %.1f ms, unshadowed %.1f ms; widgets painted per update: "
                    "%.1f and %.1f (%s)\n",
                    qPrintable(bench::goalLine(goal)), oursMs, peerMs, last.paintsPerUpdate, lastPeer.paintsPerUpdate,
                    qPrintable(bench::loadAverage()));
    }
}

BENCHMARK(FloatingPanelUpdatesAtRest)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
