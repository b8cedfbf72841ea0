#!/usr/bin/env python3
"""A TFTP server on 127.0.0.1 that misbehaves on purpose, for the updater's tests.

    hostile_tftp_server.py --scenario NAME --dir DIR

It binds 127.0.0.1 on a port the system chooses and prints "PORT <n>" first.
Files written to it are kept in memory and stored in DIR; reads serve what was
written. Every line after that is "EVENT <what happened>" or, when the client
broke the protocol, "FAULT <what it did>". The end of standard input ends the
server once the transfer under way is over; the test then reads the lines.

Scenarios (any other name: a correct server):
  inject-ack     from another port of 127.0.0.1: ACK 1 before the answer to a
                 write request, ACK 1 and 2 after it, ACK 3 and 4 after ACK 2;
                 before each ACK the server waits 50 ms for a block sent early
  inject-data    from another port: DATA 2 before the answer to a read request,
                 and after DATA 1 and 2 the next block filled with 0xEE
  dup-ack        every ACK is sent three times
  stale-ack      after ACK n (n >= 2), ACK n-1 is sent once more
  ack-ahead      block 3 is answered with ACK 9
  dup-data       while reading, every DATA block is sent twice
  data-ahead     while reading, DATA 5 is sent where DATA 3 is due
  silent-request requests are never answered
  silent-mid     blocks after block 3 of a write are never acknowledged
  slow           every ACK of a write waits 40 ms
  oack-empty     requests with options get an OACK without options
  oack-blksize=V requests with options get OACK blksize V (any text)
  error8         requests with options get ERROR 8
  error-request  a write request gets ERROR 2 "Flash is write-protected"
  error-mid      block 3 of a write gets ERROR 3 "Flash write failed at 0x8400"
  short-once     the first read of a file returns its first half only
  short-always   every read of a file lacks its last 100 bytes

Faults it reports: a block received twice or out of order, a block larger
than agreed, anything sent after the last ACK of a write, an ACK other than
the one due, any answer to an injected packet but ERROR 5.
"""

import argparse
import os
import signal
import socket
import struct
import sys
import threading
import time

RRQ, WRQ, DATA, ACK, ERROR, OACK = 1, 2, 3, 4, 5, 6
OPNAMES = {1: "RRQ", 2: "WRQ", 3: "DATA", 4: "ACK", 5: "ERROR", 6: "OACK"}
RETRANSMIT_S = 1.0
TRIES = 5
# After the last ACK of a write the server still listens this long, so a
# block the client sends again (after duplicate ACKs) is seen.
DALLY_S = 0.3
MAX_BLOCK = 65464


def say(kind, text):
    sys.stdout.write("%s %s\n" % (kind, text))
    sys.stdout.flush()


def event(text):
    say("EVENT", text)


def fault(text):
    say("FAULT", text)


def ack(block):
    return struct.pack("!HH", ACK, block & 0xFFFF)


def data(block, payload):
    return struct.pack("!HH", DATA, block & 0xFFFF) + payload


def error(code, text):
    return struct.pack("!HH", ERROR, code) + text.encode() + b"\0"


def oack(options):
    body = b"".join(k.encode() + b"\0" + v.encode() + b"\0" for k, v in options)
    return struct.pack("!H", OACK) + body


def parse_request(packet):
    parts = packet[2:].split(b"\0")
    if len(parts) < 3 or parts[-1] != b"":
        return None
    name = parts[0].decode("utf-8", "replace")
    mode = parts[1].decode("ascii", "replace").lower()
    fields = parts[2:-1]
    options = {}
    for i in range(0, len(fields) - 1, 2):
        options[fields[i].decode("ascii", "replace").lower()] = fields[i + 1].decode(
            "ascii", "replace")
    return name, mode, options


def describe(packet):
    if len(packet) < 2:
        return "short packet"
    op = struct.unpack("!H", packet[:2])[0]
    if op in (DATA, ACK) and len(packet) >= 4:
        return "%s %d" % (OPNAMES[op], struct.unpack("!H", packet[2:4])[0])
    if op == ERROR and len(packet) >= 4:
        return "ERROR %d %s" % (struct.unpack("!H", packet[2:4])[0],
                                packet[4:].split(b"\0")[0].decode("utf-8", "replace"))
    return OPNAMES.get(op, "opcode %d" % op)


