#!/usr/bin/env python3
"""The Android package checked without a phone: its signature and alignment, what the platform
reads of its manifest (aapt), and its dex disassembled (baksmali): the activity's methods as
expected (android/expected-methods.txt) and no reference to the platform beyond the allowed calls
(android/allowed-calls.txt) or newer than the minimum SDK. Then the package's size and assets
against the browser build's. Prints one line per check; exits 1 when one fails.

    check_package.py APK WEB_FOLDER OUT_FOLDER
"""
import gzip
import json
import re
import struct
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FRAMEWORK = "/usr/share/android-framework-res/framework-res.apk"
PACKAGE = "org.wattle.game"
ACTIVITY = "org.wattle.game.WattleActivity"
MIN_SDK = 24
# Launcher densities (dpi) and the icon's side in pixels at each.
ICONS = {160: 48, 240: 72, 320: 96, 480: 144, 640: 192}
LIMIT = 20 * 1024 * 1024  # as the browser build's download

failures = []


def check(what, ok, detail=""):
    print(f"{'ok  ' if ok else 'FAIL'} {what}{f' ({detail})' if detail else ''}")
    if not ok:
        failures.append(what)
    return ok


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    m = re.search(r"project\(Wattle VERSION (\d+)\.(\d+)\.(\d+)", text)
    major, minor, patch = map(int, m.groups())
    return f"{major}.{minor}.{patch}", major * 10000 + minor * 100 + patch


def framework_sdk():
    _, text = run("aapt", "dump", "badging", FRAMEWORK)
    return int(re.search(r"package: name='android' versionCode='(\d+)'", text).group(1))


def check_signature(apk):
    code, text = run("apksigner", "verify", "--verbose", str(apk))
    check("apksigner verifies the package", code == 0, text.splitlines()[0] if text else "")
    for scheme in ("v2", "v3"):
        check(f"it is signed with the {scheme} scheme",
              re.search(rf"Verified using {scheme} scheme.*: true", text) is not None)
    code, text = run("zipalign", "-c", "-p", "4", str(apk))
    check("its entries are aligned (zipalign)", code == 0, text.strip().splitlines()[-1] if code else "")


def check_manifest(apk):
    _, badging = run("aapt", "dump", "badging", str(apk))
    version, code = project_version()
    package = re.search(r"^package: name='([^']*)' versionCode='(\d+)' versionName='([^']*)'", badging, re.M)
    check("the package's name", package and package.group(1) == PACKAGE, package and package.group(1))
    check("its version is the game's", package and package.group(3) == version and int(package.group(2)) == code,
          package and f"{package.group(3)}, code {package.group(2)}")
    check("the minimum SDK", f"sdkVersion:'{MIN_SDK}'" in badging)
    target = framework_sdk()
    check("the target SDK is the platform resources' newest", f"targetSdkVersion:'{target}'" in badging, str(target))
    check("the launchable activity", f"launchable-activity: name='{ACTIVITY}'" in badging)
    check("the label", "application-label:'Wattle'" in badging)
    check("landscape", "uses-feature: name='android.hardware.screen.landscape'" in badging)
    check("OpenGL ES 3 is required (WebGL 2)", "uses-gl-es: '0x30000'" in badging)
    permissions = re.findall(r"^uses-permission: name='([^']*)'", badging, re.M)
    check("VIBRATE is the only permission", permissions == ["android.permission.VIBRATE"], ", ".join(permissions))
    icons = dict(re.findall(r"^application-icon-(\d+):'([^']*)'", badging, re.M))
    with zipfile.ZipFile(apk) as z:
        for dpi, side in ICONS.items():
            entry = icons.get(str(dpi))
            size = None
            if entry and entry in z.namelist():
                head = z.read(entry)[:24]
                if head[:8] == b"\x89PNG\r\n\x1a\n":
                    size = struct.unpack(">II", head[16:24])
            check(f"a launcher icon at {dpi} dpi, {side} pixels", size == (side, side), f"{entry} {size}")

    # What badging leaves out: the exact orientation, and the changes the activity takes itself
    # (else turning the phone would make a new activity, and a new game).
    _, tree = run("aapt", "dump", "xmltree", str(apk), "AndroidManifest.xml")
    orientation = re.search(r"android:screenOrientation\(0x0101001e\)=\(type 0x10\)0x([0-9a-f]+)", tree)
    check("the activity turns with the sensor between the two landscapes",
          orientation and int(orientation.group(1), 16) == 6, orientation and orientation.group(0))
    changes = re.search(r"android:configChanges\(0x0101001f\)=\(type 0x11\)0x([0-9a-f]+)", tree)
    flags = int(changes.group(1), 16) if changes else 0
    needed = {"orientation": 0x80, "screenSize": 0x400, "keyboardHidden": 0x20, "screenLayout": 0x100}
    missing = [name for name, bit in needed.items() if not flags & bit]
    check("turning the phone keeps the activity (and the game)", not missing, "missing " + ", ".join(missing) if missing else hex(flags))


