"""Where velmor.exe keeps its files under wine: score files under folders of letters no ANSI code
page holds, and the installer's program, Start-menu entry and entry in the list of programs, put
in place and taken away with the player's records left. Run by program_test.py."""

import getpass
import os
import re
import shutil
import subprocess

from desktop_driver import (UNINSTALL, ends_soon, fail, file_state, stopped, wait_for,
                            wait_for_menu)

def test_paths(wine, screen, folder):
    """Paths of letters no ANSI code page holds, through --score-file and VELMOR_SCORE_FILE: the
    program reads the file where the player named it (a damaged one is copied aside there)."""
    named = [os.path.join(folder, "Łódź", "Euro€", "Velmor.dat"),
             os.path.join(folder, "Ñandú", "Ωmega ĳ", "Velmor.dat")]
    for path in named:
        os.makedirs(os.path.dirname(path))
        with open(path, "wb") as file:
            file.write(b"damaged\r\n")
    games = [subprocess.Popen(wine.command("--score-file", wine.path(named[0])), env=wine.env),
             subprocess.Popen(wine.command(), env=dict(wine.env,
                                                       VELMOR_SCORE_FILE=wine.path(named[1])))]
    try:
        wait_for(lambda: all(os.path.exists(path + ".bak") for path in named), 30,
                 f"the damaged files' copies beside {named}")
        strays = [name for name in os.listdir(folder) if name not in ("Łódź", "Ñandú")]
        if strays:
            fail(f"the program made {strays} beside the folders it was given")
    finally:
        for game in games:
            stopped(game)

def listed_programs(wine):
    """The system's list of programs that the player may remove, as each entry's values."""
    listing = subprocess.run(["wine", "reg", "query", UNINSTALL, "/s"], env=wine.env,
                             capture_output=True, text=True).stdout
    programs = []
    for line in listing.splitlines():
        if line.startswith("HKEY_"):
            programs.append({})
        elif programs and (value := re.match(r"\s+(\S+)\s+REG_\w+\s+(.*?)\r?$", line)):
            programs[-1][value[1]] = value[2]
    return programs


def test_installer(exe, wine, screen, folder):
    """velmor-setup.exe installs for the player alone without asking for elevation: the program,
    a Start-menu entry and an entry in the list of programs; the installed program starts; the
    uninstaller removes all of it silently and leaves the player's records."""
    setup = os.path.join(os.path.dirname(os.path.abspath(exe)), "velmor-setup.exe")
    drive_c = os.path.dirname(wine.former_score_file)
    user_folder = os.path.join(drive_c, "users", getpass.getuser(), "AppData")
    installed = os.path.join(user_folder, "Local", "Programs", "Velmor")
    entry = os.path.join(user_folder, "Roaming", "Microsoft", "Windows", "Start Menu",
                         "Programs", "Velmor.lnk")
    records = os.path.join(wine.default_folder, "Velmor.dat")
    os.makedirs(wine.default_folder, exist_ok=True)
    with open(records, "wb") as file:
        file.write(b" 1 \r\n 0 \r\n 0 \r\nAna\r\n 10 \r\n")
    try:
        subprocess.run(["wine", setup, "/S"], env=wine.env, check=True)
        listed = [values for values in listed_programs(wine)
                  if values.get("DisplayName") == "Velmor"]
        if sorted(os.listdir(installed)) != ["uninstall.exe", "velmor.com",
                                             "velmor.exe"] or not os.path.isfile(
                entry) or len(listed) != 1:
            fail(f"the installer put {os.listdir(installed)} in place, a Start-menu entry: "
                 f"{os.path.isfile(entry)}, listed as {listed}")
        game = subprocess.Popen(["wine", os.path.join(installed, "velmor.exe"), "--score-file",
                                 wine.path(os.path.join(folder, "installed.dat"))], env=wine.env)
        try:
            screen.ask_to_close(wait_for_menu(screen))
            ends_soon(game, "the installed program's menu was closed")
        finally:
            stopped(game)
        uninstaller, quiet = re.fullmatch(r'"([^"]+)" (.+)',
                                          listed[0]["QuietUninstallString"]).groups()
        subprocess.run(["wine", uninstaller, quiet], env=wine.env, check=True)
        wait_for(lambda: not os.path.exists(installed), 20, "the uninstaller to remove the program")
        if os.path.exists(entry) or any(values.get("DisplayName") == "Velmor"
                                        for values in listed_programs(wine)):
            fail("the uninstaller left the Start-menu entry or the listed program")
        if file_state(records)[0] != b" 1 \r\n 0 \r\n 0 \r\nAna\r\n 10 \r\n":
            fail("the uninstaller touched the player's records")
    finally:
        shutil.rmtree(wine.default_folder, ignore_errors=True)
