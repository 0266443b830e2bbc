// What the browser test and the page's benchmark both start: a loopback static server of a site,
// on a free port, and Debian's Chromium, headless, with an empty profile of its own.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

// Serves DIR on 127.0.0.1 as a host should (web/serve.py); resolves to { server, origin } once
// the server says which port it took. It logs each request to stderr unless QUIET; with
// REQUESTED, an array, the path of each request that its log names is pushed onto it, and with
// SENT, { path, bytes }, the bytes of the body that the server sent for it.
function serve(dir, { quiet = false, requested = null, sent = null } = {}) {
    return new Promise((resolve, reject) => {
        const server = spawn("python3", ["-u", path.join(__dirname, "..", "serve.py"), dir, "0"],
            { stdio: ["ignore", "pipe", requested || sent ? "pipe" : quiet ? "ignore" : "inherit"] });
        server.on("error", reject);
        if (requested || sent) {
            let partial = "";
            server.stderr.on("data", (data) => {
                const lines = (partial + data).split("\n");
                partial = lines.pop();
                for (const line of lines) {
                    const request = /"[A-Z]+ (\S+) HTTP\/[\d.]+" \S+ (\S+)/.exec(line);
                    if (request && requested)
                        requested.push(request[1]);
                    if (request && sent)
                        sent.push({ path: request[1], bytes: Number(request[2]) || 0 });
                    if (!quiet)
                        process.stderr.write(line + "\n");
                }
            });
        }
        server.stdout.on("data", (data) => {
            const port = /port (\d+)/.exec(String(data));
            if (port)
                resolve({ server, origin: `http://127.0.0.1:${port[1]}` });
        });
    });
}

// Chromium in a 521 x 700 viewport at scale 1, in which the page draws Form1 at its own size, a CSS
// pixel to each of its pixels (a wider one scales it up); close() ends it and removes its profile.
async function launch(chromium) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavirna-chromium-"));
    const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        // WebGL from the CPU: headless Chromium without a GPU offers it only through SwiftShader.
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
        `--user-data-dir=${profile}`];
    // Chromium's sandbox refuses to start as root; anyone else keeps it.
    if (process.getuid() === 0)
        flags.push("--no-sandbox");
    const browser = await puppeteer.launch({
        executablePath: chromium, ignoreDefaultArgs: true, args: flags, pipe: true,
        defaultViewport: { width: 521, height: 700, deviceScaleFactor: 1 },
    });
    return {
        browser,
        async close() {
            await browser.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

// Resolves to CONDITION's first true value, polled every INTERVAL ms; rejects after TIMEOUT ms.
async function until(what, condition, timeout = 30000, interval = 100) {
    const start = Date.now();
    for (;;) {
        const value = await condition();
        if (value)
            return value;
        if (Date.now() - start > timeout)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((r) => setTimeout(r, interval));
    }
}

module.exports = { serve, launch, until };
