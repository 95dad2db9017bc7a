#!/usr/bin/env python3
"""A minimal rexec server for one connection on standard input: reads the request record,
connects back for standard error when asked, answers the status byte and runs the command
with the connection as its standard input and output. No login is checked: it stands in for
the system's rexec server in front of the real copy program."""
import os
import socket
import sys


def field():
    data = b""
    while True:
        byte = os.read(0, 1)
        if not byte:
            sys.exit(1)
        if byte == b"\0":
            return data
        data += byte


def main():
    port = int(field() or b"0")
    field()  # user
    field()  # password
    command = field().decode()
    if port:
        peer = socket.socket(fileno=os.dup(0)).getpeername()[0]
        back = socket.create_connection((peer, port))
        os.dup2(back.fileno(), 2)
    os.write(1, b"\0")
    os.execvp("sh", ["sh", "-c", command])


main()
