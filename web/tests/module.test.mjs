// barcode-test.mjs under node against barcode-encode: the same files byte for byte for the same kind, data and
// options, the same message for a refusal, and the same rows and label sheet of an address list.
//   node --test web/tests/module.test.mjs
// after make web and make build. BARCODE_ENCODE names the tool (by default build/cli/barcode-encode), and BARCODE_WEB
// the folder of the module (by default build-web).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const tool = resolve(process.env.BARCODE_ENCODE ?? join(root, "build/cli/barcode-encode"));
const modulePath = join(process.env.BARCODE_WEB ?? join(root, "build-web"), "barcode-test.mjs");
const FORMATS = ["png", "svg", "pdf", "eps", "pbm"];

let bt;
let work;
before(async () => {
    const { default: BarcodeTest } = await import(pathToFileURL(modulePath).href);
    bt = await BarcodeTest();
    work = mkdtempSync(join(tmpdir(), "barcode-test-module-"));
});
after(() => rmSync(work, { recursive: true, force: true }));

// The tool run in the work folder: its exit status, standard output and standard error.
function run(args) {
    const result = spawnSync(tool, args, { cwd: work, encoding: "utf8" });
    assert.equal(result.error, undefined, `cannot run ${tool}`);
    return result;
}

// The cases of the C interface's byte comparison, by name: type, options as the tool takes them, data.
function sameBytesCases() {
    const cases = new Map();
    for (const line of readFileSync(join(root, "tests/capi/same_bytes.tsv"), "utf8").split("\n")) {
        if (line === "" || line.startsWith("#")) {
            continue;
        }
        const [name, type, encoding, size, data] = line.split("\t");
        const args = [encoding, size].join(" ").split(" ").filter((arg) => arg !== "");
        cases.set(name, { type, args, data });
    }
    return cases;
}

// The tool's options as encode() takes them.
function optionsOf(args) {
    const numbers = {
        "-m": "module",
        "--x-dim": "xDim",
        "--dpi": "dpi",
        "--point": "point",
        "--height": "height",
        "--ratio": "ratio",
    };
    const texts = { "--start": "start", "--stop": "stop", "--bearer": "bearer" };
    const flags = {
        "--check": ["check", true],
        "--no-text": ["text", false],
        "--no-requisites": ["requisites", false],
    };
    const options = {};
    for (let i = 0; i < args.length; ++i) {
        const arg = args[i];
        if (numbers[arg]) {
            options[numbers[arg]] = Number(args[++i]);
        } else if (texts[arg]) {
            options[texts[arg]] = args[++i];
        } else if (arg === "--bar-reduction") {
            const value = args[++i];
            options.barReduction = value.endsWith("mm") ? value : Number(value);
        } else if (flags[arg]) {
            options[flags[arg][0]] = flags[arg][1];
        } else {
            throw new Error(`no option of encode() for ${arg}`);
        }
    }
    return options;
}

describe("symbols", () => {
    const cases = sameBytesCases();
    // Every kind at least once, with dots, millimetres, point sizes, a note, bar reduction and the forms' options.
    const names = ["ean-add-on-5", "code39-check", "code128-c", "nw7-check", "itf-mm-reduction", "customer-point-note",
        "gs1-128-no-req", "payment", "itf14-bars", "ean13-mm-note", "ean-full-width"];

    for (const name of names) {
        test(`${name}: every file is barcode-encode's`, () => {
            const { type, args, data } = cases.get(name);
            const symbol = bt.encode(type, data, optionsOf(args));
            for (const format of FORMATS) {
                const file = `${name}.${format}`;
                const result = run(["-t", type, ...args, "-o", file, data]);
                assert.equal(result.status, 0, result.stderr);
                assert.deepEqual(Buffer.from(symbol[format]()), readFileSync(join(work, file)), `${name} ${format}`);
                // The note is what the tool says on standard error, after its name.
                assert.equal(symbol.note === "" ? "" : `barcode-encode: ${symbol.note}\n`, result.stderr);
            }
        });
    }

    test("the element string and text are the tool's", () => {
        const { type, args, data } = cases.get("ean-add-on-5");
        const symbol = bt.encode(type, data, optionsOf(args));
        // Without -o the tool prints the element string and takes no size options.
        const printed = run(["-t", type, data]);
        assert.equal(`${symbol.elements}\n`, printed.stdout);
        assert.equal(symbol.text, "9784912345671");
    });

    // A refusal's message is the tool's, without the name it puts before a usage error.
    const refused = ["code39-emoji", "code128-japanese", "code128-start-emoji", "nw7-start-full-width", "ratio-ean",
        "reduction-whole-bar-mm", "start-two-characters"];
    for (const name of refused) {
        test(`${name}: refused in the tool's words`, () => {
            const { type, args, data } = cases.get(name);
            const result = run(["-t", type, ...args, "-o", `${name}.png`, data]);
            assert.notEqual(result.status, 0);
            const message = result.stderr.split("\n")[0].replace(/^barcode-encode: /, "");
            assert.throws(() => bt.encode(type, data, optionsOf(args)), { message });
        });
    }

    test("options are checked before the library sees them", () => {
        assert.throws(() => bt.encode("ean", "4901234", { xdim: 0.33 }), TypeError);
        assert.throws(() => bt.encode("ean", "4901234", { module: 2.5 }), TypeError);
        assert.throws(() => bt.encode("ean", "4901234", { text: "no" }), TypeError);
        assert.throws(() => bt.encode("ean", "4901234", { module: 2, xDim: 0.33 }), {
            message: "-m and --x-dim both set the module width; give one of them",
        });
        assert.equal(bt.encode("ean", "4901234", { xDim: undefined, dpi: 300 }).dpi, 300);
    });
});

