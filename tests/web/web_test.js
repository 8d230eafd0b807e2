// The browser test of the web build: Debian's chromium, headless, driven by puppeteer-core.
// For a phone (390x844, touch, device scale 3) and a desktop viewport: load, wait for the first
// frame, tap the water button and drag the look pad with touch events, check the sprayed spot
// got brighter and the percentage rose, reload and check the saved data is still there, and
// that nothing reached the console as an error. Screenshots of each step go to the artefact
// folder; figures (load times, frame times) are printed and written to figures.json there.
//
// Then the real game on the phone: a new player is asked for consent over the preloader before
// anything else, and the answer starts the adverts; from the tool menu by touch into level 0,
// spraying there, and the level comes back paused after the page was hidden behind another tab.
// And in a small desktop window on to the level-end screen; then, still on that first visit,
// the main menu's +100 plays its advert and pays, and the settings' full-screen switch shows
// and sets the page's real full screen, whoever changed it. Last, the end of a job on the phone:
// REPLAY and SAVE PICTURE by touch, the picture's download checked in the artefact folder.
//
//
// First of all, the page as an installed app: the loading bar counts every file, a first visit
// leaves the page's files with its offline worker, the game starts, plays and saves with the
// network off, and a new build is taken on at the start after the one that fetched it.
//
//   node web_test.js <folder with jetwash.html> <artefact folder>
"use strict";
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { serve } = require("./serve.js");

const CHROMIUM = process.env.JETWASH_CHROMIUM || "/usr/bin/chromium";
const VIEWPORTS = [
  { name: "phone", width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: "desktop", width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: true },
];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

function launchArgs() {
  const args = [
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    // This machine's network is closed: nothing may try to reach out.
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--autoplay-policy=user-gesture-required",
  ];
  // Chromium refuses to run as root with its sandbox on.
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

async function status(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._jetwash_status())));
}

// Centre of a game object in CSS pixels (the game answers in drawable pixels from the bottom).
async function objectCentre(page, name) {
  return page.evaluate((n) => {
    const r = JSON.parse(Module.ccall("jetwash_object_rect", "string", ["string"], [n]));
    if (r.width === undefined) return null;
    const canvas = document.getElementById("canvas");
    const scale = canvas.width / canvas.clientWidth;
    return { x: (r.x + r.width / 2) / scale, y: (canvas.height - (r.y + r.height / 2)) / scale };
  }, name);
}

// Mean brightness (0..255) of a rectangle of a PNG screenshot, decoded by the page itself.
async function brightness(page, png, rect) {
  return page.evaluate(async (b64, r) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(r.x, r.y, r.width, r.height).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum += 0.2126 * d[i] + 0.7152 * d[i + 1] + 0.0722 * d[i + 2];
    return sum / (d.length / 4);
  }, png.toString("base64"), rect);
}

async function shot(page, dir, name) {
  const file = path.join(dir, `${name}.png`);
  const png = await page.screenshot({ path: file });
  return png;
}

async function drag(page, from, dx, dy, steps) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(from.x + (dx * i) / steps, from.y + (dy * i) / steps);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
}

// Animation-frame intervals the page sees over `ms` (what a player feels), in milliseconds.
async function frameIntervals(page, ms) {
  return page.evaluate((duration) => new Promise((resolve) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (t - times[0] < duration) requestAnimationFrame(step);
      else resolve(times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b));
    };
    requestAnimationFrame(step);
  }), ms);
}

// Waits until the game's own clock advanced by `seconds` and at least `frames` frames ran (the
// machine may be slow or busy: game time, not wall time, is what sprays and fades).
async function gameTime(page, seconds, frames = 3) {
  const start = await status(page);
  await page.waitForFunction((t, f) => {
    const s = JSON.parse(UTF8ToString(Module._jetwash_status()));
    return s.time >= t && s.frames >= f;
  }, { timeout: 120000, polling: 50 }, start.time + seconds, start.frames + frames);
}

async function until(page, predicate, arg) {
  await page.waitForFunction(predicate, { timeout: 120000, polling: 50 }, arg);
}

const median = (v) => (v.length ? v[Math.floor(v.length / 2)] : 0);

