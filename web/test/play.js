// Plays the game on the page in Debian's headless Chromium, with real clicks and key presses, one
// scenario a run, in a Chromium of its own: a whole game (the first frame against the top cover's
// JPEG, a wrong answer, a correct one, a correct guess, and the page's end of the game), an example
// round's first frame and first question, the built-in round for an empty ?round=, a whole game
// with the keyboard alone, phones upright and on their side, the page scaled after its first frame
// (a phone turned, a smaller window, full screen), every target's size on touch, the game scaled up on
// a tablet, a Chromebook and a projector's window, whole words committed on the desktop, Android,
// an iPhone and a touch Chromebook, an unknown round refused, the licences, rounds in one file (on
// the site, chosen, dropped, refused), a quiz night (on the site, its results downloaded as a
// workbook, chosen with its rounds,
// refused, its rounds outside its folder refused), a first visit in Brotli and the game offline after it, and a new version replacing the
// copy kept. Fails on any console error, uncaught exception or request that leaves the page's
// origin. Serves the site itself, on a free loopback port. --scenarios names every scenario that
// the caller runs, so that one missing from its list is found.
//   node play.js --scenario NAME --scenarios NAME,... --site DIR --images DIR --bundles DIR
//       --chromium PATH --shots DIR
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { serve, launch, until } = require("./browser");
const { KnownDevices } = require("puppeteer-core");

const args = {};
for (let i = 2; i < process.argv.length; i += 2)
    args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];

// Form1's layout, in its own logical pixels.
const pictureFrame = { x: 7, y: 7, width: 516, height: 349 };
const imageSize = { width: 512, height: 345 };
const question1 = { x: 17, y: 367, width: 100, height: 50 };
const guessButton = { x: 312, y: 360, width: 185, height: 65 };
// Qt's libjpeg and Chromium's libjpeg-turbo may round a sample differently; more is a fault.
const jpegTolerance = 2;

const failures = [];
function check(ok, what) {
    console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
    if (!ok)
        failures.push(what);
}

// SCENARIO played on the site served on a loopback port of its own, in BROWSER, which gets a tab
// of its own to decode images for the comparisons.
const onSite = (scenario) => async (browser) => {
    const { server, origin } = await serve(args.site);
    try {
        const decoder = await browser.newPage();
        await scenario(browser, origin, decoder);
    } finally {
        server.kill();
    }
};

// The scenarios by name, each given its own Chromium; those not on onSite() serve what they need.
const scenarios = {
    game: onSite(play),
    round: onSite(playRound),
    empty_round: onSite(emptyRound),
    keyboard: onSite(keyboardAlone),
    phones: onSite(phones),
    scaled_later: onSite(scaledLater),
    targets: onSite(targets),
    scaled_up: onSite(scaledUp),
    whole_words: onSite(wholeWords),
    unknown_round: onSite(unknownRound),
    licences: onSite(licences),
    bundles,
    refused,
    nights,
    nights_outside: nightsOutside,
    night_upright: nightUpright,
    night_reloaded: nightReloaded,
    example_night: onSite(exampleNight),
    offline,
    new_version: newVersion,
    offline_rounds: offlineRounds,
    cut_download: cutDownload,
    installable: onSite(installable),
    archive: archiveServed,
};

async function main() {
    const scenario = scenarios[args.scenario];
    if (!scenario)
        throw new Error(`no scenario "${args.scenario}" (there are ${Object.keys(scenarios).join(", ")})`);
    const unrun = Object.keys(scenarios).filter((name) => !(args.scenarios || "").split(",").includes(name));
    if (unrun.length)
        throw new Error(`the scenarios ${unrun.join(", ")} are not in --scenarios, and so never run`);
    const chromium = await launch(args.chromium);
    try {
        await scenario(chromium.browser);
    } finally {
        await chromium.close();
    }
}

// Decodes a PNG or JPEG in the browser, returning its RGBA pixels. They come back in base64: as
// an array of numbers, a phone's screenshot at pixel ratio 3 took seconds to cross.
async function decode(decoder, bytes, type) {
    const { width, height, base64 } = await decoder.evaluate(async (base64, type) => {
        const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([data], { type }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d");
        context.drawImage(bitmap, 0, 0);
        const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height);
        const url = await new Promise((resolve, reject) => {
            const reader = new FileReader();
            reader.onload = () => resolve(reader.result);
            reader.onerror = () => reject(reader.error);
            reader.readAsDataURL(new Blob([pixels.data]));
        });
        return { width: pixels.width, height: pixels.height, base64: url.slice(url.indexOf(",") + 1) };
    }, bytes.toString("base64"), type);
    return { width, height, data: Buffer.from(base64, "base64") };
}

// A screenshot of the page (OPTIONS as puppeteer takes them) whose game is drawn, decoded, with
// its PNG. Headless Chromium now and then composes the game's WebGL canvas empty in a frame that a
// screenshot forces while the program draws nothing new (every other shot, at times). A window of
// its background colour alone is nothing that the game shows, so such a shot is taken again.
async function drawnShot(page, decoder, options = {}) {
    const canvas = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
    const ratio = await page.evaluate(() => devicePixelRatio);
    // A shot is in device pixels, and puppeteer takes a clip from whole CSS pixels.
    const origin = options.clip ? { x: Math.round(options.clip.x), y: Math.round(options.clip.y) } : { x: 0, y: 0 };
    for (let attempt = 1; ; ++attempt) {
        const png = await page.screenshot(options);
        const image = await decode(decoder, png, "image/png");
        const left = Math.max(0, Math.ceil((canvas.left - origin.x) * ratio));
        const top = Math.max(0, Math.ceil((canvas.top - origin.y) * ratio));
        const right = Math.min(image.width, Math.floor((canvas.right - origin.x) * ratio));
        const bottom = Math.min(image.height, Math.floor((canvas.bottom - origin.y) * ratio));
        const at = (x, y) => (y * image.width + x) * 4;
        const first = at(left, top);
        let drawn = false;
        for (let y = top; !drawn && y < bottom; ++y) {
            for (let x = left; !drawn && x < right; ++x) {
                const i = at(x, y);
                drawn = image.data[i] !== image.data[first] || image.data[i + 1] !== image.data[first + 1]
                    || image.data[i + 2] !== image.data[first + 2];
            }
        }
        if (drawn || attempt === 5)
            return { png, image };
    }
}

// MEASURE(look)'s value once GOOD takes it, measured again every 300 ms for a few seconds until
// then: on a loaded machine the canvas may take longer than settle() to be drawn again after the
// game changed it. A picture that stays wrong is returned as it is, and fails.
async function onceDrawn(measure, good) {
    let value = await measure(0);
    for (let look = 1; look < 10 && !good(value); ++look) {
        await new Promise((r) => setTimeout(r, 300));
        value = await measure(look);
    }
    return value;
}

// The largest difference of a channel between the JPEG and the picture's image area (inside its
// 2-pixel frame) in a screenshot of Form1.
function largestDifference(shot, jpeg) {
    const left = pictureFrame.x + (pictureFrame.width - imageSize.width) / 2;
    const top = pictureFrame.y + (pictureFrame.height - imageSize.height) / 2;
    let largest = 0;
    for (let y = 0; y < jpeg.height; ++y) {
        for (let x = 0; x < jpeg.width; ++x) {
            const j = (y * jpeg.width + x) * 4;
            const s = ((top + y) * shot.width + left + x) * 4;
            for (let c = 0; c < 3; ++c)
                largest = Math.max(largest, Math.abs(jpeg.data[j + c] - shot.data[s + c]));
        }
    }
    return largest;
}

// A new tab (of BROWSER, or of a browser context) whose console errors, uncaught exceptions and
// requests to another origin are failures; with FAILEDLOADS, not the browser's own line of a
// resource that the network failed, which a test of a failing network expects.
async function watchedPage(browser, origin, { failedLoads = false } = {}) {
    const page = await browser.newPage();
    page.on("console", (message) => {
        if (failedLoads && /^Failed to load resource: (net::ERR_|the server responded with a status of 503)/.test(message.text()))
            console.log(`the network failed, as the test has it: ${message.text()}`);
        else if (message.type() === "error")
            failures.push(`console error: ${message.text()}`);
        else if (message.type() === "warning")
            console.log(`page warning: ${message.text()}`);
    });
    page.on("pageerror", (error) => failures.push(`uncaught exception: ${error.message}`));
    page.on("request", (request) => {
        const url = request.url();
        if (!url.startsWith(origin + "/") && !/^(data|blob):/.test(url))
            failures.push(`request to another origin: ${url}`);
    });
    return page;
}

// What the program's windows show, as it tells the page (web/page.h).
const shownOn = (page) => page.evaluate(() => window.tavirnaShown || []);
// The program's message as the page shows it (web/index.html), as a window that the program tells
// of: its text and its buttons, in order; with the button focused, and each button's size in CSS
// pixels. Null while it is closed.
const messageOn = (page) => page.evaluate(() => {
    const dialog = document.getElementById("message");
    if (!dialog.open)
        return null;
    const buttons = [...dialog.querySelectorAll("#message-buttons button")];
    return { className: "page message", title: document.getElementById("message-title").textContent,
        texts: [{ name: "message-text", text: document.getElementById("message-text").textContent },
            ...buttons.map((b) => ({ name: "message-button", text: b.textContent }))],
        focused: buttons.indexOf(document.activeElement),
        sizes: buttons.map((b) => [b.getBoundingClientRect().width, b.getBoundingClientRect().height]) };
});
// The dialog open over the game: the page's message, or a window of the program's own.
const dialogOn = async (page) => (await messageOn(page))
    || (await shownOn(page)).find((w) => w.className !== "board::Form1");
// The dialog that find shows once it tells of a right guess ("BRAVO! ..."), or null before.
const rightGuessIn = async (find) => {
    const open = await find();
    return open && open.texts.some((t) => t.text.startsWith("BRAVO")) ? open : null;
};
// The page's prompt as it shows (web/index.html), or null while it is closed; sizes are the
// question's, the field's and the first button's type, in CSS pixels.
const promptOn = (page) => page.evaluate(() => {
    const dialog = document.getElementById("prompt");
    const text = (id) => document.getElementById(id).textContent;
    const size = (id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize);
    return dialog.open ? { title: text("prompt-title"), question: text("prompt-question"),
        buttons: [text("prompt-ok"), text("prompt-cancel")], focused: document.activeElement.id,
        sizes: ["prompt-question", "prompt-field", "prompt-ok"].map(size) } : null;
});
const promptClosed = async (page) => !(await promptOn(page));
const scoreOn = async (page) => (await shownOn(page))[0].texts.find((t) => t.name === "Label1").text;
// After a dialog closes, until the window has painted the result.
const settle = (page) => page.evaluate(() => new Promise((r) =>
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 200)))));

// Clicks a question button, types the answer and confirms it; returns the prompt as it was shown.
async function answer(page, box, button, text) {
    await page.mouse.click(box.x + button.x + button.width / 2, box.y + button.y + button.height / 2);
    const prompt = await until("the prompt", () => promptOn(page));
    await page.keyboard.type(text);
    await page.keyboard.press("Enter");
    await until("the prompt to close", () => promptClosed(page));
    await settle(page);
    return prompt;
}

// What the browser's accessibility tree holds, as a screen reader reads it: each node that is not
// ignored, with its role, name, description, value, text (its text children's, as a status is
// read) and whether it is the canvas's active descendant.
async function accessibleNodes(page) {
    const client = await page.target().createCDPSession();
    const { nodes } = await client.send("Accessibility.getFullAXTree");
    await client.detach();
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const property = (n, name) => (n.properties || []).find((p) => p.name === name)?.value;
    const active = nodes.map((n) => property(n, "activedescendant")?.relatedNodes?.[0]?.backendDOMNodeId)
        .find((id) => id !== undefined);
    return nodes.filter((n) => !n.ignored).map((n) => ({
        role: n.role?.value, name: n.name?.value || "", description: n.description?.value || "",
        value: n.value?.value || "",
        text: (n.childIds || []).map((id) => byId.get(id)).filter((c) => c && c.role?.value === "StaticText")
            .map((c) => c.name?.value || "").join(""),
        active: active !== undefined && n.backendDOMNodeId === active,
        focused: property(n, "focused")?.value === true,
        live: property(n, "live")?.value || "",
        modal: property(n, "modal")?.value === true,
    }));
}

// Activates the node of ROLE and NAME in the accessibility tree as a screen reader does (a phone's
// double tap is a click on its element); false where there is none.
async function activateHeard(page, role, name) {
    const client = await page.target().createCDPSession();
    try {
        const { nodes } = await client.send("Accessibility.getFullAXTree");
        const node = nodes.find((n) => !n.ignored && n.role?.value === role && n.name?.value === name);
        if (!node)
            return false;
        const { object } = await client.send("DOM.resolveNode", { backendNodeId: node.backendDOMNodeId });
        await client.send("Runtime.callFunctionOn", { objectId: object.objectId, functionDeclaration: "function () { this.click(); }" });
        return true;
    } finally {
        await client.detach();
    }
}
const nodeOf = (nodes, role, name) => nodes.find((n) => n.role === role && n.name === name);

