#!/usr/bin/env python3
"""Checks that an XMPP server takes a real login: registers (in-band) a probe
account on first use, then signs in with SCRAM-SHA-1, over STARTTLS when the
server offers or requires it. Exit status 0 on a successful login.

usage: login_probe.py HOST PORT DOMAIN SECRET_FILE [CA_FILE]
"""
import base64
import hashlib
import hmac
import os
import secrets
import socket
import ssl
import sys
import xml.etree.ElementTree as ET

STREAM = "http://etherx.jabber.org/streams"
TLS = "urn:ietf:params:xml:ns:xmpp-tls"
SASL = "urn:ietf:params:xml:ns:xmpp-sasl"
REGISTER_FEATURE = "http://jabber.org/features/iq-register"
USER = "online-server-probe"
COMPONENTS = ("rooms", "players", "lobby", "board")


class Stream:
    def __init__(self, sock, domain):
        self.sock, self.domain = sock, domain
        self.open()

    def open(self):
        self.parser = ET.XMLPullParser(events=("start", "end"))
        self.depth = 0
        self.send(f"<?xml version='1.0'?><stream:stream to='{self.domain}' version='1.0' "
                  f"xmlns='jabber:client' xmlns:stream='{STREAM}'>")

    def send(self, text):
        self.sock.sendall(text.encode())

    def next(self):
        """The next top-level element of the stream."""
        while True:
            for kind, el in self.parser.read_events():
                if kind == "start":
                    self.depth += 1
                else:
                    self.depth -= 1
                    if self.depth == 1:
                        return el
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("the server closed the stream")
            self.parser.feed(data)


def b64(data):
    return base64.b64encode(data).decode()


def scram_sha1(s, password):
    """SCRAM-SHA-1 (RFC 5802) without channel binding; returns the last answer."""
    nonce = secrets.token_hex(12)
    first_bare = f"n={USER},r={nonce}"
    s.send(f"<auth xmlns='{SASL}' mechanism='SCRAM-SHA-1'>{b64(('n,,' + first_bare).encode())}</auth>")
    challenge = s.next()
    if not challenge.tag.endswith("challenge"):
        return challenge
    server_first = base64.b64decode(challenge.text or "").decode()
    fields = dict(part.split("=", 1) for part in server_first.split(","))
    if not fields["r"].startswith(nonce):
        raise RuntimeError("the server's nonce does not extend ours")
    salted = hashlib.pbkdf2_hmac("sha1", password.encode(), base64.b64decode(fields["s"]), int(fields["i"]))
    client_key = hmac.new(salted, b"Client Key", hashlib.sha1).digest()
    stored_key = hashlib.sha1(client_key).digest()
    final_bare = f"c=biws,r={fields['r']}"
    auth_message = f"{first_bare},{server_first},{final_bare}".encode()
    signature = hmac.new(stored_key, auth_message, hashlib.sha1).digest()
    proof = bytes(a ^ b for a, b in zip(client_key, signature))
    s.send(f"<response xmlns='{SASL}'>{b64((final_bare + ',p=' + b64(proof)).encode())}</response>")
    return s.next()


def main():
    host, port, domain, secret_file = sys.argv[1:5]
    cafile = sys.argv[5] if len(sys.argv) > 5 else None
    if not os.path.exists(secret_file):
        fd = os.open(secret_file, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        os.write(fd, secrets.token_hex(16).encode())
        os.close(fd)
    password = open(secret_file).read().strip()

    sock = socket.create_connection((host, int(port)), timeout=5)
    s = Stream(sock, domain)
    features = s.next()
    if cafile and features.find(f"{{{TLS}}}starttls") is not None:
        s.send(f"<starttls xmlns='{TLS}'/>")
        if not s.next().tag.endswith("proceed"):
            raise RuntimeError("STARTTLS refused")
        ctx = ssl.create_default_context(cafile=cafile) if cafile else ssl.create_default_context()
        s.sock = ctx.wrap_socket(sock, server_hostname=domain)
        s.open()
        features = s.next()
    if features.find(f"{{{REGISTER_FEATURE}}}register") is not None:
        s.send(f"<iq type='set' id='reg'><query xmlns='jabber:iq:register'>"
               f"<username>{USER}</username><password>{password}</password></query></iq>")
        s.next()  # a result, or a conflict when the probe registered before
    answer = scram_sha1(s, password)
    if not answer.tag.endswith("success"):
        raise RuntimeError("login refused: " + ET.tostring(answer, encoding="unicode"))
    # Components start after the main host: ask each one before saying ready.
    s.open()
    s.next()
    s.send("<iq type='set' id='bind'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></iq>")
    s.next()
    for component in COMPONENTS:
        s.send(f"<iq type='get' id='{component}' to='{component}.{domain}'>"
               "<query xmlns='http://jabber.org/protocol/disco#info'/></iq>")
        answer = s.next()
        if answer.get("type") != "result":
            raise RuntimeError(f"{component}.{domain} does not answer yet")
    s.send("</stream:stream>")
    s.sock.close()


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # the caller retries until its deadline
        print(f"login probe: {e}", file=sys.stderr)
        sys.exit(1)
