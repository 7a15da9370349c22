/*
 * Shows the state of the user's audio library in a small bar and passes folder commands on to
 * `AudioLibraryStore`. The buttons and menu call the store directly and do not touch the labels;
 * the store's `changed` signal comes back through the coalescer to `sync()`, which redraws
 * everything. The bar holds the library by reference, so the library must outlive it.
 */
#include "Views/Panels/Audio/Library/AudioLibraryBar.h"

#include "Core/Store/Audio/AudioLibraryStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

AudioLibraryBar::AudioLibraryBar(AudioLibraryStore& library, QWidget* parent)
    : QWidget(parent)
    , m_library(library)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("audioLibraryBar"));
    Kit::fill(this, ZODColor::bgPanel());
    QVBoxLayout* column = Kit::column(this, QMargins(12, 6, 12, 6), 4);
    QHBoxLayout* line = Kit::row(nullptr, {}, 8);
    line->addWidget(new SymbolView(QStringLiteral("folder"), 10, ZODColor::textSecondary(), this));
    m_summary = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_summary->setObjectName(QStringLiteral("librarySummary"));
    line->addWidget(m_summary, 1);
    m_add = Kit::plainButton(QStringLiteral("Add Folder\u2026"), 9, ZODColor::accent(), this);
    m_add->setObjectName(QStringLiteral("addLibraryFolder"));
    connect(m_add, &QPushButton::clicked, this, [this] { chooseFolder(); });
    line->addWidget(m_add);
    m_folders = Kit::plainButton(QStringLiteral("Folders"), 9, ZODColor::accent(), this);
    m_folders->setObjectName(QStringLiteral("libraryFolders"));
    connect(m_folders, &QPushButton::clicked, this, [this] { showFolderMenu(); });
    line->addWidget(m_folders);
    column->addLayout(line);
    m_progress = Kit::progressWithCancel(300, this);
    m_progress.widget->setObjectName(QStringLiteral("libraryProgress"));
    connect(m_progress.cancel, &QPushButton::clicked, this, [this] { m_library.cancelIndexing(); });
    column->addWidget(m_progress.widget);
    m_status = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_status->setObjectName(QStringLiteral("libraryStatus"));
    // Text that looks like markup, for example in a file name, is shown literally instead of being
    // rendered.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    column->addWidget(m_status);

    // The default chooser. `open()` returns at once, so the folder arrives later through `chosen`,
    // and a cancelled dialog never calls it. With the bar as the connection's context, nothing is
    // delivered once the bar is gone.
    m_chooser = [this](std::function<void(const QString&)> chosen) {
        auto* dialog = new QFileDialog(window(), QStringLiteral("Add Library Folder"));
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QFileDialog::fileSelected, this, [chosen = std::move(chosen)](const QString& folder) {
            if (!folder.isEmpty())
                chosen(folder);
        });
        dialog->open();
    };
    m_sync->observe(&m_library, &AudioLibraryStore::changed);
    sync();
}

AudioLibraryBar::~AudioLibraryBar() = default;

// Replaces the way a folder is picked. The given function must call its argument with the chosen
// path, and may do so later.
void AudioLibraryBar::setFolderChooser(std::function<void(std::function<void(const QString&)>)> chooser)
{
    m_chooser = std::move(chooser);
}

void AudioLibraryBar::syncNow()
{
    m_sync->flush();
    sync();
}

void AudioLibraryBar::chooseFolder()
{
    // An empty chooser turns the button into a no-op.
    if (m_chooser)
        m_chooser([this](const QString& folder) { m_library.addFolder(folder); });
}

void AudioLibraryBar::showFolderMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* rescan = menu->addAction(QStringLiteral("Rescan"));
    // Decided when the menu is opened; a menu already on screen does not follow later changes in
    // the library.
    rescan->setEnabled(!m_library.folders().isEmpty() && !m_library.isIndexing());
    connect(rescan, &QAction::triggered, this, [this] { m_library.rescan(); });
    menu->addSeparator();
    for (const QString& folder : m_library.folders()) {
        QAction* remove = menu->addAction(QStringLiteral("Remove ") + QDir::toNativeSeparators(folder));
        // `folder` is captured by value because `popup()` does not block: the action fires after
        // this loop and its reference have ended.
        connect(remove, &QAction::triggered, this, [this, folder] { m_library.removeFolder(folder); });
    }
    menu->popup(m_folders->mapToGlobal(QPoint(0, m_folders->height())));
}

void AudioLibraryBar::sync()
{
    const qsizetype folders = m_library.folders().size();
    // Entries include files that could not be read, so 12 entries with 2 unreadable ones count as
    // 10 files.
    const qsizetype files = m_library.entries().size() - m_library.unreadableCount();
    if (folders == 0)
        m_summary->setText(QStringLiteral("Your library: add a folder of music or sounds"));
    else
        m_summary->setText(QStringLiteral("Your library: %1, %2")
                               .arg(CountText::of(folders, u"folder"), CountText::of(files, u"file")));
    m_folders->setEnabled(folders > 0);
    const bool indexing = m_library.isIndexing();
    m_progress.widget->setVisible(indexing);
    // The bar counts in thousandths and the text in whole percent, both cut off: a progress of
    // 0.375 sets 375 and reads 37%.
    m_progress.bar->setValue(int(m_library.progress() * 1000));
    m_progress.text->setText(QStringLiteral("Indexing\u2026 %1%").arg(int(m_library.progress() * 100)));
    // While indexing, the progress row stands in for the status line, which is emptied and hidden.
    m_status->setText(indexing ? QString() : m_library.status());
    m_status->setVisible(!indexing && !m_library.status().isEmpty());
    // The files that could not be read, by name, where the pointer rests.
    QStringList unreadable;
    for (const AudioLibraryEntry& e : m_library.entries()) {
        // Stops collecting at 20 names to keep the tooltip short; the summary above still leaves
        // out all unreadable files.
        if (!e.isReadable() && unreadable.size() < 20)
            unreadable.append(QDir::toNativeSeparators(e.path) + QStringLiteral(": ") + e.problem);
    }
    // One file a line; tooltips show their text as it is (PlainTextLabels).
    m_status->setToolTip(unreadable.join(u'\n'));
}

} // namespace oryn
