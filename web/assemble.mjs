// Makes the two files of the web build from their parts:
//   barcode-test.mjs   the module's loader, the WebAssembly module (the symbols' OCR-B compiled in) and the labels'
//                      face (IPA Gothic) gzipped and in base64, and the JavaScript interface (web/module/api.mjs): one
//                      ES module that needs nothing else
//   barcode-test.html  web/page/index.html with its style sheet inline, one script holding the module above (its
//                      loader, the WebAssembly module and the interface, less the export line) followed by
//                      page.js; then IPA Gothic's bytes as the text of an element that no script engine parses, read
//                      on the first sheet of labels: one page that works from file:// with no network
//
//   node web/assemble.mjs LOADER.js MODULE.wasm OUT_DIR     (BARCODE_PAGE_DIR: another folder of page parts)
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const here = dirname(fileURLToPath(import.meta.url));
const GOTHIC_FACE = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const EXPORT_LINE = "export default BarcodeTest;";
const STYLE_SLOT = '<style data-inline="page.css"></style>';
const SCRIPT_SLOT = '<script type="module" data-inline="page.js"></script>';
const LICENCES_SLOT = '<pre data-inline="licences.txt"></pre>';
const GOTHIC_ELEMENT = "packed-gothic";

// PACKED_GOTHIC reads the face's element, which follows the page's script, when the first sheet of labels asks for it.
const GOTHIC_GETTER = `Object.defineProperty(globalThis, "PACKED_GOTHIC", {
    get() {
        const element = document.getElementById("${GOTHIC_ELEMENT}");
        if (!element) {
            throw new Error("the page is still loading its Japanese face; try again when it has loaded");
        }
        return element.textContent;
    },
});
`;

function fail(message) {
    console.error(`assemble: ${message}`);
    process.exit(1);
}

function read(path, encoding) {
    try {
        return readFileSync(path, encoding);
    } catch (error) {
        fail(`cannot read ${path}: ${error.message}`);
    }
}

// Written under a temporary name and renamed, so that a failed run leaves no half-written file.
function write(path, text) {
    writeFileSync(`${path}.part`, text);
    renameSync(`${path}.part`, path);
}

// gzip as small as it gets, by zopfli: a twentieth smaller than zlib's best, at seconds where that takes
// milliseconds. Each result is kept in OUT_DIR/packed under its input's hash, so that the faces are compressed once
// and a run compresses only what changed; what a run did not use is removed after it.
const usedPacks = new Set();
async function zopfli(bytes) {
    const key = createHash("sha256").update(bytes).digest("hex");
    const kept = join(packs, `${key}.gz`);
    usedPacks.add(`${key}.gz`);
    if (existsSync(kept)) {
        return readFileSync(kept);
    }
    const input = join(packs, `${key}.in`);
    writeFileSync(input, bytes);
    try {
        const { stdout } = await promisify(execFile)("zopfli", ["-c", input], {
            encoding: "buffer",
            maxBuffer: 1 << 30,
        });
        write(kept, stdout);
        return stdout;
    } catch (error) {
        fail(`zopfli cannot compress (run scripts/install-deps.sh): ${error.message}`);
    } finally {
        rmSync(input, { force: true });
    }
}

// gzipped, then base64.
async function base64(bytes) {
    return (await zopfli(bytes)).toString("base64");
}

// One string literal, which a browser's parser passes over cheaply.
async function packed(name, bytes) {
    return `const ${name} = "${await base64(bytes)}";\n`;
}

function slot(page, marker, replacement) {
    const at = page.indexOf(marker);
    if (at < 0 || page.indexOf(marker, at + 1) >= 0) {
        fail(`web/page/index.html must hold ${marker} once`);
    }
    return page.slice(0, at) + replacement + page.slice(at + marker.length);
}

const [loaderPath, wasmPath, outDir] = process.argv.slice(2);
if (!outDir) {
    fail("usage: node web/assemble.mjs LOADER.js MODULE.wasm OUT_DIR");
}
const packs = join(outDir, "packed");
const pageDir = process.env.BARCODE_PAGE_DIR ?? join(here, "page");
const api = read(join(here, "module", "api.mjs"), "utf8");
if (!api.trimEnd().endsWith(`\n${EXPORT_LINE}`)) {
    fail(`web/module/api.mjs must end with the line ${EXPORT_LINE}`);
}

mkdirSync(packs, { recursive: true });
const loader = read(loaderPath, "utf8");
const code = `${loader}\n${api.slice(0, api.lastIndexOf(EXPORT_LINE))}${read(join(pageDir, "page.js"), "utf8")}`;
const [wasm, gothic] = await Promise.all([packed("PACKED_WASM", read(wasmPath)), base64(read(GOTHIC_FACE))]);
const licenceText = read(join(pageDir, "licences.txt"), "utf8");
if (licenceText.includes("*/")) {
    fail("web/page/licences.txt holds */");
}
const module =
    "// barcode-test.mjs: the barcode toolkit as WebAssembly, with its faces. Made by web/assemble.mjs.\n" +
    `/*\n${licenceText}*/\n` +
    `${loader}\n${wasm}const PACKED_GOTHIC = "${gothic}";\n${api}`;
write(join(outDir, "barcode-test.mjs"), module);

// The page's code runs as a classic script, where the parser meets it: a module script would wait for the whole
// document, face and all. Its names live in a block, apart from the window's; the packed bytes before it are the
// script's own. The face comes last, so that the first symbol is drawn while the parser still reads it.
const css = read(join(pageDir, "page.css"), "utf8");
if (/<\/style/i.test(css)) {
    fail("web/page/page.css holds a closing tag");
}
if (/<\/script/i.test(code)) {
    fail("the page's code holds a closing script tag");
}
const scripts =
    `<script>\n"use strict";\n${wasm}${GOTHIC_GETTER}{\n${code}}\n</script>\n` +
    `<script type="text/plain" id="${GOTHIC_ELEMENT}">${gothic}</script>`;
let page = read(join(pageDir, "index.html"), "utf8");
page = slot(page, STYLE_SLOT, `<style>\n${css}</style>`);
page = slot(page, SCRIPT_SLOT, scripts);
const licences = licenceText.replace(/&/g, "&amp;").replace(/</g, "&lt;");
page = slot(page, LICENCES_SLOT, `<pre>${licences}</pre>`);
write(join(outDir, "barcode-test.html"), page);

for (const name of readdirSync(packs)) {
    if (!usedPacks.has(name)) {
        rmSync(join(packs, name), { force: true });
    }
}