async function play(browser, origin, decoder) {
    const page = await watchedPage(browser, origin);
    await page.goto(origin + "/");
    await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
    const box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
    check(box.width === 521 && box.height === 525, `Form1 is 521 x 525 (${box.width} x ${box.height})`);
    const viewport = page.viewport();
    check(Math.abs(box.x - (viewport.width - 521) / 2) <= 0.5 && Math.abs(box.y - (viewport.height - 525) / 2) <= 0.5,
        `Form1 is centred (at ${box.x}, ${box.y})`);
    const title = await page.title();
    check(title === "Tavirna melskost", `the title is "${title}"`);
    check(await page.$eval("html", (e) => e.lang) === "sr", "the page is in Serbian");

    const form1 = { x: box.x, y: box.y, width: 521, height: 525 };
    const click = (control) => page.mouse.click(
        box.x + control.x + control.width / 2, box.y + control.y + control.height / 2);
    const shotOfForm1 = async () => (await drawnShot(page, decoder, { clip: form1 })).image;
    // The largest difference from what Form1 should show once a dialog has closed.
    const differenceOnceDrawn = (expected) => onceDrawn(
        async () => largestDifference(await shotOfForm1(), expected), (difference) => difference <= jpegTolerance);
    const image = (name) => decode(decoder, fs.readFileSync(path.join(args.images, name)), "image/jpeg");
    const score = () => scoreOn(page);
    const dialog = () => dialogOn(page);

    const picture4 = await image("picture4.jpg");
    let difference = largestDifference(await shotOfForm1(), picture4);
    check(difference <= jpegTolerance, `the first frame shows picture4.jpg (largest difference ${difference})`);
    const startScore = await score();
    fs.writeFileSync(path.join(args.shots, "web-start.png"), (await drawnShot(page, decoder)).png);

    // A screen reader hears what the desktop's hears: the buttons with their descriptions, the
    // score by its name, the picture by its covers and never by whom it shows, and the focus.
    let nodes = await accessibleNodes(page);
    const guessNode = nodeOf(nodes, "button", "Tavirna melskost");
    check(guessNode && guessNode.description === "Pogodi ko je na slici; sto vise pokrivaca, veca nagrada" && guessNode.active,
        `the guess button is heard, with its description, as the focus (${JSON.stringify(guessNode)})`);
    for (const question of ["Pitanje1", "Pitanje2", "Pitanje3"])
        check(nodeOf(nodes, "button", question), `the button ${question} is heard`);
    check(nodeOf(nodes, "status", "Broj poena"), "the score is heard by its name");
    const pictures = nodes.filter((n) => n.role === "image");
    check(pictures.length === 1 && pictures[0].name === "Slika pod 3 pokrivaca"
        && pictures[0].description === "Fotografija osobe koju treba pogoditi",
        `the picture is one image, named by its covers (${JSON.stringify(pictures)})`);
    check(!nodes.some((n) => /Drela|Tomsetova|Bresan|Valmirec/.test(n.name + n.description + n.text)),
        "nothing heard says whom the picture shows");

    await click(question1);
    const opened = await until("the prompt", () => promptOn(page));
    check(opened.title === "Tavirna melskost" && opened.focused === "prompt-field"
        && JSON.stringify(opened.buttons) === JSON.stringify(["U redu", "Otkazi"]),
        `the prompt has the desktop's title, its field has the focus, its buttons are Serbian (${JSON.stringify(opened)})`);
    nodes = await accessibleNodes(page);
    const field = nodeOf(nodes, "textbox", "Ko je najbolji Srpski teniser?");
    check(nodeOf(nodes, "dialog", "Tavirna melskost")?.modal && field && field.focused,
        `the prompt is heard as a modal dialog, its field named by the question and focused (${JSON.stringify(field)})`);
    const promptSaid = await until("the prompt said", async () => (await accessibleNodes(page)).find((n) =>
        n.live === "polite" && n.text === "Ko je najbolji Srpski teniser?"), 5000).catch(() => null);
    check(promptSaid, "the prompt's question is said in a live region");
    await page.keyboard.press("Escape");
    await until("the prompt to close", () => promptClosed(page));
    await settle(page);

    // A screen reader's activation of the mirrored "Pitanje1" presses the program's button.
    const activated = await activateHeard(page, "button", "Pitanje1");
    const pressed = activated && await until("the prompt of the mirror's press", () => promptOn(page), 5000).catch(() => null);
    check(pressed && pressed.question === "Ko je najbolji Srpski teniser?",
        `activating the mirrored "Pitanje1" opens its prompt (${JSON.stringify(pressed)})`);
    await page.keyboard.press("Escape");
    await until("the prompt to close", () => promptClosed(page));
    await settle(page);

    let prompt = await answer(page, box, question1, "Pogrešno");
    check(prompt.question === "Ko je najbolji Srpski teniser?",
        `the first question asks "Ko je najbolji Srpski teniser?" (${JSON.stringify(prompt)})`);
    check(JSON.stringify(prompt.sizes) === JSON.stringify([13, 16, 13]),
        `a round's prompt is in the page's own type (${JSON.stringify(prompt.sizes)})`);
    difference = await differenceOnceDrawn(picture4);
    check(difference <= jpegTolerance && await score() === startScore,
        `a wrong answer changes nothing (difference ${difference}, score "${await score()}")`);

    await answer(page, box, question1, "Bresan Valmirec");
    difference = await differenceOnceDrawn(await image("picture3.jpg"));
    check(difference <= jpegTolerance, `a correct answer uncovers picture3.jpg (largest difference ${difference})`);
    check(await score() === "5", `the score shows "5" ("${await score()}")`);
    nodes = await accessibleNodes(page);
    const scoreNode = nodeOf(nodes, "status", "Broj poena");
    check(scoreNode && scoreNode.text === "5" && scoreNode.live === "polite",
        `the new score is heard, as a status, which is said when it changes (${JSON.stringify(scoreNode)})`);
    check(nodeOf(nodes, "image", "Slika pod 2 pokrivaca"), "the picture is heard with one cover fewer");
    const news = await page.$eval("#news", (e) => e.textContent);
    check(news === "Slika pod 2 pokrivaca", `the uncovered picture is announced ("${news}")`);
    fs.writeFileSync(path.join(args.shots, "web-answer.png"), (await drawnShot(page, decoder)).png);

    await click(guessButton);
    await until("the guess prompt", () => promptOn(page));
    await page.keyboard.type("Drela Tomsetova");
    await page.keyboard.press("Enter");
    const message = await until("the message", () => rightGuessIn(dialog));
    const expected = "BRAVO! POGODAK! Osvojeno 85 poena";
    check(message.texts.some((t) => t.text === expected), `the message says "${expected}" (${JSON.stringify(message.texts)})`);
    check(message.texts.some((t) => t.text === "U redu") && message.focused === 0,
        `the message's button says "U redu" and has the focus (${JSON.stringify(message)})`);
    // Heard as a modal alert, named by its title and described by its text, and said in a live
    // region of its own.
    const heard = await until("the message heard", async () => {
        const now = await accessibleNodes(page);
        const alert = now.find((n) => n.role === "alertdialog");
        const said = now.find((n) => n.live === "polite" && n.text === expected);
        return alert && said ? { alert, said } : null;
    }, 5000).catch(async () => ({ nodes: (await accessibleNodes(page)).filter((n) => n.role === "alertdialog" || n.live) }));
    check(heard.alert && heard.alert.name === "Tavirna melskost" && heard.alert.description === expected && heard.alert.modal
        && heard.said, `the result is heard as a modal alert and said in a live region (${JSON.stringify(heard)})`);
    fs.writeFileSync(path.join(args.shots, "web-message.png"), (await drawnShot(page, decoder)).png);
    check(!(await page.evaluate(() => window.tavirnaGameOver)), "the game is not over while the message is open");
    await page.keyboard.press("Enter");
    await until("the end of the game", () => page.evaluate(() => window.tavirnaGameOver));
    const over = await page.$eval("#over", (e) => getComputedStyle(e).display !== "none" && e.innerText);
    check(over && over.includes("Igra je završena"), `the page says the game is over ("${over}")`);
    check(await page.evaluate(() => document.activeElement.id) === "again", "the page offers another game");
    await page.close();
}

