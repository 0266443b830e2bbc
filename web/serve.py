#!/usr/bin/env python3
"""Serves the static site as a host should (docs/web.md): each file's Brotli or gzip form where
the browser takes it, with Content-Encoding; the .wasm as application/wasm; the files named by
their content's hash cached for good, the rest checked each time.
   serve.py DIR [PORT] [--bind ADDRESS]     (port 8000 unless given, 0 for a free one; 127.0.0.1)"""
import argparse
import email.utils
import functools
import http.server
import os
import re

# A name with a content hash, as make_site.py gives the program and Qt's loader.
HASHED = re.compile(r"\.[0-9a-f]{12}\.(js|wasm)$")


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}
    body_bytes = "-"
    status = "-"

    # Each request's line in the log names the bytes of the body sent, as the benchmark counts a
    # visit's transfer: written once the headers, and so the body's length, are all known.
    def send_header(self, keyword, value):
        if keyword.lower() == "content-length":
            self.body_bytes = value
        super().send_header(keyword, value)

    def log_request(self, code="-", size="-"):
        self.status = code.value if isinstance(code, http.HTTPStatus) else code

    def accepted(self):
        tokens = self.headers.get("Accept-Encoding", "")
        return {t.split(";")[0].strip() for t in tokens.split(",")}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in self.accepted() and os.path.isfile(path + suffix) \
                    and not self.path.endswith(suffix):
                f = open(path + suffix, "rb")
                stat = os.fstat(f.fileno())
                # A copy that the browser has already, asked again (the service worker's of the
                # page), is not sent again: as http.server does for the files that it sends as
                # they are.
                if self.unchanged_since(stat.st_mtime):
                    f.close()
                    self.send_response(304)
                    self.end_headers()
                    return None
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(stat.st_size))
                self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
                self.end_headers()
                return f
        return super().send_head()

    def unchanged_since(self, modified):
        since = self.headers.get("If-Modified-Since")
        if not since or "If-None-Match" in self.headers:
            return False
        try:
            return int(modified) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False

    def end_headers(self):
        hashed = HASHED.search(self.path.split("?")[0])
        self.send_header("Cache-Control",
                         "public, max-age=31536000, immutable" if hashed else "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()
        self.log_message('"%s" %s %s', self.requestline, str(self.status), self.body_bytes)
        self.body_bytes = self.status = "-"


parser = argparse.ArgumentParser()
parser.add_argument("dir")
parser.add_argument("port", nargs="?", type=int, default=8000)
parser.add_argument("--bind", default="127.0.0.1")
args = parser.parse_args()
handler = functools.partial(SiteHandler, directory=args.dir)
with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
    print(f"Serving the site on port {server.server_address[1]}: http://{args.bind}:{server.server_address[1]}/",
          flush=True)
    server.serve_forever()
