// The browser test: kelvoran-plot.html opened from file:// in Debian's chromium, driven as a
// user would (typed keys, the file input, the offered links), and checked against the native
// program and kelvoran-prn for the same sessions.
//   node page_test.mjs PAGE NATIVE_BUILD SOURCE WORK
import {execFileSync, spawnSync} from 'node:child_process';
import {copyFileSync, mkdirSync, readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';

import puppeteer from 'puppeteer-core';

import {differences, enlarge, readPng, readPpm} from './images.mjs';

const [pagePath, nativeBuild, source, work] = process.argv.slice(2);
const examples = join(source, 'examples');
const kWaitMs = 20000;

// The README's key script for one data file: the file, Y variable 1, X variable 2, the
// default labels and ranges with the title, a key for the instructions and one for the plot,
// Print with printer setting `printer`, a key for the instructions and one for the plot, Quit.
const sessionToPrint = (file, title, printer) =>
  `${file}\r1\r2\r\r\r${title}\r\r\r  \r${printer}  q`;
// The same session as far as the plot, which then waits for a key.
const sessionToPlot = (file, title) => `${file}\r1\r2\r\r\r${title}\r\r\r `;

const failures = [];
function check(condition, what) {
  if (!condition) failures.push(what);
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
}

// Debian's chromium, never a downloaded one.
const launch = (args = []) => puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  // The sandbox needs a user namespace that root in a container seldom has.
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), ...args],
});
const browser = await launch();
const downloads = join(work, 'downloads');
mkdirSync(downloads, {recursive: true});
const session = await browser.target().createCDPSession();
await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});

async function openPage(query, viewport = {width: 1300, height: 1040}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
  await page.setViewport(viewport);
  await page.goto(`file://${pagePath}?${query}`);
  await page.waitForFunction(() => window.kelvoran && window.kelvoran.firstPromptMs !== null,
                             {timeout: kWaitMs});
  await page.focus('#screen');
  return page;
}

// Types a key script as keys on the keyboard: \r is the Enter key.
async function typeKeys(page, script) {
  for (const character of script) {
    if (character === '\r') await page.keyboard.press('Enter');
    else await page.keyboard.type(character);
  }
}

async function waitForPicture(page, width, height) {
  await page.waitForFunction(
      (w, h) => window.kelvoran.picture.width === w && window.kelvoran.picture.height === h,
      {timeout: kWaitMs}, width, height);
}

async function waitForEnd(page) {
  await page.waitForFunction(() => window.kelvoran.ended !== null, {timeout: kWaitMs});
  return page.evaluate(() => window.kelvoran.ended);
}

function nativePicture(folder, adapter, keys, name) {
  const out = join(work, `${name}.ppm`);
  execFileSync(join(nativeBuild, 'tests', 'web_session_picture'), [adapter, keys, out],
               {cwd: folder});
  return readPpm(out);
}

// The canvas as the screen shows it, against the native framebuffer enlarged by the page's
// whole-number scale.
async function comparePicture(page, expected, what) {
  const scale = await page.evaluate(() => window.kelvoran.scale);
  const shot = readPng(Buffer.from(await (await page.$('#screen')).screenshot({type: 'png'})));
  const problem = differences(shot, enlarge(expected, scale.x, scale.y));
  check(problem === '', `${what}: the canvas (scale ${scale.x} x ${scale.y}) is the native ` +
        `framebuffer pixel for pixel${problem ? `: ${problem}` : ''}`);
}

async function download(page, print, linkText) {
  const before = new Set(readdirSync(downloads));
  await page.evaluate((number, text) => {
    const item = document.querySelector(`#print-list li[data-print="${number}"]`);
    [...item.querySelectorAll('a')].find((a) => a.textContent === text).click();
  }, print, linkText);
  for (const started = Date.now(); Date.now() - started < kWaitMs;) {
    const arrived = readdirSync(downloads).filter((name) => !before.has(name) &&
                                                  !name.endsWith('.crdownload'));
    if (arrived.length === 1) return join(downloads, arrived[0]);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`print ${print}: "${linkText}" downloaded nothing`);
}

function nativePrint(keys, name) {
  const out = join(work, `${name}.prn`);
  execFileSync('sh', ['-c', `printf '%s' "$KEYS" | "$PLOT" >/dev/null`], {
    cwd: examples,
    env: {...process.env, KEYS: keys, PLOT: join(nativeBuild, 'kelvoran-plot'),
          KELVORAN_LPT1: out, KELVORAN_ADAPTER: 'vga'},
  });
  return readFileSync(out);
}

