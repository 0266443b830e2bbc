#!/usr/bin/env python3
"""Makes the static site from the built program: the page, the program's .js and .wasm and Qt's
loader, in a folder of their own that holds nothing else but the licences' page, the source that
the page's licence asks for and the service worker that keeps the site for offline play. The page
gets the icon inline, as its favicon, and the size of the .wasm, to show the download's progress
whatever the host's compression does to Content-Length. The site is installable: a web app
manifest names the game and its icons, drawn here from the game's own icon at the sizes that
phones ask for (192 and 512 pixels, one of them maskable, and Apple's touch icon).

The program and the loader are named by their content's hash, so that a host and the service
worker may keep them for good; every file that a visit reads lies beside its Brotli and gzip
forms, for a host that serves them as they are. The site is also made as one zip archive, with a
teacher's note of where to put rounds and nights on it and how to link them, for any static host."""
import argparse
import base64
import concurrent.futures
import gzip
import hashlib
import html
import io
import json
import os
import pathlib
import re
import shutil
import subprocess
import tarfile
import tempfile
import zipfile

parser = argparse.ArgumentParser()
parser.add_argument("--page", required=True)
parser.add_argument("--icon", required=True)
parser.add_argument("--title", required=True, help="the game's name, the page's title")
parser.add_argument("--program", required=True, help="the program's path without .js or .wasm")
parser.add_argument("--site", required=True)
parser.add_argument("--rounds", default="", help="the example rounds' names, separated by ';'")
parser.add_argument("--nights", default="", help="the example nights' names, separated by ';'")
parser.add_argument("--bundle-type", required=True, help="the type of a round in one file")
parser.add_argument("--max-bundle-mib", required=True, help="the largest round in one file read")
parser.add_argument("--licence-page", required=True, help="the licences' page, licence.html")
parser.add_argument("--licence", required=True, help="the game's own licence")
parser.add_argument("--qt", required=True, help="Qt's prefix, with its licences and notices")
parser.add_argument("--qt-parts", required=True,
                    help="the parts of Qt's src/3rdparty that the program links, separated by ';'")
parser.add_argument("--notice", action="append", default=[],
                    help="NAME=FILE: the notice of another part that the program links")
parser.add_argument("--source", required=True, help="the game's source tree")
parser.add_argument("--service-worker", required=True, help="the service worker, sw.js")
parser.add_argument("--short-title", required=True, help="the game's name under its icon on a phone")
parser.add_argument("--description", required=True, help="the page's description, for search and the manifest")
parser.add_argument("--colour", required=True, help="the page's background, the installed game's colour")
parser.add_argument("--archive", required=True, help="the site as one zip archive, written here")
parser.add_argument("--readme", required=True, help="the teacher's note in the archive, PROCITAJ.txt")
args = parser.parse_args()

program_dir, name = os.path.split(args.program)
wasm = args.program + ".wasm"