// An example round, chosen by the address: its own photograph under its first cover, not the
// built-in one, and its own first question, whose answer uncovers the next cover and scores 5.
async function playRound(browser, origin, decoder) {
    const page = await watchedPage(browser, origin);
    await page.goto(origin + "/?round=ribar");
    await until("the round's first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
    const box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
    const form1 = { x: box.x, y: box.y, width: 521, height: 525 };
    const shot = async () => (await drawnShot(page, decoder, { clip: form1 })).image;
    const picture4 = await decode(decoder, fs.readFileSync(path.join(args.images, "picture4.jpg")), "image/jpeg");
    const first = await shot();
    let difference = largestDifference(first, picture4);
    check(difference > 64, `?round=ribar does not show the built-in picture (largest difference ${difference})`);

    const prompt = await answer(page, box, question1, "pecaljku");
    check(prompt.question === "Šta ribar drži u rukama?",
        `the round asks its own first question (${JSON.stringify(prompt)})`);
    check(await scoreOn(page) === "5", `its answer scores "5" ("${await scoreOn(page)}")`);
    // The first frame against the next: the top cover came off.
    difference = await onceDrawn(async () => {
        const next = await shot();
        let largest = 0;
        for (let i = 0; i < first.data.length; ++i)
            largest = Math.max(largest, Math.abs(first.data[i] - next.data[i]));
        return largest;
    }, (largest) => largest > 64);
    check(difference > 64, `its answer uncovers the next cover (largest difference ${difference})`);
    await page.close();
}

// An empty ?round= is no round: the built-in one plays. The page tells the player that the
// program is starting once it has arrived, before its first frame.
async function emptyRound(browser, origin, decoder) {
    const page = await watchedPage(browser, origin);
    await page.evaluateOnNewDocument(() => {
        window.tavirnaLoadingTexts = [];
        document.addEventListener("DOMContentLoaded", () => {
            const text = document.getElementById("loading-text");
            new MutationObserver(() => window.tavirnaLoadingTexts.push(text.textContent))
                .observe(text, { childList: true, characterData: true, subtree: true });
        });
    });
    await page.goto(origin + "/?round=");
    await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
    const texts = await page.evaluate(() => window.tavirnaLoadingTexts);
    check(texts[texts.length - 1] === "Pokretanje igre…" && texts.includes("Učitavanje igre… 100 %"),
        `the page says that the game starts once it has arrived (${JSON.stringify(texts.slice(-2))})`);
    const box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
    const { image: shot } = await drawnShot(page, decoder, { clip: { x: box.x, y: box.y, width: 521, height: 525 } });
    const picture4 = await decode(decoder, fs.readFileSync(path.join(args.images, "picture4.jpg")), "image/jpeg");
    const difference = largestDifference(shot, picture4);
    check(difference <= jpegTolerance, `an empty ?round= plays the built-in round (largest difference ${difference})`);
    await page.close();
}

// A whole game with the keyboard alone, as on the desktop: the guess button has the focus at the
// start, Space opens its prompt and Escape closes it; after every prompt and message the keyboard
// is back in the game, and Tab runs through Form1 in the desktop's order.
async function keyboardAlone(browser, origin) {
    const page = await watchedPage(browser, origin);
    await page.goto(origin + "/");
    await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
    const form1 = async () => (await shownOn(page)).find((w) => w.className === "board::Form1");
    const focusIn = async (name) => until(`the focus in ${name}`, async () => {
        const window = await form1();
        return window.active && window.focus === name;
    }, 5000).then(() => true, () => false);
    const tabTo = async (name) => {
        for (let i = 0; i < 10; ++i) {
            const window = await form1();
            if (window.active && window.focus === name)
                return true;
            await page.keyboard.press("Tab");
            await settle(page);
        }
        return false;
    };
    check(await focusIn("Command1"), "the guess button has the focus at the start");

    await page.keyboard.press("Space");
    await until("the guess prompt", () => promptOn(page));
    await page.keyboard.press("Escape");
    await until("the prompt to close", () => promptClosed(page));
    check(await focusIn("Command1"), "Escape gives the focus back to the guess button");

    const order = [];
    for (let i = 0; i < 8; ++i) {
        await page.keyboard.press("Tab");
        await settle(page);
        order.push((await form1()).focus);
    }
    const desktop = ["Command2", "Command3", "Command4", "Picture1", "Picture2", "Picture3", "Picture4", "Command1"];
    check(JSON.stringify(order) === JSON.stringify(desktop), `Tab runs in the desktop's order (${order.join(", ")})`);

    check(await tabTo("Command4"), "Tab reaches the first question");
    await page.keyboard.press("Space");
    await until("the first question", () => promptOn(page));
    await page.keyboard.type("Bresan Valmirec");
    await page.keyboard.press("Enter");
    await until("the prompt to close", () => promptClosed(page));
    await settle(page);
    check(await scoreOn(page) === "5", `the answer typed scores 5 ("${await scoreOn(page)}")`);

    check(await tabTo("Command1"), "after the answer, Tab reaches the guess button");
    await page.keyboard.press("Space");
    await until("the guess prompt", () => promptOn(page));
    await page.keyboard.type("Drela Tomsetova");
    await page.keyboard.press("Enter");
    await until("the message", () => rightGuessIn(() => dialogOn(page)));
    await page.keyboard.press("Enter");
    await until("the end of the game", () => page.evaluate(() => window.tavirnaGameOver));
    check(true, "a whole game is played with the keyboard alone");
    await page.close();
}

// On a phone, upright and on its side, and on the smallest phone there is: Form1 whole on the
// screen, scaled down as far as the screen needs and no further, and drawn at the screen's pixel
// ratio; a tap on a button acts as a click.
async function phones(browser, origin) {
    for (const [width, height] of [[390, 844], [844, 390], [320, 568]]) {
        const page = await watchedPage(browser, origin);
        await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
        await page.goto(origin + "/");
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        await settle(page);
        const shown = await page.$eval("#screen", (c) => ({ box: c.getBoundingClientRect().toJSON(),
            pixels: [c.width, c.height], viewport: [innerWidth, innerHeight] }));
        const { box } = shown;
        const scale = box.width / 521;
        check(box.left >= 0 && box.top >= 0 && box.right <= width + 0.5 && box.bottom <= height + 0.5
            && Math.abs(box.height - 525 * scale) <= 1
            && Math.abs(scale - Math.min(width / 521, height / 525)) <= 0.005,
            `at ${width} x ${height} Form1 is whole on the screen (${JSON.stringify(shown)})`);
        check(Math.abs(shown.pixels[0] - box.width * 3) <= 3 && Math.abs(shown.pixels[1] - box.height * 3) <= 3,
            `at ${width} x ${height} it is drawn at the screen's pixel ratio (${shown.pixels})`);
        await page.touchscreen.tap(box.x + (guessButton.x + guessButton.width / 2) * scale,
            box.y + (guessButton.y + guessButton.height / 2) * scale);
        const prompt = await until("the guess prompt", () => promptOn(page), 5000).catch(() => null);
        check(prompt && prompt.question === "Na slici je?",
            `at ${width} x ${height} a tap on the guess button opens its prompt`);
        await page.close();
    }
}

// The page scaled after its first frame, as a phone turned on its side, a desktop browser's window
// made smaller than the game (from a window that scales it up) and a projector's full screen (the
// browser's bars gone) scale it: Form1 at the size and drawn as a page opened at that size draws
// it, in the same device pixels, and a click or a tap on the guess button opens its prompt. Full
// screen is compared with a page whose layout gives the game the whole height from the start.
async function scaledLater(browser, origin, decoder) {
    const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const desktop = { deviceScaleFactor: 1 };
    const cases = [
        { name: "a phone turned on its side", shot: "turned", first: { width: 390, height: 844, ...phone },
          then: { width: 844, height: 390, ...phone } },
        { name: "a desktop browser's window made smaller than the game", shot: "smaller", first: { width: 800, height: 700, ...desktop },
          then: { width: 400, height: 400, ...desktop } },
        { name: "full screen on a projector", shot: "full-screen", first: { width: 1920, height: 960, ...desktop },
          then: { width: 1920, height: 1080, ...desktop }, fullScreen: true, wholeHeight: "#game { width: calc(100vh * 521 / 525) !important; }" },
    ];
    // Form1 as the page shows it once the program has drawn it at the canvas's size.
    const form1Shot = async (page) => {
        await until("the program scaled to the canvas", () => page.$eval("#screen", (c) =>
            Math.abs(c.width - Math.floor(c.getBoundingClientRect().width * devicePixelRatio)) <= 1));
        await settle(page);
        const box = await page.$eval("#screen", (c) => c.getBoundingClientRect().toJSON());
        return { box, image: (await drawnShot(page, decoder, { clip: box })).image };
    };
    // Which share of Form1's pixels differ from EXPECTED's, where both are of one size.
    const differing = (image, expected) => {
        if (Math.abs(image.width - expected.width) > 1 || Math.abs(image.height - expected.height) > 1)
            return 1;
        const width = Math.min(image.width, expected.width), height = Math.min(image.height, expected.height);
        let count = 0;
        for (let y = 0; y < height; ++y) {
            for (let x = 0; x < width; ++x) {
                const a = (y * image.width + x) * 4, b = (y * expected.width + x) * 4;
                if ([0, 1, 2].some((c) => Math.abs(image.data[a + c] - expected.data[b + c]) > 64))
                    ++count;
            }
        }
        return count / (width * height);
    };
    for (const { name, shot, first, then, fullScreen, wholeHeight } of cases) {
        // The page opened at that size comes first, and is closed: another tab in front would end
        // full screen.
        const fresh = await watchedPage(browser, origin);
        await fresh.setViewport(then || first);
        if (wholeHeight) {
            await fresh.evaluateOnNewDocument((css) => document.addEventListener("DOMContentLoaded", () =>
                document.head.appendChild(document.createElement("style")).textContent = css), wholeHeight);
        }
        await fresh.goto(origin + "/");
        await until("the first frame", () => fresh.evaluate(() => window.tavirnaFirstFrame));
        const { box: expectedBox, image: expected } = await form1Shot(fresh);
        await fresh.close();

        const page = await watchedPage(browser, origin);
        await page.setViewport(first);
        await page.goto(origin + "/");
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        await settle(page);
        if (fullScreen) {
            await page.click("#fullscreen");
            await until("full screen", () => page.evaluate(() => document.fullscreenElement !== null));
        }
        await page.setViewport(then);
        const { box, image } = await form1Shot(page);
        const scale = box.height / 525;
        const expectedScale = fullScreen ? then.height / 525 : expectedBox.height / 525;
        check(Math.abs(scale - expectedScale) <= 0.005, `${name}: Form1 is scaled by ${expectedScale.toFixed(3)} (${scale.toFixed(3)})`);
        // A window drawn cut off, blown up or from old pixels differs in a large part of it; old
        // pixels left where nothing paints (a band inside the picture's frame) in 0.4 % of it.
        const share = await onceDrawn(async (look) => differing(look ? (await form1Shot(page)).image : image, expected),
            (share) => share < 0.001);
        check(share < 0.001, `${name}: Form1 is drawn as a page opened so draws it (${image.width} x ${image.height} and `
            + `${expected.width} x ${expected.height}, ${(share * 100).toFixed(2)} % of pixels differ)`);

        fs.writeFileSync(path.join(args.shots, `web-scaled-${shot}.png`),
            (await drawnShot(page, decoder)).png);
        const x = box.x + (guessButton.x + guessButton.width / 2) * scale;
        const y = box.y + (guessButton.y + guessButton.height / 2) * scale;
        await ((then || first).hasTouch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
        const prompt = await until("the guess prompt", () => promptOn(page), 5000).catch(() => null);
        check(prompt && prompt.question === "Na slici je?", `${name}: a ${(then || first).hasTouch ? "tap" : "click"} on the guess button opens its prompt`);
        await page.close();
    }
}

// The boxes of the page's elements named by SELECTORS, in CSS pixels, by selector.
const boxesOn = (page, selectors) => page.evaluate((selectors) => Object.fromEntries(selectors.map((selector) =>
    [selector, document.querySelector(selector).getBoundingClientRect().toJSON()])), selectors);
// A control of Form1 (in its own logical pixels) where the page shows it, in BOARD's CSS pixels.
const onBoard = (board, control) => {
    const scale = board.width / 521;
    return { x: board.x + control.x * scale, y: board.y + control.y * scale,
        width: control.width * scale, height: control.height * scale };
};
const middleOf = (box) => [box.x + box.width / 2, box.y + box.height / 2];
// Whether two boxes share more than a hair of their area.
const overlap = (a, b) => Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x) > 0.5
    && Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y) > 0.5;
const shortly = (box) => `${box.width.toFixed(1)} x ${box.height.toFixed(1)} at ${box.x.toFixed(1)}, ${box.y.toFixed(1)}`;
const inside = (box, { width, height }) => box.x >= -0.5 && box.y >= -0.5
    && box.x + box.width <= width + 0.5 && box.y + box.height <= height + 0.5;
// The page's own controls in the corners around the game.
const cornerControls = { "Otvori rundu": "#open-round", "Ceo ekran": "#fullscreen", "Licence": "#licences" };

// On touch, every target of the page's own is one that a finger can hit, at least 44 x 44 CSS
// pixels, on the smallest phone, a common one upright and on its side, a tablet and a touch
// Chromebook: "Otvori rundu", "Ceo ekran" and "Licence", the prompt's field and buttons, the
// message's "U redu", and "Igraj ponovo"; each whole on the screen, the corners' none over the
// game, and the prompt's "Otkazi" and the message's "U redu" acting on a tap. The game's own buttons are as large as the board's scale makes them,
// and the board is as wide or as tall as the screen: on a phone the question button stays smaller
// (Form1's layout), where the board is scaled up it is a target too. Prints a table of
// viewports by targets.
async function targets(browser, origin) {
    const phone = { isMobile: true, hasTouch: true };
    const viewports = [{ width: 320, height: 568, deviceScaleFactor: 2, ...phone }, { width: 390, height: 844, deviceScaleFactor: 3, ...phone },
        { width: 844, height: 390, deviceScaleFactor: 3, ...phone }, { width: 820, height: 1180, deviceScaleFactor: 2, ...phone },
        { width: 1366, height: 768, deviceScaleFactor: 1, isMobile: false, hasTouch: true }];
    const rows = new Map();
    for (const viewport of viewports) {
        const size = `${viewport.width} x ${viewport.height}`;
        const page = await watchedPage(browser, origin);
        await page.setViewport(viewport);
        await page.goto(origin + "/");
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        await settle(page);
        const board = (await boxesOn(page, ["#screen"]))["#screen"];
        const corners = await boxesOn(page, Object.values(cornerControls));
        const found = Object.fromEntries(Object.entries(cornerControls).map(([name, selector]) => [name, corners[selector]]));
        const question = onBoard(board, question1), guess = onBoard(board, guessButton);
        found.Pitanje1 = question;
        found["Tavirna melskost"] = guess;
        await page.touchscreen.tap(...middleOf(guess));
        const prompt = await until("the guess prompt", () => promptOn(page), 5000).catch(() => null);
        if (prompt) {
            const parts = await boxesOn(page, ["#prompt-field", "#prompt-ok", "#prompt-cancel"]);
            Object.assign(found, { "the prompt's field": parts["#prompt-field"], "U redu": parts["#prompt-ok"],
                "Otkazi": parts["#prompt-cancel"] });
            await page.touchscreen.tap(...middleOf(parts["#prompt-cancel"]));
            const closed = await until("the prompt to close", () => promptClosed(page), 5000).catch(() => false);
            check(closed, `at ${size} a tap on the prompt's "Otkazi" closes it`);
        }
        check(prompt, `at ${size} a tap on the guess button opens its prompt`);
        // The page's message, as the program shows its result, closed by a tap on its "U redu".
        await page.evaluate(() => { window.tavirnaMessage("Tavirna melskost", "BRAVO! POGODAK! Osvojeno 85 poena", ["U redu"], 0); });
        found["the message's U redu"] = (await boxesOn(page, ["#message-buttons button"]))["#message-buttons button"];
        await page.touchscreen.tap(...middleOf(found["the message's U redu"]));
        check(await until("the message to close", async () => !(await messageOn(page)), 5000).catch(() => false),
            `at ${size} a tap on the message's "U redu" closes it`);
        // The end of the game as the program tells it, for the page's "Igraj ponovo".
        await page.evaluate(() => window.dispatchEvent(new Event("tavirna-game-over")));
        found["Igraj ponovo"] = (await boxesOn(page, ["#again"]))["#again"];

        const game = ["Pitanje1", "Tavirna melskost"];
        for (const [name, box] of Object.entries(found)) {
            if (!rows.has(name))
                rows.set(name, new Map());
            rows.get(name).set(size, box);
            const large = box.width >= 44 - 0.01 && box.height >= 44 - 0.01;
            if (!game.includes(name) || board.width > 521)
                check(large && inside(box, viewport), `at ${size} "${name}" is a target of 44 x 44 or more, whole on the screen (${shortly(box)})`);
        }
        for (const name of Object.keys(cornerControls))
            check(!overlap(found[name], board), `at ${size} "${name}" is not over the game (${shortly(found[name])}, the game ${shortly(board)})`);
        const fills = Math.abs(board.width - viewport.width) <= 0.5 || Math.abs(board.height - viewport.height) <= 0.5;
        check(fills && inside(board, viewport), `at ${size} the game is as wide or as tall as the screen, and whole (${shortly(board)})`);
        await page.close();
    }
    // The table of CSS sizes, as the page lays them out.
    const columns = viewports.map((v) => `${v.width} x ${v.height}`);
    console.log(["target".padEnd(20), ...columns.map((c) => c.padStart(16))].join(""));
    for (const [name, sizes] of rows) {
        console.log([name.padEnd(20), ...columns.map((c) => (sizes.has(c)
            ? `${sizes.get(c).width.toFixed(1)} x ${sizes.get(c).height.toFixed(1)}` : "-").padStart(16))].join(""));
    }
}

// IMAGE (from decode()) drawn at WIDTH x HEIGHT by the browser, smoothly, as a browser stretches a
// canvas whose backing store is smaller than its CSS size.
async function stretched(decoder, image, width, height) {
    const base64 = await decoder.evaluate(async (base64, from, width, height) => {
        const data = Uint8ClampedArray.from(atob(base64), (c) => c.charCodeAt(0));
        const source = new OffscreenCanvas(from.width, from.height);
        source.getContext("2d").putImageData(new ImageData(data, from.width, from.height), 0, 0);
        const canvas = new OffscreenCanvas(width, height);
        const context = canvas.getContext("2d");
        context.imageSmoothingEnabled = true;
        context.drawImage(source, 0, 0, width, height);
        const pixels = context.getImageData(0, 0, width, height).data;
        let text = "";
        for (let i = 0; i < pixels.length; i += 0x8000)
            text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
        return btoa(text);
    }, image.data.toString("base64"), { width: image.width, height: image.height }, width, height);
    return { width, height, data: Buffer.from(base64, "base64") };
}

// How sharp IMAGE is in the part of Form1 that RECT gives (in its logical pixels; the image is
// of all of Form1): the mean square of the steps between neighbouring pixels' brightness. An edge
// drawn at the screen's pixels is one step; the same edge stretched from fewer pixels is several
// smaller steps, whose squares add up to less.
function sharpness(image, rect) {
    const scale = image.width / 521;
    const left = Math.round(rect.x * scale), top = Math.round(rect.y * scale);
    const right = Math.round((rect.x + rect.width) * scale), bottom = Math.round((rect.y + rect.height) * scale);
    const light = (x, y) => {
        const i = (y * image.width + x) * 4;
        return 0.299 * image.data[i] + 0.587 * image.data[i + 1] + 0.114 * image.data[i + 2];
    };
    let sum = 0, count = 0;
    for (let y = top; y < bottom - 1; ++y) {
        for (let x = left; x < right - 1; ++x) {
            const here = light(x, y);
            sum += (light(x + 1, y) - here) ** 2 + (light(x, y + 1) - here) ** 2;
            ++count;
        }
    }
    return sum / count;
}