// A page in its own browser context (so its own, empty browser storage), with every console
// error, GL misuse warning, page error and failed request collected.
async function openPage(browser, artefacts, name, viewport) {
  const dir = path.join(artefacts, name);
  fs.mkdirSync(dir, { recursive: true });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  const lines = { info: [], warn: [] };
  page.on("console", (m) => {
    const text = m.text();
    // WebGL reports misuse as warnings; for us any GL error is a fault.
    if (m.type() === "error" || /GL_INVALID|WebGL: INVALID/.test(text)) errors.push(text);
    if (m.type() in lines) lines[m.type()].push(text);
    if (/^Jetwash: compiling/.test(text)) console.log(`note ${name}: ${text}`);
  });
  page.on("pageerror", (e) => errors.push(e.message));
  // A request the page or browser gave up on itself is no fault: the handover to a new build
  // reloads mid-download, and wasm compiled code kept with the worker's copy makes the browser
  // stop reading its bytes.
  page.on("requestfailed", (r) => {
    const why = r.failure() ? r.failure().errorText : "?";
    if (why !== "net::ERR_ABORTED") errors.push(`request failed: ${r.url()} (${why})`);
  });
  await page.setViewport(viewport);
  return { dir, context, page, errors, lines };
}

async function runViewport(browser, base, viewport, artefacts) {
  const { dir, context, page, errors } = await openPage(browser, artefacts, viewport.name, viewport);
  const figures = { viewport: viewport.name };
  const url = `${base}/jetwash.html?fullscreen=0&scene=sandbox&pitch=6`;

  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.jetwashTimes && Module.jetwashTimes.interactive, { timeout: 60000 });
  figures.wallToInteractiveMs = Date.now() - started;
  Object.assign(figures, await page.evaluate(() => ({
    firstFrameMs: Module.jetwashTimes.firstFrame,
    interactiveMs: Module.jetwashTimes.interactive,
  })));
  check(figures.firstFrameMs > 0, `${viewport.name}: first frame at ${figures.firstFrameMs.toFixed(0)} ms, interactive at ${figures.interactiveMs.toFixed(0)} ms`);
  // Past the parts' start flash (LevelItemPart: four 0.2 s swings of white emission), so the
  // "before" picture is the dirt as it stands: at 0.3 s it was caught mid-flash whenever a
  // loaded machine's long frames put the screenshot there.
  await gameTime(page, 1.0);
  let s = await status(page);
  check(s.width === Math.round(viewport.width * viewport.deviceScaleFactor) && s.height === Math.round(viewport.height * viewport.deviceScaleFactor),
        `${viewport.name}: drawing buffer ${s.width}x${s.height} is the viewport times the pixel ratio`);
  check(s.sandbox.built && !s.sandbox.waterOn, `${viewport.name}: sandbox built, water off`);
  const progressBefore = s.sandbox.progress;

  // The spot under the crosshair, a little below it (clear of the crosshair's own lines).
  const w = s.width, h = s.height;
  const side = Math.round(Math.min(w, h) * 0.045);
  const spot = { x: Math.round(w / 2 - side / 2), y: Math.round(h / 2 - side / 2), width: side, height: side };
  const before = await brightness(page, await shot(page, dir, "01-loaded"), spot);

  const water = await objectCentre(page, "WaterButton");
  check(water !== null, `${viewport.name}: the water button is on screen`);
  await page.touchscreen.tap(water.x, water.y);
  await gameTime(page, 0.1, 2);
  s = await status(page);
  check(s.sandbox.waterOn, `${viewport.name}: tapping the water button turns the water on`);
  check(s.audio, `${viewport.name}: sound started with the first tap`);

  await page.evaluate(() => Module._jetwash_reset_frame_stats());
  const intervals = await frameIntervals(page, 2000);  // spraying the spot under the crosshair
  await gameTime(page, 1.5);
  s = await status(page);
  figures.sprayFrameIntervalMedianMs = median(intervals);
  figures.sprayFrameIntervalP90Ms = intervals.length ? intervals[Math.floor(intervals.length * 0.9)] : 0;
  figures.sprayFrames = intervals.length;
  figures.sprayCpuFrameMedianMs = s.frameMs.median;
  figures.sprayLogicMedianMs = s.frameMs.logicMedian;
  figures.sprayRenderCallMedianMs = s.frameMs.renderMedian;
  await shot(page, dir, "02-spraying");
  const progressSprayed = s.sandbox.progress;
  check(progressSprayed > progressBefore, `${viewport.name}: cleaned share rose ${(progressBefore * 100).toFixed(2)}% -> ${(progressSprayed * 100).toFixed(2)}% (HUD shows "${s.sandbox.progressText}")`);

  await page.touchscreen.tap(water.x, water.y);
  await gameTime(page, 1.2, 6);  // the jet and its splash are gone
  s = await status(page);
  check(!s.sandbox.waterOn, `${viewport.name}: a second tap turns the water off`);
  const after = await brightness(page, await shot(page, dir, "03-sprayed"), spot);
  check(after > before * 1.05, `${viewport.name}: the sprayed spot got brighter (${before.toFixed(1)} -> ${after.toFixed(1)})`);

  // Water on and a drag on the look pad: the view turns, by the drag's length alone (about 12
  // degrees here), however slow the software renderer's frames are.
  const yawBefore = s.sandbox.yaw;
  await page.touchscreen.tap(water.x, water.y);
  await gameTime(page, 0.1, 2);
  check((await status(page)).sandbox.waterOn, `${viewport.name}: the water is on again`);
  const pad = { x: viewport.width * 0.5, y: viewport.height * 0.3 };
  await drag(page, pad, Math.max(4, viewport.width * 0.015), 0, 4);
  await gameTime(page, 0.8);
  s = await status(page);
  const turned = Math.abs(s.sandbox.yaw - yawBefore);
  check(turned > 1 && turned < 45, `${viewport.name}: a short drag on the look pad turned the view a short way (${yawBefore.toFixed(1)} -> ${s.sandbox.yaw.toFixed(1)} degrees)`);
  await shot(page, dir, "04-looked-right");
  await page.touchscreen.tap(water.x, water.y);
  await gameTime(page, 0.1, 2);

  // Saved data survives a reload: flush, wait for the browser storage, reload, compare.
  await page.evaluate(() => Module._jetwash_flush());
  await page.waitForFunction(() => UTF8ToString(Module._jetwash_status()).includes('"unsaved":false'), { timeout: 10000 });
  const saved = await page.evaluate(() => new Promise((resolve) => {
    const wait = () => (Module.jetwashStorage && !Module.jetwashStorage.running && Module.jetwashStorage.done > 0)
      ? resolve(FS.readFile("/save/prefs.json", { encoding: "utf8" })) : setTimeout(wait, 20);
    wait();
  }));
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.jetwashTimes && Module.jetwashTimes.interactive, { timeout: 60000 });
  const reloaded = await page.evaluate(() => FS.readFile("/save/prefs.json", { encoding: "utf8" }));
  check(saved.length > 2 && reloaded === saved, `${viewport.name}: the saved data (${saved.length} bytes) is there after a reload`);
  await shot(page, dir, "05-reloaded");

  check(errors.length === 0, `${viewport.name}: no console error${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
  await context.close();
  return figures;
}

// A first start asks for consent over the preloader (after its three-second wait): declined by
// touch once it shows. False when it never showed.
async function declineConsent(page) {
  try {
    await until(page, () => JSON.parse(Module.ccall("jetwash_object_rect", "string", ["string"], ["ConsentDecline"])).width !== undefined);
  } catch (e) {
    return false;
  }
  const consent = await objectCentre(page, "ConsentDecline");
  await page.touchscreen.tap(consent.x, consent.y);
  await gameTime(page, 0.5);
  return true;
}

const menuIs = (m) => JSON.parse(UTF8ToString(Module._jetwash_status())).menu === m;

// Taps the named buttons in turn by touch, each checked to be on screen first; false when one is not.
async function tapInTurn(page, names, label) {
  for (const name of names) {
    const at = await objectCentre(page, name);
    check(at !== null, `${label}: ${name} is on screen`);
    if (!at) return false;
    await page.touchscreen.tap(at.x, at.y);
    await gameTime(page, 0.8);
  }
  return true;
}

// The real game on the phone: a new player's tool menu -> level 0 by touch, the water on by touch
// cleans; the progress (first run done, the tutorial's first step) is still there after a reload.
async function runGame(browser, base, artefacts) {
  const viewport = VIEWPORTS[0];
  const { dir, context, page, errors, lines } = await openPage(browser, artefacts, "game", viewport);
  // Low quality (half-resolution 3D view): the road through the menus is under test here, and
  // a software renderer at a phone's pixel count is slow.
  await page.goto(`${base}/jetwash.html?fullscreen=0&quality=0`);
  await page.waitForFunction(() => window.Module && Module.jetwashTimes && Module.jetwashTimes.interactive, { timeout: 60000 });
  const times = await page.evaluate(() => Module.jetwashTimes);
  let s = await status(page);
  // The first thing a new player can do is answer the consent form, over the preloader.
  check(s.activeScene === "Preloader" && s.menu === "" && s.consent.showing && !s.consent.advertsStarted,
        `game: a new player is asked for consent before play (${s.activeScene}, menu "${s.menu}", form ${s.consent.showing ? "showing" : "not showing"}); first frame ${times.firstFrame.toFixed(0)} ms, form at ${times.interactive.toFixed(0)} ms`);
  await shot(page, dir, "10-consent");
  check(await declineConsent(page), "game: the consent form is answered by touch");
  try {
    await until(page, menuIs, "MenuToolSelection");
  } catch (e) {
    // checked below
  }
  s = await status(page);
  check(s.consent.answered && s.consent.advertsStarted, "game: the answer started the adverts");
  check(s.quality.applied === "Low" && s.quality.saved === "Low",
        `game: ?quality=0 is the saved quality and the one applied (saved ${s.quality.saved}, applied ${s.quality.applied})`);
  // A new player is sent on from the main menu to the tool menu, to buy a first gun and nozzle.
  check(s.menu === "MenuToolSelection", `game: a new player's first screen after it is the tool menu (${s.menu})`);
  const tapButton = async (name, menu) => {
    const at = await objectCentre(page, name);
    check(at !== null, `game: ${name} is on screen`);
    if (!at) return false;
    await page.touchscreen.tap(at.x, at.y);
    try {
      await until(page, (m) => JSON.parse(UTF8ToString(Module._jetwash_status())).menu === m, menu);
    } catch (e) {
      return false;
    }
    await gameTime(page, 0.6);
    return true;
  };
  await shot(page, dir, "12-tools");
  // A first run buys the first gun, moves on to the nozzles and buys the first one.
  await tapInTurn(page, ["BuyButton", "NextButton", "BuyButton"], "game");
  await shot(page, dir, "12-tools-bought");
  const paid = (await status(page)).haptics;
  check(paid.pulses > 0, `game: paying for the tools pulses the vibration (${paid.pulses} pulses, ${paid.vibrated} vibrated by the browser)`);
  check(await tapButton("PlayButton", "MenuInGame"), "game: PLAY on the tool menu starts level 0");
  await gameTime(page, 1.0);
  await shot(page, dir, "13-level-0");
  const level = await status(page);
  const scenePixels = level.render.sceneWidth * level.render.sceneHeight;
  check(level.render.targetFps === 60 && scenePixels > 0 && scenePixels <= 1500000 && level.width === 1170,
        `game: the level's 3D view draws ${level.render.sceneWidth}x${level.render.sceneHeight} (scale ${level.render.scale}, holding ${level.render.targetFps} fps) under the interface's ${level.width}x${level.height}`);
  const water = await objectCentre(page, "WaterButton");
  check(water !== null, "game: the water button is on screen in level 0");
  const before = (await status(page)).levelProgress;
  if (water) await page.touchscreen.tap(water.x, water.y);
  await gameTime(page, 1.0);
  s = await status(page);
  check(s.levelProgress > before, `game: tapping water cleans (${(before * 100).toFixed(1)}% -> ${(s.levelProgress * 100).toFixed(1)}%)`);
  await shot(page, dir, "14-spraying");
  // Another tab in front hides the page; back in front, the level is paused, as after a lost focus.
  check(!s.paused, "game: the level plays unpaused");
  const other = await context.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 10000 });
  s = await status(page);
  check(s.audio && s.audioSuspended, `game: a hidden page's sound stops (sound ${s.audio}, suspended ${s.audioSuspended})`);
  await page.bringToFront();
  await other.close();
  await gameTime(page, 0.2);
  s = await status(page);
  check(s.paused && s.menu === "MenuInGame", `game: a page hidden in a level comes back paused (${s.menu}, paused ${s.paused})`);
  check(!s.audioSuspended, "game: its sound goes on when the page is back");
  await shot(page, dir, "15-back-paused");
  await page.evaluate(() => Module._jetwash_flush());
  const saved = await page.evaluate(() => new Promise((resolve) => {
    const wait = () => (Module.jetwashStorage && !Module.jetwashStorage.running && Module.jetwashStorage.done > 0)
      ? resolve(FS.readFile("/save/prefs.json", { encoding: "utf8" })) : setTimeout(wait, 20);
    wait();
  }));
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.jetwashTimes && Module.jetwashTimes.interactive, { timeout: 60000 });
  const returning = await page.evaluate(() => Module.jetwashTimes.interactive);
  await gameTime(page, 1.5);
  const reloaded = await page.evaluate(() => FS.readFile("/save/prefs.json", { encoding: "utf8" }));
  const values = JSON.parse(saved).values || {};
  check(values.HasCompletedTurnOnWater && values.HasCompletedTurnOnWater.int === 1, "game: the tutorial's water step is saved");
  check(reloaded === saved, `game: the progress (${saved.length} bytes of saved data) is there after a reload`);
  await shot(page, dir, "17-reloaded");
  // The game's own lines ("Consent: answered ...") are information, not warnings.
  const isGameLine = (t) => /^(Consent|KTCloudManager|KTAdvertManager|Renderer):/.test(t);
  check(lines.info.some(isGameLine) && !lines.warn.some(isGameLine),
        `game: the game's info lines go to console.info (${lines.info.filter(isGameLine).length} of them; as warnings: ${JSON.stringify(lines.warn.filter(isGameLine).slice(0, 3))})`);
  check(errors.length === 0, `game: no console error${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
  await context.close();
  return { viewport: "game (phone)", firstFrameMs: times.firstFrame, consentFormMs: times.interactive,
           returningInteractiveMs: returning, levelRender: level.render, saved: JSON.parse(saved) };
}

// A new player's taps by touch through the tool menu into level 0 and the water on, then the
// autoplay (a test-only page option, as on the desktop) finishes the tutorial and the level
// with the footprint scaled up; true once the level-end screen shows.
async function playLevelZeroToItsEnd(page, base, label) {
  await page.goto(`${base}/jetwash.html?fullscreen=0&quality=0&spray=20&autoplay=1`);
  await page.waitForFunction(() => window.Module && Module.jetwashTimes && Module.jetwashTimes.interactive, { timeout: 60000 });
  check(await declineConsent(page), `${label}: the consent form is answered by touch`);
  await until(page, menuIs, "MenuToolSelection");
  await tapInTurn(page, ["BuyButton", "NextButton", "BuyButton", "PlayButton"], label);
  check((await status(page)).menu === "MenuInGame", `${label}: the taps reached level 0`);
  const water = await objectCentre(page, "WaterButton");
  if (water) await page.touchscreen.tap(water.x, water.y);
  await gameTime(page, 0.5);
  check(await page.evaluate(() => Module._jetwash_autoplay()) === 1, `${label}: the autoplay takes over`);
  try {
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._jetwash_status())).menu === "MenuLevelEnd",
                               { timeout: 240000, polling: 100 });
    return true;
  } catch (e) {
    return false;
  }
}

// To the level-end screen: a small desktop window (SwiftShader is quick there), a new player's
// taps by touch through the tool menu into level 0 and the water on, then the autoplay (a
// test-only page option, as on the desktop) finishes the tutorial and the level with the
// footprint scaled up, and the end screen shows.
async function runEndScreen(browser, base, artefacts) {
  const viewport = { width: 640, height: 360, deviceScaleFactor: 1, isMobile: false, hasTouch: true };
  const { dir, context, page, errors } = await openPage(browser, artefacts, "end", viewport);
  const ended = await playLevelZeroToItsEnd(page, base, "end");
  const s = await status(page);
  await shot(page, dir, "20-end-screen");
  check(ended, `end: level 0 ends with the level-end screen (${s.menu}, ${(s.levelProgress * 100).toFixed(1)}% clean, ${s.time.toFixed(1)} s of game time)`);
  check(await objectCentre(page, "NextButton") !== null && await objectCentre(page, "RewardButton") !== null,
        "end: the end screen shows its payout buttons");

  // The autoplay takes the standard payout and closes the advert after it; the level list is left.
  await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._jetwash_status())).menu === "MenuLevelSelection" &&
                                    JSON.parse(Module.ccall("jetwash_object_rect", "string", ["string"], ["AdvertClose"])).width === undefined,
                             { timeout: 240000, polling: 100 });
  await gameTime(page, 0.5);
  // Still the first visit: the consent answered at the start started the adverts, so the main
  // menu's +100 plays its advert (not "AN ERROR OCURRED") and pays once it has run.
  await tapInTurn(page, ["BackButton"], "end");
  let menu = await status(page);
  check(menu.menu === "MenuMain", `end: back from the level list is the main menu (${menu.menu})`);
  const coins = menu.coins;
  await tapInTurn(page, ["VideoCoinsButton"], "end");
  let advert = true;
  try {
    await until(page, () => JSON.parse(Module.ccall("jetwash_object_rect", "string", ["string"], ["AdvertClose"])).width !== undefined);
  } catch (e) {
    advert = false;
  }
  await shot(page, dir, "21-advert");
  check(advert, "end: +100 on the main menu plays a rewarded advert on the first visit");
  if (advert) {
    await gameTime(page, 5.5);  // its countdown
    await tapInTurn(page, ["AdvertClose"], "end");
    await gameTime(page, 0.5);
  }
  menu = await status(page);
  check(menu.coins === coins + 100, `end: the advert paid 100 coins (${coins} -> ${menu.coins})`);

  // The full-screen switch shows and sets the page's real full screen.
  await tapInTurn(page, ["SettingsButton"], "end");
  let fs = (await status(page)).fullScreen;
  check((await status(page)).menu === "MenuSettings" && !fs.page && !fs.switch, `end: settings show full screen off (${JSON.stringify(fs)})`);
  const fullScreenIs = async (on) => {
    try {
      await page.waitForFunction((want) => {
        const f = JSON.parse(UTF8ToString(Module._jetwash_status())).fullScreen;
        return f.page === want && f.switch === want && !!document.fullscreenElement === want;
      }, { timeout: 20000, polling: 50 }, on);
      return true;
    } catch (e) {
      return false;
    }
  };
  await tapInTurn(page, ["FullScreenSwitch"], "end");
  check(await fullScreenIs(true), `end: the switch puts the page in full screen and shows it on (${JSON.stringify((await status(page)).fullScreen)})`);
  await shot(page, dir, "22-full-screen");
  await page.evaluate(() => document.exitFullscreen().catch(() => {}));  // as the browser's Escape does
  check(await fullScreenIs(false), `end: full screen left by the browser shows off (${JSON.stringify((await status(page)).fullScreen)})`);
  await page.evaluate(() => document.documentElement.requestFullscreen().catch(() => {}));
  check(await fullScreenIs(true), `end: full screen entered by the browser shows on (${JSON.stringify((await status(page)).fullScreen)})`);
  await tapInTurn(page, ["FullScreenSwitch"], "end");
  check(await fullScreenIs(false), `end: the switch leaves full screen (${JSON.stringify((await status(page)).fullScreen)})`);
  fs = (await status(page)).fullScreen;
  check(!fs.saved, "end: the saved setting follows what the page does");

  check(errors.length === 0, `end: no console error${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
  await context.close();
  return { viewport: "end (640x360)", levelEndGameSeconds: s.time };
}

// What the page fetched before its first interactive frame, as the browser measured it (body
// bytes on the wire, so gzip where the server sent it), by file.
async function downloadBeforeInteractive(page) {
  return page.evaluate(() => {
    const until = Module.jetwashTimes.interactive;
    const files = {};
    let bytes = 0;
    for (const e of performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))) {
      if (e.startTime > until) continue;
      const name = new URL(e.name).pathname.replace(/^\//, "") || "jetwash.html";
      files[name] = (files[name] || 0) + e.encodedBodySize;
      bytes += e.encodedBodySize;
    }
    return { bytes, files };
  });
}

