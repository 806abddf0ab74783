// barcode-test.html in Chromium, held against barcode-encode: the symbols its buttons download, the interface it
// sets on window, its address table and labels, its errors, its requests, its accessibility and its keyboard use.
//
// Run from the repository's root, with the page built and npm ci done in web/:
//     BARCODE_WEB=build-web BARCODE_ENCODE=build/cli/barcode-encode node --test web/tests/
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import {
    download,
    fileUrl,
    launchBrowser,
    missingInputs,
    openPage,
    pngSize,
    runTool,
    sameBytesRows,
    scratchDir,
    shiftJis,
    startServer,
    toolFile,
    toolMessage,
    webDir,
    wordsToOptions,
    zxingRead,
} from "./support.mjs";

const require = createRequire(import.meta.url);
const scratchDirs = [];
function scratch() {
    const dir = scratchDir();
    scratchDirs.push(dir);
    return dir;
}

// A file of the given bytes in a folder of its own, for barcode-encode to read.
function listFile(name, bytes) {
    const path = join(scratch(), name);
    writeFileSync(path, bytes);
    return path;
}

const formats = ["png", "svg", "pdf", "eps", "pbm"];
const kinds = ["ean", "code39", "code128", "nw7", "itf", "customer", "gs1-128", "payment", "itf14"];

// Symbols typed into the page, every kind at least once, with options set through the page's controls; read is
// what zxing-cpp finds in the PNG (null for the customer barcode, which it does not read).
const typedSymbols = [
    {
        kind: "ean",
        data: "4901234567894+12",
        words: ["--x-dim", "0.33", "--dpi", "600"],
        read: ["EAN13", "4901234567894 12"],
    },
    { kind: "ean", data: "４９０１２３４", words: ["-m", "2", "--no-text"], read: ["EAN8", "49012347"] },
    {
        kind: "code39",
        data: "CODE39",
        words: ["--check", "--ratio", "2.5", "--x-dim", "0.25", "--dpi", "600"],
        read: ["Code39", "CODE39W"],
    },
    {
        kind: "code128",
        data: "Barcode <FNC1>128",
        words: ["--start", "B", "-m", "2", "--height", "60"],
        read: ["Code128", "Barcode \u001d128"],
    },
    {
        kind: "nw7",
        data: "123456",
        words: ["--start", "A", "--stop", "B", "--check", "--ratio", "3", "--bar-reduction", "1"],
        read: ["Codabar", "123456$"],
    },
    {
        kind: "itf",
        data: "1234567",
        words: ["--check", "--bar-reduction", "0.05mm", "--x-dim", "0.5", "--dpi", "600"],
        read: ["ITF", "12345670"],
    },
    { kind: "customer", data: "10000131-3-2-503", words: ["--point", "8", "--dpi", "300"], read: null },
    {
        kind: "gs1-128",
        data: "(17)261231(10)ABC123",
        words: ["--no-requisites", "--x-dim", "0.25", "--dpi", "600"],
        read: ["Code128", "1726123110ABC123"],
    },
    {
        kind: "payment",
        data: "9191234501234567890123456789010103310123000",
        words: ["--dpi", "400"],
        read: ["Code128", "91912345012345678901234567890101033101230003"],
    },
    {
        kind: "itf14",
        data: "1491234567890",
        words: ["--bearer", "bars", "--dpi", "600"],
        read: ["ITF", "14912345678901"],
    },
];

// Inputs the page must refuse in barcode-encode's words.
const refusedSymbols = [
    { kind: "ean", data: "49012A", words: [] },
    { kind: "code39", data: "abc", words: [] },
    { kind: "ean", data: "4901234", words: ["--x-dim", "200"] },
    { kind: "nw7", data: "123", words: ["--start", "AB"] },
    { kind: "code128", data: "日本", words: ["--start", "B"] },
];

