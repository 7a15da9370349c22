#pragma once

#include "Platform/Media/InstalledFontFamily.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class FontBrowserStore;
class SyncCoalescer;
class UserDefaults;

/// The floating panel that browses the installed font families: a name search,
/// a sample and its size, category chips and one row per family drawn in that
/// family, with a favourite star. Clicking a row reports its family.
class ORYNFontBrowserPanel : public QWidget {
    Q_OBJECT

public:
    using SelectFont = std::function<void(const QString& family)>;

    static FloatingPanelLook look();

    ORYNFontBrowserPanel(UserDefaults& defaults, const QList<InstalledFontFamily>& families, SelectFont onSelectFont,
                         QWidget* parent = nullptr);
    ~ORYNFontBrowserPanel() override;

    FontBrowserStore& fontStore() const { return *m_fonts; }
    void syncNow();

private:
    void rebuildRows();
    void sync();

    FontBrowserStore* m_fonts;
    SelectFont m_onSelectFont;
    SyncCoalescer* m_sync;
    QList<std::function<void()>> m_syncs;
    QList<QPushButton*> m_chips;
    QVBoxLayout* m_rows = nullptr;
    QString m_shownKey;
};

} // namespace oryn
