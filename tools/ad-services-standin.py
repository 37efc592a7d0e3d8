#!/usr/bin/env python3
"""Stand-in for the ad-configuration and IP-location web services, on loopback.

Answers POST /v3/scheme/adpconfig, POST /v3/scheme/adplist and GET /location/ip with canned
JSON (replace them with --answers FILE: {"adpconfig": ..., "adplist": ..., "location": ...}),
and records every request as one JSON line in --log FILE (or stdout). With the AES password and
vector (from --settings FILE's orvAesPassword/orvAesIv or --password/--iv), the "data" of a
configuration request is decrypted into the line too, using the openssl command line.

    tools/ad-services-standin.py --port 0 --port-file /tmp/port --settings my.settings.json --log requests.jsonl

prints "listening on http://127.0.0.1:PORT" and serves until interrupted.
"""

import argparse
import base64
import json
import subprocess
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DEFAULT_ANSWERS = {
    "adpconfig": {"code": 0, "data": {"inter_showpacing": 30, "groupId": 7}},
    "adplist": {
        "code": 0,
        "data": {
            "7": [
                {"name": "other", "inter": {"adid": "b_other_inter0"}},
                {
                    "name": "uparpu",
                    "init": {"appid": "a_test_appid_1", "appkey": "0123456789abcdef0123456789abcdef"},
                    "inter": {"adid": "b_test_inter01"},
                    "video": {"adid": "b_test_video01"},
                    "banner": {"adid": "b_test_banner1"},
                },
            ]
        },
    },
    "location": {
        "address": "CN|Test|Test|None|None|0|0",
        "content": {
            "address": "Test Province Test City",
            "address_detail": {
                "city": "Test City",
                "city_code": 131,
                "district": "",
                "province": "Test Province",
                "street": "",
                "street_number": "",
            },
            "point": {"x": "116.40", "y": "39.90"},
        },
        "status": 0,
    },
}

ROUTES = {
    ("POST", "/v3/scheme/adpconfig"): "adpconfig",
    ("POST", "/v3/scheme/adplist"): "adplist",
    ("GET", "/location/ip"): "location",
}


def decrypt(data_b64, password, iv):
    """AES-128-CBC with PKCS#7 of a Base64 text; the key is the password's bytes cut or
    zero-padded to 16, the vector the iv's bytes. None when it does not decrypt."""
    key = password.encode("utf-8")[:16].ljust(16, b"\0")
    vector = iv.encode("utf-8")[:16].ljust(16, b"\0")
    try:
        raw = base64.b64decode(data_b64, validate=True)
    except Exception:
        return None
    proc = subprocess.run(
        ["openssl", "enc", "-d", "-aes-128-cbc", "-K", key.hex(), "-iv", vector.hex()],
        input=raw, capture_output=True, check=False)
    if proc.returncode != 0:
        return None
    return proc.stdout.decode("utf-8", "replace")


def redact(query):
    """The access key is a secret: the log shows only its length."""
    if "ak" in query:
        query["ak"] = f"<{len(query['ak'])} characters>"
    return query


def make_handler(answers, password, iv, log, lock):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):  # the JSON lines are the log
            pass

        def handle_one(self, method):
            url = urllib.parse.urlsplit(self.path)
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
            record = {
                "method": method,
                "path": url.path,
                "query": redact(dict(urllib.parse.parse_qsl(url.query))),
                "contentType": self.headers.get("Content-Type", ""),
                "body": body,
            }
            if body and password and iv:
                try:
                    outer = json.loads(body)
                    plain = decrypt(outer.get("data", ""), password, iv)
                    record["params"] = plain
                except (ValueError, AttributeError):
                    record["params"] = None
            route = ROUTES.get((method, url.path))
            status, answer = (200, answers.get(route)) if route else (404, {"error": "not found"})
            payload = json.dumps(answer, separators=(",", ":")).encode("utf-8")
            record["status"] = status
            with lock:
                log.write(json.dumps(record, ensure_ascii=False) + "\n")
                log.flush()
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(payload)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(payload)
            self.close_connection = True

        def do_GET(self):
            self.handle_one("GET")

        def do_POST(self):
            self.handle_one("POST")

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--port-file", help="writes the port here once listening")
    parser.add_argument("--answers", help="JSON file replacing the canned answers")
    parser.add_argument("--settings", help="a settings file holding orvAesPassword and orvAesIv")
    parser.add_argument("--password", default="")
    parser.add_argument("--iv", default="")
    parser.add_argument("--log", help="request log (JSON lines); default stdout")
    args = parser.parse_args()

    answers = dict(DEFAULT_ANSWERS)
    if args.answers:
        with open(args.answers, encoding="utf-8") as f:
            answers.update(json.load(f))
    password, iv = args.password, args.iv
    if args.settings:
        with open(args.settings, encoding="utf-8") as f:
            settings = json.load(f)
        password = password or str(settings.get("orvAesPassword", ""))
        iv = iv or str(settings.get("orvAesIv", ""))
    log = open(args.log, "a", encoding="utf-8") if args.log else sys.stdout
    server = ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(answers, password, iv, log, threading.Lock()))
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file, "w", encoding="utf-8") as f:
            f.write(str(port))
    print(f"listening on http://127.0.0.1:{port}", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
