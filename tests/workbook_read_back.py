#!/usr/bin/env python3
"""Reads back, cell by cell, the results' workbook that results_workbook writes, with readers of
its own: the XML of the sheet, its shared strings and its styles as a spreadsheet program reads
them (Python's zipfile and ElementTree), and openpyxl; each cell's type and value, the header bold,
every column wide enough, and the same table as the CSV saved beside it. Written once in C's
locale and once in a Serbian one, whose decimal comma must not reach the file. With --cells, the
cells of any such workbook as JSON, a row a list (the page's test reads its download so).
   workbook_read_back.py WRITER
   workbook_read_back.py --cells WORKBOOK"""
import csv
import io
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
HEADER = ["Tim", "Runda", "Poeni", "Pokrivaca pri pogotku"]
# What the table holds: a text is a str, a number an int, an empty cell None.
EXPECTED = [
    HEADER,
    ["Đurđevak Čačak", 1, 85, 2],
    ["Đurđevak Čačak", 4, 15, 0],
    ["Жути ћилибар", 2, 85, 2],
    ["0012", 3, 0, "odustao"],
    ["1/2", 1, 100, 3],
    ["=A1", 2, 50, 0],
    ["12,5", 3, 60, 1],
    [None, 5, None, "preskocena"],
    ["Đurđevak Čačak", "ukupno", 100, None],
    ["Жути ћилибар", "ukupno", 85, None],
    ["0012", "ukupno", 0, None],
    ["1/2", "ukupno", 100, None],
    ["=A1", "ukupno", 50, None],
    ["12,5", "ukupno", 60, None],
]

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: {got!r}, expected {expected!r}")


def column_of(reference):
    letters = "".join(c for c in reference if c.isalpha())
    number = 0
    for letter in letters:
        number = number * 26 + ord(letter) - ord("A") + 1
    return number - 1


def read_xml(book, where):
    """The sheet as its XML says: each cell's value by its type, and which cells are bold."""
    with zipfile.ZipFile(book) as z:
        names = z.namelist()
        for part in ("[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/styles.xml"):
            if part not in names:
                failures.append(f"{where}: no {part}")
                return None
        workbook = ElementTree.fromstring(z.read("xl/workbook.xml"))
        check(f"{where}: the sheets", [s.get("name") for s in workbook.iter(MAIN + "sheet")], ["Rezultati"])
        strings = []
        if "xl/sharedStrings.xml" in names:
            for item in ElementTree.fromstring(z.read("xl/sharedStrings.xml")).iter(MAIN + "si"):
                strings.append("".join(t.text or "" for t in item.iter(MAIN + "t")))
        styles = ElementTree.fromstring(z.read("xl/styles.xml"))
        fonts = list(styles.find(MAIN + "fonts"))
        bold_styles = [font.find(MAIN + "b") is not None
                       for font in (fonts[int(xf.get("fontId", "0"))] for xf in styles.find(MAIN + "cellXfs"))]
        sheet = ElementTree.fromstring(z.read("xl/worksheets/sheet1.xml"))
    rows, bold = [], []
    for row in sheet.iter(MAIN + "row"):
        index = int(row.get("r")) - 1
        while len(rows) <= index:
            rows.append([None] * len(HEADER))
            bold.append([False] * len(HEADER))
        for cell in row.iter(MAIN + "c"):
            column = column_of(cell.get("r"))
            kind = cell.get("t", "n")
            value = cell.find(MAIN + "v")
            if cell.find(MAIN + "f") is not None:
                failures.append(f"{where}: {cell.get('r')} is a formula")
            if kind == "s":
                rows[index][column] = strings[int(value.text)]
            elif kind == "n":
                number = float(value.text)
                rows[index][column] = int(number) if number.is_integer() else number
            else:
                rows[index][column] = f"(type {kind})"
            bold[index][column] = bold_styles[int(cell.get("s", "0"))]
    widths = {}
    for col in sheet.iter(MAIN + "col"):
        # float() takes no decimal comma: a width written in a Serbian locale fails here.
        try:
            width = float(col.get("width"))
        except ValueError:
            failures.append(f"{where}: a column's width is {col.get('width')!r}")
            width = 0
        for column in range(int(col.get("min")) - 1, int(col.get("max"))):
            widths[column] = width
    return rows, bold, widths


def read_back(book, table, where):
    read = read_xml(book, where)
    if read is None:
        return
    rows, bold, widths = read
    check(f"{where}: the number of rows", len(rows), len(EXPECTED))
    for r, (got, expected) in enumerate(zip(rows, EXPECTED)):
        for c, (cell, wanted) in enumerate(zip(got, expected)):
            check(f"{where}: row {r + 1} column {c + 1}", (type(cell).__name__, cell), (type(wanted).__name__, wanted))
            check(f"{where}: row {r + 1} column {c + 1} bold", bold[r][c], r == 0 and wanted is not None)
    for c in range(len(HEADER)):
        widest = max(len(str(row[c])) for row in EXPECTED if row[c] is not None)
        if widths.get(c, 0) < widest:
            failures.append(f"{where}: column {c + 1} is {widths.get(c)} wide, its widest cell {widest}")

    # openpyxl, as a program that reads workbooks does: strings stay strings, numbers numbers.
    import openpyxl
    sheet = openpyxl.load_workbook(book).active
    check(f"{where}: openpyxl's sheet", sheet.title, "Rezultati")
    got = [[cell.value for cell in row] for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=len(HEADER))]
    check(f"{where}: openpyxl's cells", got, EXPECTED)
    check(f"{where}: openpyxl's types", [[sheet.cell(r + 1, c + 1).data_type for c in range(len(HEADER))] for r in range(len(EXPECTED))],
          [["s" if isinstance(v, str) else "n" for v in row] for row in EXPECTED])

    # The CSV saved beside it is the same table, a formula's name after its apostrophe.
    fields = list(csv.reader(io.StringIO(table.decode("utf-8-sig"), newline="")))
    as_csv = [["" if v is None else ("'" + v if isinstance(v, str) and v[:1] in "=+-@" else str(v)) for v in row]
              for row in EXPECTED]
    check(f"{where}: the CSV", fields, as_csv)


def main():
    if sys.argv[1] == "--cells":
        read = read_xml(sys.argv[2], sys.argv[2])
        for failure in failures:
            print(failure, file=sys.stderr)
        if read is None or failures:
            sys.exit(1)
        print(json.dumps(read[0], ensure_ascii=False))
        return
    writer = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        locales = pathlib.Path(folder, "locales")
        locales.mkdir()
        # A Serbian locale of the test's own, with its decimal comma.
        subprocess.run(["localedef", "-i", "sr_RS", "-f", "UTF-8", str(locales / "sr_RS.UTF-8")], check=True)
        for locale in ("C.UTF-8", "sr_RS.UTF-8"):
            out = pathlib.Path(folder, locale)
            out.mkdir()
            env = dict(os.environ, LC_ALL=locale, LOCPATH=str(locales), QT_QPA_PLATFORM="offscreen")
            subprocess.run([writer, str(out)], check=True, env=env)
            read_back(out / "rezultati.xlsx", (out / "rezultati.csv").read_bytes(), locale)
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print("the workbook reads back as the table, in both locales")


main()
