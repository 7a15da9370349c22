// A screen reader drives the kit's controls from another process over the
// accessibility bus: a real client on a private session bus, with the bus's own
// launcher and registry, presses the buttons and sets the values as Orca's
// would, and each control does what a click or a drag does.
//
// The controls run in a child copy of this program on a virtual X display (the
// offscreen platform has no bus bridge); the test reads that run's verdict.

#include "App/Launch/UI/LaunchWidgets.h"
#include "Theme/OrynDesktopLook.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PanelKit.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oryn {
namespace {

constexpr int kWaitMs = 600'000;
constexpr int kRunMs = 1'200'000;
constexpr const char* kChildVariable = "ORYN_ACCESSIBILITY_BUS_CHILD";
constexpr const char* kSystemPython = "/usr/bin/python3";

// The client: finds this program among the registry's applications by its process
// id, waiting for it to register (the registry announces each new child; a slow
// look every second covers an announcement sent before the client listened), then
// runs each step by accessible name: "press NAME" runs the control's Press (or
// Toggle) action, "set NAME VALUE" writes its current value.
const char* const kClient = R"PY(
import sys
import dbus
import dbus.mainloop.glib
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
pid = int(sys.argv[1])
steps = sys.argv[2:]
session = dbus.SessionBus()
address = session.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(dbus_interface='org.a11y.Bus')
bus = dbus.bus.BusConnection(address)
ACC = 'org.a11y.atspi.Accessible'
PROPS = 'org.freedesktop.DBus.Properties'
ROOT = '/org/a11y/atspi/accessible/root'

def app_of_pid():
    registry = bus.get_object('org.a11y.atspi.Registry', ROOT)
    for name, path in registry.GetChildren(dbus_interface=ACC):
        try:
            owner = bus.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus')
            if int(owner.GetConnectionUnixProcessID(name, dbus_interface='org.freedesktop.DBus')) == pid:
                return name, path
        except dbus.DBusException:
            pass
    return None

loop = GLib.MainLoop()
found = [app_of_pid()]
def look(*_):
    if found[0] is None:
        found[0] = app_of_pid()
    if found[0] is not None:
        loop.quit()
        return False
    return True
def give_up():
    loop.quit()
    return False
if found[0] is None:
    bus.add_signal_receiver(look, signal_name='ChildrenChanged', dbus_interface='org.a11y.atspi.Event.Object')
    GLib.timeout_add(1000, look)
    GLib.timeout_add_seconds(600, give_up)
    loop.run()
if found[0] is None:
    print('the application never registered with the accessibility registry', file=sys.stderr)
    sys.exit(3)

def find(node, name):
    obj = bus.get_object(*node)
    if obj.Get(ACC, 'Name', dbus_interface=PROPS) == name:
        return obj
    for child in obj.GetChildren(dbus_interface=ACC):
        hit = find((child[0], child[1]), name)
        if hit is not None:
            return hit
    return None

for step in steps:
    verb, rest = step.split(' ', 1)
    if verb == 'set':
        name, value = rest.rsplit(' ', 1)
    else:
        name = rest
    target = find(found[0], name)
    if target is None:
        print('no accessible named', name, file=sys.stderr)
        sys.exit(4)
    if verb == 'press':
        count = int(target.Get('org.a11y.atspi.Action', 'NActions', dbus_interface=PROPS))
        names = [str(target.GetName(i, dbus_interface='org.a11y.atspi.Action')) for i in range(count)]
        wanted = 'Press' if 'Press' in names else 'Toggle'
        if wanted not in names:
            print(name, 'offers neither Press nor Toggle:', names, file=sys.stderr)
            sys.exit(5)
        if not target.DoAction(names.index(wanted), dbus_interface='org.a11y.atspi.Action'):
            print(name, 'refused', wanted, file=sys.stderr)
            sys.exit(6)
    else:
        target.Set('org.a11y.atspi.Value', 'CurrentValue', dbus.Double(float(value)), dbus_interface=PROPS)
    print('done', step)
)PY";

