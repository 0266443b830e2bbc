// Times the pages' start-up in Debian's headless Chromium: from navigation to the first painted
// frame of the program's first window (the page's tavirnaFirstFrame, a performance.now() taken at
// the animation frame after the program says it has painted). Each run is a new browser with an
// empty profile, so that nothing is cached; the pages take turns. Prints each page's median and
// fastest run, in milliseconds.
//   node firstframe.js --runs N --chromium PATH NAME=SITE_DIR...
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

let runs = 7;
let chromium = "/usr/bin/chromium";
const sites = [];
for (let i = 2; i < process.argv.length; ++i) {
    const arg = process.argv[i];
    if (arg === "--runs")
        runs = Number(process.argv[++i]);
    else if (arg === "--chromium")
        chromium = process.argv[++i];
    else {
        const [name, dir] = arg.split("=");
        sites.push({ name, dir, times: [] });
    }
}

function serve(dir) {
    return new Promise((resolve, reject) => {
        const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1",
            "--directory", dir, "0"], { stdio: ["ignore", "pipe", "ignore"] });
        server.on("error", reject);
        server.stdout.on("data", (data) => {
            const port = /port (\d+)/.exec(String(data));
            if (port)
                resolve({ server, origin: `http://127.0.0.1:${port[1]}` });
        });
    });
}

async function once(origin) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavirna-bench-"));
    const flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader", `--user-data-dir=${profile}`];
    if (process.getuid() === 0)
        flags.push("--no-sandbox");
    const browser = await puppeteer.launch({ executablePath: chromium, ignoreDefaultArgs: true,
        args: flags, pipe: true, defaultViewport: { width: 800, height: 700, deviceScaleFactor: 1 } });
    try {
        const page = await browser.newPage();
        await page.goto(origin + "/");
        const start = Date.now();
        for (;;) {
            const frame = await page.evaluate(() => window.tavirnaFirstFrame);
            if (frame)
                return frame;
            if (Date.now() - start > 60000)
                throw new Error(`no first frame from ${origin}`);
            await new Promise((r) => setTimeout(r, 20));
        }
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

async function main() {
    for (const site of sites)
        Object.assign(site, await serve(site.dir));
    try {
        for (let run = 0; run < runs; ++run) {
            for (const site of sites)
                site.times.push(await once(site.origin));
        }
    } finally {
        for (const site of sites)
            site.server.kill();
    }
    for (const site of sites) {
        const sorted = [...site.times].sort((a, b) => a - b);
        const median = sorted[Math.floor(sorted.length / 2)];
        console.log(`${site.name}: first frame ${median.toFixed(0)} ms after navigation (median of ${runs}), fastest ${sorted[0].toFixed(0)} ms`);
    }
    if (sites.length === 2) {
        const median = (s) => [...s.times].sort((a, b) => a - b)[Math.floor(s.times.length / 2)];
        console.log(`ratio ${sites[0].name}/${sites[1].name}: ${(median(sites[0]) / median(sites[1])).toFixed(2)}`);
    }
}

main().catch((error) => {
    console.error(error.stack || error);
    process.exit(1);
});
