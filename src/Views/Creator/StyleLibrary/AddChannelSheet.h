#pragma once

#include "Core/CreatorStyle/ChannelNiche.h"
#include "Creator/AddChannelDraft.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace oryn {

class ChannelSampleRun;
class EditorStore;
class LocalCreatorStyleLibrary;
template <class T>
class JobSlot;

/// The 480 × 560 "Add Channel" sheet of the creator style library: the user names
/// a channel, may give its handle, picks its niche and may choose videos from it.
/// The primary button creates a user profile; with videos it then cuts each file
/// into its shots (off the GUI thread), hands the shots to the library's clip
/// analysis where the files lie and closes when that has finished. Chosen files
/// without pictures are listed as left out. Nothing is copied or imported and the
/// open project is not touched.
class AddChannelSheet : public QFrame {
    Q_OBJECT

public:
    /// Asks the user for videos: the chosen paths, or none when the choice was cancelled.
    using VideoChooser = std::function<std::optional<QStringList>(QWidget* parent)>;

    /// `store` is held only. `chooseVideos` defaults to the desktop's file dialog.
    AddChannelSheet(LocalCreatorStyleLibrary& library, EditorStore* store, std::function<void()> dismiss,
                    VideoChooser chooseVideos = {}, QWidget* parent = nullptr);
    ~AddChannelSheet() override;

    /// The desktop's multi-file dialog for video files.
    static std::optional<QStringList> chooseWithFileDialog(QWidget* parent);

    bool isAnalyzing() const { return m_analyzing; }
    const QString& createdProfileID() const { return m_createdID; }
    const QStringList& importedFiles() const { return m_files; }

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* handleField() const { return m_handle; }
    QComboBox* nichePicker() const { return m_niche; }
    QPushButton* chooseButton() const { return m_choose; }
    QWidget* fileList() const { return m_fileBox; }
    QWidget* progressStrip() const { return m_progress; }
    QLabel* progressLabel() const { return m_progressText; }
    /// The line that says why nothing was created; hidden otherwise.
    QLabel* problemLabel() const { return m_problem; }
    QPushButton* primaryButton() const { return m_primary; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The sheet's parts from top to bottom.
    QWidget* makeHeader();
    QWidget* makeNichePicker();
    QWidget* makeImports();
    QWidget* makeProgress(QWidget* body);
    QWidget* makeFooter();
    /// Asks for the channel's videos; a cancelled choice keeps the files chosen before.
    void chooseClips();
    void startAnalysis();
    void finishAnalysis();
    void syncFiles();
    void sync();

    LocalCreatorStyleLibrary& m_library;
    [[maybe_unused]] EditorStore* m_store = nullptr; // held for the presenter; the sheet reads nothing of it
    std::function<void()> m_dismiss;
    VideoChooser m_chooseVideos;

    std::unique_ptr<JobSlot<QStringList>> m_probe;
    QPointer<ChannelSampleRun> m_run;
    QStringList m_files;
    QStringList m_refused;
    bool m_analyzing = false;
    bool m_dismissed = false;
    QString m_createdID;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_handle = nullptr;
    QComboBox* m_niche = nullptr;
    QPushButton* m_choose = nullptr;
    QWidget* m_fileBox = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QLabel* m_problem = nullptr;
    QWidget* m_primarySpinner = nullptr;
    QPushButton* m_primary = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace oryn