// The board scaled up to fill a tablet, a Chromebook and a projector's window (not full screen):
// whole on the screen, as wide or as tall as it, none of the page's controls over it; drawn at the
// screen's pixels, its canvas's backing store its CSS size times the pixel ratio and its buttons
// and texts sharper than Form1 at its own size stretched to that size; and a tap or a click on
// the question button and on the guess button (which lies beyond the window's unscaled size in
// the canvas) opening its prompt.
async function scaledUp(browser, origin, decoder) {
    // Form1 at its own size, a CSS pixel to each of its pixels.
    const own = await (async () => {
        const page = await watchedPage(browser, origin);
        await page.goto(origin + "/");
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        await settle(page);
        const board = (await boxesOn(page, ["#screen"]))["#screen"];
        const { image } = await drawnShot(page, decoder, { clip: board });
        await page.close();
        return image;
    })();
    // Form1's buttons and score, below its picture (which is a photograph scaled smoothly either way).
    const controls = { x: 10, y: 360, width: 500, height: 65 };
    const cases = [
        { name: "an iPad", viewport: { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
        { name: "a Chromebook", viewport: { width: 1366, height: 768, deviceScaleFactor: 1 } },
        { name: "a projector's window", viewport: { width: 1920, height: 1080, deviceScaleFactor: 1 } },
    ];
    for (const { name, viewport } of cases) {
        const at = `${name} (${viewport.width} x ${viewport.height})`;
        const page = await watchedPage(browser, origin);
        await page.setViewport(viewport);
        await page.goto(origin + "/");
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        await until("the program scaled to the canvas", () => page.$eval("#screen", (c) =>
            Math.abs(c.width - Math.floor(c.getBoundingClientRect().width * devicePixelRatio)) <= 1));
        await settle(page);
        const board = (await boxesOn(page, ["#screen"]))["#screen"];
        const corners = await boxesOn(page, Object.values(cornerControls));
        const fills = Math.abs(board.width - viewport.width) <= 0.5 || Math.abs(board.height - viewport.height) <= 0.5;
        check(fills && inside(board, viewport) && board.width > 521 * 1.4,
            `on ${at} the game fills the screen's width or height, whole (${board.width.toFixed(1)} x ${board.height.toFixed(1)}, `
            + `scaled by ${(board.width / 521).toFixed(3)})`);
        const covering = Object.entries(cornerControls).filter(([, selector]) => overlap(corners[selector], board));
        check(covering.length === 0, `on ${at} none of the page's controls is over the game (${covering.map(([n]) => n).join(", ")})`);
        const backing = await page.$eval("#screen", (c) => [c.width, c.height]);
        const ratio = viewport.deviceScaleFactor;
        check(Math.abs(backing[0] - board.width * ratio) <= ratio && Math.abs(backing[1] - board.height * ratio) <= ratio,
            `on ${at} the canvas is drawn at the screen's pixels (${backing.join(" x ")} for ${board.width.toFixed(1)} x `
            + `${board.height.toFixed(1)} at ratio ${ratio})`);

        const shot = (await drawnShot(page, decoder, { clip: board })).image;
        const drawn = sharpness(shot, controls);
        const blurred = sharpness(await stretched(decoder, own, shot.width, shot.height), controls);
        check(drawn > 1.3 * blurred, `on ${at} the game is drawn sharp at its scale (sharpness ${drawn.toFixed(0)}, `
            + `Form1 at its own size stretched ${blurred.toFixed(0)})`);
        fs.writeFileSync(path.join(args.shots, `web-scaled-up-${viewport.width}x${viewport.height}.png`),
            (await drawnShot(page, decoder)).png);

        const press = (box) => viewport.hasTouch ? page.touchscreen.tap(...middleOf(box)) : page.mouse.click(...middleOf(box));
        for (const [button, question] of [[question1, "Ko je najbolji Srpski teniser?"], [guessButton, "Na slici je?"]]) {
            await press(onBoard(board, button));
            const prompt = await until("the prompt", () => promptOn(page), 5000).catch(() => null);
            check(prompt && prompt.question === question,
                `on ${at} a ${viewport.hasTouch ? "tap" : "click"} on the button of "${question}" opens its prompt (${JSON.stringify(prompt)})`);
            await page.keyboard.press("Escape");
            await until("the prompt to close", () => promptClosed(page));
            await settle(page);
        }
        await page.close();
    }
}

// Text committed as whole words, as on-screen keyboards, autocorrect, swipe typing and input
// methods send it (DevTools' Input.insertText), on the desktop and on an emulated Android phone,
// iPhone and touch Chromebook, with touch there: an example round played to its end with its own letters, and
// the Cyrillic round's first answer.
async function wholeWords(browser, origin) {
    // A school's touch Chromebook: a laptop's screen and browser, with touch and an on-screen keyboard.
    const chromebook = { userAgent: "Mozilla/5.0 (X11; CrOS x86_64 15359.58.0) AppleWebKit/537.36 "
        + "(KHTML, like Gecko) Chrome/114.0.5735.201 Safari/537.36",
        viewport: { width: 1366, height: 768, deviceScaleFactor: 1, isMobile: false, hasTouch: true } };
    const devices = [["the desktop", null], ["Android", KnownDevices["Pixel 5"]], ["an iPhone", KnownDevices["iPhone 13"]],
        ["a touch Chromebook", chromebook]];
    const commit = async (page, text) => {
        const client = await page.target().createCDPSession();
        await client.send("Input.insertText", { text });
        await client.detach();
    };
    const play = async (page, device, round, answers) => {
        await page.goto(`${origin}/?round=${round}`);
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        await settle(page);
        const box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
        const scale = box.width / 521;
        const press = (control) => {
            const x = box.x + (control.x + control.width / 2) * scale;
            const y = box.y + (control.y + control.height / 2) * scale;
            return device ? page.touchscreen.tap(x, y) : page.mouse.click(x, y);
        };
        for (const [control, text] of answers) {
            await press(control);
            const shown = await until("the prompt", () => promptOn(page), 5000).catch(() => null);
            if (!shown)
                return `no prompt for ${text}`;
            await commit(page, text);
            const typed = await page.$eval("#prompt-field", (e) => e.value);
            if (typed !== text)
                return `"${text}" arrived as "${typed}"`;
            await page.keyboard.press("Enter");
            await until("the prompt to close", () => promptClosed(page));
            await settle(page);
        }
        return null;
    };
    for (const [name, device] of devices) {
        const page = await watchedPage(browser, origin);
        if (device)
            await page.emulate(device);
        let fault = await play(page, device, "ribar", [[question1, "štap"]]);
        check(!fault && await scoreOn(page) === "5", `on ${name}, "štap" committed whole scores 5 (${fault || await scoreOn(page)})`);
        fault = fault || await play(page, device, "ribar", [[guessButton, "Čika Đura"]]);
        const message = fault ? null
            : await until("the message", () => rightGuessIn(() => dialogOn(page)), 5000).catch(() => null);
        check(message, `on ${name}, the guess "Čika Đura" committed whole is right${fault ? ` (${fault})` : ""}`);
        fault = await play(page, device, "baka", [[question1, "сунцокрет"]]);
        check(!fault && await scoreOn(page) === "5", `on ${name}, the Cyrillic "сунцокрет" committed whole scores 5 (${fault || await scoreOn(page)})`);
        await page.close();
    }
}

// A round that the page does not know: a clear message, and no program downloaded.
async function unknownRound(browser, origin) {
    const page = await watchedPage(browser, origin);
    const wasm = [];
    page.on("request", (request) => { if (request.url().endsWith(".wasm")) wasm.push(request.url()); });
    await page.goto(origin + "/?round=nema");
    const problem = await page.$eval("#problem", (e) => getComputedStyle(e).display !== "none" && e.innerText);
    check(problem && problem.includes("Nema runde „nema“") && problem.includes("ribar, baka"),
        `an unknown round is refused by name ("${problem}")`);
    check(wasm.length === 0, `nothing is downloaded for it (${wasm.join(", ")})`);
    await page.close();
}

// The licences, reached from the page by a visible link and read from the site itself: the game's,
// the page's as distributed (the GPL, with its source here and Qt's named), and every part's.
async function licences(browser, origin) {
    const page = await watchedPage(browser, origin);
    await page.goto(origin + "/");
    const link = await page.$eval("#licences", (e) => {
        const box = e.getBoundingClientRect();
        return { href: e.href, visible: box.width > 0 && box.top >= 0 && box.bottom <= innerHeight
            && box.left >= 0 && box.right <= innerWidth && getComputedStyle(e).visibility === "visible" };
    });
    check(link.visible && link.href === origin + "/licence.html", `the page links its licences visibly (${JSON.stringify(link)})`);
    await page.click("#licences");
    await page.waitForSelector("#gpl");
    const text = await page.evaluate(() => document.body.innerText);
    for (const part of ["MIT License", "GNU GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007",
        "GNU LESSER GENERAL PUBLIC LICENSE", "Freetype 2", "The FreeType Project LICENSE",
        "HarfBuzz-NG", "LibJPEG-turbo", "Independent JPEG Group", "LibPNG", "PCRE2",
        "Data Compression Library (zlib)", "Efficient Binary-Decimal", "Robert Penner",
        "DejaVu Fonts", "Bitstream Vera Font", "Emscripten", "musl", "toml++", "Mark Gillard",
        "libzip", "Dieter Baron", "libxlsxwriter", "John McNamara", "Mozilla Public License Version 2.0",
        "qt6-base 6.4.2"])
        check(text.includes(part), `the licences' page has "${part}"`);
    const source = await page.evaluate(async () => {
        const response = await fetch("izvorni-kod.tar.gz");
        return { ok: response.ok, bytes: Array.from(new Uint8Array(await response.arrayBuffer())) };
    });
    const tar = source.ok ? require("zlib").gunzipSync(Buffer.from(source.bytes)).toString("latin1") : "";
    check(tar.includes("tavirna-melskost/web/make_site.py") && tar.includes("tavirna-melskost/scripts/qt-from-source.sh"),
        "the source that the GPL asks for is on the site, with the scripts that build the page");
    await page.close();
}

// Plays on a copy of the site of the test's own, to which prepare(site) adds its files, served
// on a loopback port of its own in a new browser context: play(page, origin, requested), the
// last the paths that the server's log names, as they come.
async function onSiteCopy(browser, prepare, play) {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), "tavirna-site-"));
    fs.cpSync(args.site, site, { recursive: true });
    prepare(site);
    const requested = [];
    const { server, origin } = await serve(site, { quiet: true, requested });
    const context = await browser.createBrowserContext();
    try {
        const page = await watchedPage(context, origin);
        await play(page, origin, requested);
        await page.close();
    } finally {
        server.kill();
        await context.close();
        fs.rmSync(site, { recursive: true, force: true });
    }
}

// The page asked by ?PARAMETER= for a file of the same path on another site (localhost for
// 127.0.0.1): the problem it shows, and whether the program was requested at all.
async function refusedFromElsewhere(page, origin, parameter, file) {
    const elsewhere = origin.replace("127.0.0.1", "localhost");
    const wasm = [];
    const counted = (request) => { if (request.url().endsWith(".wasm")) wasm.push(request.url()); };
    page.on("request", counted);
    await page.goto(`${origin}/?${parameter}=${encodeURIComponent(`${elsewhere}/${file}`)}`);
    const problem = await page.$eval("#problem", (e) => getComputedStyle(e).display !== "none" && e.innerText);
    page.off("request", counted);
    return { problem, requested: wasm.length > 0 };
}

// Chooses the files with "Otvori rundu" on the page's start, and waits for the page to start again
// with them.
async function chooseFiles(page, origin, files) {
    await page.goto(origin + "/");
    await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
    const chooser = await page.$("#open-round-file");
    await Promise.all([page.waitForNavigation(), chooser.uploadFile(...files)]);
}

// Rounds in one file, read in the browser only: one on the page's own site by ?round=PATH, one
// chosen with "Otvori rundu" and one dropped on the page, each played; a bad one refused with the
// desktop's line; one on another site refused before any request. Served from a copy of the site
// with the bundles added.
async function bundles(browser) {
    const good = path.join(args.bundles, "jpeg.tavirna-paket");
    await onSiteCopy(browser, (site) => {
        fs.mkdirSync(path.join(site, "runde"));
        fs.copyFileSync(good, path.join(site, "runde", "proba.tavirna-paket"));
        fs.writeFileSync(path.join(site, "runde", "los.tavirna-paket"), "PK\x03\x04 and no zip");
    }, async (page, origin) => {
        const plays = async (how) => {
            await until(`the first frame of a round ${how}`, () => page.evaluate(() => window.tavirnaFirstFrame));
            await settle(page);
            const box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
            const prompt = await answer(page, box, question1, "JEDAN ");
            check(prompt.question === "Prvo?" && await scoreOn(page) === "5",
                `a round in one file ${how} plays its own question, its answer counted as a reader would (${JSON.stringify(prompt)}, score ${await scoreOn(page)})`);
        };

        await page.goto(origin + "/?round=runde/proba.tavirna-paket");
        await plays("on the site");

        await page.goto(origin + "/?round=runde/los.tavirna-paket");
        const refused = await until("the refusal", async () => {
            const open = await dialogOn(page);
            return open && open.texts.find((t) => t.text.includes("los.tavirna-paket"));
        });
        check(refused.text.endsWith("los.tavirna-paket: to nije paket runde: datoteka nije zip ili je ostecena"),
            `a bad one is refused with the desktop's line ("${refused.text}")`);

        const { problem, requested } = await refusedFromElsewhere(page, origin, "round", "runde/proba.tavirna-paket");
        check(problem && problem.includes("sa drugog sajta") && !requested,
            `one on another site is refused before any request ("${problem}")`);

        await chooseFiles(page, origin, [good]);
        await plays("chosen with \"Otvori rundu\"");

        await page.goto(origin + "/");
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        await Promise.all([page.waitForNavigation(), page.evaluate((base64) => {
            const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
            const data = new DataTransfer();
            data.items.add(new File([bytes], "ispustena.tavirna-paket"));
            document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
        }, fs.readFileSync(good).toString("base64"))]);
        await plays("dropped on the page");
    });
}

