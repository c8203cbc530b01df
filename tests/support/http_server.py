#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves a folder on 127.0.0.1 for the integration tests.

Prints the port it bound (port 0: the system picks a free one) on the first
line of standard output, then logs every request path, one a line, to the
log file. Query words change the answer: "attachment" marks the file as one
to save, "delay=MS" waits before answering, "cookies" answers with a page
whose title is the request's Cookie header ("none" without one),
"slow=BYTES" answers with a file of that many bytes to save, named after the
path, sent in pieces of 64 KiB 50 ms apart; with "cut=BYTES" the connection
closes after that many.
"""
import argparse
import functools
import html
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    log_lock = threading.Lock()

    def do_GET(self):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query, keep_blank_values=True)
        with self.log_lock, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
        self.sets_caching = False
        if "delay" in query:
            time.sleep(int(query["delay"][0]) / 1000)
        if "cookies" in query:
            self.send_cookies_page()
            return
        if "slow" in query:
            self.send_slowly(int(query["slow"][0]), int(query.get("cut", query["slow"])[0]))
            return
        self.attachment = "attachment" in query
        super().do_GET()

    def send_cookies_page(self):
        title = html.escape(self.headers.get("Cookie", "none"))
        body = f"<html><head><title>{title}</title></head><body>{title}</body></html>".encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.sets_caching = True
        self.end_headers()
        self.wfile.write(body)

    def send_slowly(self, size, cut):
        name = os.path.basename(urllib.parse.urlsplit(self.path).path)
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(size))
        self.send_header("Content-Disposition", f'attachment; filename="{name}"')
        self.sets_caching = True
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        piece = b"\x5a" * 65536
        sent = 0
        while sent < cut:
            chunk = piece[: min(len(piece), cut - sent)]
            self.wfile.write(chunk)
            self.wfile.flush()
            sent += len(chunk)
            time.sleep(0.05)
        self.close_connection = True

    def end_headers(self):
        # Every load reaches the server and is logged: a page the engine
        # kept would otherwise be shown again without a request, as long
        # as its heuristic freshness lasts, which grows with the time
        # between writing the file and serving it.
        if not getattr(self, "sets_caching", False):
            self.send_header("Cache-Control", "no-cache")
        if getattr(self, "attachment", False):
            name = os.path.basename(urllib.parse.urlsplit(self.path).path)
            self.send_header("Content-Disposition", f'attachment; filename="{name}"')
        super().end_headers()

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A page the browser left before its answer came is no error here.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError, ssl.SSLError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--directory", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.directory)
    server = Server(("127.0.0.1", 0), handler)
    server.log_path = args.log
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
