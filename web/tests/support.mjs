// Shared by the page's tests and its benchmark: Chromium under playwright-core, a static server on 127.0.0.1,
// barcode-encode as the reference, zxing-cpp as an independent reader, and the table of rows shared with the C
// interface's tests.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, extname, join, resolve, sep } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, "../..");

// The folder holding barcode-test.html and barcode-test.mjs, and the native tool they are held against.
export const webDir = resolve(process.env.BARCODE_WEB ?? join(repoRoot, "build-web"));
export const toolPath = resolve(process.env.BARCODE_ENCODE ?? join(repoRoot, "build/cli/barcode-encode"));
export const pagePath = join(webDir, "barcode-test.html");
export const modulePath = join(webDir, "barcode-test.mjs");

export function missingInputs() {
    const missing = [pagePath, modulePath, toolPath].filter((path) => !existsSync(path));
    return missing.length ? `not built: ${missing.join(", ")}` : "";
}

export function scratchDir(prefix = "barcode-web-") {
    return mkdtempSync(join(tmpdir(), prefix));
}

const chromiumArgs = [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
];

// Debian's Chromium with a fresh, empty profile that is removed on close().
export async function launchBrowser() {
    const profile = scratchDir("barcode-web-profile-");
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
        headless: true,
        args: chromiumArgs,
        acceptDownloads: true,
        locale: "ja-JP",
    });
    return {
        context,
        async close() {
            await context.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

const contentTypes = {
    ".html": "text/html; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".css": "text/css; charset=utf-8",
};

// Serves the files of a folder on 127.0.0.1 at a free port; every path asked for is recorded.
export async function startServer(root) {
    const asked = [];
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
        asked.push(path);
        const file = resolve(root, "." + path);
        if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404, { "content-type": "text/plain" });
            response.end("not found");
            return;
        }
        response.writeHead(200, { "content-type": contentTypes[extname(file)] ?? "application/octet-stream" });
        createReadStream(file).pipe(response);
    });
    await new Promise((done) => server.listen(0, "127.0.0.1", done));
    const { port } = server.address();
    return {
        origin: `http://127.0.0.1:${port}`,
        asked,
        close: () => new Promise((done) => server.close(done)),
    };
}

export const fileUrl = () => pathToFileURL(pagePath).href;

// Opens the page with every request recorded and, as a guard, every http(s) request but the page's own refused.
// Resolves once the page says it has drawn its first symbol.
export async function openPage(context, url) {
    const page = await context.newPage();
    const requests = [];
    const sockets = [];
    page.on("request", (request) => requests.push(request.url()));
    page.on("websocket", (socket) => sockets.push(socket.url()));
    await page.route("**", (route) =>
        route.request().url() === url ? route.continue() : route.abort("blockedbyclient"),
    );
    // What the page's content security policy stopped before it became a request.
    await page.addInitScript(() => {
        window.blockedByPolicy = [];
        document.addEventListener("securitypolicyviolation", (event) =>
            window.blockedByPolicy.push(`${event.blockedURI} (blocked by ${event.violatedDirective})`),
        );
    });
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
    // Requests that leave the browser, or were tried: anything but the page itself, the blob:/data: URLs it makes in
    // memory and the parts of Chromium's own PDF viewer (chrome://, chrome-extension://) that the labels' preview
    // loads.
    const outside = async () =>
        requests
            .filter((request) => request !== url && !/^(blob|data|about|chrome|chrome-extension):/.test(request))
            .concat(sockets, await page.evaluate(() => window.blockedByPolicy));
    return { page, requests, outside, errors };
}

// Blink drops a frame's download, with no event and no error, when ten others have begun in the second before it
// (LocalFrame's burst limit; no switch, feature or setting lifts it), and the tests click the page's buttons faster
// than that. So a page's downloads are paced as a user's would be: one waits until a little more than a second has
// passed since the tenth before it began. The times are taken once Chromium has announced each download, never earlier
// than it counted it.
const burstDownloads = 10;
const burstMilliseconds = 1100;
const downloadTimes = new WeakMap();

// Clicks a button that downloads and gives the file's name and bytes.
export async function download(page, selector, trigger = () => page.click(selector)) {
    const times = downloadTimes.get(page) ?? [];
    downloadTimes.set(page, times);
    if (times.length === burstDownloads) await sleep(Math.max(0, times[0] + burstMilliseconds - performance.now()));
    const [file] = await Promise.all([page.waitForEvent("download"), trigger()]);
    times.push(performance.now());
    if (times.length > burstDownloads) times.shift();
    const path = await file.path();
    return { name: file.suggestedFilename(), bytes: readFileSync(path) };
}