// A round or night refused by the program: a bad round in one file by ?round=, nights at fault
// in their keys and in their TOML by ?night= (each a fault that the page once ended on) and a
// photo chosen with "Otvori rundu", each told in one line in the page's message,
// heard as an alert, closed by its button, by Return and by Escape (on a phone, its button a
// finger's size), and then offering the built-in round, played to its end from there. The photo
// chosen is forgotten: its address and its copy in the browser gone, a reload plays the built-in
// round.
async function refused(browser) {
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    await onSiteCopy(browser, (site) => {
        fs.mkdirSync(path.join(site, "runde"));
        fs.writeFileSync(path.join(site, "runde", "los.tavirna-paket"), "PK\x03\x04 and no zip");
        // Faults that the night's reading throws and catches: of its keys, and of its TOML.
        fs.writeFileSync(path.join(site, "runde", "los.tavirna-kviz"), "rounds = 7\n");
        fs.writeFileSync(path.join(site, "runde", "prekinut.tavirna-kviz"), "rounds = [\n");
    }, async (page, origin) => {
        const cases = [
            { how: "its button", close: (box) => page.mouse.click(box.x + box.width / 2, box.y + box.height / 2),
              address: "?round=runde/los.tavirna-paket", line: "Ova runda ne moze da se igra. los.tavirna-paket: to nije paket runde" },
            { how: "Escape", close: () => page.keyboard.press("Escape"), viewport: phone,
              address: "?night=runde/prekinut.tavirna-kviz", line: "Ovaj kviz ne moze da se igra. prekinut.tavirna-kviz:1:12: datoteka se zavrsava usred vrednosti" },
            { how: "Return", close: () => page.keyboard.press("Enter"),
              address: "?night=runde/los.tavirna-kviz", line: "Ovaj kviz ne moze da se igra. los.tavirna-kviz:" },
        ];
        // The refusal told, closed and its offer shown; the offer's button, focused.
        const refusal = async (what, line, close, viewport) => {
            const told = await until(`the refusal of ${what}`, () => messageOn(page));
            const text = told.texts[0].text;
            check(text.startsWith(line) && !text.includes("\n") && JSON.stringify(told.texts.slice(1).map((t) => t.text)) === '["U redu"]'
                && told.focused === 0, `${what} is refused in one line, its "U redu" focused (${JSON.stringify(told)})`);
            if (viewport)
                check(told.sizes.every(([w, h]) => w >= 44 && h >= 44), `on a phone, its button is at least 44 x 44 (${JSON.stringify(told.sizes)})`);
            const nodes = await accessibleNodes(page);
            const alert = nodes.find((n) => n.role === "alertdialog");
            check(alert && alert.name === "Tavirna melskost" && alert.description === text && alert.modal,
                `${what}'s refusal is heard as a modal alert (${JSON.stringify(alert)})`);
            const button = await page.$eval("#message-buttons button", (b) => b.getBoundingClientRect().toJSON());
            await close.close(button);
            const offer = await until(`the built-in round offered after ${what}`, () => page.evaluate(() => {
                const problem = document.getElementById("problem");
                return !document.getElementById("message").open && getComputedStyle(problem).display !== "none"
                    && document.activeElement.id === "built-in" ? problem.innerText : null;
            }), 5000).catch(() => null);
            check(offer && offer.includes(text) && offer.includes("Igraj ugrađenu rundu"),
                `${what}'s refusal closed by ${close.how} offers the built-in round, focused ("${offer}")`);
            return offer;
        };
        for (const test of cases) {
            await page.setViewport(test.viewport || { width: 521, height: 700 });
            await page.goto(origin + "/" + test.address);
            await refusal(test.address, test.line, test, test.viewport);
        }

        // From the offer, the built-in round, played to its end.
        // (The last case is at the page's own size, a CSS pixel to each of Form1's: a viewport
        // changed from a phone's reloads the page.)
        await Promise.all([page.waitForNavigation(), page.click("#built-in")]);
        await until("the built-in round's first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        await settle(page);
        check(await page.evaluate(() => location.search) === "", "the offer plays the page without the round");
        let box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
        let prompt = await answer(page, box, question1, "Bresan Valmirec");
        check(prompt.question === "Ko je najbolji Srpski teniser?" && await scoreOn(page) === "5",
            `the built-in round plays (${JSON.stringify(prompt)}, score ${await scoreOn(page)})`);
        await page.mouse.click(box.x + guessButton.x + guessButton.width / 2, box.y + guessButton.y + guessButton.height / 2);
        await until("the guess prompt", () => promptOn(page));
        await page.keyboard.type("Drela Tomsetova");
        await page.keyboard.press("Enter");
        const result = await until("the result", () => messageOn(page));
        check(result.texts[0].text === "BRAVO! POGODAK! Osvojeno 85 poena", `the built-in round ends in its result (${JSON.stringify(result)})`);
        await page.keyboard.press("Enter");
        await until("the end of the game", () => page.evaluate(() => window.tavirnaGameOver));
        check(true, "the built-in round is played to its end after a refusal");

        // A photo chosen as a round: refused, forgotten, and a reload plays the built-in round.
        await chooseFiles(page, origin, [path.join(args.images, "picture4.jpg")]);
        await refusal("a photo chosen", "Ova runda ne moze da se igra. picture4.jpg:", { how: "Return", close: () => page.keyboard.press("Enter") });
        await page.evaluate(() => window.tavirnaForgotten);
        const left = await page.evaluate(() => new Promise((resolve) => {
            const open = indexedDB.open("tavirna-melskost", 1);
            open.onsuccess = () => {
                const request = open.result.transaction("izabrana").objectStore("izabrana").get("runda");
                request.onsuccess = () => { open.result.close(); resolve({ search: location.search, kept: request.result !== undefined }); };
            };
        }));
        check(left.search === "" && !left.kept, `the photo chosen is forgotten: the address and the browser's copy (${JSON.stringify(left)})`);
        await page.reload();
        await until("the first frame after the reload", () => page.evaluate(() => window.tavirnaFirstFrame));
        await settle(page);
        box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
        prompt = await answer(page, box, question1, "Bresan Valmirec");
        check(!(await messageOn(page)) && prompt.question === "Ko je najbolji Srpski teniser?",
            `a reload after the photo refused plays the built-in round (${JSON.stringify(prompt)})`);
    });
}

// A quiz night of two rounds in one file and two teams: on the site (?night=), where the first
// team answers and passes, the round's answer is shown until Enter, the page is reloaded and goes
// on, and the second passes, to the results; one on another site refused before any request; one
// chosen with its rounds; and a night in one file, on the site to its results, and chosen.
async function nights(browser) {
    await onSiteWithANight(browser, async (page, origin, files) => {
        // Room for the night's window at its own size, a CSS pixel to each of its pixels.
        await page.setViewport({ width: 1000, height: 700 });
        // Leaving a night under way asks first (web_play_night_reloaded): here the page leaves.
        page.on("dialog", (dialog) => dialog.type() === "beforeunload" && dialog.accept());
        const shownText = async (name) => {
            const shown = (await shownOn(page)).find((w) => w.className === "app::NightWindow");
            const text = shown && shown.texts.find((t) => t.name === name);
            return text ? text.text : null;
        };
        const pass = { x: 533, y: 431, width: 300, height: 50 }; // "Odustajem", above "Vrati potez"
        const starts = async (how) => {
            await until(`the first frame of a night ${how}`, () => page.evaluate(() => window.tavirnaFirstFrame));
            await settle(page);
            check(await shownText("currentTeam") === "Plavi" && await shownText("roundNumber") === "Runda 1 od 2",
                `a night ${how} starts with the first team's first round (${await shownText("currentTeam")}, ${await shownText("roundNumber")})`);
        };

        await page.goto(origin + "/?night=kviz/vece.tavirna-kviz");
        await starts("on the site");
        const box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
        check(Math.round(box.width) === 845 && Math.round(box.height) === 525, `the page gives the night's window its size (${box.width} x ${box.height})`);
        const prompt = await answer(page, box, question1, "JEDAN ");
        check(prompt.question === "Prvo?" && await scoreOn(page) === "5", "the night's board plays its round's question");
        // The room reads it as it reads the totals: 15 points, 20 pixels of the window at its own
        // size, each a CSS pixel.
        check(prompt.sizes.every((size) => Math.abs(size - 20) < 0.01),
            `the night's prompt is as large as its totals (${JSON.stringify(prompt.sizes)})`);
        // A round's end shows the room its answer, until the host goes on.
        const revealed = async (round) => {
            const shown = await until(`the answer of round ${round}`, () => shownText("answer"));
            check(shown === "Drela Tomsetova", `round ${round}'s end shows its answer ("${shown}")`);
            await settle(page);
            await page.keyboard.press("Enter");
        };
        // The page's own full screen ("Ceo ekran"): the night scaled to fill it, its pass where it is
        // drawn; back, the night at its own size again, and "Dalje" clicked where it is then.
        await page.click("#fullscreen");
        await until("full screen", () => page.evaluate(() => document.fullscreenElement !== null));
        const full = await until("the night scaled to the screen", async () => {
            const now = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
            return now.height > 600 ? now : null;
        });
        await settle(page);
        const scale = full.height / 525;
        await page.mouse.click(full.x + (pass.x + pass.width / 2) * scale, full.y + (pass.y + pass.height / 2) * scale);
        const shown = await until("the answer of round 1 in full screen", () => shownText("answer"));
        check(shown === "Drela Tomsetova", `a pass in full screen ends the turn, round 1's answer shown ("${shown}")`);
        await page.evaluate(() => document.exitFullscreen());
        const back = await until("the night at its own size again", async () => {
            const now = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
            return Math.round(now.width) === 845 && Math.round(now.height) === 525 ? now : null;
        });
        await settle(page);
        const further = { x: 0, y: 463, width: 521, height: 50 }; // "Dalje", under the answer
        await page.mouse.click(back.x + further.x + further.width / 2, back.y + further.y + further.height / 2);
        await until("the second team's turn", async () => await shownText("currentTeam") === "Crveni");
        check(await shownText("roundNumber") === "Runda 2 od 2" && await shownText("total1") === "0",
            "a pass scores nothing and the next round follows");
        // Reloaded, as a tab closed by mistake and opened again, the night kept in the browser's
        // IndexedDB asks whether to go on, and Enter goes on where it stopped.
        await page.reload();
        const question = await until("the question whether to go on", async () => {
            const open = await dialogOn(page);
            return open && open.texts.find((t) => t.text.startsWith("Nastaviti kviz od mesta gde je stao?"));
        });
        check(question.text.endsWith("Runda 2 od 2, na potezu: Crveni\nPlavi 0 poena, Crveni 0 poena"),
            `the question tells where the night stopped (${JSON.stringify(question.text)})`);
        await page.keyboard.press("Enter");
        await until("the night gone on with", async () => await shownText("currentTeam") === "Crveni");
        check(await shownText("roundNumber") === "Runda 2 od 2", "the night reloaded goes on at its second round");
        await settle(page);
        await page.mouse.click(box.x + pass.x + pass.width / 2, box.y + pass.y + pass.height / 2);
        await revealed(2);
        const winner = await until("the results", () => shownText("winner"));
        check(winner === "Pobednici: Plavi i Crveni, 0 poena", `the results name the winners ("${winner}")`);
        await resultsDownloaded(page);

        const { problem, requested } = await refusedFromElsewhere(page, origin, "night", "kviz/vece.tavirna-kviz");
        check(problem && problem.includes("sa drugog sajta") && !requested,
            `a night on another site is refused before any request ("${problem}")`);

        await chooseFiles(page, origin, files);
        await starts("chosen with its rounds");

        // A night in one file, which holds its rounds: on the site, played to its results, and chosen.
        await page.goto(origin + "/?night=kviz/jedna.tavirna-kviz-paket");
        await starts("in one file on the site");
        const fetched = [];
        page.on("request", (request) => fetched.push(request.url()));
        await page.mouse.click(box.x + pass.x + pass.width / 2, box.y + pass.y + pass.height / 2);
        await revealed(1);
        await until("the second team's turn in one file", async () => await shownText("currentTeam") === "Crveni");
        await settle(page);
        await page.mouse.click(box.x + pass.x + pass.width / 2, box.y + pass.y + pass.height / 2);
        await revealed(2);
        const packedWinner = await until("the results of the night in one file", () => shownText("winner"));
        check(packedWinner === "Pobednici: Plavi i Crveni, 0 poena", `a night in one file plays to its results ("${packedWinner}")`);
        check(!fetched.some((url) => url.includes(".tavirna-paket")), `a night in one file asks the server for no round (${fetched.join(", ")})`);
        await chooseFiles(page, origin, [path.join(path.dirname(files[0]), "jedna.tavirna-kviz-paket")]);
        await starts("in one file chosen");
        // Sent as a round's link, it is the night it is.
        await page.goto(origin + "/?round=kviz/jedna.tavirna-kviz-paket");
        await starts("in one file sent as ?round=");
    });
}

// A night of two rounds in one file and two teams, Plavi and Crveni, on a copy of the site beside
// its rounds (kviz/vece.tavirna-kviz), and as a night in one file (kviz/jedna.tavirna-kviz-paket):
// PLAY(page, origin, files), FILES the night's files on that site.
async function onSiteWithANight(browser, play) {
    const files = ["vece.tavirna-kviz", "jpeg.tavirna-paket", "png.tavirna-paket"];
    let night;
    await onSiteCopy(browser, (site) => {
        night = path.join(site, "kviz");
        fs.mkdirSync(night);
        for (const bundle of ["jpeg", "png"])
            fs.copyFileSync(path.join(args.bundles, `${bundle}.tavirna-paket`), path.join(night, `${bundle}.tavirna-paket`));
        fs.writeFileSync(path.join(night, "vece.tavirna-kviz"),
            'rounds = ["jpeg.tavirna-paket", "png.tavirna-paket"]\nteams = ["Plavi", "Crveni"]\n');
        fs.copyFileSync(path.join(args.bundles, "vece.tavirna-kviz-paket"), path.join(night, "jedna.tavirna-kviz-paket"));
    }, (page, origin) => play(page, origin, files.map((f) => path.join(night, f))));
}

// A text that the night's window shows, by the label's name, or null.
async function nightText(page, name) {
    const shown = (await shownOn(page)).find((w) => w.className === "app::NightWindow");
    const text = shown && shown.texts.find((t) => t.name === name);
    return text ? text.text : null;
}

// A tap or a click at a point of the program's window, in its own logical pixels, where the canvas
// shows it: the window fills the canvas at the canvas's scale, WIDTH logical pixels wide.
async function tapIn(page, width, x, y, touch = false) {
    const box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
    const scale = box.width / width;
    if (touch)
        await page.touchscreen.tap(box.x + x * scale, box.y + y * scale);
    else
        await page.mouse.click(box.x + x * scale, box.y + y * scale);
}

// The night's window, in its own logical pixels: upright, the panel below the board, the pass
// ("Odustajem") at the left of the row of buttons at its foot; beside the board, the pass above
// "Vrati potez". "Dalje" under a round's answer, in the board's place either way.
const uprightNight = { width: 521, height: 885, pass: { x: 160, y: 848 } };
const nightBeside = { width: 845, height: 525, pass: { x: 683, y: 456 } };
const furtherInNight = { x: 260, y: 488 };

// A night on a phone held upright (390 x 844, touch): the canvas takes the upright window's shape,
// as wide as a single round's there, so that the picture is as large; the board above, which a tap
// plays, and the panel below, whose pass a tap ends the turn with. Turned on its side, the night
// lays itself out beside the board again, and its pass is there.
async function nightUpright(browser) {
    await onSiteWithANight(browser, async (page, origin) => {
        const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
        await page.setViewport({ width: 390, height: 844, ...phone });
        const canvasOnceFitted = () => until("the program fitted to the canvas", async () => {
            const box = await page.$eval("#screen", (c) => ({ ...c.getBoundingClientRect().toJSON(), pixels: c.width }));
            return Math.abs(box.pixels - Math.floor(box.width * 3)) <= 3 ? box : null;
        });
        await page.goto(origin + "/");
        await until("the first frame of a round", () => page.evaluate(() => window.tavirnaFirstFrame));
        const round = await canvasOnceFitted();
        await page.goto(origin + "/?night=kviz/vece.tavirna-kviz");
        await until("the first frame of the night", () => page.evaluate(() => window.tavirnaFirstFrame));
        await settle(page);
        const box = await canvasOnceFitted();
        const picture = (b, width) => Math.round(512 * b.width / width);
        check(Math.abs(box.width / box.height - uprightNight.width / uprightNight.height) < 0.01
            && box.top >= 0 && box.bottom <= 844.5 && box.right <= 390.5,
            `upright, the night's canvas is the upright window's shape, whole on the screen (${JSON.stringify(box)})`);
        check(Math.abs(picture(box, uprightNight.width) - picture(round, 521)) <= 1,
            `its picture is as large as a single round's there (${picture(box, uprightNight.width)} and ${picture(round, 521)} CSS pixels wide)`);
        fs.writeFileSync(path.join(args.shots, "web-night-upright.png"), await page.screenshot());
        await tapIn(page, uprightNight.width, guessButton.x + guessButton.width / 2, guessButton.y + guessButton.height / 2, true);
        const prompt = await until("the guess prompt", () => promptOn(page), 5000).catch(() => null);
        check(prompt && prompt.question === "Na slici je?", "a tap on the board above opens its guess's prompt");
        await page.keyboard.press("Escape");
        await until("the prompt to close", () => promptClosed(page));
        await settle(page);
        await tapIn(page, uprightNight.width, uprightNight.pass.x, uprightNight.pass.y, true);
        const answered = await until("the round's answer", () => nightText(page, "answer"), 10000).catch(() => null);
        check(answered === "Drela Tomsetova", `a tap on the pass below the board ends the turn ("${answered}")`);

        await page.setViewport({ width: 844, height: 390, ...phone });
        const turned = await until("the night beside the board again", async () => {
            const now = await canvasOnceFitted();
            return Math.abs(now.width / now.height - nightBeside.width / nightBeside.height) < 0.01 ? now : null;
        }, 10000).catch(() => null);
        check(turned, "turned on its side, the canvas takes the night's shape beside the board");
        await settle(page);
        await tapIn(page, nightBeside.width, furtherInNight.x, furtherInNight.y, true);
        await until("the second team's turn", async () => await nightText(page, "currentTeam") === "Crveni");
        await settle(page);
        await tapIn(page, nightBeside.width, nightBeside.pass.x, nightBeside.pass.y, true);
        const second = await until("round 2's answer", () => nightText(page, "answer"), 10000).catch(() => null);
        check(second === "Drela Tomsetova", `and its pass is beside the board (${second})`);
    });
}

// A night reloaded mid-way, as a tab closed by mistake and opened again: on the site, chosen with
// its rounds (?izabrana=kviz) and in one file, each goes on at the same team and totals once asked.
// While it is under way, leaving the page asks first (beforeunload), and staying keeps it; at its
// results it does not ask.
async function nightReloaded(browser) {
    await onSiteWithANight(browser, async (page, origin, files) => {
        await page.setViewport({ width: 1000, height: 700 });
        let asked = 0;
        let answer = "dismiss";
        page.on("dialog", async (dialog) => {
            if (dialog.type() === "beforeunload") {
                ++asked;
                await (answer === "accept" ? dialog.accept() : dialog.dismiss());
            }
        });
        const ways = [
            { how: "on the site", open: () => page.goto(origin + "/?night=kviz/vece.tavirna-kviz") },
            { how: "chosen with its rounds", open: () => chooseFiles(page, origin, files) },
            { how: "in one file", open: () => page.goto(origin + "/?night=kviz/jedna.tavirna-kviz-paket") },
        ];
        for (const { how, open } of ways) {
            answer = "accept";
            await open();
            await until(`the night ${how}`, async () => await nightText(page, "currentTeam") === "Plavi");
            await settle(page);
            // Plavi guesses under every cover, and the round's answer is shown until Enter.
            await tapIn(page, nightBeside.width, guessButton.x + guessButton.width / 2, guessButton.y + guessButton.height / 2);
            await until("the guess prompt", () => promptOn(page));
            await page.keyboard.type("Drela Tomsetova");
            await page.keyboard.press("Enter");
            await until("the guess's message", () => rightGuessIn(() => messageOn(page)));
            await settle(page);
            await page.keyboard.press("Enter");
            await until("the round's answer", () => nightText(page, "answer"));
            await settle(page);
            await page.keyboard.press("Enter");
            await until("Crveni's turn", async () => await nightText(page, "currentTeam") === "Crveni");
            check(await nightText(page, "total1") === "100", `${how}: Plavi's guess counts 100`);

            // Leaving asks; staying, the night goes on as it was.
            answer = "dismiss";
            const before = asked;
            await page.evaluate(() => { window.tavirnaStayed = true; setTimeout(() => location.reload()); });
            await until("the question before leaving", () => asked > before, 5000).catch(() => {});
            await new Promise((r) => setTimeout(r, 500));
            check(asked === before + 1 && await page.evaluate(() => window.tavirnaStayed === true),
                `${how}: leaving the night under way asks first, and staying keeps it (${asked - before} asked)`);
            answer = "accept";
            await Promise.all([page.waitForNavigation(), page.evaluate(() => location.reload())]);
            const question = await until("the question whether to go on", async () => {
                const open = await dialogOn(page);
                return open && open.texts.find((t) => t.text.startsWith("Nastaviti kviz od mesta gde je stao?"));
            });
            check(question.text.endsWith("Runda 2 od 2, na potezu: Crveni\nPlavi 100 poena, Crveni 0 poena"),
                `${how}: the page reloaded asks to go on where it stopped (${JSON.stringify(question.text)})`);
            await page.keyboard.press("Enter");
            await until("the night gone on with", async () => await nightText(page, "currentTeam") === "Crveni");
            check(await nightText(page, "roundNumber") === "Runda 2 od 2" && await nightText(page, "total1") === "100"
                && await nightText(page, "total2") === "0", `${how}: it goes on at the same team and totals`);
            await settle(page);
            await tapIn(page, nightBeside.width, nightBeside.pass.x, nightBeside.pass.y);
            await until("round 2's answer", () => nightText(page, "answer"));
            await settle(page);
            await page.keyboard.press("Enter");
            const winner = await until("the results", () => nightText(page, "winner"));
            check(winner === "Pobednik: Plavi, 100 poena", `${how}: the night ends with its results ("${winner}")`);
            // At its end, leaving asks nothing.
            const atEnd = asked;
            await Promise.all([page.waitForNavigation(), page.evaluate(() => location.reload())]);
            check(asked === atEnd, `${how}: at its results, leaving asks nothing`);
        }
    });
}

// The example night (examples/petak.tavirna-kviz) built into the page with its example rounds,
// ?night=petak, played to its results: Plavi guesses ribar after a question, Crveni passes baka.
// Nothing of it is asked of the site. Its file chosen alone is refused.
async function exampleNight(browser, origin) {
    const page = await watchedPage(browser, origin);
    await page.setViewport({ width: 1000, height: 700 });
    const fetched = [];
    page.on("request", (request) => fetched.push(new URL(request.url()).pathname));
    await page.goto(origin + "/?night=petak");
    await until("the example night", async () => await nightText(page, "currentTeam") === "Plavi");
    check(await nightText(page, "roundNumber") === "Runda 1 od 2", "the example night starts with its first round");
    await settle(page);
    const prompt = await (async () => {
        await tapIn(page, nightBeside.width, question1.x + question1.width / 2, question1.y + question1.height / 2);
        const shown = await until("the first question", () => promptOn(page));
        await page.keyboard.type("štap");
        await page.keyboard.press("Enter");
        await until("the prompt to close", () => promptClosed(page));
        return shown;
    })();
    const score = await until("the score", async () => (await nightText(page, "Label1")) || null, 5000).catch(() => null);
    check(prompt.question === "Šta ribar drži u rukama?" && score === "5",
        `its first round is ribar, whose question scores (${prompt.question}, score ${score})`);
    await settle(page);
    await tapIn(page, nightBeside.width, guessButton.x + guessButton.width / 2, guessButton.y + guessButton.height / 2);
    await until("the guess prompt", () => promptOn(page));
    await page.keyboard.type("Čika Đura");
    await page.keyboard.press("Enter");
    const message = (await until("the guess's message", () => rightGuessIn(() => messageOn(page))))
        .texts.find((t) => t.text.startsWith("BRAVO"));
    check(message.text === "BRAVO! POGODAK! Osvojeno 85 poena", `Plavi's guess is right ("${message.text}")`);
    await settle(page);
    await page.keyboard.press("Enter");
    await until("ribar's answer", () => nightText(page, "answer"));
    await settle(page);
    await page.keyboard.press("Enter");
    await until("Crveni's turn", async () => await nightText(page, "currentTeam") === "Crveni");
    check(await nightText(page, "roundNumber") === "Runda 2 od 2", "the second round follows, for Crveni");
    await settle(page);
    await tapIn(page, nightBeside.width, nightBeside.pass.x, nightBeside.pass.y);
    await until("baka's answer", () => nightText(page, "answer"));
    await settle(page);
    await page.keyboard.press("Enter");
    const winner = await until("the results", () => nightText(page, "winner"));
    check(winner === "Pobednik: Plavi, 85 poena", `the example night ends with its winner ("${winner}")`);
    check(!fetched.some((p) => /\.tavirna|petak/.test(p)), `nothing of the night is asked of the site (${fetched.filter((p) => !p.endsWith(".js") && !p.endsWith(".wasm")).join(", ")})`);

    // Its file chosen alone names round files that the page does not read: no round of it can be
    // played, and it is refused in one line, not won with 0 points.
    const examples = path.join(args.images, "..", "..", "examples");
    page.on("dialog", (dialog) => dialog.type() === "beforeunload" && dialog.accept());
    await chooseFiles(page, origin, [path.join(examples, "petak.tavirna-kviz")]);
    const refused = await until("the refusal of the example's file alone", async () => {
        const open = await messageOn(page);
        return open && open.texts[0].text.startsWith("Ovaj kviz") ? open.texts[0].text : null;
    });
    check(refused.startsWith("Ovaj kviz ne moze da se igra. nijedna od 2 runde kviza ne moze da se igra (prva: ribar/ribar.tavirna: ")
        && !refused.includes("\n"), `the example's file chosen alone is refused in one line ("${refused}")`);
    await page.close();
}

// "Sacuvaj tabelu..." (Alt+S) on the page: the browser downloads the workbook, of its type, which
// reads back cell by cell (tests/workbook_read_back.py) as the night's two passes.
async function resultsDownloaded(page) {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "tavirna-downloads-"));
    try {
        await page.browserContext().setDownloadBehavior({ policy: "allow", downloadPath: downloads });
        await page.evaluate(() => {
            const made = URL.createObjectURL;
            window.tavirnaDownloadTypes = [];
            URL.createObjectURL = (blob) => {
                window.tavirnaDownloadTypes.push(blob.type);
                return made.call(URL, blob);
            };
        });
        await settle(page);
        await page.keyboard.down("Alt");
        await page.keyboard.press("KeyS");
        await page.keyboard.up("Alt");
        const file = path.join(downloads, "vece-rezultati.xlsx");
        await until("the results' download", () => fs.existsSync(file) && fs.statSync(file).size > 0);
        const types = await page.evaluate(() => window.tavirnaDownloadTypes);
        check(JSON.stringify(types) === JSON.stringify(["application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"]),
            `the results are downloaded as one workbook (${types.join(", ")})`);
        const reader = path.join(__dirname, "..", "..", "tests", "workbook_read_back.py");
        const cells = JSON.parse(execFileSync("/usr/bin/python3", [reader, "--cells", file], { encoding: "utf8" }));
        const expected = [["Tim", "Runda", "Poeni", "Pokrivaca pri pogotku"], ["Plavi", 1, 0, "odustao"], ["Crveni", 2, 0, "odustao"],
            ["Plavi", "ukupno", 0, null], ["Crveni", "ukupno", 0, null]];
        check(JSON.stringify(cells) === JSON.stringify(expected), `the downloaded workbook reads back as the results (${JSON.stringify(cells)})`);
    } finally {
        fs.rmSync(downloads, { recursive: true, force: true });
    }
}