// The page of a PDF as pdftoppm renders it, in grey at 75 dots per inch.
function rendered(pdf) {
  return execFileSync('pdftoppm', ['-r', '75', '-gray', '-singlefile', pdf]);
}

try {
  // Whole-number scales nearest the monitor's 4:3 that fit, the largest of the nearest.
  const scalePage = await openPage('adapter=vga');
  for (const [width, height, roomWidth, roomHeight, x, y] of [
    [640, 480, 1300, 1000, 2, 2],  // exactly 4:3
    [320, 200, 1300, 1000, 4, 5],  // 1280 x 1000, 1.28
    [320, 200, 1600, 1200, 5, 6],  // exactly 4:3 once it fits
    [720, 348, 1300, 1000, 1, 2],  // Hercules: 720 x 696
    [640, 400, 1300, 1000, 2, 2],  // text: 1.6 however enlarged, so the largest
    [640, 480, 600, 400, 1, 1],    // nothing fits: as it is
  ]) {
    const scale = await scalePage.evaluate((...a) => window.kelvoran.chooseScale(...a),
                                           width, height, roomWidth, roomHeight);
    check(scale.x === x && scale.y === y, `${width} x ${height} in ${roomWidth} x ${roomHeight} ` +
          `is shown at ${x} x ${y} (${scale.x} x ${scale.y})`);
  }
  await scalePage.close();

  // The paper follows the browser's language where the address does not name one.
  for (const [language, paper] of [['en-US', 'letter'], ['de-DE', 'a4'], ['en-CA', 'letter']]) {
    const localBrowser = await launch([`--accept-lang=${language}`]);
    const localPage = await localBrowser.newPage();
    await localPage.goto(`file://${pagePath}`);
    const chosen = await localPage.$eval('#paper', (element) => element.value);
    const told = await localPage.evaluate(() => navigator.language);
    check(chosen === paper, `a browser in ${language} (${told}) prints on ${paper} (${chosen})`);
    await localBrowser.close();
  }

  // The plot, pixel for pixel, in VGA's 640 x 480 and CGA's 320 x 200.
  for (const [adapter, width, height] of [['vga', 640, 480], ['cga:1', 320, 200]]) {
    const page = await openPage(`adapter=${adapter}&paper=letter`);
    await typeKeys(page, sessionToPlot('iris.dat', 'iris'));
    await waitForPicture(page, width, height);
    await comparePicture(page, nativePicture(examples, adapter, sessionToPlot('iris.dat', 'iris'),
                                             `iris-${adapter}`), `iris on ${adapter}`);
    // The menu after the plot: text in its colours, the highlighted item, the box drawn.
    await typeKeys(page, ' ');
    await waitForPicture(page, 640, 400);
    const menu = await page.evaluate(() => window.kelvoran.picture);
    check(!menu.cursor && !menu.blinks, `the menu on ${adapter} has no cursor and no blinking ` +
          'that would make its picture change while it is taken');
    await comparePicture(page, nativePicture(examples, adapter, `${sessionToPlot('iris.dat', 'iris')} `,
                                             `menu-${adapter}`), `the menu on ${adapter}`);
    await page.close();
  }

  // Prints with setting g (laser) and e (Epson): the printer's bytes are the native program's
  // byte for byte, and each offered PDF renders to the page kelvoran-prn makes of them.
  const page = await openPage('adapter=vga&paper=letter');
  // The third print on A4, chosen in the settings line: the paper is the page's at the job's end.
  for (const [index, printer, paper] of [[1, 'g', 'letter'], [2, 'e', 'letter'], [3, 'g', 'a4']]) {
    const what = `print ${index} (${printer}, ${paper})`;
    if (index > 1) {
      await page.select('#paper', paper);
      await page.click('#run-again');
      await page.waitForFunction(() => window.kelvoran.ended === null, {timeout: kWaitMs});
      await page.focus('#screen');
    }
    const keys = sessionToPrint('iris.dat', 'iris', printer);
    await typeKeys(page, keys);
    const end = await waitForEnd(page);
    check(end.status === 0, `${what}: the run ends by Quit with status 0 (${end.status})`);
    const offered = await page.evaluate(() => window.kelvoran.prints.length);
    check(offered === index, `${what}: the page offers ${index} prints (${offered})`);
    const bytes = readFileSync(await download(page, index, 'Printer bytes'));
    const native = nativePrint(keys, `print-${index}`);
    check(bytes.equals(native), `${what}: the page's printer bytes (${bytes.length}) are ` +
          `the native program's (${native.length})`);
    const pdf = await download(page, index, 'Download PDF');
    const nativePdf = join(work, `print-${index}-native.pdf`);
    execFileSync(join(nativeBuild, 'kelvoran-prn'), ['--paper', paper, '-o', nativePdf,
                                                     join(work, `print-${index}.prn`)]);
    const seen = rendered(pdf);
    check(seen.equals(rendered(nativePdf)), `${what}: the offered PDF renders to the page ` +
          `kelvoran-prn makes (${seen.length} bytes of PGM)`);
  }
  const status = await page.$eval('#end-status', (element) => element.textContent);
  check(status.includes('status 0'), `the end of the run is shown: "${status}"`);
  await page.close();

  // Keys: Backspace edits the prompt's line, a paste is typed in order (line ends as Enter),
  // and Ctrl-C is Ctrl-Break, which ends the run with status 255.
  const keyPage = await openPage('adapter=vga');
  await typeKeys(keyPage, 'iris.dax');
  await keyPage.keyboard.press('Backspace');
  await keyPage.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data}));
  }, 't\n1\n2\n\n\niris\n\n\n ');
  await waitForPicture(keyPage, 640, 480);
  await comparePicture(keyPage, nativePicture(examples, 'vga', sessionToPlot('iris.dat', 'iris'),
                                              'iris-pasted'), 'a corrected name and a paste');
  await keyPage.close();
  const breakPage = await openPage('adapter=vga');
  await breakPage.keyboard.down('Control');
  await breakPage.keyboard.press('c');
  await breakPage.keyboard.up('Control');
  const broken = await waitForEnd(breakPage);
  check(broken.status === 255, `Ctrl-C at the first prompt ends the run with status 255 (${broken.status})`);
  await breakPage.close();

  // A file added by the page's file input is in the current folder under its own name.
  const added = join(work, 'added');
  mkdirSync(added, {recursive: true});
  const name = 'added-anscombe.dat';
  copyFileSync(join(examples, 'anscombe.dat'), join(added, name));
  const filePage = await openPage('adapter=vga');
  const input = await filePage.$('#file-input');
  await input.uploadFile(join(added, name));
  await filePage.waitForFunction((n) => window.kelvoran.files.includes(n), {timeout: kWaitMs},
                                 name);
  await filePage.focus('#screen');
  await typeKeys(filePage, sessionToPlot(name, 'added'));
  await waitForPicture(filePage, 640, 480);
  await comparePicture(filePage, nativePicture(added, 'vga', sessionToPlot(name, 'added'),
                                               'added'), 'the added file');
  await typeKeys(filePage, ' q');
  const end = await waitForEnd(filePage);
  check(end.status === 0, `the added file: Quit ends the run with status 0 (${end.status})`);
  await filePage.close();

  // A file that is no data file (a picture) ends the run with the terminal's message.
  copyFileSync(join(source, 'docs', 'web_page.png'), join(added, 'picture.dat'));
  const wrongPage = await openPage('adapter=vga');
  await (await wrongPage.$('#file-input')).uploadFile(join(added, 'picture.dat'));
  await wrongPage.waitForFunction(() => window.kelvoran.files.includes('picture.dat'),
                                  {timeout: kWaitMs});
  await wrongPage.focus('#screen');
  await typeKeys(wrongPage, 'picture.dat\r');
  const refused = await waitForEnd(wrongPage);
  const native = spawnSync(join(nativeBuild, 'kelvoran-plot'), [], {
    cwd: added, input: 'picture.dat\r', env: {...process.env, KELVORAN_LPT1: 'none'}});
  // The program's own line (a sanitizer build may write more).
  const nativeMessage = (native.stderr.toString().split('\n')
      .find((line) => line.startsWith('kelvoran-plot: ')) || '').replace(/^kelvoran-plot: /, '');
  check(refused.status === native.status && refused.lastMessage === nativeMessage,
        `a picture as data ends with status ${refused.status} and "${refused.lastMessage}", ` +
        `as natively (${native.status}, "${nativeMessage}")`);
  await wrongPage.close();
} catch (error) {
  failures.push(`${error.stack || error}`);
  console.log(`FAIL ${error.stack || error}`);
} finally {
  await browser.close();
}

if (failures.length) {
  console.log(`${failures.length} failed:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log('all passed');
