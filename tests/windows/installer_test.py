#!/usr/bin/env python3
"""velmor-setup.exe and its uninstaller under wine, as a Windows player meets them: the list of
programs gives the install's size; installing over a running game fails whole, silently with a
non-zero exit, and keeps the version that is in place; removing a running game fails and keeps
its entry until the program is gone; the uninstaller removes the empty folders the installer
made for the program, never a folder that was there before.

Usage: installer_test.py PATH_TO_VELMOR_EXE, with tests/support on PYTHONPATH and VELMOR_LAYOUT
naming the layout.json of the Linux program's build (tests/support/layout.py)."""

import getpass
import os
import re
import shutil
import subprocess
import sys

from desktop_driver import UNINSTALL, ends_soon, fail, run_under_wine, stopped, wait_for
from layout import MENU_SIZE

ENTRY = UNINSTALL + "\\org.example.velmor"


class Installer:
    """The installer beside velmor.exe, run in the prefix's account, and where it puts things."""

    def __init__(self, exe, wine):
        self.wine = wine
        self.setup = os.path.join(os.path.dirname(os.path.abspath(exe)), "velmor-setup.exe")
        self.drive_c = os.path.dirname(wine.former_score_file)
        programs = os.path.join(self.drive_c, "users", getpass.getuser(), "AppData")
        self.folder = os.path.join(programs, "Local", "Programs", "Velmor")
        self.shortcut = os.path.join(programs, "Roaming", "Microsoft", "Windows", "Start Menu",
                                     "Programs", "Velmor.lnk")

    def forget(self):
        """No install left from an earlier run: neither the program's folder nor its entry."""
        shutil.rmtree(self.folder, ignore_errors=True)
        subprocess.run(["wine", "reg", "delete", ENTRY, "/f"], env=self.wine.env,
                       capture_output=True)

    def install(self, into=None):
        """The silent install's exit code; into, a folder of drive C: to install into instead of
        the default. That folder is given as Windows passes it, without quotes whatever blanks
        it holds, and so through the command prompt."""
        if into is None:
            return subprocess.run(["wine", self.setup, "/S"], env=self.wine.env).returncode
        return subprocess.run(["wine", "cmd", "/c", f"{self.wine.path(self.setup)} /S /D={into}"],
                              env=self.wine.env).returncode

    def entry(self):
        """The program's entry in the list of programs, as its values, or None. The listing
        comes in the console's code page; the values read here are ASCII."""
        listing = subprocess.run(["wine", "reg", "query", ENTRY], env=self.wine.env,
                                 capture_output=True)
        if listing.returncode != 0:
            return None
        return dict(re.findall(r"^\s+(\S+)\s+REG_\w+\s+(.*?)\r?$",
                               listing.stdout.decode("ascii", errors="replace"), re.MULTILINE))

    def uninstall(self, folder=None):
        """Removes the program installed in the folder (the default one unless told) silently,
        as the list of programs does, and waits for its entry to go: the uninstaller runs on
        from a copy of itself after its own process ends."""
        subprocess.run(["wine", os.path.join(folder or self.folder, "uninstall.exe"), "/S"],
                       env=self.wine.env, check=True)
        wait_for(lambda: self.entry() is None, 30, "the uninstaller to remove the entry")

    def uninstall_in_place(self):
        """The silent uninstaller run where it stands, and waited for: its exit code."""
        windows_folder = "C:\\" + os.path.relpath(self.folder, self.drive_c).replace("/", "\\")
        return subprocess.run(["wine", os.path.join(self.folder, "uninstall.exe"), "/S",
                               "_?=" + windows_folder], env=self.wine.env).returncode