// Nights on the site whose rounds lie outside their own folder (up by "..", from the site's root,
// at a full address, on another site): each refused in the desktop's words, and none of those
// rounds asked of the server. Names that a browser would take for a way up ("%2e%2e", "..\")
// are read inside the night's folder, as the desktop reads them.
async function nightsOutside(browser) {
    const secret = "tajna.tavirna-paket";
    let folder;
    await onSiteCopy(browser, (site) => {
        folder = path.join(site, "kviz");
        fs.mkdirSync(folder);
        fs.copyFileSync(path.join(args.bundles, "jpeg.tavirna-paket"), path.join(folder, "jpeg.tavirna-paket"));
        // A round that would play, were it read; and the same inside the folder, by the names
        // that only look like a way up.
        fs.copyFileSync(path.join(args.bundles, "jpeg.tavirna-paket"), path.join(site, secret));
        fs.mkdirSync(path.join(folder, "%2e%2e"));
        fs.copyFileSync(path.join(args.bundles, "jpeg.tavirna-paket"), path.join(folder, "%2e%2e", secret));
        fs.copyFileSync(path.join(args.bundles, "jpeg.tavirna-paket"), path.join(folder, "..\\" + secret));
        fs.writeFileSync(path.join(folder, "poslednji"), "");
    }, async (page, origin, requested) => {
        const night = (name, rounds) => fs.writeFileSync(path.join(folder, `${name}.tavirna-kviz`),
            `rounds = [${rounds.map((r) => JSON.stringify(r)).join(", ")}]\nteams = ["Plavi", "Crveni"]\n`);
        // The requests since the last call: each that the page has made is in the server's log
        // once a last one is.
        const allRequested = async () => {
            const last = `/kviz/poslednji?${Date.now()}`;
            await page.evaluate((address) => fetch(address).then(() => {}, () => {}), last);
            await until("the server's log", () => requested.includes(last));
            return requested.splice(0);
        };
        const absolute = "put do runde mora da bude relativan, u folderu kviza";
        const refusals = [
            ["gore", "../" + secret, "runda mora da bude u folderu kviza"],
            ["koren", "/" + secret, absolute],
            ["adresa", `${origin}/${secret}`, absolute],
            ["drugi-sajt", `//${origin.replace("http://127.0.0.1", "localhost")}/${secret}`, absolute],
        ];
        for (const [name, round, words] of refusals) {
            night(name, ["jpeg.tavirna-paket", round]);
            await page.goto(`${origin}/?night=kviz/${name}.tavirna-kviz`);
            const refused = await until(`the refusal of the night "${name}"`, async () => {
                const open = await dialogOn(page);
                return open && open.texts.find((t) => t.text.includes(`${name}.tavirna-kviz:`));
            });
            const fetched = (await allRequested()).filter((p) => p.includes("tavirna-paket"));
            check(refused.text.startsWith("Ovaj kviz ne moze da se igra.") && refused.text.endsWith(`: ${words}: "${round}"`)
                && fetched.length === 0,
                `a night naming "${round}" is refused in the desktop's words ("${refused.text}"), no round requested (${fetched.join(", ")})`);
        }

        const inside = ["%2e%2e/" + secret, "..\\" + secret];
        night("imena", ["jpeg.tavirna-paket", ...inside]);
        await page.goto(`${origin}/?night=kviz/imena.tavirna-kviz`);
        await until("the first frame of the night", () => page.evaluate(() => window.tavirnaFirstFrame));
        const fetched = (await allRequested()).filter((p) => p.includes("tavirna-paket"));
        check(fetched.length === 3 && fetched.every((p) => p.startsWith("/kviz/")) && !fetched.includes("/" + secret),
            `"${inside.join("\", \"")}" are read inside the night's folder (${fetched.join(", ")})`);
    });
}