STRING = r'const-string(?:/jumbo)? \w+, "((?:[^"\\]|\\.)*)"'


def unescape(text):
    """A smali string literal's text as the program sees it."""
    plain = {"n": "\n", "t": "\t", "r": "\r", "b": "\b", "f": "\f"}
    return re.sub(r"\\(u[0-9a-fA-F]{4}|.)",
                  lambda m: chr(int(m.group(1)[1:], 16)) if len(m.group(1)) == 5 else plain.get(m.group(1), m.group(1)),
                  text)


def parse_smali(folder):
    """Each class: its name, super, interfaces, declared methods, references and strings."""
    classes = {}
    for path in sorted(Path(folder).rglob("*.smali")):
        text = path.read_text()
        name = re.search(r"^\.class .*?(L[^;\s]+;)", text, re.M).group(1)
        classes[name] = {
            "super": re.search(r"^\.super (L[^;]+;)", text, re.M).group(1),
            "implements": re.findall(r"^\.implements (L[^;]+;)", text, re.M),
            "methods": [name + "->" + m.split()[-1] for m in re.findall(r"^\.method (.*)$", text, re.M)],
            "references": set(re.findall(r"L[A-Za-z0-9_$/]+;(?:->[A-Za-z0-9_$<>]+\([^)\s]*\)\[*(?:[VZBSCIJFD]|L[^;\s]+;))?", text)),
            "strings": [unescape(t) for t in re.findall(STRING, text)],
            "bodies": {name + "->" + head.split()[-1]: body
                       for head, body in re.findall(r"^\.method (.*?)$(.*?)^\.end method", text, re.M | re.S)},
        }
    return classes


def page_side(classes):
    """What the page must match of the activity: the script Back runs in the page, the name the
    page's object gets and the methods the page may call on it."""
    side = {"back": None, "bridge": None, "methods": []}
    for c in classes.values():
        for method, body in c["bodies"].items():
            if method.endswith("->onBackPressed()V"):
                side["back"] = next(iter(unescape(t) for t in re.findall(STRING, body)), None)
            named = re.search(STRING + r"\s*invoke-virtual \{[^}]*\}, Landroid/webkit/WebView;->addJavascriptInterface", body)
            if named:
                side["bridge"] = unescape(named.group(1))
            if ".annotation runtime Landroid/webkit/JavascriptInterface;" in body:
                side["methods"].append(method.split("->", 1)[1].split("(", 1)[0])
    return side


def allowed_calls():
    """android/allowed-calls.txt: reference -> API level."""
    entries = {}
    for line in (ROOT / "android/allowed-calls.txt").read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            api, ref = line.split()
            entries[ref] = int(api)
    return entries


