#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn::test {

/// Runs the current test again in a child process on a session bus of its own
/// (dbus-run-session); true when this already is that child, which then runs the
/// test's body. With `noActivation`, the bus starts no service on demand: a name
/// is owned only by what the test starts itself, so "no Secret Service" stays so
/// even where gnome-keyring is installed.
inline bool onPrivateSessionBus(bool noActivation = false)
{
    constexpr const char* kChildVariable = "ORYN_KEYRING_TEST_PRIVATE_BUS";
    if (qEnvironmentVariableIsSet(kChildVariable))
        return true;
    const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (runner.isEmpty()) {
        ADD_FAILURE() << "dbus-run-session is missing (package dbus)";
        return false;
    }
    QTemporaryDir dir;
    QStringList arguments;
    if (noActivation) {
        // A session bus without any service directory.
        QFile config(dir.filePath(QStringLiteral("session.conf")));
        if (!config.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot write the bus configuration";
            return false;
        }
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        arguments << QStringLiteral("--config-file=") + config.fileName();
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    arguments << QStringLiteral("--") << QCoreApplication::applicationFilePath()
              << QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(runner, arguments);
    const bool finished = child.waitForFinished(600'000);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return false;
}

} // namespace oryn::test
