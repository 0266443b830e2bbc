#!/usr/bin/env python3
"""Checks a translation of Qt's own texts (a .ts of Qt's format) as the game ships it: every
message translated and finished, in the game's Serbian of ASCII letters alone, with the
placeholders and the one mnemonic of its source. Prints each message that is not, and exits 1.
    qt_translation.py FILE.ts"""
import re
import sys
import xml.etree.ElementTree as ET


def placeholders(text):
    return sorted(re.findall(r"%(?:\d+|n)", text))


def mnemonics(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def problems(message):
    source = message.findtext("source", "")
    translation = message.find("translation")
    if translation is None or translation.get("type") is not None:
        kind = "missing" if translation is None else translation.get("type")
        yield f"not finished ({kind})"
        return
    # A message with a count has a form for each plural, each checked as a whole translation.
    forms = [form.text or "" for form in translation.iter("numerusform")] or [translation.text or ""]
    for text in forms:
        if not text.strip():
            yield "empty"
        if not text.isascii():
            yield "letters beyond ASCII: " + "".join(sorted({c for c in text if not c.isascii()}))
        if placeholders(text) != placeholders(source):
            yield f"placeholders {placeholders(text)}, not {placeholders(source)}"
        if mnemonics(text) != mnemonics(source):
            yield f"{mnemonics(text)} mnemonics, not {mnemonics(source)}"
        if text.endswith(" ") != source.endswith(" "):
            yield "a trailing blank where its source has none, or none where it has one"


def main():
    root = ET.parse(sys.argv[1]).getroot()
    failed = 0
    count = 0
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            count += 1
            for problem in problems(message):
                failed += 1
                print(f"{name}: {message.findtext('source')!r}: {problem}")
    if count == 0:
        print("no messages")
        return 1
    print(f"{count} messages, {failed} problems")
    return 1 if failed else 0


sys.exit(main())
