// Times the pages' start-up in Debian's headless Chromium: from navigation to the first painted
// frame of the program's first window (the page's tavirnaFirstFrame, a performance.now() taken at
// the animation frame after the program says it has painted). Each run is a new browser with an
// empty profile, so that nothing is cached; the pages take turns. Prints each page's median and
// fastest run, in milliseconds.
//   node firstframe.js --runs N --chromium PATH NAME=SITE_DIR...
"use strict";
const { serve, launch, until } = require("../../web/test/browser");

let runs = 7;
let chromiumPath = "/usr/bin/chromium";
const sites = [];
for (let i = 2; i < process.argv.length; ++i) {
    const arg = process.argv[i];
    if (arg === "--runs")
        runs = Number(process.argv[++i]);
    else if (arg === "--chromium")
        chromiumPath = process.argv[++i];
    else {
        const [name, dir] = arg.split("=");
        sites.push({ name, dir, times: [] });
    }
}

// The first frame's time on ORIGIN's page, in a new browser.
async function once(origin) {
    const chromium = await launch(chromiumPath);
    try {
        const page = await chromium.browser.newPage();
        await page.goto(origin + "/");
        return await until(`the first frame of ${origin}`,
            () => page.evaluate(() => window.tavirnaFirstFrame), 60000, 20);
    } finally {
        await chromium.close();
    }
}

async function main() {
    for (const site of sites)
        Object.assign(site, await serve(site.dir, { quiet: true }));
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
