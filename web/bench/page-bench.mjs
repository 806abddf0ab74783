// Figures for barcode-test.html and barcode-test.mjs, printed for the record (no goal is checked here): their sizes
// with and without the embedded IPA Gothic face, the time from navigation to the first symbol drawn, the time from a
// keystroke to the redrawn EAN-13, and 1,000 address rows made into labels by the page and by barcode-encode.
//
// Run from the repository's root, with the page built and npm ci done in web/:
//     BARCODE_WEB=build-web BARCODE_ENCODE=build/cli/barcode-encode node web/bench/page-bench.mjs
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { fileUrl, launchBrowser, missingInputs, modulePath, pagePath, runTool, scratchDir } from "../tests/support.mjs";

const keystrokes = 50;
const addressRows = 1000;

const missing = missingInputs();
if (missing) {
    console.error(`page-bench: ${missing}`);
    process.exit(1);
}

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const milliseconds = (ms) => `${ms.toFixed(1)} ms`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.ceil((values.length * p) / 100) - 1];

// The length of IPA Gothic's base64: the module's string literal (const PACKED_GOTHIC = "..."), or the page's element
// that holds it (<script type="text/plain" id="packed-gothic">), or 0.
function embeddedFace(text) {
    const literal = 'const PACKED_GOTHIC = "';
    const element = '<script type="text/plain" id="packed-gothic">';
    for (const [opening, closing] of [
        [literal, '"'],
        [element, "</script>"],
    ]) {
        const at = text.indexOf(opening);
        if (at >= 0) {
            const start = at + opening.length;
            return text.indexOf(closing, start) - start;
        }
    }
    return 0;
}

function sizes() {
    for (const path of [pagePath, modulePath]) {
        const bytes = readFileSync(path);
        const face = embeddedFace(bytes.toString("latin1"));
        const withoutFace = bytes.length - face;
        console.log(
            `${path.split("/").pop()}: ${megabytes(bytes.length)} (gzip ${megabytes(gzipSync(bytes).length)}), ` +
                (face
                    ? `without IPA Gothic's base64 (${megabytes(face)}): ${megabytes(withoutFace)}`
                    : "no base64 literal named for IPA Gothic found"),
        );
    }
}

