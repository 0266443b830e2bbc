#!/usr/bin/env python3
"""Copies the notices of the third-party code inside Qt's source, which a static build links into
the program, into DEST: for each part of src/3rdparty, its qt_attribution.json and the licence
files that it names (and FreeType's own licence, which its LICENSE.txt only points to).
   qt-notices.py QT_SOURCE DEST"""
import json
import pathlib
import shutil
import sys

source, dest = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
for attribution in sorted(source.glob("src/3rdparty/*/qt_attribution.json")):
    part = attribution.parent
    # Qt's files hold line breaks inside their strings, which strict JSON does not allow.
    entries = json.loads(attribution.read_text(encoding="utf-8"), strict=False)
    files = {"qt_attribution.json"}
    for entry in entries if isinstance(entries, list) else [entries]:
        files.update(entry.get("LicenseFiles") or [entry.get("LicenseFile") or ""])
    if part.name == "freetype":
        files.add("docs/FTL.TXT")
    for name in sorted(f for f in files if f):
        if (part / name).is_file():
            target = dest / part.name / name
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(part / name, target)