def content_hash(*paths):
    digest = hashlib.sha256()
    for path in paths:
        with open(path, "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()[:12]


# The .js and the .wasm go together, under one name that Qt's loader extends with each suffix.
program = "{}.{}".format(name, content_hash(args.program + ".js", wasm))
loader = "qtloader.{}.js".format(content_hash(os.path.join(program_dir, "qtloader.js")))
with open(args.icon, "rb") as f:
    icon = base64.b64encode(f.read()).decode("ascii")
with open(args.page, encoding="utf-8") as f:
    page = f.read()
rounds = [r for r in args.rounds.split(";") if r]
nights = [n for n in args.nights.split(";") if n]
values = {
    "@PROGRAM@": program,
    "@LOADER@": loader,
    "@ICON@": icon,
    "@TITLE@": args.title,
    "@WASM_BYTES@": str(os.path.getsize(wasm)),
    "@ROUNDS@": json.dumps(rounds),
    "@NIGHTS@": json.dumps(nights),
    "@BUNDLE_TYPE@": args.bundle_type,
    "@MAX_BUNDLE_MIB@": str(int(args.max_bundle_mib)),
    "@DESCRIPTION@": html.escape(args.description),
    "@THEME_COLOUR@": args.colour,
    "@ROUNDS_CACHE@": "tavirna-runde",
}
for key, value in values.items():
    if key not in page:
        raise SystemExit(f"{args.page} has no {key}")
    page = page.replace(key, value)



def escaped(path):
    return html.escape(pathlib.Path(path).read_text(encoding="utf-8", errors="replace"))


def qt_parts(qt, names):
    """Each linked part of Qt's third-party code as HTML: its name, version, copyright and
    licence texts. Every bundled library in Qt's lib/ must be among them."""
    notices = pathlib.Path(qt, "licenses", "3rdparty")
    for library in pathlib.Path(qt, "lib").glob("libQt6Bundled*.a"):
        bundled = library.name[len("libQt6Bundled"):-len(".a")].lower()
        if not any(name.startswith(bundled) for name in names):
            raise SystemExit(f"{library.name} is linked, but no part of --qt-parts names it")
    sections = []
    for name in names:
        attribution = notices / name / "qt_attribution.json"
        if not attribution.is_file():
            raise SystemExit(f"Qt's prefix has no notice of {name}: {attribution}")
        entries = json.loads(attribution.read_text(encoding="utf-8"), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            title = entry["Name"] + (" " + entry["Version"] if entry.get("Version") else "")
            copyright = entry.get("Copyright") or ""
            if isinstance(copyright, list):
                copyright = "\n".join(copyright)
            files = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
            if name == "freetype" and (notices / name / "docs" / "FTL.TXT").is_file():
                files = files + ["docs/FTL.TXT"]
            texts = "".join(f"<pre>{escaped(notices / name / f)}</pre>" for f in files if f)
            sections.append(f"<h3>{html.escape(title)}</h3>\n<p>Licenca: {html.escape(entry['LicenseId'])}</p>\n"
                            + (f"<pre>{html.escape(copyright)}</pre>" if copyright else "") + texts)
    return "\n".join(sections)


def source_archive(tree, path):
    """The game's source, as its repository tracks it (or the whole tree, less its builds, where
    there is no repository): a .tar.gz that is the same for the same source."""
    tree = pathlib.Path(tree)
    try:
        listed = subprocess.run(["git", "-C", str(tree), "ls-files", "-z"], check=True,
                                capture_output=True).stdout.decode("utf-8").split("\0")
        files = [f for f in listed if f and (tree / f).is_file()]
    except (OSError, subprocess.CalledProcessError):
        files = [str(p.relative_to(tree)) for p in tree.rglob("*") if p.is_file()
                 and not p.relative_to(tree).parts[0].startswith(("build", ".git"))]
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.PAX_FORMAT) as tar:
        for name in sorted(files):
            info = tar.gettarinfo(str(tree / name), arcname="tavirna-melskost/" + name)
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            info.mtime = 0
            with open(tree / name, "rb") as f:
                tar.addfile(info, f)
    with open(path, "wb") as f, gzip.GzipFile(fileobj=f, mode="wb", mtime=0, filename="") as z:
        z.write(buffer.getvalue())


def licence_page(template):
    qt = pathlib.Path(args.qt)
    package = (qt / "source-package.txt").read_text(encoding="utf-8").split()
    notices = []
    for notice in args.notice:
        name, file = notice.split("=", 1)
        notices.append(f"<h3>{html.escape(name)}</h3>\n<pre>{escaped(file)}</pre>")
    values = {
        "@TITLE@": html.escape(args.title),
        "@ICON@": icon,
        "@GAME_LICENCE@": escaped(args.licence),
        "@QT_PACKAGE@": html.escape(" ".join(package)),
        "@QT_SNAPSHOT@": html.escape("https://snapshot.debian.org/package/{}/{}/".format(
            package[0], package[1].replace("+", "%2B"))),
        "@QT_APT@": html.escape("apt-get source {}={}".format(*package)),
        "@GPL@": escaped(qt / "licenses" / "GPL-3.0-only.txt"),
        "@LGPL@": escaped(qt / "licenses" / "LGPL-3.0-only.txt"),
        "@QT_PARTS@": qt_parts(qt, [p for p in args.qt_parts.split(";") if p]),
        "@NOTICES@": "\n".join(notices),
    }
    for key, value in values.items():
        if key not in template:
            raise SystemExit(f"{args.licence_page} has no {key}")
        template = template.replace(key, value)
    return template


with open(args.licence_page, encoding="utf-8") as f:
    licences = licence_page(f.read())



def compress(path):
    """PATH.gz and PATH.br beside it, each the smallest its format makes (gzip -9, Brotli 11),
    and the same for the same file."""
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as f, gzip.GzipFile(fileobj=f, mode="wb", compresslevel=9,
                                                     mtime=0, filename="") as z:
        z.write(data)
    subprocess.run(["brotli", "--quality=11", "--force", "--output=" + path + ".br", path],
                   check=True)


def draw_icons(site):
    """The game's icon as PNGs for an installed page: 192 and 512 pixels as it is (transparent
    around its disc), 512 maskable (on the page's colour, the disc inside the middle 80 % that a
    launcher's mask always keeps) and Apple's 180-pixel touch icon (opaque, as iOS wants it).
    Returns the manifest's icons."""
    # The icon's drawing, without its outer element, drawn again inside another of 32 x 32 units
    # (an image element would be drawn at the icon's own 32 pixels and blurred when scaled up).
    with open(args.icon, encoding="utf-8") as f:
        drawing = re.search(r"<svg[^>]*>(.*)</svg>", f.read(), re.DOTALL).group(1)

    def on_colour(scale):
        inset = (1 - scale) / 2 * 32
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
                f'<rect width="32" height="32" fill="{args.colour}"/>'
                f'<g transform="translate({inset} {inset}) scale({scale})">{drawing}</g></svg>')

    with tempfile.TemporaryDirectory() as work:
        drawings = {"icon": args.icon}
        for name, scale in (("maskable", 0.7), ("apple", 0.85)):
            drawings[name] = os.path.join(work, name + ".svg")
            with open(drawings[name], "w", encoding="utf-8") as f:
                f.write(on_colour(scale))
        for file, drawing, size in (("icon-192.png", "icon", 192), ("icon-512.png", "icon", 512),
                                    ("icon-maskable-512.png", "maskable", 512),
                                    ("apple-touch-icon.png", "apple", 180)):
            png = os.path.join(site, file)
            subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                            "--output", png, drawings[drawing]], check=True)
            # A browser downloads them as it installs the page, and may ask for one on a visit:
            # a palette of the drawing's few colours (where it keeps them all, as its flat
            # colours let it), and the smallest PNG of it, half the size that cairo writes.
            subprocess.run(["pngquant", "--quality=90-100", "--speed=1", "--strip", "--force",
                            "--output", png, png], check=False)
            subprocess.run(["optipng", "-quiet", "-o7", "-strip", "all", png], check=True)
    return [{"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"}]