// barcode-encode's options and the controls that set them.
const valueFields = {
    "-m": "#module",
    "--x-dim": "#x-dim",
    "--dpi": "#dpi",
    "--height": "#height",
    "--ratio": "#ratio",
    "--bar-reduction": "#bar-reduction",
    "--start": "#start",
    "--stop": "#stop",
    "--point": "#point",
    "--bearer": "#bearer",
};
const checkFields = {
    "--check": ["#check", true],
    "--no-text": ["#text", false],
    "--no-requisites": ["#requisites", false],
};
const controlOf = (word) => valueFields[word] ?? checkFields[word]?.[0];

// Option words cut into one option and its value each: ["--ratio", "3", "--check"] gives [["--ratio", "3"], ["--check"]].
function optionGroups(words) {
    const groups = [];
    for (let i = 0; i < words.length; i++) {
        if (!controlOf(words[i])) throw new Error(`no control for ${words[i]}`);
        groups.push(valueFields[words[i]] ? [words[i], words[++i]] : [words[i]]);
    }
    return groups;
}

// Whether barcode-encode takes an option with a kind (it refuses one the kind has no use for).
const toolTakes = (kind, data, group) => toolFile(["-t", kind, ...group, "--", data], "x.png").bytes !== undefined;

// Two frames, for what the page does after an event to be drawn.
const settle = (page) =>
    page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// Every symbol option back to empty or its default, so that one case's options do not carry over to the next.
async function clearOptions(page) {
    await page.evaluate(() => {
        const fire = (element) => {
            element.dispatchEvent(new Event("input", { bubbles: true }));
            element.dispatchEvent(new Event("change", { bubbles: true }));
        };
        for (const id of ["x-dim", "dpi", "module", "height", "ratio", "bar-reduction", "start", "stop", "point"]) {
            const element = document.getElementById(id);
            if (element.value !== "") {
                element.value = "";
                fire(element);
            }
        }
        for (const [id, checked] of [
            ["text", true],
            ["quiet-zones", true],
            ["check", false],
            ["requisites", true],
        ]) {
            const element = document.getElementById(id);
            if (element.checked !== checked) {
                element.checked = checked;
                fire(element);
            }
        }
        const bearer = document.getElementById("bearer");
        if (bearer.value !== "frame") {
            bearer.value = "frame";
            fire(bearer);
        }
    });
}

// Sets the options through their controls, which must be offered for the kind.
async function setOptions(page, kind, words) {
    for (const [word, value] of optionGroups(words)) {
        const control = controlOf(word);
        assert.ok(
            (await page.isVisible(control)) && (await page.isEnabled(control)),
            `${control} is not offered for ${kind}`,
        );
        if (word === "--bearer") await page.selectOption(control, value);
        else if (value !== undefined) await page.fill(control, value);
        else await page.setChecked(...checkFields[word]);
    }
}

// Types the data anew and waits for the page to draw or refuse it.
async function typeData(page, data) {
    await page.fill("#data", "");
    await page.click("#data");
    await page.keyboard.type(data);
    await page.waitForFunction(
        () => document.querySelector("#symbol svg") || document.querySelector("#error").textContent.trim(),
    );
    await settle(page);
}

// Chooses the kind, clears the options left from before, sets the case's own and types its data.
async function typeSymbol(page, { kind, data, words }) {
    await page.selectOption("#kind", kind);
    await settle(page);
    await clearOptions(page);
    await setOptions(page, kind, words);
    await typeData(page, data);
}

async function expectDownloads(page, { kind, data, words }) {
    const refusal = (await page.textContent("#error")).trim();
    assert.equal(refusal, "", `the page refuses ${kind} ${data} ${words.join(" ")}`);
    const files = {};
    for (const format of formats) {
        const file = await download(page, `#download-${format}`);
        assert.equal(file.name, `barcode.${format}`);
        const expected = toolFile(["-t", kind, ...words, "--", data], `barcode.${format}`);
        assert.ok(expected.bytes, `barcode-encode refuses ${kind} ${data}: ${expected.error}`);
        assert.ok(
            file.bytes.equals(expected.bytes),
            `${kind} ${data} ${words.join(" ")}: ${format} differs from barcode-encode's (${file.bytes.length} bytes against ${expected.bytes.length})`,
        );
        files[format] = file.bytes;
    }
    return files;
}

