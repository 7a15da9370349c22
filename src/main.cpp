#include "App/CommandLine.h"
#include "App/UI/MainWindow.h"
#include "Views/Components/KitGallery.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Headless switches are handled before any GUI object is created, so they
    // never need a display or a secret service.
    if (const auto status = oryn::app::runHeadlessIfRequested(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ORYN"));
    QApplication::setOrganizationName(QStringLiteral("ORYN"));

    // "--ui-gallery" shows every kit widget; "--ui-gallery <file.png>" renders them to a
    // PNG and exits (works on the offscreen platform).
    const QStringList args = QApplication::arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--ui-gallery")); i >= 0) {
        oryn::KitGallery gallery;
        if (i + 1 < args.size()) {
            if (!oryn::WidgetSnapshot::savePng(&gallery, args[i + 1])) {
                std::fprintf(stderr, "FAIL ui-gallery: the image could not be written\n");
                return 1;
            }
            std::printf("PASS ui-gallery\n");
            return 0;
        }
        gallery.show();
        return QApplication::exec();
    }

    oryn::app::MainWindow window;
    window.show();
    return QApplication::exec();
}
