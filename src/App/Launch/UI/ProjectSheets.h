#pragma once

#include "App/Launch/NewProjectForm.h"
#include "Core/Engine/Project/ProjectCatalogItem.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace oryn {

class AccountStore;
struct ProjectTemplateCard;

/// The form for a new project. It creates nothing: "Create" hands the settings to
/// `onCreate`, "Cancel" calls `onCancel`; the owner closes the sheet.
class NewProjectSheet : public QDialog {
    Q_OBJECT
public:
    /// Asks for a folder; returns it, or none when cancelled. Replaceable for tests.
    using FolderChooser = std::function<std::optional<QUrl>()>;

    NewProjectSheet(const QUrl& defaultSaveLocation, std::function<void(const ProjectCreationSettings&)> onCreate,
                    std::function<void()> onCancel, QWidget* parent = nullptr);

    const NewProjectForm& form() const { return m_form; }
    /// Chooses the quick-start card's shape and rate in the form (both stay editable).
    void prefill(const ProjectTemplateCard& card);
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }
    void chooseSaveLocation();
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* timelineField() const { return m_timeline; }
    QComboBox* resolutionPicker() const { return m_resolution; }
    QComboBox* frameRatePicker() const { return m_frameRate; }
    QComboBox* colorSpacePicker() const { return m_colorSpace; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* locationLabel() const { return m_location; }

private:
    void sync();

    NewProjectForm m_form;
    std::function<void(const ProjectCreationSettings&)> m_onCreate;
    std::function<void()> m_onCancel;
    FolderChooser m_chooser;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_timeline = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_hint = nullptr;
    QComboBox* m_resolution = nullptr;
    QComboBox* m_frameRate = nullptr;
    QComboBox* m_colorSpace = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
};

/// The rename form: one field opened with the project's name.
class RenameProjectSheet : public QDialog {
    Q_OBJECT
public:
    RenameProjectSheet(const ProjectCatalogItem& project, std::function<void(const QString&)> onRename,
                       std::function<void()> onCancel, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return m_name; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void sync();

    RenameProjectForm m_form;
    QLineEdit* m_name = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_cancel = nullptr;
};

/// The password-less sign-in sheet: e-mail and display name, handed to the account
/// store exactly as typed.
class AccountSignInSheet : public QDialog {
    Q_OBJECT
public:
    AccountSignInSheet(AccountStore& accounts, std::function<void()> onDismiss, QWidget* parent = nullptr);
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* displayNameField() const { return m_displayName; }
    QPushButton* continueButton() const { return m_continue; }
    QPushButton* cancelButton() const { return m_cancel; }
    /// Whether the "simulated" notice shows in the footer.
    bool showsSimulatedNotice() const;

private:
    AccountStore& m_accounts;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_displayName = nullptr;
    QWidget* m_notice = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace oryn
