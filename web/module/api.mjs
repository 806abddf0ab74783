// The JavaScript interface of barcode-test.mjs (web/barcode-test.d.ts) over the WebAssembly module: symbols through
// the C interface's bt_* functions, address lists and label sheets through the web boundary (web/*.cpp), which reads
// them as barcode-encode --addresses does. The assembler puts this file after the module's loader
// (BarcodeTestWasm) and the packed bytes (PACKED_WASM, PACKED_GOTHIC: gzip, then base64).

const KINDS = Object.freeze(["ean", "code39", "code128", "nw7", "itf", "customer", "gs1-128", "payment", "itf14"]);
const GOTHIC_FOLDER = "/usr/share/fonts/opentype/ipafont-gothic";
// The folder the tool runs in, and the names its messages give the list and the sheet.
const WORK_FOLDER = "/tmp";
const LIST_FILE = "addresses.csv";
const LABELS_FILE = "labels.pdf";
const BEARERS = { frame: 0, bars: 1, none: 2 };
const FORMATS = ["png", "pbm", "svg", "pdf", "eps"];

// The bytes of a packed text as a stream: base64 decoded, then gunzipped as they are read.
function unpackStream(packed) {
    const text = atob(packed);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) {
        bytes[i] = text.charCodeAt(i);
    }
    return new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
}

async function unpack(packed) {
    return new Uint8Array(await new Response(unpackStream(packed)).arrayBuffer());
}

// The WebAssembly module compiled as it is unpacked, where the engine compiles a stream; whole, elsewhere.
function instantiate(imports) {
    if (typeof WebAssembly.instantiateStreaming === "function") {
        const response = new Response(unpackStream(PACKED_WASM), { headers: { "Content-Type": "application/wasm" } });
        return WebAssembly.instantiateStreaming(response, imports);
    }
    return unpack(PACKED_WASM).then((bytes) => WebAssembly.instantiate(bytes, imports));
}

function describe(value) {
    return typeof value === "string" ? `'${value}'` : String(value);
}

function requireType(name, value, test, what) {
    if (!test(value)) {
        throw new TypeError(`${name} must be ${what}, not ${describe(value)}`);
    }
    return value;
}

const isWhole = (value) => Number.isInteger(value);
const isNumber = (value) => typeof value === "number" && Number.isFinite(value);
const isFlag = (value) => typeof value === "boolean";
const isText = (value) => typeof value === "string";

// The options an object gives, those left out or undefined dropped; an unknown name is a TypeError.
function givenOptions(options, names, function_) {
    if (options === undefined || options === null) {
        return {};
    }
    if (typeof options !== "object") {
        throw new TypeError(`${function_}(): the options must be an object, not ${describe(options)}`);
    }
    const given = {};
    for (const [name, value] of Object.entries(options)) {
        if (!names.includes(name)) {
            throw new TypeError(`${function_}(): unknown option '${name}'`);
        }
        if (value !== undefined && value !== null) {
            given[name] = value;
        }
    }
    return given;
}

