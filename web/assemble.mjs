// Makes the two files of the web build from their parts:
//   barcode-test.mjs   the module's loader, the WebAssembly module and the faces (OCR-B, IPA Gothic) gzipped and in
//                      base64, and the JavaScript interface (web/module/api.mjs): one ES module that needs nothing else
//   barcode-test.html  web/page/index.html with its style sheet and one inline module script, the module above less its
//                      export line followed by page.js: one page that works from file:// with no network
//
//   node web/assemble.mjs LOADER.js MODULE.wasm OUT_DIR     (BARCODE_PAGE_DIR: another folder of page parts)
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const FACES = {
    PACKED_OCRB: "/usr/share/fonts/opentype/ocr-b/OCRB.otf",
    PACKED_GOTHIC: "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
};
const EXPORT_LINE = "export default BarcodeTest;";
const STYLE_SLOT = '<style data-inline="page.css"></style>';
const SCRIPT_SLOT = '<script type="module" data-inline="page.js"></script>';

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

// gzip at its best, then base64: one string literal, which a browser's parser passes over cheaply.
function packed(name, bytes) {
    return `const ${name} = "${gzipSync(bytes, { level: 9 }).toString("base64")}";\n`;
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
const pageDir = process.env.BARCODE_PAGE_DIR ?? join(here, "page");
const api = read(join(here, "module", "api.mjs"), "utf8");
if (!api.trimEnd().endsWith(`\n${EXPORT_LINE}`)) {
    fail(`web/module/api.mjs must end with the line ${EXPORT_LINE}`);
}

const module =
    "// barcode-test.mjs: the barcode toolkit as WebAssembly, with its faces. Made by web/assemble.mjs.\n" +
    read(loaderPath, "utf8") +
    "\n" +
    packed("PACKED_WASM", read(wasmPath)) +
    Object.entries(FACES)
        .map(([name, path]) => packed(name, read(path)))
        .join("") +
    api;
write(join(outDir, "barcode-test.mjs"), module);

const inline = module.slice(0, module.lastIndexOf(EXPORT_LINE)) + read(join(pageDir, "page.js"), "utf8");
if (/<\/script/i.test(inline) || /<\/style/i.test(read(join(pageDir, "page.css"), "utf8"))) {
    fail("the inline script or style holds a closing tag");
}
let page = read(join(pageDir, "index.html"), "utf8");
page = slot(page, STYLE_SLOT, `<style>\n${read(join(pageDir, "page.css"), "utf8")}</style>`);
page = slot(page, SCRIPT_SLOT, `<script type="module">\n${inline}</script>`);
write(join(outDir, "barcode-test.html"), page);
