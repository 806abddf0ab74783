// Makes the two files of the web build from their parts:
//   barcode-test.mjs   the module's loader, the WebAssembly module and the faces (OCR-B, IPA Gothic) gzipped and in
//                      base64, and the JavaScript interface (web/module/api.mjs): one ES module that needs nothing else
//   barcode-test.html  web/page/index.html with its style sheet inline, a script that declares the packed bytes, and a
//                      module script that unpacks the rest of the module above (its loader and interface, less the
//                      export line) followed by page.js, packed the same way, and runs it: one page that works from
//                      file:// with no network
//
//   node web/assemble.mjs LOADER.js MODULE.wasm OUT_DIR     (BARCODE_PAGE_DIR: another folder of page parts)
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const here = dirname(fileURLToPath(import.meta.url));
const FACES = {
    PACKED_OCRB: "/usr/share/fonts/opentype/ocr-b/OCRB.otf",
    PACKED_GOTHIC: "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
};
const EXPORT_LINE = "export default BarcodeTest;";
const STYLE_SLOT = '<style data-inline="page.css"></style>';
const SCRIPT_SLOT = '<script type="module" data-inline="page.js"></script>';

// Unpacks the page's code and runs it; when it cannot, says so where the page shows its refusals.
const BOOTSTRAP = `try {
    const packed = Uint8Array.from(atob(PACKED_PAGE_CODE), (c) => c.charCodeAt(0));
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
    const script = document.createElement("script");
    script.type = "module";
    script.textContent = await new Response(stream).text();
    document.body.append(script);
} catch (error) {
    const shown = document.getElementById("error");
    shown.textContent = \`ページのスクリプトを展開できません (the page's script cannot be unpacked): \${error.message}\`;
    shown.hidden = false;
}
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

// gzipped, then base64: one string literal, which a browser's parser passes over cheaply.
async function packed(name, bytes) {
    return `const ${name} = "${(await zopfli(bytes)).toString("base64")}";\n`;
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
const [bytes, packedCode] = await Promise.all([
    Promise.all([
        packed("PACKED_WASM", read(wasmPath)),
        ...Object.entries(FACES).map(([name, path]) => packed(name, read(path))),
    ]).then((parts) => parts.join("")),
    packed("PACKED_PAGE_CODE", Buffer.from(code, "utf8")),
]);
const module =
    "// barcode-test.mjs: the barcode toolkit as WebAssembly, with its faces. Made by web/assemble.mjs.\n" +
    `${loader}\n${bytes}${api}`;
write(join(outDir, "barcode-test.mjs"), module);

// The page's code is most of what the page weighs before the faces: gzipped, it is a quarter. The packed bytes are
// declared by a classic script, whose top-level names the module scripts see; the module script that follows unpacks
// the code and runs it as a module script of its own, which the page's 'unsafe-inline' scripts allow.
const css = read(join(pageDir, "page.css"), "utf8");
if (/<\/style/i.test(css)) {
    fail("web/page/page.css holds a closing tag");
}
const scripts =
    `<script>\n${bytes}</script>\n` +
    `<script type="module">\n${packedCode}${BOOTSTRAP}</script>`;
let page = read(join(pageDir, "index.html"), "utf8");
page = slot(page, STYLE_SLOT, `<style>\n${css}</style>`);
page = slot(page, SCRIPT_SLOT, scripts);
write(join(outDir, "barcode-test.html"), page);

for (const name of readdirSync(packs)) {
    if (!usedPacks.has(name)) {
        rmSync(join(packs, name), { force: true });
    }
}
