#!/usr/bin/env python3
"""scripts/check-layers on small made-up trees and on a copy of the real one."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECK = os.path.join(REPO, "scripts", "check-layers")

# Two platform libraries, the second linking the first, as src/CMakeLists.txt declares them.
CMAKE = """
fieldops_module(fo_engine platform/engine fmt::fmt)
fieldops_module(fo_store platform/store fo_engine SQLite::SQLite3)
fieldops_module(fo_ui platform/ui
                fo_store)  # spread over two lines, with a comment
"""

# Every include here runs the right way.
CLEAN = {
    "platform/engine/Log.h": "#include <string>\n",
    "platform/store/Store.h": '#include "platform/engine/Log.h"\n',
    "platform/ui/Button.h": '#include "platform/engine/Log.h"\n#include "platform/store/Store.h"\n',
    "core/Wallet.h": '#include "platform/store/Store.h"\n#include "Local.h"\n',
    "core/Local.h": "",
    "missions/KillCounter.h": '#include "core/Wallet.h"\n#include <nlohmann/json.hpp>\n',
    "ads/AdManager.h": '#include "missions/KillCounter.h"\n',
    "controls/Stick.h": '#include "ads/AdManager.h"\n',
    "flow/Level.h": '#include "controls/Stick.h"\n#include "../core/Wallet.h"\n',
    "scenes/gameplay/Build.cpp": '#include "flow/Level.h"\n',
    "automation/Driver.cpp": '#include "scenes/gameplay/Build.cpp"\n',
    "main/main.cpp": '#include "automation/Driver.cpp"\n#include "frontend/Window.h"\n',
    "frontend/Window.h": '#include "platform/ui/Button.h"\n',
    "core/Notes.txt": '#include "scenes/Ignored.h"\n',
}


def run_check(tree):
    return subprocess.run([sys.executable, CHECK, "--src", tree], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def make_tree(self, files):
        root = tempfile.mkdtemp(prefix="check-layers-")
        self.addCleanup(shutil.rmtree, root)
        src = os.path.join(root, "src")
        for rel, text in {"CMakeLists.txt": CMAKE, **files}.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        return src

    def test_clean_tree_passes(self):
        result = run_check(self.make_tree(CLEAN))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.count("\n"), 1, result.stdout)

    def test_each_fault_fails_naming_file_line_and_include(self):
        # (what is planted, {file: text}, [(file:line, include, reason)] every one must show)
        cases = [
            ("core reaches flow", {"core/Bad.cpp": '\n#include "flow/Level.h"\n'},
             [("core/Bad.cpp:2", "flow/Level.h", "wrong-way")]),
            ("platform reaches core", {"platform/engine/Up.h": '#include "core/Wallet.h"\n'},
             [("platform/engine/Up.h:1", "core/Wallet.h", "wrong-way")]),
            ("relative path upwards", {"core/Rel.h": '#include "../scenes/gameplay/Build.cpp"\n'},
             [("core/Rel.h:1", "../scenes/gameplay/Build.cpp", "wrong-way")]),
            ("angle brackets upwards", {"missions/A.h": "#  include <flow/Level.h>\n"},
             [("missions/A.h:1", "flow/Level.h", "wrong-way")]),
            ("two of one rank both ways",
             {"missions/Back.h": '#include "ads/AdManager.h"\n'},
             [("missions/Back.h:1", "ads/AdManager.h", "include each other"),
              ("ads/AdManager.h:1", "missions/KillCounter.h", "include each other")]),
            ("a loop of three of one rank",
             {"missions/Loop.h": '#include "controls/Stick.h"\n'},
             [("missions/Loop.h:1", "controls/Stick.h", "include each other"),
              ("controls/Stick.h:1", "ads/AdManager.h", "include each other"),
              ("ads/AdManager.h:1", "missions/KillCounter.h", "include each other")]),
            ("platform library it does not link",
             {"platform/engine/Save.h": '#include "platform/store/Store.h"\n'},
             [("platform/engine/Save.h:1", "platform/store/Store.h", "does not link"),
              ("platform/engine/Save.h:1", "platform/store/Store.h", "include each other"),
              ("platform/store/Store.h:1", "platform/engine/Log.h", "include each other")]),
            ("front end reaches the game", {"frontend/Hud.h": '#include "core/Wallet.h"\n'},
             [("frontend/Hud.h:1", "core/Wallet.h", "only the platform")]),
            ("game reaches the front end", {"scenes/Menu.h": '#include "frontend/Window.h"\n'},
             [("scenes/Menu.h:1", "frontend/Window.h", "only main")]),
            ("folder with no layer", {"tools/Tool.h": '#include "core/Wallet.h"\n'},
             [("tools/Tool.h:1", "core/Wallet.h", "no layer")]),
        ]
        for name, planted, expected in cases:
            with self.subTest(name):
                result = run_check(self.make_tree({**CLEAN, **planted}))
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), len(expected), result.stdout)
                for where, include, reason in expected:
                    self.assertTrue(
                        any(f'{where}: #include "{include}"' in line and reason in line
                            for line in lines), f"{where} {include} {reason} in:\n{result.stdout}")

    def test_missing_tree_is_a_usage_error(self):
        result = run_check(os.path.join(tempfile.gettempdir(), "no-such-check-layers-tree"))
        self.assertEqual(result.returncode, 2)

    def test_wrong_way_include_planted_in_the_real_tree_is_named(self):
        copy = tempfile.mkdtemp(prefix="check-layers-real-")
        self.addCleanup(shutil.rmtree, copy)
        src = os.path.join(copy, "src")
        shutil.copytree(os.path.join(REPO, "src"), src)
        before = run_check(src).stdout.splitlines()
        target = os.path.join(src, "core", "Wallet.h")
        with open(target, encoding="utf-8") as header:
            lines = header.read().splitlines(keepends=True)
        lines.insert(1, '#include "scenes/StartupScene.h"\n')
        with open(target, "w", encoding="utf-8") as header:
            header.writelines(lines)
        result = run_check(src)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        added = [line for line in result.stdout.splitlines() if line not in before]
        self.assertEqual(len(added), 1, result.stdout)
        self.assertIn('core/Wallet.h:2: #include "scenes/StartupScene.h"', added[0])


if __name__ == "__main__":
    unittest.main()
