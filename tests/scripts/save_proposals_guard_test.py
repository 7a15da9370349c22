#!/usr/bin/env python3
"""The save-proposal check fails on a save panel shown a name that did not pass
through ProposedFileName, in every form Qt offers for proposing one, and passes the
same forms when the name was made by ProposedFileName (on the line or just above)."""

import unittest

from guard_harness import check_each_case, check_path, run_script

CHECK = check_path("check-save-proposals.py")


def function(body):
    return "#include <QFileDialog>\nvoid exportIt(QWidget* parent, const QString& name)\n{\n" + body + "}\n"


# Each form Qt offers for proposing a name, written with a name taken as it came.
RAW_FORMS = [
    "    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral(\"Export\"), name);\n",
    "    const QString path =\n        QFileDialog::getSaveFileName(\n            parent, QStringLiteral(\"Export\"),\n"
    "            folder + u'/' + name);\n",
    "    const QUrl url = QFileDialog::getSaveFileUrl(parent, QStringLiteral(\"Export\"), QUrl::fromLocalFile(name));\n",
    "    QFileDialog dialog(parent);\n    dialog.setAcceptMode(QFileDialog::AcceptSave);\n    dialog.selectFile(name);\n",
    "    auto* dialog = new QFileDialog(parent);\n    dialog->selectUrl(QUrl::fromLocalFile(name));\n",
    "    QFileDialog::saveFileContent(bytes, name);\n",
    "    SaveRequest request;\n    request.suggestedName = name;\n",
]
# The same forms with the name made a file name first.
MADE_FORMS = [
    "    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral(\"Export\"), "
    "ProposedFileName::of(name));\n",
    "    const QString proposed = ProposedFileName::withExtension(name, QStringLiteral(\"csv\"));\n"
    "    const QString path =\n        QFileDialog::getSaveFileName(\n            parent, QStringLiteral(\"Export\"),\n"
    "            folder + u'/' + proposed);\n",
    "    const QUrl url = QFileDialog::getSaveFileUrl(parent, QStringLiteral(\"Export\"),\n"
    "                                                 QUrl::fromLocalFile(ProposedFileName::of(name)));\n",
    "    QFileDialog dialog(parent);\n    dialog.selectFile(ProposedFileName::of(name));\n",
    "    auto* dialog = new QFileDialog(parent);\n    dialog->selectUrl(QUrl::fromLocalFile(ProposedFileName::of(name)));\n",
    "    QFileDialog::saveFileContent(bytes, ProposedFileName::of(name));\n",
    "    SaveRequest request;\n    request.suggestedName = ProposedFileName::of(name);\n",
    # Not a proposal: a comment or a literal that names a form, a marked line.
    "    // QFileDialog::getSaveFileName(parent, title, name) would take the name as it came\n",
    "    const char* help = \"selectFile(name)\";\n",
    "    // not a proposal: the folder the user chose before, shown again\n    dialog.selectFile(lastFolder);\n",
]

CASES = [("Views/Panel.cpp", function(body), False) for body in RAW_FORMS] + \
        [("Views/Panel.cpp", function(body), True) for body in MADE_FORMS]


class SaveProposalsGuardTest(unittest.TestCase):
    def test_every_save_panel_form_is_held(self):
        check_each_case(self, lambda root: run_script(CHECK, root), CASES)


if __name__ == "__main__":
    unittest.main()