async function BarcodeTest() {
    // The loader asks for the module at once, so that instantiated is set before it returns.
    let instantiated;
    const loaded = BarcodeTestWasm({
        instantiateWasm(imports, receive) {
            instantiated = instantiate(imports).then(({ instance, module }) => receive(instance, module));
            return {};
        },
        print: () => {},
        printErr: () => {},
    });
    await instantiated;
    const wasm = await loaded;
    wasm.FS.chdir(WORK_FOLDER);
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();

    // ---- Memory: texts and bytes in, out pointers, buffers handed out ----

    // Runs use with a copy of bytes in the module's memory (its pointer and length), released after.
    function withBytes(bytes, use) {
        const pointer = wasm._malloc(Math.max(bytes.length, 1));
        wasm.HEAPU8.set(bytes, pointer);
        try {
            return use(pointer, bytes.length);
        } finally {
            wasm._free(pointer);
        }
    }
    const withText = (text, use) => withBytes(encoder.encode(text), use);
    // NUL-terminated texts one after another, for the boundary's argument vectors.
    const withArguments = (args, use) =>
        withBytes(encoder.encode(args.map((arg) => `${arg}\0`).join("")), (pointer) => use(pointer, args.length));

    // Runs use with count cells of 8 bytes for out values, released after.
    function withCells(count, use) {
        const pointer = wasm._malloc(8 * count);
        wasm.HEAPU8.fill(0, pointer, pointer + 8 * count);
        try {
            return use(Array.from({ length: count }, (_, i) => pointer + 8 * i));
        } finally {
            wasm._free(pointer);
        }
    }
    const readPointer = (cell) => wasm.HEAPU32[cell >> 2];
    const readInt = (cell) => wasm.HEAP32[cell >> 2];
    const readDouble = (cell) => wasm.HEAPF64[cell >> 3];
    const readText = (pointer, length) => decoder.decode(wasm.HEAPU8.subarray(pointer, pointer + length));

    function check(status) {
        if (status !== 0) {
            throw new Error(wasm.UTF8ToString(wasm._bt_last_error()));
        }
    }

    // A buffer the library handed out through an out pointer and its length: copied, then released.
    function takeBytes(call) {
        return withCells(2, ([bytes, length]) => {
            check(call(bytes, length));
            const pointer = readPointer(bytes);
            const copy = wasm.HEAPU8.slice(pointer, pointer + readPointer(length));
            wasm._bt_free(pointer);
            return copy;
        });
    }

    // ---- Options, as the Python package reads encode()'s keyword arguments ----

    function setBarReduction(handle, name, value) {
        if (typeof value === "number") {
            return wasm._bt_options_set_bar_reduction_dots(handle, requireType(name, value, isWhole, "a whole number"));
        }
        const millimetres = isText(value) && /^[0-9.eE+-]+mm$/.test(value) ? Number(value.slice(0, -2)) : NaN;
        if (!Number.isFinite(millimetres)) {
            throw new Error(`${name} takes whole dots or millimetres such as '0.05mm', not ${describe(value)}`);
        }
        return wasm._bt_options_set_bar_reduction_mm(handle, millimetres);
    }

    function setCharacter(setter) {
        return (handle, name, value) =>
            withText(requireType(name, value, isText, "a string"), (text, length) => setter(handle, text, length));
    }

    const whole = (setter) => (handle, name, value) =>
        setter(handle, requireType(name, value, isWhole, "a whole number"));
    const real = (setter) => (handle, name, value) => setter(handle, requireType(name, value, isNumber, "a number"));
    const flag = (setter) => (handle, name, value) =>
        setter(handle, requireType(name, value, isFlag, "true or false") ? 1 : 0);

    const SETTERS = {
        module: whole((h, v) => wasm._bt_options_set_module_dots(h, v)),
        xDim: real((h, v) => wasm._bt_options_set_module_mm(h, v)),
        point: real((h, v) => wasm._bt_options_set_point(h, v)),
        dpi: whole((h, v) => wasm._bt_options_set_dpi(h, v)),
        ratio: real((h, v) => wasm._bt_options_set_ratio(h, v)),
        barReduction: setBarReduction,
        text: flag((h, v) => wasm._bt_options_set_text(h, v)),
        quietZones: flag((h, v) => wasm._bt_options_set_quiet_zones(h, v)),
        check: flag((h, v) => wasm._bt_options_set_check(h, v)),
        start: setCharacter((h, t, n) => wasm._bt_options_set_start(h, t, n)),
        stop: setCharacter((h, t, n) => wasm._bt_options_set_stop(h, t, n)),
        bearer: (handle, name, value) => {
            if (!Object.hasOwn(BEARERS, value)) {
                throw new Error(`--bearer takes frame, bars or none, not ${describe(value)}`);
            }
            return wasm._bt_options_set_bearer(handle, BEARERS[value]);
        },
        requisites: flag((h, v) => wasm._bt_options_set_requisites(h, v)),
    };
    const ENCODE_OPTIONS = [...Object.keys(SETTERS), "height"];

    // One option sets the module width, in barcode-encode's words.
    function checkModule(given) {
        if (given.xDim !== undefined && given.point !== undefined) {
            throw new Error("--x-dim and --point both set the bar width; give one of them");
        }
        if (given.module !== undefined && (given.xDim !== undefined || given.point !== undefined)) {
            const other = given.xDim !== undefined ? "--x-dim" : "--point";
            throw new Error(`-m and ${other} both set the module width; give one of them`);
        }
    }

    // Runs use with the C library's options for given (0 for the defaults), released after.
    function withOptions(given, use) {
        if (Object.keys(given).length === 0) {
            return use(0);
        }
        checkModule(given);
        const handle = withCells(1, ([cell]) => {
            check(wasm._bt_options_new(cell));
            return readPointer(cell);
        });
        try {
            for (const [name, value] of Object.entries(given)) {
                if (name === "height" && (given.xDim !== undefined || given.point !== undefined)) {
                    check(wasm._bt_options_set_height_mm(handle, requireType(name, value, isNumber, "a number")));
                } else if (name === "height") {
                    const dots = requireType(name, value, isWhole, "a whole number");
                    check(wasm._bt_options_set_height_dots(handle, dots));
                } else {
                    check(SETTERS[name](handle, name, value));
                }
            }
            return use(handle);
        } finally {
            wasm._bt_options_free(handle);
        }
    }

    // ---- Symbols ----

    // A symbol's handle is released when its Symbol is collected.
    const symbols = new FinalizationRegistry((handle) => wasm._bt_symbol_free(handle));

    function symbolText(function_, handle) {
        return withCells(1, ([length]) => readText(function_(handle, length), readPointer(length)));
    }

    function makeSymbol(handle) {
        const [widthDots, heightDots, dpi, widthMm, heightMm] = withCells(5, (cells) => {
            check(wasm._bt_symbol_size(handle, ...cells));
            const [width, height, resolution, widthMm, heightMm] = cells;
            return [readInt(width), readInt(height), readInt(resolution), readDouble(widthMm), readDouble(heightMm)];
        });
        const writers = {
            png: wasm._bt_symbol_png,
            pbm: wasm._bt_symbol_pbm,
            svg: wasm._bt_symbol_svg,
            pdf: wasm._bt_symbol_pdf,
            eps: wasm._bt_symbol_eps,
        };
        const symbol = {
            elements: symbolText(wasm._bt_symbol_elements, handle),
            text: symbolText(wasm._bt_symbol_text, handle),
            note: symbolText(wasm._bt_symbol_note, handle),
            widthMm,
            heightMm,
            widthDots,
            heightDots,
            dpi,
        };
        for (const format of FORMATS) {
            symbol[format] = () => takeBytes((bytes, length) => writers[format](handle, bytes, length));
        }
        Object.freeze(symbol);
        symbols.register(symbol, handle);
        return symbol;
    }

    function encode(kind, data, options) {
        requireType("kind", kind, isText, "a string");
        requireType("data", data, isText, "a string");
        const given = givenOptions(options, ENCODE_OPTIONS, "encode");
        const handle = withOptions(given, (settings) =>
            withBytes(encoder.encode(`${kind}\0`), (kindName) =>
                withText(data, (dataText, dataLength) =>
                    withCells(1, ([cell]) => {
                        check(wasm._bt_encode(kindName, dataText, dataLength, settings, cell));
                        return readPointer(cell);
                    }),
                ),
            ),
        );
        return makeSymbol(handle);
    }

    function customerData(postalCode, address) {
        requireType("postalCode", postalCode, isText, "a string");
        requireType("address", address, isText, "a string");
        const bytes = withText(postalCode, (postal, postalLength) =>
            withText(address, (text, textLength) =>
                takeBytes((data, length) =>
                    wasm._bt_customer_data(postal, postalLength, text, textLength, data, length),
                ),
            ),
        );
        return decoder.decode(bytes);
    }

    // ---- Address lists and labels, as barcode-encode --addresses takes them ----

    const LIST_OPTIONS = ["encoding", "header", "postalColumn", "addressColumn"];

    function requireBytes(csv) {
        if (!(csv instanceof Uint8Array)) {
            throw new TypeError(`the list must be a Uint8Array, not ${describe(csv)}`);
        }
    }

    function pair(name, value, separator) {
        if (!Array.isArray(value) || value.length !== 2 || !value.every(isNumber)) {
            throw new TypeError(`${name} must be two numbers, not ${describe(value)}`);
        }
        return `${value[0]}${separator}${value[1]}`;
    }

    function listArguments(given) {
        const args = [];
        if (given.encoding !== undefined) {
            args.push("--encoding", String(given.encoding));
        }
        if (given.header !== undefined && !requireType("header", given.header, isFlag, "true or false")) {
            args.push("--no-header");
        }
        if (given.postalColumn !== undefined) {
            args.push("--postal-column", String(given.postalColumn));
        }
        if (given.addressColumn !== undefined) {
            args.push("--address-column", String(given.addressColumn));
        }
        return args;
    }

    // --labels' sheet options in the tool's order: each option's word and how its value is written, a pair with its
    // separator.
    const SHEET_WORDS = [
        ["paper", "--paper"],
        ["label", "--label", "x"],
        ["grid", "--grid", "x"],
        ["origin", "--origin", ","],
        ["pitch", "--pitch", ","],
        ["skip", "--skip"],
        ["outline", "--outline"],
        ["face", "--face"],
        ["point", "--point"],
        ["dpi", "--dpi"],
    ];

    function sheetArguments(given) {
        const args = [];
        for (const [name, option, separator] of SHEET_WORDS) {
            const value = given[name];
            if (value === undefined) {
                continue;
            }
            if (name === "outline") {
                if (requireType(name, value, isFlag, "true or false")) {
                    args.push(option);
                }
            } else {
                args.push(option, separator ? pair(name, value, separator) : String(value));
            }
        }
        return args;
    }

    const LABELS_OPTIONS = [...LIST_OPTIONS, ...SHEET_WORDS.map(([name]) => name)];

    function addressRows(csv, options) {
        requireBytes(csv);
        const args = listArguments(givenOptions(options, LIST_OPTIONS, "addressRows"));
        const json = withBytes(csv, (bytes, length) =>
            withArguments(args, (argv, count) => {
                const pointer = wasm._web_address_rows(bytes, length, argv, count);
                if (pointer === 0) {
                    throw new Error("out of memory");
                }
                const text = wasm.UTF8ToString(pointer);
                wasm._free(pointer);
                return text;
            }),
        );
        const result = JSON.parse(json);
        if (result.error !== undefined) {
            throw new Error(result.error);
        }
        return result.rows;
    }

    let gothic = null;
    // IPA Gothic in place, unpacked once on the first sheet.
    function placeGothic() {
        gothic ??= unpack(PACKED_GOTHIC).then((face) => {
            wasm.FS.mkdirTree(GOTHIC_FOLDER);
            wasm.FS.writeFile(`${GOTHIC_FOLDER}/ipag.ttf`, face);
        });
        return gothic;
    }

    function removeFile(name) {
        if (wasm.FS.analyzePath(name).exists) {
            wasm.FS.unlink(name);
        }
    }

    async function labelsPdf(csv, options) {
        requireBytes(csv);
        const given = givenOptions(options, LABELS_OPTIONS, "labelsPdf");
        const args = ["--addresses", LIST_FILE, "--labels", "-o", LABELS_FILE];
        args.push(...listArguments(given), ...sheetArguments(given));
        await placeGothic();
        removeFile(LABELS_FILE);
        wasm.FS.writeFile(LIST_FILE, csv);
        try {
            const status = withArguments(args, (argv, count) => wasm._web_labels(argv, count));
            const said = wasm.UTF8ToString(wasm._web_text());
            if (status < 0 || !wasm.FS.analyzePath(LABELS_FILE).exists) {
                throw new Error(said.trimEnd());
            }
            return { pdf: wasm.FS.readFile(LABELS_FILE), messages: said.split("\n").filter((line) => line !== "") };
        } finally {
            removeFile(LIST_FILE);
            removeFile(LABELS_FILE);
        }
    }

    const version = wasm.UTF8ToString(wasm._bt_version());
    return Object.freeze({
        kinds: KINDS,
        version: () => version,
        encode,
        customerData,
        addressRows,
        labelsPdf,
    });
}

export default BarcodeTest;