def check_dex(apk, out):
    with tempfile.TemporaryDirectory() as tmp, zipfile.ZipFile(apk) as z:
        dexes = [n for n in z.namelist() if re.fullmatch(r"classes\d*\.dex", n)]
        check("one dex, at the package's root", dexes == ["classes.dex"], ", ".join(dexes))
        if "classes.dex" not in dexes:
            return
        (Path(tmp) / "classes.dex").write_bytes(z.read("classes.dex"))
        code, text = run("baksmali", "disassemble", str(Path(tmp) / "classes.dex"), "-o", str(Path(tmp) / "out"))
        if not check("baksmali disassembles the dex", code == 0, text.strip()):
            return
        classes = parse_smali(Path(tmp) / "out")
        assets = {n[len("assets/"):] for n in z.namelist() if n.startswith("assets/")}

    activity = "L" + ACTIVITY.replace(".", "/") + ";"
    check("the launchable activity is in the dex", activity in classes, ", ".join(classes))
    expected = {}
    for line in (ROOT / "android/expected-methods.txt").read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            parts = line.split()
            expected[parts[0]] = len(parts) > 1 and parts[1] == "own"
    declared = {m for c in classes.values() for m in c["methods"]}
    check("the dex declares the expected methods, no more, no fewer", declared == set(expected),
          f"unexpected {sorted(declared - set(expected))}, missing {sorted(set(expected) - declared)}")

    allowed = allowed_calls()
    overridden = set()
    # A method that is meant to override one of the platform's must match it exactly, or the
    # platform never calls it.
    for name, c in classes.items():
        for method in c["methods"]:
            member = method.split("->", 1)[1]
            if member.startswith("<init>") or expected.get(method):
                continue
            bases = [c["super"]] + c["implements"]
            over = [b + "->" + member for b in bases if b + "->" + member in allowed]
            overridden.update(over)
            check(f"{method} overrides the platform's", bool(over), "" if over else f"none of {', '.join(bases)} has it")
    outside = sorted({r for c in classes.values() for r in c["references"] if not r.startswith("Lorg/wattle/game/")})
    unknown = [r for r in outside if r not in allowed]
    check("every platform class and method used is an allowed one", not unknown, " ".join(unknown))
    newer = [f"{r} (API {allowed[r]})" for r in outside if allowed.get(r, 0) > MIN_SDK]
    newer += [f"{r} (API {allowed[r]})" for r in overridden if allowed[r] > MIN_SDK]
    check(f"none is newer than API {MIN_SDK}", not newer, " ".join(newer))
    stale = sorted(set(allowed) - set(outside) - overridden)
    check("the list of allowed calls holds none the dex does not use", not stale, " ".join(stale))
    pages = [s for c in classes.values() for s in c["strings"] if s.startswith("file:///android_asset/") and s != "file:///android_asset/"]
    check("the page the activity loads is in the package's assets",
          pages and all(p[len("file:///android_asset/"):] in assets for p in pages), " ".join(pages))
    # The page's run (tests/android/page.mjs) plays Back and the page's calls with these.
    side = page_side(classes)
    check("the activity hands Back to the page, and gives the page an object to call",
          side["back"] and side["bridge"] and side["methods"], json.dumps(side))
    (Path(out) / "activity.json").write_text(json.dumps(side, indent=2) + "\n")


def list_sizes(apk, web, out):
    """The package's entries beside the browser build's files, raw and compressed."""
    rows = {"apk": {"bytes": apk.stat().st_size, "entries": {}}, "web": {}}
    print(f"     {'package entry':<42} {'bytes':>10} {'in the package':>15}")
    with zipfile.ZipFile(apk) as z:
        for info in z.infolist():
            rows["apk"]["entries"][info.filename] = [info.file_size, info.compress_size]
            print(f"     {info.filename:<42} {info.file_size:>10} {info.compress_size:>15}")
    print(f"     {'the package, signed and aligned':<42} {'':>10} {rows['apk']['bytes']:>15}")
    total = 0
    print(f"     {'browser build file':<42} {'bytes':>10} {'gzip -9':>15}")
    for f in sorted(Path(web).glob("*")) if Path(web).is_dir() else []:
        if f.is_file():
            packed = len(gzip.compress(f.read_bytes(), 9))
            total += packed
            rows["web"][f.name] = [f.stat().st_size, packed]
            print(f"     {f.name:<42} {f.stat().st_size:>10} {packed:>15}")
    print(f"     {'the browser download':<42} {'':>10} {total:>15}")
    rows["webDownload"] = total
    (Path(out) / "sizes.json").write_text(json.dumps(rows, indent=2) + "\n")
    check("the package is within 20 MB, as the browser download", rows["apk"]["bytes"] <= LIMIT,
          f"{rows['apk']['bytes'] / 1048576:.1f} MB; the browser download {total / 1048576:.1f} MB")


def main():
    apk, web, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    if not check("the package exists", apk.is_file(), str(apk)):
        return 1
    check_signature(apk)
    check_manifest(apk)
    check_dex(apk, out)
    list_sizes(apk, web, out)
    print(f"{len(failures)} check(s) failed" if failures else "all package checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
