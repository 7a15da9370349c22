#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace oryn {

class Scheduler;
class SheetHost;

/// The Creator OS home screen as a sheet over the editor window, opened from the
/// sidebar's creator card. "Projects →" only closes it; `onClosed` runs each time
/// it closes, however it was closed.
class CreatorOSSheet : public QObject {
    Q_OBJECT
public:
    CreatorOSSheet(QWidget* host, Scheduler& scheduler, std::function<void()> onClosed);
    ~CreatorOSSheet() override;

    /// Shows the screen, pointing at `cardID` when one is given.
    void open(const std::optional<QString>& cardID);
    void close();
    bool isOpen() const { return m_open; }
    QWidget* dashboard() const;

private:
    void setOpen(bool open);

    QPointer<QWidget> m_host;
    Scheduler& m_scheduler;
    std::function<void()> m_onClosed;
    std::optional<QString> m_cardID;
    bool m_open = false;
    SheetHost* m_sheet = nullptr;
};

} // namespace oryn
