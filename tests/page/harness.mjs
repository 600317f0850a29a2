// What the page's tests and benchmark share: the built site served on 127.0.0.1, the system's
// headless Chromium, and a page opened on the site.
import { promises as fs } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { chromium } from "playwright-core";

export const Chromium = "/usr/bin/chromium";
export const ChromiumFlags = [
  "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync",
];

const Types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".css": "text/css", ".wasm": "application/wasm", ".png": "image/png", ".wav": "audio/wav",
  ".woff2": "font/woff2", ".ttf": "font/ttf", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".ico": "image/x-icon",
};

// The site folder on 127.0.0.1 at a free port, each file gzipped once, as a static host keeps it;
// `sent` counts the bytes that went over the wire.
export async function serveSite(folder) {
  const gzipped = new Map();
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, name.endsWith("/") ? `${name}index.html` : name);
    if (!file.startsWith(folder)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await fs.readFile(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const headers = {
      "Content-Type": Types[path.extname(file)] ?? "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: `"${body.length}-${(await fs.stat(file)).mtimeMs}"`,
    };
    if (request.headers["if-none-match"] === headers.ETag) {
      response.writeHead(304, headers).end();
      return;
    }
    if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
      // Kept for each version of the file, as a test may change the site it serves.
      const version = `${file} ${headers.ETag}`;
      if (!gzipped.has(version)) {
        gzipped.set(version, gzipSync(body, { level: 9 }));
      }
      body = gzipped.get(version);
      headers["Content-Encoding"] = "gzip";
    }
    site.sent += body.length;
    response.writeHead(200, { ...headers, "Content-Length": body.length }).end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const site = {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent: 0,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
  return site;
}

// Chromium as the player's would run it, but headless with a profile of its own; null (and the
// reason printed) when it cannot start here.
export async function launchBrowser(extraArgs = []) {
  try {
    await fs.access(Chromium);
    return await chromium.launch({ executablePath: Chromium, args: [...ChromiumFlags, ...extraArgs] });
  } catch (error) {
    console.log(`# the browser cannot start (${error.message.split("\n")[0]}): page tests skipped`);
    return null;
  }
}

export const siteFolder = () => path.resolve(process.env.VELMOR_SITE ?? "build/web/site");

export async function readable(file) {
  try {
    await fs.access(file);
    return true;
  } catch {
    return false;
  }
}