// The contents of #rows: one entry a <tr>.
const tableRows = (page) =>
    page.$$eval("#rows tbody tr", (rows) =>
        rows.map((row) => ({
            line: Number(row.dataset.line),
            cells: [...row.cells].map((cell) => cell.textContent.trim()),
            marked: row.cells[4]?.classList.contains("row-error") ?? false,
        })),
    );

// Does what fills the table anew (a file chosen or dropped, a list option changed) and gives the new rows and the
// list's failure, once the table's body or #rows-error has been written to.
async function newTable(page, action) {
    await page.evaluate(() => {
        window.tableWritten = false;
        const observer = new MutationObserver(() => {
            window.tableWritten = true;
            observer.disconnect();
        });
        for (const selector of ["#rows tbody", "#rows-error"]) {
            observer.observe(document.querySelector(selector), { childList: true, subtree: true, characterData: true });
        }
    });
    await action();
    await page.waitForFunction(() => window.tableWritten);
    await settle(page);
    return { rows: await tableRows(page), error: (await page.textContent("#rows-error")).trim() };
}

const chooseFile = (page, name, buffer) => () =>
    page.setInputFiles("#address-file", { name, mimeType: "text/csv", buffer });

// What barcode-encode --addresses says of a list: the data of each row in order and the message for each line.
function toolRows(csv, words = []) {
    const run = runTool(["--addresses", listFile("list.csv", csv), ...words]);
    const data = run.stdout.toString("utf8").split("\n").slice(0, -1);
    const errors = new Map();
    for (const line of run.stderr.split("\n")) {
        const match = /^line (\d+): (.*)$/.exec(line);
        if (match) errors.set(Number(match[1]), match[2]);
    }
    return { data, errors };
}

function expectTable({ rows, error }, expected) {
    assert.equal(error, "", "#rows-error");
    assert.deepEqual(
        rows.map((row) => row.cells[3]),
        expected.data,
        "the customer barcode data column differs from barcode-encode --addresses' output",
    );
    for (const row of rows) {
        assert.equal(row.cells[0], String(row.line));
        assert.equal(row.cells[4], expected.errors.get(row.line) ?? "", `line ${row.line}'s error`);
        assert.equal(row.marked, row.cells[4] !== "", `line ${row.line}: class row-error only on an error`);
    }
    for (const line of expected.errors.keys()) {
        assert.ok(
            rows.some((row) => row.line === line),
            `barcode-encode reports line ${line}, the table has no such row`,
        );
    }
}

// An address list as a spreadsheet saves it in Japan: Shift_JIS, a header, a joined 住所2, quoted fields, an empty
// row, and rows whose postal code or address fails.
const addressList = shiftJis(
    [
        "郵便番号,住所,住所2,会社名,氏名",
        "105-0011,東京都港区芝公園4-2-8,,日本郵便株式会社,山田太郎",
        "123,東京都千代田区1-1,,,鈴木花子",
        "100-0013,東京都千代田区霞が関1丁目3-2,郵便ビル503,,佐藤一郎",
        ",大阪府大阪市北区,,,田中",
        ",,,,",
        '"060-0001","北海道札幌市中央区北一条西2丁目",,"株式会社""引用""",高橋',
        "",
    ].join("\r\n"),
);
// A second list, UTF-8 with a byte order mark, dropped on the page after the first (and the one axe-core sees).
const droppedList = Buffer.from(
    "\ufeff郵便番号,住所,氏名\n9999999,ＸＹＺ,伊藤\n1050011,芝公園4丁目2番8号,渡辺\nabc,港区,中村\n",
    "utf8",
);

// Sheet options set in the page's controls and the same for barcode-encode --labels.
const sheets = [
    {
        fields: {
            "#paper": "A4",
            "#label-width": "70",
            "#label-height": "33.9",
            "#grid-columns": "3",
            "#grid-rows": "8",
            "#skip": "2",
            "#outline": true,
            "#label-point": "8",
        },
        words: ["--paper", "A4", "--label", "70x33.9", "--grid", "3x8", "--skip", "2", "--outline", "--point", "8"],
    },
    {
        fields: {
            "#paper": "Letter",
            "#grid-columns": "2",
            "#grid-rows": "5",
            "#origin-x": "10",
            "#origin-y": "15",
            "#pitch-x": "90",
            "#pitch-y": "45",
            "#label-dpi": "300",
        },
        words: ["--paper", "Letter", "--grid", "2x5", "--origin", "10,15", "--pitch", "90,45", "--dpi", "300"],
    },
];

