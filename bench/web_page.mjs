// Times the page in headless chromium: from the start of loading to the first prompt on the
// canvas, and from the key that asks for the plot to the plot on the canvas and to the next
// frame shown. Runs each `runs` times in a fresh tab and prints the medians and extremes.
//   node bench/web_page.mjs PAGE [RUNS]      (bench/web_page.sh builds the page and runs this)
import {createRequire} from 'node:module';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const require = createRequire(join(dirname(fileURLToPath(import.meta.url)), '..', 'tests', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

const [pagePath, runsText = '10'] = process.argv.slice(2);
const runs = Number(runsText);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
});

const figures = {firstPrompt: [], keyToPicture: [], keyToFrame: []};
for (const adapter of ['vga', 'cga:1']) {
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.setViewport({width: 1300, height: 1040});
    await page.goto(`file://${pagePath}?adapter=${adapter}`);
    await page.waitForFunction(() => window.kelvoran && window.kelvoran.firstPromptMs !== null);
    if (adapter === 'vga') figures.firstPrompt.push(await page.evaluate(() => window.kelvoran.firstPromptMs));
    await page.focus('#screen');
    for (const character of 'iris.dat\r1\r2\r\r\riris\r\r\r') {
      if (character === '\r') await page.keyboard.press('Enter');
      else await page.keyboard.type(character);
    }
    // Everything typed so far has been shown: the next key is the plot's alone.
    await page.waitForFunction(() => window.kelvoran.picture.width === 640 &&
                               window.kelvoran.picture.height === 400 &&
                               window.kelvoran.keyToFrameMs.length === window.kelvoran.keyToPictureMs.length);
    const before = await page.evaluate(() => window.kelvoran.keyToPictureMs.length);
    await page.keyboard.type(' ');
    await page.waitForFunction((n) => window.kelvoran.keyToFrameMs.length > n, {}, before);
    const [picture, frame] = await page.evaluate((n) => [window.kelvoran.keyToPictureMs[n], window.kelvoran.keyToFrameMs[n]], before);
    figures.keyToPicture.push({adapter, ms: picture});
    figures.keyToFrame.push({adapter, ms: frame});
    await page.close();
  }
}
await browser.close();

const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} ms ` +
         `(${sorted[0].toFixed(1)} to ${sorted[sorted.length - 1].toFixed(1)}, ${sorted.length} runs)`;
};
console.log(`first prompt after the start of loading: ${summary(figures.firstPrompt)}`);
for (const adapter of ['vga', 'cga:1']) {
  const of = (list) => list.filter((f) => f.adapter === adapter).map((f) => f.ms);
  console.log(`${adapter}: key to the plot on the canvas: ${summary(of(figures.keyToPicture))}`);
  console.log(`${adapter}: key to the next frame shown: ${summary(of(figures.keyToFrame))}`);
}
