// Teams' phones as headless Chromium pages, on the page that a night played with phones serves:
// each scenario joins its teams, plays its turns by taps and typing as players do, and checks
// what each phone shows. The host is the test that started this (tests/phones_test.cpp): it
// reads the events printed here ("event NAME") where it must act on the night's window.
//   node phones.js --chromium CHROMIUM --url URL --answers ANSWERS.json --scenario NAME [--shots DIR]
"use strict";
const fs = require("fs");
const path = require("path");
const { launch, until } = require(path.join(__dirname, "..", "web", "test", "browser.js"));

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
    args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
// Each prompt of the night's rounds with an answer that counts.
const answers = JSON.parse(fs.readFileSync(args.answers, "utf8"));

function check(holds, what) {
    if (!holds)
        throw new Error("failed: " + what);
}
function event(name) {
    process.stdout.write("event " + name + "\n");
}

// A phone of the smallest width that the page's tests take, by touch, and every frame that its
// connection brings it.
async function phone(browser, name) {
    const page = await browser.newPage();
    await page.emulate({
        viewport: { width: 320, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
        userAgent: "Mozilla/5.0 (Linux; Android 13) Mobile",
    });
    const frames = [];
    const cdp = await page.target().createCDPSession();
    await cdp.send("Network.enable");
    cdp.on("Network.webSocketFrameReceived", (e) => frames.push(e.response.payloadData));
    page.on("pageerror", (e) => { throw new Error(name + ": " + e.message); });
    await page.goto(args.url);
    return { page, frames, name };
}

const text = (p, id) => p.page.$eval("#" + id, (e) => e.textContent);
const shown = (p, id) => p.page.$eval("#" + id, (e) => !e.hidden && e.getClientRects().length > 0);

async function join(p, team) {
    await p.page.bringToFront();
    await p.page.waitForSelector("#teams button", { visible: true });
    const buttons = await p.page.$$("#teams button");
    for (const button of buttons) {
        const label = await button.evaluate((e) => e.textContent);
        if (label.startsWith(team)) {
            await button.tap();
            await until(p.name + " joined " + team, async () => (await text(p, "title")).startsWith(team));
            return;
        }
    }
    throw new Error("no team " + team);
}

// Plavi's lead and a second phone of Plavi, which watches, and Crveni's lead, joined in that order.
async function twoTeamsAndAWatcher(browser) {
    const blue = await phone(browser, "Plavi");
    const watcher = await phone(browser, "Plavi, gleda");
    const red = await phone(browser, "Crveni");
    await join(blue, "Plavi");
    await join(watcher, "Plavi");
    await join(red, "Crveni");
    return { blue, watcher, red };
}

async function ourTurn(p) {
    await until(p.name + "'s turn", () => shown(p, "play"));
}

// The phone's screen, where the test was given a folder for it.
async function shoot(p, name) {
    if (!args.shots)
        return;
    await p.page.bringToFront();
    await p.page.screenshot({ path: path.join(args.shots, "phone-" + name + ".png") });
}

// Every target a finger takes is large, and the page fits the phone's width.
async function checkTargets(p) {
    const sizes = await p.page.$$eval("button", (all) => all.filter((b) => b.getClientRects().length > 0)
        .map((b) => [b.getBoundingClientRect().height, b.getBoundingClientRect().width]));
    for (const [height, width] of sizes)
        check(height >= 48 && width >= 48, p.name + ": a button of " + width + " x " + height);
    const wide = await p.page.evaluate(() => document.documentElement.scrollWidth);
    check(wide <= 320, p.name + ": the page is " + wide + " px wide");
}

// The phone in hand: its page in front, as a tab in the background takes no taps.
async function answerOn(p, button, typed) {
    await p.page.bringToFront();
    await p.page.tap(button);
    await p.page.waitForSelector("#answer", { visible: true });
    const prompt = await text(p, "promptLabel");
    const answer = typed !== undefined ? typed : answers[prompt];
    check(answer !== undefined, "an answer for " + prompt);
    await p.page.type("#answer", answer);
    await p.page.tap("#send");
    return prompt;
}

// The question on the phone's button now: "Pitanje N: ...".
const question = async (p) => (await text(p, "ask")).replace(/:.*/, "");

// What the phone was last told of its answers, and how many times it was told.
const toldCount = (p) => p.page.$eval("#told", (e) => e.dataset.count || "0");

async function ask(p, typed) {
    const before = await question(p);
    const count = await toldCount(p);
    await answerOn(p, "#ask", typed);
    await until(p.name + " told of its answer", async () => (await toldCount(p)) !== count);
    const now = await text(p, "told");
    check(typed === undefined ? /^Tacno! \+5 poena$/.test(now) : /^Netacno/.test(now), p.name + ": " + now);
    if (typed === undefined) // the board takes the cover off, and the phone follows it
        await until(p.name + " past " + before, async () => (await question(p)) !== before || !(await shown(p, "play")));
}

async function guess(p, typed) {
    const count = await toldCount(p);
    await answerOn(p, "#guess", typed);
    await until(p.name + " told of its guess", async () => (await toldCount(p)) !== count);
    const now = await text(p, "told");
    check(typed === undefined ? /^Pogodak! Osvojeno \d+ poena$/.test(now) : /^Netacno/.test(now), p.name + ": " + now);
    if (typed === undefined)
        await until(p.name + "'s turn over", async () => !(await shown(p, "play")));
}

async function results(p) {
    await until(p.name + " at the results", () => shown(p, "results"), 60000);
    return p.page.$$eval("#standings li", (items) => items.map((i) => i.textContent));
}

// Names a new team on the phone, where the night asks for teams, and leads it.
async function name(p, team) {
    await p.page.bringToFront();
    await p.page.waitForSelector("#nameField", { visible: true });
    await p.page.type("#nameField", team);
    await p.page.tap("#nameGo");
    await until(p.name + " named " + team, async () => (await text(p, "title")) === team);
}

const scenarios = {
    // A night that names no teams: each phone names its own, the host starts the night, and the
    // team first on turn plays its round to the reveal, which both phones are shown.
    async named(browser) {
        const blue = await phone(browser, "Plavi");
        const red = await phone(browser, "Crveni");
        await name(blue, "Plavi");
        await until("the other phone shown the team named", async () => /^Plavi/.test(await red.page.$eval("#teams", (e) => e.textContent)));
        await shoot(red, "naming");
        await checkTargets(red);
        await name(red, "Crveni");
        check(/Sacekajte pocetak/.test(await text(red, "status")), "a team named waits for the night's start");
        event("host-starts");
        await ourTurn(blue);
        check(/Na potezu: Plavi/.test(await text(red, "status")), "the other team is told whose turn it is");
        await guess(blue);
        for (const p of [blue, red])
            await until(p.name + " at the reveal", async () => (await shown(p, "reveal")) && /^Odgovor: /.test(await text(p, "reveal")));
    },

    // A team's lead drops for good: its watching phone is told that it leads, and answers.
    async takes_lead(browser) {
        const { blue, watcher, red } = await twoTeamsAndAWatcher(browser);
        await ourTurn(blue);
        check(!(await shown(watcher, "play")), "a watching phone has nothing to answer");
        await blue.page.close();
        await until("the watcher told that it leads", async () => /vodi tim i odgovara/.test(await text(watcher, "told")));
        check(!(await text(watcher, "title")).endsWith("(gledate)"), "the watcher leads its team");
        await ourTurn(watcher);
        await shoot(watcher, "leads");
        await ask(watcher);
        await guess(watcher);
        await ourTurn(red);
        await guess(red);
        await ourTurn(watcher);
        await guess(watcher);
        for (const p of [watcher, red])
            await results(p);
    },

    // Three rounds, two teams taking them in turn, everything answered on the phones.
    async night(browser) {
        const blue = await phone(browser, "Plavi");
        const red = await phone(browser, "Crveni");
        await join(blue, "Plavi");
        await join(red, "Crveni");
        await ourTurn(blue);
        await checkTargets(blue);
        await shoot(blue, "turn");
        await shoot(red, "waiting");
        check(!(await shown(red, "play")), "the team not on turn has nothing to answer");
        check(/Na potezu: Plavi/.test(await text(red, "status")), "the other team is told whose turn it is");
        await ask(blue, "kamen");
        await shoot(blue, "wrong");
        await ask(blue);
        await guess(blue);
        await ourTurn(red);
        await guess(red);
        await ourTurn(blue);
        await ask(blue);
        await ask(blue);
        await guess(blue, "niko");
        await guess(blue);
        for (const p of [blue, red])
            process.stdout.write("standings " + p.name + " " + JSON.stringify(await results(p)) + "\n");
        await checkTargets(blue);
        await shoot(blue, "results");
    },

    // Every team plays the round in turn, each on its own phone: nothing that one team types
    // reaches another's, and no phone has the round's answer before the last team has played.
    async every_team(browser) {
        const blue = await phone(browser, "Plavi");
        const red = await phone(browser, "Crveni");
        await join(blue, "Plavi");
        await join(red, "Crveni");
        await ourTurn(blue);
        const left = await text(blue, "time");
        check(/^1:(30|2\d)$/.test(left), "the phone shows the turn's time left: " + left);
        await ask(blue, "tajna plavih");
        await ask(blue);
        check(!(await shown(red, "play")), "the other team has nothing to answer");
        await guess(blue, "druga tajna plavih");
        await guess(blue);
        await ourTurn(red);
        const beforeLast = blue.frames.length + red.frames.length;
        const earlier = blue.frames.concat(red.frames);
        await guess(red);
        for (const p of [blue, red])
            await results(p);
        check(!red.frames.some((f) => f.includes("tajna plavih")), "no answer of one team reaches another's phone");
        check(!earlier.some((f) => f.includes("\"answer\"")), "the answer comes only after every team has played");
        check(blue.frames.length + red.frames.length > beforeLast, "the phones followed the last turn");
        check(/^Odgovor: /.test(await text(red, "reveal")), "the reveal is on the phones");
    },

    // A phone that drops comes back as its team's lead where it was, by itself and after a
    // reload; the host answers, passes and takes a turn back from the keyboard, and the phones
    // follow; a second phone of a team only watches.
    async drop(browser) {
        const { blue, watcher, red } = await twoTeamsAndAWatcher(browser);
        check((await text(watcher, "title")).endsWith("(gledate)"), "the second phone of a team watches");
        await ourTurn(blue);
        check(!(await shown(watcher, "play")), "a watching phone has nothing to answer");
        await ask(blue);
        await blue.page.evaluate(() => socket.close());
        await until("the dropped phone back", async () => (await shown(blue, "play")) && (await question(blue)) === "Pitanje 2");
        await blue.page.reload();
        await until("the reloaded phone back", async () => (await shown(blue, "play")) && (await question(blue)) === "Pitanje 2");
        check(!(await text(blue, "title")).endsWith("(gledate)"), "the phone back leads its team");
        event("host-answers");
        await until("the phone following the host's answer", async () => (await question(blue)) === "Pitanje 3");
        event("host-passes");
        await ourTurn(red);
        check(!(await shown(blue, "play")), "a passed turn is over on the phone");
        event("host-takes-back");
        await until("the turn taken back", async () => (await shown(blue, "play")) && (await question(blue)) === "Pitanje 1");
        check(!(await shown(red, "play")), "the turn taken back is no longer the next team's");
        await guess(blue);
        await ourTurn(red);
        await guess(red);
        await ourTurn(blue);
        await guess(blue);
        check(!(await shown(watcher, "play")), "the watching phone never had anything to answer");
        for (const p of [blue, watcher, red])
            process.stdout.write("standings " + p.name + " " + JSON.stringify(await results(p)) + "\n");
    },
};

(async () => {
    const chromium = await launch(args.chromium);
    try {
        await scenarios[args.scenario](chromium.browser);
    } finally {
        await chromium.close();
    }
    process.stdout.write("done\n");
})().catch((e) => {
    process.stderr.write(String(e && e.stack || e) + "\n");
    process.exit(1);
});