def test_size_and_launcher(installer):
    """The install holds the program and its console launcher, and its entry gives the size of
    what it installed, in kilobytes."""
    if installer.install() != 0:
        fail("the silent install failed")
    try:
        names = sorted(os.listdir(installer.folder))
        if names != ["uninstall.exe", "velmor.com", "velmor.exe"]:
            fail(f"the installer put {names} in place")
        size = sum(os.path.getsize(os.path.join(installer.folder, name)) for name in names)
        listed = int(installer.entry().get("EstimatedSize", "-1"), 0)
        if not size // 1024 - len(names) <= listed <= size // 1024 + len(names):
            fail(f"the entry gives a size of {listed} KB for {size} bytes")
    finally:
        installer.uninstall()


def test_running_game(installer, screen, folder):
    """Installing over a running game fails silently with a non-zero exit and leaves the version
    that is in place listed; removing it meanwhile fails and keeps the program and its entry;
    once the game is closed, the removal takes all of it."""
    if installer.install() != 0:
        fail("the first install failed")
    game = subprocess.Popen(["wine", os.path.join(installer.folder, "velmor.exe"), "--score-file",
                             installer.wine.path(os.path.join(folder, "running.dat"))],
                            env=installer.wine.env)
    try:
        # The first start of a wine server takes a while.
        menu = wait_for(lambda: screen.window_of_size(MENU_SIZE), 60, "the installed game's menu")[0]
        # The version in place, as an earlier release would have listed itself.
        subprocess.run(["wine", "reg", "add", ENTRY, "/v",
                        "DisplayVersion", "/d", "0.9", "/f"], env=installer.wine.env, check=True,
                       stdout=subprocess.DEVNULL)
        code = installer.install()
        version = installer.entry().get("DisplayVersion")
        if code == 0 or version != "0.9":
            fail(f"installing over the running game exits with {code} and lists {version}")
        code = installer.uninstall_in_place()
        if code == 0 or installer.entry() is None or not os.path.isfile(
                os.path.join(installer.folder, "velmor.exe")) or not os.path.isfile(
                installer.shortcut):
            fail(f"removing the running game exits with {code}, leaves the entry "
                 f"{installer.entry()} and {os.listdir(installer.folder)}")
        screen.ask_to_close(menu)
        ends_soon(game, "the menu was closed")
    finally:
        stopped(game)
    installer.uninstall()
    if os.path.exists(installer.folder) or os.path.exists(installer.shortcut):
        fail(f"the uninstaller left {os.listdir(installer.folder)} or its shortcut: "
             f"{os.path.exists(installer.shortcut)}")


def test_folders_made(installer):
    """Installed into C:\\Jogos\\Ação e Reação\\Velmor with only C:\\Jogos there, the removal
    takes the two folders the installer made and leaves C:\\Jogos; installed into a folder that
    was there, it leaves that folder."""
    games = os.path.join(installer.drive_c, "Jogos")
    os.makedirs(os.path.join(games, "Meus"))
    try:
        for into in ("Ação e Reação\\Velmor", "Meus"):
            if installer.install("C:\\Jogos\\" + into) != 0:
                fail(f"the silent install into C:\\Jogos\\{into} failed")
            installed = os.path.join(games, *into.split("\\"))
            if not os.path.isfile(os.path.join(installed, "velmor.exe")):
                fail(f"the installer put nothing in C:\\Jogos\\{into}")
            installer.uninstall(installed)
            left = sorted(os.listdir(games))
            if left != ["Meus"]:
                fail(f"after removing the install from C:\\Jogos\\{into}, C:\\Jogos holds {left}")
    finally:
        shutil.rmtree(games, ignore_errors=True)


def main():
    exe = sys.argv[1]

    def cases(wine, screen, folder):
        installer = Installer(exe, wine)

        def afresh(test):
            """The case on a machine where Velmor was never installed."""
            return lambda: (installer.forget(), test())

        return [("installer: size and launcher",
                 afresh(lambda: test_size_and_launcher(installer))),
                ("installer: running game",
                 afresh(lambda: test_running_game(installer, screen, folder))),
                ("installer: folders made", afresh(lambda: test_folders_made(installer)))]

    run_under_wine(exe, cases)


if __name__ == "__main__":
    main()