// barcode-encode with the given words: its status, standard output and standard error.
export function runTool(args, options = {}) {
    const result = spawnSync(toolPath, args, { maxBuffer: 1 << 28, ...options });
    if (result.error) throw result.error;
    return { status: result.status, stdout: result.stdout, stderr: result.stderr.toString("utf8") };
}

// The bytes barcode-encode writes with -o NAME for the words given; or its message when it refuses.
export function toolFile(args, name) {
    const dir = scratchDir("barcode-web-tool-");
    try {
        const out = join(dir, name);
        const index = args.indexOf("--");
        const words = index < 0 ? [...args, "-o", out] : [...args.slice(0, index), "-o", out, ...args.slice(index)];
        const run = runTool(words);
        if (run.status !== 0) return { error: toolMessage(run.stderr), status: run.status };
        return { bytes: readFileSync(out), note: toolMessage(run.stderr) };
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// The message part of barcode-encode's first line on standard error.
export function toolMessage(stderr) {
    const first = stderr.split("\n")[0];
    return first.startsWith("barcode-encode: ") ? first.slice("barcode-encode: ".length) : first;
}

// The rows of tests/capi/same_bytes.tsv: name, type, the words of its two option columns and the data.
export function sameBytesRows(path = join(repoRoot, "tests/capi/same_bytes.tsv")) {
    return readFileSync(path, "utf8")
        .split("\n")
        .filter((line) => line && !line.startsWith("#"))
        .map((line) => {
            const [name, type, encoding, size, data] = line.split("\t");
            const words = (column) => column.split(" ").filter(Boolean);
            return { name, type, encodingWords: words(encoding), sizeWords: words(size), data };
        });
}

// barcode-encode's option words as the interface's EncodeOptions.
export function wordsToOptions(words) {
    const options = {};
    const valued = {
        "-m": ["module", Number],
        "--x-dim": ["xDim", Number],
        "--dpi": ["dpi", Number],
        "--point": ["point", Number],
        "--height": ["height", Number],
        "--ratio": ["ratio", Number],
        "--bar-reduction": ["barReduction", (v) => (v.endsWith("mm") ? v : Number(v))],
        "--start": ["start", String],
        "--stop": ["stop", String],
        "--bearer": ["bearer", String],
    };
    const flags = {
        "--check": ["check", true],
        "--no-text": ["text", false],
        "--no-requisites": ["requisites", false],
    };
    for (let i = 0; i < words.length; i++) {
        const word = words[i];
        if (valued[word]) {
            const [key, convert] = valued[word];
            options[key] = convert(words[++i]);
        } else if (flags[word]) {
            const [key, value] = flags[word];
            options[key] = value;
        } else {
            throw new Error(`no EncodeOptions field for barcode-encode's ${word}`);
        }
    }
    return options;
}

// What zxing-cpp reads in a PNG file, add-on included: {format, text}, or null. One read, not read_barcodes(),
// whose merging of the lines of a tall symbol trips an assertion in zxing-cpp 1.4.
export function zxingRead(bytes) {
    const dir = scratchDir("barcode-web-zxing-");
    try {
        const file = join(dir, "symbol.png");
        writeFileSync(file, bytes);
        const script = [
            "import json, sys, zxingcpp, PIL.Image",
            "found = zxingcpp.read_barcode(PIL.Image.open(sys.argv[1]).convert('L'), try_rotate=False,",
            "    ean_add_on_symbol=zxingcpp.EanAddOnSymbol.Read)",
            "print(json.dumps({'format': found.format.name, 'text': found.text} if found.valid else None))",
        ].join("\n");
        const run = spawnSync("/usr/bin/python3", ["-c", script, file], { encoding: "utf8" });
        if (run.status !== 0) throw new Error(`zxing-cpp could not run: ${run.stderr}`);
        return JSON.parse(run.stdout);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// The width and height a PNG's header gives, in pixels, and its resolution (pHYs, pixels a metre) in dpi.
export function pngSize(bytes) {
    const phys = bytes.indexOf("pHYs");
    const dpi = phys < 0 ? 0 : Math.round(bytes.readUInt32BE(phys + 4) * 0.0254);
    return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20), dpi };
}

// A Shift_JIS CSV from text, converted by iconv.
export function shiftJis(text) {
    const run = spawnSync("iconv", ["-f", "UTF-8", "-t", "SHIFT_JIS"], { input: text });
    if (run.status !== 0) throw new Error(`iconv could not convert the list: ${run.stderr}`);
    return run.stdout;
}