test("customer barcode data of an address", () => {
    assert.equal(bt.customerData("105-0011", "東京都港区芝公園4-2-8"), "10500114-2-8");
    assert.throws(() => bt.customerData("", "東京都港区芝公園4-2-8"), Error);
});

describe("an address list in Shift_JIS with a row that fails", () => {
    const text = [
        "郵便番号,住所,氏名",
        "105-0011,東京都港区芝公園4-2-8,山田太郎",
        "abc,大阪府大阪市北区梅田1-1,鈴木花子",
        "100-0013,東京都千代田区霞が関1-3-2-503,佐藤一郎",
        "",
    ].join("\r\n");
    let list;
    before(() => {
        const converted = spawnSync("iconv", ["-f", "UTF-8", "-t", "CP932"], { input: text });
        assert.equal(converted.status, 0);
        list = new Uint8Array(converted.stdout);
        writeFileSync(join(work, "addresses.csv"), list);
    });

    test("its rows are the tool's lines and messages", () => {
        const rows = bt.addressRows(list);
        const result = run(["--addresses", "addresses.csv"]);
        assert.deepEqual(rows.map((row) => row.data), result.stdout.split("\n").slice(0, -1));
        const messages = rows.filter((row) => row.error !== "").map((row) => `line ${row.line}: ${row.error}`);
        assert.deepEqual(messages, result.stderr.split("\n").filter((line) => line.startsWith("line ")));
        assert.deepEqual(rows.map((row) => [row.line, row.postalCode, row.address]), [
            [2, "105-0011", "東京都港区芝公園4-2-8"],
            [3, "abc", "大阪府大阪市北区梅田1-1"],
            [4, "100-0013", "東京都千代田区霞が関1-3-2-503"],
        ]);
        assert.deepEqual(bt.addressRows(list, { encoding: "shift_jis" }), rows);
    });

    test("a list whose columns cannot be found is refused with the tool's message", () => {
        const result = run(["--addresses", "addresses.csv", "--postal-column", "9"]);
        const message = result.stderr.split("\n")[0].replace(/^barcode-encode: /, "");
        assert.throws(() => bt.addressRows(list, { postalColumn: "9" }), { message });
    });

    const sheets = [
        ["the defaults", {}, []],
        [
            "a sheet of its own",
            { paper: "B5", label: [86, 42], grid: [2, 5], origin: [5, 10], pitch: [86, 44], skip: 1, outline: true,
                point: 9, dpi: 300, face: "gothic" },
            ["--paper", "B5", "--label", "86x42", "--grid", "2x5", "--origin", "5,10", "--pitch", "86,44", "--skip",
                "1", "--outline", "--point", "9", "--dpi", "300", "--face", "gothic"],
        ],
    ];
    for (const [name, options, args] of sheets) {
        test(`labels, ${name}: the tool's PDF and messages`, async () => {
            const labels = await bt.labelsPdf(list, options);
            const result = run(["--addresses", "addresses.csv", "--labels", "-o", "labels.pdf", ...args]);
            assert.deepEqual(Buffer.from(labels.pdf), readFileSync(join(work, "labels.pdf")));
            assert.deepEqual(labels.messages, result.stderr.split("\n").filter((line) => line !== ""));
        });
    }

    test("labels refused: the tool's message", async () => {
        const result = run(["--addresses", "addresses.csv", "--labels", "-o", "labels.pdf", "--grid", "9x9"]);
        const message = result.stderr.split("\n")[0].replace(/^barcode-encode: /, "");
        await assert.rejects(bt.labelsPdf(list, { grid: [9, 9] }), { message });
    });
});
