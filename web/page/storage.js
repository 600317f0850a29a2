// The score file in the browser's storage: the exact bytes of Velmor.dat, kept as bytes in the
// page's IndexedDB database under the file's name, its damaged copies beside it under theirs.
// What the bytes mean is the engine's business; this module only keeps them.
//
// IndexedDB rather than localStorage: a tab keeps its own copy of localStorage and hears of
// another tab's writes some time later, so a tab that takes the lock right after another tab
// stored its record could still read the file without it, and write it back without it.

// The page's HTML opens the database (self.scoreDatabase) as it arrives; this is its one store.
const Files = "files";

let scoreFileName = "";

// The name the engine gives the score file, which storage and downloads use from then on.
export function nameScoreFile(name) {
  scoreFileName = name;
}

function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function files(mode) {
  return (await self.scoreDatabase).transaction(Files, mode).objectStore(Files);
}

async function read(name) {
  return (await done((await files("readonly")).get(name))) ?? null;
}

// The stored file, or null when there is none yet.
export function readScoreFile() {
  return read(scoreFileName);
}

export async function writeScoreFile(bytes) {
  await done((await files("readwrite")).put(Uint8Array.from(bytes), scoreFileName));
}

const same = (a, b) => a.length === b.length && a.every((byte, at) => byte === b[at]);

// Keeps a damaged file's bytes beside it, under the first of the names nameOf(0), nameOf(1) ...
// that is free or already holds these bytes, so no copy is replaced and none is made twice;
// resolves to that name.
export async function keepAside(bytes, nameOf) {
  for (let number = 0; ; number += 1) {
    const name = nameOf(number);
    const kept = await read(name);
    if (kept === null || same(kept, bytes)) {
      await done((await files("readwrite")).put(Uint8Array.from(bytes), name));
      return name;
    }
  }
}

// Runs work(bytes) with the stored file while no other tab of the page reads or writes it, and
// stores what work returns (nothing when it returns null). Two tabs ending games at once so both
// keep their records.
export function withScoreFile(work) {
  return navigator.locks.request(scoreFileName, async () => {
    const result = await work(await readScoreFile());
    if (result) {
      await writeScoreFile(result);
    }
  });
}

// The stored file as a download named Velmor.dat, for the desktop program or another browser.
export async function downloadScoreFile() {
  const bytes = (await readScoreFile()) ?? new Uint8Array();
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = scoreFileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// Stores the bytes of a file the player chose in place of the stored one.
export async function loadScoreFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  await withScoreFile(() => bytes);
}
