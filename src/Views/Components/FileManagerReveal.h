#pragma once

#include <QUrl>

namespace oryn {

/// Shows one local file selected in the desktop's file manager (the freedesktop
/// FileManager1 service over D-Bus), or opens its folder when no such service
/// answers. Callers check the file first (RevealTarget).
struct FileManagerReveal {
    static void reveal(const QUrl& file);
};

} // namespace oryn
