// Lighthouse's scores of the pages, on a phone (Lighthouse's mobile: a Moto G Power's screen, a
// slow 4G network and a CPU four times slower, simulated) and on the desktop, in Debian's
// headless Chromium, each site served by web/serve.py as a host should serve it; and the bytes
// that a first visit transfers, the service worker's own requests among them, as the server
// counts what it sent. Prints figures only: it checks nothing.
//   node lighthouse.js --lighthouse NODE_MODULES [--chromium PATH] [--runs N] NAME=SITE_DIR...
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { serve, launch, until } = require("../../web/test/browser");

let modules = null;
let chromiumPath = "/usr/bin/chromium";
let runs = 1;
const sites = [];
for (let i = 2; i < process.argv.length; ++i) {
    const arg = process.argv[i];
    if (arg === "--lighthouse")
        modules = process.argv[++i];
    else if (arg === "--chromium")
        chromiumPath = process.argv[++i];
    else if (arg === "--runs")
        runs = Number(process.argv[++i]);
    else {
        const [name, dir] = arg.split("=");
        sites.push({ name, dir });
    }
}

const metrics = [["first-contentful-paint", "FCP"], ["largest-contentful-paint", "LCP"],
    ["total-blocking-time", "TBT"], ["speed-index", "SI"], ["cumulative-layout-shift", "CLS"]];

// One Lighthouse run of ORIGIN's page in a new Chromium with an empty profile: the four
// categories' scores, out of 100, and the metrics as Lighthouse shows them.
async function lighthouseRun(lighthouse, launcher, origin, formFactor) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavirna-lighthouse-"));
    const flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
    if (process.getuid() === 0)
        flags.push("--no-sandbox");
    const chrome = await launcher.launch({ chromePath: chromiumPath, chromeFlags: flags, userDataDir: profile,
        ignoreDefaultFlags: false, logLevel: "silent" });
    try {
        const config = formFactor === "desktop" ? (await import(path.join(modules, "lighthouse", "core", "config",
            "desktop-config.js"))).default : undefined;
        const result = await lighthouse(origin + "/", { port: chrome.port, output: "json", logLevel: "error",
            onlyCategories: ["performance", "accessibility", "best-practices", "seo"] }, config);
        const { categories, audits } = result.lhr;
        const failed = Object.values(categories).flatMap((c) => c.auditRefs)
            .filter((ref) => ref.weight > 0 && audits[ref.id].score !== null && audits[ref.id].score < 1)
            .map((ref) => `${ref.id} ${audits[ref.id].displayValue || audits[ref.id].score}`);
        return {
            scores: Object.fromEntries(Object.entries(categories).map(([k, c]) => [k, Math.round(c.score * 100)])),
            metrics: metrics.map(([id, short]) => `${short} ${audits[id].displayValue}`).join(", "),
            bytes: audits["total-byte-weight"].numericValue,
            failed: [...new Set(failed)],
        };
    } finally {
        await chrome.kill();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

// What a first visit transfers, in bytes, as the server counts the bodies that it sent: the
// page, what it loads, and what the service worker keeps, until the worker is active.
async function firstVisitBytes(dir) {
    const sent = [];
    const { server, origin } = await serve(dir, { quiet: true, sent });
    const chromium = await launch(chromiumPath);
    try {
        const page = await chromium.browser.newPage();
        await page.goto(origin + "/");
        await until("the first frame", () => page.evaluate(() => window.tavirnaFirstFrame), 60000);
        await page.evaluate(() => navigator.serviceWorker.ready);
        // Until the worker's last request is in the server's log.
        await until("the service worker's copy", () => page.evaluate(async () => {
            const kept = await caches.keys();
            return kept.length > 0 && (await (await caches.open(kept[0])).keys()).length > 0;
        }), 30000);
        await new Promise((r) => setTimeout(r, 500));
        return sent.reduce((sum, request) => sum + request.bytes, 0);
    } finally {
        await chromium.close();
        server.kill();
    }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
    const lighthouse = (await import(path.join(modules, "lighthouse", "core", "index.js"))).default;
    const launcher = await import(path.join(modules, "chrome-launcher", "dist", "index.js"));
    for (const site of sites) {
        const bytes = await firstVisitBytes(site.dir);
        console.log(`${site.name}: a first visit transfers ${bytes} bytes (${(bytes / 1e6).toFixed(2)} MB)`);
        const { server, origin } = await serve(site.dir, { quiet: true });
        try {
            for (const formFactor of ["mobile", "desktop"]) {
                const results = [];
                for (let run = 0; run < runs; ++run)
                    results.push(await lighthouseRun(lighthouse, launcher, origin, formFactor));
                // The run of the median performance score.
                const middle = median(results.map((r) => r.scores.performance));
                const shown = results.find((r) => r.scores.performance === middle);
                const { scores } = shown;
                console.log(`${site.name}, Lighthouse ${formFactor}${runs > 1 ? ` (median of ${runs})` : ""}: performance ${scores.performance}, `
                    + `accessibility ${scores.accessibility}, best practices ${scores["best-practices"]}, SEO ${scores.seo}; `
                    + `${shown.metrics}; ${Math.round(shown.bytes)} bytes`);
                if (shown.failed.length)
                    console.log(`  short of full marks: ${shown.failed.join("; ")}`);
            }
        } finally {
            server.kill();
        }
    }
}

main().catch((error) => {
    console.error(error.stack || error);
    process.exit(1);
});