// A first visit, in a browser context with nothing cached, served as a host should serve the site
// (web/serve.py): the bytes it transfers, each file in its Brotli form; then, with the server
// gone, the game still plays from what the service worker kept, its example rounds and its
// licences too.
async function offline(browser) {
    const { server, origin } = await serve(args.site, { quiet: true });
    const context = await browser.createBrowserContext();
    try {
        const page = await watchedPage(context, origin);
        const client = await page.target().createCDPSession();
        await client.send("Network.enable");
        const encodings = new Map();
        let bytes = 0;
        client.on("Network.responseReceived", (e) => {
            const headers = Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
            encodings.set(new URL(e.response.url).pathname, headers["content-encoding"] || "none");
        });
        client.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
        await page.goto(origin + "/");
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active.state));
        check(worker === "activated", `the service worker keeps the site (${worker})`);
        const program = [...encodings.keys()].find((p) => p.endsWith(".wasm"));
        check(/\.[0-9a-f]{12}\.wasm$/.test(program || ""), `the program is named by its content's hash (${program})`);
        check([...encodings].every(([p, e]) => e === "br"), `a first visit reads every file as Brotli (${JSON.stringify([...encodings])})`);
        console.log(`a first visit transferred ${bytes} bytes`);
        // With what the service worker fetches to keep that the page did not (the licences, the
        // manifest), each in the Brotli form that the server sends: what a school's network must
        // carry before the game plays offline. Bytes, not time: the same on any machine.
        const workerText = fs.readFileSync(path.join(args.site, "sw.js"), "utf8");
        const kept = JSON.parse(/const files = (\[[^\]]*\]);/.exec(workerText)[1]);
        const visit = bytes + kept.filter((file) => file !== "./" && !encodings.has(`/${file}`))
            .reduce((sum, file) => sum + fs.statSync(path.join(args.site, `${file}.br`)).size, 0);
        check(visit <= 4000000, `a first visit, the service worker's copy with it, is at most 4,000,000 bytes (${visit})`);

        server.kill();
        await new Promise((resolve) => server.once("exit", resolve));
        await page.reload();
        await until("the first frame offline", () => page.evaluate(() => window.tavirnaFirstFrame));
        check(true, "offline, the game starts again from what the service worker kept");
        await page.goto(origin + "/?round=ribar");
        await until("the round's first frame offline", () => page.evaluate(() => window.tavirnaFirstFrame));
        check(true, "offline, an example round plays too");
        await page.goto(origin + "/licence.html");
        check(await page.$("#gpl") !== null, "offline, the licences can be read");
        await page.close();
    } finally {
        server.kill();
        await context.close();
    }
}

// A new version of the site, here its service worker with a new version name: once the page is
// visited again, the new worker keeps the site in its own copy and deletes the old one, and the
// game plays. Served from a copy of the site, whose worker is then changed (its compressed forms
// go, so the server sends the new text).
async function newVersion(browser) {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), "tavirna-site-"));
    fs.cpSync(args.site, site, { recursive: true });
    const { server, origin } = await serve(site, { quiet: true });
    const context = await browser.createBrowserContext();
    try {
        const page = await watchedPage(context, origin);
        await page.goto(origin + "/");
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
        await page.evaluate(() => navigator.serviceWorker.ready);
        const kept = await page.evaluate(() => caches.keys());
        const worker = path.join(site, "sw.js");
        const text = fs.readFileSync(worker, "utf8");
        const version = /const version = "([^"]+)"/.exec(text)[1];
        fs.writeFileSync(worker, text.replace(`"${version}"`, `"${version}-new"`));
        for (const compressed of ["sw.js.br", "sw.js.gz"])
            fs.rmSync(path.join(site, compressed), { force: true });
        await page.reload();
        await until("the first frame of the new version", () => page.evaluate(() => window.tavirnaFirstFrame));
        const now = await until("the new version's copy alone", async () => {
            const names = await page.evaluate(() => caches.keys());
            return names.length === 1 && names[0] === `${version}-new` && names;
        }, 10000).catch(async () => page.evaluate(() => caches.keys()));
        check(JSON.stringify(kept) === JSON.stringify([version]) && JSON.stringify(now) === JSON.stringify([`${version}-new`]),
            `a new version's worker replaces the kept copy (${JSON.stringify(kept)}, then ${JSON.stringify(now)})`);
        await page.close();
    } finally {
        server.kill();
        await context.close();
        fs.rmSync(site, { recursive: true, force: true });
    }
}

// The page's own panel for a download that failed (web/index.html), once it shows: its text and
// its button's, or null.
const retryOn = (page) => page.evaluate(() => {
    const panel = document.getElementById("retry");
    return getComputedStyle(panel).display === "none" ? null
        : { text: document.getElementById("retry-text").textContent, button: document.getElementById("retry-button").textContent,
            focused: document.activeElement.id };
});
// No English of the browser's own (as "Failed to fetch", "TypeError", "network error") on the page.
const noBrowserEnglish = (page) => page.evaluate(() => !/fetch|TypeError|network|Response|stream/i.test(document.body.innerText));

// A site's copy with a round in one file (runde/proba.tavirna-paket) and a night of two rounds
// beside its file (kviz/vece.tavirna-kviz); returns the copy's folder, which the caller removes.
function siteWithRounds(site = fs.mkdtempSync(path.join(os.tmpdir(), "tavirna-site-"))) {
    fs.cpSync(args.site, site, { recursive: true });
    fs.mkdirSync(path.join(site, "runde"));
    fs.copyFileSync(path.join(args.bundles, "jpeg.tavirna-paket"), path.join(site, "runde", "proba.tavirna-paket"));
    fs.copyFileSync(path.join(args.bundles, "jpeg.tavirna-paket"), path.join(site, "runde", "druga.tavirna-paket"));
    fs.mkdirSync(path.join(site, "kviz"));
    for (const bundle of ["jpeg", "png"])
        fs.copyFileSync(path.join(args.bundles, `${bundle}.tavirna-paket`), path.join(site, "kviz", `${bundle}.tavirna-paket`));
    fs.writeFileSync(path.join(site, "kviz", "vece.tavirna-kviz"),
        'rounds = ["jpeg.tavirna-paket", "png.tavirna-paket"]\nteams = ["Plavi", "Crveni"]\n');
    return site;
}

// The round in one file of siteWithRounds() played to its first answer on PAGE, already at it.
async function bundlePlays(page, how) {
    await until(`the first frame of a round ${how}`, () => page.evaluate(() => window.tavirnaFirstFrame));
    await settle(page);
    // The board as large as the page shows it: scaled up where the window is larger.
    const box = await page.$eval("#screen", (e) => e.getBoundingClientRect().toJSON());
    const scale = box.width / (await page.evaluate(() => document.getElementById("game").classList.contains("night")) ? 845 : 521);
    const scaled = Object.fromEntries(Object.entries(question1).map(([key, value]) => [key, value * scale]));
    const prompt = await answer(page, box, scaled, "JEDAN ");
    return prompt.question === "Prvo?" && await scoreOn(page) === "5";
}

// The night of siteWithRounds() started on PAGE, already at it: its first team's first round.
async function nightStarts(page) {
    await until("the first frame of the night", () => page.evaluate(() => window.tavirnaFirstFrame));
    const texts = await until("the night's window", async () => {
        const shown = (await shownOn(page)).find((w) => w.className === "app::NightWindow");
        return shown && shown.texts;
    });
    const text = (name) => (texts.find((t) => t.name === name) || {}).text;
    return text("currentTeam") === "Plavi" && text("roundNumber") === "Runda 1 od 2";
}