/// Why the bus cannot be tried on this machine; empty when it can.
QString missingTools()
{
    for (const char* tool : {"xvfb-run", "Xvfb", "dbus-run-session"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
    if (!QFileInfo::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")))
        return QStringLiteral("at-spi2-core is not installed");
    QProcess python;
    python.start(QString::fromLatin1(kSystemPython), {QStringLiteral("-c"), QStringLiteral("import dbus, gi")});
    if (!python.waitForFinished(kWaitMs) || python.exitCode() != 0)
        return QStringLiteral("the system Python has no dbus or gi module");
    return {};
}

TEST(KitAccessibleActionsOverTheBus, AClientOnTheBusPressesAndSetsEveryKitControl)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "the child run holds the controls";
    if (const QString missing = missingTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    std::unique_ptr<QTemporaryDir> runtime = test::makeTempDir();
    QFile::setPermissions(runtime->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // The bus's socket and the display's cookie stay in this run's own folder.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime->path());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    // Under AddressSanitizer: the X keyboard library copies names with strndup out of
    // buffers without a terminating zero, which strndup allows and strict string
    // checks report; the child's own code is checked as before.
    const QString strict = QStringLiteral("strict_string_checks=1");
    if (QString asan = env.value(QStringLiteral("ASAN_OPTIONS")); asan.contains(strict))
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan.replace(strict, QStringLiteral("strict_string_checks=0")));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // xvfb-run takes the first free display from the number given: started from one
    // of this process's own, two runs at the same moment do not race for one number.
    const QString firstDisplay = QString::number(100 + QCoreApplication::applicationPid() % 800);
    child.start(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("-n"), firstDisplay, QStringLiteral("-f"),
                 runtime->filePath(QStringLiteral("Xauthority")), QStringLiteral("dbus-run-session"),
                 QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=KitAccessibleActionsOverTheBus.ChildRun")});
    ASSERT_TRUE(child.waitForFinished(kRunMs)) << "the child run did not end";
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[       OK ] KitAccessibleActionsOverTheBus.ChildRun")))
        << out.toStdString();
}

TEST(KitAccessibleActionsOverTheBus, ChildRun)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs as the child of the test above, on its own display and bus";
    OrynDesktopLook::install();
    QWidget host;
    host.setWindowTitle(QStringLiteral("Kit controls"));
    auto* column = new QVBoxLayout(&host);
    int areaClicks = 0;
    auto* area = new ClickArea([&] { ++areaClicks; }, &host);
    new QLabel(QStringLiteral("Open Recent"), area);
    column->addWidget(area);
    int prominentClicks = 0;
    QPushButton* prominent = PanelKit::prominentButton(QStringLiteral("Apply"), &host);
    QObject::connect(prominent, &QPushButton::clicked, [&] { ++prominentClicks; });
    column->addWidget(prominent);
    auto* filled = new FilledButton(QStringLiteral("Create Account"), Qt::blue, &host);
    QSignalSpy filledClicks(filled, &QAbstractButton::clicked);
    column->addWidget(filled);
    bool toggled = false;
    auto* toggle = new BoundToggle(Binding<bool>::to(toggled), QStringLiteral("Loop"), &host);
    column->addWidget(toggle);
    int segment = 0;
    auto* picker = new BoundSegmentedPicker(
        Binding<int>::to(segment), {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, &host);
    column->addWidget(picker);
    double level = 0;
    auto* slider = new BoundSlider(Binding<double>::to(level), 0, 10, &host);
    slider->setAccessibleName(QStringLiteral("Level"));
    column->addWidget(slider);
    double amount = 1;
    auto* stepper = new BoundStepper(Binding<double>::to(amount), 0, 100, 1, 0, &host);
    stepper->setAccessibleName(QStringLiteral("Amount"));
    column->addWidget(stepper);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    const QString script = dir->filePath(QStringLiteral("client.py"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kClient);
    file.close();
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    QSignalSpy finished(&client, &QProcess::finished);
    client.start(QString::fromLatin1(kSystemPython),
                 {script, QString::number(QCoreApplication::applicationPid()), QStringLiteral("press Open Recent"),
                  QStringLiteral("press Apply"), QStringLiteral("press Create Account"), QStringLiteral("press Loop"),
                  QStringLiteral("press Three"), QStringLiteral("set Level %1").arg(slider->positionOf(7.5)),
                  QStringLiteral("set Amount 42")});
    // The client's calls are answered on this thread: the wait runs its event loop.
    ASSERT_TRUE(finished.wait(kRunMs)) << "the client did not end";
    const QString said = QString::fromUtf8(client.readAll());
    ASSERT_EQ(client.exitCode(), 0) << said.toStdString();
    // The filled button clicks when its press animation ends.
    if (filledClicks.isEmpty()) {
        ASSERT_TRUE(filledClicks.wait(kWaitMs)) << "the press never clicked";
    }
    EXPECT_EQ(areaClicks, 1);
    EXPECT_EQ(prominentClicks, 1);
    EXPECT_EQ(filledClicks.size(), 1);
    EXPECT_TRUE(toggled);
    EXPECT_EQ(segment, 2);
    EXPECT_DOUBLE_EQ(level, 7.5);
    EXPECT_DOUBLE_EQ(amount, 42);
}

} // namespace
} // namespace oryn