class Injector:
    """A socket on another port of 127.0.0.1 that sends packets to the client
    and records what comes back: ERROR 5 is right, a refusal (the client's
    socket is connected to the real peer) too; anything else is a fault."""

    def __init__(self, client):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.connect(client)
        self.sent = 0

    def send(self, packet):
        self.sent += 1
        try:
            self.sock.send(packet)
        except ConnectionRefusedError:
            event("injected packet refused")

    def report(self):
        self.sock.settimeout(0.3)
        while True:
            try:
                reply = self.sock.recv(70000)
            except socket.timeout:
                break
            except ConnectionRefusedError:
                event("injected packet refused")
                continue
            if reply[:4] == struct.pack("!HH", ERROR, 5):
                event("injected packet answered with ERROR 5")
            else:
                fault("the client answered an injected packet with %s" % describe(reply))
        event("injected %d packets" % self.sent)
        self.sock.close()


class Server:
    def __init__(self, scenario, folder):
        self.scenario = scenario
        self.folder = folder
        self.files = {}
        self.reads = {}
        self.requests = 0

    def answer(self, options, kind):
        """The first packet to a request with these options, the block size
        it sets, and whether the client must refuse it (with ERROR 8, then a
        request without options). None as packet: ACK 0 or DATA 1 follow."""
        if self.scenario == "error-request" and kind == WRQ:
            return error(2, "Flash is write-protected"), None, False
        if "blksize" not in options:
            return None, 512, False
        if self.scenario == "oack-empty":
            return oack([]), 512, False
        if self.scenario.startswith("oack-blksize="):
            return oack([("blksize", self.scenario.split("=", 1)[1])]), None, True
        if self.scenario == "error8":
            return error(8, "Options not supported"), None, False
        size = int(options["blksize"])
        if size < 8 or size > MAX_BLOCK:
            fault("the client offered blksize %d" % size)
            size = 512
        return oack([("blksize", str(min(size, 1468)))]), min(size, 1468), False

    def serve(self, main, stopping):
        main.settimeout(0.05)
        while not stopping.is_set():
            try:
                packet, client = main.recvfrom(70000)
            except socket.timeout:
                continue
            op = struct.unpack("!H", packet[:2])[0] if len(packet) >= 2 else 0
            request = parse_request(packet) if op in (RRQ, WRQ) else None
            if request is None:
                fault("a %s on the server port" % describe(packet))
                continue
            name, mode, options = request
            self.requests += 1
            event("request %d %s %s %s %s" % (
                self.requests, OPNAMES[op], name, mode,
                " ".join("%s=%s" % kv for kv in sorted(options.items())) or "no-options"))
            if mode != "octet":
                fault("mode %s" % mode)
            if name in ("", ".", "..") or os.path.basename(name) != name:
                # Files stay in the folder given.
                fault("the client asked for %r" % name)
                main.sendto(error(2, "Access violation"), client)
                continue
            if self.scenario == "silent-request":
                continue
            sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            sock.bind(("127.0.0.1", 0))
            self.injector = None
            if (self.scenario, op) in (("inject-ack", WRQ), ("inject-data", RRQ)):
                # Before the server's first answer: packets that are no answer
                # to the request; the client must not take their port for the
                # server's.
                self.injector = Injector(client)
                self.injector.send(ack(1) if op == WRQ else data(2, b"\xee" * 512))
            try:
                first, size, refuse = self.answer(options, op)
                if first is not None:
                    sock.sendto(first, client)
                if refuse:
                    reply = self.wait(sock, client, None, lambda p: True)
                    event("client answered the option answer with %s"
                          % (describe(reply) if reply else "nothing"))
                elif size is None:
                    pass  # an ERROR ended the transfer
                elif op == WRQ:
                    self.receive(sock, client, name, size, first or ack(0))
                else:
                    self.send(sock, client, name, size, first)
            finally:
                sock.close()

    def wait(self, sock, client, last, expect):
        """Receives the next packet from the client, sending last again on
        silence. expect(packet) -> True when the packet ends the wait."""
        tries = 0
        while True:
            sock.settimeout(RETRANSMIT_S)
            try:
                packet, sender = sock.recvfrom(70000)
            except socket.timeout:
                tries += 1
                if tries >= TRIES or last is None:
                    event("client silent")
                    return None
                sock.sendto(last, client)
                continue
            except ConnectionRefusedError:
                continue
            if sender != client:
                fault("a packet from %s:%d on the transfer port" % sender)
                continue
            if expect(packet):
                return packet

    def early(self, sock, what):
        """A packet the client sent before it was entitled to (it took an
        injected packet for the server's)."""
        sock.settimeout(0.05)
        try:
            packet, _ = sock.recvfrom(70000)
        except (socket.timeout, ConnectionRefusedError):
            return
        fault("the client sent %s before %s" % (describe(packet), what))

    def receive(self, sock, client, name, size, last):
        if last == ack(0):
            sock.sendto(last, client)
        received = bytearray()
        due = 1
        seen = {}
        injector = self.injector
        if injector:
            injector.send(ack(1))
            injector.send(ack(2))
        done = False
        end = None
        while True:
            if done:
                sock.settimeout(max(0.0, end - time.monotonic()))
                try:
                    packet, sender = sock.recvfrom(70000)
                except (socket.timeout, ConnectionRefusedError):
                    break
                fault("after the last ACK the client sent %s" % describe(packet))
                continue
            packet = self.wait(sock, client, last, lambda p: True)
            if packet is None:
                return
            what = describe(packet)
            if what.startswith("ERROR"):
                event("client sent %s" % what)
                return
            if not what.startswith("DATA") or len(packet) < 4:
                fault("client sent %s during a write" % what)
                continue
            block = struct.unpack("!H", packet[2:4])[0]
            payload = packet[4:]
            seen[block] = seen.get(block, 0) + 1
            if self.scenario == "silent-mid" and block > 3:
                event("DATA %d received %d times" % (block, seen[block]))
                continue
            if block != due:
                fault("DATA %d received where DATA %d was due" % (block, due))
                continue
            if len(payload) > size:
                fault("DATA %d holds %d bytes, block size %d" % (block, len(payload), size))
            if self.scenario == "error-mid" and block == 3:
                sock.sendto(error(3, "Flash write failed at 0x8400"), client)
                event("sent ERROR 3")
                return
            received += payload
            if self.scenario == "ack-ahead" and block == 3:
                sock.sendto(ack(9), client)
                reply = self.wait(sock, client, None, lambda p: True)
                event("client answered ACK 9 with %s" % (describe(reply) if reply else "nothing"))
                return
            if self.scenario == "slow":
                time.sleep(0.04)
            if injector:
                self.early(sock, "ACK %d" % block)
            last = ack(block)
            copies = 3 if self.scenario == "dup-ack" else 1
            for _ in range(copies):
                sock.sendto(last, client)
            if self.scenario == "stale-ack" and block >= 2:
                sock.sendto(ack(block - 1), client)
            if injector and block == 2:
                injector.send(ack(3))
                injector.send(ack(4))
            due = (due + 1) & 0xFFFF
            if len(payload) < size:
                done = True
                end = time.monotonic() + DALLY_S
        self.files[name] = bytes(received)
        event("stored %s %d bytes in blocks of %d" % (name, len(received), size))
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(received)
        if injector:
            injector.report()

    def send(self, sock, client, name, size, first):
        if name not in self.files:
            sock.sendto(error(1, "File not found"), client)
            event("read of unknown file %s" % name)
            return
        content = self.files[name]
        self.reads[name] = self.reads.get(name, 0) + 1
        if self.scenario == "short-once" and self.reads[name] == 1:
            content = content[:len(content) // 2]
        if self.scenario == "short-always":
            content = content[:-100]
        if first is not None:
            reply = self.wait(sock, client, first, lambda p: True)
            if reply is None or describe(reply) != "ACK 0":
                fault("the option answer was answered with %s"
                      % (describe(reply) if reply else "nothing"))
                return
        injector = self.injector
        block = 1
        offset = 0
        while True:
            payload = content[offset:offset + size]
            number = 5 if self.scenario == "data-ahead" and block == 3 else block
            packet = data(number, payload)
            sock.sendto(packet, client)
            if injector and block in (1, 2):
                injector.send(data(block + 1, b"\xee" * size))
            if self.scenario == "dup-data":
                sock.sendto(packet, client)
            if number != block:
                reply = self.wait(sock, client, None, lambda p: True)
                event("client answered DATA 5 with %s" % (describe(reply) if reply else "nothing"))
                return

            def acknowledged(p, block=block):
                what = describe(p)
                if what == "ACK %d" % block or what.startswith("ERROR"):
                    return True
                if what != "ACK %d" % (block - 1):
                    fault("client sent %s while block %d was out" % (what, block))
                return False

            reply = self.wait(sock, client, packet, acknowledged)
            if reply is None:
                return
            if describe(reply).startswith("ERROR"):
                event("client sent %s" % describe(reply))
                return
            if injector:
                self.early(sock, "DATA %d" % (block + 1))
            offset += len(payload)
            if len(payload) < size:
                break
            block += 1
        event("served %s %d bytes in blocks of %d" % (name, len(content), size))
        if injector:
            injector.report()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scenario", default="normal")
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    stopping = threading.Event()

    def watch_input():
        # The end of standard input (the test is done, or gone) ends the
        # server once the transfer under way has ended, and after 8 s anyway.
        sys.stdin.read()
        stopping.set()
        time.sleep(8)
        fault("the server was still busy 8 s after the end of its input")
        os._exit(1)

    threading.Thread(target=watch_input, daemon=True).start()
    main_socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    main_socket.bind(("127.0.0.1", 0))
    say("PORT", str(main_socket.getsockname()[1]))
    Server(args.scenario, args.dir).serve(main_socket, stopping)


if __name__ == "__main__":
    main()
