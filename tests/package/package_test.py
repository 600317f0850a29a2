#!/usr/bin/env python3
"""The Debian package as a packager checks it: built with cpack and unpacked, its control fields,
its stripped binary and copyright, and lintian's verdict: no error and no warning.

Usage: package_test.py build BUILD_DIR OUT_DIR [CONFIG]   (makes OUT_DIR/*.deb from CPackConfig.cmake
                                                           or CONFIG, unpacks it in OUT_DIR/root)
       package_test.py control OUT_DIR
       package_test.py tables-control OUT_DIR        (the table server's package)
       package_test.py lintian OUT_DIR"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def the_package(out_dir):
    debs = glob.glob(os.path.join(out_dir, "*.deb"))
    if len(debs) != 1:
        fail(f"expected one package in {out_dir}, found {debs}")
    return debs[0]


def build(build_dir, out_dir, config="CPackConfig.cmake"):
    shutil.rmtree(out_dir, ignore_errors=True)
    subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build_dir, config),
                    "-B", out_dir], check=True, stdout=subprocess.DEVNULL)
    deb = the_package(out_dir)
    subprocess.run(["dpkg-deb", "-x", deb, os.path.join(out_dir, "root")], check=True)
    print(f"{os.path.basename(deb)}: {os.path.getsize(deb)} bytes")


def control_fields(deb, *names):
    """The package's control fields of these names, printed as read."""
    fields = {name: subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True,
                                   check=True).stdout.strip() for name in names}
    print("\n".join(f"{name}: {value}" for name, value in fields.items()))
    return fields


def depended_on(fields):
    """The packages the Depends field names, without their versions."""
    return {re.sub(r"\s*\(.*\)", "", d).strip() for d in fields["Depends"].split(",")}


def control(out_dir):
    deb = the_package(out_dir)
    fields = control_fields(deb, "Package", "Section", "Priority", "Maintainer", "Homepage",
                            "Depends", "Recommends", "Description")
    if fields["Package"] != "velmor" or fields["Section"] != "games":
        fail("the package is not velmor in section games")
    depends = depended_on(fields)
    for needed in ("fonts-liberation2", "libqt6widgets6", "libc6"):
        if needed not in depends:
            fail(f"Depends lacks {needed}")
    if fields["Recommends"] != "qt6-wayland, libcanberra0":
        fail("the Wayland platform plugin and the event-sound library are not recommended")
    for field in ("Maintainer", "Homepage", "Description"):
        if not fields[field]:
            fail(f"no {field}")

    root = os.path.join(out_dir, "root")
    kind = subprocess.run(["file", "-b", os.path.join(root, "usr/games/velmor")],
                          capture_output=True, text=True, check=True).stdout
    if "ELF" not in kind or ", stripped" not in kind:
        fail(f"the binary is not a stripped program: {kind}")
    with open(os.path.join(root, "usr/share/doc/velmor/copyright"), encoding="utf-8") as file:
        copyright_text = file.read()
    if not copyright_text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"):
        fail("the copyright file is not in the machine-readable format")
    if "License: GPL-3.0-or-later\n" not in copyright_text:
        fail("the copyright file does not name GPL-3.0-or-later")
    print("PASS")


def tables_control(out_dir):
    deb = the_package(out_dir)
    fields = control_fields(deb, "Package", "Section", "Depends")
    if fields["Package"] != "velmor-tables" or fields["Section"] != "net":
        fail("the package is not velmor-tables in section net")
    depends = depended_on(fields)
    for needed in ("libsqlite3-0", "libcpp-httplib0.11", "libssl3"):
        if needed not in depends:
            fail(f"Depends lacks {needed}")
    if "qt" in fields["Depends"].lower():
        fail("the server depends on the toolkit")
    conffiles = subprocess.run(["dpkg-deb", "--info", deb, "conffiles"], capture_output=True,
                               text=True, check=True).stdout.split()
    if conffiles != ["/etc/velmor-tables/velmor-tables.conf"]:
        fail(f"the settings are not the package's one conffile: {conffiles}")
    root = os.path.join(out_dir, "root")
    kind = subprocess.run(["file", "-b", os.path.join(root, "usr/bin/velmor-tables")],
                          capture_output=True, text=True, check=True).stdout
    if "ELF" not in kind or ", stripped" not in kind:
        fail(f"the binary is not a stripped program: {kind}")
    with open(os.path.join(root, "lib/systemd/system/velmor-tables.service"),
              encoding="utf-8") as file:
        unit = file.read()
    if "ExecStart=/usr/bin/velmor-tables --config /etc/velmor-tables/velmor-tables.conf\n" \
            not in unit or "StateDirectory=velmor-tables\n" not in unit:
        fail("the unit does not start the packaged program on its settings and state folder")
    with open(os.path.join(root, "etc/velmor-tables/velmor-tables.conf"), encoding="utf-8") as file:
        if "database = sqlite:/var/lib/velmor-tables/tables.db\n" not in file.read():
            fail("the settings do not keep the tables in the state folder")
    # The packaged program on its packaged settings, its tables and port of the test's own.
    with tempfile.TemporaryDirectory() as folder:
        server = subprocess.Popen(
            [os.path.join(root, "usr/bin/velmor-tables"), "--config",
             os.path.join(root, "etc/velmor-tables/velmor-tables.conf"), "--listen", "127.0.0.1:0",
             "--database", "sqlite:" + os.path.join(folder, "tables.db")],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline()
        finally:
            server.terminate()
            _, errors = server.communicate(timeout=20)
        if not line.startswith("velmor-tables listening on 127.0.0.1:") or server.returncode != 0:
            fail(f"the packaged server did not serve on its settings: {line!r} {errors!r}")
    print("PASS")


def lintian(out_dir):
    deb = the_package(out_dir)
    # lintian leaves a cache file of its own in the temporary folder at every run.
    with tempfile.TemporaryDirectory() as temporary:
        result = subprocess.run(["lintian", "--fail-on", "error,warning", "--display-info", deb],
                                capture_output=True, text=True,
                                env=dict(os.environ, TMPDIR=temporary))
    print(result.stdout + result.stderr)
    if result.returncode != 0:
        fail(f"lintian found errors or warnings (exit code {result.returncode})")
    print("PASS")


def main():
    step, args = sys.argv[1], sys.argv[2:]
    {"build": build, "control": control, "tables-control": tables_control,
     "lintian": lintian}[step](*args)


if __name__ == "__main__":
    main()
