#!/usr/bin/env python3
"""The include-order check, run on small source trees made for each case."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-includes.py")


def run_check(files):
    """Writes {relative path: text} under a fresh src/ and runs the check on it."""
    with tempfile.TemporaryDirectory() as top:
        root = os.path.join(top, "src")
        for relative, text in files.items():
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stderr


class CheckIncludesTest(unittest.TestCase):
    def test_downward_and_own_folder_includes_pass(self):
        code, errors = run_check({
            "model/FATFile.cpp": '#include "model/FATFile.h"\n#include "shared/Base.h"\n#include "platform/fs/Path.h"\n',
            "inspection/Walk.cpp": '#include "settings/Anchor.h"\n#include "model/TreeNode.h"\n',
            "export/dialogs/Options.cpp": '#include "operations/Filter.h"\n#include "export/Frame.h"\n',
            "app/shell/CMainFrame.cpp": '#include "app/dialogs/CAboutDlg.h"\n#include "export/Frame.h"\n#include "ResourceIds.h"\n',
            "merrowbind/xml/Export.cpp": '#include "platform/xml/Dom.h"\n#include "merrowbind/xml/State.h"\n',
            "platform/pdf/Document.cpp": '#include "platform/fs/Path.h"\n#include <qpdf/QPDF.hh>\n',
        })
        self.assertEqual(code, 0, errors)

    def test_an_include_against_the_order_fails_naming_file_and_line(self):
        cases = [
            ("model/FATSimpleFile.cpp", "app/documents/CQuiddexDoc.h"),
            ("model/InspectionResult.cpp", "inspection/Timing.h"),
            ("model/ExportCells.cpp", "settings/Anchor.h"),
            ("shared/AutomationWrapper.cpp", "settings/Anchor.h"),
            ("settings/Anchor.cpp", "inspection/FolderInspection.h"),
            ("operations/Filter.cpp", "export/Frame.h"),
            ("platform/com/Dispatch.cpp", "shared/Exception.h"),
            ("merrowbind/xml/Export.cpp", "model/ExportFieldTable.h"),
            ("export/dialogs/Options.cpp", "app/documents/AppServices.h"),
        ]
        for source, target in cases:
            with self.subTest(source=source, target=target):
                code, errors = run_check({source: f'#include <string>\n\n#include "{target}"\n'})
                self.assertEqual(code, 1)
                self.assertIn(f"{source}:3:", errors)
                self.assertIn(target, errors)

    def test_a_room_includes_only_the_rooms_below_it(self):
        code, errors = run_check({
            "model/tree/TreeNode.h": '#include "model/kinds/FATFile.h"\n#include "model/tree/TreeIterator.h"\n',
            "model/kinds/FATFile.h": '#include "model/values/PropertyValue.h"\n',
        })
        self.assertEqual(code, 0, errors)
        code, errors = run_check({"model/values/EditedValue.cpp": '#include <string>\n\n#include "model/kinds/FATFile.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("model/values/EditedValue.cpp:3: the values room must not include the higher kinds room", errors)
        code, errors = run_check({"app/documents/CQuiddexDoc.cpp": '#include <string>\n\n#include "app/commands/ImposeCommand.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("the documents room must not include the higher commands room", errors)

    def test_the_program_sources_keep_the_order(self):
        root = os.path.join(os.path.dirname(SCRIPT), "..", "src")
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main()
