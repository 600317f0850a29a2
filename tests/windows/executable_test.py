"""velmor.exe as a file, as Windows loads it: static and stripped, importing only Windows' own
libraries, with a manifest that Windows honours and version information of the release the Linux
program names. Run by program_test.py."""

import os
import re
import struct
import subprocess
from xml.etree import ElementTree

from desktop_driver import fail

# The libraries a mingw-w64 build would otherwise need beside it.
COMPILER_LIBRARIES = {"libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"}
API_SET = re.compile(r"(api|ext)-ms-win-[a-z0-9-]+\.dll$", re.IGNORECASE)

def test_imports(exe, wine):
    """Static and stripped: every library imported is one of Windows' own."""
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                          text=True, check=True).stdout
    imported = re.findall(r"DLL Name: (\S+)", dump)
    system = {name.lower() for name in
              os.listdir(os.path.join(wine.env["WINEPREFIX"], "drive_c/windows/system32"))}
    # An API set (api-ms-win-...) is a name Windows' loader maps onto its own libraries: no file.
    foreign = [name for name in imported
               if (name.lower() not in system and not API_SET.match(name))
               or name.lower() in COMPILER_LIBRARIES]
    if not imported or foreign:
        fail(f"velmor.exe imports {imported}; not Windows' own: {foreign}")
    symbols = subprocess.run(["x86_64-w64-mingw32-nm", exe], capture_output=True, text=True)
    if "no symbols" not in symbols.stderr:
        fail("velmor.exe keeps its symbol table")

def resources(exe):
    """The program's resources as Windows finds them in its file: {type: [bytes, ...]}."""
    with open(exe, "rb") as file:
        data = file.read()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    count, optional = struct.unpack_from("<H", data, header + 6)[0], struct.unpack_from(
        "<H", data, header + 20)[0]
    sections = [struct.unpack_from("<8sIIII", data, header + 24 + optional + 40 * index)
                for index in range(count)]
    _, _, address, _, start = next(section for section in sections
                                   if section[0].rstrip(b"\0") == b".rsrc")

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, start + offset + 12)
        return [struct.unpack_from("<II", data, start + offset + 16 + 8 * n)
                for n in range(named + numbered)]
    found = {}
    for kind, names in entries(0):
        for _, languages in entries(names & 0x7FFFFFFF):
            for _, leaf in entries(languages & 0x7FFFFFFF):
                place, size = struct.unpack_from("<II", data, start + leaf)
                found.setdefault(kind, []).append(data[start + place - address:][:size])
    return found


MANIFEST, VERSION_INFO = 24, 16
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def test_resources(exe, linux):
    """A manifest that Windows honours and version information that it shows in the file's
    properties, of the release the Linux program names."""
    found = resources(exe)
    if len(found.get(MANIFEST, [])) != 1 or len(found.get(VERSION_INFO, [])) != 1:
        fail(f"velmor.exe holds {len(found.get(MANIFEST, []))} manifests and "
             f"{len(found.get(VERSION_INFO, []))} version informations, not one of each")
    elements = list(ElementTree.fromstring(found[MANIFEST][0]).iter())
    named = {element.tag.split("}")[-1]: element for element in elements}
    identities = {(element.get("name"), element.get("version")) for element in elements
                  if element.tag.endswith("assemblyIdentity")}
    settings = {
        "per-monitor DPI awareness": named["dpiAwareness"].text == "PerMonitorV2",
        "long paths": named["longPathAware"].text == "true",
        "common controls 6": ("Microsoft.Windows.Common-Controls", "6.0.0.0") in identities,
        "Windows 10 and 11": any(element.get("Id") == WINDOWS_10 for element in elements
                                 if element.tag.endswith("supportedOS")),
        "no elevation": named["requestedExecutionLevel"].get("level") == "asInvoker",
    }
    missing = [setting for setting, held in settings.items() if not held]
    if missing:
        fail(f"the manifest lacks {missing}")
    version = subprocess.run(linux.command("--version"), capture_output=True, text=True,
                             check=True).stdout.split()[1]
    text = found[VERSION_INFO][0].decode("utf-16-le", errors="replace")
    strings = dict(re.findall(r"([A-Za-z]+)\0+([^\0]+)\0", text))
    wanted = {"ProductName": "Velmor", "FileDescription": "Velmor", "ProductVersion": version,
              "FileVersion": version, "OriginalFilename": "velmor.exe"}
    if any(strings.get(name) != value for name, value in wanted.items()) or not strings.get(
            "CompanyName") or strings["CompanyName"] not in strings.get("LegalCopyright", ""):
        fail(f"the version information holds {strings}, not {wanted} with a publisher and its "
             "copyright")
