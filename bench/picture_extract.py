#!/usr/bin/env python3
"""Finds the first picture in a terminal output log of kelvoran-plot and tells its protocol
and size in bytes; with an output path, writes it as a file ImageMagick reads (the sixel
image itself, or the PNG inside a kitty or iTerm2 image).

    picture_extract.py LOG [OUTPUT-WITHOUT-SUFFIX]   prints "PROTOCOL BYTES [FILE]"
"""
import base64
import re
import sys

data = open(sys.argv[1], 'rb').read()
output = sys.argv[2] if len(sys.argv) > 2 else None

sixel = re.search(rb'\x1bP[0-9;]*q.*?\x1b\\', data, re.S)
kitty_start = data.find(b'\x1b_Ga=T')
iterm = re.search(rb'\x1b\]1337;File=([^:]*):([^\x07]*)\x07', data)
block = re.search(rb'\xe2\x96[\x80-\x9f]', data)

found = []
if sixel:
    found.append((sixel.start(), 'sixel'))
if kitty_start >= 0:
    found.append((kitty_start, 'kitty'))
if iterm:
    found.append((iterm.start(), 'iterm'))
if block:
    found.append((block.start(), 'symbols'))
if not found:
    print('none 0')
    sys.exit(1)
protocol = min(found)[1]

if protocol == 'sixel':
    size = sixel.end() - sixel.start()
    if output:
        open(output + '.six', 'wb').write(sixel.group(0))
        output += '.six'
elif protocol == 'kitty':
    payload = b''
    size = 0
    for command in re.finditer(rb'\x1b_G([^;\x1b]*);?([^\x1b]*)\x1b\\', data[kitty_start:]):
        size += command.end() - command.start()
        payload += command.group(2)
        if b'm=1' not in command.group(1):
            break
    if output:
        open(output + '.png', 'wb').write(base64.b64decode(payload))
        output += '.png'
elif protocol == 'iterm':
    size = iterm.end() - iterm.start()
    if output:
        open(output + '.png', 'wb').write(base64.b64decode(iterm.group(2)))
        output += '.png'
else:
    # From the cursor move that starts the picture's first row to the attributes' reset
    # that ends the picture.
    start = data.rfind(b'\x1b[', 0, block.start())
    start = data.rfind(b'H', 0, start)
    start = data.rfind(b'\x1b[', 0, start + 1)
    end = data.find(b'\x1b[0m', block.start())
    size = end + 4 - start
    output = None
print(protocol, size, output or '')
