// Takes docs/web-page.png: barcode-test.html in headless Chromium after a user typed a JAN, chose docs/labels' address
// list and made its labels, down to the table of its rows.
//   node web/screenshot.mjs        (after make web)
import { join } from "node:path";
import { launchBrowser, repoRoot, webDir } from "./tests/support.mjs";

const browser = await launchBrowser();
try {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.goto(`file://${join(webDir, "barcode-test.html")}`);
    await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
    await page.fill("#data", "");
    await page.type("#data", "4901234567894");
    await page.fill("#x-dim", "0.33");
    await page.fill("#dpi", "600");
    await page.setInputFiles("#address-file", join(repoRoot, "docs/labels/住所録.csv"));
    await page.waitForFunction(() => document.querySelectorAll("#rows tbody tr").length > 0);
    await page.click("#make-labels");
    await page.waitForFunction(() => !document.querySelector("#download-labels").disabled);
    // Down to the rows' table: a headless browser's PDF viewer shows only its first thumbnail in a screenshot.
    const previewTop = await page.evaluate(
        () => document.querySelector("#labels-preview").getBoundingClientRect().top + window.scrollY,
    );
    await page.screenshot({
        path: join(repoRoot, "docs/web-page.png"),
        fullPage: true,
        clip: { x: 0, y: 0, width: 1280, height: Math.round(previewTop) - 40 },
    });
} finally {
    await browser.close();
}
