// The table server for the page's tests: the real velmor-tables on loopback, its database in a
// folder of the test's, the page's origin allowed; and the site as a build for that server makes
// it, its policy letting the page reach the server and nothing else.
import { spawn } from "node:child_process";
import { promises as fs } from "node:fs";
import path from "node:path";
import { serveSite, siteFolder } from "./harness.mjs";

const Program = process.env.VELMOR_TABLES_PROGRAM;

// Started on port (0: a free one) once it says where it listens; the games' pace is not checked,
// since the page's clock is the test's and runs faster than a person plays.
export async function startTablesServer(folder, origin, port = 0) {
  await fs.writeFile(path.join(folder, "tables.conf"), `origin = ${origin}\ndaily_secret = the test's\n`);
  const server = spawn(Program, ["--config", path.join(folder, "tables.conf"), "--listen", `127.0.0.1:${port}`,
    "--database", `sqlite:${path.join(folder, "tables.db")}`, "--unchecked-pace"], { stdio: ["ignore", "pipe", "inherit"] });
  const exited = new Promise((resolve) => server.once("exit", (code) => resolve(code)));
  const listening = await new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const found = /listening on [\d.]+:(\d+)/.exec(said);
      if (found) {
        resolve(Number(found[1]));
      }
    });
    exited.then((code) => reject(new Error(`velmor-tables ended with ${code} before it listened`)));
  });
  return {
    port: listening,
    origin: `http://127.0.0.1:${listening}`,
    // Stopped as an operator stops it; its exit status (0 when it stopped cleanly).
    stop: () => {
      server.kill("SIGTERM");
      return exited;
    },
  };
}

// The built site copied into folder and served; giveSiteTables() then makes its page as a build
// given a table server's origin makes it.
export async function serveSiteCopy(folder) {
  await fs.cp(siteFolder(), folder, { recursive: true });
  return serveSite(folder);
}

// The page as web/inline_page.py makes it for a server: its policy's connect-src given the
// server's origin, and the page's note of it.
export async function giveSiteTables(folder, tablesOrigin) {
  const page = path.join(folder, "index.html");
  const html = await fs.readFile(page, "utf-8");
  const made = html.replace("connect-src 'self'", `connect-src 'self' ${tablesOrigin}`)
    .replace(/(<meta http-equiv="Content-Security-Policy" content="[^"]*">)/,
      `$1\n<meta name="velmor-tables" content="${tablesOrigin}">`);
  if (made === html) {
    throw new Error("the site's page has no policy to give the server");
  }
  await fs.writeFile(page, made);
}