// What a class played online plays again offline: a round in one file and a night with its
// rounds beside it, read from the site on a first visit (before the service worker is between
// the page and the site) and again once it is; then the server stopped, and each of them played
// again after a reload. A round that was never read says in Serbian that there is no network.
async function offlineRounds(browser) {
    const site = siteWithRounds();
    const { server, origin } = await serve(site, { quiet: true });
    const context = await browser.createBrowserContext();
    try {
        const page = await watchedPage(context, origin, { failedLoads: true });
        await page.setViewport({ width: 1000, height: 700 });
        // Leaving a night under way asks first (web_play_night_reloaded): here the page leaves.
        page.on("dialog", (dialog) => dialog.type() === "beforeunload" && dialog.accept());
        await page.goto(origin + "/?round=runde/proba.tavirna-paket");
        check(await bundlePlays(page, "on a first visit"), "a round of the site plays on a first visit");
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.goto(origin + "/?night=kviz/vece.tavirna-kviz");
        check(await nightStarts(page), "a night of the site starts, read through the service worker");
        const kept = await page.evaluate(async () => (await (await caches.open("tavirna-runde")).keys())
            .map((r) => new URL(r.url).pathname).sort());
        check(JSON.stringify(kept) === JSON.stringify(["/kviz/jpeg.tavirna-paket", "/kviz/png.tavirna-paket",
            "/kviz/vece.tavirna-kviz", "/runde/proba.tavirna-paket"]), `the round, the night and its rounds are kept (${kept.join(", ")})`);

        server.kill();
        await new Promise((resolve) => server.once("exit", resolve));
        await page.reload();
        check(await nightStarts(page), "offline, the night reloaded starts again with its rounds");
        await page.goto(origin + "/?round=runde/proba.tavirna-paket");
        check(await bundlePlays(page, "offline"), "offline, the round played before plays again");

        await page.goto(origin + "/?round=runde/druga.tavirna-paket");
        const offered = await until("the offer to try again", () => retryOn(page));
        check(offered.text === "Preuzimanje datoteke „druga.tavirna-paket“ nije uspelo: nema veze sa sajtom. Proverite vezu sa mrežom i pokušajte ponovo."
            && offered.button === "Pokusaj ponovo" && offered.focused === "retry-button",
            `offline, a round never read says so in Serbian, with its button focused (${JSON.stringify(offered)})`);
        check(await noBrowserEnglish(page), "and with none of the browser's English");
        await page.close();
    } finally {
        server.kill();
        await context.close();
        fs.rmSync(site, { recursive: true, force: true });
    }
}

// A loopback server in front of web/serve.py that fails every request of a path that ends as a
// key of FAULTS does, with the first of its faults until advance(key) moves on to the next, and
// passes them on whole after the last: "refuse" closes the connection before any answer (every
// time, as Chromium tries once more on a connection that it had used before), "busy" answers
// 503, "cut" sends the headers and half the body and then closes it. Resolves to { origin,
// advance, close }.
function faultyServer(upstream, faults) {
    const http = require("http");
    const sockets = new Set();
    const server = http.createServer((request, response) => {
        const where = new URL(request.url, upstream).pathname;
        const rule = Object.keys(faults).find((ending) => where.endsWith(ending));
        const fault = rule ? faults[rule][0] : undefined;
        if (fault === "refuse") {
            request.socket.destroy();
            return;
        }
        if (fault === "busy") {
            response.writeHead(503, { "Content-Type": "text/plain" });
            response.end("busy");
            return;
        }
        const headers = { ...request.headers };
        delete headers.host;
        const onward = http.request(new URL(request.url, upstream), { method: request.method, headers }, (answer) => {
            response.writeHead(answer.statusCode, answer.headers);
            if (fault !== "cut") {
                answer.pipe(response);
                return;
            }
            const half = Math.floor(Number(answer.headers["content-length"]) / 2);
            let sent = 0;
            answer.on("data", (chunk) => {
                if (sent >= half)
                    return;
                const part = chunk.subarray(0, half - sent);
                sent += part.length;
                response.write(part);
                if (sent >= half)
                    setTimeout(() => request.socket.destroy(), 200);
            });
        });
        onward.on("error", () => request.socket.destroy());
        request.pipe(onward);
    });
    server.on("connection", (socket) => {
        sockets.add(socket);
        socket.on("close", () => sockets.delete(socket));
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        advance: (ending) => faults[ending].shift(),
        close: () => {
            for (const socket of sockets)
                socket.destroy();
            server.close();
        },
    })));
}

// A school's network failing the page: a round's download refused, then answered by a busy
// site, then cut halfway, and the game's own .wasm cut halfway. Each says so in Serbian with "Pokusaj ponovo", which tries again,
// and the round then plays, the .wasm compiled from what came before the cut and after it.
async function cutDownload(browser) {
    const site = siteWithRounds();
    const { server, origin: upstream } = await serve(site, { quiet: true });
    const faulty = await faultyServer(upstream, { "/runde/proba.tavirna-paket": ["refuse", "busy", "cut"], ".wasm": ["cut"] });
    const context = await browser.createBrowserContext();
    try {
        const page = await watchedPage(context, faulty.origin, { failedLoads: true });
        await page.goto(faulty.origin + "/?round=runde/proba.tavirna-paket");
        const offers = [
            ["refused", "/runde/proba.tavirna-paket", "Preuzimanje datoteke „proba.tavirna-paket“ nije uspelo: nema veze sa sajtom."
                + " Proverite vezu sa mrežom i pokušajte ponovo."],
            ["answered by a busy site", "/runde/proba.tavirna-paket", "Preuzimanje datoteke „proba.tavirna-paket“ nije uspelo: sajt javlja grešku 503."
                + " Pokušajte ponovo malo kasnije."],
            ["cut halfway", "/runde/proba.tavirna-paket", "Preuzimanje datoteke „proba.tavirna-paket“ je prekinuto pre kraja."
                + " Proverite vezu sa mrežom i pokušajte ponovo."],
            ["the game's .wasm cut halfway", ".wasm", "Preuzimanje igre je prekinuto pre kraja. Proverite vezu sa mrežom i pokušajte ponovo."],
        ];
        for (const [how, fault, text] of offers) {
            const offered = await until(`the offer to try again, ${how}`, () => retryOn(page));
            check(offered.text === text && offered.button === "Pokusaj ponovo",
                `a download ${how} says so in Serbian, with "Pokusaj ponovo" (${JSON.stringify(offered)})`);
            check(await noBrowserEnglish(page), `a download ${how} shows none of the browser's English`);
            faulty.advance(fault);
            await page.click("#retry-button");
            await until("the offer gone", async () => !(await retryOn(page)) || (await retryOn(page)).text !== offered.text);
        }
        check(await bundlePlays(page, "after the downloads are tried again"), "tried again, the round plays");
        await page.close();
    } finally {
        faulty.close();
        server.kill();
        await context.close();
        fs.rmSync(site, { recursive: true, force: true });
    }
}

// A PNG's width and height, from its header.
const pngSize = (bytes) => bytes.subarray(1, 4).toString("latin1") === "PNG" ? [bytes.readUInt32BE(16), bytes.readUInt32BE(20)] : null;

// The page as an app to install: its manifest, as Chromium reads it with no error, names the game,
// opens full screen at the page, and its icons (192 and 512 pixels, one maskable, drawn on the
// page's colour out to its corners) and the touch icon are on the site at the sizes it says;
// Chromium finds nothing that keeps it from installing; the page has a description.
async function installable(browser, origin) {
    const page = await watchedPage(browser, origin);
    await page.goto(origin + "/");
    await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
    await until("the service worker between the page and the site", () => page.evaluate(() => navigator.serviceWorker.controller !== null));
    const client = await page.target().createCDPSession();
    const { url, errors, data } = await client.send("Page.getAppManifest");
    check(url === origin + "/manifest.webmanifest" && errors.length === 0, `the manifest reads with no error (${url}, ${JSON.stringify(errors)})`);
    const manifest = JSON.parse(data);
    check(manifest.name === "Tavirna melskost" && manifest.short_name && manifest.lang === "sr"
        && ["fullscreen", "standalone"].includes(manifest.display) && manifest.start_url === "./" && manifest.scope === "./"
        && /^#[0-9a-f]{6}$/.test(manifest.background_color) && /^#[0-9a-f]{6}$/.test(manifest.theme_color),
        `the manifest names the game, its colours, and opens it on its own (${JSON.stringify(manifest)})`);
    const fetched = async (file) => Buffer.from(await page.evaluate(async (file) => {
        const response = await fetch(file);
        return response.ok && response.headers.get("Content-Type") === "image/png" ? [...new Uint8Array(await response.arrayBuffer())] : [];
    }, file));
    const sizes = [];
    for (const icon of manifest.icons) {
        const bytes = await fetched(icon.src);
        const size = pngSize(bytes);
        check(size && icon.sizes === `${size[0]}x${size[1]}` && icon.type === "image/png",
            `the icon ${icon.src} is a PNG of the size it says (${icon.sizes}, ${size})`);
        if (size)
            sizes.push(`${size[0]}x${size[1]}${icon.purpose === "maskable" ? " maskable" : ""}`);
        if (icon.purpose === "maskable") {
            const image = await decode(page, bytes, "image/png");
            const corner = [...image.data.subarray(0, 4)];
            check(corner[3] === 255 && corner.slice(0, 3).join() === [1, 3, 5].map((i) => parseInt(manifest.background_color.slice(i, i + 2), 16)).join(),
                `the maskable icon is on the page's colour out to its corners (${corner})`);
        }
    }
    check(["192x192", "512x512", "512x512 maskable"].every((size) => sizes.includes(size)), `the icons are 192 and 512 pixels, one maskable (${sizes})`);
    const touch = await page.$eval('link[rel="apple-touch-icon"]', (e) => e.getAttribute("href"));
    const touchSize = pngSize(await fetched(touch));
    check(touchSize && touchSize.join("x") === "180x180", `the touch icon is 180 pixels (${touch}, ${touchSize})`);
    const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0, `Chromium finds the page installable (${JSON.stringify(installabilityErrors)})`);
    // Installed, it opens offline: the service worker keeps the manifest, and each icon once it
    // has been asked for (above).
    const unkept = await page.evaluate(async (files) => (await Promise.all(files.map(async (file) =>
        (await caches.match(file)) ? null : file))).filter((file) => file), ["manifest.webmanifest", touch, ...manifest.icons.map((i) => i.src)]);
    check(unkept.length === 0, `the service worker keeps the manifest and the icons asked for (${unkept.join(", ") || "all kept"})`);
    const description = await page.$eval('meta[name="description"]', (e) => e.content);
    check(description.length > 50, `the page has a description ("${description}")`);
    await client.detach();
    await page.close();
}

// The site as one archive, unpacked as a teacher would and served by a static server that knows
// nothing of the game (Python's http.server: no compressed forms, no headers of its own, and the
// .wasm as application/octet-stream, as a host that does not know the type sends it): its note,
// PROCITAJ.txt, says where rounds and nights go and how to link them; the game plays, its .wasm
// compiled as it came all the same, and a round put where the note says plays by its link.
async function archiveServed(browser) {
    const unpacked = fs.mkdtempSync(path.join(os.tmpdir(), "tavirna-archive-"));
    try {
        execFileSync("/usr/bin/python3", ["-m", "zipfile", "-e", args.archive, unpacked]);
        const readme = fs.readFileSync(path.join(unpacked, "PROCITAJ.txt"), "latin1");
        check(/\?round=runde\/\S+\.tavirna-paket/.test(readme) && /\?night=\S+\.tavirna-kviz/.test(readme) && /^[\x09\x0a\x0d\x20-\x7e]*$/.test(readme),
            "PROCITAJ.txt tells where rounds and nights go and how to link them, in plain letters");
        const root = path.join(unpacked, "tavirna-melskost");
        check(fs.existsSync(path.join(root, "index.html")) && fs.existsSync(path.join(root, "sw.js"))
            && fs.readdirSync(root).some((f) => f.endsWith(".wasm")), "the archive holds the site in a folder of the game's name");
        fs.mkdirSync(path.join(root, "runde"));
        fs.copyFileSync(path.join(args.bundles, "jpeg.tavirna-paket"), path.join(root, "runde", "proba.tavirna-paket"));
        const { spawn } = require("child_process");
        const plainServer = "import functools, http.server as h, sys\n"
            + "H = type('H', (h.SimpleHTTPRequestHandler,), {'extensions_map': {**h.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/octet-stream'}})\n"
            + "s = h.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(H, directory=sys.argv[1]))\n"
            + "print('port', s.server_address[1], flush=True)\ns.serve_forever()\n";
        const server = spawn("/usr/bin/python3", ["-u", "-c", plainServer, root], { stdio: ["ignore", "pipe", "ignore"] });
        try {
            const origin = await new Promise((resolve, reject) => {
                let said = "";
                const late = setTimeout(() => reject(new Error("the static server did not start")), 30000);
                server.stdout.on("data", (data) => {
                    said += data;
                    const port = /port (\d+)/.exec(said);
                    if (port) {
                        clearTimeout(late);
                        resolve(`http://127.0.0.1:${port[1]}`);
                    }
                });
                server.on("exit", (code) => reject(new Error(`the static server ended (${code})`)));
            });
            const page = await watchedPage(browser, origin);
            // How the .wasm was compiled: as it came, or once it was all there.
            await page.evaluateOnNewDocument(() => {
                window.tavirnaCompiled = [];
                const streaming = WebAssembly.compileStreaming, whole = WebAssembly.compile;
                WebAssembly.compileStreaming = (...given) => streaming.apply(WebAssembly, given)
                    .then((module) => { window.tavirnaCompiled.push("as it came"); return module; });
                WebAssembly.compile = (...given) => {
                    window.tavirnaCompiled.push("once all there");
                    return whole.apply(WebAssembly, given);
                };
            });
            await page.goto(origin + "/");
            await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame));
            check(true, "the archive's site plays, served as plain files");
            const compiled = await page.evaluate(() => window.tavirnaCompiled);
            check(JSON.stringify(compiled) === JSON.stringify(["as it came"]),
                `its .wasm, sent as application/octet-stream, is compiled as it came (${compiled.join(", ")})`);
            await page.goto(origin + "/?round=runde/proba.tavirna-paket");
            check(await bundlePlays(page, "on the archive's site"), "a round put where PROCITAJ.txt says plays by its link");
            await page.close();
        } finally {
            server.kill();
        }
    } finally {
        fs.rmSync(unpacked, { recursive: true, force: true });
    }
}

main().then(() => {
    for (const failure of failures)
        console.log(`FAILED: ${failure}`);
    console.log(failures.length ? `${failures.length} failures` : `${args.scenario}: every check passed`);
    process.exit(failures.length ? 1 : 0);
}, (error) => {
    console.log(`FAILED: ${error.stack || error}`);
    for (const failure of failures)
        console.log(`FAILED: ${failure}`);
    process.exit(1);
});
