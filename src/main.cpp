#include "App/CommandLine.h"
#include "App/UI/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Headless switches are handled before any GUI object is created, so they
    // never need a display or a secret service.
    if (const auto status = oryn::app::runHeadlessIfRequested(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ORYN"));
    QApplication::setOrganizationName(QStringLiteral("ORYN"));

    oryn::app::MainWindow window;
    window.show();
    return QApplication::exec();
}