// When data-ready turns "true", counted from the navigation's start, as the page itself sees it.
const readyWatch = () => {
    new MutationObserver((changes, observer) => {
        if (document.documentElement.dataset.ready === "true") {
            window.readyAt = performance.now();
            observer.disconnect();
        }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-ready"] });
};

async function firstSymbol(context) {
    const times = [];
    for (let run = 0; run < 5; run++) {
        const page = await context.newPage();
        await page.addInitScript(readyWatch);
        await page.goto(fileUrl());
        await page.waitForFunction(() => window.readyAt !== undefined);
        const { readyAt, marks } = await page.evaluate(() => ({
            readyAt: window.readyAt,
            marks: performance.getEntriesByType("mark").map((mark) => `${mark.name} ${mark.startTime.toFixed(1)}`),
        }));
        times.push(readyAt);
        if (run === 0 && marks.length) console.log(`  the page's marks (ms): ${marks.join(", ")}`);
        await page.close();
    }
    console.log(`navigation to the first symbol drawn: median ${milliseconds(median(times))} of ${times.length} loads`);
}

// Each keystroke replaces the last of twelve digits; the time runs from its keydown to the first frame after #symbol
// changed.
async function keystroke(context) {
    const page = await context.newPage();
    await page.goto(fileUrl());
    await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
    await page.selectOption("#kind", "ean");
    await page.fill("#data", "490123456789");
    await page.evaluate(() => {
        window.redraws = [];
        let keyAt = 0;
        const data = document.getElementById("data");
        data.addEventListener("keydown", (event) => (keyAt = event.timeStamp), { capture: true });
        new MutationObserver(() => {
            const started = keyAt;
            if (!started) return;
            keyAt = 0;
            requestAnimationFrame(() => window.redraws.push(performance.now() - started));
        }).observe(document.getElementById("symbol"), { childList: true, subtree: true, characterData: true });
    });
    for (let i = 0; i < keystrokes; i++) {
        const last = await page.evaluate(() => {
            const data = document.getElementById("data");
            data.focus();
            data.setSelectionRange(data.value.length - 1, data.value.length);
            return Number(data.value.at(-1));
        });
        await page.keyboard.press(String((last + 1) % 10));
        await page.waitForFunction((count) => window.redraws.length === count, i + 1);
    }
    const redraws = await page.evaluate(() => window.redraws);
    await page.close();
    console.log(
        `keystroke to the EAN-13 redrawn: median ${milliseconds(median(redraws))}, ` +
            `90th percentile ${milliseconds(percentile(redraws, 90))} of ${redraws.length}`,
    );
}

function addressList() {
    const places = [
        ["105-0011", "東京都港区芝公園4-2-8"],
        ["100-0013", "東京都千代田区霞が関1丁目3-2 郵便ビル503"],
        ["060-0001", "北海道札幌市中央区北一条西2丁目1"],
        ["530-0001", "大阪府大阪市北区梅田3-1-1"],
    ];
    const lines = ["郵便番号,住所,会社名,氏名"];
    for (let i = 0; i < addressRows; i++) {
        const [postal, address] = places[i % places.length];
        lines.push(`${postal},${address}-${(i % 40) + 1},${i % 3 ? "" : "株式会社テスト"},利用者${i + 1}`);
    }
    return Buffer.from(lines.join("\n") + "\n", "utf8");
}

function toolLabels(csv) {
    const dir = scratchDir("barcode-web-bench-");
    try {
        const list = join(dir, "list.csv");
        writeFileSync(list, csv);
        const times = [];
        for (let run = 0; run < 3; run++) {
            const started = process.hrtime.bigint();
            const result = runTool(["--addresses", list, "--labels", "-o", join(dir, "labels.pdf")]);
            times.push(Number(process.hrtime.bigint() - started) / 1e6);
            if (result.status !== 0) throw new Error(`barcode-encode --labels failed: ${result.stderr}`);
        }
        return { ms: median(times), size: readFileSync(join(dir, "labels.pdf")).length };
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

async function readyPage(context) {
    const page = await context.newPage();
    await page.goto(fileUrl());
    await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
    return page;
}

// labelsPdf() called three times in a fresh page: the first call unpacks the face.
async function apiLabels(context, csv) {
    const page = await readyPage(context);
    const runs = await page.evaluate(
        async (bytes) => {
            const csv = new Uint8Array(bytes);
            const times = [];
            let size = 0;
            for (let run = 0; run < 3; run++) {
                const started = performance.now();
                const result = await window.barcodeTest.labelsPdf(csv, {});
                times.push(performance.now() - started);
                size = result.pdf.length;
            }
            return { times, size };
        },
        [...csv],
    );
    await page.close();
    return runs;
}

// The list chosen in a fresh page, then #make-labels clicked twice: from each click to the new preview (a blob: URL
// in its src), the second once the first preview has loaded.
async function pageLabels(context, csv) {
    const page = await readyPage(context);
    await page.setInputFiles("#address-file", { name: "list.csv", mimeType: "text/csv", buffer: csv });
    await page.waitForFunction(() => document.querySelectorAll("#rows tbody tr").length > 0);
    await page.evaluate(() => {
        window.previews = [];
        let clickedAt = 0;
        document.getElementById("make-labels").addEventListener("click", () => (clickedAt = performance.now()), {
            capture: true,
        });
        const preview = document.getElementById("labels-preview");
        let shown = "";
        new MutationObserver(() => {
            const source = preview.getAttribute("src") ?? preview.getAttribute("data") ?? "";
            if (source.startsWith("blob:") && source !== shown) {
                shown = source;
                window.previews.push(performance.now() - clickedAt);
            }
        }).observe(preview, { attributes: true, attributeFilter: ["src", "data"] });
    });
    const times = [];
    for (let run = 0; run < 2; run++) {
        await page.click("#make-labels");
        await page.waitForFunction((count) => window.previews.length >= count, run + 1);
        times.push(await page.evaluate((run) => window.previews[run], run));
        await page.waitForFunction(() => !document.getElementById("make-labels").disabled);
        // The viewer drawing the preview is not counted in the next click's time.
        await (await (await page.$("#labels-preview")).contentFrame())?.waitForLoadState("load");
    }
    await page.close();
    return times;
}

async function labels(context) {
    const csv = addressList();
    const tool = toolLabels(csv);
    const api = await apiLabels(context, csv);
    const [first, ...later] = api.times;
    const apiMs = median(later);
    const [firstClick, secondClick] = await pageLabels(context, csv);
    const ratio = (ms) => (ms / tool.ms).toFixed(2);
    console.log(`${addressRows} address rows to a labels PDF:`);
    console.log(`  barcode-encode --addresses --labels: ${milliseconds(tool.ms)} (${megabytes(tool.size)})`);
    console.log(
        `  labelsPdf() in the page: ${milliseconds(apiMs)}, ${ratio(apiMs)} times the tool's ` +
            `(first call, the face unpacked: ${milliseconds(first)}; ${megabytes(api.size)})`,
    );
    console.log(
        `  #make-labels to its preview: ${milliseconds(secondClick)}, ${ratio(secondClick)} times the tool's ` +
            `(first click: ${milliseconds(firstClick)})`,
    );
}

sizes();
const browser = await launchBrowser();
try {
    await firstSymbol(browser.context);
    await keystroke(browser.context);
    await labels(browser.context);
} finally {
    await browser.close();
}