const sheetFields = [
    "#label-width",
    "#label-height",
    "#grid-columns",
    "#grid-rows",
    "#origin-x",
    "#origin-y",
    "#pitch-x",
    "#pitch-y",
    "#skip",
    "#label-point",
    "#label-dpi",
];

async function setSheet(page, fields) {
    for (const selector of sheetFields) await page.fill(selector, "");
    await page.setChecked("#outline", false);
    for (const [selector, value] of Object.entries(fields)) {
        if (typeof value === "boolean") await page.setChecked(selector, value);
        else if (selector === "#paper") await page.selectOption(selector, value);
        else await page.fill(selector, value);
    }
}

// Clicks #make-labels and waits for a new preview or a failure.
async function makeLabels(page) {
    const before = await page.$eval(
        "#labels-preview",
        (preview) => preview.getAttribute("src") ?? preview.getAttribute("data"),
    );
    await page.click("#make-labels");
    await page.waitForFunction((before) => {
        const preview = document.querySelector("#labels-preview");
        const source = preview.getAttribute("src") ?? preview.getAttribute("data");
        return (source && source !== before) || document.querySelector("#labels-error").textContent.trim();
    }, before);
    assert.equal((await page.textContent("#labels-error")).trim(), "", "#labels-error");
    assert.ok(await page.isEnabled("#download-labels"), "#download-labels stays disabled");
}

function toolLabels(csv, words) {
    const pdf = join(scratch(), "labels.pdf");
    const run = runTool(["--addresses", listFile("list.csv", csv), "--labels", ...words, "-o", pdf]);
    const messages = run.stderr.split("\n").filter(Boolean);
    return { pdf: readFileSync(pdf), messages };
}

async function dropFile(page, selector, name, bytes) {
    const transfer = await page.evaluateHandle(
        ({ name, bytes }) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([new Uint8Array(bytes)], name, { type: "text/csv" }));
            return transfer;
        },
        { name, bytes: [...bytes] },
    );
    for (const type of ["dragenter", "dragover", "drop"])
        await page.dispatchEvent(selector, type, { dataTransfer: transfer });
}

async function axeViolations(page) {
    if (!(await page.evaluate(() => "axe" in window))) {
        await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
    }
    const result = await page.evaluate(() => window.axe.run(document));
    return result.violations
        .filter((violation) => violation.impact === "serious" || violation.impact === "critical")
        .map(
            (violation) =>
                `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`,
        );
}

const missing = missingInputs();
if (missing) {
    throw new Error(`${missing}: make web and make build make them`);
}

