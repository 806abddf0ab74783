// The page's user interface: symbols drawn as they are typed, and sheets of address labels from an address list.
// It runs in the same script as the API, after it, and so calls BarcodeTest() without importing it.

window.barcodeTestReady = BarcodeTest();

// The page's names live in a block of their own, apart from the module's, which share this script's block.
{
    window.barcodeTestReady.then(
        (api) => {
            window.barcodeTest = api;
            connect(api);
        },
        (error) => showRefusal(error.message),
    );

    const TEXTS = {
        ja: {
            title: "バーコードテスト",
            language: "言語 (Language)",
            privacy:
                "入力した文字や選んだファイルは、このPCの外へは一切送られません。" +
                "処理はすべてこのブラウザの中で行われ、サーバーもネットワークも使いません。",
            symbolsHeading: "バーコード",
            kind: "タイプ:",
            "kind.ean": "JAN(短縮)/EAN",
            "kind.code39": "CODE-39",
            "kind.code128": "CODE-128",
            "kind.nw7": "NW-7(CODABAR)",
            "kind.itf": "ITF(Interleaved 2of5)",
            "kind.customer": "カスタマーバーコード",
            "kind.gs1-128": "GS1-128",
            "kind.payment": "GS1-128 コンビニ収納",
            "kind.itf14": "ITF-14 (標準物流シンボル)",
            data: "バーコード文字列:",
            settings: "設定",
            xDim: "モジュール幅 X (mm)",
            dpi: "解像度 (dpi)",
            module: "倍率 (ドット/モジュール)",
            moduleHint: "X (mm) が空のときに使います",
            point: "ポイント (8〜11.5)",
            height: "バーの高さ",
            heightHint: "X またはポイントがあれば mm、なければドット",
            ratio: "太細比 (2〜3)",
            barReduction: "バー細め補正",
            barReductionHint: "ドット数、または 0.05mm のように mm",
            start: "スタート：",
            stop: "ストップ：",
            bearer: "ベアラー",
            "bearer.frame": "枠",
            "bearer.bars": "上下のバー",
            "bearer.none": "なし",
            text: "文字を表示",
            quietZones: "クワイエットゾーン",
            check: "チェックディジット",
            requisites: "必須の AI を確認",
            symbolHeading: "表示",
            zoom: "表示倍率",
            details: "エレメント文字列と読み取り文字",
            humanText: "文字",
            elements: "エレメント文字列",
            download: "ダウンロード:",
            copy: "コピー:",
            labelsHeading: "宛名ラベル",
            labelsIntro:
                "住所録 (CSV) から、各行のカスタマーバーコードと宛名ラベルの PDF を作ります。" +
                "見出し行の 郵便番号・住所 (住所1)・住所2・会社名・氏名 の列を使います。",
            listHeading: "住所録",
            addressFile: "住所録の CSV ファイル",
            dropZone: "CSV ファイルをここにドロップ",
            dropZoneSub: "またはクリック (Enter キー) して選択",
            encoding: "文字コード",
            "encoding.auto": "自動判定",
            noHeader: "見出し行なし",
            postalColumn: "郵便番号の列",
            addressColumn: "住所の列",
            columnHint: "列は見出しの名前か、1 から数えた番号で指定します。見出し行なしのときは番号で指定します。",
            sheetHeading: "用紙とラベル",
            paper: "用紙",
            "paper.B5": "B5 (JIS)",
            face: "書体",
            "face.gothic": "IPAゴシック",
            labelWidth: "ラベルの幅 (mm)",
            labelHeight: "ラベルの高さ (mm)",
            gridColumns: "横の枚数",
            gridRows: "縦の枚数",
            originX: "最初のラベルの左 (mm)",
            originY: "最初のラベルの上 (mm)",
            pitchX: "横の間隔 (mm)",
            pitchY: "縦の間隔 (mm)",
            skip: "使用済みの枚数",
            labelPoint: "バーコードのポイント",
            labelDpi: "プリンターの解像度 (dpi)",
            outline: "ラベルの枠線を描く",
            pairHint: "空欄は既定値です。幅と高さ・横と縦の組は、両方入力したときだけ使います。",
            makeLabels: "ラベルを作成",
            downloadLabels: "labels.pdf をダウンロード",
            rowsHeading: "住所録の行",
            rowsEmpty: "住所録のファイルを選ぶと、各行とそのカスタマーバーコードのデータがここに並びます。",
            rowsCaption: "住所録の各行とカスタマーバーコードのデータ",
            "col.line": "行",
            "col.postal": "郵便番号",
            "col.address": "住所",
            "col.data": "カスタマーバーコードデータ",
            "col.error": "エラー",
            previewHeading: "ラベルのプレビュー",
            licences: "ライセンス",
            previewTitle: "宛名ラベルの PDF のプレビュー",
            loading: "読み込み中…",
            size: (s) => `${s.width} × ${s.height} mm、X = ${s.x} mm (${s.dpi} dpi で ${s.dots} ドット)`,
            note: (n) =>
                `X は ${n.asked} mm に最も近い整数ドット数で ${n.x} mm (${n.dpi} dpi で ${n.dots} ドット) になりました。`,
            notNumber: (label) => `「${label}」は数値で入力してください。`,
            symbolName: (kind, text) => `${kind} のバーコード ${text}`,
            downloaded: (name) => `${name} をダウンロードしました。`,
            copied: (what) => `${what} をクリップボードにコピーしました。`,
            copyFailed: (what, message) => `${what} をコピーできませんでした: ${message}`,
            noClipboard: "このブラウザではクリップボードを使えません。",
            fileChosen: (name, size) => `${name} (${size} バイト)`,
            fileUnreadable: (name, message) => `${name} を読めませんでした: ${message}`,
            noFile: "先に住所録の CSV ファイルを選んでください。",
            working: "作成中…",
            done: (pages) => `完了: ${pages}`,
            labelsMade: (bytes) => `PDF ${bytes} バイト`,
        },
        en: {
            title: "Barcode Test",
            language: "Language (言語)",
            privacy:
                "Nothing you type or choose ever leaves this PC: everything runs inside this browser, " +
                "with no server and no network.",
            symbolsHeading: "Barcode",
            kind: "Type:",
            "kind.ean": "JAN/EAN (EAN-13, EAN-8)",
            "kind.code39": "CODE-39",
            "kind.code128": "CODE-128",
            "kind.nw7": "NW-7 (Codabar)",
            "kind.itf": "ITF (Interleaved 2 of 5)",
            "kind.customer": "Customer barcode (Japan Post)",
            "kind.gs1-128": "GS1-128",
            "kind.payment": "GS1-128 convenience-store payment",
            "kind.itf14": "ITF-14",
            data: "Barcode text:",
            settings: "Settings",
            xDim: "Module width X (mm)",
            dpi: "Resolution (dpi)",
            module: "Magnification (dots a module)",
            moduleHint: "Used when X (mm) is empty",
            point: "Point size (8 to 11.5)",
            height: "Bar height",
            heightHint: "mm after X or point, dots otherwise",
            ratio: "Wide to narrow (2 to 3)",
            barReduction: "Bar reduction",
            barReductionHint: "dots, or mm written like 0.05mm",
            start: "Start:",
            stop: "Stop:",
            bearer: "Bearer",
            "bearer.frame": "Frame",
            "bearer.bars": "Bars above and below",
            "bearer.none": "None",
            text: "Text under the bars",
            quietZones: "Quiet zones",
            check: "Check digit",
            requisites: "Check required AIs",
            symbolHeading: "Symbol",
            zoom: "Zoom",
            details: "Element string and text",
            humanText: "Text",
            elements: "Element string",
            download: "Download:",
            copy: "Copy:",
            labelsHeading: "Address labels",
            labelsIntro:
                "From an address list saved as CSV: the customer barcode data of every row, and a PDF of address labels. " +
                "The header row's columns 郵便番号, 住所 (住所1), 住所2, 会社名 and 氏名 are used.",
            listHeading: "Address list",
            addressFile: "Address list CSV file",
            dropZone: "Drop a CSV file here",
            dropZoneSub: "or click (or press Enter) to choose one",
            encoding: "Encoding",
            "encoding.auto": "Found from the bytes",
            noHeader: "No header row",
            postalColumn: "Postal code column",
            addressColumn: "Address column",
            columnHint: "A column by its header name or its number from 1; by number when there is no header row.",
            sheetHeading: "Paper and labels",
            paper: "Paper",
            "paper.B5": "B5 (JIS)",
            face: "Typeface",
            "face.gothic": "IPA Gothic",
            labelWidth: "Label width (mm)",
            labelHeight: "Label height (mm)",
            gridColumns: "Labels across",
            gridRows: "Labels down",
            originX: "First label's left (mm)",
            originY: "First label's top (mm)",
            pitchX: "Pitch across (mm)",
            pitchY: "Pitch down (mm)",
            skip: "Labels already used",
            labelPoint: "Barcode point size",
            labelDpi: "Printer resolution (dpi)",
            outline: "Draw the labels' edges",
            pairHint: "Empty means the default. Width and height, across and down: used only when both are filled.",
            makeLabels: "Make labels",
            downloadLabels: "Download labels.pdf",
            rowsHeading: "Rows of the list",
            rowsEmpty: "Once a list is chosen, its rows and their customer barcode data show here.",
            rowsCaption: "The rows of the address list and their customer barcode data",
            "col.line": "Line",
            "col.postal": "Postal code",
            "col.address": "Address",
            "col.data": "Customer barcode data",
            "col.error": "Error",
            previewHeading: "Preview of the labels",
            licences: "Licences",
            previewTitle: "Preview of the address labels PDF",
            loading: "Loading…",
            size: (s) => `${s.width} × ${s.height} mm, X = ${s.x} mm (${s.dots} dots at ${s.dpi} dpi)`,
            note: (n) =>
                `X became ${n.x} mm (${n.dots} dots at ${n.dpi} dpi), the nearest whole number of dots to ${n.asked} mm.`,
            notNumber: (label) => `"${label}" must be a number.`,
            symbolName: (kind, text) => `${kind} barcode ${text}`,
            downloaded: (name) => `${name} downloaded.`,
            copied: (what) => `${what} copied to the clipboard.`,
            copyFailed: (what, message) => `${what} could not be copied: ${message}`,
            noClipboard: "This browser offers no clipboard to the page.",
            fileChosen: (name, size) => `${name} (${size} bytes)`,
            fileUnreadable: (name, message) => `${name} could not be read: ${message}`,
            noFile: "Choose an address list CSV file first.",
            working: "Working…",
            done: (pages) => `Done: ${pages}`,
            labelsMade: (bytes) => `PDF of ${bytes} bytes`,
        },
    };

    // The memo under the data field: what each kind takes.
    const MEMOS = {
        ja: {
            ean: [
                "13桁/8桁(数値のみ)で入力して下さい。",
                "12桁/7桁のチェックディジット無しの入力も可能です。",
                "アドオンは「+」の後に2桁/5桁で入力します。",
            ],
            code39: ["入力桁は任意です。", "数字/アルファベット/7種の記号を使えます。"],
            code128: [
                "入力桁は任意です。",
                "128文字の文字/記号を使えます。",
                "特殊キャラクタは「<>」で括って下さい。「>」は「>>」、「<」は「<<」で入力して下さい。",
            ],
            nw7: ["入力桁は任意です。", "数字/10種のアルファベットと記号を使えます。"],
            itf: ["入力桁は任意です。(標準物流シンボルの場合は6桁/14桁/16桁)", "数値のみで入力して下さい。"],
            customer: [
                "郵便番号7桁 + 住所表示番号 (例 10000131-3-2-503)、または郵便番号7桁 + 整理番号3桁で入力して下さい。",
            ],
            "gs1-128": ["AI を括弧で括って入力して下さい。例 (01)04912345678904(10)ABC123"],
            payment: ["AI (91) の44桁、またはチェックディジットを除く43桁を入力して下さい。"],
            itf14: ["13桁 (チェックディジットを付加) または14桁で入力して下さい。"],
        },
        en: {
            ean: [
                "13 or 8 digits (digits only); 12 or 7 digits without the check digit may also be entered.",
                'An add-on of 2 or 5 digits follows a "+".',
            ],
            code39: ["Any length.", "Digits, letters and seven kinds of symbol may be used."],
            code128: [
                "Any length.",
                "The 128 characters and symbols may be used.",
                'Enclose special characters in < >; type ">" as ">>" and "<" as "<<".',
            ],
            nw7: ["Any length.", "Digits and ten kinds of letters and symbols may be used."],
            itf: ["Any length (for the standard distribution symbol, 6, 14 or 16 digits).", "Digits only."],
            customer: [
                "The 7-digit postal code and the address number (10000131-3-2-503), or the postal code and a 3-digit reference number.",
            ],
            "gs1-128": ["Application identifiers in parentheses, such as (01)04912345678904(10)ABC123."],
            payment: ["The 44 digits of AI (91), or the first 43, whose check digit is added."],
            itf14: ["13 digits (the check digit is added) or 14."],
        },
    };

    // Data each kind starts with, while the field is empty or still holds the previous kind's.
    const PRESETS = {
        ean: "490123456789",
        code39: "ABC-123",
        code128: "CODE-128",
        nw7: "123456",
        itf: "12345678",
        customer: "10000131-3-2-503",
        "gs1-128": "(01)04912345678904(10)ABC123",
        payment: "9191234501234567890123456789010103310123000",
        itf14: "1491234567890",
    };

    // Every option control: its element, the option it sets, and how its value is read (undefined: left out).
    const OPTION_CONTROLS = [
        { id: "x-dim", key: "xDim", label: "xDim", read: readNumber },
        { id: "dpi", key: "dpi", label: "dpi", read: readNumber },
        { id: "module", key: "module", label: "module", read: readNumber },
        { id: "point", key: "point", label: "point", read: readNumber },
        { id: "height", key: "height", label: "height", read: readNumber },
        { id: "ratio", key: "ratio", label: "ratio", read: readNumber },
        { id: "bar-reduction", key: "barReduction", label: "barReduction", read: readReduction },
        { id: "start", key: "start", label: "start", read: readText },
        { id: "stop", key: "stop", label: "stop", read: readText },
        { id: "bearer", key: "bearer", label: "bearer", read: readText },
        { id: "text", key: "text", label: "text", read: readUncheckedAsFalse },
        { id: "quiet-zones", key: "quietZones", label: "quietZones", read: readUncheckedAsFalse },
        { id: "check", key: "check", label: "check", read: readCheckedAsTrue },
        { id: "requisites", key: "requisites", label: "requisites", read: readUncheckedAsFalse },
    ];

    const SIZE_OPTIONS = ["x-dim", "dpi", "module", "height", "text", "quiet-zones"];

    // The options each kind takes, as barcode-encode takes them.
    const OPTIONS_BY_KIND = {
        ean: [...SIZE_OPTIONS, "bar-reduction"],
        code39: [...SIZE_OPTIONS, "ratio", "bar-reduction", "check"],
        code128: [...SIZE_OPTIONS, "bar-reduction", "start"],
        nw7: [...SIZE_OPTIONS, "ratio", "bar-reduction", "check", "start", "stop"],
        itf: [...SIZE_OPTIONS, "ratio", "bar-reduction", "check"],
        customer: [...SIZE_OPTIONS, "point"],
        "gs1-128": [...SIZE_OPTIONS, "bar-reduction", "requisites"],
        payment: [...SIZE_OPTIONS, "bar-reduction"],
        itf14: [...SIZE_OPTIONS, "ratio", "bar-reduction", "bearer"],
    };

    const FORMATS = [
        { name: "png", type: "image/png" },
        { name: "svg", type: "image/svg+xml" },
        { name: "pdf", type: "application/pdf" },
        { name: "eps", type: "application/postscript" },
        { name: "pbm", type: "image/x-portable-bitmap" },
    ];

    const $ = (id) => document.getElementById(id);

    const state = {
        api: null,
        language: "ja",
        kind: "ean",
        symbol: null,
        xDots: 0,
        csv: null,
        csvName: "",
        labelsUrl: "",
        labelsPdf: null,
        labelsDone: null,
    };

    // A page's own failure, told in the page's words rather than the library's.
    class InputError extends Error {}

    function text(key, ...args) {
        const entry = TEXTS[state.language][key];
        return typeof entry === "function" ? entry(...args) : entry;
    }

    // ---- Reading the controls

    function readNumber(input, label) {
        if (input.validity.badInput) {
            throw new InputError(text("notNumber", text(label)));
        }
        return input.value === "" ? undefined : Number(input.value);
    }

    function readText(input) {
        return input.value === "" ? undefined : input.value;
    }

    function readReduction(input) {
        const value = input.value.trim();
        if (value === "") {
            return undefined;
        }
        return /^[+-]?(\d+\.?\d*|\.\d+)$/.test(value) ? Number(value) : value;
    }

    function readUncheckedAsFalse(input) {
        return input.checked ? undefined : false;
    }

    function readCheckedAsTrue(input) {
        return input.checked ? true : undefined;
    }

    function encodeOptions(kind) {
        const taken = OPTIONS_BY_KIND[kind];
        const options = {};
        for (const control of OPTION_CONTROLS) {
            if (!taken.includes(control.id)) {
                continue;
            }
            const value = control.read($(control.id), control.label);
            if (value !== undefined) {
                options[control.key] = value;
            }
        }
        if (options.xDim !== undefined) {
            delete options.module;
        }
        return options;
    }

    // ---- Symbols

    function showOptionsFor(kind) {
        const taken = OPTIONS_BY_KIND[kind];
        for (const control of OPTION_CONTROLS) {
            const on = taken.includes(control.id);
            document.querySelector(`[data-option="${control.id}"]`).hidden = !on;
            $(control.id).disabled = !on;
        }
    }

    function chooseKind(kind) {
        const data = $("data");
        if (data.value === "" || data.value === PRESETS[state.kind]) {
            data.value = PRESETS[kind];
        }
        state.kind = kind;
        showOptionsFor(kind);
        showMemo();
        redraw();
    }

    function showMemo() {
        $("memo").textContent = MEMOS[state.language][$("kind").value].join("\n");
    }

    function redraw() {
        if (!state.api) {
            $("size").textContent = text("loading");
            return;
        }
        const kind = $("kind").value;
        try {
            showSymbol(state.api.encode(kind, $("data").value, encodeOptions(kind)));
        } catch (error) {
            showRefusal(error.message);
        }
    }

    function parseSvg(bytes) {
        const doc = new DOMParser().parseFromString(new TextDecoder().decode(bytes), "image/svg+xml");
        const svg = doc.documentElement;
        if (svg.nodeName !== "svg") {
            throw new Error(doc.documentElement.textContent);
        }
        return document.importNode(svg, true);
    }

    function showSymbol(symbol) {
        const svg = parseSvg(symbol.svg());
        state.symbol = symbol;
        state.xDots = moduleDots(symbol, svg);
        svg.setAttribute("role", "img");
        $("symbol").replaceChildren(svg);
        $("error").hidden = true;
        $("error").textContent = "";
        setSymbolButtons(true);
        renderSymbolInfo();
        document.documentElement.dataset.ready = "true";
    }

    function showRefusal(message) {
        state.symbol = null;
        $("symbol").replaceChildren();
        $("error").textContent = message;
        $("error").hidden = false;
        setSymbolButtons(false);
        renderSymbolInfo();
    }

    function setSymbolButtons(enabled) {
        for (const format of FORMATS) {
            $(`download-${format.name}`).disabled = !enabled;
        }
        $("copy-svg").disabled = !enabled;
        $("copy-png").disabled = !enabled;
    }

    // The module in whole dots: as the note tells it when a size in millimetres was rounded, else the narrowest bar,
    // which is one module less the bar reduction in every kind.
    function moduleDots(symbol, svg) {
        const noted = parseNote(symbol.note);
        if (noted) {
            return noted.dots;
        }
        let narrowest = Infinity;
        for (const rect of svg.querySelectorAll("g rect")) {
            narrowest = Math.min(narrowest, Number(rect.getAttribute("width")));
        }
        return Number.isFinite(narrowest) ? narrowest + reductionDots(symbol.dpi) : 0;
    }

    function reductionDots(dpi) {
        if ($("bar-reduction").disabled) {
            return 0;
        }
        const reduction = readReduction($("bar-reduction"));
        if (typeof reduction === "number") {
            return reduction;
        }
        const mm = reduction === undefined ? NaN : parseFloat(reduction);
        return Number.isFinite(mm) ? Math.round((mm * dpi) / 25.4) : 0;
    }

    function parseNote(note) {
        const match =
            /X is ([\d.]+) mm \((\d+) dots at (\d+) dpi\), the nearest whole number of dots to ([\d.]+) mm/.exec(note);
        if (!match) {
            return null;
        }
        return { x: Number(match[1]).toFixed(3), dots: Number(match[2]), dpi: Number(match[3]), asked: match[4] };
    }

    function renderSymbolInfo() {
        const symbol = state.symbol;
        const note = $("note");
        if (!symbol) {
            $("size").textContent = "";
            note.hidden = true;
            $("human-text").textContent = "";
            $("elements").textContent = "";
            return;
        }
        const kindName = text(`kind.${$("kind").value}`);
        $("symbol").firstElementChild?.setAttribute("aria-label", text("symbolName", kindName, symbol.text));
        $("size").textContent = text("size", {
            width: symbol.widthMm.toFixed(2),
            height: symbol.heightMm.toFixed(2),
            x: ((state.xDots * 25.4) / symbol.dpi).toFixed(3),
            dots: state.xDots,
            dpi: symbol.dpi,
        });
        const parsed = parseNote(symbol.note);
        note.textContent = parsed ? text("note", parsed) : symbol.note;
        note.hidden = symbol.note === "";
        $("human-text").textContent = symbol.text;
        $("elements").textContent = symbol.elements;
        applyZoom();
    }

    function applyZoom() {
        const svg = $("symbol").firstElementChild;
        if (svg && state.symbol) {
            svg.style.width = `${state.symbol.widthMm * Number($("zoom").value)}mm`;
        }
    }

    // ---- Downloads and the clipboard

    function download(bytes, fileName, type) {
        const url = URL.createObjectURL(new Blob([bytes], { type }));
        const link = document.createElement("a");
        link.href = url;
        link.download = fileName;
        link.hidden = true;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }

    function downloadSymbol(format) {
        if (!state.symbol) {
            return;
        }
        const fileName = `barcode.${format.name}`;
        download(state.symbol[format.name](), fileName, format.type);
        $("status").textContent = text("downloaded", fileName);
    }

    async function copySymbol(what, items, fallback) {
        const status = $("status");
        if (!navigator.clipboard) {
            status.textContent = text("noClipboard");
            return;
        }
        try {
            await navigator.clipboard.write([new ClipboardItem(items)]);
            status.textContent = text("copied", what);
        } catch (error) {
            if (fallback) {
                try {
                    await fallback();
                    status.textContent = text("copied", what);
                    return;
                } catch (second) {
                    status.textContent = text("copyFailed", what, second.message);
                    return;
                }
            }
            status.textContent = text("copyFailed", what, error.message);
        }
    }

    function copySvg() {
        if (!state.symbol) {
            return;
        }
        const svgText = new TextDecoder().decode(state.symbol.svg());
        const items = {
            "text/plain": new Blob([svgText], { type: "text/plain" }),
            "image/svg+xml": new Blob([svgText], { type: "image/svg+xml" }),
        };
        return copySymbol("SVG", items, () => navigator.clipboard.writeText(svgText));
    }

    function copyPng() {
        if (!state.symbol) {
            return;
        }
        return copySymbol("PNG", { "image/png": new Blob([state.symbol.png()], { type: "image/png" }) }, null);
    }

    // ---- Address list

    function numberOf(id) {
        return readNumber($(id), labelKeyOf(id));
    }

    function labelKeyOf(id) {
        return document.querySelector(`label[for="${id}"]`).dataset.t;
    }

    function listOptions() {
        const options = {};
        const encoding = $("encoding").value;
        if (encoding !== "") {
            options.encoding = encoding;
        }
        if ($("no-header").checked) {
            options.header = false;
        }
        const postal = $("postal-column").value.trim();
        const address = $("address-column").value.trim();
        if (postal !== "") {
            options.postalColumn = postal;
        }
        if (address !== "") {
            options.addressColumn = address;
        }
        return options;
    }

    function pair(firstId, secondId) {
        const first = numberOf(firstId);
        const second = numberOf(secondId);
        return first === undefined || second === undefined ? undefined : [first, second];
    }

    function labelsOptions() {
        const options = {
            ...listOptions(),
            paper: $("paper").value,
            face: $("face").value,
            label: pair("label-width", "label-height"),
            grid: pair("grid-columns", "grid-rows"),
            origin: pair("origin-x", "origin-y"),
            pitch: pair("pitch-x", "pitch-y"),
            skip: numberOf("skip"),
            point: numberOf("label-point"),
            dpi: numberOf("label-dpi"),
        };
        if ($("outline").checked) {
            options.outline = true;
        }
        for (const key of Object.keys(options)) {
            if (options[key] === undefined) {
                delete options[key];
            }
        }
        return options;
    }

    function showAlert(id, message) {
        $(id).textContent = message;
        $(id).hidden = message === "";
    }

    function fillRows() {
        const body = $("rows").tBodies[0];
        body.replaceChildren();
        showTable();
        showAlert("rows-error", "");
        if (!state.csv || !state.api) {
            return;
        }
        let rows;
        try {
            rows = state.api.addressRows(state.csv, listOptions());
        } catch (error) {
            showAlert("rows-error", error.message);
            return;
        }
        for (const row of rows) {
            body.append(rowElement(row));
        }
        showTable();
    }

    // The table shows once it has rows: a table without them tells a screen reader nothing.
    function showTable() {
        const filled = $("rows").tBodies[0].rows.length > 0;
        $("rows-wrap").hidden = !filled;
        $("rows-empty").hidden = filled;
    }

    function rowElement(row) {
        const tr = document.createElement("tr");
        tr.dataset.line = String(row.line);
        for (const value of [String(row.line), row.postalCode, row.address, row.data, row.error]) {
            const td = document.createElement("td");
            td.textContent = value;
            tr.append(td);
        }
        if (row.error !== "") {
            tr.lastElementChild.className = "row-error";
        }
        return tr;
    }

    async function takeFile(file) {
        if (!file) {
            return;
        }
        try {
            state.csv = new Uint8Array(await file.arrayBuffer());
            state.csvName = file.name;
            $("file-name").textContent = text("fileChosen", file.name, state.csv.length);
        } catch (error) {
            state.csv = null;
            $("file-name").textContent = "";
            showAlert("rows-error", text("fileUnreadable", file.name, error.message));
            return;
        }
        forgetLabels();
        fillRows();
    }

    // ---- Labels

    function forgetLabels() {
        if (state.labelsUrl) {
            URL.revokeObjectURL(state.labelsUrl);
        }
        state.labelsUrl = "";
        state.labelsPdf = null;
        state.labelsDone = null;
        const preview = $("labels-preview");
        preview.removeAttribute("src");
        preview.hidden = true;
        $("download-labels").disabled = true;
        $("labels-messages").replaceChildren();
        setLabelsStatus("");
    }

    function setLabelsStatus(phase) {
        const status = $("labels-status");
        status.dataset.state = phase;
        if (phase === "working") {
            status.textContent = text("working");
        } else if (phase === "done") {
            status.textContent = text("done", text("labelsMade", state.labelsPdf.length));
        } else {
            status.textContent = "";
        }
    }

    async function makeLabels() {
        showAlert("labels-error", "");
        if (!state.csv) {
            showAlert("labels-error", text("noFile"));
            return;
        }
        const button = $("make-labels");
        let options;
        try {
            options = labelsOptions();
        } catch (error) {
            showAlert("labels-error", error.message);
            return;
        }
        forgetLabels();
        button.disabled = true;
        setLabelsStatus("working");
        try {
            const result = await state.api.labelsPdf(state.csv, options);
            showLabels(result);
        } catch (error) {
            setLabelsStatus("");
            showAlert("labels-error", error.message);
        } finally {
            button.disabled = false;
        }
    }

    function showLabels(result) {
        state.labelsPdf = result.pdf;
        state.labelsUrl = URL.createObjectURL(new Blob([result.pdf], { type: "application/pdf" }));
        const preview = $("labels-preview");
        preview.src = state.labelsUrl;
        preview.hidden = false;
        const list = $("labels-messages");
        for (const message of result.messages) {
            const item = document.createElement("li");
            item.textContent = message;
            list.append(item);
        }
        $("download-labels").disabled = false;
        setLabelsStatus("done");
    }

    // ---- Language

    function applyLanguage(language) {
        state.language = language;
        document.documentElement.lang = language;
        document.title = text("title");
        for (const element of document.querySelectorAll("[data-t]")) {
            element.textContent = text(element.dataset.t);
        }
        for (const element of document.querySelectorAll("[data-t-title]")) {
            element.title = text(element.dataset.tTitle);
        }
        showMemo();
        redraw();
        if (state.csv) {
            $("file-name").textContent = text("fileChosen", state.csvName, state.csv.length);
        }
        if (state.labelsPdf) {
            setLabelsStatus("done");
        }
        $("status").textContent = "";
    }

    // ---- Wiring

    function wireSymbols() {
        $("kind").addEventListener("change", () => chooseKind($("kind").value));
        const form = $("symbol-form");
        form.addEventListener("submit", (event) => event.preventDefault());
        form.addEventListener("input", (event) => event.target.id !== "kind" && redraw());
        form.addEventListener("change", (event) => event.target.id !== "kind" && redraw());
        $("zoom").addEventListener("change", applyZoom);
        for (const format of FORMATS) {
            $(`download-${format.name}`).addEventListener("click", () => downloadSymbol(format));
        }
        $("copy-svg").addEventListener("click", copySvg);
        $("copy-png").addEventListener("click", copyPng);
    }

    function wireLabels() {
        const input = $("address-file");
        const zone = $("drop-zone");
        zone.addEventListener("click", () => input.click());
        input.addEventListener("change", () => takeFile(input.files[0]));
        for (const type of ["dragenter", "dragover"]) {
            zone.addEventListener(type, (event) => {
                event.preventDefault();
                zone.classList.add("dragging");
            });
        }
        zone.addEventListener("dragleave", () => zone.classList.remove("dragging"));
        zone.addEventListener("drop", (event) => {
            event.preventDefault();
            zone.classList.remove("dragging");
            takeFile(event.dataTransfer.files[0]);
        });
        for (const id of ["encoding", "no-header", "postal-column", "address-column"]) {
            $(id).addEventListener(id === "postal-column" || id === "address-column" ? "input" : "change", () => {
                forgetLabels();
                fillRows();
            });
        }
        $("make-labels").addEventListener("click", makeLabels);
        $("download-labels").addEventListener("click", () => {
            if (state.labelsPdf) {
                download(state.labelsPdf, "labels.pdf", "application/pdf");
            }
        });
    }

    function start() {
        $("kind").value = state.kind;
        $("data").value = PRESETS[state.kind];
        $("language").value = state.language;
        showOptionsFor(state.kind);
        applyLanguage(state.language);
        $("language").addEventListener("change", () => applyLanguage($("language").value));
        wireSymbols();
        wireLabels();
    }

    function connect(api) {
        state.api = api;
        redraw();
        fillRows();
    }

    start();
}
