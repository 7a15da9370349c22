#pragma once

#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace oryn {

class FakeScheduler;
class FloatingPanelFrame;
class PerformanceHUD;
class UserDefaults;

/// Every kit widget laid out on the deepest background, for looking at the kit without
/// the editor (`oryn --ui-gallery`) and for the offscreen render in the tests.
class KitGallery : public QWidget {
    Q_OBJECT
public:
    explicit KitGallery(QWidget* parent = nullptr);
    ~KitGallery() override;

private:
    // One column each: brand, buttons, icons, toolbar and status; an inspector made of
    // sections, rows and sliders; colour wheels with their scopes and floating panels,
    // `entering` the one caught part way into its entrance.
    QWidget* makeControlsColumn();
    QWidget* makeInspectorColumn();
    QWidget* makeColourColumn(FloatingPanelFrame*& entering);
    // Settings of the gallery's own stores live in a throw-away folder, never the user's.
    QTemporaryDir m_settingsDir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<FakeScheduler> m_clock;
    std::unique_ptr<PerformanceHUD> m_hud;
    double m_values[8] = {0, -6, 42.9, 1.5, 0, 0, 0, 0};
    bool m_flag = true;
};

} // namespace oryn
