#pragma once

#include <QObject>

namespace oryn {

/// The text editors of the Qt this program is built on (6.4) read the first of the
/// clipboard's formats without asking whether there is one, so a paste (Ctrl+V,
/// Shift+Insert, a middle click on X11) while the clipboard or the selection holds
/// an empty entry crashes the program. An X11 desktop gives such an entry whenever
/// nothing has been copied. Installed on the application, the guard drops that paste
/// before a multi-line text box sees it; a paste with something to paste goes
/// through as before.
class EmptyPasteGuard : public QObject {
    Q_OBJECT

public:
    /// Installs the guard on the running application; a second call does nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace oryn
