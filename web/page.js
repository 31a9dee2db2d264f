// The practice table's page: the WebAssembly table draws each frame, the
// canvas shows it unchanged, the pointer and the page's clock drive it.
//
// Query parameters:
//   seed=N     the table's seed (default 1)
//   pieces=N   40 or 80 pieces in every puzzle (default: the seed chooses)
//   at=X,Y     where the game area lies in the page (default 8,8)
//   scroll=Y   scroll the page down by Y pixels once it is drawn
//   lag=MS     show every frame MS milliseconds late, as a busy machine does
//              when the game repaints late (the rules go on at once)
//   report=1   POST the ground truth (and each settled frame) back to the
//              server that served the page, for tests
'use strict';

(async () => {
  const kWidth = 960;
  const kHeight = 580;
  const params = new URLSearchParams(location.search);
  const seed = Number.parseInt(params.get('seed') ?? '1', 10) >>> 0;
  const pieces = Number.parseInt(params.get('pieces') ?? '0', 10) || 0;
  const report = params.get('report') === '1';
  const lag = Math.max(0, Number.parseInt(params.get('lag') ?? '0', 10) || 0);

  const canvas = document.getElementById('table');
  const summary = document.getElementById('ground-truth');
  const truthElement = document.getElementById('ground-truth-json');
  const at = (params.get('at') ?? '').split(',').map((v) => Number.parseInt(v, 10));
  if (at.length === 2 && at.every(Number.isFinite)) {
    document.body.style.padding = '0';
    canvas.style.position = 'absolute';
    canvas.style.left = `${at[0]}px`;
    canvas.style.top = `${at[1]}px`;
    summary.style.position = 'absolute';
    summary.style.left = `${at[0]}px`;
    summary.style.top = `${at[1] + kHeight + 6}px`;
  }

  const table = await createTableModule();
  table._tess_web_start(seed, pieces);
  const context = canvas.getContext('2d', { alpha: false });

  // The frames the table drew, each shown once `lag` has passed since; the
  // canvas shows drawnRevision, whose pixels are drawnBytes.
  let madeRevision = -1;
  let drawnRevision = -1;
  let drawnBytes = null;
  const waiting = [];
  const draw = () => {
    const revision = table._tess_web_revision();
    if (revision !== madeRevision) {
      const ptr = table._tess_web_frame();
      // Copied out of the module's memory, which may move when it grows.
      const bytes = new Uint8ClampedArray(table.HEAPU8.buffer, ptr, kWidth * kHeight * 4).slice();
      waiting.push({ at: performance.now(), revision, bytes });
      madeRevision = revision;
    }
    let due = null;
    while (waiting.length > 0 && performance.now() - waiting[0].at >= lag) {
      due = waiting.shift();
    }
    if (due !== null) {
      context.putImageData(new ImageData(due.bytes, kWidth, kHeight), 0, 0);
      drawnRevision = due.revision;
      drawnBytes = due.bytes;
    }
  };

  // The page's clock is the table's virtual clock (milliseconds, wrapping).
  const now = () => Math.floor(performance.now()) >>> 0;

  // The table takes the primary button only, in game-area coordinates; the
  // canvas keeps the pointer while the button is held, so a drag that leaves
  // it still ends where it was let go.
  const position = (event) => {
    const r = canvas.getBoundingClientRect();
    const scaleX = kWidth / r.width;
    const scaleY = kHeight / r.height;
    return [Math.floor((event.clientX - r.left) * scaleX), Math.floor((event.clientY - r.top) * scaleY)];
  };
  let held = false;
  canvas.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) {
      return;
    }
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    held = true;
    table._tess_web_advance(now());
    table._tess_web_mouse_down(...position(event));
    draw();
  });
  canvas.addEventListener('pointermove', (event) => {
    if (!held) {
      return;
    }
    table._tess_web_mouse_move(...position(event));
    draw();
  });
  const release = (event) => {
    if (!held || event.button !== 0) {
      return;
    }
    held = false;
    table._tess_web_mouse_up(...position(event));
    draw();
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', (event) => {
    if (held) {
      held = false;
      table._tess_web_mouse_up(...position(event));
      draw();
    }
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The ground truth: a line for people, the whole of it as JSON for tests.
  let truthKey = '';
  let truth = null;
  const updateTruth = () => {
    const rect = canvas.getBoundingClientRect();
    const view = {
      devicePixelRatio: window.devicePixelRatio,
      scroll: [window.scrollX, window.scrollY],
      canvas: [rect.left, rect.top, rect.width, rect.height],
    };
    const key = `${table._tess_web_revision()} ${JSON.stringify(view)}`;
    if (key === truthKey) {
      return false;
    }
    truthKey = key;
    truth = JSON.parse(table.UTF8ToString(table._tess_web_ground_truth()));
    truth.view = view;
    const c = truth.counts;
    summary.textContent =
      `${truth.screen} · placed ${truth.placed} / ${truth.pieceCount} · wrong drops ${c.wrongDrops}` +
      ` · games ${c.gamesFinished} · score ${truth.score}`;
    truthElement.textContent = JSON.stringify(truth);
    return true;
  };

  // Tests read the ground truth from the server that served the page, and the
  // frame the table drew once it has stood still for a moment (a screenshot
  // taken then must show exactly it).
  let truthSent = '';
  let frameSentRevision = -1;
  let stableSince = 0;
  let stableRevision = -1;
  let sending = false;
  const send = async () => {
    if (!report || sending) {
      return;
    }
    sending = true;
    try {
      if (truthSent !== truthKey) {
        const key = truthKey;
        await fetch('/ground-truth', { method: 'POST', body: JSON.stringify(truth) });
        truthSent = key;
      }
      const revision = drawnRevision;
      if (revision !== stableRevision) {
        stableRevision = revision;
        stableSince = performance.now();
      } else if (revision !== frameSentRevision && performance.now() - stableSince > 300) {
        await fetch(`/frame?revision=${revision}`, { method: 'POST', body: drawnBytes });
        frameSentRevision = revision;
      }
    } catch (error) {
      summary.textContent = `cannot report to the server: ${error}`;
    } finally {
      sending = false;
    }
  };

  const tick = () => {
    table._tess_web_advance(now());
    draw();
    updateTruth();
    send();
  };
  tick();
  const scroll = Number.parseInt(params.get('scroll') ?? '0', 10);
  if (scroll > 0) {
    // Room below the table, so that the page can scroll that far.
    document.body.style.minHeight = `${window.innerHeight + scroll + 100}px`;
    window.scrollTo(0, scroll);
  }
  setInterval(tick, 20);
})();
