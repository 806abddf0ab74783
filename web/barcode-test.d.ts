// The JavaScript interface of barcode-test.mjs and of the page's window.barcodeTest: the symbols barcode-encode
// makes, byte for byte, for the same kind, data and options, customer barcode data from an address, and sheets of
// address labels from an address list, all in the browser.
//
//     import BarcodeTest from "./barcode-test.mjs";
//     const bt = await BarcodeTest();
//     const ean = bt.encode("ean", "490123456789", { xDim: 0.33, dpi: 600 });
//     ean.text;          // "4901234567894"
//     ean.png();         // Uint8Array, the bytes of barcode-encode -t ean --x-dim 0.33 --dpi 600 -o x.png
//
// Errors are thrown as Error whose message is barcode-encode's for the same input.

export type Kind = "ean" | "code39" | "code128" | "nw7" | "itf" | "customer" | "gs1-128" | "payment" | "itf14";

// barcode-encode's options in camelCase; one left out (or undefined) keeps its default.
export interface EncodeOptions {
    module?: number;        // the module (the customer barcode's bar width) in whole dots, 1 to 4
    xDim?: number;          // the module in millimetres, rounded to whole dots at dpi
    point?: number;         // customer only: the size in point, 8 to 11.5
    dpi?: number;           // the printer's resolution, 72 to 4800
    height?: number;        // the bars' height: in dots, or in millimetres when xDim or point is given
    text?: boolean;         // false: no text under the bars
    quietZones?: boolean;   // false: no quiet zones
    ratio?: number;         // code39, nw7 and itf: wide elements this many times the narrow, 2 to 3
    barReduction?: number | string; // every bar this many dots thinner, or millimetres written "0.05mm"
    check?: boolean;        // code39, nw7 and itf: add the check character
    start?: string;         // code128's starting code set, nw7's start character
    stop?: string;          // nw7's stop character
    bearer?: "frame" | "bars" | "none"; // itf14
    requisites?: boolean;   // gs1-128: false lets data lack the identifiers each needs beside it
}

export interface Symbol {
    readonly elements: string;   // the element string as barcode-encode prints it
    readonly text: string;       // the human-readable text under the bars
    readonly note: string;       // what a module in millimetres became in whole dots, or ""
    readonly widthMm: number;
    readonly heightMm: number;
    readonly widthDots: number;
    readonly heightDots: number;
    readonly dpi: number;
    png(): Uint8Array;
    svg(): Uint8Array;
    pdf(): Uint8Array;
    eps(): Uint8Array;
    pbm(): Uint8Array;
}

// How an address list is read, as --addresses reads it.
export interface ListOptions {
    encoding?: "utf-8" | "shift_jis";  // found from the bytes when left out
    header?: boolean;                  // false: the first row is data (--no-header)
    postalColumn?: string;             // --postal-column, a column's name or number
    addressColumn?: string;            // --address-column
}

// A data row of the list: its customer barcode data, or why it has none.
export interface AddressRow {
    line: number;        // the line the row starts on, as the tool's messages count
    postalCode: string;
    address: string;
    data: string;        // "" when the row failed
    error: string;       // the tool's message for the row, or ""
}

// --labels' sheet and label options.
export interface LabelsOptions extends ListOptions {
    paper?: "A4" | "B5" | "Letter";
    label?: [number, number];   // width, height in mm
    grid?: [number, number];    // columns, rows
    origin?: [number, number];  // the first label's top left corner from the paper's, mm
    pitch?: [number, number];   // from one label's corner to the next, mm
    skip?: number;
    outline?: boolean;
    face?: "gothic";
    point?: number;             // the customer barcode's size, 8 to 11.5
    dpi?: number;
}

// The labels PDF and what the tool says of the rows on standard error ("line 7: ...").
export interface LabelsResult {
    pdf: Uint8Array;
    messages: string[];
}

export interface BarcodeTestApi {
    readonly kinds: readonly Kind[];
    version(): string;
    encode(kind: Kind, data: string, options?: EncodeOptions): Symbol;
    customerData(postalCode: string, address: string): string;
    addressRows(csv: Uint8Array, options?: ListOptions): AddressRow[];
    // Async: the labels' Japanese face is unpacked on first use.
    labelsPdf(csv: Uint8Array, options?: LabelsOptions): Promise<LabelsResult>;
}

export default function BarcodeTest(): Promise<BarcodeTestApi>;

declare global {
    interface Window {
        barcodeTest: BarcodeTestApi;
        barcodeTestReady: Promise<BarcodeTestApi>;
    }
}
