"""A print server that answers until it is sent a given IPP operation, then says nothing more.

Usage: print_server_falls_silent.py LISTEN UPSTREAM OPERATION MARK

Listens on the Unix socket LISTEN and hands every connection on to the real server on the
Unix socket UPSTREAM, both ways, until a client sends a request for OPERATION (a number, as
0x0006 for Send-Document). That request is not handed on; from then on nothing is handed on
either way on any connection, and new connections are taken and left unanswered, as a server
that has hung does. MARK is made at that moment. Runs until it is killed.
"""

import os
import re
import selectors
import socket
import struct
import sys

listen_path, upstream_path, operation, mark = sys.argv[1:5]
# An IPP request begins with its version (1.1 or 2.0) and its operation, right after the HTTP
# header of a POST, or after the size line of the first chunk when the body is chunked.
request_for = re.compile(
    rb"POST [^\r\n]*\r\n(?:[^\r\n]+\r\n)*\r\n(?:[0-9A-Fa-f]+\r\n)?[\x01\x02][\x00\x01]"
    + re.escape(struct.pack(">H", int(operation, 0))))

server = socket.socket(socket.AF_UNIX)
server.bind(listen_path)
server.listen(8)
selector = selectors.DefaultSelector()
selector.register(server, selectors.EVENT_READ)
silent = False
held = []
# For each socket: the socket its bytes go to, and for a client's, what it has sent so far.
peer = {}
sent = {}


def fall_silent():
    global silent
    silent = True
    open(mark + ".tmp", "w").close()
    os.rename(mark + ".tmp", mark)


while True:
    for key, _ in selector.select():
        conn = key.fileobj
        if conn is server:
            client = server.accept()[0]
            if silent:
                held.append(client)
                continue
            upstream = socket.socket(socket.AF_UNIX)
            upstream.connect(upstream_path)
            peer[client], peer[upstream] = upstream, client
            sent[client] = b""
            selector.register(client, selectors.EVENT_READ)
            selector.register(upstream, selectors.EVENT_READ)
            continue
        data = conn.recv(65536)
        if not data:
            # Silent, the other end is left waiting as it is.
            for end in (conn,) if silent else (conn, peer[conn]):
                selector.unregister(end)
                end.close()
            continue
        if silent:
            # Read and dropped, so that a client's writes go on being taken.
            continue
        if conn in sent:
            sent[conn] += data
            if request_for.search(sent[conn]):
                fall_silent()
                continue
        peer[conn].sendall(data)