describe("barcode-test.html", () => {
    let browser;
    let server;
    before(async () => {
        browser = await launchBrowser();
        server = await startServer(webDir);
    });
    after(async () => {
        await browser?.close();
        await server?.close();
        for (const dir of scratchDirs) rmSync(dir, { recursive: true, force: true });
    });

    for (const where of ["file", "server"]) {
        describe(`opened from ${where === "file" ? "file://" : "a local server"}`, () => {
            let opened;
            let url;
            before(async () => {
                url = where === "file" ? fileUrl() : `${server.origin}/barcode-test.html`;
                opened = await openPage(browser.context, url);
            });
            after(async () => {
                await opened?.page.close();
            });

            it("loads in Japanese, draws its first symbol and offers the interface", async () => {
                const { page } = opened;
                assert.equal(await page.getAttribute("html", "lang"), "ja");
                assert.ok(await page.$("#symbol svg"), "#symbol holds no SVG");
                assert.equal((await page.textContent("#error")).trim(), "");
                assert.ok(await page.isVisible("#privacy"), "#privacy is not visible");
                for (const format of formats)
                    assert.ok(await page.isEnabled(`#download-${format}`), `#download-${format}`);
                const api = await page.evaluate(async () => {
                    const ready = await window.barcodeTestReady;
                    return { same: ready === window.barcodeTest, kinds: [...ready.kinds], version: ready.version() };
                });
                assert.ok(api.same, "barcodeTestReady resolves to another object than window.barcodeTest");
                assert.deepEqual(api.kinds, kinds);
                assert.equal(api.version, runTool(["--version"]).stdout.toString("utf8").trim().split(" ").pop());
                assert.deepEqual(
                    await page.$$eval("#kind option", (options) => options.map((option) => option.value)),
                    kinds,
                );
                assert.deepEqual(opened.errors, [], "errors thrown in the page");
            });

            it("downloads barcode-encode's bytes for every kind typed in, and zxing-cpp reads them", async () => {
                for (const symbol of typedSymbols) {
                    await typeSymbol(opened.page, symbol);
                    const files = await expectDownloads(opened.page, symbol);
                    const { width, height, dpi } = pngSize(files.png);
                    const millimetres = (dots) => ((dots * 25.4) / dpi).toFixed(2);
                    const size = (await opened.page.textContent("#size")).trim();
                    assert.ok(
                        size.startsWith(`${millimetres(width)} × ${millimetres(height)} mm`),
                        `#size "${size}" for a PNG of ${width} x ${height} dots at ${dpi} dpi`,
                    );
                    if (symbol.read) {
                        const found = zxingRead(files.png);
                        assert.deepEqual(
                            found && [found.format, found.text],
                            symbol.read,
                            `zxing-cpp reads ${symbol.kind} ${symbol.data}`,
                        );
                    }
                }
            });

            it("shows barcode-encode's message for an input it refuses, in either language", async () => {
                const { page } = opened;
                for (const [index, symbol] of refusedSymbols.entries()) {
                    const language = index % 2 ? "en" : "ja";
                    await page.selectOption("#language", language);
                    await typeSymbol(page, symbol);
                    const expected = toolFile(["-t", symbol.kind, ...symbol.words, "--", symbol.data], "x.png");
                    assert.ok(expected.error, `barcode-encode takes ${symbol.kind} ${symbol.data}`);
                    assert.equal((await page.textContent("#error")).trim(), expected.error);
                    assert.ok(await page.isVisible("#error"), "#error is hidden");
                    assert.equal(await page.$("#symbol svg"), null, "#symbol still holds a symbol");
                    for (const format of formats)
                        assert.ok(await page.isDisabled(`#download-${format}`), `#download-${format} stays enabled`);
                }
                await page.selectOption("#language", "ja");
                await typeSymbol(page, typedSymbols[0]);
                assert.equal((await page.textContent("#error")).trim(), "");
                assert.equal(await page.isVisible("#error"), false, "#error stays visible");
            });

            it("fills the address table from a chosen file and a dropped one, as barcode-encode reads them", async () => {
                const { page } = opened;
                await page.selectOption("#encoding", "");
                const chosen = await newTable(page, chooseFile(page, "住所録.csv", addressList));
                expectTable(chosen, toolRows(addressList));
                assert.deepEqual(
                    chosen.rows.map((row) => row.cells[1]),
                    ["105-0011", "123", "100-0013", "", "060-0001"],
                    "the postal code column",
                );

                const addressOnly = await newTable(page, () => page.fill("#address-column", "住所"));
                expectTable(addressOnly, toolRows(addressList, ["--address-column", "住所"]));
                await newTable(page, () => page.fill("#address-column", ""));
                const named = await newTable(page, () => page.selectOption("#encoding", "shift_jis"));
                expectTable(named, toolRows(addressList, ["--encoding", "shift_jis"]));
                await newTable(page, () => page.selectOption("#encoding", ""));

                const dropped = await newTable(page, () => dropFile(page, "#drop-zone", "dropped.csv", droppedList));
                expectTable(dropped, toolRows(droppedList));

                const noPostalCode = Buffer.from("氏名\n山田\n");
                const failed = await newTable(page, chooseFile(page, "names.csv", noPostalCode));
                // The tool names the file by its path, which the page does not have: what follows the name is held.
                const path = listFile("names.csv", noPostalCode);
                const expected = toolMessage(runTool(["--addresses", path]).stderr)
                    .split(`'${path}' `)[1]
                    .split(";")[0];
                assert.ok(failed.error.includes(expected), `#rows-error lacks "${expected}"`);
            });

            it("makes barcode-encode's labels PDF for the sheet options set", async () => {
                const { page } = opened;
                expectTable(await newTable(page, chooseFile(page, "住所録.csv", addressList)), toolRows(addressList));
                for (const sheet of where === "file" ? sheets : sheets.slice(0, 1)) {
                    await setSheet(page, sheet.fields);
                    await makeLabels(page);
                    const file = await download(page, "#download-labels");
                    const expected = toolLabels(addressList, sheet.words);
                    assert.equal(file.name, "labels.pdf");
                    assert.ok(
                        file.bytes.equals(expected.pdf),
                        `labels.pdf with ${sheet.words.join(" ")} differs from barcode-encode's (${file.bytes.length} bytes against ${expected.pdf.length})`,
                    );
                    const messages = (await page.innerText("#labels-messages"))
                        .split("\n")
                        .map((line) => line.trim())
                        .filter(Boolean);
                    assert.deepEqual(messages, expected.messages);
                    const preview = await page.$eval("#labels-preview", (element) => ({
                        source: element.getAttribute("src") ?? element.getAttribute("data") ?? "",
                        title: element.getAttribute("title") ?? "",
                    }));
                    assert.match(preview.source, /^blob:/);
                    assert.notEqual(preview.title, "");
                }
            });

            it("asks for nothing over the network", async () => {
                assert.deepEqual(await opened.outside(), [], "requests, or attempts, beside the page's own");
                if (where === "server") {
                    // Chromium itself asks for /favicon.ico when the page names no icon; that is not the page's doing.
                    const asked = server.asked.filter((path) => path !== "/favicon.ico");
                    assert.deepEqual([...new Set(asked)], ["/barcode-test.html"]);
                }
            });
        });
    }

    describe("the options each kind takes", () => {
        const samples = {
            ean: "490123456789",
            code39: "ABC",
            code128: "ABC",
            nw7: "123",
            itf: "1234",
            customer: "1050011",
            "gs1-128": "(01)04912345678904",
            payment: "9191234501234567890123456789010103310123000",
            itf14: "1491234567890",
        };
        const probes = [
            ["--ratio", "2.5"],
            ["--check"],
            ["--start", "B"],
            ["--stop", "B"],
            ["--bearer", "none"],
            ["--point", "10"],
            ["--no-requisites"],
            ["--bar-reduction", "1"],
            ["--height", "100"],
            ["--no-text"],
        ];
        // Options set for one kind, then the kind changed: the new symbol has those the new kind takes, and no other.
        const changes = [
            { from: { kind: "code39", data: "ABC", words: ["--ratio", "3", "--check", "--x-dim", "0.5"] }, to: "ean" },
            { from: { kind: "itf14", data: "1491234567890", words: ["--bearer", "none", "--ratio", "3"] }, to: "itf" },
            { from: { kind: "customer", data: "1050011", words: ["--point", "9"] }, to: "code128" },
            { from: { kind: "nw7", data: "123", words: ["--start", "B", "--stop", "C", "--check"] }, to: "code128" },
            { from: { kind: "gs1-128", data: "(17)261231", words: ["--no-requisites", "-m", "3"] }, to: "payment" },
        ];
        let opened;
        before(async () => {
            opened = await openPage(browser.context, fileUrl());
        });
        after(async () => {
            await opened?.page.close();
        });

        it("offers a control for each option barcode-encode takes with the kind, and only for those", async () => {
            const mismatches = [];
            for (const kind of kinds) {
                await opened.page.selectOption("#kind", kind);
                await settle(opened.page);
                for (const probe of probes) {
                    const control = controlOf(probe[0]);
                    const offered = (await opened.page.isVisible(control)) && (await opened.page.isEnabled(control));
                    if (offered !== toolTakes(kind, samples[kind], probe)) {
                        mismatches.push(
                            `${kind}: ${control} ${offered ? "offered" : "not offered"}, ${probe[0]} ${offered ? "refused" : "taken"} by barcode-encode`,
                        );
                    }
                }
            }
            assert.deepEqual(mismatches, []);
        });

        it("passes no option the new kind does not take when the kind changes", async () => {
            for (const { from, to } of changes) {
                await typeSymbol(opened.page, from);
                await opened.page.selectOption("#kind", to);
                await typeData(opened.page, samples[to]);
                const words = optionGroups(from.words)
                    .filter((group) => toolTakes(to, samples[to], group))
                    .flat();
                await expectDownloads(opened.page, { kind: to, data: samples[to], words });
            }
        });
    });

    describe("window.barcodeTest", () => {
        let opened;
        before(async () => {
            opened = await openPage(browser.context, `${server.origin}/barcode-test.html`);
        });
        after(async () => {
            await opened?.page.close();
        });

        it("gives barcode-encode's customer barcode data for a postal code and an address, or its message", async () => {
            const pairs = [
                ["105-0011", "東京都港区芝公園4-2-8"],
                ["1000013", "東京都千代田区霞が関1丁目3-2 郵便ビル503"],
                ["０６００００１", "北海道札幌市中央区北一条西２丁目"],
                ["123", "東京都千代田区1-1"],
            ];
            const csv = Buffer.from(["郵便番号,住所", ...pairs.map((pair) => pair.join(","))].join("\n") + "\n");
            const expected = toolRows(csv);
            const got = await opened.page.evaluate(
                (pairs) =>
                    pairs.map(([postalCode, address]) => {
                        try {
                            return { data: window.barcodeTest.customerData(postalCode, address), error: "" };
                        } catch (error) {
                            return { data: "", error: error.message };
                        }
                    }),
                pairs,
            );
            // The list's first data row is its line 2.
            assert.deepEqual(
                got,
                pairs.map((pair, index) => ({
                    data: expected.data[index],
                    error: expected.errors.get(index + 2) ?? "",
                })),
            );
        });

        it("gives barcode-encode's bytes, elements and note for every row of the shared table, or its refusal", async () => {
            const rows = sameBytesRows();
            const results = await opened.page.evaluate(
                ({ rows, formats }) => {
                    const base64 = (bytes) => {
                        let text = "";
                        for (let i = 0; i < bytes.length; i += 0x8000)
                            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
                        return btoa(text);
                    };
                    return rows.map(({ type, data, options }) => {
                        try {
                            const symbol = window.barcodeTest.encode(type, data, options);
                            const files = Object.fromEntries(
                                formats.map((format) => [format, base64(symbol[format]())]),
                            );
                            return {
                                elements: symbol.elements,
                                note: symbol.note,
                                widthDots: symbol.widthDots,
                                heightDots: symbol.heightDots,
                                files,
                            };
                        } catch (error) {
                            return { error: error.message };
                        }
                    });
                },
                {
                    rows: rows.map((row) => ({
                        type: row.type,
                        data: row.data,
                        options: wordsToOptions([...row.encodingWords, ...row.sizeWords]),
                    })),
                    formats,
                },
            );
            const failures = [];
            rows.forEach((row, index) => {
                const got = results[index];
                const args = ["-t", row.type, ...row.encodingWords, ...row.sizeWords, "--", row.data];
                const png = toolFile(args, "x.png");
                if (png.error !== undefined || got.error !== undefined) {
                    if (got.error !== png.error)
                        failures.push(
                            `${row.name}: the page says ${JSON.stringify(got.error)}, barcode-encode ${JSON.stringify(png.error)}`,
                        );
                    return;
                }
                for (const format of formats) {
                    const expected = toolFile(args, `x.${format}`).bytes;
                    const bytes = Buffer.from(got.files[format], "base64");
                    if (!bytes.equals(expected))
                        failures.push(
                            `${row.name} (${format}): ${bytes.length} bytes, barcode-encode ${expected.length}, not the same`,
                        );
                }
                if (got.note !== png.note)
                    failures.push(
                        `${row.name}: note ${JSON.stringify(got.note)}, barcode-encode ${JSON.stringify(png.note)}`,
                    );
                const elements = runTool(["-t", row.type, ...row.encodingWords, "--", row.data])
                    .stdout.toString("utf8")
                    .trim();
                if (got.elements !== elements)
                    failures.push(`${row.name}: elements ${got.elements}, barcode-encode ${elements}`);
                const size = pngSize(png.bytes);
                if (got.widthDots !== size.width || got.heightDots !== size.height) {
                    failures.push(
                        `${row.name}: ${got.widthDots} x ${got.heightDots} dots, the PNG ${size.width} x ${size.height}`,
                    );
                }
            });
            assert.deepEqual(failures, []);
        });
    });

    describe("language, accessibility, keyboard and clipboard", () => {
        let opened;
        before(async () => {
            opened = await openPage(browser.context, fileUrl());
        });
        after(async () => {
            await opened?.page.close();
        });

        it("has no serious or critical axe-core violation in either language, with a symbol and with the labels table", async () => {
            const { page } = opened;
            expectTable(await newTable(page, chooseFile(page, "dropped.csv", droppedList)), toolRows(droppedList));
            await makeLabels(page);
            for (const language of ["ja", "en"]) {
                await page.selectOption("#language", language);
                assert.equal(await page.getAttribute("html", "lang"), language);
                assert.deepEqual(await axeViolations(page), [], `axe-core in ${language}`);
            }
            await typeSymbol(page, refusedSymbols[0]);
            assert.deepEqual(await axeViolations(page), [], "axe-core with an error shown");
        });

        it("leaves no Japanese in English in a label, button, heading or kind, but the language's own name", async () => {
            const { page } = opened;
            await page.selectOption("#language", "en");
            const japanese = await page.evaluate(() =>
                [...document.querySelectorAll("label, button, legend, h1, h2, h3, th, caption, summary, #kind option")]
                    .filter((element) => !element.closest("#language") && element.htmlFor !== "language")
                    .flatMap((element) => [element.textContent, element.getAttribute("aria-label") ?? ""])
                    .filter((text) => /[\u3040-\u30ff\u4e00-\u9fff]/.test(text))
                    .map((text) => text.trim()),
            );
            await page.selectOption("#language", "ja");
            assert.deepEqual(japanese, []);
        });

        it("copies the symbol's SVG to the clipboard as text", async () => {
            const { page } = opened;
            await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
            const symbol = { kind: "itf", data: "1234", words: ["--check", "-m", "3"] };
            await typeSymbol(page, symbol);
            await page.evaluate(() => navigator.clipboard.writeText(""));
            await page.click("#copy-svg");
            await page.waitForFunction(() => document.querySelector("#status").textContent.trim() !== "");
            const copied = await page.evaluate(() => navigator.clipboard.readText());
            const expected = toolFile(["-t", symbol.kind, ...symbol.words, "--", symbol.data], "x.svg").bytes;
            assert.equal(copied, expected.toString("utf8"));
        });

        it("reaches the kind, the data and the downloads by Tab, and works them by keys", async () => {
            const { page } = opened;
            await page.reload();
            await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
            const tabTo = async (id) => {
                for (let presses = 0; presses < 80; presses++) {
                    await page.keyboard.press("Tab");
                    if ((await page.evaluate(() => document.activeElement?.id)) === id) return;
                }
                assert.fail(`Tab does not reach #${id}`);
            };
            await tabTo("kind");
            await page.keyboard.press("ArrowDown");
            assert.equal(await page.inputValue("#kind"), "code39", "ArrowDown on #kind");
            await tabTo("data");
            await page.keyboard.press("Control+A");
            await page.keyboard.type("KEYS");
            await page.waitForFunction(() => document.querySelector("#symbol svg"));
            await settle(page);
            await tabTo("download-png");
            const byEnter = await download(page, "#download-png", () => page.keyboard.press("Enter"));
            assert.ok(
                byEnter.bytes.equals(toolFile(["-t", "code39", "--", "KEYS"], "x.png").bytes),
                "Enter downloads the PNG of what was typed",
            );
            await tabTo("download-svg");
            const bySpace = await download(page, "#download-svg", () => page.keyboard.press(" "));
            assert.equal(bySpace.name, "barcode.svg");
        });
    });
});
