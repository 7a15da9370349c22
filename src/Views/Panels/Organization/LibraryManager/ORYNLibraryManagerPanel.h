#pragma once

#include "Views/Panels/Media/MediaPathChooser.h"

#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class LibraryManagerStore;
class SheetHost;
struct ORYNLibrary;

/// The floating "Library Manager" panel: the user's libraries with their measured
/// size and counts, the selected one's details, open, close, default and remove
/// from each row's menu, and "New" with its sheet (name and storage kind; an
/// external library asks for its folder). A thin view over LibraryManagerStore.
class ORYNLibraryManagerPanel : public QWidget {
    Q_OBJECT
public:
    ORYNLibraryManagerPanel(std::unique_ptr<LibraryManagerStore> store, MediaPathChooser chooseFolder,
                            QWidget* parent = nullptr);
    ~ORYNLibraryManagerPanel() override;

    LibraryManagerStore& libraryStore() { return *m_store; }
    QWidget* newLibrarySheet() const;
    void sync();

private:
    QWidget* makeDetail(const ORYNLibrary& library);
    QWidget* makeNewLibrarySheet(QWidget* parent);
    void create();

    std::unique_ptr<LibraryManagerStore> m_store;
    MediaPathChooser m_chooseFolder;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QVBoxLayout* m_detail = nullptr;
    SheetHost* m_sheet = nullptr;
};

} // namespace oryn
