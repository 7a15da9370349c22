#pragma once

#include <QObject>

namespace oryn {

/// Every label and tooltip of the program shows its text as it is. Qt draws a
/// label whose text looks like markup ("<b>", "<img …>") as rich text, and labels
/// and tooltips hold outside text (clip, project and file names, replies, lock
/// holders), so a name could draw pictures, links or styled words in place of
/// itself. Installed on the application, the guard sets every label that leaves
/// the format to Qt (and the one label Qt shows tooltips in) to plain text before
/// it first appears; line breaks still break lines. A label that asks for rich
/// text by name keeps it. No text of the program is written as markup.
class PlainTextLabels : public QObject {
    Q_OBJECT

public:
    /// The object name Qt gives the label it shows tooltips in.
    static constexpr const char* kToolTipLabelName = "qtooltip_label";

    /// Installs the guard on the running application; a second call does nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace oryn
