#pragma once

#include <QMainWindow>

namespace oryn::app {

/// The one editor window, titled "ORYN". Screens are shown inside it by route.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 1200;
    static constexpr int kMinimumHeight = 760;

    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace oryn::app