def manifest(icons):
    """The web app manifest: the game installed from its page opens full screen, as on a
    projector, at the page that it was installed from, which plays offline (sw.js)."""
    return json.dumps({
        "id": "./", "name": args.title, "short_name": args.short_title, "description": args.description,
        "lang": "sr", "dir": "ltr", "start_url": "./", "scope": "./",
        "display": "fullscreen", "display_override": ["fullscreen", "standalone"],
        "background_color": args.colour, "theme_color": args.colour, "icons": icons,
    }, ensure_ascii=False, indent=2) + "\n"


def archive(site, path, readme):
    """The site as one zip archive, in a folder of the game's name with the teacher's note beside
    it, the same for the same site (sorted, dated 1980, compressed files stored as they are);
    written whole under another name, made anew (never through a link left there), and then
    renamed, so that no half of one is left."""
    top = "tavirna-melskost/"
    partial_zip = path + ".partial"
    if os.path.lexists(partial_zip):
        os.remove(partial_zip)
    with zipfile.ZipFile(partial_zip, "x") as z:
        def add(name, data, compress):
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED if compress else zipfile.ZIP_STORED
            z.writestr(info, data, compresslevel=9 if compress else None)
        with open(readme, "rb") as f:
            add("PROCITAJ.txt", f.read().replace(b"\n", b"\r\n"), True)
        for file in sorted(pathlib.Path(site).rglob("*")):
            if file.is_file():
                add(top + file.relative_to(site).as_posix(), file.read_bytes(),
                    file.suffix not in (".br", ".gz", ".png"))
    os.replace(partial_zip, path)


partial = args.site + ".partial"
shutil.rmtree(partial, ignore_errors=True)
os.makedirs(partial)
with open(os.path.join(partial, "index.html"), "w", encoding="utf-8") as f:
    f.write(page)
with open(os.path.join(partial, "licence.html"), "w", encoding="utf-8") as f:
    f.write(licences)
source_archive(args.source, os.path.join(partial, "izvorni-kod.tar.gz"))
shutil.copy(args.program + ".js", os.path.join(partial, program + ".js"))
shutil.copy(wasm, os.path.join(partial, program + ".wasm"))
shutil.copy(os.path.join(program_dir, "qtloader.js"), os.path.join(partial, loader))
icons = draw_icons(partial)
with open(os.path.join(partial, "manifest.webmanifest"), "w", encoding="utf-8") as f:
    f.write(manifest(icons))
# What the service worker keeps: everything but the source, which a player does not need, and
# the icons, which it keeps once a browser asks for them; the manifest, which the page names.
kept = ["./", loader, program + ".js", program + ".wasm", "licence.html", "manifest.webmanifest"]
icon_files = ["apple-touch-icon.png"] + [icon["src"] for icon in icons]
with open(args.service_worker, encoding="utf-8") as f:
    worker = f.read()
worker_values = {
    "@VERSION@": content_hash(*(os.path.join(partial, f) for f in ["index.html"] + kept[1:] + icon_files)),
    "@FILES@": json.dumps(kept),
    "@ROUNDS_CACHE@": values["@ROUNDS_CACHE@"],
    "@ICONS@": json.dumps(icon_files),
}
for key, value in worker_values.items():
    if key not in worker:
        raise SystemExit(f"{args.service_worker} has no {key}")
    worker = worker.replace(key, value)
with open(os.path.join(partial, "sw.js"), "w", encoding="utf-8") as f:
    f.write(worker)
readable = ["index.html", "sw.js"] + kept[1:]
with concurrent.futures.ThreadPoolExecutor() as pool:
    list(pool.map(compress, (os.path.join(partial, f) for f in readable)))
archive(partial, args.archive, args.readme)
shutil.rmtree(args.site, ignore_errors=True)
os.rename(partial, args.site)
