#!/usr/bin/env python3
"""Makes the static site from the built program: the page, the program's .js and .wasm and Qt's
loader, in a folder of their own that holds nothing else. The page gets the icon inline, as its
favicon, and the size of the .wasm, to show the download's progress whatever the host's
compression does to Content-Length."""
import argparse
import base64
import json
import os
import shutil

parser = argparse.ArgumentParser()
parser.add_argument("--page", required=True)
parser.add_argument("--icon", required=True)
parser.add_argument("--title", required=True, help="the game's name, the page's title")
parser.add_argument("--program", required=True, help="the program's path without .js or .wasm")
parser.add_argument("--site", required=True)
parser.add_argument("--rounds", default="", help="the example rounds' names, separated by ';'")
args = parser.parse_args()

program_dir, name = os.path.split(args.program)
wasm = args.program + ".wasm"
with open(args.icon, "rb") as f:
    icon = base64.b64encode(f.read()).decode("ascii")
with open(args.page, encoding="utf-8") as f:
    page = f.read()
rounds = [r for r in args.rounds.split(";") if r]
values = {
    "@PROGRAM@": name,
    "@ICON@": icon,
    "@TITLE@": args.title,
    "@WASM_BYTES@": str(os.path.getsize(wasm)),
    "@ROUNDS@": json.dumps(rounds),
}
for key, value in values.items():
    if key not in page:
        raise SystemExit(f"{args.page} has no {key}")
    page = page.replace(key, value)

partial = args.site + ".partial"
shutil.rmtree(partial, ignore_errors=True)
os.makedirs(partial)
with open(os.path.join(partial, "index.html"), "w", encoding="utf-8") as f:
    f.write(page)
for file in (name + ".js", name + ".wasm", "qtloader.js"):
    shutil.copy(os.path.join(program_dir, file), partial)
shutil.rmtree(args.site, ignore_errors=True)
os.rename(partial, args.site)