// The version of the worker that answers the page (or, `installed`, of the page's active
// worker, which answers from the next start), or null when there is none.
async function workerVersion(page, installed = false) {
  return page.evaluate((active) => new Promise(async (resolve) => {
    const registration = active && navigator.serviceWorker ? await navigator.serviceWorker.getRegistration() : null;
    const worker = active ? registration && registration.active : navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!worker) return resolve(null);
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => resolve(e.data);
    worker.postMessage("version", [channel.port2]);
    setTimeout(() => resolve(null), 5000);
  }), installed);
}

const interactive = (page) => page.waitForFunction(() => window.Module && Module.jetwashTimes && Module.jetwashTimes.interactive,
                                                   { timeout: 60000 });

// Installed and offline: a first visit online keeps the page's files; with the network off a
// reload starts the game, which plays and saves; a new build put up on the server is fetched
// in the background on the next start and taken on only at the start after it.
async function runOffline(browser, base, server, buildDir, artefacts) {
  const viewport = VIEWPORTS[0];
  const { dir, context, page, errors } = await openPage(browser, artefacts, "offline", viewport);
  const figures = { viewport: "offline (phone)" };
  await page.goto(`${base}/jetwash.html?fullscreen=0&quality=0`);
  await interactive(page);
  figures.download = await downloadBeforeInteractive(page);
  figures.consentFormMs = await page.evaluate(() => Module.jetwashTimes.interactive);  // a new player: after the 3 s wait
  const shown = await page.evaluate(() => Module.jetwashShown);
  check(shown[0] === 0 && shown[shown.length - 1] === 100 && shown.length >= 3 && shown.every((v, i) => i === 0 || v > shown[i - 1]),
        `offline: the loading bar counted up over every file (${shown.join(" ")} %)`);
  const manifest = await page.evaluate(() => fetch("jetwash.webmanifest").then((r) => r.json()));
  check(manifest.display === "standalone" && manifest.icons.length >= 2 && manifest.orientation,
        `offline: the manifest names the game, its ${manifest.icons.length} icons, ${manifest.display}, orientation ${manifest.orientation}`);
  const kept = await page.evaluate(() => navigator.serviceWorker.ready.then(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith("jetwash-")));
    return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  }));
  const version = await workerVersion(page, true);
  check(kept.names.length === 1 && kept.files.length === 7 && version !== null,
        `offline: after the first visit the worker (version ${version}) keeps ${kept.files.join(", ")}`);

  // The page's network off, and the server drops whatever still comes (the worker's own).
  await page.setOfflineMode(true);
  server.setOffline(true);
  const sentOnline = server.sent.length;
  await page.reload();
  await interactive(page);
  check(await workerVersion(page) === version && server.sent.length === sentOnline,
        `offline: with the network off the page starts from the worker's files (${server.refused} requests found no network)`);
  check(await declineConsent(page), "offline: the consent form is answered by touch");
  try {
    await until(page, menuIs, "MenuToolSelection");
  } catch (e) {
    // checked below
  }
  const coins = (await status(page)).coins;
  await tapInTurn(page, ["BuyButton"], "offline");
  let s = await status(page);
  check(s.menu === "MenuToolSelection" && s.coins < coins, `offline: the game plays: the tool menu sold the first gun (${coins} -> ${s.coins} coins)`);
  await shot(page, dir, "30-offline-bought");
  await page.evaluate(() => Module._jetwash_flush());
  const saved = await page.evaluate(() => new Promise((resolve) => {
    const wait = () => (Module.jetwashStorage && !Module.jetwashStorage.running && Module.jetwashStorage.done > 0)
      ? resolve(FS.readFile("/save/prefs.json", { encoding: "utf8" })) : setTimeout(wait, 20);
    wait();
  }));
  await page.reload();
  await interactive(page);
  const reloaded = await page.evaluate(() => FS.readFile("/save/prefs.json", { encoding: "utf8" }));
  check(reloaded === saved && (await status(page)).coins === s.coins, `offline: what it saved (${saved.length} bytes, ${s.coins} coins) is there after another offline start`);

  // A new build on the server: its worker differs (a new version) and so does its page.
  const next = fs.mkdtempSync(path.join(artefacts, "next-build-"));
  fs.cpSync(buildDir, next, { recursive: true });
  const nextVersion = `${version}-next`;
  for (const file of ["sw.js", "jetwash.html"]) {
    let text = fs.readFileSync(path.join(next, file), "utf8");
    text = file === "sw.js" ? text.replace(`const VERSION = "${version}"`, `const VERSION = "${nextVersion}"`)
                            : text.replace("<title>Jetwash</title>", "<title>Jetwash (next)</title>");
    fs.writeFileSync(path.join(next, file), text);
    fs.rmSync(path.join(next, file + ".gz"), { force: true });
  }
  server.setRoot(next);
  server.setOffline(false);
  await page.setOfflineMode(false);
  await page.reload();
  await interactive(page);
  let waiting = true;
  try {
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)), { timeout: 60000, polling: 200 });
  } catch (e) {
    waiting = false;
  }
  await gameTime(page, 0.5);
  check(waiting && await workerVersion(page) === version && await page.title() === "Jetwash",
        `offline: the next start fetches the new build and waits with it; the running game stays on ${version}`);
  await page.reload();
  await interactive(page);
  await page.waitForFunction(() => document.title === "Jetwash (next)", { timeout: 30000 }).catch(() => {});
  await interactive(page);
  const after = await page.evaluate(() => caches.keys());
  check(await workerVersion(page) === nextVersion && await page.title() === "Jetwash (next)" && after.length === 1,
        `offline: the start after it runs the new build (${await workerVersion(page)}, caches ${after.join(", ")})`);
  check((await status(page)).coins === s.coins, "offline: the saved progress is kept across the new build");
  await shot(page, dir, "31-next-build");
  server.setRoot(buildDir);
  fs.rmSync(next, { recursive: true, force: true });
  check(errors.length === 0, `offline: no console error${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
  await context.close();
  return figures;
}
// ---- The end of a job on the phone ------------------------------------------------------------
// 390x844 at device scale 3 with touch: the taps into level 0, the autoplay cleans it with the
// footprint scaled up; on the end screen REPLAY by touch (half way through, the panel has stepped
// aside for the object), then SAVE PICTURE by touch, and the browser's download of the PNG lands
// in the artefact folder: a PNG twice as wide as high (before and after side by side).
async function runEndOfAJob(browser, base, artefacts) {
  const viewport = VIEWPORTS[0];
  const { dir, context, page, errors } = await openPage(browser, artefacts, "end-of-a-job", viewport);
  const downloads = path.join(dir, "downloads");
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  const cdp = await browser.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, browserContextId: context.id });
  const ended = await playLevelZeroToItsEnd(page, base, "job");
  check(ended, "job: level 0 ends with the level-end screen");
  if (!ended) {
    await context.close();
    return { viewport: "end of a job (phone)" };
  }
  await shot(page, dir, "30-end-screen");
  // The autoplay waits a few seconds of game time before it takes the payout: time to tap.
  const replayAt = await objectCentre(page, "ReplayButton");
  check(replayAt !== null && replayAt.x > 0 && replayAt.x < viewport.width && replayAt.y < viewport.height,
        `job: REPLAY is on the phone's screen (${JSON.stringify(replayAt)})`);
  const replayStart = Date.now();
  if (replayAt) await page.touchscreen.tap(replayAt.x, replayAt.y);
  await gameTime(page, 3.0);
  await shot(page, dir, "31-mid-replay");
  check((await status(page)).menu === "MenuLevelEnd" && await objectCentre(page, "ReplayButton") === null &&
        await objectCentre(page, "NextButton") === null, "job: half way through the replay the panel has stepped aside");
  try {
    await until(page, () => JSON.parse(Module.ccall("jetwash_object_rect", "string", ["string"], ["SavePictureButton"])).width !== undefined);
  } catch (e) {
    // checked below
  }
  const replaySeconds = (Date.now() - replayStart) / 1000;
  await shot(page, dir, "32-after-replay");
  const saveAt = await objectCentre(page, "SavePictureButton");
  check(saveAt !== null, "job: after the replay the end screen is back with SAVE PICTURE");
  if (saveAt) await page.touchscreen.tap(saveAt.x, saveAt.y);
  let png = null;
  for (let i = 0; i < 200 && png === null; ++i) {
    const done = fs.readdirSync(downloads).filter((f) => f.endsWith(".png"));
    if (done.length) png = path.join(downloads, done[0]);
    else await sleep(100);
  }
  await shot(page, dir, "33-saved");
  check(png !== null && /^Car-Cleaning-\d{4}-\d\d-\d\d-\d{6}\.png$/.test(path.basename(png)),
        `job: SAVE PICTURE downloads the level's PNG (${png ? path.basename(png) : "none"})`);
  if (png) {
    const bytes = fs.readFileSync(png);
    const signature = bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
    const width = bytes.length >= 24 ? bytes.readUInt32BE(16) : 0;
    const height = bytes.length >= 24 ? bytes.readUInt32BE(20) : 0;
    check(signature && width > 0 && width === 2 * height, `job: the download is a PNG of before and after (${width}x${height}, ${bytes.length} bytes)`);
  }
  check(errors.length === 0, `job: no console error${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
  await cdp.detach();
  await context.close();
  return { viewport: "end of a job (phone)", replayRealSeconds: replaySeconds };
}
// ---- end of the end of a job -------------------------------------------------------------------

async function main() {
  const [buildDir, artefacts] = process.argv.slice(2);
  if (!buildDir || !artefacts) {
    console.error("usage: node web_test.js <folder with jetwash.html> <artefact folder>");
    process.exit(2);
  }
  if (!fs.existsSync(path.join(buildDir, "jetwash.html"))) {
    console.error(`web test: ${buildDir}/jetwash.html is missing (build the web preset first)`);
    process.exit(2);
  }
  fs.mkdirSync(artefacts, { recursive: true });
  const server = await serve(buildDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: launchArgs() });
  const all = [];
  try {
    all.push(await runOffline(browser, base, server, buildDir, artefacts));
    all.push(await runGame(browser, base, artefacts));
    for (const viewport of VIEWPORTS) all.push(await runViewport(browser, base, viewport, artefacts));
    all.push(await runEndScreen(browser, base, artefacts));
    all.push(await runEndOfAJob(browser, base, artefacts));
  } catch (e) {
    check(false, `test stopped: ${e.stack || e}`);
  } finally {
    await browser.close();
    server.close();
  }
  fs.writeFileSync(path.join(artefacts, "figures.json"), JSON.stringify(all, null, 2) + "\n");
  console.log(JSON.stringify(all, null, 2));
  console.log(failures === 0 ? "web test: all checks passed" : `web test: ${failures} check(s) failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main();
