// The page around the program: draws the PC's screen on the canvas, turns the keys typed on
// it into the bytes a terminal sends, puts the user's files in the PC's current folder, and
// offers each print. The program itself is the module above (KelvoranPlot), one instance per
// run; it calls back into `page` (src/host/web/browser_page_js.cpp).
'use strict';

(() => {
  const kCurrentFolder = '/data';
  // The status of a run the program did not end itself, as src/web_main.cpp's internal error.
  const kInternalErrorStatus = 70;
  // A file larger than this would take the page's memory, not the program's time.
  const kLargestFile = 64 * 1024 * 1024;
  // The VGA blinks characters every 16 frames and the cursor every 8, at 70 frames a second.
  const kBlinkMs = 229;
  const kCursorBlinkMs = 114;
  // Whole-number scales this close to the best 4:3 shape count as equally good; the largest
  // of them is taken.
  const kShapeTolerance = 0.02;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const note = document.getElementById('note');
  const adapterChoice = document.getElementById('adapter');
  const paperChoice = document.getElementById('paper');
  const fileInput = document.getElementById('file-input');
  const ended = document.getElementById('ended');
  const printList = document.getElementById('print-list');

  // What the tests and the benchmarks read: the scale in use, the timings, the offered prints
  // and the end of the run (and the choice of scale, set below).
  const state = window.kelvoran = {
    scale: {x: 1, y: 1},
    picture: null,
    firstPromptMs: null,
    keyToPictureMs: [],
    keyToFrameMs: [],
    prints: [],
    ended: null,
    files: [],
  };

  // The screen at the PC's own resolution, one canvas for each half of the blink, enlarged
  // onto the page's canvas by whole numbers with no smoothing: each pixel becomes a block of
  // scale.x x scale.y device pixels.
  let picture = null;  // {width, height, blinks, cursor}
  let blinkHidden = false;
  let cursorHidden = false;
  const phases = [document.createElement('canvas'), document.createElement('canvas')];

  // The whole-number scales (x, y) whose picture fits the room and comes closest to the
  // monitor's 4:3; of those about as close, the largest. 1 x 1 when nothing fits.
  function chooseScale(width, height, roomWidth, roomHeight) {
    const candidates = [];
    for (let x = 1; x * width <= roomWidth; ++x) {
      for (let y = 1; y * height <= roomHeight; ++y) {
        const shape = Math.abs(Math.log((x * width) / (y * height) / (4 / 3)));
        candidates.push({x, y, shape, area: x * width * y * height});
      }
    }
    if (candidates.length === 0) return {x: 1, y: 1};
    const best = Math.min(...candidates.map((c) => c.shape));
    const near = candidates.filter((c) => c.shape <= best + kShapeTolerance);
    near.sort((a, b) => b.area - a.area);
    return {x: near[0].x, y: near[0].y};
  }

  state.chooseScale = chooseScale;

  function room() {
    const header = document.getElementById('settings').getBoundingClientRect().height;
    const ratio = window.devicePixelRatio || 1;
    return {
      width: Math.floor(window.innerWidth * ratio),
      height: Math.floor((window.innerHeight - header) * ratio),
    };
  }

  function keepPhase(canvas, pixels, width, height) {
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d', {alpha: false}).putImageData(new ImageData(pixels, width, height), 0, 0);
  }

  const cssColour = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;

  function paint() {
    if (picture === null) return;
    const ratio = window.devicePixelRatio || 1;
    const space = room();
    const scale = chooseScale(picture.width, picture.height, space.width, space.height);
    const width = picture.width * scale.x;
    const height = picture.height * scale.y;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // One canvas pixel to one device pixel, from a whole device pixel on: no pixel of the
    // picture falls between two of the screen's.
    canvas.style.width = `${width / ratio}px`;
    canvas.style.height = `${height / ratio}px`;
    canvas.style.marginLeft = `${Math.max(0, Math.floor((space.width - width) / 2)) / ratio}px`;
    state.scale = scale;
    canvas.dataset.scaleX = scale.x;
    canvas.dataset.scaleY = scale.y;
    context.imageSmoothingEnabled = false;
    context.drawImage(phases[blinkHidden && picture.blinks ? 1 : 0], 0, 0, width, height);
    const cursor = picture.cursor;
    if (cursor && !cursorHidden) {
      context.fillStyle = cssColour(cursor.colour);
      context.fillRect(cursor.x * scale.x, cursor.y * scale.y, cursor.width * scale.x,
                       cursor.height * scale.y);
    }
  }

  setInterval(() => {
    if (picture && picture.blinks) {
      blinkHidden = !blinkHidden;
      paint();
    }
  }, kBlinkMs);
  setInterval(() => {
    if (picture && picture.cursor) {
      cursorHidden = !cursorHidden;
      paint();
    }
  }, kCursorBlinkMs);
  window.addEventListener('resize', paint);

  const typed = [];
  let wakeTyping = null;
  let keyPressedAt = null;

  function type(bytes) {
    typed.push(bytes);
    if (keyPressedAt === null) keyPressedAt = performance.now();
    if (wakeTyping) {
      const wake = wakeTyping;
      wakeTyping = null;
      wake();
    }
  }

  // The bytes xterm sends for the keys that are not characters.
  const kNamedKeys = {
    Enter: '\r', Backspace: '\x7f', Tab: '\t', Escape: '\x1b',
    ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowRight: '\x1b[C', ArrowLeft: '\x1b[D',
    Home: '\x1b[H', End: '\x1b[F', PageUp: '\x1b[5~', PageDown: '\x1b[6~',
    Insert: '\x1b[2~', Delete: '\x1b[3~',
    F1: '\x1bOP', F2: '\x1bOQ', F3: '\x1bOR', F4: '\x1bOS', F5: '\x1b[15~', F6: '\x1b[17~',
    F7: '\x1b[18~', F8: '\x1b[19~', F9: '\x1b[20~', F10: '\x1b[21~',
  };

  function keyBytes(event) {
    if (event.key === 'Tab' && event.shiftKey) return '\x1b[Z';
    if (event.key in kNamedKeys) return (event.altKey ? '\x1b' : '') + kNamedKeys[event.key];
    if ([...event.key].length !== 1 || event.metaKey) return null;
    if (event.ctrlKey && !event.altKey) {
      const letter = event.key.toLowerCase();
      // Ctrl-C is 03h, which the program takes as Ctrl-Break.
      if (letter >= 'a' && letter <= 'z') return String.fromCharCode(letter.charCodeAt(0) - 96);
      return null;
    }
    return (event.altKey && !event.ctrlKey ? '\x1b' : '') + event.key;
  }

  // Keys go to the program while the screen has the focus, or nothing on the page has (a
  // click beside the screen); the settings line's controls keep their own.
  document.addEventListener('keydown', (event) => {
    if (event.target !== canvas && event.target !== document.body) return;
    const bytes = keyBytes(event);
    if (bytes === null) return;
    // The program's key, not the browser's (Backspace, the F-keys, Ctrl-W where it can).
    event.preventDefault();
    keyPressedAt = performance.now();
    type(bytes);
  });
  document.addEventListener('paste', (event) => {
    if (document.activeElement !== canvas && document.activeElement !== document.body) return;
    const text = event.clipboardData.getData('text');
    event.preventDefault();
    if (text) type(text.replace(/\r\n|\n/g, '\r'));
  });
  canvas.addEventListener('mousedown', () => canvas.focus());

  let module = null;
  const addedFiles = new Map();

  function putFile(target, name, bytes) {
    target.FS.writeFile(`${kCurrentFolder}/${name}`, bytes);
  }

  async function addFiles(files) {
    const added = [];
    const refused = [];
    for (const file of files) {
      // A name the PC could not address is refused here rather than stored under another.
      if (file.name.includes('/') || file.name === '.' || file.name === '..') {
        refused.push(`${file.name} (not a file name)`);
      } else if (file.size > kLargestFile) {
        refused.push(`${file.name} (larger than ${kLargestFile / 1024 / 1024} MB)`);
      } else {
        const bytes = new Uint8Array(await file.arrayBuffer());
        addedFiles.set(file.name, bytes);
        if (module) putFile(module, file.name, bytes);
        added.push(file.name);
      }
    }
    state.files = [...addedFiles.keys()];
    const parts = [];
    if (added.length) parts.push(`Added to the current folder: ${added.join(', ')}`);
    if (refused.length) parts.push(`Not added: ${refused.join(', ')}`);
    note.textContent = parts.join('. ');
    canvas.focus();
  }

  document.getElementById('add-files').addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', () => {
    addFiles([...fileInput.files]);
    fileInput.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    addFiles([...event.dataTransfer.files]);
  });

  const address = new URL(window.location.href);
  const adapterAsked = address.searchParams.get('adapter');
  if (adapterAsked !== null) {
    if (![...adapterChoice.options].some((option) => option.value === adapterAsked)) {
      adapterChoice.add(new Option(adapterAsked, adapterAsked));
    }
    adapterChoice.value = adapterAsked;
  }
  // Letter where the locale's country uses it, A4 everywhere else.
  const kLetterCountries = ['US', 'CA', 'MX', 'PH', 'CL', 'CO', 'VE', 'GT', 'CR', 'PR'];
  const paperAsked = address.searchParams.get('paper');
  const country = (navigator.language || '').split('-')[1] || '';
  paperChoice.value = paperAsked === 'a4' || paperAsked === 'letter' ? paperAsked
      : kLetterCountries.includes(country.toUpperCase()) ? 'letter' : 'a4';

  adapterChoice.addEventListener('change', () => {
    address.searchParams.set('adapter', adapterChoice.value);
    history.replaceState(null, '', address);
    note.textContent = 'The adapter is fitted for the next run.';
    canvas.focus();
  });
  paperChoice.addEventListener('change', () => canvas.focus());

  function link(text, blob, name, newTab) {
    const anchor = document.createElement('a');
    anchor.textContent = text;
    anchor.href = URL.createObjectURL(blob);
    if (newTab) {
      anchor.target = '_blank';
      anchor.rel = 'noopener';
    } else {
      anchor.download = name;
    }
    return anchor;
  }

  function offerPrint(print) {
    const number = state.prints.length + 1;
    const paper = paperChoice.value;
    state.prints.push({number, bytes: print.bytes, pdf: print.pdf, pages: print.pages,
                       note: print.note, paper});
    const item = document.createElement('li');
    item.dataset.print = number;
    item.append(`Print ${number} (${print.note}${print.pdf ? `, ${paper === 'a4' ? 'A4' : 'Letter'}` : ''}): `);
    if (print.pdf) {
      const pdf = new Blob([print.pdf], {type: 'application/pdf'});
      item.append(link('Open PDF', pdf, '', true));
      item.append(link('Download PDF', pdf, `kelvoran-plot-${number}.pdf`, false));
    }
    item.append(link('Printer bytes', new Blob([print.bytes], {type: 'application/octet-stream'}),
                     `kelvoran-plot-${number}.prn`, false));
    printList.append(item);
    document.getElementById('prints').hidden = false;
  }

  const page = {
    show(shown) {
      keepPhase(phases[0], shown.shown, shown.width, shown.height);
      if (shown.hidden) keepPhase(phases[1], shown.hidden, shown.width, shown.height);
      picture = {width: shown.width, height: shown.height, blinks: shown.hidden !== null,
                 cursor: shown.cursor};
      state.picture = {width: shown.width, height: shown.height, cursor: shown.cursor !== null,
                       blinks: shown.hidden !== null};
      blinkHidden = false;
      cursorHidden = false;
      paint();
      const now = performance.now();
      if (state.firstPromptMs === null) state.firstPromptMs = now;
      if (keyPressedAt !== null) {
        // Drawn on the canvas now; on the screen with the next frame the browser shows.
        const pressedAt = keyPressedAt;
        state.keyToPictureMs.push(now - pressedAt);
        requestAnimationFrame(() => state.keyToFrameMs.push(performance.now() - pressedAt));
        keyPressedAt = null;
      }
    },
    takeTyped() {
      return typed.length ? typed.shift() : null;
    },
    waitForTyping() {
      if (typed.length) return Promise.resolve();
      return new Promise((resolve) => { wakeTyping = resolve; });
    },
    ringBell() {
      canvas.animate([{filter: 'brightness(2)'}, {filter: 'none'}], 120);
    },
    paper() {
      return paperChoice.value;
    },
    offerPrint,
    setting(name) {
      return name === 'KELVORAN_ADAPTER' ? adapterChoice.value : null;
    },
    runEnded(end) {
      state.ended = end;
      document.getElementById('end-status').textContent =
          `The run ended with status ${end.status}.`;
      document.getElementById('end-report').textContent =
          [end.report, end.lastMessage].filter((line) => line).join('\n');
      ended.hidden = false;
      document.getElementById('run-again').focus();
    },
  };

  function start() {
    ended.hidden = true;
    state.ended = null;
    typed.length = 0;
    keyPressedAt = null;
    module = null;
    canvas.focus();
    KelvoranPlot({
      page,
      // The user's files go in before the program starts; one added while the module was
      // still loading goes in as soon as it is there.
      preRun: [(instance) => {
        instance.FS.mkdirTree(kCurrentFolder);
        for (const [name, bytes] of addedFiles) putFile(instance, name, bytes);
      }],
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      // The program stopped short (out of memory, a fault of its own): the page says so and
      // can run it again, as after any other end.
      onAbort: (what) => page.runEnded({status: kInternalErrorStatus, report: '',
                                        lastMessage: `the program stopped: ${what}`}),
    }).then((instance) => {
      module = instance;
      for (const [name, bytes] of addedFiles) putFile(instance, name, bytes);
    });
  }

  // A fault of the program's code (a trap of its WebAssembly) ends the run the same way.
  const programFault = (error) => {
    if (error instanceof WebAssembly.RuntimeError && state.ended === null) {
      page.runEnded({status: kInternalErrorStatus, report: '',
                     lastMessage: `the program stopped: ${error.message}`});
    }
  };
  window.addEventListener('error', (event) => programFault(event.error));
  window.addEventListener('unhandledrejection', (event) => programFault(event.reason));

  document.getElementById('run-again').addEventListener('click', start);
  start();
})();
