// The pictures the browser test compares: a PNG from the browser's screenshot and a PPM from
// the native run, both read into {width, height, rgb} with one 0xRRGGBB number per pixel.
import {readFileSync} from 'node:fs';
import {inflateSync} from 'node:zlib';

// A PNG as chromium writes screenshots: 8 bits per sample, RGB or RGBA, not interlaced.
export function readPng(bytes) {
  const signature = '89504e470d0a1a0a';
  if (bytes.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG');
  let width = 0, height = 0, colourType = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('PNG not 8-bit or interlaced');
      colourType = body[9];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = {2: 3, 6: 4}[colourType];
  if (!channels) throw new Error(`PNG colour type ${colourType}`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  const rgb = new Uint32Array(width * height);
  for (let i = 0; i < width * height; ++i) {
    const at = i * channels;
    rgb[i] = rows[at] << 16 | rows[at + 1] << 8 | rows[at + 2];
  }
  return {width, height, rgb};
}

// A binary PPM (P6) with a maxval of 255, as web_session_picture writes it.
export function readPpm(path) {
  const bytes = readFileSync(path);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${path}: not a P6 picture`);
  const width = Number(header[1]), height = Number(header[2]);
  const start = header[0].length;
  const rgb = new Uint32Array(width * height);
  for (let i = 0; i < width * height; ++i) {
    const at = start + i * 3;
    rgb[i] = bytes[at] << 16 | bytes[at + 1] << 8 | bytes[at + 2];
  }
  return {width, height, rgb};
}

// The picture with each pixel made a block of scaleX x scaleY.
export function enlarge(picture, scaleX, scaleY) {
  const width = picture.width * scaleX, height = picture.height * scaleY;
  const rgb = new Uint32Array(width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      rgb[y * width + x] = picture.rgb[Math.floor(y / scaleY) * picture.width + Math.floor(x / scaleX)];
    }
  }
  return {width, height, rgb};
}

// Empty when the two are the same pixel for pixel, else what differs.
export function differences(seen, expected) {
  if (seen.width !== expected.width || seen.height !== expected.height) {
    return `${seen.width} x ${seen.height} pixels, expected ${expected.width} x ${expected.height}`;
  }
  let count = 0, first = null;
  for (let i = 0; i < seen.rgb.length; ++i) {
    if (seen.rgb[i] === expected.rgb[i]) continue;
    if (++count === 1) {
      first = `(${i % seen.width}, ${Math.floor(i / seen.width)}): ` +
          `${seen.rgb[i].toString(16).padStart(6, '0')}, expected ${expected.rgb[i].toString(16).padStart(6, '0')}`;
    }
  }
  return count === 0 ? '' : `${count} pixels differ, the first at ${first}`;
}
