#pragma once

#include "Core/Models/Titles/FontEntry.h"
#include "Platform/Media/InstalledFontFamily.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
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
    /// Brings the rows up to date now, every one of them built.
    void syncNow();

    /// How many rows one turn of the event loop builds: each row lays out text in its
    /// own typeface, which loads that font, so a long list is built a batch per turn
    /// and opening the panel never holds the window for the whole list.
    static constexpr int kRowsPerTurn = 10;

private:
    void rebuildRows();
    void buildMoreRows(int count);
    void sync();

    FontBrowserStore* m_fonts;
    SelectFont m_onSelectFont;
    SyncCoalescer* m_sync;
    QList<std::function<void()>> m_syncs;
    QList<QPushButton*> m_chips;
    QVBoxLayout* m_rows = nullptr;
    QString m_shownKey;
    QList<FontEntry> m_shown;
    qsizetype m_built = 0;
    QTimer* m_more;
};

} // namespace oryn
